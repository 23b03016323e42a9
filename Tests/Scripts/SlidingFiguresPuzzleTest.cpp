// The sliding animal figures: a figure next to the free place slides there;
// homes open doors; all eight home completes. A free place is taken as soon
// as a figure sets off toward it.
#include <cmath>
#include <memory>

#include "Levels/Level_50_MG1.h"
#include "Logic/SceneFactory.h"
#include "PuzzleFixture.h"

namespace {

using puzzletest::SObj;
using Level = puzzletest::TRecording<CLevel_50_MG1>;

const char* const kModels[8][3] = {{"S_Orel", "T_Orel", "S_SelOrel"},
                                   {"S_Medved", "T_Medved", "S_SelMedved"},
                                   {"S_Slon", "T_Slon", "S_SelSlon"},
                                   {"S_Kenguru", "T_Kenguru", "S_SleKenguru"},
                                   {"S_Kit", "T_Kit", "S_SelKit"},
                                   {"S_Pingvin", "T_Pingvin", "S_SelPingvin"},
                                   {"S_Verblyud", "T_Verblyud", "S_SelVerblyud"},
                                   {"S_Krokodil", "T_Krokodil", "S_SelKrokodil"}};

class SlidingFiguresPuzzle : public puzzletest::PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    std::vector<SObj> objects;
    for (int i = 0; i < 8; ++i) {
      const float a = i * 3.14159265f / 4.0f;
      const float x = std::round(300 * std::cos(a)), z = std::round(300 * std::sin(a));
      objects.push_back({kModels[i][0], kModels[i][1], x, z, 30});
      objects.push_back({kModels[i][2], "", x, z, 30});
    }
    WriteScene("Data/Level", "Back_50_MG1.xml", objects);
    ASSERT_TRUE(mLevel.LoadBack(L"Data\\Level\\Back_50_MG1.xml"));
    mLevel.OnAction(L"a_back_start", 0);
  }
  // A click on a figure where it stands now.
  void Slide(int figure, float settle = 0.45f) { ClickAt(mLevel, mLevel.Figures[figure].Position(), settle); }
  int PlaceOf(int figure) const {
    for (int p = 0; p < 9; ++p)
      if (mLevel.Places[p].Occupant == &mLevel.Figures[figure]) return p;
    return -1;
  }

  Level mLevel;
};

TEST(SlidingFiguresPuzzleFactory, TheSceneFileMakesTheClass) {
  std::unique_ptr<CBaseLevel> level(CreateLevel(L"Back_50_MG1.xml"));
  EXPECT_NE(dynamic_cast<CLevel_50_MG1*>(level.get()), nullptr);
}

TEST_F(SlidingFiguresPuzzle, TheStartLeavesTheNinthPlaceFreeAndNoFigureHome) {
  const int start[8] = {6, 2, 4, 1, 0, 3, 7, 5};
  for (int p = 0; p < 8; ++p) EXPECT_EQ(mLevel.Places[p].Occupant, &mLevel.Figures[start[p]]) << p;
  EXPECT_EQ(mLevel.Places[8].Occupant, nullptr);
  EXPECT_FLOAT_EQ(mLevel.Places[8].Position.x, -92.0f);
  for (const auto& f : mLevel.Figures) EXPECT_FALSE(f.AtHome());
  EXPECT_EQ(mLevel.Figures[6].Id, 8);
  EXPECT_EQ(mLevel.Figures[7].Id, 7);
}

// A shortest solution (found by a search over the graph) completes once,
// on the frame the eighth figure lands, after its door opens.
TEST_F(SlidingFiguresPuzzle, AShortestSolutionCompletesOnce) {
  mLevel.OnAction(L"a_start_b50mg", 0);
  const int moves[29] = {3, 0, 1, 4, 2, 7, 1, 0, 3, 5, 6, 7, 1, 0, 4, 2, 1, 0, 4, 3, 5, 6, 7, 0, 1, 2, 3, 4, 6};
  for (int m : moves) {
    EXPECT_EQ(mLevel.Count(L"a_Back_50_MG1_complete"), 0);
    Slide(m);
  }
  EXPECT_EQ(mLevel.Count(L"a_Back_50_MG1_complete"), 1);
  EXPECT_EQ(mLevel.HomeCount, 8);
  ASSERT_GE(mLevel.Ran.size(), 2u);
  EXPECT_EQ(mLevel.Ran[mLevel.Ran.size() - 2], L"a_open_door_b50mg_08");
  Slide(4);
  EXPECT_EQ(PlaceOf(4), 4);
}

TEST_F(SlidingFiguresPuzzle, OnlyAFigureNextToTheFreePlaceMoves) {
  mLevel.OnAction(L"a_start_b50mg", 0);
  Slide(6);  // the camel stands on place 0, whose neighbours 1 and 7 are taken
  EXPECT_EQ(PlaceOf(6), 0);
  Slide(3);  // the kangaroo on place 5, next to the free place 8
  EXPECT_EQ(PlaceOf(3), 8);
  EXPECT_EQ(mLevel.Places[5].Occupant, nullptr);
}

TEST_F(SlidingFiguresPuzzle, LeavingHomeClosesTheDoorAndComingBackOpensIt) {
  mLevel.OnAction(L"a_start_b50mg", 0);
  // All but the last move of the solution: the camel's home is free, and
  // the whale next to it stands at home.
  for (int m : {3, 0, 1, 4, 2, 7, 1, 0, 3, 5, 6, 7, 1, 0, 4, 2, 1, 0, 4, 3, 5, 6, 7, 0, 1, 2, 3, 4}) Slide(m);
  const int whale = 4;
  ASSERT_TRUE(mLevel.Figures[whale].AtHome());
  mLevel.Ran.clear();
  Slide(whale);
  Slide(whale);
  EXPECT_EQ(mLevel.Ran, (std::vector<std::wstring>{L"a_close_door_b50mg_05", L"a_open_door_b50mg_05"}));
}

TEST_F(SlidingFiguresPuzzle, TwoFiguresNeverSetOffForOneFreePlace) {
  mLevel.OnAction(L"a_start_b50mg", 0);
  // The kangaroo (place 5) and the crocodile (place 6) both touch place 8.
  Slide(3, 0.05f);
  Slide(7, 0.6f);
  EXPECT_EQ(PlaceOf(3), 8);
  EXPECT_EQ(PlaceOf(7), 6);
  EXPECT_FLOAT_EQ(mLevel.Figures[7].Position().x, mLevel.Places[6].Position.x);
}

TEST_F(SlidingFiguresPuzzle, SkipStopsThePuzzleForTheScripts) {
  mLevel.OnAction(L"a_start_b50mg", 0);
  mLevel.OnAction(L"a_skip", 0);
  Slide(3);
  EXPECT_EQ(PlaceOf(3), 5);
  EXPECT_EQ(mLevel.State, CLevel_50_MG1::STATE_SKIPPED);
}

}  // namespace
