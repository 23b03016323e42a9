// The grape buttons: ten buttons toggle up and down; with the pattern known
// the panel completes as soon as it shows the pattern.
#include <gtest/gtest.h>

#include <algorithm>

#include "Levels/Level_42MG1.h"
#include "ScriptTestSupport.h"

namespace {

float GrapeX(int n) { return -400.0f + 180.0f * static_cast<float>((n - 1) % 5); }
float GrapeZ(int n) { return n <= 5 ? 150.0f : -150.0f; }
// The buttons that are down in the pattern.
const int kDown[] = {1, 2, 3, 4, 5, 7, 9};

class GrapePattern : public scripttest::ScriptScene {
 protected:
  void SetUp() override {
    ScriptScene::SetUp();
    std::vector<scripttest::SPiece> pieces = {{"WS_Back", "", 0, 0, 1000, 600, 0.5f}};
    for (int n = 1; n <= 10; ++n) {
      char up[32], down[32], area[32];
      std::snprintf(up, sizeof up, "S_B42MGStatKn_%02d", n);
      std::snprintf(down, sizeof down, "S_B42MGNajataKn_%02d", n);
      std::snprintf(area, sizeof area, "TM_B42Kn_%02d", n);
      pieces.push_back({up, area, GrapeX(n), GrapeZ(n), 100, 100});
      pieces.push_back({down, "", GrapeX(n), GrapeZ(n), 100, 100});
    }
    mLevel = Load<CLevel_42MG1>("Back_42MG1.xml", pieces);
  }
  void Press(int n) { Click(*mLevel, GrapeX(n), GrapeZ(n)); }
  int Completions() const { return mLevel->Count(L"a_Back_42MG1_complete"); }
  int Hints() const { return mLevel->Count(L"a_show_text_b42mg"); }

  std::unique_ptr<scripttest::CRecording<CLevel_42MG1>> mLevel;
};

TEST_F(GrapePattern, WithoutThePatternEveryPressTogglesAndHintsAndNothingCompletes) {
  SetFlag(L"find", L"B43Lopatka", SADANIE_DELETED);
  Start(*mLevel);
  ASSERT_EQ(mLevel->Started, 1);
  ASSERT_EQ(mLevel->PatternKnown, 0);
  for (int n : kDown) Press(n);
  EXPECT_EQ(Hints(), 7);
  EXPECT_TRUE(mLevel->Pressed.Matches());
  EXPECT_EQ(Completions(), 0);
  EXPECT_EQ(mLevel->Started, 1);
  Press(1);
  EXPECT_EQ(mLevel->State(0), CLevel_42MG1::GRAPE_HOVER);  // up again, under the cursor
}

TEST_F(GrapePattern, KnowingThePatternItCompletesOnceEvenWhenTheLastPressLeavesAHoveredButtonUp) {
  SetFlag(L"find", L"B42MGWeKnowRight", SADANIE_OPEN);
  Start(*mLevel);
  EXPECT_EQ(mLevel->Started, 0);  // the spade task is not done
  Press(1);
  EXPECT_EQ(mLevel->State(0), CLevel_42MG1::GRAPE_UP);
  mLevel->RunAction(L"a_start_mg_b42", 0, nullptr, -1);
  ASSERT_EQ(mLevel->Started, 1);
  Press(6);
  for (int n : kDown) Press(n);
  EXPECT_EQ(Completions(), 0);  // 6 is still down
  Press(6);                     // the pattern wants 6 up: it is hovered while the test runs
  EXPECT_EQ(Completions(), 1);
  EXPECT_EQ(mLevel->State(5), CLevel_42MG1::GRAPE_HOVER);
  EXPECT_EQ(mLevel->Started, 0);
  EXPECT_EQ(Hints(), 0);
  Press(1);
  EXPECT_EQ(mLevel->State(0), CLevel_42MG1::GRAPE_DOWN);  // solved: no more toggles
  EXPECT_EQ(Completions(), 1);
}

TEST_F(GrapePattern, OnlyThePressTogglesAndHoldingDoesNotRepeat) {
  SetFlag(L"find", L"B43Lopatka", SADANIE_DELETED);
  Start(*mLevel);
  PointAt(GrapeX(3), GrapeZ(3));
  Frame(*mLevel);
  EXPECT_EQ(mLevel->State(2), CLevel_42MG1::GRAPE_HOVER);
  PressLeft();
  Frames(*mLevel, 10);
  EXPECT_EQ(mLevel->State(2), CLevel_42MG1::GRAPE_DOWN);
  ReleaseLeft();
  Frames(*mLevel, 2);
  EXPECT_EQ(mLevel->State(2), CLevel_42MG1::GRAPE_DOWN);
  EXPECT_EQ(Hints(), 1);
  PointAt(900, 900);
  Frame(*mLevel);
  EXPECT_EQ(mLevel->State(2), CLevel_42MG1::GRAPE_DOWN);
}

TEST_F(GrapePattern, TheSkipShowsThePatternWithoutCompletingAndANewStartShowsEveryButtonUp) {
  SetFlag(L"find", L"B42MGWeKnowRight", SADANIE_OPEN);
  SetFlag(L"find", L"B43Lopatka", SADANIE_DELETED);
  Start(*mLevel);
  Press(10);
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  for (int n = 1; n <= 10; ++n) {
    const bool down = std::find(std::begin(kDown), std::end(kDown), n) != std::end(kDown);
    EXPECT_EQ(mLevel->State(n - 1), down ? CLevel_42MG1::GRAPE_DOWN : CLevel_42MG1::GRAPE_UP) << n;
  }
  EXPECT_EQ(mLevel->Started, 0);
  EXPECT_EQ(Completions(), 0);  // the scripts complete a skipped panel
  Start(*mLevel);
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(mLevel->State(n - 1), CLevel_42MG1::GRAPE_UP) << n;
  // The buttons' own entries are not drawn: their look is the class's alone.
  EXPECT_FALSE(mLevel->IsObjectVisible(L"S_B42MGNajataKn_01"));
  EXPECT_FALSE(mLevel->IsObjectVisible(L"S_B42MGStatKn_01"));
  EXPECT_EQ(mLevel->RunAction(L"a_skip", 1, nullptr, -1), 1);
  EXPECT_EQ(mLevel->State(0), CLevel_42MG1::GRAPE_UP);  // a test run changes nothing
}

}  // namespace
