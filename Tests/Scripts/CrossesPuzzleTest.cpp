// The rotating crosses: a cross's release turns it a quarter and carries its
// four chips one place round; pairs of colours in order win.
#include <memory>

#include "Levels/Level_27_MG1.h"
#include "Logic/SceneFactory.h"
#include "PuzzleFixture.h"

namespace {

using puzzletest::SObj;
using Level = puzzletest::TRecording<CLevel_27_MG1>;

// Pads a single digit only; the numbers used here stop at 8.
std::string Two(int n) { return "0" + std::to_string(n); }

class CrossesPuzzle : public puzzletest::PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    std::vector<SObj> objects;
    // Places in two rows: place 2c and 2c + 1 on top, the cross between.
    for (int i = 0; i < 8; ++i) {
      // i / 2 is an integer division, so places 2k and 2k + 1 share column k, the even one above
      // and the odd one below. Cross c sits between columns c and c + 1 and holds places 2c to 2c
      // + 3, so neighbouring crosses share two places.
      const float x = -300.0f + 120.0f * (i / 2) + (i % 2 ? 0.0f : -1.0f);
      const float z = i % 2 ? -60.0f : 60.0f;
      objects.push_back({"S_Fishka_" + Two(i + 1), "", x, z, 20});
      objects.push_back({"S_EffectFishka_" + Two(i + 1), "", x, z, 20});
    }
    for (int c = 1; c <= 3; ++c) {
      const float x = -240.0f + 120.0f * (c - 1);
      for (const char* m : {"S_Krest_", "S_TenKresta_", "S_Shesternya_", "S_TenShesterni_", "S_EffectCentr_"})
        objects.push_back({m + Two(c), "", x, 0, 15});
      objects.push_back({"", "T_Shesternya_" + Two(c), x, -400, 30});
    }
    WriteScene("Data/Level", "Back_27_MG1.xml", objects);
    ASSERT_TRUE(mLevel.LoadBack(L"Data\\Level\\Back_27_MG1.xml"));
    mLevel.OnAction(L"a_back_start", 0);
  }
  // cross counts from 0 and the scene names from 1. The 0.6 s lets the turn finish, as a click
  // during a turn is ignored.
  void Turn(int cross) { Click(mLevel, "T_Shesternya_" + Two(cross + 1), 0.6f); }
  // Lists which chip lies on each place, both counted from 0.
  std::vector<int> Layout() const {
    std::vector<int> out;
    for (int p = 0; p < 8; ++p) out.push_back(mLevel.Places.PieceAt(p));
    return out;
  }

  Level mLevel;
};

TEST(CrossesPuzzleFactory, TheSceneFileMakesTheClass) {
  std::unique_ptr<CBaseLevel> level(CreateLevel(L"BACK_27_MG1.xml"));
  EXPECT_NE(dynamic_cast<CLevel_27_MG1*>(level.get()), nullptr);
}

TEST_F(CrossesPuzzle, TheStartIsTheFixedScrambleAndWaitsForTheLockPart) {
  EXPECT_EQ(Layout(), (std::vector<int>{2, 6, 7, 1, 4, 0, 5, 3}));
  // Place 0 holds chip 2, so the model numbered 03 stands where the scene file put 01.
  EXPECT_FLOAT_EQ(Model(mLevel, "S_Fishka_03")->GetPosition3D().x, PointOf("S_Fishka_01").x);
  // The puzzle is not active yet, so this turn must change nothing. The flag value 3 then makes
  // a_back_start activate it without the start action.
  Turn(0);
  EXPECT_EQ(Layout(), (std::vector<int>{2, 6, 7, 1, 4, 0, 5, 3}));
  SetFlag(L"push", L"B27ZamokPart", 3);
  mLevel.OnAction(L"a_back_start", 0);
  EXPECT_EQ(mLevel.Active, 1);
}

TEST_F(CrossesPuzzle, TheStartActionOpensThePuzzleHalfASecondLater) {
  mLevel.OnAction(L"B27_MG1_start", 0);
  Idle(mLevel, 0.45f);
  EXPECT_EQ(mLevel.Active, 0);
  Idle(mLevel, 0.1f);
  EXPECT_EQ(mLevel.Active, 1);
}

TEST_F(CrossesPuzzle, TheKnownTurnsWinOnceInTheFrameAfterTheLastTurn) {
  mLevel.OnAction(L"B27_MG1_start", 0);
  Idle(mLevel, 0.6f);
  // From the scramble these turns lead to 0 1 2 3 6 4 7 5, where the first four places are right
  // but the rest are not. The last turn of cross 2 moves only places 4 to 7 and puts them in
  // order.
  for (int c : {1, 2, 0, 0, 1}) Turn(c);
  EXPECT_EQ(mLevel.Count(L"B27_MG1_winning"), 0);
  Turn(2);
  EXPECT_EQ(mLevel.Count(L"B27_MG1_winning"), 1);
  EXPECT_TRUE(mLevel.IsSolved());
  // Every cross took its quarter turns and rests on a whole step.
  EXPECT_EQ(mLevel.Crosses[0].Step, 2);
  // Cross 0 was turned twice, which makes a half turn and points its direction the opposite way.
  EXPECT_NEAR(Model(mLevel, "S_Krest_01")->GetDirection3D().x, -1.0f, 1e-5f);
  Turn(1);
  EXPECT_EQ(mLevel.Count(L"B27_MG1_winning"), 1);
  EXPECT_TRUE(mLevel.IsSolved());
}

TEST_F(CrossesPuzzle, AWrongOrderDoesNotWinAndChipsRestOnTheirPlaces) {
  // Setting Active directly opens the puzzle without the start action and its half-second delay.
  mLevel.Active = 1;
  for (int c : {2, 1, 0, 0, 2, 1}) Turn(c);
  EXPECT_EQ(mLevel.Count(L"B27_MG1_winning"), 0);
  for (int p = 0; p < 8; ++p) {
    // Places maps a place to its chip, so this checks that the drawn positions agree with the
    // logical layout after several turns.
    const auto pos = mLevel.Chips[mLevel.Places.PieceAt(p)].Chip->GetPosition3D();
    EXPECT_FLOAT_EQ(pos.x, mLevel.Homes[p].x) << p;
    EXPECT_FLOAT_EQ(pos.z, mLevel.Homes[p].z) << p;
  }
}

TEST_F(CrossesPuzzle, AClickDuringATurnIsIgnored) {
  mLevel.Active = 1;
  Click(mLevel, "T_Shesternya_02", 0.1f);
  // Crosses 0 and 1 share places 2 and 3, so a turn of one blocks a click on the other as well.
  Click(mLevel, "T_Shesternya_01", 0.6f);
  std::vector<int> expected = {2, 6, 7, 1, 4, 0, 5, 3};
  // Cross 1 (places 2, 3, 5, 4 in turning order): each place takes the
  // chip of the next.
  expected[2] = 1, expected[3] = 0, expected[5] = 4, expected[4] = 7;
  EXPECT_EQ(Layout(), expected);
}

TEST_F(CrossesPuzzle, TheArcBulgesSidewaysAtTheMiddleOnly) {
  const qvxmath::Vec3 a(100, 0, 0), b(0, 0, 0);
  // The path runs from b at 0 to a at 1, the reverse of the argument order. The last argument
  // scales the bulge by the distance: 0.2 of 100 gives 20 at the middle.
  EXPECT_FLOAT_EQ(CLevel_27_MG1::Arc(a, b, 0, 0.2f).x, 0);
  EXPECT_FLOAT_EQ(CLevel_27_MG1::Arc(a, b, 1, 0.2f).x, 100);
  EXPECT_NEAR(CLevel_27_MG1::Arc(a, b, 1, 0.2f).z, 0, 1e-4f);
  EXPECT_FLOAT_EQ(CLevel_27_MG1::Arc(a, b, 0.5f, 0.2f).z, 20);
  EXPECT_FLOAT_EQ(CLevel_27_MG1::Arc(a, b, 0.5f, 0).z, 0);
}

TEST_F(CrossesPuzzle, SkipDuringATurnWaitsThenGathersAndWinsOnce) {
  mLevel.Active = 1;
  Click(mLevel, "T_Shesternya_01", 0.1f);
  mLevel.OnAction(L"a_skip", 0);
  // The skip is remembered while the cross is still turning and starts only when the chips have
  // landed.
  EXPECT_EQ(mLevel.Skipping, 0);
  Idle(mLevel, 0.5f);
  EXPECT_EQ(mLevel.Skipping, 1);
  Idle(mLevel, 3.0f);
  EXPECT_EQ(mLevel.Skipping, 0);
  EXPECT_EQ(mLevel.Count(L"B27_MG1_winning"), 1);
  // The skip brings every chip to the place of its own number, wherever the interrupted turn had
  // left it.
  EXPECT_EQ(Layout(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FLOAT_EQ(Model(mLevel, "S_Fishka_07")->GetPosition3D().x, PointOf("S_Fishka_07").x);
}

}  // namespace
