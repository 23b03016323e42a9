// Hint and skip buttons with their recharge, and the hint flights.
#include <algorithm>
#include <cmath>

#include "AppConfig.h"
#include "Interface/GamePanel.h"
#include "Levels/SceneMode.h"
#include "Logic/UserInfo.h"
#include "ParticleEngine/ParticleEffect.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/StaticObject3D.h"

namespace {

// Distance per second, used both on the straight leg of a flight and along the circle.
constexpr float kFlightSpeed = 900.0f;
constexpr float kCircleRadius = 75.0f;
// At 900 units a second on a radius of 75, an effect turns 12 radians a second. In 0.2618 seconds
// that is half a turn, so the two effects of a flight circle on opposite sides.
constexpr float kTrailDelay = 0.2618f;
constexpr float kSecondFlightDelay = 0.75f;
constexpr float kFlightLength = 3.5f;
constexpr float kPi = 3.14159265f;

void StartEffect(ParticleEngine::CParticleEffect* effect) {
  if (effect) effect->Start(1);
}

}  // namespace

// The times are copied into the panel, so this has to run again after the difficulty or the cheat
// setting changes. A difficulty other than casual or expert gets 60 seconds for all three.
void CGamePanel::SetRechargeTimes() {
  float hint = 60.0f, hog = 60.0f, skip = 60.0f;
  if (mCurrentUser.Difficulty == DIFFICULTY_CASUAL) {
    hint = 30.0f;
    hog = 30.0f;
    skip = 90.0f;
  } else if (mCurrentUser.Difficulty == DIFFICULTY_EXPERT) {
    hint = 60.0f;
    hog = 60.0f;
    skip = 120.0f;
  }
  // Comes last so that it overrides the difficulty.
  if (ConfigApp.GetCheatOn()) hint = hog = skip = 3.0f;
  mHintTime = hint;
  mHogHintTime = hog;
  mSkipTime = skip;
}

void CGamePanel::UpdateRecharge(float dt) {
  // The timer is taken by reference because it belongs to the current user, which lets the charge
  // carry on from where it stood.
  auto charge = [&](float& timer, float total) {
    if (mBHint) mBHint->SetVisible(0);
    timer += dt;
    if (timer > total) {
      // The sound plays once. With a total of 60, the frame that reaches 60.02 plays it and parks
      // the timer at 61; the next frame starts beyond 60.5 and stays silent.
      if (timer < total + 0.5f) PlayPanelSound(L"I_Podskazka_gotova");
      if (mBHint) mBHint->SetVisible(1);
      timer = total + 1.0f;
    } else if (mAlphaHint) {
      // The cover narrows from full width to 5 percent as the charge grows. At 30 of 60 seconds
      // the scale is 0.525.
      mAlphaHint->SetScaleX(1.0f - 0.95f * timer / total);
    }
  };
  // Push mode has its own hint timer, while the three HOG modes share one. A timer stands still
  // while the panel is in a mode that doesn't use it.
  switch (mPanelMode) {
    case PM_PUSH:
      charge(mCurrentUser.HintTimer, mHintTime);
      break;
    case PM_HOG:
    case PM_HPUSH:
    case PM_HOG2:
      charge(mCurrentUser.HogHintTimer, mHogHintTime);
      break;
    case PM_MINIGAME: {
      if (mBSkip) mBSkip->SetVisible(0);
      float& timer = mCurrentUser.SkipTimer;
      timer += dt;
      if (timer > mSkipTime) timer = mSkipTime + 1.0f;
      if (timer > mSkipTime) {
        if (mBSkip) mBSkip->SetVisible(1);
        timer = mSkipTime + 1.0f;
      } else if (mAlphaSkip) {
        mAlphaSkip->SetScaleX(1.0f - 0.95f * timer / mSkipTime);
      }
      break;
    }
    default:
      break;
  }
}

void CGamePanel::RechargeHintNow() {
  // Filling the timer to exactly the total lets the next small step cross it, so in push mode the
  // button appears and the sound plays by the usual path.
  mCurrentUser.HintTimer = mHintTime;
  UpdateRecharge(0.1f);
}

void CGamePanel::UpdateHintButton(float dt, qvxgame::CMouseCursor* cursor) {
  bool tutorial = mTutorial != 0;
  if (mForms) {
    const std::wstring level = mForms->IsHintBoxOpen(0) ? mForms->GetHintBoxName(0) : std::wstring();
    const std::wstring region = mForms->IsHintBoxOpen(1) ? mForms->GetHintBoxName(1) : std::wstring();
    // A tutorial normally blocks the button, but these boxes teach the hint itself, so it has to
    // work while they are open.
    if (level == L"HintHint" || level == L"HintHintHOG" || region == L"HintHintPush") tutorial = false;
  }
  const bool journal = mForms && mForms->GetJournalProgress() > 0.01f;
  if (!mBHint || tutorial || journal || mHost->IsPredmetMenuOpen() || mHost->GetState() != 1 ||
      mHost->GetLevelMode() == SM_WAIT) {
    // Besides ignoring the press, this makes RenderButtonGroup draw a charged button at 0.3 alpha.
    mButtonActive = 0;
    return;
  }
  if (!mBHint->GetVisible() || !Pressed(mBHint, dt, cursor)) return;
  // The scene answers before the click action runs, and the result decides what happens to the
  // charge.
  const int rc = mHost->ShowHint();
  mHost->RunCurrentLevelAction(L"a_click_hint");
  if (rc == 1) {
    // The scene may have changed the mode while it answered.
    if (mPanelMode == PM_PUSH)
      mCurrentUser.HintTimer = 0.0f;
    else if (mPanelMode == PM_HOG || mPanelMode == PM_HPUSH || mPanelMode == PM_HOG2)
      mCurrentUser.HogHintTimer = 0.0f;
  } else if (rc == -1) {
    // With a push-mode total of 60, the timer goes to 58, so the player waits about two seconds
    // instead of a full recharge.
    mCurrentUser.HintTimer = mHintTime - 2.0f;
  }
  if (rc == 1 || rc == -1) {
    StartEffect(mHintFlash.get());
    StartEffect(mCandlesOff.get());
  }
  // Pressing the button is what these two tutorials wait for, so the press ends them.
  if (mTutorialName == L"HintHint") mHost->RunAction(L"a_end_HintHint");
  if (mTutorialName == L"HintHintHOG") mHost->RunAction(L"a_end_HintHintHOG");
}

void CGamePanel::UpdateSkipButton(float dt, qvxgame::CMouseCursor* cursor) {
  const bool journal = mForms && mForms->GetJournalProgress() > 0.01f;
  const int levelMode = mHost->GetLevelMode();
  // Unlike the hint button, this one has no tutorial exception. It is also blocked while a region
  // is closing or done.
  if (!mBSkip || mTutorial || journal || mHost->IsPredmetMenuOpen() || mHost->GetState() != 1 ||
      levelMode == SM_REGION_CLOSING || levelMode == SM_REGION_DONE) {
    mButtonActive = 0;
    return;
  }
  if (!mBSkip->GetVisible() || !Pressed(mBSkip, dt, cursor)) return;
  mCurrentUser.SkipTimer = 0.0f;
  mHost->RunCurrentLevelAction(L"a_skip");
  StartEffect(mHintFlash.get());
  StartEffect(mCandlesOff.get());
}

// ---- flights ---------------------------------------------------------------------------

void CGamePanel::StartFlightEffects(int flight) {
  for (int k = 0; k < 2; ++k) {
    // Each flight owns two neighbouring slots: flight 0 uses 0 and 1, flight 1 uses 2 and 3.
    // UpdateFlights and RenderHint rely on the same layout.
    ParticleEngine::CParticleEffect* effect = mHintEffects[flight * 2 + k].get();
    if (!effect) continue;
    // Placed before Start, so the effect doesn't begin where the previous flight left it.
    effect->SetPosition3D(mFlightStart);
    effect->UnLoad(0);
    effect->Start(1);
    effect->Update(0.0f, nullptr);
  }
}

// Sends a pair of effects toward a scene point and, when an object is given, makes RenderHint
// highlight it. The object and its highlight position are shared by both flights, so a second call
// replaces those of the first.
void CGamePanel::StartHintFlight(const qvxmath::Vec3& target, qvxgame::CBaseGeometryObject* object, int flight) {
  if (flight < 0 || flight > 1) return;
  SHintFlight& f = mFlights[flight];
  f.Target = target;
  PlayPanelSound(L"I_Poyavlenie_podskazki_1");
  f.Timer = 0.0f;
  f.Active = 1;
  mHintObject = object;
  if (object) {
    mHighlightPos = object->GetPosition3D();
    // For an object this far down the z axis, the highlight and the flight's goal both move to a
    // spot set by mTopOffset. The object itself stays in place.
    if (mHighlightPos.z < -250.0f) {
      mHighlightPos.z = mTopOffset - 320.0f;
      f.Target.z = mTopOffset - 320.0f;
    }
  }
  StartFlightEffects(flight);
}

void CGamePanel::ShowHintOnItem(const std::wstring& name) {
  PlayPanelSound(L"I_Poyavlenie_podskazki_1");
  mItemHintTarget = GetItemPosition(name, 1);
  mItemHint = 1;
  mItemHintTimer = 0.0f;
  // An item already held on the cursor needs no pointing out, so the item hint is cancelled before
  // flight 0 starts.
  for (const ItemList& list : mLists)
    for (const auto& e : list)
      if (e->Name == name && e->State == PIS_HELD && mHeldName == name) {
        mItemHint = 0;
        return;
      }
  SHintFlight& f = mFlights[0];
  f.Timer = 0.0f;
  f.Active = 1;
  f.Target = mItemHintTarget;
  StartFlightEffects(0);
}

void CGamePanel::StopHint() {
  for (auto& effect : mHintEffects)
    if (effect) effect->Stop(0);
  mItemHint = 0;
  mItemHintTimer = 0.0f;
}

// Finds the effect's place at time t: first a straight leg from mFlightStart to a point on a
// circle around the target, then round that circle. The height stays that of the start throughout.
void CGamePanel::PlaceFlightEffect(ParticleEngine::CParticleEffect* effect, const SHintFlight& flight, float t,
                                   float dt) {
  // The trailing effect gets a negative time for the first 0.2618 seconds and simply waits.
  if (!effect || t <= 0.0f) return;
  const qvxmath::Vec3& s = mFlightStart;
  const qvxmath::Vec3& target = flight.Target;
  const float vx = target.x - s.x, vz = target.z - s.z;
  const float d = std::sqrt(vx * vx + vz * vz);
  // A target directly above or below the start gives no direction, and the divisions below would
  // fail.
  if (d <= 0.0f) return;
  const float ratio = kCircleRadius / d;
  // A start closer than 75 units gives a ratio above 1, outside the range of acos, so the angle is
  // fixed at 0. At a distance of 150 the ratio is 0.5 and the angle 60 degrees.
  const float a = ratio <= -1.0f ? kPi : (ratio >= 1.0f ? 0.0f : std::acos(ratio));
  float wx = vx / d, wz = vz / d;
  const float rx = wx * std::cos(a) - wz * std::sin(a);
  const float rz = wz * std::cos(a) + wx * std::sin(a);
  wx = rx;
  wz = rz;
  const qvxmath::Vec3 p(target.x + kCircleRadius * wx, s.y, target.z + kCircleRadius * wz);
  // Length of the straight leg in seconds: 450 units take 0.5.
  const float l = std::sqrt((s.x - p.x) * (s.x - p.x) + (s.z - p.z) * (s.z - p.z)) / kFlightSpeed;
  qvxmath::Vec3 pos;
  if (t <= l) {
    const float k = l > 0.0f ? std::min(t / l, 1.0f) : 1.0f;
    pos = s + (p - s) * k;
  } else {
    // The angle counts from the end of the straight leg and is 0 there, so the effect passes onto
    // the circle without a jump. A full turn takes about 0.52 seconds.
    const float b = -(t - l) * kFlightSpeed / kCircleRadius;
    const float cx = wx * std::cos(b) - wz * std::sin(b);
    const float cz = wz * std::cos(b) + wx * std::sin(b);
    pos = qvxmath::Vec3(target.x + kCircleRadius * cx, s.y, target.z + kCircleRadius * cz);
  }
  effect->SetPosition3D(pos);
  if (t > 0.01f) effect->Update(dt, nullptr);
}

void CGamePanel::UpdateFlights(float dt) {
  for (int i = 0; i < 2; ++i) {
    SHintFlight& f = mFlights[i];
    if (!f.Active) continue;
    // An item hint holds the flight timers during its first half second. The flight then needs 3.5
    // seconds and ends near 4.0, before the item hint itself runs out at 4.7.
    if (!(mItemHint && mItemHintTimer <= 0.5f)) f.Timer += dt;
    // When both flights run, the second is kept at zero until the first is 0.75 seconds old. On
    // its own it starts at once.
    if (i == 1 && mFlights[0].Active && mFlights[0].Timer < kSecondFlightDelay) f.Timer = 0.0f;
    if (f.Timer > kFlightLength) {
      f.Active = 0;
      for (int k = 0; k < 2; ++k)
        if (mHintEffects[i * 2 + k]) mHintEffects[i * 2 + k]->Stop(2);
      continue;
    }
    PlaceFlightEffect(mHintEffects[i * 2].get(), f, f.Timer, dt);
    PlaceFlightEffect(mHintEffects[i * 2 + 1].get(), f, f.Timer - kTrailDelay, dt);
  }
  if (mItemHint) {
    mItemHintTimer += dt;
    if (mItemHintTimer > 4.7f) mItemHint = 0;
  }
  // Each glow takes one second to fade in after its button appears and one second to fade out
  // after it goes.
  mHintGlow = std::clamp(mHintGlow + (mBHint && mBHint->GetVisible() ? dt : -dt), 0.0f, 1.0f);
  mSkipGlow = std::clamp(mSkipGlow + (mBSkip && mBSkip->GetVisible() ? dt : -dt), 0.0f, 1.0f);
  for (auto* effect : {mHintEffect1.get(), mHintEffect2.get(), mHintFlash.get(), mCandlesHint.get(),
                       mCandlesSides.get(), mEyesFlash.get(), mCandlesOff.get()})
    if (effect) effect->Update(dt, nullptr);
}

int CGamePanel::RenderHint(const qvxmath::Mat4& view) {
  qvxmath::Mat4 identity;
  qvxmath::Mat4Identity(identity);
  for (int k = 0; k < 4; ++k) {
    if (!mHintEffects[k]) continue;
    // While an item hint runs, its target is a panel position, so flight 0's effects are drawn
    // without the scene's view matrix. Flight 1 keeps it.
    mHintEffects[k]->SetWorldMatrix3D(mItemHint && k < 2 ? identity : view);
  }
  for (const SHintFlight& f : mFlights) {
    const float t = f.Timer;
    // The highlight rises over 0.7 seconds, holds, and falls from 3.0 to zero at 3.5, when the
    // flight ends. After scaling, t of 0.35 and t of 3.25 both give 0.3.
    float strength = std::min(t / 0.7f, 1.0f);
    if (t > 3.0f) strength = std::max(1.0f - (t - 3.0f) * 2.0f, 0.0f);
    strength *= 0.6f;
    if (mHintObject && strength > 0.01f && f.Active) {
      // The scene's own object is borrowed for one extra draw. Its position is put back, while
      // alpha and world matrix are set to 1 and identity, not to their earlier values.
      const qvxmath::Vec3 old = mHintObject->GetPosition3D();
      mHintObject->SetPosition3D(mHighlightPos);
      mHintObject->SetAlpha(strength);
      mHintObject->SetWorldMatrix3D(view);
      mHintObject->Render();
      mHintObject->SetAlpha(1.0f);
      mHintObject->SetPosition3D(old);
      mHintObject->SetWorldMatrix3D(identity);
    }
  }
  return (mFlights[0].Active || mFlights[1].Active) ? 1 : 0;
}

// ---- drawing the buttons ---------------------------------------------------------------

void CGamePanel::RenderButtonGroup(bool hint) {
  qvxgame::CGUIBaseObject* button = hint ? mBHint : mBSkip;
  qvxgame::CStaticObject3D* cover = hint ? mAlphaHint.get() : mAlphaSkip.get();
  qvxgame::CStaticObject3D* face = hint ? mHintDef.get() : mSkipDef.get();
  if (!button) return;
  // A visible button is a charged one and is drawn alone. Otherwise the cover and the face show
  // how far the recharge has come.
  if (button->GetVisible()) {
    button->SetAlpha(mButtonActive ? 1.0f : 0.3f);
    button->Render();
    return;
  }
  qvxgame::CGameCore* core = Core();
  qvxcore::CRenderSystem* render = core ? core->GetRender() : nullptr;
  // Depth testing is on only for the cover and the face, and is switched off again for whatever is
  // drawn next.
  if (render) render->SetZEnable(1);
  if (cover) cover->RenderTruncateTexture();
  if (face) face->Render();
  if (render) render->SetZEnable(0);
  float total = mSkipTime, timer = mCurrentUser.SkipTimer;
  if (hint) {
    total = mPanelMode == PM_PUSH ? mHintTime : mHogHintTime;
    timer = mPanelMode == PM_PUSH ? mCurrentUser.HintTimer : mCurrentUser.HogHintTimer;
  }
  // In the last second of the charge the face pulses once. With a total of 60, the strength is 0
  // at 59, peaks at 59.5 and returns to 0 at 60.
  if (face && total - timer < 1.0f) {
    const float strength = std::sin(kPi * (total - timer));
    if (hint && mPanelMode == PM_PUSH)
      face->RenderAsOverlay(strength);
    else
      face->RenderAsOverlayZ(strength);
  }
}

void CGamePanel::RenderButtonGlows() {
  const bool hintModes =
      mPanelMode == PM_PUSH || mPanelMode == PM_HOG || mPanelMode == PM_HPUSH || mPanelMode == PM_HOG2;
  if (!hintModes && mPanelMode != PM_MINIGAME) return;
  // The two buttons never share a mode, so one glow value serves the effects below.
  const float glow = mPanelMode == PM_MINIGAME ? mSkipGlow : mHintGlow;
  if (mButtonActive) {
    if (mPanelMode == PM_MINIGAME && mHintEffect1) {
      mHintEffect1->SetAlpha(mSkipGlow);
      mHintEffect1->Render();
    }
    if (mHintEffect2) {
      mHintEffect2->SetAlpha(glow);
      mHintEffect2->Render();
    }
  }
  for (auto* effect : {mCandlesHint.get(), mEyesFlash.get()})
    if (effect) {
      effect->SetAlpha(glow);
      effect->Render();
    }
  // These keep their own alpha, so a flash started by a press isn't dimmed when the button
  // disappears and its glow fades.
  for (auto* effect : {mCandlesOff.get(), mHintFlash.get(), mCandlesSides.get()})
    if (effect) effect->Render();
}
