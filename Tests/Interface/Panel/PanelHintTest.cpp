// Recharge times, the hint press and its results, the skip press and the
// profile's timers across a save.
#include "AppConfig.h"
#include "Interface/FormHooks.h"
#include "Logic/UserManager.h"
#include "PanelTestSupport.h"

namespace {

TEST_F(PanelTest, RechargeTimesFollowTheDifficulty) {
  const struct {
    int difficulty;
    float hint, hog, skip;
  } cases[] = {{DIFFICULTY_NONE, 60, 60, 60}, {DIFFICULTY_CASUAL, 30, 30, 90}, {DIFFICULTY_EXPERT, 60, 60, 120}};
  for (const auto& c : cases) {
    mCurrentUser.Difficulty = c.difficulty;
    // The difficulty form reaches the panel through the form hooks.
    mFormHooks.CallSetRechargeTimes();
    EXPECT_FLOAT_EQ(mPanel->mHintTime, c.hint) << c.difficulty;
    EXPECT_FLOAT_EQ(mPanel->mHogHintTime, c.hog) << c.difficulty;
    EXPECT_FLOAT_EQ(mPanel->mSkipTime, c.skip) << c.difficulty;
  }
}

TEST_F(PanelTest, DeveloperSwitchMakesEveryRechargeThreeSeconds) {
  {
    testsupport::CCurrentDirGuard cheat{KEST_FIXTURES "/Panel/Cheat"};
    ASSERT_TRUE(ConfigApp.Load(L"Config.xml"));
  }
  ASSERT_TRUE(ConfigApp.GetCheatOn());
  for (int difficulty : {0, 1, 2}) {
    mCurrentUser.Difficulty = difficulty;
    mPanel->SetRechargeTimes();
    EXPECT_FLOAT_EQ(mPanel->mHintTime, 3.0f);
    EXPECT_FLOAT_EQ(mPanel->mHogHintTime, 3.0f);
    EXPECT_FLOAT_EQ(mPanel->mSkipTime, 3.0f);
  }
  ConfigApp.Clear();
  EXPECT_FALSE(ConfigApp.GetCheatOn());
}

TEST_F(PanelTest, ReadySoundPlaysOncePerRecharge) {
  mCurrentUser.Difficulty = DIFFICULTY_CASUAL;
  mPanel->Restart();
  mPanel->Sounds.clear();
  for (int i = 0; i < 29; ++i) Frame(1.0f);
  EXPECT_EQ(mPanel->CountSound(L"I_Podskazka_gotova"), 0);
  for (int i = 0; i < 10; ++i) Frame(0.25f);
  EXPECT_EQ(mPanel->CountSound(L"I_Podskazka_gotova"), 1);
  EXPECT_FLOAT_EQ(mCurrentUser.HintTimer, 31.0f);  // parked at T + 1
}

// The hint press and what each answer of the chapter does to the timers.
TEST_F(PanelTest, HintResultsSetTheTimers) {
  const struct {
    const wchar_t* mode;
    int result;
    float hintAfter, hogAfter;
  } cases[] = {
      // A ready timer is parked at T + 1 (61).
      {L"push", 1, 0.0f, 100.0f}, {L"push", -1, 58.0f, 100.0f}, {L"push", 0, 61.0f, 100.0f}, {L"hog", 1, 100.0f, 0.0f},
      {L"hog", -1, 58.0f, 61.0f}, {L"hog", 0, 100.0f, 61.0f},   {L"hpush", 1, 100.0f, 0.0f}, {L"hog2", 1, 100.0f, 0.0f},
  };
  mEpisode.HogLists[L""] = {SPanelHogRecord{1, L"cup", {1}, {}, 1.0f}};
  for (const auto& c : cases) {
    mPanel->Restart();
    mPanel->SetMode(c.mode, L"");
    mCurrentUser.HintTimer = 100.0f;
    mCurrentUser.HogHintTimer = 100.0f;
    Frame(0.0f);  // the button becomes ready
    mEpisode.HintResult = c.result;
    mEpisode.LevelActions.clear();
    Frame(0.0f, {}, {L"BHint"});
    EXPECT_FLOAT_EQ(mCurrentUser.HintTimer, c.hintAfter) << c.mode << " " << c.result;
    EXPECT_FLOAT_EQ(mCurrentUser.HogHintTimer, c.hogAfter) << c.mode << " " << c.result;
    // The level hears of the click whatever the answer.
    ASSERT_EQ(mEpisode.LevelActions.size(), 1u);
    EXPECT_EQ(mEpisode.LevelActions[0], L"a_click_hint");
  }
}

// A scene may change the panel's mode while it answers a hint (a talk
// starts, a puzzle opens): the timer of the mode the panel is in then is
// the one used up, and none outside the hint modes.
TEST_F(PanelTest, AHintThatChangesTheModeUsesUpOnlyTheTimerOfTheNewMode) {
  const struct {
    const wchar_t* from;
    const wchar_t* to;
    float hintAfter, hogAfter;
  } cases[] = {
      {L"hog", L"dialog", 100.0f, 61.0f},   {L"hog", L"dialog2", 100.0f, 61.0f}, {L"hog", L"minigame", 100.0f, 61.0f},
      {L"hpush", L"dialog", 100.0f, 61.0f}, {L"hog", L"hpush", 100.0f, 0.0f},    {L"hog", L"push", 0.0f, 61.0f},
  };
  mEpisode.HogLists[L""] = {SPanelHogRecord{1, L"cup", {1}, {}, 1.0f}};
  for (const auto& c : cases) {
    mPanel->Restart();
    mPanel->SetMode(c.from, L"");
    mCurrentUser.HintTimer = 100.0f;
    mCurrentUser.HogHintTimer = 100.0f;
    Frame(0.0f);  // the button becomes ready: the hidden-object timer is parked at 61
    mEpisode.HintResult = 1;
    const std::wstring to = c.to;
    mEpisode.OnShowHint = [this, to] { mPanel->SetMode(to, L""); };
    Frame(0.0f, {}, {L"BHint"});
    mEpisode.OnShowHint = nullptr;
    EXPECT_FLOAT_EQ(mCurrentUser.HintTimer, c.hintAfter) << c.from << " to " << c.to;
    EXPECT_FLOAT_EQ(mCurrentUser.HogHintTimer, c.hogAfter) << c.from << " to " << c.to;
  }
}

TEST_F(PanelTest, HintButtonHeldBackOutsideTheLevel) {
  mPanel->Restart();
  mCurrentUser.HintTimer = 100.0f;
  Frame(0.0f);
  mEpisode.State = 8;  // journal open
  Frame(0.0f, {}, {L"BHint"});
  EXPECT_EQ(mEpisode.Hints, 0);
  EXPECT_EQ(mPanel->IsButtonActive(), 0);
}

TEST_F(PanelTest, SkipIsRefusedWhileACloseUpCloses) {
  const struct {
    int levelMode;
    bool skips;
  } cases[] = {{0, true}, {4, true}, {5, false}, {11, false}};
  for (const auto& c : cases) {
    mPanel->Restart();
    mPanel->SetMode(L"minigame", L"tip");
    mCurrentUser.SkipTimer = 200.0f;
    Frame(0.0f);
    mEpisode.LevelMode = c.levelMode;
    mEpisode.LevelActions.clear();
    Frame(0.0f, {}, {L"BSkip"});
    EXPECT_EQ(!mEpisode.LevelActions.empty() && mEpisode.LevelActions[0] == L"a_skip", c.skips) << c.levelMode;
    EXPECT_EQ(mCurrentUser.SkipTimer == 0.0f, c.skips) << c.levelMode;
  }
}

TEST_F(PanelTest, SkipRechargesAfterTheDifficultysTime) {
  mCurrentUser.Difficulty = DIFFICULTY_CASUAL;
  mPanel->Restart();
  mPanel->SetMode(L"minigame", L"tip");  // resets the skip timer
  EXPECT_FLOAT_EQ(mCurrentUser.SkipTimer, 0.0f);
  for (int i = 0; i < 89; ++i) Frame(1.0f);
  Frame(0.0f, {}, {L"BSkip"});
  EXPECT_TRUE(mEpisode.LevelActions.empty());
  Frame(1.5f);
  Frame(0.0f, {}, {L"BSkip"});
  ASSERT_EQ(mEpisode.LevelActions.size(), 1u);
  EXPECT_FLOAT_EQ(mCurrentUser.SkipTimer, 0.0f);
}

// The hint and skip timers are the profile's: they survive a save.
TEST_F(PanelTest, ProfileKeepsTheTimersAcrossASave) {
  testsupport::CTempDir folder{"panel19"};
  CUserManager users(folder.Path().wstring());
  users.Load();
  mCurrentUser.Name = L"Ada";
  mCurrentUser.Difficulty = DIFFICULTY_EXPERT;
  mPanel->Restart();
  mPanel->SetMode(L"hog", L"");
  for (int i = 0; i < 10; ++i) Frame(1.0f);  // hidden-object hint charges
  mPanel->SetMode(L"minigame", L"tip");
  for (int i = 0; i < 4; ++i) Frame(0.5f);  // skip charges
  mPanel->SetMode(L"push", L"");
  Frame(3.0f);
  const SUserInfo saved = mCurrentUser;
  users.Save(mCurrentUser);
  CUserManager reread(folder.Path().wstring());
  reread.Load();
  SUserInfo loaded;
  ASSERT_GE(reread.Find(L"Ada", loaded), 0);
  EXPECT_FLOAT_EQ(loaded.HintTimer, saved.HintTimer);
  EXPECT_FLOAT_EQ(loaded.HogHintTimer, 10.0f);
  EXPECT_FLOAT_EQ(loaded.SkipTimer, 2.0f);
  EXPECT_FLOAT_EQ(loaded.HintTimer, 3.0f);
}

TEST_F(PanelTest, FlightToALowTargetIsRaisedAboveThePanel) {
  qvxgame::CStaticObject3D target(mCore.get());
  target.SetPosition3D(100.0f, 0.0f, -300.0f);
  mPanel->StartHintFlight(qvxmath::Vec3(100.0f, 0.0f, -300.0f), &target, 0);
  EXPECT_FLOAT_EQ(mPanel->GetHighlightPosition().z, mPanel->GetTopOffset() - 320.0f);
  EXPECT_FLOAT_EQ(mPanel->GetHintFlight(0).Target.z, mPanel->GetTopOffset() - 320.0f);
  EXPECT_EQ(mPanel->CountSound(L"I_Poyavlenie_podskazki_1"), 1);
  // Flight 1 waits for flight 0's first 0.75 s; a flight lasts 3.5 s.
  mPanel->StartHintFlight(qvxmath::Vec3(0.0f, 0.0f, 0.0f), nullptr, 1);
  mPanel->UpdatePanel(0.5f, nullptr);
  EXPECT_FLOAT_EQ(mPanel->GetHintFlight(1).Timer, 0.0f);
  for (int i = 0; i < 7; ++i) mPanel->UpdatePanel(0.5f, nullptr);
  EXPECT_EQ(mPanel->GetHintFlight(0).Active, 0);
  EXPECT_EQ(mPanel->GetHintFlight(1).Active, 1);
}

}  // namespace
