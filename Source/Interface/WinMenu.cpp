/*
 * Shows the text that fits the profile's completion flags, then saves the profile.
 */
#include "Interface/WinMenu.h"

#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"

CWinMenu* mWinMenu = nullptr;

CWinMenu::CWinMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent) : CInterfaceForm(core, parent) {
  mPopup = true;
  mEndAction = END_HIDE;
  mShowSetsVisible = true;
}

void CWinMenu::Show() {
  CInterfaceForm::Show();
  auto* text = GetChild(L"Text");
  auto* text2 = GetChild(L"Text2");
  if (mCurrentUser.BonusCompleted == 1) {
    // Moving from 1 to 2 makes this branch run once; the Save below stores the change.
    mCurrentUser.BonusCompleted = 2;
    if (text) text->SetVisible(0);
    if (text2) text2->SetVisible(1);
  }
  // Tested second, so when both flags are 1 this choice of text wins.
  if (mCurrentUser.MainStoryCompleted == 1) {
    if (text) text->SetVisible(1);
    if (text2) text2->SetVisible(0);
  }
  if (mUserManager) mUserManager->Save(mCurrentUser);
}
