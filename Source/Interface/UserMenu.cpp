/*
 * Lists the saved profiles and lets the player pick, create or delete one. Show fills the list
 * before the form opens, and the commands then work through the global mUserMenu: each sets
 * mPendingGameState for the next window and closes this one. Picking goes through MakeCurrent,
 * which loads the profile into mCurrentUser and notes its name in the ini file. The list may be
 * empty, and then both OK and Cancel lead to entering a first name.
 */
#include "Interface/UserMenu.h"

#include <vector>

#include "AppSetting.h"
#include "GameStates.h"
#include "Interface/FormHooks.h"
#include "Interface/UserDeleteMenu.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "qvxgame/GUIListBox.h"

CUserMenu* mUserMenu = nullptr;

CUserMenu::CUserMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent) : CInterfaceForm(core, parent) {
  mMotion.slides = true;
  mMotion.openFrom = qvxmath::Vec3(124.0f, 0.0f, -36.0f);
  mMotion.closeTo = qvxmath::Vec3(-362.0f, 0.0f, -64.0f);
  mMotion.closeScale = 0.2f;
  mShowPoint = qvxmath::Vec3(104.0f, 0.0f, -66.0f);
  AddCommand(L"UserBCOk", &CUserMenu::CmdOk);
  AddCommand(L"UserBCCancel", &CUserMenu::CmdCancel);
  AddCommand(L"UserBCCreate", &CUserMenu::CmdCreate);
  AddCommand(L"UserBCDelete", &CUserMenu::CmdDelete);
  AddCommand(L"UserLBDelete", &CUserMenu::CmdListDelete);
}

long CUserMenu::LoadProperty(const TiXmlElement* element, int flags) {
  const long result = CInterfaceForm::LoadProperty(element, flags);
  mList = GetChildAs<qvxgame::CGUIListBox>(L"ListName");
  return result;
}

bool CUserMenu::SameName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    wchar_t x = a[i], y = b[i];
    // Only a to z are folded, so "Anna" equals "ANNA", while letters outside that range must match
    // exactly.
    if (x >= L'a' && x <= L'z') x = wchar_t(x - L'a' + L'A');
    if (y >= L'a' && y <= L'z') y = wchar_t(y - L'a' + L'A');
    if (x != y) return false;
  }
  return true;
}

void CUserMenu::WritePlayerName(const std::wstring& name) { CIniFile().WriteString(L"Game", L"PlayerName", name); }

bool CUserMenu::MakeCurrent(const std::wstring& name) {
  // Find fills mCurrentUser and gives a negative result on failure; the ini file then keeps its
  // old name.
  if (!mUserManager || mUserManager->Find(name, mCurrentUser) < 0) return false;
  WritePlayerName(mCurrentUser.Name);
  return true;
}

void CUserMenu::Show() {
  ClearState();
  FillList();
  CInterfaceForm::Show();
}

void CUserMenu::FillList() {
  if (!mList) return;
  std::vector<std::wstring> names;
  if (mUserManager) mUserManager->GetNames(names);
  mList->Clear();
  int current = -1;
  for (size_t i = 0; i < names.size(); ++i) {
    mList->AddLine(names[i]);
    // The first match is kept if several names differ only in case.
    if (current < 0 && SameName(names[i], mCurrentUser.Name)) current = int(i);
  }
  mList->SetSelect(current);
  // The current player is not in the list, for instance after being deleted, so the first profile
  // takes over. With an empty list the selection stays at -1.
  if (current < 0 && !names.empty()) {
    mList->SetSelect(0);
    MakeCurrent(names[0]);
    mFormHooks.CallUpdatePlayerName();
  }
}

void CUserMenu::UpdateKeys() {
  if (IsKeyDown(VK_FORM_ENTER)) {
    CmdOk(nullptr, -1);
  } else if (IsKeyDown(VK_FORM_ESCAPE)) {
    CmdCancel(nullptr, -1);
  }
}

void CUserMenu::CmdOk(qvxgame::CGUIBaseObject*, int) {
  if (!mUserMenu || !mUserMenu->mList) return;
  qvxgame::CGUIListBox* list = mUserMenu->mList;
  if (list->GetCount() == 0) {
    mPendingGameState = GS_USER_NAME_FIRST;
    mCurrentUser.Name.clear();
  } else {
    // Falls back to the first line, so GetLine is not asked for a negative index.
    if (list->GetSelect() < 0) list->SetSelect(0);
    // If the profile cannot be loaded, the window stays open and no state is requested.
    if (!MakeCurrent(list->GetLine(list->GetSelect()))) return;
    mPendingGameState = GS_MAIN_MENU;
  }
  mUserMenu->Close();
  mFormHooks.CallUpdatePlayerName();
}

void CUserMenu::CmdCancel(qvxgame::CGUIBaseObject*, int) {
  if (!mUserMenu || !mUserMenu->mList) return;
  qvxgame::CGUIListBox* list = mUserMenu->mList;
  if (list->GetCount() == 0) {
    mPendingGameState = GS_USER_NAME_FIRST;
    mCurrentUser.Name.clear();
    mUserMenu->Close();
    mFormHooks.CallUpdatePlayerName();
    return;
  }
  bool listed = false;
  // Cancel keeps the current player whatever line is selected, but only if that player is still
  // listed. Otherwise the first profile is loaded, so the main menu is not entered with a deleted
  // one.
  for (int i = 0; i < list->GetCount() && !listed; ++i) listed = SameName(list->GetLine(i), mCurrentUser.Name);
  if (!listed) {
    list->SetSelect(0);
    if (!MakeCurrent(list->GetLine(0))) return;
  }
  mPendingGameState = GS_MAIN_MENU;
  mUserMenu->Close();
  mFormHooks.CallUpdatePlayerName();
}

void CUserMenu::CmdCreate(qvxgame::CGUIBaseObject*, int) {
  const int count = (mUserMenu && mUserMenu->mList) ? mUserMenu->mList->GetCount() : 0;
  // One profile below the limit still allows a new one; at the limit the request goes to
  // GS_USER_TOO_MANY instead. A missing list counts as 0.
  mPendingGameState = count < kMaxProfiles ? GS_USER_NAME_NEW : GS_USER_TOO_MANY;
  if (mUserMenu) mUserMenu->Close();
}

void CUserMenu::CmdDelete(qvxgame::CGUIBaseObject*, int) {
  if (!mUserMenu || !mUserMenu->mList) return;
  const int selected = mUserMenu->mList->GetSelect();
  if (selected >= 0) CmdListDelete(nullptr, selected);
}

// The line the command names is the one to delete, whatever is selected.
void CUserMenu::CmdListDelete(qvxgame::CGUIBaseObject*, int index) {
  // The index comes with the command, so it is checked against both ends of the list before
  // GetLine uses it.
  if (index < 0 || !mUserMenu || !mUserMenu->mList) return;
  if (index >= mUserMenu->mList->GetCount()) return;
  if (!mUserDeleteMenu || !mUserDeleteMenu->GetNameLabel()) return;
  // The label has to be filled before the state changes, because the delete window takes the name
  // from it.
  mUserDeleteMenu->GetNameLabel()->SetText(mUserMenu->mList->GetLine(index));
  mPendingGameState = GS_USER_DELETE;
  mUserMenu->Close();
}
