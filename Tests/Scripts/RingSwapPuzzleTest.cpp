// The ring picture swap: two picks of one ring exchange places by turning
// about the centre; pieces lock home; all 17 home completes.
#include <memory>

#include "Levels/Level_36_MG.h"
#include "Logic/SceneFactory.h"
#include "PuzzleFixture.h"

namespace {

using puzzletest::SObj;
using Level = puzzletest::TRecording<CLevel_36_MG>;

// Pads to the two digits the scene's names use: 5 gives "05", 12 gives "12".
std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

class RingSwapPuzzle : public puzzletest::PuzzleTest {
 protected:
  // The row's positions only keep the click meshes apart, 60 units from one piece to the next; the
  // tests read angles and directions instead. A failed load leaves SetUp before "a_back_start" is
  // sent.
  void SetUp() override {
    PuzzleTest::SetUp();
    std::vector<SObj> objects = {{"S_Podlojka", "", 0, 0, 5}};
    for (int n = 2; n <= 18; ++n) {
      const float x = -540.0f + 60.0f * n;
      objects.push_back({"S_Pazl_" + Two(n), "T_Pazl_" + Two(n), x, 0, 20});
      objects.push_back({"S_SelPazl_" + Two(n), "", x, 0, 20});
    }
    WriteScene("Data/Level", "Back_36_MG.xml", objects);
    ASSERT_TRUE(mLevel.LoadBack(L"Data\\Level\\Back_36_MG.xml"));
    mLevel.OnAction(L"a_back_start", 0);
  }
  // The piece of a number (02..18).
  CLevel_36_MG::SRingPiece& Piece(int number) {
    // Pieces holds the outer ring first, then the middle, then the inner: 11..18 at 0..7, 05..10
    // at 8..13, 02..04 at 14..16. So 12 is at 1, 07 at 10 and 03 at 15.
    const int index = number >= 11 ? number - 11 : number >= 5 ? 8 + number - 5 : 14 + number - 2;
    return mLevel.Pieces[index];
  }
  // The second wait outlasts the half-second turn, so the swap is over, and any lock made, when
  // this returns.
  void Swap(int a, int b) {
    Click(mLevel, "T_Pazl_" + Two(a), 0.05f);
    Click(mLevel, "T_Pazl_" + Two(b), 0.6f);
  }
  int Home() const {
    int n = 0;
    for (const auto& p : mLevel.Pieces) n += p.IsHome();
    return n;
  }

  Level mLevel;
};

TEST(RingSwapPuzzleFactory, TheSceneFileMakesTheClass) {
  std::unique_ptr<CBaseLevel> level(CreateLevel(L"Back_36_MG.xml"));
  EXPECT_NE(dynamic_cast<CLevel_36_MG*>(level.get()), nullptr);
}

TEST_F(RingSwapPuzzle, TheFixedScrambleLeavesNoPieceHome) {
  EXPECT_EQ(Home(), 0);
  // The inner ring's swaps (0, 1) then (0, 2): piece 02 stands at the third
  // place, 03 at the first, 04 at the second.
  EXPECT_FLOAT_EQ(Piece(2).Angle, Piece(4).HomeAngle);
  // Tracing the two swaps: the first puts 02 second and 03 first, the next trades 02 with 04.
  EXPECT_FLOAT_EQ(Piece(3).Angle, Piece(2).HomeAngle);
  // Its model turned with it: from home by (home - angle).
  const auto d = Piece(3).Model->GetDirection3D();
  // Cosine is even, so this checks how far the model turned but not which way.
  EXPECT_NEAR(d.x, std::cos(Piece(3).HomeAngle - Piece(3).Angle + 0.0f), 1e-5f);
}

TEST_F(RingSwapPuzzle, UndoingTheScrambleCompletesOnceAndLocksEveryPiece) {
  // Order matters only in the inner ring. Swapping 02 with 04 sends 04 home, then 02 with 03 sends
  // both home. With 02 and 03 first, 02 would lock at once and the swap with 04 could no longer
  // happen. The other pairs share no piece.
  mLevel.OnAction(L"a_start_mg_b36", 0);
  // Inner, middle, outer, each ring's swaps in reverse.
  const int swaps[][2] = {{2, 4}, {2, 3}, {5, 6}, {9, 8}, {7, 10}, {17, 12}, {15, 18}, {13, 16}, {11, 14}};
  for (const auto& s : swaps) {
    // Checked before each swap, so completion may come only after the ninth.
    EXPECT_EQ(mLevel.Count(L"a_Back_36_MG_complete"), 0);
    Swap(s[0], s[1]);
  }
  EXPECT_EQ(mLevel.Count(L"a_Back_36_MG_complete"), 1);
  EXPECT_EQ(Home(), 17);
  for (const auto& p : mLevel.Pieces) EXPECT_EQ(p.Active, 0);
  const auto before = Piece(11).Model->GetDirection3D();
  Swap(11, 12);
  EXPECT_EQ(mLevel.Count(L"a_Back_36_MG_complete"), 1);
  EXPECT_FLOAT_EQ(Piece(11).Model->GetDirection3D().x, before.x);
}

TEST_F(RingSwapPuzzle, ASwapTurnsBothPiecesTogetherForHalfASecond) {
  mLevel.OnAction(L"a_start_mg_b36", 0);
  Click(mLevel, "T_Pazl_11", 0.0f);
  EXPECT_EQ(Piece(11).Selected, 1);
  Click(mLevel, "T_Pazl_14", 0.2f);
  EXPECT_TRUE(Piece(11).IsTurning());
  EXPECT_TRUE(Piece(14).IsTurning());
  // The second pick stays selected while it turns; both selections clear when the turn ends.
  EXPECT_EQ(Piece(14).Selected, 1);
  Idle(mLevel, 0.3f);
  EXPECT_FALSE(Piece(11).IsTurning());
  EXPECT_EQ(Piece(11).Selected + Piece(14).Selected, 0);
  // Both came home and locked; their models face home again.
  EXPECT_EQ(Piece(11).Active + Piece(14).Active, 0);
  EXPECT_NEAR(Piece(14).Model->GetDirection3D().x, 1.0f, 1e-5f);
}

TEST_F(RingSwapPuzzle, PicksOutsideTheRingOnItselfOrOnALockedPieceDoNothing) {
  mLevel.OnAction(L"a_start_mg_b36", 0);
  // This pair undoes one swap of the scramble, so a single exchange sends both home.
  Swap(11, 14);  // both lock
  Click(mLevel, "T_Pazl_11", 0.05f);
  EXPECT_FALSE(mLevel.Selection.HasFirst());
  Click(mLevel, "T_Pazl_12", 0.05f);
  Click(mLevel, "T_Pazl_12", 0.05f);  // itself
  Click(mLevel, "T_Pazl_05", 0.05f);  // another ring
  Click(mLevel, "T_Pazl_14", 0.05f);  // locked
  // First() is an index into Pieces, so 1 is piece 12: the refused picks left the first pick
  // standing.
  EXPECT_EQ(mLevel.Selection.First(), 1);
  EXPECT_FALSE(Piece(12).IsTurning());
  // A valid partner ends the selection although neither piece gets home: 12 belongs with 17, and
  // 15 with 18.
  Click(mLevel, "T_Pazl_15", 0.6f);
  EXPECT_FALSE(mLevel.Selection.HasFirst());
  EXPECT_EQ(mLevel.Count(L"a_Back_36_MG_complete"), 0);
}

TEST_F(RingSwapPuzzle, SkipTurnsEveryPieceHomeInHalfASecondThenCompletes) {
  mLevel.OnAction(L"a_start_mg_b36", 0);
  mLevel.OnAction(L"a_skip", 0);
  int frames = 0;
  // The limit of 100 ends the loop if a piece never gets home, and the upper bound below then
  // fails.
  while (Home() < 17 && frames < 100) {
    Idle(mLevel, 1.0f / 120.0f);
    ++frames;
  }
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 31);
  for (const auto& p : mLevel.Pieces) EXPECT_EQ(p.Active, 0);
  EXPECT_EQ(mLevel.Count(L"a_Back_36_MG_complete"), 0);  // the frame after the last lock
  Idle(mLevel, 1.0f / 120.0f);
  EXPECT_EQ(mLevel.Count(L"a_Back_36_MG_complete"), 1);
  EXPECT_NEAR(Piece(2).Model->GetDirection3D().x, 1.0f, 1e-5f);
}

// The result is first minus second, brought within half a turn: 0.25 pi - 1.75 pi = -1.5 pi
// becomes 0.5 pi, while 0.25 pi needs no change.
TEST(RingSwapDifference, TheDifferenceTakesTheShorterWay) {
  const float pi = 3.14159265f;
  EXPECT_FLOAT_EQ(CLevel_36_MG::SwapDifference(0.25f * pi, 1.75f * pi), 0.5f * pi);
  EXPECT_FLOAT_EQ(CLevel_36_MG::SwapDifference(1.75f * pi, 0.25f * pi), -0.5f * pi);
  EXPECT_FLOAT_EQ(CLevel_36_MG::SwapDifference(0.5f * pi, 0.25f * pi), 0.25f * pi);
}

}  // namespace
