/*
 * Runs the window where the player starts one of two play modes. Show resets the form and begins
 * the opening, and Update takes clicks only once mAnimState is back to 0. B1 stands for
 * CampaignMode 1 and B2 for mode 2: a click goes to GS_GAME if that mode or mode 0 is current,
 * while the other mode raises mWarningMenu. A visible warning takes over updating until it is
 * hidden.
 */
#include "Interface/PlayMenu.h"

#include "GameStates.h"
#include "Interface/WarningMenu.h"
#include "Logic/UserInfo.h"
#include "ParticleEngine/ParticleEffect.h"

CPlayMenu* mPlayMenu = nullptr;

namespace {

bool Clicked(qvxgame::CGUIBaseObject* child, float dt, qvxgame::CMouseCursor* cursor) {
  // The child is updated first so that GetEvent reports this frame's input. A missing child counts
  // as not clicked.
  if (!child) return false;
  child->Update(dt, cursor);
  return (child->GetEvent() & qvxgame::GUI_EVENT_CLICK) != 0;
}

}  // namespace

CPlayMenu::CPlayMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent) : CInterfaceForm(core, parent) {
  mMotion.closeScale = 0.0f;  // alpha only
  mEndAction = END_HIDE;
  mShowSetsVisible = true;
  mShowPlacesAtOnce = true;
}

CPlayMenu::~CPlayMenu() = default;

long CPlayMenu::LoadProperty(const TiXmlElement* element, int flags) {
  const long result = CInterfaceForm::LoadProperty(element, flags);
  mSparkle = std::make_unique<ParticleEngine::CParticleEffect>(GetGameCore());
  if (!mSparkle->LoadEffect(L"Data\\Particles\\Q_playWindowButton", 0, nullptr, 11)) {
    // Dropping the effect when it fails to load lets the other methods go on without it by testing
    // the pointer.
    mSparkle.reset();
  } else {
    mSparkle->SetRender2D(true);
    mSparkle->AddPositionX3D(-10.0f);
    mSparkle->AddPositionZ3D(10.0f);
  }
  mShowSparkle = 0;
  return result;
}

void CPlayMenu::Show() {
  const bool unlocked = mCurrentUser.BonusUnlocked != 0;
  SetVisible(1);
  ClearState();
  mAnimPhase = 0.0f;
  mAnimState = 1;
  PlayFormSound(L"I_Otkrytie_okna");
  if (auto* b2 = GetChild(L"B2")) b2->SetEnable(unlocked ? 1 : 0);
  if (auto* image = GetChild(L"Bonus_image_def")) image->SetVisible(unlocked ? 1 : 0);
  auto* on = GetChild(L"L_igratBonus");
  auto* off = GetChild(L"L_igratBonus_dis");
  if (on) on->SetVisible(unlocked ? 1 : 0);
  if (off) {
    off->SetVisible(unlocked ? 0 : 1);
    off->SetAlpha(0.55f);
  }
  mShowSparkle = 0;
  // The step from 1 to 2 makes the sparkle appear for one opening only: the next Show finds 2 and
  // leaves it off.
  if (mCurrentUser.MainStoryCompleted == 1) {
    mShowSparkle = 1;
    mCurrentUser.MainStoryCompleted = 2;
  }
  // A step of zero time applies the starting pose now instead of at the next Update.
  UpdateAnimation(0.0f);
}

void CPlayMenu::UpdateAnimation(float dt) {
  SFormPose pose;
  const CFormAnimation::EResult r = CFormAnimation::Step(mAnimState, mAnimPhase, dt, mMotion, pose);
  if (r == CFormAnimation::STEP_NONE) return;
  if (r == CFormAnimation::STEP_OPENED) SetRender2D(true);
  SetAlpha(pose.alpha);
  if (mSparkle && mShowSparkle) mSparkle->SetAlpha(pose.alpha);
  // The label keeps its own dimming during the fade, so both factors are multiplied: a pose alpha
  // of 0.5 gives 0.275.
  if (auto* off = GetChild(L"L_igratBonus_dis")) off->SetAlpha(0.55f * pose.alpha);
  if (r == CFormAnimation::STEP_CLOSED) SetVisible(0);
}

long CPlayMenu::Update(float dt, qvxgame::CMouseCursor* cursor) {
  if (!GetVisible()) return 0;
  if (mWarningMenu && mWarningMenu->GetVisible()) {
    mWarningMenu->Update(dt, cursor);
    return 0;
  }
  if (mShowSparkle && mSparkle) mSparkle->Update(dt, nullptr);
  if (mAnimState != 0) {
    UpdateAnimation(dt);
    return 0;
  }
  if (Clicked(GetChild(L"B1"), dt, cursor)) {
    if (mCurrentUser.CampaignMode == 0 || mCurrentUser.CampaignMode == 1) {
      mNextGameState = GS_GAME;
      mCurrentUser.CampaignMode = 1;
    } else if (mCurrentUser.CampaignMode == 2 && mWarningMenu) {
      mWarningMenu->Show();
    }
  }
  if (Clicked(GetChild(L"B2"), dt, cursor)) {
    if (mCurrentUser.CampaignMode == 2) {
      mNextGameState = GS_GAME;
    } else if (mCurrentUser.CampaignMode == 0) {
      // Reset runs before the mode and the step are written, so that it cannot undo them.
      mCurrentUser.Reset();
      mNextGameState = GS_GAME;
      mCurrentUser.CampaignMode = 2;
      mCurrentUser.StepName = L"Step_004";
    } else if (mCurrentUser.CampaignMode == 1 && mWarningMenu) {
      mWarningMenu->Show();
    }
  }
  if (Clicked(GetChild(L"B3"), dt, cursor)) Close();
  return 0;
}

long CPlayMenu::Render() {
  if (!GetVisible()) return 0;
  qvxgame::CGUIForm::Render();
  if (mShowSparkle && mSparkle) mSparkle->Render();
  if (mWarningMenu && mWarningMenu->GetVisible()) mWarningMenu->Render();
  return 0;
}
