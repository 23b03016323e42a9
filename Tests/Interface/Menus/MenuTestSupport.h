/*
 * Builds the world a menu test runs in and takes it down again. SetUp fills a temporary folder,
 * makes it the current directory, then creates the core and points the game's globals at it;
 * TearDown undoes this in an order that keeps the core alive until the forms are gone. Tests
 * create forms through Make, which stores them in the same globals the game code reads, and drive
 * them with ClickAt, Frame and Finish. As these globals outlive a test, each one a test changes
 * has to be reset here or by that test.
 */
#pragma once
// A headless core over a temporary copy of the menu fixtures, with the menu
// models, click meshes and glint texture written as the game expects them,
// and helpers that click the mouse at a layout point.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Scene3D/GltfBuilder.h"
#include "GameStates.h"
#include "Globals.h"
#include "Interface/BonusDisableMenu.h"
#include "Interface/ExtrasMenu.h"
#include "Interface/MainMenu.h"
#include "Interface/NoSoundMenu.h"
#include "Interface/PlayMenu.h"
#include "Interface/UserDestroyMenu.h"
#include "Interface/WallpaperMenu.h"
#include "Interface/WarningMenu.h"
#include "Interface/WinMenu.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "Support/TestSupport.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxcore/Random.h"
#include "qvxcore/WindowSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/ScriptFunctions.h"

namespace menutest {

// A 1 x 1 uncompressed true-colour TGA.
inline std::string TinyTga() {
  // The 18 byte header sets only the image type, the low bytes of width and height, and 32 bits
  // per pixel. One pixel follows in blue, green, red, alpha order, which makes 22 bytes.
  std::string t(18, '\0');
  t[2] = 2;
  t[12] = 1;
  t[14] = 1;
  t[16] = 32;
  t += std::string("\x10\x20\x30\xff", 4);
  return t;
}

// The mesh is centred on the origin and the node's translation places it. With the default half
// size, a quad at x -200 and z 100 covers x -240 to -160 and z 60 to 140.
inline gltftest::SNode Quad(const char* name, float x, float z, float half = 40.0f) {
  return gltftest::SNode{name,
                         {gltftest::QuadXZ(-half, -half, half, half, 0)},
                         {},
                         "\"translation\":[" + std::to_string(x) + ",0," + std::to_string(z) + "]"};
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // The fixtures are copied first, and the generated models are then written beside them.
    fs::copy(fs::path(KEST_FIXTURES) / "Menus", mTemp.Path(), fs::copy_options::recursive);
    using gltftest::Build;
    testsupport::WriteFile(mTemp / "Q_MM.QVXM",
                           Build({Quad("S_MM_Back", 0, 0, 600), Quad("S_list1", 0, 0, 10), Quad("S_list2", 0, 0, 12),
                                  Quad("S_luch1", -200, 100), Quad("S_luch2", 200, 100), Quad("S_cepi1", 400, -200),
                                  Quad("S_cepi2", 400, -240), Quad("S_logo2QJ", 0, 300), Quad("S_logo2BlikQJ", 0, 300),
                                  Quad("S_startscreen", 0, 0, 600), Quad("S_textClick", 0, -300)}));
    std::vector<gltftest::SNode> models, clicks;
    for (int i = 1; i <= 3; ++i) {
      // The three columns stand at x -200, 0 and 200. Each click mesh takes the place of its small
      // model and its name with _T added; the big pictures get none.
      const float x = -400.0f + 200.0f * i;
      models.push_back(Quad(("ST_concept" + std::to_string(i)).c_str(), x, 0));
      models.push_back(Quad(("ST_concept" + std::to_string(i) + "_big").c_str(), 0, 0, 300));
      clicks.push_back(Quad(("ST_concept" + std::to_string(i) + "_T").c_str(), x, 0));
      models.push_back(Quad(("ST_wallpaper" + std::to_string(i)).c_str(), x, 100));
      clicks.push_back(Quad(("ST_wallpaper" + std::to_string(i) + "_T").c_str(), x, 100));
      models.push_back(Quad(("Screen_small_0" + std::to_string(i)).c_str(), x, -200));
      clicks.push_back(Quad(("Screen_small_0" + std::to_string(i) + "_T").c_str(), x, -200));
    }
    models.push_back(Quad("Screen_big", 0, 0, 300));
    testsupport::WriteFile(mTemp / "Extras_window.QVXM", Build(models));
    testsupport::WriteFile(mTemp / "Extras_window.QVXT", Build(clicks));
    testsupport::WriteFile(mTemp / "MM_Start_Screenline.tga", TinyTga());
    // From here on relative names such as Q_MM.QVXM resolve inside the temporary folder, so this
    // comes before the core and the user manager are created.
    mDir = std::make_unique<testsupport::CCurrentDirGuard>(mTemp.Path());

    // A fixed seed gives each test the same random numbers on every run.
    qvxcore::SRand(1234);
    mCore = std::make_unique<qvxgame::CGameCore>();
    mGameCore = mCore.get();
    // The user manager receives this folder in its constructor, so the path has to be set before
    // it is created.
    mUserDataFolder = (mTemp.Path() / "user").wstring();
    std::filesystem::create_directories(mTemp.Path() / "user");
    mUserManager = new CUserManager(mUserDataFolder);
    mUserManager->LoadAll();
    mCurrentUser = SUserInfo();
    // All three states are equal, so no change of state is waiting when a test begins.
    mGameState = mNextGameState = mPendingGameState = GS_MAIN_MENU;
    mReturnGameState = GS_MAIN_MENU;
    mExitRequest = 0;
    mHeight2D = 768.0f;
    // This points into the fixture itself, which is why TearDown has to clear it.
    mCursor = &mMouse;
    // Cleared last, so that a test finds only messages logged after the set-up.
    qvxcore::ClearRecentLogEntries();
  }

  void TearDown() override {
    // The forms were built with a pointer to the core, so they go before mCore.reset().
    DeleteForms();
    // The comma separates two expressions: the object is deleted first, then the pointer is set to
    // null.
    delete mUserManager, mUserManager = nullptr;
    mCurrentUser = SUserInfo();
    mPendingWallpaper.clear();
    mCursor = nullptr;
    mGameCore = nullptr;
    mCore.reset();
    mUserDataFolder.clear();
  }

  template <class T>
  T* Make(T*& global, const char* layout, int flags = 9) {
    // The global takes the form before Load runs, so DeleteForms also frees a form whose layout
    // failed to load. Use it once per global between two calls of DeleteForms, as the assignment
    // drops the former pointer.
    global = new T(mCore.get(), nullptr);
    EXPECT_GE(global->Load(std::wstring(L"Data\\Interface\\") + std::filesystem::path(layout).wstring(), flags), 0)
        << layout;
    return global;
  }
  void MakeMenus() {
    Make(mPlayMenu, "PlayMenu.xml");
    Make(mWarningMenu, "WarningMenu.xml");
    Make(mWinMenu, "WinMenu.xml");
    Make(mBonusDisableMenu, "Notice.xml");
    Make(mWallpaperMenu, "Notice.xml");
    Make(mUserDestroyMenu, "Notice.xml");
    Make(mNoSoundMenu, "Notice.xml");
  }
  // Deleting a null pointer does nothing, so this works whichever forms a test has made, and it
  // may be called more than once.
  void DeleteForms() {
    delete mMainMenu, mMainMenu = nullptr;
    delete mExtrasMenu, mExtrasMenu = nullptr;
    delete mPlayMenu, mPlayMenu = nullptr;
    delete mWarningMenu, mWarningMenu = nullptr;
    delete mWinMenu, mWinMenu = nullptr;
    delete mBonusDisableMenu, mBonusDisableMenu = nullptr;
    delete mWallpaperMenu, mWallpaperMenu = nullptr;
    delete mUserDestroyMenu, mUserDestroyMenu = nullptr;
    delete mNoSoundMenu, mNoSoundMenu = nullptr;
  }

  // Input of the next frame: the mouse at a layout point, the left button
  // going down or up.
  void Frame(bool down, bool up) {
    qvxcore::CInputSystem* in = mCore->GetInput();
    // The messages go in before Update, which makes them part of the frame that step then sees.
    if (down) in->InputWindowProc(nullptr, qvxcore::WM_LBUTTONDOWN, 0, 0);
    if (up) in->InputWindowProc(nullptr, qvxcore::WM_LBUTTONUP, 0, 0);
    in->Update(0.0f);
  }
  void Idle() { Frame(false, false); }
  // The layout's z is the second coordinate of the cursor's 2D position.
  void MoveTo(float x, float z) { mMouse.SetPosition2D(qvxmath::Vec3(x, z, 0.0f), 0); }
  // Press and release over a point, running "step" in both frames.
  template <class F>
  void ClickAt(float x, float z, F step) {
    MoveTo(x, z);
    Frame(true, false);
    step();
    Frame(false, true);
    step();
    // One more input frame without step ends the release, so the next step does not see it again.
    Idle();
  }
  static void Finish(CInterfaceForm* form) {
    // The limit of four updates of 10 s keeps a form that never finishes from hanging the test.
    for (int i = 0; i < 4 && form->IsAnimating(); ++i) form->UpdateAnimation(10.0f);
  }
  void Call(const wchar_t* command) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(mCore->GetScript()->CallCommand(command, nullptr, -1)) << "unregistered";
  }

  testsupport::CTempDir mTemp{"ui17"};
  // Members are destroyed in reverse order, so the directory guard goes before the temporary
  // folder it was made for.
  std::unique_ptr<testsupport::CCurrentDirGuard> mDir;
  std::unique_ptr<qvxgame::CGameCore> mCore;
  qvxgame::CMouseCursor mMouse;
};

}  // namespace menutest
