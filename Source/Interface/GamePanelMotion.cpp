// The panel's slide, the collection plaque, the journal and library glows,
// the morph effect, the dialog letterbox and the talk script.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Interface/GamePanel.h"
#include "Logic/UserInfo.h"
#include "ParticleEngine/ParticleEffect.h"
#include "qvxcore/InputSystem.h"
#include "qvxgame/GUILabel.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {
constexpr float kSlideAccel = 2500.0f;
constexpr float kSlideDepth = 90.0f;
constexpr float kPlaqueWidth = 330.0f;
}  // namespace

void CGamePanel::UpdatePanel(float dt, qvxgame::CMouseCursor* cursor) {
  UpdateSlide(dt, cursor);
  UpdateFlights(dt);
  UpdatePlaque(dt, cursor);
  UpdateJournalGlow(dt);
  // The limit of 3 seconds matches RenderMorphEffect, whose strength reaches 0 at that moment.
  if (mMorphActive) {
    mMorphTimer += dt;
    if (mMorphTimer > 3.0f) mMorphActive = 0;
  }
}

// Treats the panel as a body pushed up or down at constant acceleration. It rises while the
// pointer is over it, or while the mode, an item hint or the key-panel hint demands it, and sinks
// otherwise. Without a cursor there is no push, and it keeps its speed.
void CGamePanel::UpdateSlide(float dt, qvxgame::CMouseCursor* cursor) {
  float a = 0.0f;
  if (cursor) {
    a = -kSlideAccel;
    const qvxmath::Vec3 p = cursor->GetPosition3D(1);
    const qvxmath::Vec3 lower(p.x, p.y, p.z - 64.0f);
    float h = 0.0f;
    const bool over = (mPanel02 && (mPanel02->PickOrthoPointY(p, h) || mPanel02->PickOrthoPointY(lower, h))) ||
                      (mPanel03 && mPanel03->PickOrthoPointY(p, h));
    const bool modeUp =
        mPanelMode == PM_HOG || mPanelMode == PM_MINIGAME || mPanelMode == PM_HPUSH || mPanelMode == PM_HOG2;
    const bool panelHint = mForms && mForms->IsHintBoxOpen(1) && mForms->GetHintBoxName(1) == L"HintKeyPanel";
    if (over || modeUp || mItemHint || panelHint) a = kSlideAccel;
    const int state = mHost ? mHost->GetState() : 1;
    // This comes last so that it overrides all reasons to rise. A missing host counts as state 1.
    if (state != 1 && state != 2 && state != 3) a = -kSlideAccel;
  }
  // A sound needs a change of direction between two frames that both had a push. After a frame
  // without a cursor the previous value is 0, so the next push is silent.
  if (std::fabs(mPrevAccel) > 1.0f) {
    if (mPrevAccel > 0.0f && a < 0.0f) PlayPanelSound(L"I_Panel_close");
    if (mPrevAccel < 0.0f && a > 0.0f) PlayPanelSound(L"I_Panel_open");
  }
  mPrevAccel = a;
  mSlideSpeed += a * dt;
  mSlide += mSlideSpeed * dt;
  // The push goes on while the panel rests at an end, so the speed must be zeroed there; otherwise
  // it would build up and delay the next reversal.
  if (mSlide >= mTopOffset) {
    mSlide = mTopOffset;
    mSlideSpeed = 0.0f;
  } else if (mSlide <= mTopOffset - kSlideDepth) {
    mSlide = mTopOffset - kSlideDepth;
    mSlideSpeed = 0.0f;
  }
  if (mPanel02) mPanel02->SetPosition3D(0.0f, 0.0f, mSlide);
}

// ---- collection plaque --------------------------------------------------------------

void CGamePanel::ShowCollectionPlaque() {
  // A plaque already showing is not restarted, but the find is still counted. Starting at 1.4 puts
  // the timer just before 1.5, where UpdatePlaque plays the opening sounds and the slide begins.
  if (!mPlaqueActive) {
    mPlaqueActive = 1;
    mPlaqueTimer = 1.4f;
  }
  mCurrentUser.GhostsFound += 1;
  if (mLGhost) {
    wchar_t text[32];
    std::swprintf(text, 32, L"%i/15", static_cast<int>(mCurrentUser.GhostsFound));
    mLGhost->SetText(text);
  }
}

void CGamePanel::UpdatePlaque(float dt, qvxgame::CMouseCursor* cursor) {
  if (!mPlaqueActive) return;
  // Comparing the timer before and after the step plays each sound once as its mark is crossed,
  // however long the frame is.
  const float before = mPlaqueTimer;
  mPlaqueTimer += dt;
  if (before <= 1.5f && mPlaqueTimer > 1.5f) {
    PlayInterfaceSound(L"I_Kolektciya_open");
    PlayInterfaceSound(L"I_Tablichka");
  }
  if (before <= 4.5f && mPlaqueTimer > 4.5f) PlayInterfaceSound(L"I_Kolektciya_close");
  if (mPlaqueTimer > 5.5f) {
    mPlaqueActive = 0;
    mPlaqueTimer = 0.0f;
    return;
  }
  // The click counts while the plaque is fully out. Setting the timer to 5 jumps to the start of
  // the slide back.
  if (cursor && mPlaqueClose && mPlaqueTimer > 2.0f && mPlaqueTimer < 5.0f &&
      IsMouseButton(0, qvxcore::INPUT_PRESSED)) {
    float h = 0.0f;
    if (mPlaqueClose->PickOrthoPointY(cursor->GetPosition3D(1), h)) mPlaqueTimer = 5.0f;
  }
}

// Hidden up to 1.5, sliding in until 2, at rest until 5, then sliding out by 5.5, where
// UpdatePlaque ends it. Both 1.75 and 5.25 give -165, half the width.
float CGamePanel::PlaqueOffsetX(float timer) {
  if (timer <= 1.5f) return -kPlaqueWidth;
  if (timer <= 2.0f) return (1.0f - (timer - 1.5f) * 2.0f) * -kPlaqueWidth;
  if (timer <= 5.0f) return 0.0f;
  return (timer - 5.0f) * -2.0f * kPlaqueWidth;
}

void CGamePanel::RenderPlaque() {
  if (!mPlaqueActive) return;
  const float dx = mLeftOffset + PlaqueOffsetX(mPlaqueTimer);
  for (qvxgame::CBaseGeometryObject* o :
       std::initializer_list<qvxgame::CBaseGeometryObject*>{mPlaqueBack.get(), mLGhost, mLGhost2}) {
    if (!o) continue;
    // The shift is undone after drawing, so the stored positions stay the same and offsets do not
    // add up from frame to frame.
    o->AddPositionX3D(dx);
    o->Render();
    o->AddPositionX3D(-dx);
  }
}

// ---- journal and library ---------------------------------------------------------------

void CGamePanel::ShowJournalGlow(int withSound) {
  if (!mJournalEffect) return;
  if (withSound) PlayPanelSound(L"I_Otkrytie_dnevnika");
  // A countdown in seconds that UpdateJournalGlow runs to 0. Calling again while it runs starts it
  // over.
  mJournalGlow = 5.0f;
}

void CGamePanel::UpdateJournalGlow(float dt) {
  const float before = mJournalGlow;
  mJournalGlow = std::max(mJournalGlow - dt, 0.0f);
  if (mJournalGlow <= 0.01f) return;
  // Plays once, as the countdown passes 1 and the fade-out begins.
  if (dt != 0.0f && before > 1.0f && mJournalGlow <= 1.0f) PlayPanelSound(L"I_Zakrytie_dnevnika");
  float alpha = 1.0f;
  // Counting down from 5, the first second fades in and the last fades out: 4.25 gives 0.75, and
  // 0.25 gives 0.25.
  if (mJournalGlow > 4.0f) alpha = 1.0f - (mJournalGlow - 4.0f);
  if (mJournalGlow < 1.0f) alpha = mJournalGlow;
  if (mJournalEffect) {
    mJournalEffect->SetAlpha(alpha);
    mJournalEffect->Update(dt, nullptr);
  }
  if (mJournalCloseSel) mJournalCloseSel->SetAlpha(alpha);
}

// Takes the further open of two frames, one from the journal's own progress and one from the glow,
// so neither can close the book while the other holds it open.
int CGamePanel::JournalFrame(float journalProgress, float glow) {
  constexpr int n = kJournalFrames;
  // The factor 1.5 reaches the last frame at two thirds of the progress. The 0.01 taken off n
  // keeps the rounded-down value at n - 1 there, and min holds it beyond.
  int q = std::min(n - 1, static_cast<int>(journalProgress * (n - 0.01f) * 1.5f));
  if (glow > 0.01f) {
    // The glow opens the book in its first half second and closes it in its last: 4.75 and 0.25
    // both give a frame about halfway.
    if (glow < 0.5f)
      q = std::max(q, static_cast<int>((n - 0.01f) * 2.0f * glow));
    else if (glow > 4.5f)
      q = std::max(q, static_cast<int>((n - 0.01f) * (5.0f - glow) * 2.0f));
    else
      q = n - 1;
  }
  return std::max(q, 0);
}

void CGamePanel::RenderJournalFrames() {
  if (!mBDnevnik) return;
  // Without a host the state is 0, so just the glow can show the journal.
  const int state = mHost ? mHost->GetState() : 0;
  if (!(state == 7 || state == 8 || state == 9 || mJournalGlow > 0.01f)) return;
  const int q = JournalFrame(mForms ? mForms->GetJournalProgress() : 0.0f, mJournalGlow);
  // The fully open book is drawn by the close button instead of a frame.
  if (q == kJournalFrames - 1) {
    if (mBDnevnikClose) mBDnevnikClose->Render();
  } else if (q < static_cast<int>(mJournalFrames.size()) && mJournalFrames[q]) {
    mJournalFrames[q]->Render();
  }
}

void CGamePanel::RenderLibraryFrames() {
  // Runs at 22 frames per second with the plaque: opening from 1.4, so 1.9 gives 11, and closing
  // from 11 at 5.0 to 0 at 5.5. An idle timer of 0 gives a negative value, which the clamp turns
  // into frame 0.
  float r = mPlaqueTimer > 5.0f ? (5.5f - mPlaqueTimer) * 22.0f : (mPlaqueTimer - 1.4f) * 22.0f;
  int frame = std::clamp(static_cast<int>(r), 0, kLibraryFrames - 1);
  const float library = mForms ? mForms->GetLibraryProgress() : -1.0f;
  // The library's progress can open the scroll further than the plaque does, but not close it. The
  // -1 used without forms skips this step.
  if (library >= 0.0f) frame = std::max(frame, std::clamp(static_cast<int>(library * 11.0f), 0, kLibraryFrames - 1));
  if (frame < static_cast<int>(mLibraryFrames.size()) && mLibraryFrames[frame]) mLibraryFrames[frame]->Render();
  if (mBSvitok) mBSvitok->Render();
  if (frame > 0 && mBSvitokClose) mBSvitokClose->Render();
}

// ---- morph --------------------------------------------------------------------------------

void CGamePanel::StartMorphEffect(const qvxmath::Vec3& position, qvxgame::CStaticObject3D* object) {
  // Starting again during a running effect restarts it. The object is only borrowed, so it must
  // stay alive until the effect ends or another replaces it.
  mMorphTimer = 0.0f;
  mMorphObject = object;
  mMorphActive = 1;
  if (mMorphIn) mMorphIn->SetPosition3D(position);
  if (mMorphOut) mMorphOut->SetPosition3D(position);
}

bool CGamePanel::RenderMorphEffect() {
  if (!mMorphActive) return false;
  const float t = mMorphTimer;
  // Strength rises over 0.3 seconds, holds until 2.5 and falls to 0 at 3; at 2.75 it is 0.5.
  float s = std::min(t / 0.3f, 1.0f);
  if (t > 2.5f) s = 1.0f - (t - 2.5f) * 2.0f;
  // The two overlays turn in opposite directions, one radian per second each.
  if (mMorphIn) mMorphIn->SetDirection3D(qvxmath::Vec3(std::cos(t), 0.0f, std::sin(t)));
  if (mMorphOut) mMorphOut->SetDirection3D(qvxmath::Vec3(std::cos(-t), 0.0f, std::sin(-t)));
  for (qvxgame::CStaticObject3D* overlay : {mMorphIn.get(), mMorphOut.get()}) {
    if (!overlay) continue;
    overlay->RenderShadow(0.0f, 0.0f, 0.1f * s, qvxcore::SColorValue{0.3f, 0.3f, 1.0f, 0.1f * s});
    overlay->RenderAsOverlay(0.5f * s);
  }
  // Drawn after the overlays, so the order of these calls matters for what ends up on top.
  if (mMorphObject) mMorphObject->Render();
  return mMorphActive != 0;
}

// ---- letterbox and talk script ----------------------------------------------------------------

void CGamePanel::UpdateLetterbox(float dt) {
  // The sign of mBarDir gives the direction of the move, and 0 means that none is running.
  if (mBarDir == 0) return;
  mBarProgress += dt;
  const bool in = mBarDir > 0;
  if (mBarProgress < 1.0f) {
    // A linear move over one second, with each bar going between its start and shown positions;
    // halfway, k = 0.5 puts it midway.
    const float k = mBarProgress;
    if (mTopBar)
      mTopBar->SetPositionZ3D(in ? mTopStart + (mTopShown - mTopStart) * k : mTopShown + (mTopStart - mTopShown) * k);
    if (mBottomBar)
      mBottomBar->SetPositionZ3D(in ? mBottomStart + (mBottomShown - mBottomStart) * k
                                    : mBottomShown + (mBottomStart - mBottomShown) * k);
    return;
  }
  if (mTopBar) mTopBar->SetPositionZ3D(mTopShown);
  if (mBottomBar) mBottomBar->SetPositionZ3D(mBottomShown);
  mBarDir = 0;
  mBarProgress = 0.0f;
}

void CGamePanel::RenderLetterbox(bool doubled) {
  const struct {
    qvxgame::CStaticObject3D* bar;
    float towardMiddle;
  } bars[] = {{mTopBar.get(), -80.0f}, {mBottomBar.get(), 80.0f}};
  for (const auto& b : bars) {
    if (!b.bar) continue;
    b.bar->Render();
    if (!doubled) continue;
    // Draws a second copy 80 units nearer the middle, then moves the bar back, so
    // UpdateLetterbox's position is kept.
    b.bar->AddPositionZ3D(b.towardMiddle);
    b.bar->Render();
    b.bar->AddPositionZ3D(-b.towardMiddle);
  }
}

void CGamePanel::StartDialogScript(const std::wstring& file) {
  // The old script is cleared before it is released. Without mForms no new one is made, and
  // mDialog stays null.
  if (mDialog) {
    mDialog->Clear();
    mDialog.reset();
  }
  if (mForms) mDialog = mForms->CreateDialogScript(file);
}

void CGamePanel::ActivateDialogScript() {
  if (mDialog) mDialog->SetActive(true);
}

void CGamePanel::EndDialogScript() {
  if (mDialog) mDialog->Finish();
}

void CGamePanel::UpdateDialog(float dt, qvxgame::CMouseCursor* cursor) {
  if (mDialog) {
    // Runs first, so the checks and the text below reflect this frame. The three checks are
    // independent: one update may report several, and their actions then run in the order start,
    // stop, end.
    mDialog->Update(dt);
    if (mHost) {
      if (mDialog->TalkStarted()) mHost->RunCurrentLevelAction(L"a_dialog_start_talk");
      if (mDialog->TalkStopped()) mHost->RunCurrentLevelAction(L"a_dialog_stop_talk");
      if (mDialog->Finished()) mHost->RunCurrentLevelAction(L"a_dialog_end");
    }
    if (mLTextDialog) {
      mLTextDialog->SetText(mDialog->GetCurrentText());
      mLTextDialog->SetAlpha(mDialog->GetTextAlpha());
    }
  }
  if (mBSkipDialog && Pressed(mBSkipDialog, dt, cursor) && mHost) {
    if (mDialog) mDialog->Finish();
    mHost->RunCurrentLevelAction(L"a_dialog_end");
  }
  if (mDialog && IsMouseButton(0, qvxcore::INPUT_RELEASED)) mDialog->Skip();
}
