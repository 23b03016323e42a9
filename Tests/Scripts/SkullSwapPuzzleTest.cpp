// The skull swap: a lifted skull swaps with a skull four places away on
// either side; the win is tested once the skulls rest, by the ring.
#include <cmath>
#include <memory>

#include "Levels/Level_24_MG15.h"
#include "Logic/SceneFactory.h"
#include "PuzzleFixture.h"

namespace {

using puzzletest::SObj;
using Level = puzzletest::TRecording<CLevel_24_MG15>;

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Skull k's own place, on a circle.
qvxmath::Vec3 HomeOf(int k) {
  const float a = k * 3.14159265f / 5.0f;
  return qvxmath::Vec3(std::round(300 * std::cos(a)), 0, std::round(300 * std::sin(a)));
}

class SkullSwapPuzzle : public puzzletest::PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    std::vector<SObj> objects = {{"B_Back", "", 0, 0, 5}};
    for (int k = 0; k < 10; ++k) {
      const qvxmath::Vec3 p = HomeOf(k);
      objects.push_back({"A_cherepMigaet_" + Two(k + 1), "TM_MG15cherep" + std::to_string(k + 1), p.x, p.z, 25});
      objects.push_back({"S_cherepKamenniy_" + Two(k + 1), "", p.x, p.z, 25});
    }
    WriteScene("Data/Level", "Back_24_MG15.xml", objects);
    Start();
  }
  void Start() {
    mLevel = std::make_unique<Level>();
    ASSERT_TRUE(mLevel->LoadBack(L"Data\\Level\\Back_24_MG15.xml"));
    mLevel->OnAction(L"a_back_start", 0);
  }
  // Ring index i is the place of skull (i + 4) mod 10.
  static qvxmath::Vec3 Place(int i) { return HomeOf((i + 4) % 10); }
  void Swap(int i, int j, float dt) {
    ClickAt(*mLevel, Place(i), 1.1f, dt);
    ClickAt(*mLevel, Place(j), 2.3f, dt);
  }
  int Wins() const { return mLevel->Count(L"a_Back_24_MG15_complete"); }

  std::unique_ptr<Level> mLevel;
};

TEST(SkullSwapPuzzleFactory, TheSceneFileMakesTheClass) {
  std::unique_ptr<CBaseLevel> level(CreateLevel(L"Back_24_MG15.xml"));
  EXPECT_NE(dynamic_cast<CLevel_24_MG15*>(level.get()), nullptr);
}

TEST_F(SkullSwapPuzzle, EverySkullStartsTwoPlacesOn) {
  for (int k = 0; k < 10; ++k) {
    EXPECT_FLOAT_EQ(mLevel->Skulls[k].GetPosition().x, HomeOf((k + 2) % 10).x) << k;
    EXPECT_EQ(mLevel->Ring.PieceAt(k), (k + 2) % 10);
  }
  EXPECT_EQ(mLevel->Active, 0);
  SetFlag(L"find", L"B24Mg15Completed", 1);
  SetFlag(L"find", L"B24MG15IsActiveNow", 1);
  Start();
  EXPECT_FLOAT_EQ(mLevel->Skulls[3].GetPosition().x, HomeOf(3).x);
  EXPECT_EQ(mLevel->Active, 1);
}

// A shortest solution (found by a search over the ring's swaps) wins once,
// with its last swap, at every frame rate.
TEST_F(SkullSwapPuzzle, TheLastSwapWinsAtEveryFrameRate) {
  const int swaps[12][2] = {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {6, 0}, {7, 1},
                            {8, 2}, {2, 6}, {4, 8}, {9, 3}, {3, 7}, {5, 9}};
  for (float fps : {50.0f, 60.0f, 75.0f, 120.0f, 144.0f}) {
    Start();
    mLevel->OnAction(L"a_start_mg_b24mg15", 0);
    for (int k = 0; k < 11; ++k) Swap(swaps[k][0], swaps[k][1], 1.0f / fps);
    EXPECT_EQ(Wins(), 0) << fps;
    Swap(swaps[11][0], swaps[11][1], 1.0f / fps);
    EXPECT_EQ(Wins(), 1) << fps;
    EXPECT_EQ(mLevel->Active, 0) << fps;
    for (int k = 0; k < 10; ++k) {
      EXPECT_NEAR(mLevel->Skulls[k].GetPosition().x, HomeOf(k).x, 1e-3f) << fps << " " << k;
      EXPECT_NEAR(mLevel->Skulls[k].GetPosition().z, HomeOf(k).z, 1e-3f) << fps << " " << k;
    }
  }
}

TEST_F(SkullSwapPuzzle, OnlyPartnersFourPlacesAwaySwapAndTheLiftedSkullGoesBackDown) {
  mLevel->OnAction(L"a_start_mg_b24mg15", 0);
  ClickAt(*mLevel, Place(0), 1.1f);
  EXPECT_EQ(mLevel->Selected, 0);
  for (int other : {1, 2, 3, 5, 7, 8, 9}) ClickAt(*mLevel, Place(other), 0.1f);
  EXPECT_EQ(mLevel->Selected, 0);
  EXPECT_EQ(mLevel->Ring.PieceAt(0), 2);
  // The lifted skull hovers 50 above its place; a click on it sets it down.
  ClickAt(*mLevel, Place(0) + qvxmath::Vec3(0, 0, 50), 2.0f);
  EXPECT_EQ(mLevel->Selected, -1);
  EXPECT_NEAR(mLevel->Skulls[2].GetPosition().z, Place(0).z, 1e-3f);
  EXPECT_EQ(Wins(), 0);
  // Either partner swaps: six places on is four back.
  ClickAt(*mLevel, Place(0), 1.1f);
  ClickAt(*mLevel, Place(6), 2.3f);
  EXPECT_EQ(mLevel->Ring.PieceAt(0), 8);
  EXPECT_EQ(mLevel->Ring.PieceAt(6), 2);
}

TEST_F(SkullSwapPuzzle, SkipCarriesEverySkullHomeAndWinsAfterTheWait) {
  mLevel->OnAction(L"a_start_mg_b24mg15", 0);
  mLevel->OnAction(L"a_skip", 0);
  Idle(*mLevel, 0.9f);
  EXPECT_EQ(Wins(), 0);
  Idle(*mLevel, 0.3f);
  EXPECT_EQ(Wins(), 1);
  Idle(*mLevel, 1.0f);
  EXPECT_EQ(Wins(), 1);
}

TEST_F(SkullSwapPuzzle, AStoppedPuzzleFreezes) {
  mLevel->OnAction(L"a_start_mg_b24mg15", 0);
  ClickAt(*mLevel, Place(0), 0.2f);
  mLevel->OnAction(L"a_stop_mg_b24mg15", 0);
  const float z = mLevel->Skulls[2].GetPosition().z;
  Idle(*mLevel, 1.0f);
  EXPECT_FLOAT_EQ(mLevel->Skulls[2].GetPosition().z, z);
}

}  // namespace
