// The shared pieces of the puzzles: the place map's turns, swaps and
// scrambles, the timed move's clock and ends, and the pick pair.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Levels/Pieces/PickPair.h"
#include "Levels/Pieces/PlaceMap.h"
#include "Levels/Pieces/TimedMove.h"

namespace {

// Checks the puzzle pieces on their own, with no scene or core: the place map, the timed move and
// the pick pair are driven by direct calls. Layout lists the piece on each place in place order,
// so a solved map of five reads 0, 1, 2, 3, 4.
std::vector<int> Layout(const CPlaceMap& map) {
  std::vector<int> out;
  for (int p = 0; p < map.Count(); ++p) out.push_back(map.PieceAt(p));
  return out;
}

TEST(PlaceMap, TurnsCarryPiecesAlongTheCycleBothWays) {
  CPlaceMap map;
  map.Reset(5);
  const std::array<int, 3> cycle = {1, 3, 4};
  map.TurnForward(cycle);  // 1 -> 3 -> 4 -> 1
  EXPECT_EQ(Layout(map), (std::vector<int>{0, 4, 2, 1, 3}));
  map.TurnBack(cycle);
  EXPECT_TRUE(map.IsSolved());
  map.TurnBack(cycle);  // 3 -> 1, 4 -> 3, 1 -> 4
  EXPECT_EQ(Layout(map), (std::vector<int>{0, 3, 2, 4, 1}));
  EXPECT_EQ(map.PlaceOf(1), 4);
  EXPECT_EQ(map.PlaceOf(7), -1);
  // k turns of a k-cycle come back.
  map.TurnBack(cycle);
  // This is the third turn back in a row on a cycle of three places, so every piece is home again.
  map.TurnBack(cycle);
  EXPECT_TRUE(map.IsSolved());
}

TEST(PlaceMap, SwapsAndFixedScramblesAreUndoneInReverse) {
  CPlaceMap map;
  map.Reset(8);
  const std::array<std::array<int, 2>, 3> swaps = {{{0, 5}, {2, 7}, {5, 2}}};
  for (const auto& s : swaps) map.Swap(s[0], s[1]);
  EXPECT_FALSE(map.IsSolved());
  // The order matters because the third swap uses places 5 and 2, which the first two also touch;
  // replaying the swaps from first to last would leave the map unsolved.
  for (int i = 2; i >= 0; --i) map.Swap(swaps[i][0], swaps[i][1]);
  EXPECT_TRUE(map.IsSolved());
}

TEST(PlaceMap, MovesOffTheBoardChangeNothing) {
  CPlaceMap map;
  map.Set({2, 0, 1});
  // Place 1 exists and place 3 does not. The whole turn is refused, not just the half that falls
  // off the board.
  const std::array<int, 2> off = {1, 3};
  map.TurnForward(off);
  map.Swap(0, -1);
  map.Put(9, 0);
  EXPECT_EQ(Layout(map), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(map.PieceAt(3), -1);
  map.Reset(100);
  EXPECT_EQ(map.Count(), CPlaceMap::kMaxPlaces);
}

TEST(TimedMove, ALinearMoveEndsExactlyOnItsTargetInTheFrameItReachesOne) {
  CTimedMove move;
  EXPECT_FALSE(move.Advance(0.1f));
  move.Start({0, 0, 0}, {10, 0, -20}, 2.0f);  // half a second
  EXPECT_TRUE(move.IsMoving());
  EXPECT_FALSE(move.Advance(0.25f));
  EXPECT_FLOAT_EQ(move.Position().x, 5.0f);
  EXPECT_FLOAT_EQ(move.Position().z, -10.0f);
  EXPECT_TRUE(move.Advance(0.25f));
  EXPECT_FALSE(move.IsMoving());
  EXPECT_FLOAT_EQ(move.Position().x, 10.0f);
  EXPECT_FLOAT_EQ(move.Position().z, -20.0f);
}

TEST(TimedMove, EndRulesDifferOnlyAtExactlyOne) {
  CTimedMove at, past;
  // A rate of 1 from a start of 0.5 reaches exactly 1 after 0.5 s, with no rounding, so the two
  // end rules can be told apart.
  at.StartClock(1.0f, 0.5f);
  past.StartClock(1.0f, 0.5f, CTimedMove::EEasing::Linear, CTimedMove::EEnd::PastOne);
  EXPECT_TRUE(at.Advance(0.5f));
  EXPECT_FALSE(past.Advance(0.5f));
  EXPECT_FLOAT_EQ(past.Progress(), 1.0f);
  EXPECT_TRUE(past.Advance(0.01f));
}

TEST(TimedMove, TheEasedMoveStartsAndStopsSlowly) {
  CTimedMove move;
  // Each frame adds 1.5 / 60 = 0.025, so 40 frames come to 1.0001. The small head start keeps
  // rounding from leaving the sum just under 1 and costing another frame.
  move.Start({0, 0, 0}, {0, 0, 77}, 1.5f, 0.0001f, CTimedMove::EEasing::EaseInOutCos);
  int frames = 1;
  while (!move.Advance(1.0f / 60.0f)) {
    // The count includes the frame about to run, so at 11 ten frames have passed and progress is
    // 0.2501.
    if (++frames == 11) {  // progress a quarter
      EXPECT_NEAR(move.Position().z, 77.0f * (1.0f - 0.70710677f) / 2.0f, 0.05f);
    }
  }
  EXPECT_EQ(frames, 40);  // two thirds of a second at 60 frames a second
  EXPECT_FLOAT_EQ(move.Position().z, 77.0f);
}

TEST(PickPair, PicksFillInOrderAndALonelyFirstCanBeDropped) {
  CPickPair pair;
  EXPECT_TRUE(pair.Pick(4));
  pair.Drop(7);  // not the first: kept
  EXPECT_EQ(pair.First(), 4);
  pair.Drop(4);
  EXPECT_FALSE(pair.HasFirst());
  EXPECT_TRUE(pair.Pick(2));
  EXPECT_TRUE(pair.Pick(9));
  EXPECT_TRUE(pair.IsFull());
  EXPECT_FALSE(pair.Pick(5));
  pair.Drop(2);  // has a partner: kept
  EXPECT_EQ(pair.First(), 2);
  EXPECT_EQ(pair.Second(), 9);
  pair.Clear();
  EXPECT_FALSE(pair.HasFirst());
}

}  // namespace
