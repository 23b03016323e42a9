// The play choice, the campaign warning and the win message: which state
// and campaign each choice leads to, and what they do to the profile.
#include "MenuTestSupport.h"

namespace menutest {
namespace {

class CampaignTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    MakeMenus();
    mCurrentUser.Name = L"Anna";
    mCurrentUser.StepName = L"Step_017";
  }
  void OpenPlay() {
    mPlayMenu->Show();
    Finish(mPlayMenu);
  }
  // The update runs with a time step of 0, so the click is handled without moving any animation.
  void ClickPlay(float x, float z) {
    ClickAt(x, z, [&] { mPlayMenu->Update(0.0f, &mMouse); });
  }
  // Lets the warning finish opening before the click. The click goes through the play menu's
  // update, which drives the warning on top of it.
  void ClickWarning(float x) {
    Finish(mWarningMenu);
    ClickAt(x, -80.0f, [&] { mPlayMenu->Update(0.0f, &mMouse); });
  }
};

// With no campaign under way, or with the same one chosen again, the game starts at once. Choosing
// the other campaign only raises the warning: mode 1 with a click at 150 stays in mode 1 and on
// the main menu until the player answers.
TEST_F(CampaignTest, ChoicesByCampaignUnderWay) {
  struct {
    int mode;
    float x;  // B1 story, B2 bonus
    bool warning;
    int next;
    int modeAfter;
    const wchar_t* step;
  } cases[] = {
      {0, -150, false, GS_GAME, 1, L"Step_017"},  // a new profile starts the story from its saved step
      {1, -150, false, GS_GAME, 1, L"Step_017"},
      {2, 150, false, GS_GAME, 2, L"Step_017"},  // continue the bonus chapter
      {0, 150, false, GS_GAME, 2, L"Step_004"},  // a fresh bonus chapter
      {1, 150, true, GS_MAIN_MENU, 1, L"Step_017"},
      {2, -150, true, GS_MAIN_MENU, 2, L"Step_017"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.x);
    mCurrentUser.CampaignMode = c.mode;
    // Unlocked in each row, since a locked "B2" would ignore the click at 150.
    mCurrentUser.BonusUnlocked = 1;
    mCurrentUser.StepName = L"Step_017";
    mNextGameState = GS_MAIN_MENU;
    // A warning left open by one row would spoil the next: the fifth row ends with it showing.
    mWarningMenu->SetVisible(0);
    OpenPlay();
    ClickPlay(c.x, 0.0f);
    EXPECT_EQ(mNextGameState, c.next);
    EXPECT_EQ(mCurrentUser.CampaignMode, c.modeAfter);
    EXPECT_EQ(mCurrentUser.StepName, c.step);
    EXPECT_EQ(mWarningMenu->GetVisible() != 0, c.warning);
  }
}

TEST_F(CampaignTest, WarningYesResetsAndSwitchesNoChangesNothing) {
  struct {
    int mode;
    float button;
    const wchar_t* shown;
    int modeAfter;
    int pending;
    bool reset;
  } cases[] = {
      {1, 150, L"Text1", 2, GS_GAME, true},        // story under way, "B2", Yes
      {2, -150, L"Text2", 1, GS_GAME, true},       // bonus under way, "B1", Yes
      {1, 150, L"Text1", 1, GS_MAIN_MENU, false},  // No
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    // The index is traced because rows 0 and 2 share the same mode and button and differ only in
    // the answer.
    SCOPED_TRACE(i);
    mCurrentUser.CampaignMode = c.mode;
    mCurrentUser.BonusUnlocked = 1;
    mCurrentUser.GhostsFound = 9;
    mCurrentUser.StepName = L"Step_017";
    mGameState = mNextGameState = GS_MAIN_MENU;
    OpenPlay();
    ClickPlay(c.button, 0.0f);
    ASSERT_TRUE(mWarningMenu->GetVisible());
    EXPECT_TRUE(mWarningMenu->GetChild(c.shown)->GetVisible());
    // Converting to std::wstring compares the characters; two bare literals would compare
    // addresses. The expression picks the text that must stay hidden.
    EXPECT_FALSE(mWarningMenu->GetChild(c.shown == std::wstring(L"Text1") ? L"Text2" : L"Text1")->GetVisible());
    // Yes lies at x -100 and No at 100.
    ClickWarning(c.reset ? -100.0f : 100.0f);
    // The choice takes effect at the end of the warning's closing.
    EXPECT_EQ(mNextGameState, GS_MAIN_MENU);
    // Ten seconds in one frame run the closing to its end, and the answer is carried out in that
    // same update.
    mPlayMenu->Update(10.0f, &mMouse);
    EXPECT_FALSE(mWarningMenu->GetVisible());
    EXPECT_EQ(mNextGameState, c.pending);
    EXPECT_EQ(mCurrentUser.CampaignMode, c.modeAfter);
    EXPECT_EQ(mCurrentUser.GhostsFound, c.reset ? 0 : 9);
    // Row 0 switches to the bonus with a reset and expects Step_004; row 2 answers No and keeps
    // Step_017.
    EXPECT_EQ(mCurrentUser.StepName, c.modeAfter == 2 && c.reset ? L"Step_004" : c.reset ? L"" : L"Step_017");
    // The reset clears progress but must keep the name, by which the profile is found.
    EXPECT_EQ(mCurrentUser.Name, L"Anna");
  }
}

TEST_F(CampaignTest, LockedBonusIsDisabledAndDimmed) {
  mCurrentUser.BonusUnlocked = 0;
  OpenPlay();
  EXPECT_FALSE(mPlayMenu->GetChild(L"B2")->GetEnable());
  EXPECT_FALSE(mPlayMenu->GetChild(L"Bonus_image_def")->GetVisible());
  EXPECT_FALSE(mPlayMenu->GetChild(L"L_igratBonus")->GetVisible());
  EXPECT_TRUE(mPlayMenu->GetChild(L"L_igratBonus_dis")->GetVisible());
  EXPECT_FLOAT_EQ(mPlayMenu->GetChild(L"L_igratBonus_dis")->GetAlpha(), 0.55f);
  // This is where "B2" sits: a disabled button must neither start the game nor raise the warning.
  ClickPlay(150.0f, 0.0f);
  EXPECT_EQ(mNextGameState, GS_MAIN_MENU);
  EXPECT_FALSE(mWarningMenu->GetVisible());

  mCurrentUser.BonusUnlocked = 1;
  // The lock is read again on each Show, so an unlock appears without reloading the form.
  OpenPlay();
  EXPECT_TRUE(mPlayMenu->GetChild(L"B2")->GetEnable());
  EXPECT_TRUE(mPlayMenu->GetChild(L"L_igratBonus")->GetVisible());
  EXPECT_FALSE(mPlayMenu->GetChild(L"L_igratBonus_dis")->GetVisible());
}

TEST_F(CampaignTest, CloseButtonHidesThePlayChoiceAfterItsFade) {
  OpenPlay();
  ClickPlay(0.0f, -150.0f);
  EXPECT_TRUE(mPlayMenu->IsAnimating());
  // A short step stops partway through the fade, while the form is still visible.
  mPlayMenu->Update(0.2f, &mMouse);
  EXPECT_LT(mPlayMenu->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(mPlayMenu->GetScale().x, 1.0f);  // alpha only
  mPlayMenu->Update(10.0f, &mMouse);
  EXPECT_FALSE(mPlayMenu->GetVisible());
}

// Acknowledging the bonus raises its flag from 1 to 2. The story flag stays 1 here, because it is
// the play menu's opening that raises it, as the sparkle test shows.
TEST_F(CampaignTest, WinMessageAcknowledgesAndSavesTheProfile) {
  struct {
    int story, bonus;
    const wchar_t* shown;
    int storyAfter, bonusAfter;
  } cases[] = {{1, 0, L"Text", 1, 0}, {2, 1, L"Text2", 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    mCurrentUser.MainStoryCompleted = c.story;
    mCurrentUser.BonusCompleted = c.bonus;
    mWinMenu->Show();
    EXPECT_TRUE(mWinMenu->GetVisible());
    EXPECT_TRUE(mWinMenu->GetChild(c.shown)->GetVisible());
    SUserInfo saved;
    // Looked up before the message is closed: Show itself has to save the profile.
    ASSERT_GE(mUserManager->Find(L"Anna", saved), 0);
    EXPECT_EQ(saved.MainStoryCompleted, c.storyAfter);
    EXPECT_EQ(saved.BonusCompleted, c.bonusAfter);
    // "BOk" closes it.
    Finish(mWinMenu);
    ClickAt(0.0f, -80.0f, [&] { mWinMenu->Update(0.0f, &mMouse); });
    mWinMenu->Update(10.0f, &mMouse);
    EXPECT_FALSE(mWinMenu->GetVisible());
  }
}

// The first opening finds 1, shows the sparkle and raises the flag to 2; the second finds 2 and
// shows none.
TEST_F(CampaignTest, SparkleShowsOnceAfterTheStory) {
  mCurrentUser.MainStoryCompleted = 1;
  OpenPlay();
  EXPECT_EQ(mPlayMenu->GetShowSparkle(), 1);
  EXPECT_EQ(mCurrentUser.MainStoryCompleted, 2);
  OpenPlay();
  EXPECT_EQ(mPlayMenu->GetShowSparkle(), 0);
}

}  // namespace
}  // namespace menutest
