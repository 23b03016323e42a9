/*
 * Sets up a sliding menu whose three commands each close it and request the next game state. The
 * Escape key takes the same path as the continue button. CmdOptions also stores this menu as the
 * state to return to.
 */
#include "Interface/EscMenu.h"

#include "GameStates.h"

CEscMenu* mEscMenu = nullptr;

CEscMenu::CEscMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent) : CInterfaceForm(core, parent) {
  mMotion.slides = true;
  mMotion.openFrom = qvxmath::Vec3(-412.0f, 0.0f, -216.0f);
  mMotion.closeTo = qvxmath::Vec3(-512.0f, 0.0f, 4.0f);
  mMotion.closeScale = 0.5f;
  mShowPoint = mMotion.openFrom;
  mKeysFirst = true;
  AddCommand(L"EscBCContinue", &CEscMenu::CmdContinue);
  AddCommand(L"EscBCOptions", &CEscMenu::CmdOptions);
  AddCommand(L"EscBCExit", &CEscMenu::CmdExit);
}

// Places the menu at its rest point and stops the motion at once, without the closing slide and
// without requesting a game state.
void CEscMenu::Hide() {
  ClearState();
  SetPosition3D(CFormAnimation::kRestPoint);
  mAnimState = 0;
}

void CEscMenu::UpdateKeys() {
  if (IsKeyDown(VK_FORM_ESCAPE)) CmdContinue(nullptr, -1);
}

void CEscMenu::CmdContinue(qvxgame::CGUIBaseObject*, int) {
  if (mEscMenu) mEscMenu->Close();
  mPendingGameState = GS_ESC_CONTINUE;
}

void CEscMenu::CmdOptions(qvxgame::CGUIBaseObject*, int) {
  if (mEscMenu) mEscMenu->Close();
  mReturnGameState = GS_ESC_MENU;
  mPendingGameState = GS_OPTIONS;
}

void CEscMenu::CmdExit(qvxgame::CGUIBaseObject*, int) {
  if (mEscMenu) mEscMenu->Close();
  mPendingGameState = GS_ESC_EXIT;
}
