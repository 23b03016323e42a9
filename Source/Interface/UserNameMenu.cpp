/*
 * Asks for a name and creates a profile from it. Update keeps the focus in the edit box and
 * enables OK only while the text has a character other than a space. CmdOk lets CreateTarget judge
 * the name: a refusal only switches to the notice, while success replaces mCurrentUser, saves it
 * and notes the name in the ini file. The current mGameState tells what the name was asked for and
 * so decides where OK and Cancel lead.
 */
#include "Interface/UserNameMenu.h"

#include "GameStates.h"
#include "Interface/FormHooks.h"
#include "Interface/UserMenu.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "qvxcore/Log.h"
#include "qvxgame/GUIEditBox.h"

CUserNameMenu* mUserNameMenu = nullptr;

CUserNameMenu::CUserNameMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent) : CInterfaceForm(core, parent) {
  mMotion.slides = true;
  mMotion.openFrom = qvxmath::Vec3(124.0f, 0.0f, -36.0f);
  mMotion.closeTo = qvxmath::Vec3(-362.0f, 0.0f, -64.0f);
  mMotion.closeScale = 0.2f;
  mShowPoint = qvxmath::Vec3(616.0f, 450.0f, 0.0f);
  AddCommand(L"UserNBCOk", &CUserNameMenu::CmdOk);
  AddCommand(L"UserNBCCancel", &CUserNameMenu::CmdCancel);
}

long CUserNameMenu::LoadProperty(const TiXmlElement* element, int flags) {
  const long result = CInterfaceForm::LoadProperty(element, flags);
  mEdit = GetChildAs<qvxgame::CGUIEditBox>(L"EditName");
  mOk = GetChild(L"BOk");
  mCancel = GetChild(L"BCancel");
  return result;
}

void CUserNameMenu::Show() {
  ClearState();
  if (mEdit) {
    mEdit->SetText(L"");
    mEdit->SetFocus(1);
  }
  CInterfaceForm::Show();
}

// An empty text or one of spaces alone is no name, while " a" is one; the spaces around it are not
// trimmed.
bool CUserNameMenu::HasName(const std::wstring& text) { return text.find_first_not_of(L' ') != std::wstring::npos; }

int CUserNameMenu::CreateTarget(const std::wstring& text, int gameState, bool& create) {
  create = false;
  // A name already taken would overwrite that profile, whichever state asks.
  if (mUserManager && mUserManager->NameExists(text)) return GS_USER_EXIST;
  // A name that cannot be stored leads to the same notice as one already taken.
  if (!CUserManager::CanStoreName(text)) return GS_USER_EXIST;
  create = true;
  if (gameState == GS_USER_NAME_NEW) return GS_USER_MENU;
  if (gameState == GS_USER_NAME_FIRST) return GS_MAIN_MENU;
  // Reached for a state other than the two naming states, in which case play starts directly.
  return GS_GAME;
}

long CUserNameMenu::Update(float dt, qvxgame::CMouseCursor* cursor) {
  if (mAnimState != 0) {
    UpdateAnimation(dt);
    return 0;
  }
  if (mEdit) mEdit->SetFocus(1);
  const long result = qvxgame::CGUIForm::Update(dt, cursor);
  if (mOk && mEdit) {
    const int enable = HasName(mEdit->GetText()) ? 1 : 0;
    // Set only on a change, so the button is not touched on every frame.
    if (mOk->GetEnable() != enable) mOk->SetEnable(enable);
  }
  // Tested again because a command run during the form's update may have started the closing;
  // Escape must not then act as well.
  if (mAnimState == 0) UpdateKeys();
  return result;
}

void CUserNameMenu::UpdateKeys() {
  // Escape cancels only when a further profile is being added; in other states this method ignores
  // it.
  if (mGameState == GS_USER_NAME_NEW && IsKeyDown(VK_FORM_ESCAPE)) CmdCancel(nullptr, -1);
}

void CUserNameMenu::CmdOk(qvxgame::CGUIBaseObject*, int) {
  if (!mUserNameMenu || !mUserNameMenu->mEdit) return;
  const std::wstring text = mUserNameMenu->mEdit->GetText();
  // CmdOk makes its own check and does not rely on the button having been disabled.
  if (!HasName(text)) return;
  bool create = false;
  const int target = CreateTarget(text, mGameState, create);
  if (!create) {
    KEST_LOG_INFO(L"Profile name refused: %s", text.c_str());
    mUserNameMenu->Close();
    mPendingGameState = target;
    return;
  }
  // Starting from a fresh SUserInfo keeps the previous player's values out of the new profile.
  // Reset runs after the name is set and the name is used below, so Reset has to leave it alone.
  mCurrentUser = SUserInfo();
  mCurrentUser.Name = text;
  mCurrentUser.Reset();
  if (mUserManager) mUserManager->Save(mCurrentUser);
  CUserMenu::WritePlayerName(mCurrentUser.Name);
  mUserNameMenu->Close();
  mPendingGameState = target;
  mFormHooks.CallUpdatePlayerName();
}

void CUserNameMenu::CmdCancel(qvxgame::CGUIBaseObject*, int) {
  if (mUserNameMenu) mUserNameMenu->Close();
  mPendingGameState = mGameState == GS_USER_NAME_NEW ? GS_USER_MENU : GS_MAIN_MENU;
}
