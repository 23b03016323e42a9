#include <gtest/gtest.h>

#include <type_traits>

#include "Game.h"
#include "GameConsole.h"
#include "GameStates.h"
#include "Globals.h"
#include "Interface/HintMenu.h"
#include "Logic/UserInfo.h"
#include "qvxcore/Log.h"
#include "qvxcore/Mesh.h"
#include "qvxgame/BaseObject.h"
#include "qvxgame/MouseCursor.h"
#include "qvxmath/Vec3.h"

namespace {

// The controller with hidden stand-in forms for the states under test.
class StateMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    Forms(true);
    mGameState = GS_MAIN_MENU;
    mNextGameState = GS_MAIN_MENU;
    mReturnGameState = GS_MAIN_MENU;
    mExitMenuShown = 0;
    mExitRequest = 0;
    mModeChange = 0;
  }
  void TearDown() override {
    Forms(false);
    mExitMenuShown = 0;
    mExitRequest = 0;
    mGameState = mNextGameState = GS_LOADING;
  }
  // Makes (or deletes) each form as its own class, hidden.
  template <class T>
  static void Form(T*& global, bool make) {
    delete global;
    global = nullptr;
    if (!make) return;
    if constexpr (std::is_same_v<T, CShellForm>) {
      global = new qvxgame::CBaseObject(nullptr);
    } else {
      global = new T(nullptr, nullptr);
    }
    global->SetVisible(0);
  }
  static void Forms(bool make) {
    Form(mMainMenu, make), Form(mUserMenu, make), Form(mUserNameMenu, make), Form(mEscMenu, make);
    Form(mOptionsMenu, make), Form(mExtrasMenu, make), Form(mSaveOptionsMenu, make), Form(mExitMenu, make);
    Form(mUserDeleteMenu, make), Form(mUserExistMenu, make), Form(mUserNameMenuMnogo, make);
  }
  CGame mGameObject;
};

}  // namespace

TEST_F(StateMachine, RequestingTheCurrentStateRunsNoEnterAction) {
  mGameState = mNextGameState = GS_USER_MENU;
  mGameObject.ApplyState();
  EXPECT_EQ(mGameState, GS_USER_MENU);
  EXPECT_FALSE(mUserMenu->GetVisible());
}

TEST_F(StateMachine, EnterActionsShowTheStatesForm) {
  const struct {
    int from, request, after;
    qvxgame::CBaseObject* (*shown)();
  } cases[] = {
      {GS_MAIN_MENU, GS_USER_MENU, GS_USER_MENU, []() -> qvxgame::CBaseObject* { return mUserMenu; }},
      {GS_USER_MENU, GS_USER_NAME_NEW, GS_USER_NAME_NEW, []() -> qvxgame::CBaseObject* { return mUserNameMenu; }},
      {GS_MAIN_MENU, GS_USER_NAME_FIRST, GS_USER_NAME_FIRST, []() -> qvxgame::CBaseObject* { return mUserNameMenu; }},
      {GS_GAME, GS_ESC_MENU, GS_ESC_MENU, []() -> qvxgame::CBaseObject* { return mEscMenu; }},
      {GS_ESC_MENU, GS_OPTIONS, GS_OPTIONS, []() -> qvxgame::CBaseObject* { return mOptionsMenu; }},
      {GS_VIDEO_APPLY, GS_SAVE_OPTIONS, GS_SAVE_OPTIONS, []() -> qvxgame::CBaseObject* { return mSaveOptionsMenu; }},
      {GS_USER_MENU, GS_USER_DELETE, GS_USER_DELETE, []() -> qvxgame::CBaseObject* { return mUserDeleteMenu; }},
      {GS_USER_NAME_NEW, GS_USER_EXIST, GS_USER_EXIST, []() -> qvxgame::CBaseObject* { return mUserExistMenu; }},
      {GS_USER_MENU, GS_USER_TOO_MANY, GS_USER_TOO_MANY, []() -> qvxgame::CBaseObject* { return mUserNameMenuMnogo; }},
      {GS_LOADING, GS_LOADED, GS_LOADED, []() -> qvxgame::CBaseObject* { return mMainMenu; }},
      {GS_LOADED, GS_MAIN_MENU_START, GS_MAIN_MENU, []() -> qvxgame::CBaseObject* { return mMainMenu; }},
      {GS_GAME, GS_EXTRAS_IN_GAME, GS_GAME, []() -> qvxgame::CBaseObject* { return mExtrasMenu; }},
  };
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    mGameState = c.from;
    mNextGameState = c.request;
    mGameObject.ApplyState();
    EXPECT_EQ(mGameState, c.after) << c.from << " -> " << c.request;
    EXPECT_EQ(mNextGameState, c.after) << c.from << " -> " << c.request;
    EXPECT_TRUE(c.shown()->GetVisible()) << c.from << " -> " << c.request;
  }
}

TEST_F(StateMachine, PassThroughStatesLandOnTheirSuccessorInOneApplication) {
  mPrevRenderParams.width = 800;
  mPrevRenderParams.height = 600;
  const struct {
    int from, request, after, modeChange;
  } cases[] = {
      {GS_USER_MENU, GS_VIDEO_REQUEST, GS_VIDEO_APPLY, 1},
      {GS_USER_MENU, GS_VIDEO_REQUEST_WIDE, GS_VIDEO_APPLY_WIDE, 2},
      {GS_SAVE_OPTIONS, GS_VIDEO_REVERT, GS_VIDEO_REVERTING, 3},
      {GS_ESC_MENU, GS_ESC_CONTINUE, GS_GAME, 0},
      {GS_ESC_MENU, GS_ESC_EXIT, GS_GAME, 0},
      {GS_GAME, GS_EXTRAS_IN_GAME, GS_GAME, 0},
  };
  for (const auto& c : cases) {
    mModeChange = 0;
    mGameState = c.from;
    mNextGameState = c.request;
    mGameObject.ApplyState();
    EXPECT_EQ(mGameState, c.after) << c.request;
    EXPECT_EQ(mModeChange, c.modeChange) << c.request;
  }
  EXPECT_EQ(mNewRenderParams.width, 800);
  EXPECT_EQ(mNewRenderParams.height, 600);
}

TEST_F(StateMachine, ContinueFromThePauseMenuDoesNotEnterTheGameAgain) {
  // Entering 8 directly would stop the main menu's sounds and restart the
  // story; through 96 the game just resumes, so the pause form's successor
  // runs no enter action of 8.
  mGameState = GS_ESC_MENU;
  mNextGameState = GS_ESC_CONTINUE;
  mGameObject.ApplyState();
  EXPECT_EQ(mGameState, GS_GAME);
  EXPECT_FALSE(mMainMenu->GetVisible());
}

TEST_F(StateMachine, NothingIsAppliedWhileTheExitConfirmationIsUp) {
  mGameState = GS_MAIN_MENU;
  mExitRequest = 2;
  EXPECT_TRUE(mGameObject.Update(0.016f));
  EXPECT_EQ(mExitMenuShown, 1);
  EXPECT_EQ(mStateUnderExitMenu, GS_MAIN_MENU);
  EXPECT_TRUE(mExitMenu->GetVisible());
  mNextGameState = GS_USER_MENU;
  mGameObject.Render();
  EXPECT_EQ(mGameState, GS_MAIN_MENU);
  // Closing the window now lets it close at once.
  EXPECT_FALSE(mGameObject.OnClose());
  EXPECT_EQ(mExitMenuShown, 0);
}

TEST_F(StateMachine, ClosingTheWindowQuitsOnTheNextUpdate) {
  mGameState = mNextGameState = GS_MAIN_MENU;
  EXPECT_TRUE(mGameObject.OnClose());
  EXPECT_TRUE(mGameObject.Update(0.016f));
  EXPECT_EQ(mNextGameState, GS_QUIT);
  mGameObject.Render();
  EXPECT_EQ(mGameState, GS_QUIT);
  EXPECT_FALSE(mGameObject.Update(0.016f));
}

TEST_F(StateMachine, LoadingScreenEndsInTheStartScreen) {
  mGameState = mNextGameState = GS_LOADING;
  mGameObject.Render();  // no loading screen: nothing to wait for
  EXPECT_EQ(mGameState, GS_LOADED);
  // The start screen holds the loaded state until its click and the intro
  // (the main menu's own tests follow it to the menu).
  mGameObject.Update(0.016f);
  EXPECT_EQ(mNextGameState, GS_LOADED);
  EXPECT_EQ(mMainMenu->GetStartPhase(), 1);
}

TEST_F(StateMachine, TimeScaleConsoleWordsAndFloor) {
  mTimeScale = 1.0f;
  mGameObject.UpdateTimeScaleCheat();
  EXPECT_FLOAT_EQ(mTimeScale, 1.0f);
  mConsoleCommand = L"T+";
  mGameObject.UpdateTimeScaleCheat();
  EXPECT_FLOAT_EQ(mTimeScale, 1.33f);
  mConsoleCommand = L"t0";
  mGameObject.UpdateTimeScaleCheat();
  EXPECT_FLOAT_EQ(mTimeScale, 1.0f);
  mConsoleCommand.clear();
}

namespace {

// With the system-cursor option the game draws no cursor of its own, but an
// item's name under the cursor is still shown beside the system one.
TEST_F(StateMachine, TheCursorHintIsDrawnBesideTheSystemCursor) {
  qvxgame::CMouseCursor cursor(nullptr);
  qvxgame::CMouseCursor* const before = mCursor;
  mCursor = &cursor;
  const SUserInfo user = mCurrentUser;
  const struct {
    int systemCursor;
    bool hinted;
    size_t texts;
  } cases[] = {{1, true, 1}, {1, false, 0}};
  for (const auto& c : cases) {
    mCurrentUser.SystemCursor = c.systemCursor;
    cursor.SetWindowsCursor(c.systemCursor);
    cursor.SetVisible(1);
    if (c.hinted) cursor.SetHint(qvxmath::Vec3(0, 0, 0), L"hint_def", L"A brass key", 1, 8);
    qvxcore::ClearRecordedDraws();
    mGameObject.Render();
    size_t texts = 0;
    for (const qvxcore::SDrawCall& d : qvxcore::GetRecordedDraws())
      if (d.object == &cursor && d.kind == qvxcore::EDrawKind::Text && d.text == L"A brass key") ++texts;
    EXPECT_EQ(texts, c.texts) << c.systemCursor << " " << c.hinted;
    cursor.Update(0.0f, nullptr);  // the tooltip lasts one frame
  }
  mCurrentUser = user;
  mCursor = before;
}

// A hint box that cannot be laid out again after a display change is named
// in the log; the walk goes on to the others.
TEST_F(StateMachine, AHintBoxThatCannotBeLaidOutAgainIsLogged) {
  mHintMenu = new CHintMenu(nullptr);  // never loaded: no box
  qvxcore::ClearRecentLogEntries();
  EXPECT_TRUE(mGameObject.ReInit());
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"HintMenu ReInit."));
  delete mHintMenu;
  mHintMenu = nullptr;
  qvxcore::ClearRecentLogEntries();
  EXPECT_TRUE(mGameObject.ReInit());
  EXPECT_FALSE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"HintMenu ReInit."));
}

}  // namespace
