// The rope order puzzle: five ropes pulled in the order 03, 01, 05, 02, 04;
// a rope out of turn goes down and then every rope rises back; the fifth
// correct pull wins once its rope is down; the skip slides the ropes down.
#include <gtest/gtest.h>

#include "Levels/Level_5.h"
#include "ScriptTestSupport.h"
#include "qvxgame/StaticObject3D.h"

namespace {

constexpr float kRopeZ = 100.0f;
float RopeX(int number) { return -300.0f + 150.0f * static_cast<float>(number - 1); }

class RopeOrder : public scripttest::ScriptScene {
 protected:
  void SetUp() override {
    ScriptScene::SetUp();
    std::vector<scripttest::SPiece> pieces;
    for (int n = 1; n <= 5; ++n) {
      char model[32], click[32];
      std::snprintf(model, sizeof model, "O_Verevka1_%02d", n);
      std::snprintf(click, sizeof click, "TM_Verevka_%02d", n);
      pieces.push_back({model, click, RopeX(n), kRopeZ, 40, 200});
    }
    mLevel = Load<CLevel_5>("Back_5.xml", pieces);
  }
  float RopeZ(int number) const { return mLevel->ropes[number - 1].model->GetPosition3D().z; }
  bool AllUp() const {
    for (int n = 1; n <= 5; ++n)
      if (RopeZ(n) != kRopeZ) return false;
    return true;
  }
  void Pull(int number) { Click(*mLevel, RopeX(number), kRopeZ); }
  // Frames until no rope moves and none rises (at most two seconds).
  void Settle() {
    for (int i = 0; i < 120 && (mLevel->pulling || mLevel->raising); ++i) Frame(*mLevel);
  }
  int Wins() const { return mLevel->Count(L"a_win_mgverevka_b5"); }

  std::unique_ptr<scripttest::CRecording<CLevel_5>> mLevel;
};

TEST_F(RopeOrder, TheRightOrderWinsWhenTheLastRopeIsDown) {
  Start(*mLevel);
  EXPECT_EQ(mLevel->active, 0);
  mLevel->RunAction(L"a_start_mgverevka_b5", 0, nullptr, -1);
  ASSERT_EQ(mLevel->active, 1);
  for (int n : {3, 1, 5, 2}) {
    Pull(n);
    Settle();
    EXPECT_FLOAT_EQ(RopeZ(n), kRopeZ - 49.0f) << n;
  }
  EXPECT_EQ(Wins(), 0);
  Pull(4);
  // Not at the click: the rope is still on its way down.
  EXPECT_EQ(Wins(), 0);
  EXPECT_EQ(mLevel->pulling, 1);
  Settle();
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(mLevel->active, 0);
  for (int n = 1; n <= 5; ++n) EXPECT_FLOAT_EQ(RopeZ(n), kRopeZ - 49.0f) << n;
  // Solved: clicks do nothing and the win does not come again.
  Pull(1);
  Frames(*mLevel, 60);
  EXPECT_EQ(Wins(), 1);
}

TEST_F(RopeOrder, AWrongRopeAfterThreeRightOnesRaisesThemAllAndTheOrderStartsAgain) {
  SetFlag(L"find", L"open_game_mgverevka_b5fake", SADANIE_OPEN);
  Start(*mLevel);
  ASSERT_EQ(mLevel->active, 1);  // the flag lets the ropes be pulled at once
  for (int n : {3, 1, 5}) {
    Pull(n);
    Settle();
  }
  Pull(4);  // the fourth should be 02
  EXPECT_EQ(mLevel->raising, 1);
  EXPECT_EQ(mLevel->order.Step(), -1);
  // The wrong rope finishes its pull, then all four rise back.
  Settle();
  EXPECT_TRUE(AllUp());
  // The next frame that takes input forgets the pulls.
  Frame(*mLevel);
  for (const auto& rope : mLevel->ropes) EXPECT_EQ(rope.pulled, 0);
  // The second rope of the order is no start: it goes down and rises again.
  Pull(1);
  Settle();
  EXPECT_TRUE(AllUp());
  // Rope 03 starts the order again, and the whole order still wins.
  for (int n : {3, 1, 5, 2, 4}) {
    Pull(n);
    Settle();
  }
  EXPECT_EQ(Wins(), 1);
}

TEST_F(RopeOrder, ClicksOnADownRopeOrWhileRopesMoveDoNothing) {
  SetFlag(L"find", L"open_game_mgverevka_b5fake", SADANIE_OPEN);
  Start(*mLevel);
  Pull(3);
  // While rope 03 goes down, rope 01 takes no pull.
  ASSERT_EQ(mLevel->pulling, 1);
  Pull(1);
  EXPECT_EQ(mLevel->ropes[0].pulled, 0);
  Settle();
  EXPECT_EQ(mLevel->order.Step(), 0);
  // Rope 03 is down: pulling it again changes nothing.
  Pull(3);
  EXPECT_EQ(mLevel->pulling, 0);
  EXPECT_EQ(mLevel->order.Step(), 0);
  EXPECT_EQ(mLevel->raising, 0);
}

TEST_F(RopeOrder, TheSkipSlidesEveryRopeDownInHalfASecondEvenBeforeThePuzzleStarted) {
  Start(*mLevel);
  ASSERT_EQ(mLevel->active, 0);
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  EXPECT_EQ(mLevel->skipping, 1);
  Frames(*mLevel, 15);  // a quarter of a second: half way
  EXPECT_NEAR(RopeZ(2), kRopeZ - 49.0f * 0.5f, 49.0f * 0.05f);
  EXPECT_EQ(Wins(), 0);
  Frames(*mLevel, 16);
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(mLevel->skipping, 0);
  for (int n = 1; n <= 5; ++n) EXPECT_FLOAT_EQ(RopeZ(n), kRopeZ - 49.0f) << n;
  Frames(*mLevel, 60);
  EXPECT_EQ(Wins(), 1);
}

// A rope without its click mesh is never hit, drawn or moved by the rise.
TEST_F(RopeOrder, ARopeWithoutItsClickMeshIsLeftOut) {
  std::vector<scripttest::SPiece> pieces;
  for (int n = 1; n <= 5; ++n) {
    char model[32], click[32];
    std::snprintf(model, sizeof model, "O_Verevka1_%02d", n);
    std::snprintf(click, sizeof click, "TM_Verevka_%02d", n);
    pieces.push_back({model, n == 3 ? "" : click, RopeX(n), kRopeZ, 40, 200});
  }
  auto level = Load<CLevel_5>("Back_5b.xml", pieces);
  SetFlag(L"find", L"open_game_mgverevka_b5fake", SADANIE_OPEN);
  Start(*level);
  EXPECT_FALSE(level->ropes[2].HasBothObjects());
  Click(*level, RopeX(3), kRopeZ);
  EXPECT_EQ(level->pulling, 0);
  EXPECT_EQ(level->order.Step(), -1);
  // A wrong pull: the rise leaves the rope without a click mesh where it is.
  Click(*level, RopeX(1), kRopeZ);
  for (int i = 0; i < 120 && (level->pulling || level->raising); ++i) Frame(*level);
  EXPECT_FLOAT_EQ(level->ropes[2].model->GetPosition3D().z, kRopeZ);
}

}  // namespace
