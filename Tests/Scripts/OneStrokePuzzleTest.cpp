// The one-stroke puzzle: sixteen buttons, 32 segments; a walk along
// undrawn segments draws them, and the walk that draws all 32 wins. The
// reset clears the drawing; the skip lets the scripts' timer draw the
// circuit step by step.
#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "Levels/Level_17_MG.h"
#include "Logic/SceneFactory.h"
#include "PuzzleFixture.h"

namespace {

using puzzletest::SObj;
using Level = puzzletest::TRecording<CLevel_17_MG>;

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

class OneStrokePuzzle : public puzzletest::PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    std::vector<SObj> objects = {{"S_Reset", "", 400, 0, 30}, {"S_ResetSel", "TM_B17MGResetSel", 400, 0, 30}};
    for (int b = 1; b <= 16; ++b)
      objects.push_back({"S_SelKnopka_" + Two(b), "T_Knopka_" + Two(b), ((b - 1) % 4) * 100.0f - 150.0f,
                         ((b - 1) / 4) * 100.0f - 150.0f, 30});
    for (const auto& s : CLevel_17_MG::kSegmentEnds)
      objects.push_back({"S_Segment_" + std::to_string(s[0]) + "T" + std::to_string(s[1]), "", -600, -600, 5});
    WriteScene("Data/Level", "Back_17_MG.xml", objects);
    ASSERT_TRUE(mLevel.LoadBack(L"Data\\Level\\Back_17_MG.xml"));
    mLevel.Load(1);
    mLevel.OnAction(L"a_back_start", 0);
  }
  void TearDown() override {
    mLevel.UnLoad(3);
    PuzzleTest::TearDown();
  }
  void Press(int button) { Click(mLevel, "T_Knopka_" + Two(button), 0.05f); }
  bool Refused() const { return qvxcore::LogContains(qvxcore::ELogLevel::Error, L"17_Tuda_nelzya_proiti"); }
  int Wins() const { return mLevel.Count(L"Back_17_MG_a_start_final_effect"); }

  Level mLevel;
};

TEST(OneStrokePuzzleFactory, TheSceneFileMakesTheClass) {
  std::unique_ptr<CBaseLevel> level(CreateLevel(L"back_17_mg.XML"));
  EXPECT_NE(dynamic_cast<CLevel_17_MG*>(level.get()), nullptr);
}

// The tables agree: every button has exactly four segments, whose other
// ends are its neighbours, and the skip's circuit walks each segment once
// and ends where it began.
TEST(OneStrokeTables, TheNeighboursAreTheSegmentsAndTheCircuitIsEulerian) {
  for (int b = 0; b < CLevel_17_MG::kButtons; ++b) {
    std::multiset<int> ends;
    for (const auto& s : CLevel_17_MG::kSegmentEnds) {
      if (s[0] == b + 1) ends.insert(s[1]);
      if (s[1] == b + 1) ends.insert(s[0]);
    }
    EXPECT_EQ(ends,
              std::multiset<int>(std::begin(CLevel_17_MG::kNeighbours[b]), std::end(CLevel_17_MG::kNeighbours[b])))
        << "button " << b + 1;
  }
  std::set<int> walked;
  const int* path = CLevel_17_MG::kSolution;
  for (int i = 1; i < CLevel_17_MG::kSolutionLength; ++i) {
    const int s = CLevel_17_MG::FindSegment(path[i - 1] - 1, path[i] - 1);
    ASSERT_GE(s, 0) << "step " << i;
    EXPECT_TRUE(walked.insert(s).second) << "segment " << s << " twice";
  }
  EXPECT_EQ(walked.size(), 32u);
  EXPECT_EQ(path[0], path[CLevel_17_MG::kSolutionLength - 1]);
}

TEST(OneStrokeTables, FindSegmentTellsWhichEndIsWrong) {
  const struct {
    int a, b, expected;
  } cases[] = {{9, 1, 0},   {1, 9, 0},   {15, 0, 31}, {0, 15, 31}, {-1, 3, -1},
               {16, 3, -1}, {3, -1, -2}, {3, 16, -2}, {0, 1, -3},  {4, 4, -3}};
  for (const auto& c : cases) EXPECT_EQ(CLevel_17_MG::FindSegment(c.a, c.b), c.expected) << c.a << "," << c.b;
}

TEST(OneStrokeTables, FadersRiseByTheirTargetAndFallUnlessKept) {
  CLevel_17_MG::SFaderList list(3);
  list.Target = {1.0f, 0.2f, 0.0f};
  list.Alpha = {0.0f, 0.0f, 1.0f};
  list.Update(0.1f, 0);  // 0.4 a step
  EXPECT_FLOAT_EQ(list.Alpha[0], 0.4f);
  EXPECT_FLOAT_EQ(list.Alpha[1], 0.08f);  // a rise is scaled by its target
  EXPECT_FLOAT_EQ(list.Alpha[2], 0.6f);
  list.Update(1.0f, 3);  // item 3 is kept
  EXPECT_FLOAT_EQ(list.Alpha[0], 1.0f);
  EXPECT_FLOAT_EQ(list.Alpha[1], 0.2f);
  EXPECT_FLOAT_EQ(list.Alpha[2], 0.6f);
}

TEST_F(OneStrokePuzzle, WaitsForItsFlagOrTheStartAction) {
  Press(16);
  EXPECT_EQ(mLevel.CurrentButton(), -1);
  // The rune used and the second ruby not: still only its own flag counts.
  SetFlag(L"push", L"B17Runa", 3);
  mLevel.OnAction(L"a_back_start", 0);
  EXPECT_EQ(mLevel.Active, 0);
  SetFlag(L"find", L"B18MG_in_work", SADANIE_OPEN);
  mLevel.OnAction(L"a_back_start", 0);
  EXPECT_EQ(mLevel.Active, 1);
  Press(16);
  EXPECT_EQ(mLevel.CurrentButton(), 16);
}

TEST_F(OneStrokePuzzle, TheFirstClickPicksAndTheCircuitWinsOnce) {
  mLevel.OnAction(L"Back_17_MG_a_start_minigame", 0);
  Press(16);
  EXPECT_EQ(mLevel.CurrentButton(), 16);
  EXPECT_EQ(mLevel.DrawnSegments(), 0);
  // The four ways on from 16 are hinted.
  for (int n : CLevel_17_MG::kNeighbours[15])
    EXPECT_FLOAT_EQ(mLevel.Segments->Target[CLevel_17_MG::FindSegment(15, n - 1)], 0.2f) << n;
  for (int i = 1; i < CLevel_17_MG::kSolutionLength; ++i) {
    EXPECT_EQ(Wins(), 0) << "step " << i;
    Press(CLevel_17_MG::kSolution[i]);
    EXPECT_EQ(mLevel.DrawnSegments(), i) << "step " << i;
  }
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(mLevel.Active, 0);
  EXPECT_FALSE(Refused());
  Press(1);
  EXPECT_EQ(Wins(), 1);
}

// Every refused step leaves the drawing and the current button as they were.
TEST_F(OneStrokePuzzle, IllegalStepsAreRefusedAndChangeNothing) {
  mLevel.OnAction(L"Back_17_MG_a_start_minigame", 0);
  Press(16);
  Press(4);  // draws 16-4
  const struct {
    int button;
    const char* why;
  } cases[] = {{4, "the current button itself"},
               {16, "back along the drawn segment"},
               {6, "not a neighbour"},
               {1, "two segments away"}};
  for (const auto& c : cases) {
    const std::vector<float> before = mLevel.Segments->Target;
    Press(c.button);
    EXPECT_EQ(mLevel.CurrentButton(), 4) << c.why;
    EXPECT_EQ(mLevel.Segments->Target, before) << c.why;
  }
  EXPECT_EQ(mLevel.DrawnSegments(), 1);
}

TEST_F(OneStrokePuzzle, ARefusedStepPlaysItsSound) {
  mLevel.OnAction(L"Back_17_MG_a_start_minigame", 0);
  Press(16);
  EXPECT_FALSE(Refused());
  Press(6);
  EXPECT_TRUE(Refused());
}

// A walk that gets stuck: 16-4-9-16 leaves 16 with one way on, 15; after
// 15-1-16 none is left, and only the reset helps.
TEST_F(OneStrokePuzzle, AStuckWalkIsUndoneOnlyByTheReset) {
  mLevel.OnAction(L"Back_17_MG_a_start_minigame", 0);
  for (int b : {16, 4, 9, 16, 15, 1, 16}) Press(b);
  EXPECT_EQ(mLevel.DrawnSegments(), 6);
  for (int n : CLevel_17_MG::kNeighbours[15]) {
    Press(n);
    EXPECT_EQ(mLevel.CurrentButton(), 16);
  }
  Click(mLevel, "TM_B17MGResetSel", 0.05f);
  EXPECT_EQ(mLevel.DrawnSegments(), 0);
  EXPECT_EQ(mLevel.CurrentButton(), -1);
  EXPECT_EQ(mLevel.FirstClickSound, 1);
  Press(3);
  EXPECT_EQ(mLevel.CurrentButton(), 3);
  EXPECT_EQ(mLevel.DrawnSegments(), 0);
}

// The skip locks the player out; each timer call of the scripts makes one
// step: the first picks 16, the next 32 draw the circuit, the 34th wins.
TEST_F(OneStrokePuzzle, TheSkipDrawsTheCircuitStepByStepAndWins) {
  mLevel.OnAction(L"Back_17_MG_a_start_minigame", 0);
  Press(3);
  Press(10);
  mLevel.OnAction(L"a_skip", 0);
  EXPECT_EQ(mLevel.DrawnSegments(), 0);
  EXPECT_EQ(mLevel.Count(L"Back_17_MG_a_start_timer"), 1);
  Press(7);
  EXPECT_EQ(mLevel.CurrentButton(), -1);  // the player's clicks are ignored
  mLevel.OnAction(L"Back_17_MG_put_win", 0);
  EXPECT_EQ(mLevel.CurrentButton(), 16);
  EXPECT_EQ(mLevel.DrawnSegments(), 0);
  for (int step = 1; step <= 32; ++step) {
    mLevel.OnAction(L"Back_17_MG_put_win", 0);
    EXPECT_EQ(mLevel.DrawnSegments(), step);
  }
  EXPECT_EQ(Wins(), 0);
  EXPECT_EQ(mLevel.Count(L"Back_17_MG_a_start_timer"), 34);
  mLevel.OnAction(L"Back_17_MG_put_win", 0);
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(mLevel.Count(L"Back_17_MG_a_start_timer"), 34);  // no timer after the win
  EXPECT_FALSE(Refused());
}

// After the win the drawing fades out in waves, the last at 3.2 s.
TEST_F(OneStrokePuzzle, TheDrawingFadesOutInWavesAfterTheWin) {
  mLevel.OnAction(L"a_skip", 0);
  for (int i = 0; i < 34; ++i) mLevel.OnAction(L"Back_17_MG_put_win", 0);
  ASSERT_EQ(Wins(), 1);
  EXPECT_EQ(mLevel.FinalEffect, 1);
  Idle(mLevel, 2.4f);
  EXPECT_FLOAT_EQ(mLevel.Segments->Target[14], 0.0f);
  EXPECT_FLOAT_EQ(mLevel.Segments->Target[6], 1.0f);
  EXPECT_FLOAT_EQ(mLevel.Segments->Target[4], 1.0f);
  Idle(mLevel, 0.7f);
  EXPECT_FLOAT_EQ(mLevel.Segments->Target[6], 0.0f);
  EXPECT_FLOAT_EQ(mLevel.Segments->Target[4], 1.0f);
  EXPECT_EQ(mLevel.FinalEffect, 1);
  Idle(mLevel, 0.5f);
  EXPECT_EQ(mLevel.DrawnSegments(), 0);
  EXPECT_EQ(mLevel.FinalEffect, 0);
  EXPECT_FLOAT_EQ(mLevel.Segments->Alpha[4], 0.0f);
}

TEST_F(OneStrokePuzzle, DrawsSegmentsAtTheirAnchorAndButtonsBeforeTheReset) {
  mLevel.OnAction(L"Back_17_MG_a_start_minigame", 0);
  Press(16);
  Press(4);
  const float lit = mLevel.Buttons->Alpha[3];
  EXPECT_GT(lit, 0.0f);
  Idle(mLevel, 0.5f);
  const int s = CLevel_17_MG::FindSegment(15, 3);
  EXPECT_FLOAT_EQ(mLevel.Segments->Alpha[s], 1.0f);
  EXPECT_FLOAT_EQ(mLevel.Buttons->Alpha[3], lit);                                  // the current button does not fade
  EXPECT_FLOAT_EQ(mLevel.Buttons->Alpha[15], 0.0f);                                // the one left behind fades
  EXPECT_FLOAT_EQ(mLevel.Segments->Alpha[CLevel_17_MG::FindSegment(3, 8)], 0.2f);  // a hint
}

}  // namespace
