/*
 * Asks the player to confirm a change of campaign mode, which resets the profile. Show picks the
 * text for the current mode and stores the current game state as the pending one; BNo leaves that
 * state alone, while BYes replaces it with GS_GAME before closing.
 */
#include "Interface/WarningMenu.h"

#include "GameStates.h"
#include "Logic/UserInfo.h"
#include "qvxgame/StaticObject3D.h"

CWarningMenu* mWarningMenu = nullptr;

namespace {

bool Clicked(qvxgame::CGUIBaseObject* child, float dt, qvxgame::CMouseCursor* cursor) {
  if (!child) return false;
  // The child is updated first, so GetEvent is read after it has seen this call's cursor.
  child->Update(dt, cursor);
  return (child->GetEvent() & qvxgame::GUI_EVENT_CLICK) != 0;
}

}  // namespace

CWarningMenu::CWarningMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent) : CInterfaceForm(core, parent) {
  mMotion.closeScale = 0.2f;
  mMotion.dimmerFactor = 0.7f;
  mEndAction = END_HANDOFF | END_HIDE;
  mShowSetsVisible = true;
}

long CWarningMenu::LoadProperty(const TiXmlElement* element, int flags) {
  const long result = CInterfaceForm::LoadProperty(element, flags);
  CreateDimmer("Interface\\WarningMenu", 30);
  // A dimmer that did not load is dropped: the dialog stands without it.
  if (mDimmer && !mDimmer->IsLoaded()) mDimmer.reset();
  return result;
}

void CWarningMenu::Show() {
  CInterfaceForm::Show();
  mPendingGameState = mGameState;
  auto* text1 = GetChild(L"Text1");
  auto* text2 = GetChild(L"Text2");
  // Any mode other than 1 and 2 leaves both texts as they were.
  if (mCurrentUser.CampaignMode == 1) {
    if (text1) text1->SetVisible(1);
    if (text2) text2->SetVisible(0);
  } else if (mCurrentUser.CampaignMode == 2) {
    if (text1) text1->SetVisible(0);
    if (text2) text2->SetVisible(1);
  }
}

long CWarningMenu::Update(float dt, qvxgame::CMouseCursor* cursor) {
  // Buttons are not polled while the form animates, so a click cannot start a second Close.
  if (mAnimState != 0) {
    UpdateAnimation(dt);
    return 0;
  }
  if (Clicked(GetChild(L"BYes"), dt, cursor)) {
    // The mode is read before Reset and the new one written after it, so the switch does not
    // depend on what Reset does to the field.
    const int mode = mCurrentUser.CampaignMode;
    mCurrentUser.Reset();
    mPendingGameState = GS_GAME;
    if (mode == 1) {
      mCurrentUser.CampaignMode = 2;
      mCurrentUser.StepName = L"Step_004";
    } else {
      mCurrentUser.CampaignMode = 1;
    }
    Close();
    return 0;
  }
  if (Clicked(GetChild(L"BNo"), dt, cursor)) Close();
  return 0;
}

long CWarningMenu::Render() {
  if (!GetVisible()) return 0;
  return CInterfaceForm::Render();
}
