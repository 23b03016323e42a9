/*
 * Animates one model by changing the texture on its first mesh part. Load reads the settings from
 * XML, loads the model and fills Textures; Update advances Phase, asks GetShownTexture for an
 * index and writes that texture's name into the part, which Render then draws with the model.
 * Phase runs from 0 to 1 forwards or 0 to -1 backwards and wraps without a rest. Model may be
 * null, in which case Phase still moves but nothing is drawn.
 */
#include "Objects/ROAnimTextureLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/StaticObject3D.h"

namespace {

const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}

}  // namespace

CROAnimTextureLoop::CROAnimTextureLoop(qvxgame::CGameCore* core) : CBaseEffect(core) {}

CROAnimTextureLoop::~CROAnimTextureLoop() { CROAnimTextureLoop::Release(0); }

// Model is owned here and set to null after deletion, so that a second Release, such as the one in
// the destructor after an explicit call, does no harm.
void CROAnimTextureLoop::Release(int flags) {
  for (qvxcore::CTexture& t : Textures) t.Release();
  delete Model;
  Model = nullptr;
  CBaseEffect::Release(flags);
}

// Takes an index from 0 but numbers from 1, with at least two digits: index 0 between "a" and "b"
// gives "a01b". Load and Update both build names here, so the name set on the part matches the one
// loaded.
std::wstring CROAnimTextureLoop::GetTextureName(int i) const {
  wchar_t number[16];
  std::swprintf(number, 16, L"%.2d", i + 1);
  return TextreName + number + TextreName2;
}

// Starts from Color each time, so repeated calls do not compound: a factor of 0.5 given twice
// still halves the alpha once. A Color of 0x80FF0000 with that factor gives red at an alpha of
// about 0.25. The material is read first so that its other fields survive.
void CROAnimTextureLoop::ApplyColor(float alphaFactor) {
  if (Model == nullptr || Model->GetMesh()->IsEmpty()) return;
  qvxcore::SColorValue c;
  c.a = float((Color >> 24) & 0xFF) / 255.0f * alphaFactor;
  c.r = float((Color >> 16) & 0xFF) / 255.0f;
  c.g = float((Color >> 8) & 0xFF) / 255.0f;
  c.b = float(Color & 0xFF) / 255.0f;
  qvxcore::SMaterial m = Model->GetMesh()->GetD3DMaterial(0);
  m.Diffuse = m.Ambient = m.Specular = c;
  Model->GetMesh()->SetD3DMaterial(m, 0);
}

// The model and the textures are optional: the call returns 0 even when one of them did not load,
// and fails only without an XML element. Attributes that are absent leave their fields as they
// were.
long CROAnimTextureLoop::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  if (properties == nullptr) {
    qvxcore::InitError(L"Null xml element.");
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
    return kEffectFail;
  }
  const TiXmlAttribute* name = Attr(properties, L"NameModel");
  std::wstring file = sceneFile;
  if (const TiXmlAttribute* a = Attr(properties, L"FileModel")) file = a->ValueUtf8();
  if (name != nullptr) {
    Model = new qvxgame::CStaticObject3D(GetGameCore());
    if (!Model->LoadModel(file, name->ValueUtf8(), flags | 8, 0)) {
      delete Model;
      Model = nullptr;
    }
  }
  // Must be read before CountKadrSek, which is divided by it, and cut to kMaxTextures because it
  // bounds the loops over Textures.
  if (const TiXmlAttribute* a = Attr(properties, L"CountKadr")) {
    CountKadr = std::max(0, a->IntValue());
    if (CountKadr > kMaxTextures) {
      qvxcore::InitError(L"ROAnimTextureLoop: %i textures, only %i are kept", CountKadr, kMaxTextures);
      qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
      qvxcore::AddDebugWarning();
      CountKadr = kMaxTextures;
    }
  }
  // Frames per second over the frame count; with no frames the speed stays.
  if (const TiXmlAttribute* a = Attr(properties, L"CountKadrSek"))
    if (CountKadr > 0) Speed = a->FloatValue() / float(CountKadr);
  if (const TiXmlAttribute* a = Attr(properties, L"Napr")) Napr = a->IntValue();
  if (const TiXmlAttribute* a = Attr(properties, L"TextreName")) TextreName = a->ValueUtf8();
  if (const TiXmlAttribute* a = Attr(properties, L"TextreName2")) TextreName2 = a->ValueUtf8();
  // Base 0 lets the prefix decide: 0x means hexadecimal, a leading 0 octal, otherwise decimal.
  // Text that is no number gives 0.
  if (const TiXmlAttribute* a = Attr(properties, L"Color"))
    Color = static_cast<uint32_t>(std::strtoul(a->Value().c_str(), nullptr, 0));
  if (const TiXmlAttribute* a = Attr(properties, L"Infinity")) {
    Infinity = a->IntValue();
    if (Infinity == 0) Play = kStopped;
  }
  qvxcore::CRenderSystem* render = qvxcore::CRenderSystem::Active();
  if (Model) {
    ApplyColor(1.0f);
    if (const TiXmlAttribute* a = Attr(properties, L"Material")) {
      // The setting is kept by name; the render system resolves it when drawing.
      auto& parts = Model->GetMesh()->Parts();
      if (!parts.empty()) parts[0].renderSetting = a->ValueUtf8();
    }
    Model->SetRender2D(false);
  }
  // Comes after TextreName and TextreName2 are read, since GetTextureName joins them.
  if (render)
    for (int i = 0; i < CountKadr; ++i) render->LoadTexture(GetTextureName(i), Textures[i], (flags & 2) ? 1 : 0, 0);
  return 0;
}

// Maps Phase to an index, or -1 for none. With 8 textures n is 7.999, so Phase 0.5 gives 3 and
// Phase 1 gives 7 rather than 8. Backwards, Phase 0 gives 7, -0.25 gives 5 and -1 gives 0.
int CROAnimTextureLoop::GetShownTexture() const {
  if (CountKadr <= 0) return -1;
  const float p = std::clamp(Phase, -1.0f, 1.0f);
  const float n = float(CountKadr) - 0.001f;
  const float at = Napr == -1 ? n * (p + 1.0f) : p * n;
  // A phase on the other side of 0 than the direction would index outside
  // the textures: no texture is set then.
  if (!(at >= 0.0f)) return -1;
  const int index = static_cast<int>(at);
  return index < CountKadr ? index : -1;
}

long CROAnimTextureLoop::Update(float dt, qvxgame::CMouseCursor*) {
  if (Play != kPlaying || CountKadr <= 0) return 0;
  Phase += Speed * dt * float(Napr);
  // Takes off one whole pass and keeps the overshoot, so 1.05 becomes 0.05. After a very long step
  // Phase can still be above 1, say 1.3 from 2.3; the clamp in GetShownTexture then shows the last
  // texture until later updates bring it down.
  if (Phase > 1.0f) Phase -= 1.0f;
  if (Phase < -1.0f) Phase += 1.0f;
  const int index = GetShownTexture();
  if (Model && index >= 0) {
    // Loads the texture at the moment it is shown, as Load(int) fetches the whole set only when
    // flag 2 is given.
    Textures[index].Load();
    auto& parts = Model->GetMesh()->Parts();
    if (!parts.empty()) parts[0].texture = GetTextureName(index);
  }
  return 0;
}

long CROAnimTextureLoop::Render() { return Model ? Model->Render() : 0; }

// Rewinds whatever the mode; with Infinity set, only mode 1 also halts the animation.
void CROAnimTextureLoop::Stop(int mode) {
  if (mode == 1) Play = kStopped;
  Phase = 0.0f;
  if (Infinity == 0) Play = kStopped;
}

void CROAnimTextureLoop::Pause() { Play = kPaused; }

// Alpha reaches the model through its material, multiplied with the alpha held in Color.
void CROAnimTextureLoop::SetAlpha(float alpha) {
  CBaseEffect::SetAlpha(alpha);
  ApplyColor(alpha);
}

int CROAnimTextureLoop::Load(int flags) {
  if (flags & 2)
    for (int i = 0; i < CountKadr; ++i) Textures[i].Load();
  if (Model) Model->Load(flags);
  return 1;
}

// Flag 2 decides whether the textures go as well; the model is passed the flags either way.
int CROAnimTextureLoop::UnLoad(int flags) {
  if (flags & 2)
    for (int i = 0; i < CountKadr; ++i) Textures[i].UnLoad();
  if (Model) Model->UnLoad(flags);
  return 1;
}

void CROAnimTextureLoop::UpdateTempMatrix() {
  // Called first so that the model receives mWorld as it stands after the base class has run.
  CBaseEffect::UpdateTempMatrix();
  if (Model) Model->SetWorldMatrix3D(mWorld);
}
