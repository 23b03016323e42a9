#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DisplayModes.h"
#include "Game.h"
#include "GameApp.h"
#include "Globals.h"
#include "Interface/WallpaperSetter.h"
#include "Platform/VirtualTime.h"
#include "Platform/Wallpaper.h"
#include "Support/TestSupport.h"
#include "WinMain.h"
#include "qvxcore/WindowSystem.h"

namespace {

// The application object over a fresh engine core, the user data folder in a
// temporary folder; nothing is initialised.
class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    mUserDataFolder = mDir.Path().wstring();
    mIniName = L"game.ini";
    CreateEngineObjects();
    mApp = new CGameApp();
  }
  void TearDown() override {
    delete mApp;
    mApp = nullptr;
    mUserDataFolder.clear();
    mIniName.clear();
  }
  testsupport::CTempDir mDir{"app"};
};

TEST_F(AppFixture, AFailedAltEnterKeepsTheModeInEffectAndItsSettings) {
  // The adapter offers neither the desktop size nor the player's size, so
  // going full screen cannot work.
  mDisplayModes = new qvxcore::SDisplayModeI;
  mDisplayModes->modes = {{1024, 768, {60}}};
  mDesktopWidth = 1920;
  mDesktopHeight = 1080;
  mRenderParams.adapter = 1;
  mRenderParams.fullScreen = 0;
  mRenderParams.width = 1280;
  mRenderParams.height = 960;
  mRenderParams.refreshRate = 60;
  mRenderParams.format = 22;
  const qvxcore::SDevInitParams before = mRenderParams;

  mApp->ChangeScreenModeForAltEnter();
  EXPECT_EQ(mRenderParams.fullScreen, 0);
  EXPECT_EQ(mRenderParams.width, before.width);
  EXPECT_EQ(mRenderParams.height, before.height);
  EXPECT_EQ(mWidth2D, 1280.0f) << "the layout is the window's again";
}

TEST_F(AppFixture, ModeChangeTwoOnlyRecomputesTheLayout) {
  mDesktopWidth = 1920;
  mDesktopHeight = 1080;
  mNewRenderParams = ZeroRenderParams();
  mNewRenderParams.fullScreen = 1;
  mNewRenderParams.width = 1920;
  mNewRenderParams.height = 1080;
  mNewRenderParams.wide = 1;
  mModeChange = 2;
  EXPECT_TRUE(mApp->ApplyModeChange());
  EXPECT_EQ(mModeChange, 0);
  EXPECT_EQ(mWidth2D, 1280.0f);
  EXPECT_EQ(mHeight2D, 768.0f);
}

TEST_F(AppFixture, AFailedNewModeIsReportedAndARevertThatFailsEndsTheLoop) {
  mDisplayModes = new qvxcore::SDisplayModeI;  // no modes at all
  mDesktopWidth = 1920;
  mDesktopHeight = 1080;
  mNewRenderParams = ZeroRenderParams();
  mNewRenderParams.fullScreen = 1;
  mNewRenderParams.width = 1600;
  mNewRenderParams.height = 1200;
  mModeChange = 1;
  EXPECT_TRUE(mApp->ApplyModeChange());
  EXPECT_EQ(mModeChangeResult, 1);
  EXPECT_EQ(mModeChange, 0);

  mModeChange = 3;
  EXPECT_FALSE(mApp->ApplyModeChange());
}

TEST_F(AppFixture, CorrectDisplayWaitsWhileAChangeIsPendingOrAltEnterRuns) {
  mModeChange = 1;
  EXPECT_TRUE(mApp->CorrectDisplay());
  mModeChange = 0;
  mAltEnterCount = 1;
  EXPECT_TRUE(mApp->CorrectDisplay());
  mAltEnterCount = 0;
}

TEST_F(AppFixture, ActivityIsActiveAndNotMinimised) {
  EXPECT_TRUE(mApp->IsActive());
  CGameApp::WindowProc(nullptr, 0x001C /* activate app */, 0, 0);
  EXPECT_FALSE(mApp->IsActive());
  CGameApp::WindowProc(nullptr, 0x001C, 1, 0);
  EXPECT_TRUE(mApp->IsActive());
  CGameApp::WindowProc(nullptr, 0x0005 /* size */, 1 /* minimised */, 0);
  EXPECT_FALSE(mApp->IsActive());
  CGameApp::WindowProc(nullptr, 0x0005, 0, 0);
  EXPECT_TRUE(mApp->IsActive());
}

// Opens the engine's window, windowed, as the application's Init would.
void OpenWindow(int width, int height) {
  int fullScreen = 0;
  ASSERT_GE(mWindowSys->Init(L"QVX Class name", L"App", 104, width, height, &fullScreen,
                             [](void*, unsigned, uintptr_t, intptr_t) -> intptr_t { return 0; }),
            0);
}

// A game that records the frame times the main loop hands it and quits
// after a few frames.
class CTimedGame : public CGame {
 public:
  bool StartGame() override { return true; }
  bool Update(float dt) override {
    Times.push_back(dt);
    return Times.size() < 3;
  }
  bool Render() override { return true; }
  std::vector<float> Times;
};

// The developer keys' time scale is the game's to apply: the main loop hands
// over the frame's own time, so +0.33 makes the game run 1.33 times as fast
// and not 1.33 x 1.33.
TEST_F(AppFixture, TheMainLoopLeavesTheTimeScaleToTheGame) {
  const bool wasVirtual = platform::IsVirtualTime();
  const double frameTime = platform::FixedFrameTime();
  platform::SetVirtualTimeForTesting(true, 0.02);
  auto* game = new CTimedGame();
  delete mGame;
  mGame = game;
  OpenWindow(1280, 960);
  mTimeScale = 1.33f;
  mApp->Run();
  mTimeScale = 1.0f;
  platform::SetVirtualTimeForTesting(wasVirtual, frameTime);
  ASSERT_EQ(game->Times.size(), 3u);
  for (float dt : game->Times) EXPECT_FLOAT_EQ(dt, 0.02f);
}

int gWallpaperRuns = 0;
bool CountWallpaperRun(const std::vector<std::string>&) {
  ++gWallpaperRuns;
  return true;
}

// A wallpaper chosen in full screen is set once the game leaves full
// screen, through the desktop's command, and only once.
TEST_F(AppFixture, LeavingFullScreenSetsThePendingWallpaper) {
  testsupport::CCurrentDirGuard here{mDir.Path().string()};
  testsupport::WriteFile(mDir.Path() / "DataLoc/Wallpapers/Q_wallpaper4_1024x768.jpg", "JPEG4");
  setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
  gWallpaperRuns = 0;
  platform::SetWallpaperRunner(&CountWallpaperRun);
  OpenWindow(1024, 768);
  mDisplayModes = new qvxcore::SDisplayModeI;
  mDisplayModes->modes = {{1024, 768, {60}}, {1920, 1080, {60}}};
  mDesktopWidth = 1920;
  mDesktopHeight = 1080;
  const qvxcore::SDevInitParams before = mRenderParams;
  mDefaultWindowMode.width = 1024;  // the window the player gets on leaving full screen
  mDefaultWindowMode.height = 768;
  mRenderParams.fullScreen = 1;
  mNewRenderParams = ZeroRenderParams();
  mNewRenderParams.fullScreen = 0;
  mNewRenderParams.width = 1024;
  mNewRenderParams.height = 768;
  mPendingWallpaper = WallpaperDataName(4, 0);
  mModeChange = 1;
  EXPECT_TRUE(mApp->ApplyModeChange());
  EXPECT_EQ(mRenderParams.fullScreen, 1) << "the old mode is still in mRenderParams";
  mModeChange = 0;
  mModeChangeResult = 0;
  EXPECT_EQ(gWallpaperRuns, 1);
  EXPECT_TRUE(WasWallpaperApplied());
  EXPECT_TRUE(mPendingWallpaper.empty());
  EXPECT_EQ(testsupport::ReadFile(mDir.Path() / "Wallpapers/Q_wallpaper4_1024x768.jpg"), "JPEG4");
  platform::SetWallpaperRunner(nullptr);
  unsetenv("XDG_CURRENT_DESKTOP");
  mDefaultWindowMode = SVideoMode();
  mRenderParams = before;
  mNewRenderParams = ZeroRenderParams();
  mWindowSys->DestroyWnd();
}

}  // namespace
