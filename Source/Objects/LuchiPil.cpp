/*
 * Draws a mesh of light rays whose alpha wanders at random, then draws it again once per dust
 * layer with a second texture scrolling over it. Load fills the mesh, the layers and the flicker
 * ranges. Update moves the layer offsets and the ray alpha, and ApplyMaterial writes that alpha,
 * multiplied by the scene alpha, into the mesh material. Render depends on that material and puts
 * the device state in order after the dust passes.
 */
#include "Objects/LuchiPil.h"

#include <algorithm>
#include <utility>

#include "Helpers.h"
#include "Objects/EffectKeys.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/GameCore.h"

using namespace effectkeys;

namespace {

// These are Direct3D 9 texture stage state numbers, and kCameraSpacePosition is a value for the
// first of them.
constexpr int kTexCoordIndex = 11;
constexpr int kTextureTransformFlags = 24;
constexpr int kColorOp = 1;
constexpr uint32_t kCameraSpacePosition = 0x20000;

// A Min/Max pair: a minimum below 0 is 0, a maximum below 0 or below the
// minimum is the minimum.
void ReadPair(const TiXmlElement* e, const wchar_t* minKey, const wchar_t* maxKey, float& lo, float& hi) {
  ReadFloat(e, minKey, lo);
  ReadFloat(e, maxKey, hi);
  lo = std::max(lo, 0.0f);
  if (hi < 0.0f || hi < lo) hi = lo;
}

}  // namespace

CLuchiPil::CLuchiPil(qvxgame::CGameCore* core) : CBaseEffect(core) {}

CLuchiPil::~CLuchiPil() { CLuchiPil::Release(0); }

void CLuchiPil::Release(int flags) {
  mLayers.clear();
  mMesh.Release();
  mDust.Release();
  mMaterial = qvxcore::SMaterial();
  mMinDTime = mMaxDTime = mMinAlpha = mMaxAlpha = 0;
  mRandomInterval = mRandomAlpha = 0;
  mTimer = mNextChange = 0;
  mRayAlpha = mTargetAlpha = 1;
  mDirection = 0;
  mSpeed = 1;
  // A negative setting means none, and Render then skips binding it.
  mSetting = -1;
  mSceneAlpha = 1;
  CBaseEffect::Release(flags);
}

// Starts from identity so that only the two scales and the two offsets differ from it. It must run
// again after each change of v, because Render uses the stored matrix.
void CLuchiPil::SetLayerMatrix(SLayer& layer) {
  qvxmath::Mat4Identity(layer.matrix);
  layer.matrix(0, 0) = layer.su;
  layer.matrix(1, 1) = layer.sv;
  layer.matrix(2, 0) = layer.du;
  layer.matrix(2, 1) = layer.v;
}

long CLuchiPil::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  qvxcore::CRenderSystem* render = RenderOf(GetGameCore());
  if (render == nullptr) {
    LogError(__FILE__, __LINE__, L"Null render system");
    return kEffectFail;
  }
  if (properties == nullptr) {
    LogError(__FILE__, __LINE__, L"Null xml element.");
    return kEffectFail;
  }
  std::wstring file = sceneFile, name, dust;
  ReadText(properties, L"NameFile", file);
  if (!ReadText(properties, L"NameModel", name)) {
    LogError(__FILE__, __LINE__, L"No find attribute  NameModel");
    return kEffectFail;
  }
  if (!LoadMesh(GetGameCore(), file, name, flags, mMesh)) {
    LogError(__FILE__, __LINE__, L"Load luchi model.");
    return kEffectFail;
  }
  if (ReadText(properties, L"TexturePil", dust)) render->LoadTexture(dust, mDust, (flags & 2) ? 1 : 0, 0);
  // Each Pil child becomes one layer, kept in document order, which is also the drawing order.
  for (const TiXmlElement* p = properties->IterateChildrenElementUpper(std::wstring_view(L"Pil"), nullptr); p;
       p = properties->IterateChildrenElementUpper(std::wstring_view(L"Pil"), p)) {
    SLayer layer;
    ReadFloat(p, L"du", layer.du);
    ReadFloat(p, L"su", layer.su);
    ReadFloat(p, L"sv", layer.sv);
    ReadFloat(p, L"Speed", layer.Speed);
    SetLayerMatrix(layer);
    mLayers.push_back(layer);
  }
  if (const TiXmlElement* luchi = Child(properties, L"Luchi")) {
    ReadPair(luchi, L"MinDTime", L"MaxDTime", mMinDTime, mMaxDTime);
    ReadPair(luchi, L"MinAlpha", L"MaxAlpha", mMinAlpha, mMaxAlpha);
    ReadFloat(luchi, L"Speed", mSpeed);
    // Both ranges must be open for the rays to flicker: equal interval bounds keep the alpha
    // steady even if MinAlpha and MaxAlpha differ.
    mRandomInterval = mMaxDTime != mMinDTime ? 1 : 0;
    mRandomAlpha = mMaxAlpha != mMinAlpha ? 1 : 0;
  }
  mSetting = render->GetRenderSetingID(L"MT_LUCHI_PIL");
  SetLocationMatrix(ToMat4(mMesh.GetTransform()));
  // The rays start at the diffuse alpha of the mesh's own first material, not at a value from the
  // Min/Max pair.
  mMaterial = mMesh.GetD3DMaterial(0);
  mRayAlpha = mTargetAlpha = mMaterial.Diffuse.a;
  mDirection = 0;
  mSceneAlpha = 1;
  return 0;
}

// mRayAlpha stays unscaled and the product is formed anew each time, so repeated scene fades do
// not wear it down.
void CLuchiPil::ApplyMaterial() {
  mMaterial.Diffuse.a = mRayAlpha * mSceneAlpha;
  mMaterial.Ambient.a = mRayAlpha * mSceneAlpha;
  mMesh.SetD3DMaterial(mMaterial, 0);
}

long CLuchiPil::Update(float dt, qvxgame::CMouseCursor*) {
  for (SLayer& layer : mLayers) {
    layer.v -= dt * layer.Speed;
    // With v at -0.98, dt 0.05 and Speed 1, the offset reaches -1.03 and wraps to -0.03.
    if (layer.v < -1.0f) layer.v += 1.0f;
    SetLayerMatrix(layer);
  }
  if (!(mRandomInterval && mRandomAlpha)) return 0;
  mTimer += dt;
  // mNextChange is 0 after a load, so the first Update picks a target straight away. Later a new
  // target may replace one not yet reached, and the alpha then moves on from where it is.
  if (mTimer >= mNextChange) {
    mTargetAlpha = mMinAlpha + RandomUnit() * (mMaxAlpha - mMinAlpha);
    mDirection = mTargetAlpha < mRayAlpha ? -1.0f : (mTargetAlpha > mRayAlpha ? 1.0f : 0.0f);
    mTimer = 0;
    mNextChange = mMinDTime + RandomUnit() * (mMaxDTime - mMinDTime);
  }
  if (mDirection != 0.0f) {
    mRayAlpha += dt * mDirection * mSpeed;
    // Tested per direction so that an overshoot snaps back: from 0.5 toward 0.4, a step of 0.2
    // gives 0.3, which becomes 0.4 and ends the movement.
    if ((mDirection > 0 && mRayAlpha >= mTargetAlpha) || (mDirection < 0 && mRayAlpha <= mTargetAlpha)) {
      mRayAlpha = mTargetAlpha;
      mDirection = 0;
    }
  }
  ApplyMaterial();
  return 0;
}

long CLuchiPil::Render() {
  qvxcore::CRenderSystem* render = RenderOf(GetGameCore());
  if (render == nullptr || mMesh.IsEmpty()) return 0;
  // Passes alpha 1 because the ray alpha is already in the mesh material.
  SubmitMesh(this, mMesh, GetTempMatrix(), 1.0f, GetRender2D());
  if (mLayers.empty()) return 0;

  // The dust layers draw straight through the render system: every state
  // they change is put back afterwards.
  const qvxcore::SRenderSeting* setting = render->GetRenderSetingsManager().Get(mSetting);
  std::vector<std::pair<int, uint32_t>> saved;
  // Only the render states listed in the setting are saved, as those are the ones binding it is
  // expected to change; this has to happen before the first bind.
  if (setting)
    for (const auto& s : setting->renderStates) saved.push_back({s.first, render->GetRenderState(s.first)});
  uint32_t savedStage0[33], savedStage1[33];
  for (int i = 0; i < 33; ++i) {
    savedStage0[i] = render->GetTextureStageState(0, i);
    savedStage1[i] = render->GetTextureStageState(1, i);
  }
  float savedWorld[16];
  render->GetTransform(qvxcore::TS_WORLD, savedWorld);
  const qvxcore::SMaterial savedMaterial = render->GetMaterial();

  render->SetTransform(qvxcore::TS_WORLD, GetTempMatrix());
  render->SetMaterial(mMaterial);
  render->SetTexture(1, mDust.IsEmpty() ? nullptr : &mDust);
  // Stage 1 takes its coordinates from the camera-space position instead of the mesh's own, and
  // the layer matrix turns them into two texture coordinates.
  render->SetTextureStageState(1, kTexCoordIndex, kCameraSpacePosition);
  render->SetTextureStageState(1, kTextureTransformFlags, 2);
  for (const SLayer& layer : mLayers) {
    render->SetTransform(qvxcore::TS_TEXTURE1, layer.matrix);
    // The setting is bound again for each layer, ahead of that layer's draw.
    if (mSetting >= 0) render->BindRenderSeting(mSetting, 1, 0, 1);
    render->RenderMeshEx(&mMesh, 0, 1, 1, 1, 1);
  }
  qvxmath::Mat4 identity;
  qvxmath::Mat4Identity(identity);
  render->SetTransform(qvxcore::TS_TEXTURE1, identity);
  render->SetTexture(1, nullptr);
  for (int i = 0; i < 33; ++i) {
    render->SetTextureStageState(0, i, savedStage0[i]);
    render->SetTextureStageState(1, i, savedStage1[i]);
  }
  // Set after the loop so that stage 1 ends with coordinate set 1 and no texture transform,
  // whatever values were saved.
  render->SetTextureStageState(1, kTexCoordIndex, 1);
  render->SetTextureStageState(1, kTextureTransformFlags, 0);
  render->SetTextureStageState(1, kColorOp, savedStage1[kColorOp]);
  for (const auto& s : saved) render->SetRenderState(s.first, s.second);
  render->SetTransform(qvxcore::TS_WORLD, savedWorld);
  render->SetMaterial(savedMaterial);
  return 0;
}

void CLuchiPil::SetAlpha(float alpha) {
  // The clamp keeps the product in ApplyMaterial from exceeding the ray alpha or turning negative.
  mSceneAlpha = std::clamp(alpha, 0.0f, 1.0f);
  ApplyMaterial();
}

void CLuchiPil::LoadTransformForMesh() {
  CBaseEffect::LoadTransformForMesh();
  if (!mMesh.IsEmpty()) SetLocationMatrix(ToMat4(mMesh.GetTransform()));
}

int CLuchiPil::Load(int) {
  // The dust is read at the effect's load without its device copy, and the
  // scene enters with no device flag: the copy is made here on every entry
  // so the motes are drawn (a texture without one draws as plain white).
  if (!mDust.IsEmpty()) mDust.Load();
  return 1;
}

int CLuchiPil::UnLoad(int flags) {
  // Only the device copy goes; mDust itself stays, so the next scene entry can make the copy
  // again.
  if (flags & 2) mDust.UnLoad();
  return 1;
}
