#include <gtest/gtest.h>

#include "GameApp.h"
#include "Globals.h"
#include "Support/TestSupport.h"
#include "WinMain.h"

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

}  // namespace
