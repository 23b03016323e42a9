/*
 * Shakes the view during the lift scene, draws the lift videos itself, and pauses or resumes them
 * together with the lift sounds. Scene actions switch the shake on and ask it to stop;
 * UpdateJitter then brings the view back to rest before it switches itself off. Hints aimed at a
 * closed exit are sent to the button that opens it.
 */
#include "Levels/Level_7.h"

#include <cmath>

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "Objects/BaseEffect.h"
#include "qvxcore/Random.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/VideoObject3D.h"

const wchar_t* const CLevel_7::kVideoNames[kVideos] = {
    L"A_lift_up_mini_video",        L"A_LiftUp_video",   L"A_lift_down_mini_video", L"A_LiftDown_video",
    L"A_lift_hell_down_mini_video", L"A_LiftHell_video",
};

const wchar_t* const CLevel_7::kLiftSounds[3] = {L"07_Lift_podnimaetsya", L"07_Lift_opuskaetsya", L"07_Lift_lomaetsya"};

namespace {

float RandUnit() { return static_cast<float>(qvxcore::Rand()) / static_cast<float>(qvxcore::kRandMax); }

// Can return null when neither system exists, so callers test the result.
qvxgame::CGameSoundSystem* Sounds() { return mGameCore ? mGameCore->GetSound() : mSoundSys; }

// The closed exits and the buttons that open them: while an exit is shut
// the hint points at its button.
struct SRedirect {
  const wchar_t* portal;
  const wchar_t* task;
  const wchar_t* button;
};
const SRedirect kRedirects[] = {
    {L"PO_B7Back8", L"B7Back8", L"S_KnopkaPush1"},
    {L"PO_B7Back4", L"B7Back4", L"S_KnopkaPush2"},
};

}  // namespace

int CLevel_7::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    mJitterOn = 0;
    for (const wchar_t* video : kVideoNames) SetObjectCustomRender(video, 1);
    // Slot i matches kVideoNames[i], and RenderObject relies on that pairing. A slot stays null if
    // the object is missing or is not a video, and the entry is then drawn the ordinary way.
    for (int i = 0; i < kVideos; ++i)
      mLiftVideos[i] = EffectCast<qvxgame::CVideoObject3D>(GetObjectByName(kVideoNames[i]));
  } else if (IsActionName(name, L"B7_statr_jitter")) {
    mJitterStop = 0;
    mJitterOn = 1;
    mJitterFrom = mJitterTo = qvxmath::Vec3();
    mJitterPhase = 0.0f;
  } else if (IsActionName(name, L"B7_stop_jitter")) {
    // Only a request: mJitterOn stays set so that the view can travel home first.
    mJitterStop = 1;
  }
  return 1;
}

void CLevel_7::UpdateJitter(float dt) {
  // A shake step lasts 1/20 s; each one heads for a random point of a disc
  // of radius 10, and after a stop the last one heads home.
  mJitterPhase += 20.0f * dt;
  if (mJitterPhase > 1.0f) {
    // Only the fraction is kept, so a long frame starts one new step instead of several: a phase
    // of 2.3 becomes 0.3.
    mJitterPhase -= std::floor(mJitterPhase);
    mJitterFrom = mJitterTo;
    if (mJitterStop) {
      mJitterTo = qvxmath::Vec3();
    } else {
      const float a = 2.0f * 3.1415927f * RandUnit();
      const float r = RandUnit();
      mJitterTo = qvxmath::Vec3(10.0f * r * std::cos(a), 0.0f, 10.0f * r * std::sin(a));
    }
  }
  const float p = mJitterPhase;
  const qvxmath::Vec3 o(mJitterFrom.x * (1.0f - p) + mJitterTo.x * p, mJitterFrom.y * (1.0f - p) + mJitterTo.y * p,
                        mJitterFrom.z * (1.0f - p) + mJitterTo.z * p);
  // The shake ends once the offset is back at rest. (A phase landing on 1
  // exactly would otherwise meet the random target of the step under way
  // and leave the view shifted for good.)
  const bool atRest = mJitterTo.x == 0.0f && mJitterTo.y == 0.0f && mJitterTo.z == 0.0f;
  // After a stop, the first wrap makes home the target and the next one makes it the starting
  // point as well, which gives an offset of exactly zero. The matrix is still written below in
  // this last call, leaving the view unshifted and at scale 1.
  if (mJitterStop && atRest && o.x == mJitterTo.x && o.y == mJitterTo.y && o.z == mJitterTo.z) mJitterOn = 0;
  const float squared = o.x * o.x + o.y * o.y + o.z * o.z;
  const float length = squared == 1.0f ? 1.0f : std::sqrt(squared);
  // The picture grows with the offset: a shift of 10 gives a scale of 1.016.
  const float scale = 1.0f + 0.0016f * length;
  SceneMatrix(0, 0) = SceneMatrix(1, 1) = SceneMatrix(2, 2) = scale;
  SceneMatrix(3, 0) = o.x;
  SceneMatrix(3, 2) = o.z;
  ApplyZoomMatrix();
}

void CLevel_7::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (mJitterOn) UpdateJitter(dt);
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_7::UpdateFixedStep(float dt, int) {
  static float accumulator = 0.0f;
  AdvanceFixedStep(accumulator, dt);
}

void CLevel_7::RenderObject(SBackObject& entry) {
  for (int i = 0; i < kVideos; ++i)
    if (mLiftVideos[i] && IsEntryNamed(entry, kVideoNames[i])) {
      mLiftVideos[i]->Render();
      return;
    }
  CBaseBack::RenderObject(entry);
}

void CLevel_7::PauseSoundEffects() {
  // Stopped videos are left out here and in ResumeSoundEffects, so a resume does not touch a lift
  // video that was not running.
  for (qvxgame::CVideoObject3D* video : mLiftVideos)
    if (video && !video->IsStopped()) video->Pause();
  if (qvxgame::CGameSoundSystem* sound = Sounds())
    for (const wchar_t* name : kLiftSounds) sound->PauseSound(name);
  CBaseLevel::PauseSoundEffects();
}

void CLevel_7::ResumeSoundEffects() {
  for (qvxgame::CVideoObject3D* video : mLiftVideos)
    if (video && !video->IsStopped()) video->UnPause();
  if (qvxgame::CGameSoundSystem* sound = Sounds())
    for (const wchar_t* name : kLiftSounds) sound->UnPauseSound(name);
  CBaseLevel::ResumeSoundEffects();
}

void CLevel_7::ShowHintAtObject(int index, qvxgame::CBaseGeometryObject* target, int flight) {
  const SBackObject* entry = GetEntry(index);
  if (entry && entry->Object) {
    for (const SRedirect& r : kRedirects)
      if (entry->NameModel == r.portal && StoryFlag(L"portal", r.task) != 1) {
        // Goes straight to the base class with the button's index, so the button is not checked
        // for another redirect. A hint for PO_B7Back8 lands on S_KnopkaPush1 until the B7Back8
        // flag becomes 1.
        CBaseLevel::ShowHintAtObject(GetObjectIndex(r.button), nullptr, 0);
        return;
      }
  }
  CBaseLevel::ShowHintAtObject(index, target, flight);
}
