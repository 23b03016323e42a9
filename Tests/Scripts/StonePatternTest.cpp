// The stone pattern puzzle: twelve stones switch between red and green;
// only a player who knows the pattern can solve it, and until then every
// click says so.
#include <gtest/gtest.h>

#include "Levels/Level_08_MG.h"
#include "ScriptTestSupport.h"

namespace {

// Four columns from x -300 to 180 and three rows from z 230 to -90; stone 5 starts the second row
// at x -300, z 70.
float StoneX(int n) { return -300.0f + 160.0f * static_cast<float>((n - 1) % 4); }
float StoneZ(int n) { return 230.0f - 160.0f * static_cast<float>((n - 1) / 4); }
// These are stone numbers counted from 1, while stones.Get counts from 0: stone 5 is Get(4). The
// pattern also needs the other six to stay red.
const int kGreen[] = {1, 4, 6, 7, 10, 11};

class StonePattern : public scripttest::ScriptScene {
 protected:
  void SetUp() override {
    ScriptScene::SetUp();
    std::vector<scripttest::SPiece> pieces;
    for (int n = 1; n <= 12; ++n) {
      char red[32], shadow[32], green[32], click[32];
      std::snprintf(red, sizeof red, "S_Red_%02d", n);
      std::snprintf(shadow, sizeof shadow, "ten_Red_%02d", n);
      std::snprintf(green, sizeof green, "S_Green_%02d", n);
      std::snprintf(click, sizeof click, "T_Kamen_%02d", n);
      pieces.push_back({shadow, "", StoneX(n), StoneZ(n), 100, 100});
      // The click mesh belongs to the red piece, yet a stone has to take clicks while it is green
      // and that piece is hidden, or it could not be switched back.
      pieces.push_back({red, click, StoneX(n), StoneZ(n), 100, 100});
      pieces.push_back({green, "", StoneX(n), StoneZ(n), 100, 100});
    }
    mLevel = Load<CLevel_08_MG>("Back_08_MG.xml", pieces);
  }
  void Stone(int n) { Click(*mLevel, StoneX(n), StoneZ(n)); }
  // Prefix and number must form the same name SetUp gave the piece, such as S_Green_05; the level
  // looks names up as wide strings.
  bool Visible(const char* prefix, int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d", prefix, n);
    return mLevel->IsObjectVisible(qvxcore::WideFromUtf8(name));
  }
  int Completions() const { return mLevel->Count(L"a_Back_08_MG_complete"); }
  int DontKnow() const { return mLevel->Count(L"a_text_dont_know_b8mg"); }

  std::unique_ptr<scripttest::CRecording<CLevel_08_MG>> mLevel;
};

TEST_F(StonePattern, WithoutThePatternEveryClickSwitchesAndSaysSoAndNothingCompletes) {
  SetFlag(L"find", L"B8MGActiveNow", SADANIE_OPEN);
  Start(*mLevel);
  ASSERT_EQ(mLevel->active, 1);
  ASSERT_EQ(mLevel->knowsPattern, 0);
  // All stones start red, so one click on each of the six gives the full pattern, with one message
  // per click.
  for (int n : kGreen) Stone(n);
  EXPECT_EQ(DontKnow(), 6);
  EXPECT_EQ(Completions(), 0);
  EXPECT_TRUE(mLevel->stones.Matches());  // the right look, but not known
  EXPECT_EQ(mLevel->active, 1);
}

TEST_F(StonePattern, KnowingThePatternTheTwelfthRightSwitchCompletesInTheSameFrame) {
  SetFlag(L"find", L"B8MGActiveNow", SADANIE_OPEN);
  SetFlag(L"find", L"B8MGKnowRight", SADANIE_OPEN);
  Start(*mLevel);
  ASSERT_EQ(mLevel->knowsPattern, 1);
  // A wrong stone on the way, switched back.
  Stone(2);
  // Stone 2 is not in the pattern. Its second click undoes the first, so the detour leaves no
  // trace in the final comparison.
  Stone(2);
  for (int i = 0; i < 5; ++i) Stone(kGreen[i]);
  EXPECT_EQ(Completions(), 0);
  // The sixth green stone is clicked step by step instead of through Stone, so the completion can
  // be checked right after the release frame.
  PointAt(StoneX(11), StoneZ(11));
  PressLeft();
  Frame(*mLevel);
  ReleaseLeft();
  Frame(*mLevel);  // the release frame
  EXPECT_EQ(Completions(), 1);
  EXPECT_EQ(mLevel->active, 0);
  EXPECT_EQ(DontKnow(), 0);
  // Stone 3 is red in the pattern, so a switch that still got through would show as 1.
  Stone(3);
  EXPECT_EQ(mLevel->stones.Get(2), 0);  // solved: no more switching
  EXPECT_EQ(Completions(), 1);
}

TEST_F(StonePattern, AStoneClickedTwiceIsRedAgainAndItsLookIsSaved) {
  SetFlag(L"find", L"B8MGActiveNow", SADANIE_OPEN);
  Start(*mLevel);
  Stone(5);
  EXPECT_EQ(mLevel->stones.Get(4), 1);
  // The red stone and its shadow have to change together, opposite to the green one; a leftover
  // shadow would show under a green stone.
  EXPECT_TRUE(Visible("S_Green_", 5));
  EXPECT_FALSE(Visible("S_Red_", 5));
  EXPECT_FALSE(Visible("ten_Red_", 5));
  Stone(5);
  EXPECT_EQ(mLevel->stones.Get(4), 0);
  EXPECT_FALSE(Visible("S_Green_", 5));
  EXPECT_TRUE(Visible("S_Red_", 5));
  EXPECT_TRUE(Visible("ten_Red_", 5));
  // A new start: the states are red again and so is what the player sees.
  Stone(6);
  // Stone 6 is left green on purpose: resetting only the states would leave the old green piece on
  // view.
  Start(*mLevel);
  EXPECT_EQ(mLevel->stones.Get(5), 0);
  EXPECT_FALSE(Visible("S_Green_", 6));
  EXPECT_TRUE(Visible("S_Red_", 6));
  EXPECT_TRUE(Visible("ten_Red_", 6));
}

TEST_F(StonePattern, InactiveUntilTheFlagAndTheSkipOnlyStopsTheInput) {
  Start(*mLevel);
  EXPECT_EQ(mLevel->active, 0);
  Stone(1);
  EXPECT_EQ(mLevel->stones.Get(0), 0);
  // The flag is read when the level starts, so it is set before a second Start.
  SetFlag(L"find", L"B8MGActiveNow", SADANIE_OPEN);
  Start(*mLevel);
  ASSERT_EQ(mLevel->active, 1);
  // The skip clears active without running the completion action, and the next click is ignored.
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  EXPECT_EQ(mLevel->active, 0);
  EXPECT_EQ(Completions(), 0);  // the scripts complete it
  Stone(1);
  EXPECT_EQ(mLevel->stones.Get(0), 0);
}

}  // namespace
