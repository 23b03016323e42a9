// Commands of the pause, exit, difficulty and options forms, the hand-off
// at the end of the closing, and the countdown of the display confirmation.
#include "FormTestSupport.h"

#include "qvxgame/GUICheckBox.h"
#include "qvxgame/GUISlider.h"

namespace {

// One button press: the state it happens in, the state to return to and the state it must request.
// The last field points at the global form pointer, which the loop reads when the case runs.
struct SCommandCase {
  const wchar_t* command;
  int gameState;
  int returnState;
  int pending;
  CInterfaceForm** form;
};

// A command only stores its target in mPendingGameState and starts the closing; the end of the
// closing copies it to mNextGameState. The same command can depend on the current state:
// UserNBCCancel leads to GS_USER_MENU from GS_USER_NAME_NEW but to GS_MAIN_MENU from
// GS_USER_NAME_FIRST.
TEST_F(FormTest, EachButtonRequestsItsStateAndTheClosingHandsItOn) {
  const SCommandCase cases[] = {
      {L"EscBCContinue", GS_ESC_MENU, GS_MAIN_MENU, GS_ESC_CONTINUE, reinterpret_cast<CInterfaceForm**>(&mEscMenu)},
      {L"EscBCOptions", GS_ESC_MENU, GS_MAIN_MENU, GS_OPTIONS, reinterpret_cast<CInterfaceForm**>(&mEscMenu)},
      {L"EscBCExit", GS_ESC_MENU, GS_MAIN_MENU, GS_ESC_EXIT, reinterpret_cast<CInterfaceForm**>(&mEscMenu)},
      {L"ExitBCYes", GS_GAME, GS_MAIN_MENU, GS_QUIT, reinterpret_cast<CInterfaceForm**>(&mExitMenu)},
      {L"ExitBCNo", GS_GAME, GS_MAIN_MENU, GS_GAME, reinterpret_cast<CInterfaceForm**>(&mExitMenu)},
      {L"UserDBCCancel", GS_USER_DELETE, GS_MAIN_MENU, GS_USER_MENU,
       reinterpret_cast<CInterfaceForm**>(&mUserDeleteMenu)},
      {L"UserEBCOk", GS_USER_EXIST, GS_MAIN_MENU, GS_USER_MENU, reinterpret_cast<CInterfaceForm**>(&mUserExistMenu)},
      {L"UserNameMenuMnogoBCOk", GS_USER_TOO_MANY, GS_MAIN_MENU, GS_USER_MENU,
       reinterpret_cast<CInterfaceForm**>(&mUserNameMenuMnogo)},
      {L"UserNBCCancel", GS_USER_NAME_NEW, GS_MAIN_MENU, GS_USER_MENU,
       reinterpret_cast<CInterfaceForm**>(&mUserNameMenu)},
      {L"UserNBCCancel", GS_USER_NAME_FIRST, GS_MAIN_MENU, GS_MAIN_MENU,
       reinterpret_cast<CInterfaceForm**>(&mUserNameMenu)},
      {L"OptionsBCCancel", GS_OPTIONS, GS_ESC_MENU, GS_ESC_MENU, reinterpret_cast<CInterfaceForm**>(&mOptionsMenu)},
      {L"OptionsBCCredits", GS_OPTIONS, GS_MAIN_MENU, GS_CREDITS, reinterpret_cast<CInterfaceForm**>(&mOptionsMenu)},
      {L"SaveOptionsBCNo", GS_SAVE_OPTIONS, GS_MAIN_MENU, GS_VIDEO_REVERT,
       reinterpret_cast<CInterfaceForm**>(&mSaveOptionsMenu)},
  };
  for (const SCommandCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.command, c.command + wcslen(c.command)) << " in " << c.gameState);
    // Current and next state start out equal, so the check during the closing can tell whether the
    // next state was left alone.
    mGameState = mNextGameState = c.gameState;
    mReturnGameState = c.returnState;
    // Set for each case, because only the exit form's closing may clear it.
    mExitMenuShown = 1;
    CInterfaceForm* form = *c.form;
    form->Show();
    Finish(form);
    Call(c.command);
    EXPECT_EQ(mPendingGameState, c.pending);
    EXPECT_LT(form->GetAnimState(), 0);
    // Nothing is handed on while the closing runs.
    form->Update(0.1f, nullptr);
    EXPECT_EQ(mNextGameState, c.gameState);
    Finish(form);
    EXPECT_EQ(mNextGameState, c.pending);
    EXPECT_EQ(mExitMenuShown, form == mExitMenu ? 0 : 1);
  }
}

// The pause menu's command itself overwrites the return state, so Options later goes back to the
// pause menu and not to the main menu. Opened this way, Options stands at z 584 in state 2, a
// state that CFormAnimation::Step would not animate.
TEST_F(FormTest, PauseMenuOptionsReturnsToThePauseMenu) {
  mReturnGameState = GS_MAIN_MENU;
  Call(L"EscBCOptions");
  EXPECT_EQ(mReturnGameState, GS_ESC_MENU);
  mOptionsMenu->Show();
  EXPECT_EQ(mOptionsMenu->GetAnimState(), 2);
  EXPECT_EQ(mOptionsMenu->GetPosition3D().z, 584.0f);
}

TEST_F(FormTest, FormIgnoresItsChildrenWhileOpeningAndLastWriterWins) {
  mEscMenu->Show();
  EXPECT_EQ(mEscMenu->Update(0.01f, nullptr), 0);
  EXPECT_EQ(mEscMenu->GetAnimState(), 1);
  Finish(mEscMenu);
  EXPECT_EQ(mEscMenu->GetPosition3D().x, 4.0f);
  // Two requests before the closing ends: the second replaces the first in mPendingGameState, and
  // only GS_ESC_CONTINUE is handed on.
  Call(L"EscBCExit");
  Call(L"EscBCContinue");
  Finish(mEscMenu);
  EXPECT_EQ(mNextGameState, GS_ESC_CONTINUE);
}

// Hiding in the middle of the opening plays no closing. The state drops to 0 and the form is put
// at its resting position (4, 4) immediately, without waiting for another update.
TEST_F(FormTest, PauseMenuHideResetsAtOnce) {
  mEscMenu->Show();
  mEscMenu->UpdateAnimation(0.1f);
  mEscMenu->Hide();
  EXPECT_EQ(mEscMenu->GetAnimState(), 0);
  EXPECT_EQ(mEscMenu->GetPosition3D().x, 4.0f);
  EXPECT_EQ(mEscMenu->GetPosition3D().z, 4.0f);
}

// Choosing a difficulty changes the profile and closes the form but requests no game state, so
// GS_GAME stays. The form remains visible until the closing has finished.
TEST_F(FormTest, DifficultySetsTipsAndOnlyHides) {
  int recharges = 0;
  // A lambda without captures cannot use the local counter, so it reaches it through this static
  // pointer. The pointer is assigned separately because a static initialiser would run only the
  // first time.
  static int* counter = nullptr;
  counter = &recharges;
  mFormHooks.SetRechargeTimes = [] { ++*counter; };
  struct {
    const wchar_t* command;
    int tipsBefore;
    int difficulty;
    // Each case starts with the opposite tips value, so a command that left ShowTips alone would
    // fail: casual turns 0 into 1, expert turns 1 into 0.
    int tips;
  } cases[] = {{L"BCasualClick", 0, DIFFICULTY_CASUAL, 1}, {L"BExpertClick", 1, DIFFICULTY_EXPERT, 0}};
  for (const auto& c : cases) {
    mCurrentUser.ShowTips = c.tipsBefore;
    mNextGameState = mPendingGameState = GS_GAME;
    mSelectDifficultyMenu->Show();
    EXPECT_TRUE(mSelectDifficultyMenu->GetVisible());
    Finish(mSelectDifficultyMenu);
    Call(c.command);
    EXPECT_EQ(mCurrentUser.Difficulty, c.difficulty);
    EXPECT_EQ(mCurrentUser.ShowTips, c.tips);
    EXPECT_TRUE(mSelectDifficultyMenu->GetVisible());
    Finish(mSelectDifficultyMenu);
    EXPECT_FALSE(mSelectDifficultyMenu->GetVisible());
    EXPECT_EQ(mNextGameState, GS_GAME);
  }
  EXPECT_EQ(recharges, 2);
  // The hook writes to a local variable of this test, so it must not stay installed after the test
  // returns.
  mFormHooks.SetRechargeTimes = nullptr;
}

// --- options ---------------------------------------------------------------

qvxcore::SDevInitParams Params(int full, int w, int h, int wide) {
  qvxcore::SDevInitParams p;
  p.fullScreen = full;
  p.width = w;
  p.height = h;
  p.wide = wide;
  return p;
}

// A switch between full screen and window, or a new size in full screen, asks for
// GS_VIDEO_REQUEST. A change of the wide flag alone asks for GS_VIDEO_REQUEST_WIDE. Without an
// effective change the form simply goes to the return state.
TEST(OptionsRequest, ApplyRequestsTheStateTheChangeNeeds) {
  struct {
    qvxcore::SDevInitParams current, requested;
    int returnState, expected;
  } cases[] = {
      {Params(1, 1024, 768, 0), Params(0, 1024, 768, 0), GS_MAIN_MENU, GS_VIDEO_REQUEST},
      {Params(0, 1280, 960, 0), Params(1, 1280, 960, 0), GS_ESC_MENU, GS_VIDEO_REQUEST},
      {Params(1, 1024, 768, 0), Params(1, 1280, 1024, 0), GS_MAIN_MENU, GS_VIDEO_REQUEST},
      {Params(1, 1024, 768, 0), Params(1, 1024, 768, 1), GS_MAIN_MENU, GS_VIDEO_REQUEST_WIDE},
      {Params(1, 1024, 768, 1), Params(1, 1024, 768, 0), GS_ESC_MENU, GS_VIDEO_REQUEST_WIDE},
      {Params(1, 1024, 768, 0), Params(1, 1024, 768, 0), GS_MAIN_MENU, GS_MAIN_MENU},
      {Params(1, 1024, 768, 0), Params(1, 1024, 768, 0), GS_ESC_MENU, GS_ESC_MENU},
      // A resolution chosen while windowed changes nothing.
      {Params(0, 1280, 960, 0), Params(0, 800, 600, 0), GS_MAIN_MENU, GS_MAIN_MENU},
  };
  for (const auto& c : cases)
    EXPECT_EQ(COptionsMenu::RequestedState(c.current, c.requested, c.returnState), c.expected);
}

TEST_F(FormTest, RequestedParamsTakeTheModeAndItsLastRefreshRate) {
  qvxcore::SDevInitParams cur = Params(1, 800, 600, 0);
  cur.refreshRate = 60;
  // The arguments after the current settings are full screen, wide and the index into the mode
  // list. Index 2 is 1280 x 1024, and its rate of 85 replaces the current 60.
  qvxcore::SDevInitParams p = COptionsMenu::RequestedParams(cur, 1, 0, 2);
  EXPECT_EQ(p.width, 1280);
  EXPECT_EQ(p.height, 1024);
  EXPECT_EQ(p.refreshRate, 85);
  // Outside the list, an empty list or no refresh rates: the current size and rate stay.
  for (int index : {-1, 3, 99}) {
    p = COptionsMenu::RequestedParams(cur, 1, 1, index);
    EXPECT_EQ(p.width, 800);
    EXPECT_EQ(p.refreshRate, 60);
    EXPECT_EQ(p.wide, 1);
  }
  // A mode without refresh rates still supplies its size: the width becomes 1024 and only the rate
  // is kept from the current settings.
  mModes.modes[1].refreshRates.clear();
  p = COptionsMenu::RequestedParams(cur, 1, 0, 1);
  EXPECT_EQ(p.width, 1024);
  EXPECT_EQ(p.refreshRate, 60);
  mModes.modes.clear();
  p = COptionsMenu::RequestedParams(cur, 0, 0, 0);
  EXPECT_EQ(p.width, 800);
  EXPECT_EQ(p.fullScreen, 0);
}

// The arrows stop at the ends of the list and do not wrap: Left at 0 stays at 0, and five Rights
// across three modes end at 2. Show picks the starting index from the profile's size.
TEST_F(FormTest, ResolutionNamesAndIndexStayInsideTheList) {
  ASSERT_EQ(mResolutionNames.size(), 3u);
  EXPECT_EQ(mResolutionNames[1], L"1024 X 768");
  mRenderParams = Params(1, 800, 600, 0);
  mCurrentUser.Width = 800;
  mCurrentUser.Height = 600;
  mOptionsMenu->Show(false);
  EXPECT_EQ(mResolutionIndex, 0);
  Call(L"OptionsBCLeft");
  EXPECT_EQ(mResolutionIndex, 0);
  for (int i = 0; i < 5; ++i) Call(L"OptionsBCRight");
  EXPECT_EQ(mResolutionIndex, 2);
  EXPECT_EQ(mOptionsMenu->GetChild(L"LSet")->GetText(), L"1280 X 1024");
  Call(L"OptionsBCLeft");
  EXPECT_EQ(mResolutionIndex, 1);
}

// A profile size missing from the list is replaced by the desktop size, which is also written into
// the profile: 1920 becomes 1280 at index 2. If the desktop size is missing too, as 1600 x 1200
// is, index 0 is used.
TEST_F(FormTest, UnknownProfileResolutionFallsBackToTheDesktopThenTheFirstMode) {
  mRenderParams = Params(1, 1024, 768, 0);
  mDesktopMode = SVideoMode{1280, 1024, 60, 22};
  mCurrentUser.Width = 1920;
  mCurrentUser.Height = 1080;
  mOptionsMenu->Show(false);
  EXPECT_EQ(mResolutionIndex, 2);
  EXPECT_EQ(mCurrentUser.Width, 1280);
  mDesktopMode = SVideoMode{1600, 1200, 60, 22};
  mCurrentUser.Width = 1;
  mOptionsMenu->Show(false);
  EXPECT_EQ(mResolutionIndex, 0);
}

TEST_F(FormTest, EmptyModeListNeverBreaksOptions) {
  mModes.modes.clear();
  // Loading again rebuilds the resolution names from the emptied list. Index 0 then no longer
  // means that an entry exists, so code using it has to check the list size.
  ASSERT_GE(mOptionsMenu->Load(LayoutPath("OptionsMenu.xml"), 9), 0);
  EXPECT_TRUE(mResolutionNames.empty());
  mRenderParams = Params(1, 1024, 768, 0);
  mOptionsMenu->Show(false);
  Call(L"OptionsBCRight");
  Call(L"OptionsBCLeft");
  EXPECT_EQ(mResolutionIndex, 0);
  // With no mode to choose, the request keeps the current 1024, nothing differs, and Apply goes to
  // the return state.
  Call(L"OptionsBCApply");
  EXPECT_EQ(mNewRenderParams.width, 1024);
  EXPECT_EQ(mPendingGameState, GS_MAIN_MENU);
}

TEST_F(FormTest, ApplySavesTheProfileAndWritesVolumesWithSixDecimals) {
  AddProfile(L"Ann");
  // The current user has to be a stored profile, since the test looks the saved volume up by name
  // afterwards.
  ASSERT_GE(mUserManager->Find(L"Ann", mCurrentUser), 0);
  mDefaultWindowMode = SVideoMode{1280, 960, 60, 22};
  mRenderParams = Params(1, 1024, 768, 0);
  mCurrentUser.Width = 1024;
  mCurrentUser.Height = 768;
  mSoundVolume = mMusikVolume = mEffectVolume = 1.0f;
  mOptionsMenu->Show(false);
  // The opening has to finish first, because a form ignores its children while it opens and the
  // slider would not be read.
  Finish(mOptionsMenu);
  auto* slider = dynamic_cast<qvxgame::CGUISlider*>(mOptionsMenu->GetChild(L"SlayderMusik"));
  ASSERT_NE(slider, nullptr);
  slider->SetValue(0.25f);
  // This update carries the slider's value into the global music volume, which Apply then writes
  // to game.ini and to the profile.
  mOptionsMenu->Update(0.016f, nullptr);
  EXPECT_FLOAT_EQ(mMusikVolume, 0.25f);
  Call(L"OptionsBCApply");
  EXPECT_EQ(mPendingGameState, GS_MAIN_MENU);
  EXPECT_EQ(Ini(L"MusikVolume"), L"0.250000");
  EXPECT_EQ(Ini(L"SoundVolume"), L"1.000000");
  SUserInfo saved;
  ASSERT_GE(mUserManager->Find(L"Ann", saved), 0);
  EXPECT_FLOAT_EQ(saved.MusikVolume, 0.25f);
}

// Without full screen the wide box is unticked and disabled and the resolution label hidden. The
// wide box changes here as well, yet Apply asks for GS_VIDEO_REQUEST, not the wide request.
TEST_F(FormTest, UncheckingFullScreenDisablesWideAndApplyAsksForTheChange) {
  mDefaultWindowMode = SVideoMode{1280, 960, 60, 22};
  mRenderParams = Params(1, 1024, 768, 1);
  mCurrentUser.Width = 1024;
  mCurrentUser.Height = 768;
  mOptionsMenu->Show(false);
  auto* full = dynamic_cast<qvxgame::CGUICheckBox*>(mOptionsMenu->GetChild(L"CheckFull"));
  auto* wide = dynamic_cast<qvxgame::CGUICheckBox*>(mOptionsMenu->GetChild(L"CheckWide"));
  mFullScreenChoice = 0;
  mOptionsMenu->UpdateControls();
  EXPECT_EQ(full->GetCheck(), 0);
  EXPECT_EQ(wide->GetCheck(), 0);
  EXPECT_EQ(wide->GetEnable(), 0);
  EXPECT_EQ(mOptionsMenu->GetChild(L"LSet")->GetVisible(), 0);
  Call(L"OptionsBCApply");
  EXPECT_EQ(mPendingGameState, GS_VIDEO_REQUEST);
  EXPECT_EQ(mNewRenderParams.fullScreen, 0);
}

TEST_F(FormTest, WindowedPlayImpossibleForcesFullScreenAndTheNoticeOpens) {
  // A window mode of all zeros means windowed play is impossible: the full-screen box is ticked
  // and locked, and clicking the locked box opens the notice.
  mDefaultWindowMode = SVideoMode{0, 0, 0, 0};
  mRenderParams = Params(1, 1024, 768, 0);
  mOptionsMenu->Show(false);
  auto* full = dynamic_cast<qvxgame::CGUICheckBox*>(mOptionsMenu->GetChild(L"CheckFull"));
  EXPECT_EQ(full->GetEnable(), 0);
  EXPECT_EQ(full->GetCheck(), 1);
  Call(L"OptionsCheckFullClickDisable");
  EXPECT_TRUE(mBadWindowModeMenu->GetVisible());
}

TEST_F(FormTest, CancelPutsTheProfileVolumesBack) {
  mCurrentUser.SoundVolume = 0.5f;
  mCurrentUser.SystemCursor = 0;
  mOptionsMenu->Show(false);
  mSoundVolume = 0.1f;
  mCurrentUser.SystemCursor = 1;
  Call(L"OptionsBCCancel");
  EXPECT_EQ(Ini(L"SoundVolume"), L"0.100000");
  EXPECT_FLOAT_EQ(mSoundVolume, 0.5f);
  EXPECT_EQ(mCurrentUser.SystemCursor, 0);
}

// --- display-mode confirmation -----------------------------------------------

TEST(SaveOptionsCountdown, TextRoundsHalvesTowardZero) {
  struct {
    float seconds;
    bool opening;
    const wchar_t* text;
  } cases[] = {
      {15.0f, true, L"Keep 15 s"},     {15.0f, false, L"Keep\n 15 s"}, {14.5f, false, L"Keep\n 14 s"},
      {14.51f, false, L"Keep\n 15 s"}, {0.4f, false, L"Keep\n 0 s"},   {-1.6f, false, L"Keep\n -2 s"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CSaveOptionsMenu::CountdownText(L"Keep", c.seconds, L"s", c.opening), c.text) << c.seconds;
}

// The 15 seconds start running only after the opening, so the first update takes nothing off. A
// frame longer than the time left requests GS_VIDEO_REVERT and starts the closing, as if No had
// been pressed.
TEST_F(FormTest, CountdownStopsWhileOpeningAndRevertsAtZero) {
  mSaveOptionsMenu->Show();
  mSaveOptionsMenu->Update(0.1f, nullptr);
  EXPECT_FLOAT_EQ(mSaveOptionsMenu->GetSecondsLeft(), 15.0f);
  Finish(mSaveOptionsMenu);
  mSaveOptionsMenu->Update(0.5f, nullptr);
  EXPECT_FLOAT_EQ(mSaveOptionsMenu->GetSecondsLeft(), 14.5f);
  // The caption and unit are empty here, which leaves the line break, the number and its spaces;
  // 14.5 is shown as 14.
  EXPECT_EQ(mSaveOptionsMenu->GetChild(L"Text")->GetText(), L"\n 14 ");
  EXPECT_EQ(mSaveOptionsMenu->GetChild(L"Text2")->GetText(), L"");
  mSaveOptionsMenu->Update(20.0f, nullptr);
  EXPECT_EQ(mPendingGameState, GS_VIDEO_REVERT);
  EXPECT_LT(mSaveOptionsMenu->GetAnimState(), 0);
}

// Yes makes the new settings the current ones, stores them in the profile and goes to the return
// state. The window size 640 x 480 is not stored as the profile's resolution, so 1024 survives for
// the next full-screen use.
TEST_F(FormTest, KeepStoresTheNewModeInTheProfileAndGameIni) {
  AddProfile(L"Bo");
  ASSERT_GE(mUserManager->Find(L"Bo", mCurrentUser), 0);
  mCurrentUser.Width = 800;
  mRenderParams = Params(0, 1280, 960, 0);
  mNewRenderParams = Params(1, 1024, 768, 1);
  mReturnGameState = GS_ESC_MENU;
  Call(L"SaveOptionsBCYes");
  EXPECT_EQ(mPendingGameState, GS_ESC_MENU);
  EXPECT_EQ(mRenderParams.width, 1024);
  SUserInfo saved;
  ASSERT_GE(mUserManager->Find(L"Bo", saved), 0);
  EXPECT_EQ(saved.Width, 1024);
  EXPECT_EQ(saved.FullScreen, 1);
  EXPECT_EQ(saved.Wide, 1);
  platform::CIniFile ini(mUserDataFolder + L"/game.ini");
  EXPECT_FALSE(ini.ReadString(L"Video", L"Width", L"", 20).empty());
  // A windowed choice leaves the profile's resolution as it was.
  mNewRenderParams = Params(0, 640, 480, 0);
  Call(L"SaveOptionsBCYes");
  ASSERT_GE(mUserManager->Find(L"Bo", saved), 0);
  EXPECT_EQ(saved.Width, 1024);
  EXPECT_EQ(saved.FullScreen, 0);
}

// --- notices --------------------------------------------------------------------

TEST_F(FormTest, NoticeShowsAtOnceTransparentAndHidesWhenClosed) {
  mBadWindowModeMenu->Show();
  EXPECT_TRUE(mBadWindowModeMenu->GetVisible());
  EXPECT_FLOAT_EQ(mBadWindowModeMenu->GetAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(mBadWindowModeMenu->GetScale().x, 0.2f);
  EXPECT_FLOAT_EQ(mBadWindowModeMenu->GetPosition3D().x, 124.0f);
  EXPECT_EQ(mBadWindowModeMenu->Update(0.01f, nullptr), 0);
  Finish(mBadWindowModeMenu);
  // A notice hands no state on: the value set here must survive its closing, so the form beneath
  // stays current.
  mNextGameState = GS_OPTIONS;
  mBadWindowModeMenu->Close();
  Finish(mBadWindowModeMenu);
  EXPECT_FALSE(mBadWindowModeMenu->GetVisible());
  EXPECT_EQ(mNextGameState, GS_OPTIONS);
}

// Everything from the first dot on is cut, so "a.b.c.dat" shows "a"; a name without a dot is shown
// whole.
TEST_F(FormTest, DamagedProfileNoticeShowsTheNameBeforeTheFirstDot) {
  for (auto [file, shown] : {std::pair{L"Ann.dat", L"Ann"}, {L"a.b.c.dat", L"a"}, {L"plain", L"plain"}}) {
    mUserDestroyMenu->Show(file);
    EXPECT_EQ(mUserDestroyMenu->GetChild(L"Name")->GetText(), shown);
  }
}

}  // namespace
