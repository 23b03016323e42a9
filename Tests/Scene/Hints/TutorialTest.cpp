// The tutorial mode of a scene over a real message box: the mode stays
// while the box is up and ends when the player closes it; the box's check
// box turns the tutorial messages off; a scene without a box, or a box with
// nothing to show, ends the mode at once.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <memory>

#include "Interface/GamePanel.h"
#include "Interface/HintMenu.h"
#include "Levels/BaseLevel.h"
#include "Logic/UserInfo.h"
#include "Regions/BaseRegion.h"
#include "Support/TestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/InputSystem.h"
#include "qvxgame/GUIButton.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/MouseCursor.h"

namespace {

namespace fs = std::filesystem;

enum : unsigned { kLButtonDown = 0x0201, kLButtonUp = 0x0202 };
const qvxmath::Vec3 kOk(-60, -70, 0), kCheck(-100, -30, 0), kAway(400, 300, 0);

class SceneTutorial : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(fs::path(KEST_FIXTURES) / "Hints/Data/Interface/HintMenu.xml", mDir.Path() / "HintMenu.xml");
    mCore = std::make_unique<qvxgame::CGameCore>();
    mCursor = std::make_unique<qvxgame::CMouseCursor>(mCore.get());
    mBox = std::make_unique<CHintMenu>(mCore.get());
    ASSERT_TRUE(mBox->Load(L"HintMenu.xml"));
    mCurrentUser = SUserInfo();
    mCurrentUser.ShowTips = 1;
    mLevel.TutorialDialog = mBox.get();
  }
  void TearDown() override {
    mGamePanel = nullptr;
    mHintMenu = nullptr;
    mRegionHintMenu = nullptr;
    mCurrentUser = SUserInfo();
    qvxcore::ClearGltfCache();
  }
  // The message centred on the screen, shown at once (no fade).
  void ShowMessage(const wchar_t* name) {
    ASSERT_EQ(mBox->SelectHint(name), 1);
    ASSERT_EQ(mBox->ShowAt(qvxmath::Vec3(0, 0, 0), 0, 0, 0, 0.0f, 0.0f, 1, 4), 1);
  }
  // One scene frame with the pointer at a point and the left button's messages.
  void Frame(const qvxmath::Vec3& at, bool down = false, bool up = false) {
    qvxcore::CInputSystem* input = mCore->GetInput();
    if (down) input->InputWindowProc(nullptr, kLButtonDown, 0, 0);
    if (up) input->InputWindowProc(nullptr, kLButtonUp, 0, 0);
    input->Update(0.0f);
    mCursor->SetPosition2D(at, 0);
    mLevel.UpdateTutorial(0.02f, mCursor.get());
  }
  void Click(const qvxmath::Vec3& at) {
    Frame(at, true, false);
    Frame(at, false, true);
  }

  testsupport::CTempDir mDir{"tutorial"};
  testsupport::CCurrentDirGuard mCwd{mDir.Path()};
  std::unique_ptr<qvxgame::CGameCore> mCore;
  std::unique_ptr<qvxgame::CMouseCursor> mCursor;
  std::unique_ptr<CHintMenu> mBox;
  CBaseLevel mLevel;
};

TEST_F(SceneTutorial, TheModeLastsUntilThePlayerClosesTheBox) {
  ShowMessage(L"HintLever");
  ASSERT_EQ(mLevel.OpenTutorial(L"HintLever"), 1);
  EXPECT_EQ(mLevel.TutorialName, L"HintLever");
  for (int i = 0; i < 30; ++i) Frame(kAway);
  EXPECT_TRUE(mLevel.IsTutorialOpen());
  EXPECT_EQ(mBox->IsOpen(), 1);
  Click(kOk);
  EXPECT_FALSE(mLevel.IsTutorialOpen());
  EXPECT_TRUE(mLevel.ModeQueue.empty());
  EXPECT_TRUE(mLevel.TutorialName.empty());
  EXPECT_TRUE(mBox->GetQueue().empty());
  EXPECT_EQ(mCurrentUser.ShowTips, 1);
}

TEST_F(SceneTutorial, TheTickedCheckBoxTurnsTheTipsOff) {
  ShowMessage(L"HintLever");
  mLevel.OpenTutorial(L"HintLever");
  Click(kCheck);
  EXPECT_TRUE(mLevel.IsTutorialOpen());
  Click(kOk);
  EXPECT_FALSE(mLevel.IsTutorialOpen());
  EXPECT_EQ(mCurrentUser.ShowTips, 0);
}

TEST_F(SceneTutorial, NothingToShowOrNoBoxEndsTheModeAtOnce) {
  mLevel.OpenTutorial(L"HintNothing");  // no message was placed in the box
  ASSERT_TRUE(mLevel.IsTutorialOpen());
  Frame(kAway);
  EXPECT_FALSE(mLevel.IsTutorialOpen());

  mLevel.TutorialDialog = nullptr;
  mLevel.OpenTutorial(L"HintLever");
  Frame(kAway);
  EXPECT_FALSE(mLevel.IsTutorialOpen());
  EXPECT_EQ(mCurrentUser.ShowTips, 1);
}

TEST_F(SceneTutorial, ClosedByTheSceneTheBoxEmpties) {
  ShowMessage(L"HintLever");
  mLevel.OpenTutorial(L"HintLever");
  mLevel.OnTutorialClosed();
  EXPECT_FALSE(mLevel.IsTutorialOpen());
  EXPECT_TRUE(mBox->GetQueue().empty());
  // Outside the mode a close is no business of the scene's: the box stays.
  ShowMessage(L"HintLever");
  mLevel.OnTutorialClosed();
  mLevel.CloseTutorial(L"HintLever");
  EXPECT_EQ(mBox->GetQueue().size(), 1u);
}

TEST_F(SceneTutorial, ALaterModeWaitsForTheTutorial) {
  ShowMessage(L"HintLever");
  mLevel.OpenTutorial(L"HintLever");
  mLevel.PushMode(8, 0);  // a magnifier zoom queued behind the message
  Frame(kAway);
  EXPECT_EQ(mLevel.ModeQueue, (std::vector<int>{12, 8}));
  Click(kOk);
  EXPECT_EQ(mLevel.GetMode(), 8);
}

TEST_F(SceneTutorial, EachSceneStartsWithItsOwnEmptiedBox) {
  CHintMenu regionBox(mCore.get());
  ASSERT_TRUE(regionBox.Load(L"HintMenu.xml"));
  mHintMenu = mBox.get();
  mRegionHintMenu = &regionBox;
  ShowMessage(L"HintLever");
  ASSERT_EQ(regionBox.SelectHint(L"HintKrestik"), 1);
  ASSERT_EQ(regionBox.ShowAt(qvxmath::Vec3(0, 0, 0), 0, 0, 0, 0.0f, 0.0f, 1, 4), 1);

  CBaseLevel level;
  level.StartBack(0);
  EXPECT_EQ(level.TutorialDialog, mBox.get());
  EXPECT_TRUE(mBox->GetQueue().empty());
  EXPECT_EQ(regionBox.GetQueue().size(), 1u);

  CBaseRegion region;
  region.StartBack(0);
  EXPECT_EQ(region.TutorialDialog, &regionBox);
  EXPECT_TRUE(regionBox.GetQueue().empty());
}

// The close-up's close button while a tutorial message is up: only the
// message that points at the button closes together with the close-up.
TEST_F(SceneTutorial, TheCloseButtonMessageClosesWithTheCloseUp) {
  CGamePanel panel(mCore.get(), nullptr);  // unloaded: the cursor is never over it
  qvxgame::CGUIButton close(mCore.get());
  close.SetSize(60, 60);
  for (const wchar_t* message : {L"HintLever", L"HintKrestik"}) {
    SCOPED_TRACE(testing::Message() << "message " << std::string(message, message + std::wcslen(message)));
    CHintMenu regionBox(mCore.get());
    ASSERT_TRUE(regionBox.Load(L"HintMenu.xml"));
    mRegionHintMenu = &regionBox;
    mGamePanel = &panel;
    CBaseRegion region;
    region.CloseButton = &close;
    region.OpenState = 0;  // fully open
    region.TutorialDialog = &regionBox;
    ASSERT_EQ(regionBox.SelectHint(message), 1);
    ASSERT_EQ(regionBox.ShowAt(qvxmath::Vec3(300, 0, 200), 0, 0, 0, 0.0f, 0.0f, 1, 4), 1);
    region.OpenTutorial(message);

    long result = 0;
    for (bool down : {true, false}) {
      qvxcore::CInputSystem* input = mCore->GetInput();
      input->InputWindowProc(nullptr, down ? kLButtonDown : kLButtonUp, 0, 0);
      input->Update(0.0f);
      mCursor->SetPosition2D(qvxmath::Vec3(0, 0, 0), 0);
      result = region.Update(0.02f, mCursor.get());
    }
    const bool closes = std::wstring(message) == L"HintKrestik";
    EXPECT_EQ(result, closes ? REGION_CLOSE : REGION_STAY);
    EXPECT_EQ(region.IsTutorialOpen(), !closes);
    EXPECT_EQ(regionBox.GetQueue().empty(), closes);
    region.CloseButton = nullptr;
    mGamePanel = nullptr;
    mRegionHintMenu = nullptr;
  }
}

}  // namespace
