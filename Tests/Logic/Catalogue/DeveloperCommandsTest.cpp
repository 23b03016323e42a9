// Developer commands of the story: key chords and console words moving
// through the steps, and re-reading the episode definitions.
#include <gtest/gtest.h>

#include "LogicFixture.h"
#include "MiniGame/BaseMiniGame.h"
#include "Roliki/BaseRolik.h"

namespace {

constexpr unsigned kKeyDown = 0x0100;

class CCheatTest : public logic2::CStoryTest {
 protected:
  CCheatTest() : CStoryTest(std::filesystem::temp_directory_path()) {
    std::filesystem::copy(logic2::kStory, mTree.Path(), std::filesystem::copy_options::recursive);
    std::filesystem::current_path(mTree.Path());
    ConfigApp.mCheatOn = 1;
    mCurrentUser.CampaignMode = 2;
    Logic.Host.ConsoleCommand = [this] { return mConsole; };
  }
  // Plays from the named step until it runs.
  void StartAt(const wchar_t* step) {
    LoadCatalogue();
    mCurrentUser.StepName = step;
    // A chapter resumed at its calculate step carries its saved progress.
    const std::wstring name(step);
    if (name == L"Step_003") mCurrentUser.Progress = Logic.EpisodInfos.at(L"Chapter1");
    if (name == L"Step_007") mCurrentUser.Progress = Logic.EpisodInfos.at(L"Chapter2");
    Begin();
  }
  void Word(const wchar_t* command) {
    mConsole = command;
    Logic.Update(0.01f, nullptr);
    mConsole.clear();
  }
  void Keys(std::initializer_list<int> keys) {
    for (int k : keys) mCore.GetInput()->InputWindowProc(nullptr, kKeyDown, static_cast<uintptr_t>(k), 0);
    mCore.GetInput()->Update();
    Logic.Update(0.01f, nullptr);
    for (int k : keys) mCore.GetInput()->InputWindowProc(nullptr, 0x0101, static_cast<uintptr_t>(k), 0);
    mCore.GetInput()->Update();
  }
  testsupport::CTempDir mTree{"logic2-cheats"};
  std::wstring mConsole;
};

TEST_F(CCheatTest, NextEpisodGoesToTheNextChapterPastClipsAndGames) {
  StartAt(L"Step_003");
  ASSERT_EQ(Logic.CurrentStep, 2);
  mCurrentUser.SetPredmet(L"Key", 1);
  Keys({112, 69, 107});  // F1 + E + numeric-pad plus
  EXPECT_EQ(Logic.CurrentStep, 6);
  EXPECT_EQ(Logic.State, LS_EPISOD);
  EXPECT_EQ(Logic.CurrentEpisodName, L"Chapter2");
  EXPECT_TRUE(mCurrentUser.Predmets.empty());
}

TEST_F(CCheatTest, WordsMoveThroughTheSteps) {
  StartAt(L"Step_003");
  Word(L"NEXT");  // the clip after the chapter
  EXPECT_EQ(Logic.CurrentStep, 3);
  EXPECT_EQ(Logic.State, LS_ROLIK);
  EXPECT_EQ(Logic.Episod, nullptr);
  Word(L"next rolik");  // the next clip is the last step
  EXPECT_EQ(Logic.CurrentStep, 7);
  Word(L"prew episod");  // back over Chapter2's own start to Chapter1's
  EXPECT_EQ(Logic.CurrentStep, 2);
  EXPECT_EQ(Logic.CurrentEpisodName, L"Chapter1");
  Word(L"prew");  // from a chapter back past its start to the clip before
  EXPECT_EQ(Logic.CurrentStep, 0);
  EXPECT_EQ(Logic.State, LS_ROLIK);
  Word(L"beg");  // restarts the clip
  EXPECT_EQ(Logic.CurrentStep, 0);
  EXPECT_EQ(Logic.State, LS_ROLIK);
  Word(L"next episod");
  ASSERT_EQ(Logic.CurrentStep, 2);
  Word(L"next minigame");  // an unknown second word does nothing
  EXPECT_EQ(Logic.CurrentStep, 2);
  EXPECT_EQ(Logic.State, LS_EPISOD);
}

TEST_F(CCheatTest, BegRestartsTheChapterFromItsDefinition) {
  StartAt(L"Step_003");
  mCurrentUser.GhostsFound = 4;
  mCurrentUser.Progress.Backs.clear();
  Keys({112, 96});  // F1 + numeric-pad 0
  EXPECT_EQ(Logic.CurrentStep, 2);
  EXPECT_EQ(Logic.State, LS_EPISOD);
  EXPECT_EQ(mCurrentUser.GhostsFound, 0);
  EXPECT_EQ(mCurrentUser.Progress.Backs.size(), 2u);  // initialised again
}

TEST_F(CCheatTest, AJumpWithNowhereToGoLeavesWhatRuns) {
  StartAt(L"Step_007");
  ASSERT_EQ(Logic.State, LS_EPISOD);
  CBaseEpisod* running = Logic.Episod;
  Word(L"next episod");  // no later chapter
  EXPECT_EQ(Logic.Episod, running);
  EXPECT_EQ(Logic.State, LS_EPISOD);
  EXPECT_EQ(Logic.CurrentStep, 6);
  for (int i = 0; i < 3; ++i) Logic.Update(0.01f, nullptr);
  EXPECT_FALSE(Logged("Invalid temp episod"));

  Word(L"next");  // the clip of the last step
  ASSERT_EQ(Logic.CurrentStep, 7);
  Word(L"next");  // nothing after the last step
  EXPECT_EQ(Logic.CurrentStep, 7);
  EXPECT_EQ(Logic.State, LS_ROLIK);
  EXPECT_NE(Logic.Rolik, nullptr);
}

TEST_F(CCheatTest, NothingHappensWithoutTheSwitchOrOutsideThePlayingState) {
  StartAt(L"Step_003");
  for (int cheat : {0, 1}) {
    ConfigApp.mCheatOn = cheat;
    mGameState = cheat ? GS_ESC_MENU : GS_GAME;
    Word(L"next");
    Keys({112, 107});
    EXPECT_EQ(Logic.CurrentStep, 2);
    EXPECT_FALSE(Logic.ProcessDebugInput());
  }
}

TEST_F(CCheatTest, ReloadReadsTheLogicFileAgainAndRestartsTheChapter) {
  StartAt(L"Step_003");
  testsupport::WriteFile(mTree.Path() / "DataLoc/Episodes/Chapter1.xml",
                         "<Episod Name=\"Chapter1\"><End Value=\"5\"/><Actions><Action Name=\"a_episod_start\">"
                         "<Open Type=\"Level\" par1=\"Back_1.xml\"/></Action></Actions>"
                         "<Back Name=\"Back_1.xml\"/></Episod>");
  Keys({112, 76});  // F1 + L
  EXPECT_EQ(Logic.EpisodInfos.at(L"Chapter1").End, 5);
  EXPECT_EQ(Logic.CurrentStep, 2);
  EXPECT_EQ(Logic.State, LS_EPISOD);
  EXPECT_EQ(mCurrentUser.Progress.End, 5);
  EXPECT_EQ(mCurrentUser.Progress.Backs.size(), 1u);
}

TEST_F(CCheatTest, AFailedReloadIsReportedAndTheChapterRunsOn) {
  StartAt(L"Step_003");
  CBaseEpisod* running = Logic.Episod;
  std::filesystem::remove(mTree.Path() / "Data/Logic/logic.xml");
  EXPECT_FALSE(Logic.ReloadFromLogicXml());
  EXPECT_TRUE(Logged("Reload logic Data\\Logic\\logic.xml"));
  EXPECT_EQ(Logic.Episod, running);
  EXPECT_EQ(Logic.State, LS_EPISOD);
  EXPECT_EQ(Logic.EpisodInfos.size(), 3u);
}

TEST_F(CCheatTest, OtherWordsGoToTheRunningChapter) {
  StartAt(L"Step_003");
  Word(L"find all");
  EXPECT_EQ(Logic.CurrentStep, 2);
  EXPECT_FALSE(Logic.ExecDebugCommand({}));
  EXPECT_TRUE(Logic.ExecDebugCommand({L"unknown"}));
}

}  // namespace
