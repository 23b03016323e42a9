// The memory tiles: two tiles turned up are judged after a short reveal; a
// pair stays open, a wrong pair turns back; every click locks the input
// for a third of a second.
#include <gtest/gtest.h>

#include "Levels/Level_24_MG11.h"
#include "ScriptTestSupport.h"

namespace {

using Memory = CLevel_24_MG11;

// Tile t: A tiles (0..11) in the upper rows, B tiles (12..23) below.
float TileX(int t) { return -550.0f + 100.0f * static_cast<float>(t % 12); }
float TileZ(int t) { return t < 12 ? 200.0f : -200.0f; }

class MemoryTiles : public scripttest::ScriptScene {
 protected:
  void SetUp() override {
    ScriptScene::SetUp();
    std::vector<scripttest::SPiece> pieces = {{"A_effectPlitkaDone", "", 0, 0, 20, 20}};
    for (int t = 0; t < 24; ++t) {
      const std::string side = t < 12 ? "A" : "B";
      const std::string pair = std::to_string(t % 12 + 1);
      pieces.push_back({"A_zasvet" + side + pair, "TM_MG11plitka" + side + pair, TileX(t), TileZ(t), 90, 90});
    }
    mLevel = Load<Memory>("Back_24_MG11.xml", pieces);
    SetFlag(L"find", L"B24MG11ActiveNow", SADANIE_OPEN);
    Start(*mLevel);
  }
  // A click on tile t (pressed, then released), then the scene rests.
  void Tile(int t, float rest = 0.0f) {
    Click(*mLevel, TileX(t), TileZ(t));
    Rest(rest);
  }
  void Rest(float seconds) {
    PointAt(5000, 5000);
    for (float s = 0; s < seconds; s += 1.0f / 60.0f) Frame(*mLevel);
  }
  int Wins() const { return mLevel->Count(L"a_Back_24_MG11_complete"); }
  int InPlay() const {
    int n = 0;
    for (const auto& t : mLevel->mTiles) n += t.InPlay;
    return n;
  }

  std::unique_ptr<scripttest::CRecording<Memory>> mLevel;
};

TEST_F(MemoryTiles, EveryPairFoundWinsOnceAndFoundTilesLeavePlay) {
  ASSERT_EQ(mLevel->mActive, 1);
  for (int pair = 0; pair < 12; ++pair) {
    Tile(pair, 0.4f);
    Tile(pair + 12, 0.9f);  // lock, then reveal, then judged
    EXPECT_EQ(mLevel->mMatchedCount, 2 * (pair + 1)) << pair;
    EXPECT_EQ(Wins(), pair == 11 ? 1 : 0) << pair;
  }
  EXPECT_EQ(InPlay(), 0);
  EXPECT_EQ(mLevel->mActive, 0);
  Tile(0, 0.5f);
  EXPECT_EQ(mLevel->mFirstTile, -1);
}

TEST_F(MemoryTiles, AWrongPairTurnsBackAfterTheRevealAndLocksTheInputAgain) {
  Tile(3, 0.4f);
  Tile(5, 0.0f);
  EXPECT_EQ(mLevel->mSecondTile, 5);
  Rest(0.33f + 0.45f);  // lock, then most of the reveal
  EXPECT_EQ(mLevel->mSecondTile, 5);
  Rest(0.1f);
  EXPECT_EQ(mLevel->mFirstTile, -1);
  EXPECT_EQ(mLevel->mSecondTile, -1);
  EXPECT_GT(mLevel->mLockTime, 0.0f);  // the turn-down locks too
  EXPECT_EQ(mLevel->mMatchedCount, 0);
  EXPECT_EQ(InPlay(), 24);
  EXPECT_FALSE(mLevel->IsObjectVisible(Memory::HighlightName(3)));
  EXPECT_FALSE(mLevel->IsObjectVisible(Memory::HighlightName(5)));
}

TEST_F(MemoryTiles, ClicksDuringTheLockAreIgnoredAndTheRevealWaitsForIt) {
  Tile(0);  // the lock starts in the release frame
  EXPECT_GT(mLevel->mLockTime, 0.0f);
  Tile(12);  // within the third of a second
  EXPECT_EQ(mLevel->mSecondTile, -1);
  Rest(0.4f);
  EXPECT_EQ(mLevel->mLockTime, 0.0f);
  Tile(12);
  ASSERT_EQ(mLevel->mSecondTile, 12);
  Rest(0.3f);  // still locked: the reveal has not begun
  EXPECT_LT(mLevel->mRevealTime, 0.01f);
  Rest(0.1f);
  EXPECT_GT(mLevel->mRevealTime, 0.0f);
  Tile(4);  // during the reveal
  Rest(0.6f);
  EXPECT_EQ(mLevel->mMatchedCount, 2);
  EXPECT_EQ(mLevel->mFirstTile, -1);
}

TEST_F(MemoryTiles, TheTileThatIsUpTurnsBackDownAndOnlyAReleaseActs) {
  Tile(7, 0.4f);
  ASSERT_EQ(mLevel->mFirstTile, 7);
  Tile(7, 0.4f);
  EXPECT_EQ(mLevel->mFirstTile, -1);
  PointAt(TileX(8), TileZ(8));
  PressLeft();
  Frames(*mLevel, 20);
  EXPECT_EQ(mLevel->mFirstTile, -1);  // held, not released
  ReleaseLeft();
  Frame(*mLevel);
  EXPECT_EQ(mLevel->mFirstTile, 8);
}

TEST_F(MemoryTiles, TheSkipStopsTheGameWithoutAWinAndTheScriptsCanStartIt) {
  Tile(1, 0.4f);
  Tile(13, 0.9f);
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  EXPECT_EQ(mLevel->mActive, 0);
  EXPECT_EQ(Wins(), 0);
  Tile(2, 0.4f);
  EXPECT_EQ(mLevel->mFirstTile, -1);
  // Without the flag a new start waits for the start action.
  mCurrentUser = SUserInfo();
  Start(*mLevel);
  EXPECT_EQ(mLevel->mActive, 0);
  EXPECT_EQ(InPlay(), 24);
  mLevel->RunAction(L"A_START_MG_B24MG11", 0, nullptr, -1);
  EXPECT_EQ(mLevel->mActive, 1);
}

TEST(MemoryTilePairs, TilesPairAcrossTheTwoHalvesOnly) {
  EXPECT_TRUE(Memory::IsPair(0, 12));
  EXPECT_TRUE(Memory::IsPair(23, 11));
  EXPECT_FALSE(Memory::IsPair(0, 1));
  EXPECT_EQ(Memory::HighlightName(0), L"A_zasvetA1");
  EXPECT_EQ(Memory::HighlightName(23), L"A_zasvetB12");
}

}  // namespace
