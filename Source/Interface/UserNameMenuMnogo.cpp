/*
 * Shows a notice with one way out: the button and Escape both run CmdOk, which closes the form and
 * returns to GS_USER_MENU.
 */
#include "Interface/UserNameMenuMnogo.h"

#include "GameStates.h"

CUserNameMenuMnogo* mUserNameMenuMnogo = nullptr;

CUserNameMenuMnogo::CUserNameMenuMnogo(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent)
    : CInterfaceForm(core, parent) {
  mMotion.slides = true;
  mMotion.openFrom = qvxmath::Vec3(124.0f, 0.0f, -36.0f);
  mMotion.closeTo = qvxmath::Vec3(-362.0f, 0.0f, -64.0f);
  mMotion.closeScale = 0.2f;
  mShowPoint = qvxmath::Vec3(104.0f, 0.0f, -66.0f);
  AddCommand(L"UserNameMenuMnogoBCOk", &CUserNameMenuMnogo::CmdOk);
}

void CUserNameMenuMnogo::UpdateKeys() {
  // CmdOk uses neither argument, so the null and the -1 are mere placeholders.
  if (IsKeyDown(VK_FORM_ESCAPE)) CmdOk(nullptr, -1);
}

void CUserNameMenuMnogo::CmdOk(qvxgame::CGUIBaseObject*, int) {
  if (mUserNameMenuMnogo) mUserNameMenuMnogo->Close();
  mPendingGameState = GS_USER_MENU;
}
