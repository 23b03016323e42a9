// The profile forms' state graph on a real profile folder.
#include "FormTestSupport.h"

#include "qvxgame/GUIEditBox.h"
#include "qvxgame/GUIListBox.h"

namespace {

// Drives the name entry, profile list and delete confirmation forms through their named commands
// and checks the three things a command can change: the pending game state, the current user and
// the stored profiles. Commands are called directly, so they must do their own checking even where
// a disabled button would block the click. The profile list is compared after Show, which selects
// a line and may replace the current user. Deletion takes two commands: the first picks the
// profile, the confirmation then removes it.
class ProfileFormsTest : public FormTest {
 protected:
  void Type(const std::wstring& name) { mUserNameMenu->GetEdit()->SetText(name); }
  qvxgame::CGUIListBox* List() { return mUserMenu->GetList(); }
};

TEST_F(ProfileFormsTest, CreateLeadsWhereTheStateSaysAndWritesPlayerName) {
  struct {
    int state;
    const wchar_t* name;
    int target;
  } cases[] = {{GS_USER_NAME_NEW, L"Ann", GS_USER_MENU},
               {GS_USER_NAME_FIRST, L" Bo ", GS_MAIN_MENU},
               {GS_USER_NAME_PLAY, L"Cy", GS_GAME}};
  // The rounds share one profile folder, so the names must differ: the three profiles pile up to
  // the final count of 3, and a repeated name would be refused.
  for (const auto& c : cases) {
    mGameState = c.state;
    mUserNameMenu->Show();
    Type(c.name);
    Call(L"UserNBCOk");
    EXPECT_EQ(mPendingGameState, c.target);
    EXPECT_EQ(mCurrentUser.Name, c.name);  // stored as typed
    // Only the ini value is trimmed: " Bo " stays padded in the profile but is written as "Bo".
    // The std::wstring makes the comparison go by content instead of by pointer.
    EXPECT_EQ(Ini(L"PlayerName"), c.name == std::wstring(L" Bo ") ? L"Bo" : c.name);
    EXPECT_TRUE(mUserManager->NameExists(c.name));
  }
  EXPECT_EQ(mUserManager->GetCount(), 3);
}

TEST_F(ProfileFormsTest, TakenNameIsRefusedInEveryStateAndTheProfileStaysWhole) {
  AddProfile(L"Ann");
  for (int state : {GS_USER_NAME_NEW, GS_USER_NAME_FIRST, GS_USER_NAME_PLAY}) {
    mGameState = state;
    mCurrentUser = SUserInfo();
    // Differs from "Ann" in letter case and outer spaces, so both have to be ignored for the name
    // to count as taken.
    Type(L" aNN ");
    Call(L"UserNBCOk");
    EXPECT_EQ(mPendingGameState, GS_USER_EXIST) << state;
    SUserInfo kept;
    ASSERT_GE(mUserManager->Find(L"Ann", kept), 0);
    // No value is set here, so the 7 must come from AddProfile. Saving the blank user from the
    // reset above over Ann would lose it.
    EXPECT_EQ(kept.GhostsFound, 7) << "the existing profile was overwritten";
    EXPECT_EQ(mUserManager->GetCount(), 1);
  }
}

TEST_F(ProfileFormsTest, BlankNamesAndNamesTheFileCannotHoldAreRefused) {
  mGameState = GS_USER_NAME_NEW;
  mUserNameMenu->Show();
  Finish(mUserNameMenu);
  for (const wchar_t* blank : {L"", L"   "}) {
    mPendingGameState = GS_USER_NAME_NEW;
    Type(blank);
    // Update is what switches the OK button according to the text in the edit box, so it has to
    // run after Type and before the check.
    mUserNameMenu->Update(0.016f, nullptr);
    EXPECT_EQ(mUserNameMenu->GetChild(L"BOk")->GetEnable(), 0);
    // Calls the command past the disabled button: it must refuse a blank name by itself and leave
    // both the pending state and the form's animation state as they were.
    Call(L"UserNBCOk");
    EXPECT_EQ(mPendingGameState, GS_USER_NAME_NEW);
    EXPECT_EQ(mUserNameMenu->GetAnimState(), 0);
  }
  Type(L"x");
  mUserNameMenu->Update(0.016f, nullptr);
  EXPECT_EQ(mUserNameMenu->GetChild(L"BOk")->GetEnable(), 1);

  // A lone surrogate has no place in the file's UTF-16 name field.
  std::wstring unstorable = L"ab";
  // 0xD800 is the first half of a surrogate pair and nothing follows it, so the string is not
  // valid UTF-16.
  unstorable.push_back(wchar_t(0xD800));
  ASSERT_FALSE(CUserManager::CanStoreName(unstorable));
  Type(unstorable);
  // The edit box must pass the odd character on unchanged, otherwise the refusal below would be
  // about some other name.
  ASSERT_EQ(mUserNameMenu->GetEdit()->GetText(), unstorable);
  Call(L"UserNBCOk");
  EXPECT_EQ(mPendingGameState, GS_USER_EXIST);
  EXPECT_EQ(mUserManager->GetCount(), 0);
  // The refusal has to come before anything is written: not even a partial file may be left in the
  // folder.
  EXPECT_TRUE(std::filesystem::is_empty(mUserManager->GetUsersFolder()));
}

TEST_F(ProfileFormsTest, AtMostNineProfilesFromTheList) {
  // P0 to P7 make eight, so a ninth may still be created. With P8 the list holds nine and the same
  // command leads to the refusal state.
  for (int i = 0; i < 8; ++i) AddProfile(L"P" + std::to_wstring(i));
  mUserMenu->Show();
  Call(L"UserBCCreate");
  EXPECT_EQ(mPendingGameState, GS_USER_NAME_NEW);
  AddProfile(L"P8");
  mUserMenu->Show();
  Call(L"UserBCCreate");
  EXPECT_EQ(mPendingGameState, GS_USER_TOO_MANY);
}

TEST_F(ProfileFormsTest, ListSelectsTheCurrentProfileOrMakesTheFirstCurrent) {
  AddProfile(L"Ann");
  AddProfile(L"Bo");
  mCurrentUser.Name = L"bo";
  mUserMenu->Show();
  EXPECT_EQ(List()->GetSelect(), 1);
  mCurrentUser.Name = L"Gone";
  mUserMenu->Show();
  EXPECT_EQ(List()->GetSelect(), 0);
  EXPECT_EQ(mCurrentUser.Name, L"Ann");
  EXPECT_EQ(Ini(L"PlayerName"), L"Ann");
}

TEST_F(ProfileFormsTest, ChooseAndKeep) {
  // With no profile to choose, OK asks for a first name, and Cancel leaves that same target
  // pending instead of going to the main menu.
  mUserMenu->Show();
  Call(L"UserBCOk");
  EXPECT_EQ(mPendingGameState, GS_USER_NAME_FIRST);
  Call(L"UserBCCancel");
  EXPECT_EQ(mPendingGameState, GS_USER_NAME_FIRST);

  AddProfile(L"Ann");
  AddProfile(L"Bo");
  mUserMenu->Show();
  List()->SetSelect(1);
  Call(L"UserBCOk");
  EXPECT_EQ(mPendingGameState, GS_MAIN_MENU);
  EXPECT_EQ(mCurrentUser.Name, L"Bo");
  EXPECT_EQ(Ini(L"PlayerName"), L"Bo");
  // Nothing selected: the first line.
  List()->SetSelect(-1);
  Call(L"UserBCOk");
  EXPECT_EQ(mCurrentUser.Name, L"Ann");
  // Keep leaves a listed current profile alone.
  List()->SetSelect(1);
  Call(L"UserBCCancel");
  EXPECT_EQ(mCurrentUser.Name, L"Ann");
  EXPECT_EQ(mPendingGameState, GS_MAIN_MENU);
}

TEST_F(ProfileFormsTest, DeleteRemovesTheLineTheCommandNames) {
  AddProfile(L"Ann");
  AddProfile(L"Bo");
  AddProfile(L"Cy");
  mCurrentUser.Name = L"Ann";
  mUserMenu->Show();
  EXPECT_EQ(List()->GetSelect(), 0);
  Call(L"UserLBDelete", 2);
  EXPECT_EQ(mPendingGameState, GS_USER_DELETE);
  EXPECT_EQ(mUserDeleteMenu->GetNameLabel()->GetText(), L"Cy");
  Call(L"UserDBCOk");
  EXPECT_EQ(mPendingGameState, GS_USER_MENU);
  EXPECT_FALSE(mUserManager->NameExists(L"Cy"));
  EXPECT_TRUE(mUserManager->NameExists(L"Ann"));
  EXPECT_EQ(mCurrentUser.Name, L"Ann");
  // An index that names no line does nothing.
  mPendingGameState = GS_USER_MENU;
  Call(L"UserLBDelete", -1);
  Call(L"UserLBDelete", 7);
  EXPECT_EQ(mPendingGameState, GS_USER_MENU);
  // The delete button takes the selected line; deleting the current profile empties the name.
  mUserMenu->Show();
  List()->SetSelect(0);
  Call(L"UserBCDelete");
  Call(L"UserDBCOk");
  EXPECT_FALSE(mUserManager->NameExists(L"Ann"));
  EXPECT_TRUE(mCurrentUser.Name.empty());
  // The deletion left no current name, so showing the list again makes the first remaining profile
  // current.
  mUserMenu->Show();
  EXPECT_EQ(mCurrentUser.Name, L"Bo");
}

}  // namespace
