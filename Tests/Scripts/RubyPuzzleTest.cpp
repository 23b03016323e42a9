// The ruby rotation puzzle: a ruby's release carries its three chips one
// step round; the rays light where the colours meet; all chips home wins.
#include <cmath>
#include <memory>

#include "Levels/Level_18_MG9.h"
#include "Logic/SceneFactory.h"
#include "PuzzleFixture.h"

namespace {

using puzzletest::SObj;
using Level = puzzletest::TRecording<CLevel_18_MG9>;

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

class RubyPuzzle : public puzzletest::PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    std::vector<SObj> objects = {{"A_PuhLetaet_01", "", 0, 0, 5}};
    for (int k = 0; k < 7; ++k) {
      // Place 0 is the centre; places 1 to 6 stand 60 degrees apart at radius 150, so place 1 is
      // at (150, 0) and place 2 near (75, 130). Place k is where the scene puts the model numbered
      // k + 1.
      const float a = (k - 1) * 3.14159265f / 3.0f;
      const float x = k == 0 ? 0 : 150 * std::cos(a), z = k == 0 ? 0 : 150 * std::sin(a);
      objects.push_back({"A_fishka_" + Two(k + 1), "", x, z, 30});
      objects.push_back({"A_zasvetFishka_" + Two(k + 1), "", x, z, 30});
    }
    for (int j = 1; j <= 6; ++j) {
      const float x = -500.0f + 140.0f * j;
      // The model's number is padded but the click mesh's is not: S_rubin_01 goes with
      // TM_MG9rubin1.
      objects.push_back({"S_rubin_" + Two(j), "TM_MG9rubin" + std::to_string(j), x, -400, 30});
      objects.push_back({"S_rubinNajat_" + Two(j), "", x, -400, 30});
      objects.push_back({"A_zasvetRubin_" + Two(j), "", x, -400, 30});
    }
    // The rays may share one spot because the tests read their Lit flags, not their positions.
    for (int i = 1; i <= 18; ++i) objects.push_back({"A_luch_" + Two(i), "", 600, 0, 5});
    WriteScene("Data/Level", "Back_18_MG9.xml", objects);
    ASSERT_TRUE(mLevel.LoadBack(L"Data\\Level\\Back_18_MG9.xml"));
    mLevel.OnAction(L"a_back_start", 0);
  }
  void Start() {
    mLevel.OnAction(L"B18_MH9_start", 0);
    Idle(mLevel, 0.05f);  // the button is up: the puzzle arms
  }
  // Takes the ruby's index from 0, while the mesh names count from 1. The wait lets the turn
  // finish; a click during it would be ignored.
  void Turn(int ruby) { Click(mLevel, "TM_MG9rubin" + std::to_string(ruby + 1), 0.6f); }
  int LitRays() const {
    int n = 0;
    for (const auto& r : mLevel.Rays) n += r.Lit;
    return n;
  }
  // Entry p is the chip lying on place p, so the solved layout reads 0 to 6 in order.
  std::vector<int> Layout() const {
    std::vector<int> out;
    for (int p = 0; p < 7; ++p) out.push_back(mLevel.Places.PieceAt(p));
    return out;
  }

  Level mLevel;
};

TEST(RubyPuzzleFactory, TheSceneFileMakesTheClass) {
  std::unique_ptr<CBaseLevel> level(CreateLevel(L"Back_18_MG9.xml"));
  EXPECT_NE(dynamic_cast<CLevel_18_MG9*>(level.get()), nullptr);
}

TEST_F(RubyPuzzle, TheStartIsTheFixedScrambleWithOnlyTheCentreRaysLit) {
  EXPECT_EQ(Layout(), (std::vector<int>{0, 5, 6, 1, 2, 3, 4}));
  // Each chip model stands on the place it lies on.
  EXPECT_FLOAT_EQ(Model(mLevel, "A_fishka_06")->GetPosition3D().x, PointOf("A_fishka_02").x);
  EXPECT_FLOAT_EQ(Model(mLevel, "A_fishka_06")->GetPosition3D().z, PointOf("A_fishka_02").z);
  EXPECT_EQ(mLevel.Active, 0);
  Start();
  EXPECT_EQ(LitRays(), 6);
  // Picks one ray from each group of three: 1, 5, 8, 9, 12 and 16. With the count of 6 above, no
  // other ray can be lit.
  for (int r = 0; r < 6; ++r) EXPECT_EQ(mLevel.Rays[r * 3 + (r == 0 || r == 5 ? 1 : r < 3 ? 2 : 0)].Lit, 1) << r;
}

TEST_F(RubyPuzzle, TheInsertedRubiesStartThePuzzle) {
  // SetUp has already started the scene without this flag, so the second start is the one that
  // activates the puzzle, with no "B18_MH9_start".
  SetFlag(L"find", L"B18_MG9_rubins_insert", 1);
  mLevel.OnAction(L"a_back_start", 0);
  EXPECT_EQ(mLevel.Active, 1);
}

TEST_F(RubyPuzzle, TheKnownTurnsLightEveryRayAndWinOnce) {
  Start();
  // Ruby r turns places 0, r + 1 and r + 2, with 7 wrapping to 1. Place 0 takes the chip of r + 1,
  // r + 1 that of r + 2, and r + 2 that of place 0. After these five turns the layout is 1, 6, 2,
  // 3, 4, 5, 0, and ruby 5 brings the last three chips home.
  for (int r : {4, 2, 0, 3, 1}) Turn(r);
  EXPECT_EQ(mLevel.Count(L"B18_MG9_winning"), 0);
  Turn(5);
  EXPECT_EQ(mLevel.Count(L"B18_MG9_winning"), 1);
  EXPECT_EQ(LitRays(), 18);
  // After the win a click moves no chip, so the layout stays solved.
  Turn(0);
  EXPECT_EQ(Layout(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(mLevel.Count(L"B18_MG9_winning"), 1);
}

TEST_F(RubyPuzzle, AWrongOrderDoesNotWin) {
  Start();
  // The winning turns backwards. Turns share the centre place, so their order matters: this ends
  // at 6, 1, 2, 3, 0, 5, 4.
  for (int r : {5, 1, 3, 0, 2, 4}) Turn(r);
  EXPECT_EQ(mLevel.Count(L"B18_MG9_winning"), 0);
}

TEST_F(RubyPuzzle, ARubyTurnsOnTheReleaseAndNotBeforeTheButtonWasUp) {
  // Sent without Start()'s idle time, so the puzzle is not yet armed when the button goes down.
  mLevel.OnAction(L"B18_MH9_start", 0);
  const qvxmath::Vec3 p = PointOf("TM_MG9rubin1");
  Mouse(p, true);  // down before the puzzle armed: no press
  mLevel.OnUpdate(1.0f / 60.0f, mCursor.get());
  EXPECT_EQ(mLevel.PressedRuby, -1);
  // This release has no accepted press before it, so it turns nothing.
  Mouse(p, false, true);
  mLevel.OnUpdate(1.0f / 60.0f, mCursor.get());
  EXPECT_EQ(mLevel.TurningRuby, -1);
  Mouse(p, true);
  mLevel.OnUpdate(1.0f / 60.0f, mCursor.get());
  // Half a second without a release keeps the ruby pressed but starts no turn.
  for (int i = 0; i < 30; ++i) {
    Mouse(p);
    mLevel.OnUpdate(1.0f / 60.0f, mCursor.get());
  }
  EXPECT_EQ(mLevel.PressedRuby, 0);
  EXPECT_EQ(mLevel.TurningRuby, -1);
  Mouse(p, false, true);
  mLevel.OnUpdate(1.0f / 60.0f, mCursor.get());
  EXPECT_EQ(mLevel.TurningRuby, 0);
}

TEST_F(RubyPuzzle, ClicksDuringATurnAreIgnoredAndTurningChipsLightNothing) {
  Start();
  Click(mLevel, "TM_MG9rubin5", 0.1f);
  EXPECT_EQ(mLevel.TurningRuby, 4);
  EXPECT_EQ(LitRays(), 0);  // only the centre chip lit rays, and it is on the move
  // The wait lets ruby 4 finish; had this click counted, ruby 0 would have changed places 0, 1 and
  // 2 as well.
  Click(mLevel, "TM_MG9rubin1", 0.6f);
  std::vector<int> afterOne = {0, 5, 6, 1, 2, 3, 4};
  // Ruby 4 alone turned: its places 0, 5, 6 took the chips of 5, 6, 0.
  afterOne[0] = 3, afterOne[5] = 4, afterOne[6] = 0;
  EXPECT_EQ(Layout(), afterOne);
}

TEST_F(RubyPuzzle, SkipDuringATurnWaitsThenGathersAndWinsOnce) {
  Start();
  Click(mLevel, "TM_MG9rubin1", 0.1f);
  mLevel.OnAction(L"a_skip", 0);
  // A skip asked for during a turn is kept and begins only once the chips have landed.
  EXPECT_EQ(mLevel.Skipping, 0);
  Idle(mLevel, 0.5f);
  EXPECT_EQ(mLevel.Skipping, 1);
  Idle(mLevel, 3.0f);
  EXPECT_EQ(mLevel.Skipping, 0);
  EXPECT_EQ(mLevel.Count(L"B18_MG9_winning"), 1);
  EXPECT_EQ(Layout(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_FLOAT_EQ(Model(mLevel, "A_fishka_04")->GetPosition3D().x, PointOf("A_fishka_04").x);
  // The rays fade in over a second, then flicker.
  EXPECT_FLOAT_EQ(mLevel.RayValue, -1.0f);
}

}  // namespace
