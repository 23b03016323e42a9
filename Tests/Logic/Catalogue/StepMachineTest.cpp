// Steps.xml and the step machine: the story played from the saved step,
// through clips, chapters and a mini game to the end of the main story and
// of the bonus chapter.
#include <gtest/gtest.h>

#include "LogicFixture.h"
#include "MiniGame/BaseMiniGame.h"
#include "Roliki/BaseRolik.h"

namespace {

using logic2::CStoryTest;

TEST(StepsFile, TagsAndAttributesDecideWhatIsKept) {
  testsupport::CCurrentDirGuard cd(logic2::kStory);
  std::vector<SStepInfo> steps;
  ASSERT_TRUE(ReadStepsFile(L"Data\\Logic\\StepsRules.xml", steps));
  // "Episode" is no step tag and the Level without NameStep is dropped; an
  // empty NameStep still counts as given.
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].Type, STEP_ROLIK);
  EXPECT_EQ(steps[0].NameStep, L"A");
  EXPECT_EQ(steps[0].Name, L"clip");
  EXPECT_EQ(steps[0].Value2, L"extra");
  EXPECT_EQ(steps[1].Type, STEP_MAP);
  EXPECT_EQ(steps[1].NameStep, L"C");
  // Nothing carries over from the element before.
  EXPECT_TRUE(steps[1].Value.empty());
  EXPECT_TRUE(steps[1].Name.empty());
  EXPECT_EQ(steps[2].Type, STEP_LEVEL);
  EXPECT_EQ(steps[2].NameState, L"InitEpisod");
  EXPECT_EQ(steps[3].Type, STEP_MINIGAME);
  EXPECT_TRUE(steps[3].NameStep.empty());
}

TEST_F(CStoryTest, MissingStepsFileFailsAndAFileWithoutRootIsAnEmptyStory) {
  EXPECT_FALSE(Logic.LoadSteps(L"Data\\Logic\\Nothing.xml"));
  EXPECT_TRUE(Logged("Load file xml Data\\Logic\\Nothing.xml info steps logic."));

  ASSERT_TRUE(Logic.LoadSteps(L"Data\\Logic\\NoRoot.xml"));
  EXPECT_TRUE(Logic.Steps.empty());
  EXPECT_FALSE(Logic.StartFromSavedStep());
  EXPECT_TRUE(Logged("Empty steps logic."));

  // A saved step with no steps at all fails without a message of its own.
  mCurrentUser.StepName = L"Step_001";
  EXPECT_FALSE(Logic.StartFromSavedStep());
}

TEST_F(CStoryTest, ASavedStepThatNoLongerExistsRestartsTheStoryWithEmptiedProgress) {
  LoadCatalogue();
  mCurrentUser.StepName = L"Step_999";
  mCurrentUser.EpisodName = L"Chapter1";
  mCurrentUser.SetPredmet(L"Key", 1);
  mCurrentUser.FindOrAddSceneSave(L"Back_1.xml");
  ASSERT_TRUE(Logic.StartFromSavedStep());
  EXPECT_TRUE(Logged("No find steps logic Name = Step_999"));
  EXPECT_EQ(Logic.CurrentStep, 0);
  EXPECT_EQ(Logic.State, LS_OPENING);
  EXPECT_EQ(Logic.PrevState, LS_NONE);
  EXPECT_TRUE(mCurrentUser.StepName.empty());
  EXPECT_TRUE(mCurrentUser.EpisodName.empty());
  EXPECT_TRUE(mCurrentUser.Predmets.empty());
  EXPECT_TRUE(mCurrentUser.SceneSaves.empty());

  // The opening fade lasts one second of game time, then the first step runs.
  Logic.Update(0.6f, nullptr);
  EXPECT_EQ(Logic.State, LS_OPENING);
  EXPECT_EQ(Logic.StepStarted, 0);
  Logic.Update(0.4f, nullptr);
  EXPECT_EQ(Logic.State, LS_ROLIK);
  EXPECT_EQ(Logic.StepStarted, 1);
  EXPECT_EQ(mCurrentUser.StepName, L"Step_001");
}

TEST_F(CStoryTest, ResumingAtTheCalculateStepBuildsTheChapterFromItsSavedProgress) {
  LoadCatalogue();
  mCurrentUser.StepName = L"Step_003";
  mCurrentUser.Progress = Logic.EpisodInfos.at(L"Chapter1");
  mCurrentUser.SetPredmet(L"Key", 2);
  Begin();
  ASSERT_NE(Logic.Episod, nullptr);
  EXPECT_EQ(Logic.State, LS_EPISOD);
  EXPECT_EQ(Logic.CurrentStep, 2);
  EXPECT_EQ(Logic.CurrentEpisodName, L"Chapter1");
  EXPECT_EQ(mCurrentUser.EpisodName, L"Chapter1");
  // Resuming keeps what the player holds.
  EXPECT_TRUE(mCurrentUser.HasPredmet(L"Key"));
  EXPECT_EQ(Logic.Episod->Levels.size(), 2u);
}

TEST_F(CStoryTest, TheMainStoryEndsAtItsFourthStep) {
  LoadCatalogue();
  Begin();
  ASSERT_EQ(Logic.State, LS_ROLIK);
  EXPECT_EQ(Logic.Rolik, mRoliki.at(L"Intro"));
  EXPECT_EQ(mFadingRolik, mRoliki.at(L"Intro"));  // the clip fades on over the level

  Logic.Update(0.1f, nullptr);  // the clip ends; the chapter is made, initialised and started
  ASSERT_NE(Logic.Episod, nullptr);
  EXPECT_EQ(Logic.State, LS_EPISOD);
  EXPECT_EQ(Logic.CurrentStep, 2);
  EXPECT_EQ(mCurrentUser.Progress.Name, L"Chapter1");
  EXPECT_EQ(mCurrentUser.EpisodName, L"Chapter1");
  EXPECT_FALSE(mRoliki.at(L"Intro")->IsLoaded());
  // The chapter's start was saved.
  SUserInfo saved;
  EXPECT_GE(mUsers->Find(L"Tester", saved), 0);
  EXPECT_EQ(saved.EpisodName, L"Chapter1");

  FinishEpisod();
  EXPECT_EQ(Logic.Episod, nullptr);
  EXPECT_EQ(mCurrentUser.MainStoryCompleted, 1);
  EXPECT_EQ(mCurrentUser.BonusUnlocked, 1);
  EXPECT_EQ(mCurrentUser.BonusCompleted, 0);
  EXPECT_EQ(mNextGameState, GS_MAIN_MENU);
  EXPECT_EQ(Logic.StepStarted, 0);
  EXPECT_TRUE(mCurrentUser.StepName.empty());
  EXPECT_EQ(Logic.CurrentStep, -1);
}

TEST_F(CStoryTest, TheBonusCampaignPlaysEveryStepToTheEnd) {
  LoadCatalogue();
  mCurrentUser.CampaignMode = 2;
  Begin();
  Logic.Update(0.1f, nullptr);
  ASSERT_EQ(Logic.State, LS_EPISOD);

  // The pause menu over the chapter and back.
  Logic.Episod->State = Logic.Episod->RequestedState = ES_ESC_MENU_REQUEST;
  Logic.Update(0.1f, nullptr);
  EXPECT_EQ(Logic.State, LS_PAUSED);
  EXPECT_EQ(Logic.PrevState, LS_EPISOD);
  EXPECT_EQ(mNextGameState, GS_ESC_MENU);
  Logic.UnPause();
  EXPECT_EQ(Logic.State, LS_EPISOD);
  Logic.Episod->State = Logic.Episod->RequestedState = ES_EXTRAS_REQUEST;
  Logic.Update(0.1f, nullptr);
  EXPECT_EQ(mNextGameState, GS_EXTRAS_IN_GAME);
  Logic.UnPause();

  FinishEpisod();
  EXPECT_EQ(Logic.State, LS_ROLIK);
  EXPECT_EQ(Logic.CurrentStep, 3);
  EXPECT_EQ(mCurrentUser.MainStoryCompleted, 0);

  Logic.Update(0.1f, nullptr);  // the clip ends; the mini game starts
  ASSERT_EQ(Logic.State, LS_MINIGAME);
  ASSERT_NE(Logic.MiniGame, nullptr);
  EXPECT_EQ(Logic.MiniGame->GetName(), L"Puzzle");  // found ignoring case
  EXPECT_TRUE(Logic.MiniGame->IsLoaded());
  SUserInfo saved;
  ASSERT_GE(mUsers->Find(L"Tester", saved), 0);
  EXPECT_EQ(saved.StepName, L"Step_005");
  Logic.Update(0.1f, nullptr);
  EXPECT_EQ(Logic.State, LS_MINIGAME);

  Logic.MiniGame->Close();
  Logic.Update(0.1f, nullptr);  // the second chapter
  ASSERT_EQ(Logic.State, LS_EPISOD);
  EXPECT_EQ(Logic.CurrentEpisodName, L"Chapter2");
  EXPECT_FALSE(mMiniGames[0]->IsLoaded());

  FinishEpisod();
  ASSERT_EQ(Logic.State, LS_ROLIK);
  mNextGameState = GS_GAME;
  Logic.Update(0.1f, nullptr);  // past the last step
  EXPECT_EQ(mCurrentUser.BonusCompleted, 1);
  EXPECT_EQ(mCurrentUser.MainStoryCompleted, 0);
  EXPECT_EQ(mNextGameState, GS_MAIN_MENU);
  EXPECT_EQ(Logic.StepStarted, 0);
}

TEST_F(CStoryTest, AChapterThatCannotStartIsDroppedBeforeTheNextStep) {
  LoadCatalogue();
  Logic.Steps = {{STEP_LEVEL, L"S1", L"", L"InitEpisod", L"Done", L""},
                 {STEP_LEVEL, L"S2", L"", L"CalculateEpisod", L"Done", L""},
                 {STEP_ROLIK, L"S3", L"", L"", L"Outro", L""}};
  mCurrentUser.Progress = Logic.EpisodInfos.at(L"Chapter1");
  Begin();
  EXPECT_TRUE(Logged("Init Episod Done"));
  EXPECT_TRUE(Logged("Init episod Name = Done"));
  // Neither step plays the chapter: the clip after it runs.
  EXPECT_EQ(Logic.Episod, nullptr);
  EXPECT_EQ(Logic.State, LS_ROLIK);
  EXPECT_EQ(Logic.CurrentStep, 2);
}

TEST_F(CStoryTest, StepsThatCannotStartAreSkipped) {
  LoadCatalogue();
  Logic.Steps = {{STEP_LEVEL, L"S1", L"", L"InitEpisod", L"Unknown", L""},
                 {STEP_MINIGAME, L"S2", L"", L"", L"NoSuchGame", L""},
                 {STEP_ROLIK, L"S3", L"", L"", L"NoSuchClip", L""},
                 {STEP_ROLIK, L"S4", L"", L"", L"Broken", L""}};
  mCurrentUser.CampaignMode = 2;  // the fourth step is past the main story
  Begin();
  EXPECT_TRUE(Logged("Init episod Name = Unknown"));
  EXPECT_TRUE(Logged("Start mini game NoSuchGame"));
  // A clip whose file does not load stays the current step and ends at its
  // first update.
  EXPECT_TRUE(Logged("Load rolik Broken"));
  EXPECT_EQ(Logic.State, LS_ROLIK);
  EXPECT_EQ(Logic.CurrentStep, 3);
  EXPECT_EQ(Logic.Rolik, mRoliki.at(L"Broken"));
}

TEST_F(CStoryTest, EscapeDuringAMiniGameAsksForTheMainMenu) {
  LoadCatalogue();
  mCurrentUser.CampaignMode = 2;
  mCurrentUser.StepName = L"Step_005";
  Begin();
  ASSERT_EQ(Logic.State, LS_MINIGAME);
  mCore.GetInput()->InputWindowProc(nullptr, 0x0100, 27, 0);
  mCore.GetInput()->Update();
  Logic.Update(0.1f, nullptr);
  EXPECT_EQ(mNextGameState, GS_MAIN_MENU);
  EXPECT_FALSE(Logic.MiniGame->IsClosed());
}

TEST_F(CStoryTest, ThePauseMenuExitCoversSavesAndRevealsTheMenu) {
  LoadCatalogue();
  mCurrentUser.StepName = L"Step_003";
  mCurrentUser.Progress = Logic.EpisodInfos.at(L"Chapter1");
  Begin();
  ASSERT_EQ(Logic.State, LS_EPISOD);
  int menuOpened = 0;
  Logic.Host.MainMenuOpen = [&] { ++menuOpened; };
  Logic.StopEpisod();
  EXPECT_EQ(Logic.State, LS_CLOSING);
  Logic.Update(1.0f, nullptr);
  EXPECT_EQ(Logic.State, LS_REVEAL);
  EXPECT_EQ(menuOpened, 1);
  EXPECT_EQ(Logic.StepStarted, 0);
  SUserInfo saved;
  ASSERT_GE(mUsers->Find(L"Tester", saved), 0);
  EXPECT_EQ(saved.StepName, L"Step_003");
  Logic.Update(0.5f, nullptr);
  EXPECT_NE(mNextGameState, GS_MAIN_MENU);
  Logic.Update(0.5f, nullptr);
  EXPECT_EQ(mNextGameState, GS_MAIN_MENU);
}

TEST_F(CStoryTest, FadesLastOneSecondOfGameTime) {
  struct SCase {
    float dt;
    int framesFading;
  } cases[] = {{2.0f, 0}, {0.25f, 3}, {0.125f, 7}, {1.0f, 0}};
  for (const SCase& c : cases) {
    Logic.StartFadeCover();
    int fading = 0;
    while (Logic.UpdateFade(c.dt)) ++fading;
    EXPECT_EQ(fading, c.framesFading) << c.dt;
    EXPECT_EQ(Logic.FadeAlpha, 1.0f);
    EXPECT_EQ(Logic.FadeDir, 0);
    EXPECT_FALSE(Logic.UpdateFade(c.dt));  // idle: nothing changes
  }
  Logic.StartFadeReveal();
  EXPECT_TRUE(Logic.UpdateFade(0.5f));
  EXPECT_FALSE(Logic.UpdateFade(0.5f));
  EXPECT_EQ(Logic.FadeAlpha, 0.0f);
}

}  // namespace
