// The turning column sections: a click turns a section a quarter in four
// frames of 12.5 a second; a column with every section at frame 0 runs its
// action; the skip turns the rest home.
#include <memory>

#include "Levels/Level_25.h"
#include "Logic/SceneFactory.h"
#include "PuzzleFixture.h"

namespace {

using puzzletest::SObj;
using Level = puzzletest::TRecording<CLevel_25>;

std::string Area(int column, int section) {
  return "TM_ST" + std::to_string(column) + "_Sec_" + std::to_string(section);
}

// Builds four columns of four sections. Sections is indexed column by column from 0, so Area(c, s)
// belongs to Sections[4 * (c - 1) + s - 1]; Area(1, 3) is Sections[2].
class ColumnSectionsPuzzle : public puzzletest::PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    std::vector<SObj> objects = {{"S_MebelPalm2", "", 0, 400, 20}};
    for (int c = 1; c <= 4; ++c)
      for (int s = 1; s <= 4; ++s) {
        const float x = -300.0f + 150 * (c - 1), z = 200.0f - 100 * (s - 1);
        objects.push_back({"", Area(c, s), x, z, 30});
        // Each section has sixteen models on one spot, one for each frame of a full turn. The
        // names count from 01, while Current counts from 0.
        for (int f = 1; f <= 16; ++f) {
          const std::string ff = (f < 10 ? "0" : "") + std::to_string(f);
          objects.push_back({"S_ST" + std::to_string(c) + "_Sec_" + std::to_string(s) + "_" + ff, "", x, z, 30});
        }
      }
    WriteScene("Data/Level", "Back_25.xml", objects);
    ASSERT_TRUE(mLevel.LoadBack(L"Data\\Level\\Back_25.xml"));
    // The flag must be set before a_back_start: without it the level treats the columns as already
    // complete, as a later test shows.
    SetFlag(L"find", L"B25_MG_not_complite", 1);
    mLevel.OnAction(L"a_back_start", 0);
  }
  void Turn(int column, int section, int times) {
    // A quarter turn is four frames at 12.5 a second, or 0.32 s, so 0.4 s lets it end before the
    // next click, which a turning section would ignore.
    for (int i = 0; i < times; ++i) Click(mLevel, Area(column, section), 0.4f);
  }
  int Wins() const {
    int n = 0;
    // rfind with position 0 matches only at the start of the name, so this counts the win actions
    // of all columns, repeats included.
    for (const auto& a : mLevel.Ran) n += a.rfind(L"B25_win_column_", 0) == 0;
    return n;
  }

  Level mLevel;
};

TEST(ColumnSectionsPuzzleFactory, TheSceneFileMakesTheClass) {
  std::unique_ptr<CBaseLevel> level(CreateLevel(L"Back_25.xml"));
  EXPECT_NE(dynamic_cast<CLevel_25*>(level.get()), nullptr);
}

TEST_F(ColumnSectionsPuzzle, TheUnsolvedStartShowsTheTableAndWaitsForTheGame) {
  const int frames[16] = {0, 4, 8, 12, 12, 0, 4, 8, 8, 12, 0, 4, 4, 8, 12, 0};
  for (int k = 0; k < 16; ++k) EXPECT_EQ(mLevel.Sections[k].Current, frames[k]) << k;
  // The game has not been started yet, so this click must leave the section at frame 4.
  Turn(1, 2, 1);
  EXPECT_EQ(mLevel.Sections[1].Current, 4);
}

TEST_F(ColumnSectionsPuzzle, EachColumnRunsItsActionOnceWhenItsSectionsAreHome) {
  mLevel.OnAction(L"B25_MG_start_game", 0);
  // A section at frame f needs (16 - f) / 4 quarter turns.
  Turn(1, 2, 3);
  Turn(1, 3, 2);
  EXPECT_EQ(Wins(), 0);
  Turn(1, 4, 1);
  EXPECT_EQ(mLevel.Ran, (std::vector<std::wstring>{L"B25_win_column_1"}));
  Turn(1, 1, 1);  // a solved column takes no clicks
  EXPECT_EQ(mLevel.Sections[0].Current, 0);
  Turn(2, 1, 1);
  Turn(2, 3, 3);
  Turn(2, 4, 2);
  Turn(3, 1, 2);
  Turn(3, 2, 1);
  Turn(3, 4, 3);
  Turn(4, 1, 3);
  Turn(4, 2, 2);
  EXPECT_EQ(Wins(), 3);
  Turn(4, 3, 1);
  EXPECT_EQ(mLevel.Ran, (std::vector<std::wstring>{L"B25_win_column_1", L"B25_win_column_2", L"B25_win_column_3",
                                                   L"B25_win_column_4"}));
}

TEST_F(ColumnSectionsPuzzle, AWrongCountOfTurnsLeavesTheColumnOpen) {
  mLevel.OnAction(L"B25_MG_start_game", 0);
  // These are six clicks, as many as the right solution, but shared out wrongly: section 2 goes
  // from 4 to 12 and section 3 from 8 past 16 to 4. Only section 4 gets home.
  Turn(1, 2, 2);
  Turn(1, 3, 3);
  Turn(1, 4, 1);
  EXPECT_EQ(Wins(), 0);
}

TEST_F(ColumnSectionsPuzzle, ATurningSectionTakesNoClickButItsNeighboursDo) {
  mLevel.OnAction(L"B25_MG_start_game", 0);
  Click(mLevel, Area(1, 2), 0.05f);
  Click(mLevel, Area(1, 2), 0.05f);  // still turning
  Click(mLevel, Area(1, 3), 0.4f);   // at the same time
  // Section 2 went from 4 to 8, a single quarter, so its second click was dropped and not queued.
  EXPECT_EQ(mLevel.Sections[1].Current, 8);
  EXPECT_EQ(mLevel.Sections[2].Current, 12);
}

TEST_F(ColumnSectionsPuzzle, WithoutTheNotCompleteFlagStartingCompletesEveryColumn) {
  mCurrentUser = SUserInfo();
  mLevel.OnAction(L"a_back_start", 0);
  mLevel.OnAction(L"B25_MG_start_game", 0);
  Idle(mLevel, 1.0f / 60.0f);
  EXPECT_EQ(Wins(), 4);
}

TEST_F(ColumnSectionsPuzzle, SkipTurnsTheRestHomeIgnoringClicks) {
  mLevel.OnAction(L"B25_MG_start_game", 0);
  mLevel.OnAction(L"a_skip", 0);
  // This section is already home. Had the click been taken, the 0.1 s that follows is longer than
  // one 0.08 s tick and would show it off frame 0.
  Click(mLevel, Area(1, 1), 0.0f);
  Idle(mLevel, 0.1f);
  EXPECT_EQ(mLevel.Sections[0].Current, 0);
  // Three turns, ten ticks apart, bring the farthest sections home.
  Idle(mLevel, 2.5f);
  // Sections that start at frame 4 need three turns: thirty ticks of 0.08 s make 2.4 s, within the
  // time run so far.
  EXPECT_EQ(Wins(), 4);
  for (const auto& s : mLevel.Sections) EXPECT_EQ(s.Current, 0);
}

TEST_F(ColumnSectionsPuzzle, TheTickerKeepsTwelveAndAHalfFramesASecondAtAnyFrameRate) {
  for (float fps : {60.0f, 144.0f, 50.0f, 75.0f}) {
    mLevel.OnAction(L"a_back_start", 0);
    // Four seconds at 12.5 ticks a second make 50. At 60 fps a tick lasts 4.8 frames, so the
    // remainder has to carry over: dropping it would give a tick every 5 frames, 48 in all,
    // outside the tolerance of 1.
    for (int i = 0; i < static_cast<int>(4 * fps); ++i) mLevel.OnUpdate(1.0f / fps, nullptr);
    EXPECT_NEAR(mLevel.Ticks, 50, 1) << fps;
  }
}

}  // namespace
