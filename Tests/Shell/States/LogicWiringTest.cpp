// What the controller asks of the story logic in its states: the story's
// start when the game is entered, the pause menu's exit and continue, and
// the story progress saved before the profile.
#include <gtest/gtest.h>

#include <type_traits>

#include "DisplayModes.h"
#include "Game.h"
#include "GameStates.h"
#include "Globals.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "Support/TestSupport.h"
#include "qvxgame/BaseObject.h"

namespace {

// Shell and logic state lives in globals here, so the fixture builds it afresh before each test
// and clears it afterwards. A test sets mGameState and mNextGameState by hand and calls ApplyState
// itself, so one call stands for one state change.
class LogicWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    Form(mMainMenu, true), Form(mEscMenu, true), Form(mExitMenu, true);
    mGameState = mNextGameState = GS_MAIN_MENU;
    mReturnGameState = GS_MAIN_MENU;
    mExitMenuShown = mExitRequest = 0;
    // Works in the temporary folder, which Stored() later opens with a manager of its own.
    mUserManager = new CUserManager(mTemp.Path().wstring());
    mUserManager->Load();
    mCurrentUser = SUserInfo();
    mCurrentUser.Name = L"Tess";
    mCurrentUser.Reset();
    mLogic = new CLogic();
  }
  void TearDown() override {
    Form(mMainMenu, false), Form(mEscMenu, false), Form(mExitMenu, false);
    delete mLogic;
    mLogic = nullptr;
    delete mUserManager;
    mUserManager = nullptr;
    mCurrentUser = SUserInfo();
    mGameState = mNextGameState = GS_LOADING;
  }
  // Replaces a global form. Deleting null is harmless, so the first SetUp needs no special case,
  // and TearDown uses the same call with make false to leave null behind.
  template <class T>
  static void Form(T*& global, bool make) {
    delete global;
    global = nullptr;
    if (!make) return;
    // The branch that does not fit T is discarded at compile time, which lets two different
    // constructor signatures share one template.
    if constexpr (std::is_same_v<T, CShellForm>)
      global = new qvxgame::CBaseObject(nullptr);
    else
      global = new T(nullptr, nullptr);
    // Hidden at the start, so a form found visible later was shown by the call under test.
    global->SetVisible(0);
  }
  static void AddStep(const wchar_t* name) {
    SStepInfo step;
    step.Type = STEP_MAP;
    step.NameStep = name;
    mLogic->Steps.push_back(step);
  }
  // The profile as it is on file now.
  SUserInfo Stored() const {
    // A fresh manager loads from the folder, so the result shows what was written and not what
    // mCurrentUser holds in memory.
    CUserManager users(mTemp.Path().wstring());
    users.Load();
    SUserInfo out;
    EXPECT_GE(users.Find(L"Tess", out), 0);
    return out;
  }

  testsupport::CTempDir mTemp{"logic-wiring"};
  CGame mGameObject;
};

}  // namespace

TEST_F(LogicWiring, EnteringTheGameStartsTheStoryOrReturnsToTheMainMenu) {
  // Without steps the story cannot start: back to the main menu.
  mNextGameState = GS_GAME;
  mGameObject.ApplyState();
  EXPECT_EQ(mGameState, GS_MAIN_MENU);
  EXPECT_TRUE(mMainMenu->GetVisible());

  AddStep(L"Step_001");
  mMainMenu->SetVisible(0);
  mNextGameState = GS_GAME;
  mGameObject.ApplyState();
  EXPECT_EQ(mGameState, GS_GAME);
  EXPECT_EQ(mLogic->State, LS_OPENING);
  EXPECT_EQ(mLogic->CurrentStep, 0);
}

TEST_F(LogicWiring, PauseMenuExitAndContinueReachTheLogic) {
  // CurrentStep is not touched here, so the -1 checked below is the value the new CLogic began
  // with.
  AddStep(L"Step_001");
  mLogic->State = LS_PAUSED;
  mGameState = GS_ESC_MENU;
  mNextGameState = GS_ESC_CONTINUE;
  mGameObject.ApplyState();
  EXPECT_EQ(mGameState, GS_GAME);
  EXPECT_EQ(mLogic->State, LS_EPISOD);
  // Continuing must not restart the story from the saved step.
  EXPECT_EQ(mLogic->CurrentStep, -1);

  // Goes on from the LS_EPISOD left by the continue above.
  mGameState = GS_ESC_MENU;
  mNextGameState = GS_ESC_EXIT;
  mGameObject.ApplyState();
  EXPECT_EQ(mGameState, GS_GAME);
  EXPECT_EQ(mLogic->State, LS_CLOSING);
  EXPECT_EQ(mLogic->FadeDir, 1);
}

TEST_F(LogicWiring, TheProfileIsSavedWithItsStepOnlyOnceAStepHasStarted) {
  AddStep(L"Step_001");
  AddStep(L"Step_002");
  // Index 1 is the second step, so a save that took the first step would store the wrong name and
  // fail.
  mLogic->CurrentStep = 1;
  mGameState = mNextGameState = GS_GAME;
  const struct {
    int stepStarted;
    const wchar_t* stored;
  } cases[] = {{0, L""}, {1, L"Step_002"}};
  for (const auto& c : cases) {
    // Emptied on each pass, so a stored name must come from this OnClose.
    mCurrentUser.StepName.clear();
    mLogic->StepStarted = c.stepStarted;
    EXPECT_TRUE(mGameObject.OnClose());
    EXPECT_EQ(Stored().StepName, c.stored) << c.stepStarted;
    mExitRequest = 0;
  }
}

TEST_F(LogicWiring, LeavingTheGameForTheMainMenuSavesTheStory) {
  AddStep(L"Step_001");
  mLogic->CurrentStep = 0;
  for (const int from : {GS_GAME, GS_ESC_MENU}) {
    mCurrentUser.StepName.clear();
    // Puts an empty step on file first; otherwise the second pass could succeed on the name saved
    // by the first.
    mUserManager->Save(mCurrentUser);
    mGameState = from;
    mNextGameState = GS_MAIN_MENU;
    mGameObject.ApplyState();
    EXPECT_EQ(Stored().StepName, L"Step_001") << from;
  }
}

TEST_F(LogicWiring, DisplaySettingsStoredInTheProfileAreSaved) {
  qvxcore::SDevInitParams params;
  params.fullScreen = 1;
  params.width = 1600;
  params.height = 900;
  params.wide = 1;
  StoreDisplayInProfile(params);
  // No Save is called here, so StoreDisplayInProfile itself must have written the file.
  const SUserInfo stored = Stored();
  EXPECT_EQ(stored.FullScreen, 1);
  EXPECT_EQ(stored.Width, 1600);
  EXPECT_EQ(stored.Height, 900);
  EXPECT_EQ(stored.Wide, 1);
  int w = 0, h = 0;
  EXPECT_TRUE(GetProfileDisplaySize(w, h));
  EXPECT_EQ(w, 1600);
  EXPECT_EQ(h, 900);

  // Windowed, the stored full-screen size stays for the next switch.
  params.fullScreen = 0;
  // Differs from 1600, so a windowed size copied into the profile would fail the Width check.
  params.width = 1280;
  params.height = 960;
  StoreDisplayInProfile(params);
  EXPECT_EQ(Stored().Width, 1600);
  EXPECT_EQ(Stored().FullScreen, 0);
}
