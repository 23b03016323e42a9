/*
 * Asks for confirmation before a profile is deleted. CUserMenu writes the name into the label
 * before it requests this window, and CmdOk reads it back from there, so the label's text decides
 * what is deleted. Both answers close the form and return to GS_USER_MENU, with Escape counting as
 * cancel.
 */
#include "Interface/UserDeleteMenu.h"

#include "GameStates.h"
#include "Interface/FormHooks.h"
#include "Interface/UserMenu.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"

CUserDeleteMenu* mUserDeleteMenu = nullptr;

CUserDeleteMenu::CUserDeleteMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent)
    : CInterfaceForm(core, parent) {
  mMotion.slides = true;
  mMotion.openFrom = qvxmath::Vec3(124.0f, 0.0f, -36.0f);
  mMotion.closeTo = qvxmath::Vec3(-362.0f, 0.0f, -64.0f);
  mMotion.closeScale = 0.2f;
  mShowPoint = qvxmath::Vec3(104.0f, 0.0f, -66.0f);
  AddCommand(L"UserDBCOk", &CUserDeleteMenu::CmdOk);
  AddCommand(L"UserDBCCancel", &CUserDeleteMenu::CmdCancel);
}

long CUserDeleteMenu::LoadProperty(const TiXmlElement* element, int flags) {
  const long result = CInterfaceForm::LoadProperty(element, flags);
  mNameLabel = GetChild(L"Name");
  return result;
}

void CUserDeleteMenu::UpdateKeys() {
  if (IsKeyDown(VK_FORM_ESCAPE)) CmdCancel(nullptr, -1);
}

void CUserDeleteMenu::CmdOk(qvxgame::CGUIBaseObject*, int) {
  if (mUserDeleteMenu && mUserDeleteMenu->mNameLabel) {
    const std::wstring name = mUserDeleteMenu->mNameLabel->GetText();
    if (mUserManager) mUserManager->Delete(name);
    // Deleting the current player's profile empties the current name. CUserMenu::FillList then
    // finds no match and takes the first remaining profile. The hook comes last so that it sees
    // the emptied name.
    if (CUserMenu::SameName(name, mCurrentUser.Name)) {
      mCurrentUser.Name.clear();
      mCurrentUser.Reset();
      mFormHooks.CallUpdatePlayerName();
    }
  }
  if (mUserDeleteMenu) mUserDeleteMenu->Close();
  mPendingGameState = GS_USER_MENU;
}

void CUserDeleteMenu::CmdCancel(qvxgame::CGUIBaseObject*, int) {
  if (mUserDeleteMenu) mUserDeleteMenu->Close();
  mPendingGameState = GS_USER_MENU;
}
