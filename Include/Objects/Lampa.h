#pragma once
// A lamp's glow or a lit window: one model switching between a lit and a
// dark alpha, sharply, with short soft switches, or with timed cross-fades,
// on fixed or random timings. Made by the effect list (keyword "LAMPA").
#include <string>

#include "Objects/BaseEffect.h"
#include "qvxcore/Mesh.h"

class CLampa : public CBaseEffect {
 public:
  enum { kDark = 0, kFadingIn = 1, kLit = 2, kFadingOut = 3 };

  explicit CLampa(qvxgame::CGameCore* core);
  ~CLampa() override;

  using CBaseEffect::Load;
  long Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) override;
  int Load(int flags) override;
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void SetAlpha(float alpha) override;
  float GetAlpha() const override { return mSceneAlpha; }
  void SetRender2D(bool on) override;
  void LoadTransformForMesh() override;

  int GetState() const { return mState; }
  float GetLampAlpha() const { return mLampAlpha; }
  // What the model is drawn with: the lamp's alpha times the scene's.
  float GetModelAlpha() const { return mModelAlpha; }
  float GetTimer() const { return mTimer; }
  float GetDuration() const { return mDuration; }
  const qvxcore::CMesh& GetMesh() const { return mMesh; }

 private:
  void ResetNumbers();
  float LitTime();
  float DarkTime();
  float LitAlpha();
  float DarkAlpha();
  void ApplyAlpha() { mModelAlpha = mSceneAlpha * mLampAlpha; }

  qvxcore::CMesh mMesh;
  float mTimeVis = 0, mTimeUnVis = 0;
  float mMinAlpha = 0, mMaxAlpha = 0;
  int mRandTVis = 0, mRandTUnVis = 0, mRandAlphaV = 0, mRandAlphaUnV = 0;
  float mTimeAddAlpha = 0, mTimeSubAlpha = 0;
  float mSinceOn = 0, mSinceOff = 0;
  float mOnFade = 0, mOffFade = 0;
  float mMinTimeVis = 0, mMaxTimeVis = 0, mMinTimeUnVis = 0, mMaxTimeUnVis = 0;
  int mRandFadeIn = 0, mRandFadeOut = 0;
  float mAlphaStart = 0, mAlphaTarget = 0;
  int mState = kDark;
  float mDuration = 0;
  float mTimer = 0;
  float mLampAlpha = 0;
  float mSceneAlpha = 1;
  float mModelAlpha = 0;
};
