/*
 * Draws one model whose opacity wanders along two separate tracks, one for the main pass and one
 * for an additional overlay pass. Load by properties reads the ranges of time and alpha and builds
 * both tracks. Update advances them and stores the current values, which Render multiplies by the
 * effect's alpha. Without a model, updating and drawing do nothing.
 */
#include "Objects/ROLuchi.h"

#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxgame/StaticObject3D.h"

namespace {

const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}
void ReadFloat(const TiXmlElement* e, const wchar_t* name, float& out) {
  if (const TiXmlAttribute* a = Attr(e, name)) out = a->FloatValue();
}

}  // namespace

CROLuchi::CROLuchi(qvxgame::CGameCore* core) : CBaseEffect(core) {}

CROLuchi::~CROLuchi() { CROLuchi::Release(0); }

// Fresh track objects have their old keys and channels removed, so nothing of the former motion
// carries over.
void CROLuchi::Release(int flags) {
  mModel.reset();
  mMainTrack = qvxgame::CPPMoveSystemTimeOld();
  mOverlayTrack = qvxgame::CPPMoveSystemTimeOld();
  CBaseEffect::Release(flags);
}

// One key holds both ranges: the times bound its duration and the alphas bound its value.
// StepTrack needs a key and a channel, so both are added here.
void CROLuchi::BuildTrack(qvxgame::CPPMoveSystemTimeOld& track, float time1, float time2, float alpha1, float alpha2) {
  track = qvxgame::CPPMoveSystemTimeOld();
  qvxgame::SPPMoveKey key;
  key.mDuration.mMin = time1;
  key.mDuration.mMax = time2;
  key.mDuration.mRandom = 1;
  key.mValue.mMin = alpha1;
  key.mValue.mMax = alpha2;
  key.mValue.mRandom = 1;
  key.mInterpolate = 1;
  track.mKeys.push_back(key);
  track.mLoopCount = -1;
  track.AddChannel();
}

long CROLuchi::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  if (!properties) {
    qvxcore::InitError(L"Null xml element.");
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
    return kEffectFail;
  }
  std::wstring file = sceneFile;
  if (const TiXmlAttribute* a = Attr(properties, L"FileModel")) file = a->ValueUtf8();
  if (const TiXmlAttribute* a = Attr(properties, L"NameModel")) {
    mModel = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
    if (!mModel->LoadModel(file, a->ValueUtf8(), flags | 8, 0)) mModel.reset();
  }
  ReadFloat(properties, L"Time1", mTime1);
  ReadFloat(properties, L"Time2", mTime2);
  // The overlay times start as copies of the main ones, after those were read and before their own
  // attributes are. With Time1 at 2 and no Time1Overlay, both tracks use 2.
  mTime1Overlay = mTime1;
  mTime2Overlay = mTime2;
  ReadFloat(properties, L"Alpha1", mAlpha1);
  ReadFloat(properties, L"Alpha2", mAlpha2);
  ReadFloat(properties, L"Alpha1Overlay", mAlpha1Overlay);
  ReadFloat(properties, L"Alpha2Overlay", mAlpha2Overlay);
  ReadFloat(properties, L"Time1Overlay", mTime1Overlay);
  ReadFloat(properties, L"Time2Overlay", mTime2Overlay);
  if (const TiXmlAttribute* a = Attr(properties, L"Material"); a && mModel) {
    qvxcore::CMesh* mesh = mModel->GetMesh();
    if (mesh->GetCountParts() > 0) mesh->Parts()[0].renderSetting = a->ValueUtf8();
    mModel->SetRender2D(false);
  }
  if (const TiXmlAttribute* a = Attr(properties, L"Overlay")) mOverlay = a->IntValue();
  // Smooth is handled after Material, so its choice of 2D rendering replaces the false set there.
  if (const TiXmlAttribute* a = Attr(properties, L"Smooth"); a && mModel) {
    mModel->SetRender2D(a->IntValue() != 0);
    mModel->GetMesh()->SetAllSmooth(0);
  }
  BuildTrack(mMainTrack, mTime1, mTime2, mAlpha1, mAlpha2);
  BuildTrack(mOverlayTrack, mTime1Overlay, mTime2Overlay, mAlpha1Overlay, mAlpha2Overlay);
  mMainAlpha = 1.0f;
  mOverlayAlpha = 0.0f;
  // A step of zero time lets the tracks supply their first values before anything is drawn.
  Update(0.0f, nullptr);
  UpdateTempMatrix();
  return 0;
}

// Moves a track on by dt and reads its value. A missing key or channel, a key index out of range
// or an update returning -1 leaves the caller's value as it was.
void CROLuchi::StepTrack(qvxgame::CPPMoveSystemTimeOld& track, float dt, float& value) {
  if (track.mKeys.empty() || track.mChannels.empty()) return;
  qvxgame::SPPMoveChannel& channel = track.mChannels[0];
  if (channel.mKeyIndex < 0 || channel.mKeyIndex >= static_cast<int>(track.mKeys.size())) return;
  // Elapsed time reaches the track through the channel's pending time, so it must be added before
  // the update call.
  channel.mPending += dt;
  if (track.Update(0) != -1) value = track.GetValue(0);
}

long CROLuchi::Update(float dt, qvxgame::CMouseCursor*) {
  if (!mModel) return 0;
  StepTrack(mMainTrack, dt, mMainAlpha);
  StepTrack(mOverlayTrack, dt, mOverlayAlpha);
  return 0;
}

long CROLuchi::Render() {
  if (!mModel) return 0;
  // The overlay pass comes before the main one and is skipped when its track value is 0.01 or
  // less, whatever the effect's alpha.
  if (mOverlayAlpha > 0.01f) mModel->RenderAsOverlay(mOverlayAlpha * mEffectAlpha);
  const float b = mEffectAlpha * mMainAlpha;
  if (mOverlay) {
    mModel->RenderAsOverlay(b);
  } else {
    mModel->SetAlpha(b);
    mModel->Render();
    // The model's own alpha goes back to full after the draw. An effect alpha of 0.5 and a main
    // alpha of 0.8 draw it at 0.4.
    mModel->SetAlpha(1.0f);
  }
  return 0;
}

void CROLuchi::SetAlpha(float alpha) {
  mEffectAlpha = alpha;
  // Render works out the alpha again from mEffectAlpha, so the stored value is what lasts.
  if (mModel && mOverlay == 0) mModel->SetAlpha(alpha * mMainAlpha);
}

// With no model there is nothing to load, and 1 is returned.
int CROLuchi::Load(int flags) { return mModel ? mModel->Load(flags) : 1; }

int CROLuchi::UnLoad(int flags) { return mModel ? mModel->UnLoad(flags) : 1; }

// The base class updates the matrix first, and the model then receives the new one.
void CROLuchi::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  if (mModel) mModel->SetWorldMatrix3D(GetTempMatrix());
}
