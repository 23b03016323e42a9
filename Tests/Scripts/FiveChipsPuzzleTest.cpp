// The five chips and two buttons close-up: each button's release turns its
// three places one step; every place with the kind it wants solves it.
#include <memory>

#include "Logic/SceneFactory.h"
#include "PuzzleFixture.h"
#include "Regions/Region_35_2.h"

namespace {

using puzzletest::SObj;
using Region = puzzletest::TRecording<CRegion_35_2>;

// Builds the close-up from a scene file with plain models and sends it the start action. The
// puzzle is loaded but not yet running, so a test that presses buttons first sends the action that
// starts it.
class FiveChipsPuzzle : public puzzletest::PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    std::vector<SObj> objects = {{"S_MebelStvorki", "", 0, 200, 100}};
    // The chips stand 100 apart, from x -200 for the first to 200 for the fifth. These points
    // become the five places.
    for (int i = 1; i <= 5; ++i) objects.push_back({"S_Fishka_0" + std::to_string(i), "", -300.0f + 100 * i, 0, 30});
    // Each button consists of three objects at one point: the button with its click area, the
    // selected look and the pushed look.
    for (int n = 1; n <= 2; ++n) {
      const std::string nn = "0" + std::to_string(n);
      const float x = n == 1 ? -200.0f : 200.0f;
      objects.push_back({"S_Knopka_" + nn, "T_Knopka_" + nn, x, -300, 30});
      objects.push_back({"S_SelKnopka_" + nn, "", x, -300, 30});
      objects.push_back({"S_PushKnopka_" + nn, "", x, -300, 30});
    }
    WriteScene("Data/Regions", "Back_35_reg_2.xml", objects);
    ASSERT_TRUE(mRegion.LoadBack(L"Data\\Regions\\Back_35_reg_2.xml"));
    mRegion.OnAction(L"a_back_start", 0);
  }
  void TearDown() override {
    // The game core of the buttons is static and outlives the region, so it is cleared before the
    // base takes its own objects down.
    CButton::SetGameCore(nullptr);
    PuzzleTest::TearDown();
  }
  // The 0.6 s give the chips time to arrive. A press that comes while they move is ignored, so a
  // shorter wait would lose turns.
  void Press(int button) { Click(mRegion, "T_Knopka_0" + std::to_string(button), 0.6f); }
  // Lists the kinds by place, not by chip. Two chips of one kind look the same here, just as they
  // do for the solution.
  std::vector<int> Kinds() const {
    std::vector<int> out;
    for (int p = 0; p < 5; ++p) out.push_back(mRegion.Chips[mRegion.Places.PieceAt(p)].Kind);
    return out;
  }

  Region mRegion;
};

TEST(FiveChipsPuzzleFactory, TheSceneFileMakesTheClass) {
  std::unique_ptr<CBaseRegion> region(CreateRegion(L"Back_35_reg_2.xml"));
  EXPECT_NE(dynamic_cast<CRegion_35_2*>(region.get()), nullptr);
}

TEST_F(FiveChipsPuzzle, TheStartSwapsTheOuterPairsAndWaitsForItsAction) {
  EXPECT_EQ(Kinds(), (std::vector<int>{0, 0, 1, 2, 2}));
  // Chip 4 has to stand where the scene file put chip 1, so the swap moves the models and not only
  // the bookkeeping.
  EXPECT_FLOAT_EQ(Model(mRegion, "S_Fishka_04")->GetPosition3D().x, PointOf("S_Fishka_01").x);
  Press(1);
  EXPECT_EQ(Kinds(), (std::vector<int>{0, 0, 1, 2, 2}));
  // With the flag set, the start of the scene alone sets the puzzle running and no start action is
  // needed.
  SetFlag(L"find", L"B35R2ActiveMG", 1);
  mRegion.OnAction(L"a_back_start", 0);
  EXPECT_EQ(mRegion.Running, 1);
}

TEST_F(FiveChipsPuzzle, TheKnownPressesSolveItOnce) {
  mRegion.OnAction(L"a_start_b35r2_mg", 0);
  // After these four presses the row is 1 2 2 0 0, one turn short. The fifth turns the first three
  // places into 2 2 1.
  for (int b : {1, 2, 1, 2}) Press(b);
  EXPECT_EQ(mRegion.Count(L"a_final_b35r2_mg"), 0);
  Press(1);
  EXPECT_EQ(mRegion.Count(L"a_final_b35r2_mg"), 1);
  EXPECT_EQ(Kinds(), (std::vector<int>{2, 2, 1, 0, 0}));
  // The solved puzzle no longer takes presses, so neither the row nor the count of the final
  // action changes.
  Press(2);
  EXPECT_EQ(Kinds(), (std::vector<int>{2, 2, 1, 0, 0}));
  EXPECT_EQ(mRegion.Count(L"a_final_b35r2_mg"), 1);
  // Every chip rests on its place's position.
  for (int p = 0; p < 5; ++p)
    EXPECT_FLOAT_EQ(mRegion.Chips[mRegion.Places.PieceAt(p)].Model->GetPosition3D().x, mRegion.PlacePositions[p].x);
}

TEST_F(FiveChipsPuzzle, AWrongOrderDoesNotSolve) {
  mRegion.OnAction(L"a_start_b35r2_mg", 0);
  for (int b : {2, 2, 1, 1, 2}) Press(b);
  EXPECT_EQ(mRegion.Count(L"a_final_b35r2_mg"), 0);
}

TEST_F(FiveChipsPuzzle, ATurnComesOnTheReleaseAndButtonsWaitForMovingChips) {
  mRegion.OnAction(L"a_start_b35r2_mg", 0);
  const qvxmath::Vec3 p = PointOf("T_Knopka_01");
  // The click is spelled out in three frames: the cursor arrives, the button goes down, the button
  // is released. Only the third turns the places, from 0 0 1 to 0 1 0, and the row changes at once
  // while the models still travel.
  Mouse(p);
  mRegion.OnUpdate(1.0f / 60.0f, mCursor.get());
  Mouse(p, true);
  mRegion.OnUpdate(1.0f / 60.0f, mCursor.get());
  EXPECT_EQ(Kinds(), (std::vector<int>{0, 0, 1, 2, 2}));
  Mouse(p, false, true);
  mRegion.OnUpdate(1.0f / 60.0f, mCursor.get());
  EXPECT_EQ(Kinds(), (std::vector<int>{0, 1, 0, 2, 2}));
  Click(mRegion, "T_Knopka_02", 0.6f);  // the chips are still on their way
  EXPECT_EQ(Kinds(), (std::vector<int>{0, 1, 0, 2, 2}));
}

TEST_F(FiveChipsPuzzle, TheSkipIsLeftToTheScripts) {
  mRegion.OnAction(L"a_start_b35r2_mg", 0);
  mRegion.OnAction(L"a_skip", 0);
  Idle(mRegion, 1.0f);
  EXPECT_EQ(Kinds(), (std::vector<int>{0, 0, 1, 2, 2}));
  // Skipping neither moves a chip nor ends the puzzle. It is the final action, sent by the
  // scripts, that stops it.
  EXPECT_EQ(mRegion.Running, 1);
  mRegion.OnAction(L"a_final_b35r2_mg", 0);
  EXPECT_EQ(mRegion.Running, 0);
}

}  // namespace
