/*
 * Loads a triangle mesh from a glTF file and draws it through the render queue interface. The
 * render methods differ in draw kind, alpha, transform and colour, and they all end in Submit,
 * which issues one draw call for each part that is not fully transparent. LoadGeometryMesh offers
 * the same mesh loading to other geometry classes. The mesh brings its own transform, which
 * LoadTransformForMesh passes to the base class after a load.
 */
#include "qvxgame/StaticObject3D.h"

#include "GeomUtil.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxfile/FileSystem.h"

namespace qvxgame {

namespace {
// Shared by the three kinds of geometry files: the sub-object (or, with
// no name, every mesh) of a file, as a mesh. Logs what goes wrong.
bool LoadMeshFromFile(const std::wstring& file, const wchar_t* name, qvxcore::CMesh& out) {
  // Emptied first, so a file that can't be read doesn't leave the previous mesh in place.
  out.Release();
  auto scene = qvxcore::LoadGltfFile(file, qvxfile::FT_MODEL);
  if (!scene) return false;
  if (name == nullptr || *name == 0) {
    if (!scene->BuildWholeMesh(out)) {
      KEST_LOG_ERROR(L"Model file %s has no mesh", file.c_str());
      return false;
    }
    return true;
  }
  const int node = scene->FindNode(name);
  if (node < 0) {
    KEST_LOG_ERROR(L"No find model %s in file %s", name, file.c_str());
    return false;
  }
  if (!scene->BuildNodeMesh(node, out)) {
    KEST_LOG_ERROR(L"Model %s in file %s has no triangles", name, file.c_str());
    return false;
  }
  return true;
}
}  // namespace

bool LoadGeometryMesh(const std::wstring& file, const wchar_t* name, qvxcore::CMesh& out) {
  return LoadMeshFromFile(file, name, out);
}

CStaticObject3D::CStaticObject3D(CGameCore* core) : CBaseGeometryObject(core) {}

int CStaticObject3D::LoadModel(const std::wstring& file, const wchar_t* name, int flags, int) {
  mFile = file;
  mFlags = flags;
  if (!LoadMeshFromFile(file, name, mMesh)) return 0;
  // SetRender2D may have been called before the load, and the new parts know nothing of it, so the
  // setting is applied again here.
  mMesh.SetAllSmooth(mRender2D ? 1 : 0);
  // Loading a whole file gives no sub-object name, so the object keeps the name it had.
  if (name != nullptr && *name != 0) SetName(name);
  LoadTransformForMesh();
  return 1;
}

void CStaticObject3D::LoadTransformForMesh() { SetTransformFromMatrix(geom::ToMat4(mMesh.GetTransform())); }

void CStaticObject3D::SetRender2D(bool on) {
  CBaseGeometryObject::SetRender2D(on);
  mMesh.SetAllSmooth(on ? 1 : 0);
}

void CStaticObject3D::Release(int flags) {
  mMesh.Release();
  mFile.clear();
  mFlags = 0;
  CBaseGeometryObject::Release(flags);
}

long CStaticObject3D::Submit(qvxcore::EDrawKind kind, float alpha, const qvxmath::Mat4& transform,
                             const qvxcore::SColorValue* color) {
  if (mMesh.IsEmpty()) return -1;
  const auto& parts = mMesh.Parts();
  for (size_t i = 0; i < parts.size(); ++i) {
    const float a = alpha * parts[i].alpha;
    // Part alpha scales the object's alpha: 0.5 on a part of 0.5 draws at 0.25. Written as a
    // negated test so that NaN is skipped too.
    if (!(a > 0.0f)) continue;
    qvxcore::SDrawCall call;
    call.object = this;
    call.mesh = &mMesh;
    call.part = i;
    call.kind = kind;
    call.texture = parts[i].texture;
    call.renderSetting = parts[i].renderSetting;
    call.transform = geom::ToSMatrix(transform);
    call.alpha = a;
    if (color) call.color = *color;
    call.render2D = mRender2D;
    call.smooth = parts[i].smooth;
    qvxcore::SubmitDraw(call);
  }
  return 0;
}

long CStaticObject3D::Render() {
  if (!mVisible) return 0;
  return Submit(qvxcore::EDrawKind::Normal, mAlpha, mTemp, nullptr);
}

// Unlike Render, draws even when mVisible is off.
long CStaticObject3D::RenderAlways() { return Submit(qvxcore::EDrawKind::Normal, mAlpha, mTemp, nullptr); }

long CStaticObject3D::RenderEx(int, int, int, int, int) {
  return Submit(qvxcore::EDrawKind::Ex, mAlpha, mTemp, nullptr);
}

// The given alpha replaces mAlpha instead of scaling it, and mVisible is not looked at.
long CStaticObject3D::RenderAsOverlay(float alpha) {
  return Submit(qvxcore::EDrawKind::Overlay, alpha, mTemp, nullptr);
}

long CStaticObject3D::RenderAsOverlayZ(float alpha) {
  return Submit(qvxcore::EDrawKind::OverlayZ, alpha, mTemp, nullptr);
}

long CStaticObject3D::RenderShadow(float dx, float dz, float alpha) {
  return RenderShadow(dx, dz, alpha, qvxcore::SColorValue{0.0f, 0.0f, 0.0f, alpha});
}

long CStaticObject3D::RenderShadow(float dx, float dz, float alpha, const qvxcore::SColorValue& color) {
  // The shadow is the same mesh under a moved matrix, so mTemp itself stays unchanged.
  const qvxmath::Mat4 shifted = geom::Mul(mTemp, geom::Translation(dx, 0.0f, dz));
  return Submit(qvxcore::EDrawKind::Shadow, alpha, shifted, &color);
}

long CStaticObject3D::RenderTruncateTexture() { return Submit(qvxcore::EDrawKind::Truncate, 1.0f, mTemp, nullptr); }

// The box takes in the object's scale but not its rotation or position, so it is not a world-space
// box.
bool CStaticObject3D::GetAABBox(qvxmath::Vec3& minOut, qvxmath::Vec3& maxOut) const {
  float lo[3], hi[3];
  const bool any = mMesh.GetBounds(lo, hi);
  const float s[3] = {mScale.x, mScale.y, mScale.z};
  for (int i = 0; i < 3; ++i) {
    float a = lo[i] * s[i], b = hi[i] * s[i];
    // A negative scale turns the range round: -1 to 2 scaled by -2 gives 2 and -4, which must be
    // stored as -4 to 2.
    if (a > b) std::swap(a, b);
    lo[i] = a;
    hi[i] = b;
  }
  minOut = qvxmath::Vec3(lo[0], lo[1], lo[2]);
  maxOut = qvxmath::Vec3(hi[0], hi[1], hi[2]);
  return any;
}

}  // namespace qvxgame
