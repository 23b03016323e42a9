/*
 * Draws a model with its texture scrolling across it. The XML Load reads speeds and start offsets,
 * Update advances the offsets while playing, and Render puts them into the texture matrix around
 * the draw, then restores the sampler addressing it changed. The model is optional: without it the
 * calls still work and nothing is drawn.
 */
#include "Objects/ROMoveTexture.h"

#include "Objects/EffectKeys.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/StaticObject3D.h"

using namespace effectkeys;

namespace {
constexpr int kTextureTransformFlags = 24;
constexpr int kAddressU = 1, kAddressV = 2, kWrap = 1;
}  // namespace

CROMoveTexture::CROMoveTexture(qvxgame::CGameCore* core) : CBaseEffect(core) {}

CROMoveTexture::~CROMoveTexture() { CROMoveTexture::Release(0); }

void CROMoveTexture::Release(int flags) {
  mModel.reset();
  CBaseEffect::Release(flags);
}

long CROMoveTexture::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  // Releasing before the null check means that a failed load also leaves no old model behind.
  Release(0);
  if (properties == nullptr) return kEffectFail;
  std::wstring name, file = sceneFile;
  ReadText(properties, L"FileModel", file);
  if (ReadText(properties, L"NameModel", name)) {
    mModel = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
    if (mModel->LoadModel(file, name, flags | 8, 0))
      AdoptModelPlacement(*this, *mModel);
    else
      mModel.reset();
  }
  // Vx and Vu set the same speed, as do Vy and Vv. When both are given, the one read later wins.
  ReadFloat(properties, L"Vx", mVu);
  ReadFloat(properties, L"Vu", mVu);
  ReadFloat(properties, L"Vy", mVv);
  ReadFloat(properties, L"Vv", mVv);
  ReadFloat(properties, L"Dx", mDx);
  ReadFloat(properties, L"Dy", mDy);
  if (ReadFloat(properties, L"Alpha", mOwnAlpha) && mModel) mModel->SetAlpha(mOwnAlpha);
  // Play is read after Infinity, so an explicit Play overrides the stop made here.
  if (ReadInt(properties, L"Infinity", mInfinity) && mInfinity == 0) mPlay = kStopped;
  ReadInt(properties, L"Play", mPlay);
  ReadInt(properties, L"AsOverlay", mAsOverlay);
  std::wstring material;
  if (ReadText(properties, L"Material", material) && mModel && mModel->GetMesh()->GetCountParts() > 0)
    mModel->GetMesh()->Parts()[0].renderSetting = material;
  if (mModel) mModel->SetRender2D(false);
  mU = mDx;
  mV = mDy;
  UpdateTempMatrix();
  return 0;
}

// Restarts from offset 0, not from the Dx and Dy used at load. A reverse start runs both axes
// backwards.
void CROMoveTexture::StartLoop(int reverse) {
  mU = mV = 0;
  mPlay = kPlaying;
  mDirection = reverse ? -1 : 1;
}

void CROMoveTexture::Stop(int mode) {
  if (mode == 1 || mInfinity == 0) mPlay = kStopped;
}

// The offsets stay as they are and the model is still drawn with them. StartLoop would zero them,
// so it does not resume a pause.
void CROMoveTexture::Pause() { mPlay = kPaused; }

long CROMoveTexture::Update(float dt, qvxgame::CMouseCursor*) {
  if (mPlay != kPlaying) return 0;
  mU += mVu * dt * static_cast<float>(mDirection);
  mV += mVv * dt * static_cast<float>(mDirection);
  // A whole unit is one repeat of the texture, so taking it off is invisible: 1.05 becomes 0.05.
  // It keeps the offset small, where floats are precise. One unit at most is removed per call.
  if (mU > 1) mU -= 1;
  if (mU < -1) mU += 1;
  if (mV > 1) mV -= 1;
  if (mV < -1) mV += 1;
  return 0;
}

long CROMoveTexture::Render() {
  if (!mModel) return 0;
  qvxcore::CRenderSystem* render = RenderOf(GetGameCore());
  qvxmath::Mat4 m;
  qvxmath::Mat4Identity(m);
  // For two-component texture coordinates Direct3D takes the shift from the third row, not the
  // fourth.
  m(2, 0) = mU;
  m(2, 1) = mV;
  uint32_t addressU = 0, addressV = 0;
  if (render) {
    render->SetTransform(qvxcore::TS_TEXTURE0, m);
    render->SetTextureStageState(0, kTextureTransformFlags, 2);
    // The texture repeats as it scrolls.
    addressU = render->GetSamplerState(0, kAddressU);
    addressV = render->GetSamplerState(0, kAddressV);
    render->SetSamplerState(0, kAddressU, kWrap);
    render->SetSamplerState(0, kAddressV, kWrap);
  }
  if (mAsOverlay <= 0) {
    mModel->Render();
  } else {
    // mAsOverlay is also the number of passes: 3 draws the overlay three times over.
    for (int i = 0; i < mAsOverlay; ++i) mModel->RenderAsOverlay(mOwnAlpha);
  }
  if (render) {
    render->SetTransform(qvxcore::TS_TEXTURE0, qvxmath::Mat4Identity(m));
    render->SetTextureStageState(0, kTextureTransformFlags, 0);
    render->SetSamplerState(0, kAddressU, addressU);
    render->SetSamplerState(0, kAddressV, addressV);
  }
  return 0;
}

void CROMoveTexture::SetAlpha(float alpha) {
  CBaseEffect::SetAlpha(alpha);
  // mOwnAlpha keeps the loaded value, so repeated calls do not compound.
  if (mModel) mModel->SetAlpha(mOwnAlpha * alpha);
}

// With no model there is nothing to load, which counts as success.
int CROMoveTexture::Load(int flags) { return mModel ? mModel->Load(flags) : 1; }
int CROMoveTexture::UnLoad(int flags) { return mModel ? mModel->UnLoad(flags) : 1; }

void CROMoveTexture::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  if (mModel) mModel->SetWorldMatrix3D(GetTempMatrix());
}

void CROMoveTexture::LoadTransformForMesh() {
  CBaseEffect::LoadTransformForMesh();
  if (mModel) AdoptModelPlacement(*this, *mModel);
}
