/*
 * Runs a lamp model that cycles between dark and lit, either through separate cross-fade states or
 * by switching at once with an optional fade inside the new state. Load reads the timings and
 * alphas and sets the starting state. Update advances mTimer through as many states as the elapsed
 * time covers, then works out mLampAlpha for the current one. ApplyAlpha follows each change of
 * lamp or scene alpha, and Render submits the mesh with mModelAlpha.
 */
#include "Objects/Lampa.h"

#include <algorithm>

#include "Helpers.h"
#include "Objects/EffectKeys.h"
#include "qvxgame/GameCore.h"

using namespace effectkeys;

CLampa::CLampa(qvxgame::CGameCore* core) : CBaseEffect(core) {}

CLampa::~CLampa() { CLampa::Release(0); }

// Zero TimeVis and TimeUnVis also make Update return at once, so a lamp that is not loaded stays
// idle.
void CLampa::ResetNumbers() {
  mTimeVis = mTimeUnVis = mMinAlpha = mMaxAlpha = 0;
  mRandTVis = mRandTUnVis = mRandAlphaV = mRandAlphaUnV = 0;
  mTimeAddAlpha = mTimeSubAlpha = mSinceOn = mSinceOff = mOnFade = mOffFade = 0;
  mMinTimeVis = mMaxTimeVis = mMinTimeUnVis = mMaxTimeUnVis = 0;
  mRandFadeIn = mRandFadeOut = 0;
  mAlphaStart = mAlphaTarget = 0;
  mState = kDark;
  mDuration = mTimer = mLampAlpha = mModelAlpha = 0;
  mSceneAlpha = 1;
}

void CLampa::Release(int flags) {
  mMesh.Release();
  ResetNumbers();
  CBaseEffect::Release(flags);
}

long CLampa::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  // Clears the values of an earlier load, which would otherwise stand in for attributes this
  // element lacks.
  Release(0);
  if (RenderOf(GetGameCore()) == nullptr) {
    LogError(__FILE__, __LINE__, L"Null render system");
    return kEffectFail;
  }
  if (properties == nullptr) {
    LogError(__FILE__, __LINE__, L"Null xml element.");
    return kEffectFail;
  }
  std::wstring file = sceneFile, name;
  ReadText(properties, L"NameFile", file);
  if (!ReadText(properties, L"NameModel", name)) {
    LogError(__FILE__, __LINE__, L"No find attribute  NameModel");
    return kEffectFail;
  }
  if (!LoadMesh(GetGameCore(), file, name, flags, mMesh)) {
    LogError(__FILE__, __LINE__, L"Load lampa model.");
    return kEffectFail;
  }
  int visible = 0;
  ReadInt(properties, L"TVisible", visible);
  // TVisible 1 means lit; any other number is stored as the state itself.
  mState = visible == 1 ? kLit : visible;
  ReadFloat(properties, L"TimeVis", mTimeVis);
  ReadFloat(properties, L"TimeUnVis", mTimeUnVis);
  ReadInt(properties, L"fRandTVis", mRandTVis);
  ReadInt(properties, L"fRandTUnVis", mRandTUnVis);
  ReadFloat(properties, L"MinAlpha", mMinAlpha);
  ReadFloat(properties, L"MaxAlpha", mMaxAlpha);
  ReadInt(properties, L"fRandAlphaV", mRandAlphaV);
  ReadInt(properties, L"fRandAlphaUnV", mRandAlphaUnV);
  // Gives the timer a head start, which shifts the lamp's phase. With TempTime 3 and a first
  // duration of 2, the first Update switches state and carries 1 into the next.
  ReadFloat(properties, L"TempTime", mTimer);
  // Cross-fade lengths: a negative one is none; a maximum below its
  // minimum is the minimum; the pair is random when the maximum is larger.
  auto pair = [&](const wchar_t* minKey, const wchar_t* maxKey, float& lo, float& hi, int& random) {
    ReadFloat(properties, minKey, lo);
    lo = std::max(lo, 0.0f);
    hi = lo;
    if (ReadFloat(properties, maxKey, hi)) hi = std::max(hi, lo);
    random = hi > lo ? 1 : 0;
  };
  pair(L"MinTimeVis", L"MaxTimeVis", mMinTimeVis, mMaxTimeVis, mRandFadeIn);
  pair(L"MinTimeUnVis", L"MaxTimeUnVis", mMinTimeUnVis, mMaxTimeUnVis, mRandFadeOut);
  ReadFloat(properties, L"TimeAddAlpha", mTimeAddAlpha);
  ReadFloat(properties, L"TimeSubAlpha", mTimeSubAlpha);
  mTimeAddAlpha = std::max(mTimeAddAlpha, 0.0f);
  mTimeSubAlpha = std::max(mTimeSubAlpha, 0.0f);
  std::wstring setting;
  // Only the first part of the mesh takes the named setting.
  if (ReadText(properties, L"RenderName", setting) && mMesh.GetCountParts() > 0)
    mMesh.Parts()[0].renderSetting = setting;

  // The first period uses the plain time and alpha, even when the random flags are set; those
  // apply from the first switch on.
  if (mState == kLit) {
    mLampAlpha = mMaxAlpha;
    mDuration = AtLeastMinDuration(mTimeVis);
  } else {
    mLampAlpha = mMinAlpha;
    mDuration = AtLeastMinDuration(mTimeUnVis);
  }
  mAlphaStart = mAlphaTarget = mLampAlpha;
  ApplyAlpha();
  SetLocationMatrix(ToMat4(mMesh.GetTransform()));
  return 0;
}

// With its flag set, each draw scales the full time by a random factor. LitAlpha and DarkAlpha
// both draw from the whole span between MinAlpha and MaxAlpha, one counting down from the top and
// the other up from the bottom.
float CLampa::LitTime() { return AtLeastMinDuration(mRandTVis ? RandomUnit() * mTimeVis : mTimeVis); }
float CLampa::DarkTime() { return AtLeastMinDuration(mRandTUnVis ? RandomUnit() * mTimeUnVis : mTimeUnVis); }
float CLampa::LitAlpha() { return mRandAlphaV ? mMaxAlpha - RandomUnit() * (mMaxAlpha - mMinAlpha) : mMaxAlpha; }
float CLampa::DarkAlpha() { return mRandAlphaUnV ? mMinAlpha + RandomUnit() * (mMaxAlpha - mMinAlpha) : mMinAlpha; }

long CLampa::Update(float dt, qvxgame::CMouseCursor*) {
  // A lamp with both times at zero is steady and keeps the alpha given by Load.
  if (mTimeVis == 0.0f && mTimeUnVis == 0.0f) return 0;
  mTimer += dt;
  mSinceOn += dt;
  mSinceOff += dt;
  // The duration must be above zero: the loop subtracts it until the timer falls below it, and the
  // fade divides by it.
  mDuration = AtLeastMinDuration(mDuration);
  // A long dt can pass several states in one call. With mTimer 0.7 and mDuration 0.5, the
  // remaining 0.2 is measured against the next state's duration.
  while (mTimer >= mDuration) {
    mTimer -= mDuration;
    switch (mState) {
      case kDark:
        if (mMinTimeVis != 0.0f || mRandFadeIn) {
          mState = kFadingIn;
          mAlphaStart = mLampAlpha;
          mAlphaTarget = LitAlpha();
          mDuration = mRandFadeIn ? mMinTimeVis + RandomUnit() * (mMaxTimeVis - mMinTimeVis) : mMinTimeVis;
        } else {
          mState = kLit;
          mDuration = LitTime();
          // The old alpha is saved before mLampAlpha is overwritten, because the fade after the
          // loop starts from it.
          mAlphaStart = mLampAlpha;
          mLampAlpha = mAlphaTarget = LitAlpha();
          if (mTimeAddAlpha > 0.0f) {
            // Capped at the lit time so that the fade is complete before the lamp goes dark again.
            mOnFade = std::min(mTimeAddAlpha, mDuration);
            mSinceOn = 0;
          }
        }
        break;
      case kFadingIn:
        // Lands exactly on the target, since the last interpolated value may fall short of it.
        mLampAlpha = mAlphaTarget;
        mDuration = LitTime();
        mState = kLit;
        break;
      case kLit:
        if (mMinTimeUnVis != 0.0f || mRandFadeOut) {
          mState = kFadingOut;
          mAlphaStart = mLampAlpha;
          mAlphaTarget = DarkAlpha();
          mDuration = mRandFadeOut ? mMinTimeUnVis + RandomUnit() * (mMaxTimeUnVis - mMinTimeUnVis) : mMinTimeUnVis;
        } else {
          mState = kDark;
          mAlphaStart = mLampAlpha;
          mDuration = DarkTime();
          mLampAlpha = mAlphaTarget = DarkAlpha();
          // Mirrors the lit case: with no TimeSubAlpha the drop to the dark alpha is immediate.
          if (mTimeSubAlpha > 0.0f) {
            mOffFade = std::min(mTimeSubAlpha, mDuration);
            mSinceOff = 0;
          }
        }
        break;
      case kFadingOut:
        mLampAlpha = mAlphaTarget;
        mDuration = DarkTime();
        mState = kDark;
        break;
      default:
        break;
    }
    mDuration = AtLeastMinDuration(mDuration);
    ApplyAlpha();
  }
  switch (mState) {
    case kFadingIn:
    case kFadingOut:
      // The loop leaves mTimer below mDuration, so the ratio stays under 1. From 0.2 to 1.0 at
      // 0.25 of 0.5 seconds gives 0.6.
      mLampAlpha = mAlphaStart + (mTimer / mDuration) * (mAlphaTarget - mAlphaStart);
      break;
    case kLit:
      // The ratio stops at 1, so once the fade is over the lamp holds its target for the rest of
      // the state.
      if (mOnFade > 0.0f) mLampAlpha = mAlphaStart + std::min(1.0f, mSinceOn / mOnFade) * (mAlphaTarget - mAlphaStart);
      break;
    case kDark:
      if (mOffFade > 0.0f)
        mLampAlpha = mAlphaStart + std::min(1.0f, mSinceOff / mOffFade) * (mAlphaTarget - mAlphaStart);
      break;
    default:
      break;
  }
  ApplyAlpha();
  return 0;
}

long CLampa::Render() {
  if (RenderOf(GetGameCore()) == nullptr || mMesh.IsEmpty()) return 0;
  SubmitMesh(this, mMesh, GetTempMatrix(), mModelAlpha, GetRender2D());
  return 0;
}

void CLampa::SetAlpha(float alpha) {
  mSceneAlpha = alpha;
  // Applied here because a steady lamp's Update returns early and would not pick up the new value.
  ApplyAlpha();
}

void CLampa::SetRender2D(bool on) {
  CBaseEffect::SetRender2D(on);
  mMesh.SetAllSmooth(on ? 1 : 0);
}

void CLampa::LoadTransformForMesh() {
  CBaseEffect::LoadTransformForMesh();
  // Takes the location from the mesh again after the base has done its part; an empty mesh leaves
  // the location alone.
  if (!mMesh.IsEmpty()) SetLocationMatrix(ToMat4(mMesh.GetTransform()));
}

// Entering or leaving a scene needs no work for the lamp, so both report 1.
int CLampa::Load(int) { return 1; }
int CLampa::UnLoad(int) { return 1; }
