/*
 * Builds a full set of menu forms around a test and takes it down again. SetUp creates the core
 * and the user manager, puts the global game states on the main menu and fills the global form
 * pointers; TearDown frees them and clears those globals. Because the forms, the current user and
 * the states are globals, whatever a test changes in them is visible to the next call. A derived
 * fixture has to run this SetUp before its own steps and this TearDown after them.
 */
#pragma once
// A headless engine core, a temporary user folder with its profiles and
// "game.ini", and every form of the menus loaded from small fixture layouts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameStates.h"
#include "Globals.h"
#include "Interface/BadWindowModeMenu.h"
#include "Interface/EscMenu.h"
#include "Interface/ExitMenu.h"
#include "Interface/FormHooks.h"
#include "Interface/OptionsMenu.h"
#include "Interface/SaveOptionsMenu.h"
#include "Interface/SelectDifficultyMenu.h"
#include "Interface/UserDeleteMenu.h"
#include "Interface/UserDestroyMenu.h"
#include "Interface/UserExistMenu.h"
#include "Interface/UserMenu.h"
#include "Interface/UserNameMenu.h"
#include "Interface/UserNameMenuMnogo.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "Platform/IniFile.h"
#include "Support/TestSupport.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/ScriptFunctions.h"

class FormTest : public ::testing::Test {
 protected:
  template <class T>
  void Make(T*& global, const char* layout) {
    // The global is set before loading, so TearDown still frees a form whose layout failed. The
    // ASSERT leaves only this helper; SetUp goes on with the next form.
    global = new T(mCore.get(), nullptr);
    ASSERT_GE(global->Load(LayoutPath(layout), 9), 0) << layout;
  }

  // Layouts are read as data paths from the fixture folder.
  static std::wstring LayoutPath(const char* layout) {
    return L"Interface\\" + std::filesystem::path(layout).wstring();
  }

  void SetUp() override {
    mCore = std::make_unique<qvxgame::CGameCore>();
    mUserDataFolder = mTemp.Path().wstring();
    mIniName = L"game.ini";
    mUserManager = new CUserManager(mUserDataFolder);
    mUserManager->LoadAll();
    mCurrentUser = SUserInfo();
    mGameState = mNextGameState = mPendingGameState = GS_MAIN_MENU;
    mReturnGameState = GS_MAIN_MENU;
    mExitMenuShown = 0;
    // The list is fixed, so the modes offered do not depend on the machine's display.
    mModes.modes = {{800, 600, {60}}, {1024, 768, {60, 75}}, {1280, 1024, {60, 85}}};
    mDisplayModes = &mModes;
    Make(mEscMenu, "Plain.xml");
    Make(mExitMenu, "Plain.xml");
    Make(mSelectDifficultyMenu, "Plain.xml");
    Make(mUserMenu, "UserMenu.xml");
    Make(mUserNameMenu, "UserNameMenu.xml");
    Make(mUserDeleteMenu, "UserDeleteMenu.xml");
    Make(mUserExistMenu, "Plain.xml");
    Make(mUserNameMenuMnogo, "Plain.xml");
    Make(mUserDestroyMenu, "Notice.xml");
    Make(mBadWindowModeMenu, "Notice.xml");
    Make(mOptionsMenu, "OptionsMenu.xml");
    Make(mSaveOptionsMenu, "SaveOptionsMenu.xml");
  }

  // Runs before the members are destroyed, so the forms go while the core they were given still
  // exists. Each line parses as (delete p), (p = nullptr), which leaves no dangling global.
  void TearDown() override {
    delete mEscMenu, mEscMenu = nullptr;
    delete mExitMenu, mExitMenu = nullptr;
    delete mSelectDifficultyMenu, mSelectDifficultyMenu = nullptr;
    delete mUserMenu, mUserMenu = nullptr;
    delete mUserNameMenu, mUserNameMenu = nullptr;
    delete mUserDeleteMenu, mUserDeleteMenu = nullptr;
    delete mUserExistMenu, mUserExistMenu = nullptr;
    delete mUserNameMenuMnogo, mUserNameMenuMnogo = nullptr;
    delete mUserDestroyMenu, mUserDestroyMenu = nullptr;
    delete mBadWindowModeMenu, mBadWindowModeMenu = nullptr;
    delete mOptionsMenu, mOptionsMenu = nullptr;
    delete mSaveOptionsMenu, mSaveOptionsMenu = nullptr;
    delete mUserManager, mUserManager = nullptr;
    mDisplayModes = nullptr;
    mCurrentUser = SUserInfo();
    mUserDataFolder.clear();
    mIniName.clear();
  }

  void Call(const wchar_t* command, int index = -1) {
    ASSERT_TRUE(mCore->GetScript()->CallCommand(command, nullptr, index)) << "unregistered";
  }
  // Runs a form's closing (or opening) to its end in one long frame.
  static void Finish(CInterfaceForm* form) {
    // Steps at most four times, so an animation that never ends cannot hang the test.
    for (int i = 0; i < 4 && form->IsAnimating(); ++i) form->UpdateAnimation(10.0f);
  }
  void AddProfile(const std::wstring& name) {
    SUserInfo u;
    u.Name = name;
    u.GhostsFound = 7;
    mUserManager->Save(u);
  }
  std::wstring Ini(const wchar_t* key) const {
    // Opens the file anew on each call, so a test sees what was really written to disk.
    platform::CIniFile ini(mUserDataFolder + L"/game.ini");
    return ini.ReadString(L"Game", key, L"", 200);
  }

  // Destruction runs in reverse order: the core goes first, the temporary folder last.
  testsupport::CTempDir mTemp{"ui16"};
  testsupport::CCurrentDirGuard mDir{KEST_FIXTURES};
  std::unique_ptr<qvxgame::CGameCore> mCore;
  qvxcore::SDisplayModeI mModes;
};
