// The ornament strips: eight buttons shift one or two strips a step; all at
// step 0 completes; the skip only shows step 0.
#include <algorithm>
#include <memory>

#include "Levels/Level_35_MG1.h"
#include "Logic/SceneFactory.h"
#include "PuzzleFixture.h"

namespace {

using puzzletest::SObj;
using Level = puzzletest::TRecording<CLevel_35_MG1>;

// Runs the strip puzzle without a window, on a scene written to a temporary folder: SetUp builds
// the strips and buttons, loads them and starts the level, then the tests click buttons by name
// and read back steps and strip heights. Steps count modulo 4 and each is worth 77 units, so four
// steps make one repeat of 308 and look the same as none. Press waits 0.7 s after each click, just
// longer than a shift takes, because a click during a shift is dropped; tests that look inside a
// shift call Click with a shorter wait.
const char* const kButtons[8] = {"KnopkaS_01", "KnopkaB_01", "KnopkaB_03", "KnopkaS_03",
                                 "KnopkaB_02", "KnopkaS_02", "KnopkaS_04", "KnopkaB_04"};

class OrnamentStripsPuzzle : public puzzletest::PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    std::vector<SObj> objects = {{"S_Kusok_01", "", 0, 300, 20}};
    for (int i = 1; i <= 6; ++i) objects.push_back({"S_Uzor_0" + std::to_string(i), "", -300.0f + 100 * i, 0, 40});
    for (int i = 0; i < 8; ++i) {
      const std::string n = kButtons[i];
      const float x = -450.0f + 100 * i;
      // The three models share one spot, but just this one has a click mesh, so PointOf finds the
      // place to click by the T_ name.
      objects.push_back({"S_" + n, "T_" + n, x, -350, 30});
      objects.push_back({"S_Sel" + n, "", x, -350, 30});
      objects.push_back({"S_Push" + n, "", x, -350, 30});
    }
    WriteScene("Data/Level", "Back_35_MG1.xml", objects);
    ASSERT_TRUE(mLevel.LoadBack(L"Data\\Level\\Back_35_MG1.xml"));
    mLevel.OnAction(L"a_back_start", 0);
  }
  void TearDown() override {
    // The core pointer is set on the class, not on one button, so it would outlive this test and
    // point at a core the fixture has destroyed.
    CButton::SetGameCore(nullptr);
    PuzzleTest::TearDown();
  }
  void Press(const char* button, int times = 1) {
    for (int i = 0; i < times; ++i) Click(mLevel, std::string("T_") + button, 0.7f);
  }
  std::vector<int> Steps() const {
    std::vector<int> out;
    for (const auto& s : mLevel.Strips) out.push_back(s.Step);
    return out;
  }
  float Z(int strip) { return Model(mLevel, "S_Uzor_0" + std::to_string(strip))->GetPosition3D().z; }

  Level mLevel;
};

TEST(OrnamentStripsPuzzleFactory, TheSceneFileMakesTheClass) {
  std::unique_ptr<CBaseLevel> level(CreateLevel(L"Back_35_MG1.xml"));
  EXPECT_NE(dynamic_cast<CLevel_35_MG1*>(level.get()), nullptr);
}

TEST_F(OrnamentStripsPuzzle, TheStripsStartOnTheirFixedSteps) {
  EXPECT_EQ(Steps(), (std::vector<int>{3, 1, 3, 1, 3, 1}));
  EXPECT_FLOAT_EQ(Z(1), 3 * 77.0f);
  EXPECT_FLOAT_EQ(Z(2), 77.0f);
  EXPECT_EQ(mLevel.Running, 1);
}

TEST_F(OrnamentStripsPuzzle, TwelvePressesSolveItOnce) {
  Press("KnopkaS_01", 3);
  Press("KnopkaB_01");
  Press("KnopkaB_03", 3);
  Press("KnopkaS_03");
  Press("KnopkaB_02", 2);
  // Ten of the twelve presses are in (3 + 1 + 3 + 1 + 2), so completion must still wait for the
  // last two.
  EXPECT_EQ(mLevel.Count(L"a_Back_35_MG1_complete"), 0);
  Press("KnopkaB_04", 2);
  EXPECT_EQ(mLevel.Count(L"a_Back_35_MG1_complete"), 1);
  EXPECT_EQ(Steps(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  Press("KnopkaS_02");
  EXPECT_EQ(Steps(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(mLevel.Count(L"a_Back_35_MG1_complete"), 1);
}

TEST_F(OrnamentStripsPuzzle, AShiftWrapsRoundTheRepeatAndEasesOverTwoThirdsOfASecond) {
  // Strip 1 up from step 3: it climbs to a repeat above its base, which
  // looks like step 0.
  Click(mLevel, "T_KnopkaS_01", 0.0f);
  Idle(mLevel, 0.1f);
  const float early = Z(1) - 3 * 77.0f;
  EXPECT_GT(early, 0.0f);
  // At an even speed, 0.1 s of a two-thirds second shift would already cover 0.15 of a step, about
  // 11.6 units; the limit of 7.7 tells the eased curve from a straight one.
  EXPECT_LT(early, 77.0f * 0.1f);  // a slow start
  Idle(mLevel, 0.6f);
  EXPECT_FLOAT_EQ(Z(1), 4 * 77.0f);
  EXPECT_EQ(mLevel.Strips[0].Step, 0);
  Press("KnopkaB_02");  // down: from the base, to a step below it
  // Strip 1 rested at 308, one repeat up. The next shift starts again from 0, so it ends at -77
  // and not at 231, and step 0 less one wraps to 3.
  EXPECT_FLOAT_EQ(Z(1), -77.0f);
  EXPECT_EQ(mLevel.Strips[0].Step, 3);
}

TEST_F(OrnamentStripsPuzzle, ButtonsWaitWhileAStripMoves) {
  Click(mLevel, "T_KnopkaS_03", 0.1f);
  // The first shift is still under way here, well short of two thirds of a second, so this click
  // is lost rather than queued.
  Click(mLevel, "T_KnopkaS_04", 0.7f);
  EXPECT_EQ(Steps(), (std::vector<int>{3, 1, 3, 1, 3, 2}));
}

TEST_F(OrnamentStripsPuzzle, SkipShowsStepZeroButLeavesTheStepsToTheScripts) {
  mLevel.OnAction(L"a_skip", 0);
  Idle(mLevel, 1.0f);
  for (int i = 1; i <= 6; ++i) EXPECT_FLOAT_EQ(Z(i), 0.0f) << i;
  EXPECT_EQ(Steps(), (std::vector<int>{3, 1, 3, 1, 3, 1}));
  EXPECT_EQ(mLevel.Count(L"a_Back_35_MG1_complete"), 0);
}

TEST_F(OrnamentStripsPuzzle, EachStripDrawsThreeCopiesARepeatApart) {
  qvxcore::ClearRecordedDraws();
  // The strips are drawn as part of rendering this one object, so it alone is rendered and the
  // draws are then filtered by strip 2's model.
  for (SBackObject& e : mLevel.ObjectTable)
    if (e.NameModel == L"S_Kusok_01") mLevel.RenderObject(e);
  const void* strip = Model(mLevel, "S_Uzor_02");
  std::vector<float> zs;
  for (const auto& d : qvxcore::GetRecordedDraws())
    if (d.object == strip) zs.push_back(d.transform[14]);
  ASSERT_EQ(zs.size(), 3u);
  std::sort(zs.begin(), zs.end());
  EXPECT_NEAR(zs[1] - zs[0], 308.0f, 0.01f);
  EXPECT_NEAR(zs[2] - zs[1], 308.0f, 0.01f);
  EXPECT_FLOAT_EQ(Z(2), 77.0f);  // put back
}

}  // namespace
