/*
 * Shared helpers for effect classes: reading optional XML attributes, choosing a renderer, loading
 * and submitting meshes, and converting between two matrix types. The readers answer a missing
 * element or attribute with false and leave the output untouched, so callers can set defaults
 * beforehand. RenderOf falls back from the given core to the global one and then to the active
 * render system.
 */
#include "Objects/EffectKeys.h"

#include <cstring>
#include <cwctype>
#include <utility>

#include "Globals.h"
#include "Platform/Text.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/StaticObject3D.h"

namespace effectkeys {

const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  if (e == nullptr) return nullptr;
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}

bool ReadFloat(const TiXmlElement* e, const wchar_t* name, float& out) {
  const TiXmlAttribute* a = Attr(e, name);
  if (a == nullptr) return false;
  out = a->FloatValue();
  return true;
}

bool ReadInt(const TiXmlElement* e, const wchar_t* name, int& out) {
  const TiXmlAttribute* a = Attr(e, name);
  if (a == nullptr) return false;
  out = a->IntValue();
  return true;
}

bool ReadText(const TiXmlElement* e, const wchar_t* name, std::wstring& out) {
  const TiXmlAttribute* a = Attr(e, name);
  if (a == nullptr) return false;
  out = a->ValueUtf8();
  return true;
}

const TiXmlElement* Child(const TiXmlElement* e, const wchar_t* name) {
  return e ? e->FirstChildElementUpper(std::wstring_view(name)) : nullptr;
}

qvxgame::CGameCore* CoreOf(qvxgame::CGameCore* own) { return own ? own : ::mGameCore; }

qvxcore::CRenderSystem* RenderOf(qvxgame::CGameCore* own) {
  qvxgame::CGameCore* core = CoreOf(own);
  if (core && core->GetRender()) return core->GetRender();
  return qvxcore::CRenderSystem::Active();
}

bool SameName(const std::wstring& a, const std::wstring& b) { return platform::EqualsNoCase(a, b); }

void LogError(const char* file, int line, const wchar_t* text) {
  // The text goes in as an argument, not as the format, so percent signs in it are printed as they
  // are.
  qvxcore::InitError(L"%s", text);
  qvxcore::ErrorAddFileAndLine(file, line);
  qvxcore::AddDebugError();
}

// The mesh is released first, so a failed call does not keep the old geometry. A load that
// succeeds but yields an empty mesh also returns false.
bool LoadMesh(qvxgame::CGameCore* core, const std::wstring& file, const std::wstring& name, int flags,
              qvxcore::CMesh& mesh) {
  mesh.Release();
  qvxcore::CRenderSystem* render = RenderOf(core);
  if (render == nullptr || render->LoadMesh(file, mesh, name, flags, 0) < 0) return false;
  render->PreloadMeshTextures(mesh);
  return !mesh.IsEmpty();
}

// Asks the active render system alone, without a core; out is written only on success.
bool GetMatrixTransform(const std::wstring& file, const std::wstring& name, qvxmath::Mat4& out) {
  qvxcore::CRenderSystem* render = qvxcore::CRenderSystem::Active();
  if (render == nullptr || file.empty() || name.empty()) return false;
  qvxcore::SMatrix m;
  if (!render->GetMatrixTransform(m, file, name)) return false;
  out = ToMat4(m);
  return true;
}

void AdoptModelPlacement(qvxgame::CBaseGeometryObject& effect, qvxgame::CStaticObject3D& model) {
  // The placement is read before the model is reset. If both kept it, the model would be moved
  // twice.
  effect.SetLocationMatrix(ToMat4(model.GetMesh()->GetTransform()));
  qvxmath::Mat4 identity;
  qvxmath::Mat4Identity(identity);
  model.SetTransformFromMatrix(identity);
  model.SetLocationMatrix(identity);
}

void SubmitMesh(const void* owner, const qvxcore::CMesh& mesh, const qvxmath::Mat4& transform, float alpha,
                bool render2D) {
  const auto& parts = mesh.Parts();
  for (size_t i = 0; i < parts.size(); ++i) {
    // The negated test skips NaN along with zero and negative alpha.
    if (!(alpha > 0.0f)) continue;
    qvxcore::SDrawCall call;
    call.object = owner;
    call.mesh = &mesh;
    call.part = i;
    call.kind = qvxcore::EDrawKind::Normal;
    call.texture = parts[i].texture;
    call.renderSetting = parts[i].renderSetting;
    call.transform = ToSMatrix(transform);
    call.alpha = alpha;
    call.render2D = render2D;
    call.smooth = parts[i].smooth;
    qvxcore::SubmitDraw(call);
  }
}

qvxmath::Mat4 ToMat4(const qvxcore::SMatrix& m) {
  qvxmath::Mat4 out;
  // Copies the elements in storage order with no transposition; both types must hold the same
  // number of floats.
  std::memcpy(out.m, m.data(), sizeof(out.m));
  return out;
}

qvxcore::SMatrix ToSMatrix(const qvxmath::Mat4& m) {
  qvxcore::SMatrix out;
  std::memcpy(out.data(), m.m, sizeof(m.m));
  return out;
}

}  // namespace effectkeys
