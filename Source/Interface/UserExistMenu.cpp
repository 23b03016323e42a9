/*
 * Shows a notice that has a single answer: the button and Escape both run CmdOk, which returns to
 * GS_USER_MENU.
 */
#include "Interface/UserExistMenu.h"

#include "GameStates.h"

CUserExistMenu* mUserExistMenu = nullptr;

CUserExistMenu::CUserExistMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent)
    : CInterfaceForm(core, parent) {
  mMotion.slides = true;
  mMotion.openFrom = qvxmath::Vec3(124.0f, 0.0f, -36.0f);
  mMotion.closeTo = qvxmath::Vec3(-362.0f, 0.0f, -64.0f);
  mMotion.closeScale = 0.2f;
  mShowPoint = qvxmath::Vec3(104.0f, 0.0f, -66.0f);
  AddCommand(L"UserEBCOk", &CUserExistMenu::CmdOk);
}

void CUserExistMenu::UpdateKeys() {
  if (IsKeyDown(VK_FORM_ESCAPE)) CmdOk(nullptr, -1);
}

void CUserExistMenu::CmdOk(qvxgame::CGUIBaseObject*, int) {
  // The next state is set even when there is no form to close.
  if (mUserExistMenu) mUserExistMenu->Close();
  mPendingGameState = GS_USER_MENU;
}
