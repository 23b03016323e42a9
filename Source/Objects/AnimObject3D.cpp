/*
 * Plays a named model animation as a scene effect, placed where a model of the scene stands. The
 * XML Load reads the settings, loads the animation set through the core's manager, creates the
 * animation and starts it. The other methods mostly forward to that animation and tolerate its
 * absence. Placement is split in two: the animation keeps an identity transform of its own, while
 * mPlacement becomes the effect's location, and UpdateTempMatrix passes the effect's matrix down.
 */
#include "Objects/AnimObject3D.h"

#include "Objects/EffectKeys.h"
#include "qvxcore/Log.h"
#include "qvxgame/AnimModelManager.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/ModelAnimation3D.h"

using namespace effectkeys;

CAnimObject3D::CAnimObject3D(qvxgame::CGameCore* core) : CBaseEffect(core) { ResetSettings(); }

CAnimObject3D::~CAnimObject3D() { CAnimObject3D::Release(0); }

// The defaults are an endless, unblended animation with no name at the identity placement.
void CAnimObject3D::ResetSettings() {
  mInfinity = 1;
  mBlend = 0;
  mAnimName.clear();
  qvxmath::Mat4Identity(mPlacement);
}

void CAnimObject3D::Release(int flags) {
  ResetSettings();
  mAnimation.reset();
  CBaseEffect::Release(flags);
}

long CAnimObject3D::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  // Releasing drops the previous animation and resets the settings, so it has to come before the
  // attributes are read.
  Release(0);
  qvxgame::CGameCore* core = CoreOf(GetGameCore());
  if (core == nullptr || properties == nullptr) return kEffectFail;
  std::wstring model, file = sceneFile, setFile;
  const bool hasModel = ReadText(properties, L"NameModel", model);
  // The scene file passed in wins; FileName is read only when that is empty.
  if (file.empty()) ReadText(properties, L"FileName", file);
  ReadInt(properties, L"Blend", mBlend);
  ReadInt(properties, L"Infinity", mInfinity);
  const bool hasSet = ReadText(properties, L"NameAnimXml", setFile);
  ReadText(properties, L"NameAnim", mAnimName);
  if (!hasModel || !hasSet) return kEffectFail;
  qvxgame::CAnimModelManager* manager = core->GetAnimModelManager();
  if (manager == nullptr || manager->Load(L"Data\\Animation\\" + setFile) < 0) return kEffectFail;
  // A missing animation name is not a failure: the set is loaded, mAnimation stays null and the
  // effect draws nothing.
  if (mAnimName.empty()) return 0;

  mAnimation = std::make_unique<qvxgame::CModelAnimation3D>(core);
  if (!mAnimation->LoadAnimation(mAnimName, flags, 0)) {
    qvxcore::InitError(L"Load object anim 3d name = %s", model.c_str());
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
    mAnimation.reset();
    return kEffectFail;
  }
  // The animation stands at the effect's origin; the effect where the
  // scene's model stands.
  qvxmath::Mat4 identity;
  mAnimation->SetTransformFromMatrix(qvxmath::Mat4Identity(identity));
  qvxmath::Mat4Identity(mPlacement);
  GetMatrixTransform(file, model, mPlacement);
  SetLocationMatrix(mPlacement);
  mAnimation->SetRender2D(true);
  Play();
  return 0;
}

void CAnimObject3D::Play() {
  if (!mAnimation) return;
  // mInfinity chooses looping and mBlend chooses blending, so the defaults 1 and 0 lead to
  // PlayLoop.
  if (mInfinity && mBlend) {
    mAnimation->PlayBlendLoop(mAnimName, true, false, 0, nullptr, nullptr);
  } else if (mInfinity) {
    mAnimation->PlayLoop(mAnimName, true, false, 0, nullptr, nullptr);
  } else if (mBlend) {
    // The one-shot blend is the only branch here that turns off 2D rendering, which Load turned on
    // just before calling Play.
    mAnimation->SetRender2D(false);
    mAnimation->PlayBlend(mAnimName, true, false, 0, nullptr, nullptr);
  } else {
    mAnimation->Play(mAnimName, true, false, 0, nullptr, nullptr);
  }
  if (mInfinity == 0) mAnimation->Play(L"", false, false, 0, nullptr, nullptr);
}

void CAnimObject3D::PlayOnce() {
  if (!mAnimation) return;
  mAnimation->Play(mAnimName, true, false, 0, nullptr, nullptr);
  mAnimation->Play(L"", false, false, 0, nullptr, nullptr);
}

void CAnimObject3D::PlayLoop() {
  if (mAnimation) mAnimation->PlayLoop(mAnimName, true, false, 0, nullptr, nullptr);
}

void CAnimObject3D::PlayBlend() {
  if (!mAnimation) return;
  mAnimation->SetRender2D(false);
  mAnimation->PlayBlend(mAnimName, true, false, 0, nullptr, nullptr);
  mAnimation->PlayBlend(L"", false, false, 0, nullptr, nullptr);
}

void CAnimObject3D::PlayBlendLoop() {
  if (mAnimation) mAnimation->PlayBlendLoop(mAnimName, true, false, 0, nullptr, nullptr);
}

void CAnimObject3D::SetRenderSeting(int part, const std::wstring& name) {
  if (!mAnimation || part < 0) return;
  auto& parts = mAnimation->GetMesh()->Parts();
  if (static_cast<size_t>(part) < parts.size()) parts[static_cast<size_t>(part)].renderSetting = name;
}

// Gives 1 while the animation plays, and 2 when it is stopped or was not created.
int CAnimObject3D::IsState() { return mAnimation && mAnimation->IsPlay() ? 1 : 2; }

// Submits one overlay draw call per mesh part, using the caller's alpha and leaving the
// animation's own alpha unchanged.
void CAnimObject3D::RenderAsOverlay(float alpha) {
  if (!mAnimation || !mAnimation->GetVisible()) return;
  const auto& parts = mAnimation->GetMesh()->Parts();
  for (size_t i = 0; i < parts.size(); ++i) {
    qvxcore::SDrawCall call;
    call.object = mAnimation.get();
    call.mesh = mAnimation->GetMesh();
    call.part = i;
    call.kind = qvxcore::EDrawKind::Overlay;
    call.texture = parts[i].texture;
    call.renderSetting = parts[i].renderSetting;
    call.transform = mAnimation->GetPartTransform(i);
    call.alpha = alpha;
    call.render2D = mAnimation->GetRender2D();
    call.smooth = parts[i].smooth;
    qvxcore::SubmitDraw(call);
  }
}

void CAnimObject3D::Stop(int mode) {
  if (!mAnimation) return;
  // Mode 1 stops any animation, mode 0 only one that is not endless; other values leave it
  // running.
  if (mode == 1 || (mode == 0 && mInfinity == 0)) mAnimation->Stop(0);
}

long CAnimObject3D::Update(float dt, qvxgame::CMouseCursor* cursor) {
  return mAnimation ? mAnimation->Update(dt, cursor) : 0;
}

long CAnimObject3D::Render() { return mAnimation ? mAnimation->Render() : 0; }

// With no animation there is nothing to load, and 1 is returned.
int CAnimObject3D::Load(int flags) { return mAnimation ? mAnimation->Load(flags) : 1; }

int CAnimObject3D::UnLoad(int flags) { return mAnimation ? mAnimation->UnLoad(flags) : 1; }

void CAnimObject3D::SetAlpha(float alpha) {
  CBaseEffect::SetAlpha(alpha);
  if (mAnimation) mAnimation->SetAlpha(alpha);
}

float CAnimObject3D::GetAlpha() const { return mAnimation ? mAnimation->GetAlpha() : 1.0f; }

void CAnimObject3D::SetRender2D(bool on) {
  CBaseEffect::SetRender2D(on);
  if (mAnimation) mAnimation->SetRender2D(on);
}

void CAnimObject3D::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  if (mAnimation) mAnimation->SetWorldMatrix3D(GetTempMatrix());
}

void CAnimObject3D::LoadTransformForMesh() {
  CBaseEffect::LoadTransformForMesh();
  if (mAnimation) {
    mAnimation->LoadTransformForMesh();
    qvxmath::Mat4 identity;
    // The mesh reload may change the animation's own transform, so identity is restored here and
    // mPlacement below, the same split that the XML Load sets up.
    mAnimation->SetTransformFromMatrix(qvxmath::Mat4Identity(identity));
  }
  SetLocationMatrix(mPlacement);
}
