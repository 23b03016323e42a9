/*
 * Sets up the sliding exit question with its dimmed background and two answers. Yes closes the
 * menu and requests GS_QUIT, while No, which the Escape key also triggers, requests the state held
 * in mGameState. The dimmer is created after the base class has loaded the layout.
 */
#include "Interface/ExitMenu.h"

#include "GameStates.h"

CExitMenu* mExitMenu = nullptr;

CExitMenu::CExitMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent) : CInterfaceForm(core, parent) {
  mMotion.slides = true;
  mMotion.openFrom = qvxmath::Vec3(4.0f, 0.0f, 584.0f);
  mMotion.closeTo = qvxmath::Vec3(-512.0f, 0.0f, 4.0f);
  mMotion.closeScale = 0.2f;
  mMotion.dimmerFactor = 0.7f;
  mShowPoint = mMotion.openFrom;
  mEndAction = END_HANDOFF | END_EXIT_MENU;
  AddCommand(L"ExitBCYes", &CExitMenu::CmdYes);
  AddCommand(L"ExitBCNo", &CExitMenu::CmdNo);
}

long CExitMenu::LoadProperty(const TiXmlElement* element, int flags) {
  const long result = CInterfaceForm::LoadProperty(element, flags);
  CreateDimmer("Interface\\ExitMenu", 34);
  return result;
}

void CExitMenu::UpdateKeys() {
  if (IsKeyDown(VK_FORM_ESCAPE)) CmdNo(nullptr, -1);
}

void CExitMenu::CmdYes(qvxgame::CGUIBaseObject*, int) {
  if (mExitMenu) mExitMenu->Close();
  mPendingGameState = GS_QUIT;
}

void CExitMenu::CmdNo(qvxgame::CGUIBaseObject*, int) {
  mPendingGameState = mGameState;
  if (mExitMenu) mExitMenu->Close();
}
