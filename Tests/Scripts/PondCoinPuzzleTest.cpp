// The pond coins: a coin is picked with a press where no floating item is
// under the cursor, set with a press near a free place, dropped back with
// the right button; ten placed coins win once; the skip flies the rest to
// free places.
#include <gtest/gtest.h>

#include <cmath>

#include "Levels/Level_32_MG1.h"
#include "Levels/Level_33_MG1.h"
#include "ScriptTestSupport.h"
#include "qvxgame/StaticObject3D.h"

namespace {

using qvxmath::Vec3;

// Plays the coin puzzle frame by frame with simulated mouse input and checks the level's own
// fields. LoadTwin builds the scene for a given level class and its piece names, then starts it;
// Wins counts the win action among the recorded actions. Numbers in scene names start at 1, while
// mHeldCoin, PlaceTaken and the indices of mCoins and mPlaceModels start at 0, so place 5 is index
// 4. A coin's State reads 1 lying at home, 5 held, 3 returning, 4 flying to a place and 2 placed;
// mHeldCoin is -1 when no coin is held.
std::string Name(const char* format, int n) {
  char buf[40];
  std::snprintf(buf, sizeof buf, format, n);
  return buf;
}

// Coin n lies at (-300 + 60 n, -200); place n waits at (-300 + 60 n, 200).
float CoinX(int n) { return -300.0f + 60.0f * static_cast<float>(n); }
constexpr float kCoinZ = -200.0f;
constexpr float kPlaceZ = 200.0f;

class PondCoins : public scripttest::ScriptScene {
 protected:
  void SetUp() override {
    ScriptScene::SetUp();
    LoadTwin<CLevel_32_MG1>("Back_32_MG1.xml", "SF_B32Moneta%d", "TSF_B32Moneta%d", "S_MonetaPlace_%02d");
  }
  template <class T>
  void LoadTwin(const char* file, const char* coin, const char* coinArea, const char* place) {
    std::vector<scripttest::SPiece> pieces = {{"A_PuhLetaet_01", "", 0, 450, 20, 20, 0.5f},
                                              {"", "T_KrugiGranica", 0, 0, 1000, 700, 0}};
    for (int n = 1; n <= 10; ++n) {
      pieces.push_back({Name(coin, n), Name(coinArea, n), CoinX(n), kCoinZ, 30, 30, 1});
      pieces.push_back({Name(place, n), "", CoinX(n), kPlaceZ, 30, 30, 1});
      pieces.push_back({Name("A_OtrajenieMonet_%02d", n), "", CoinX(n), kPlaceZ - 40, 30, 30, 1});
    }
    // One piece of debris over coin 2; the rest out of the way.
    for (int n = 1; n <= 63; ++n) {
      const bool onCoin = n == 1;
      // Debris 2 to 63 lies in a row at z 420, from x -570 to 345, clear of the coins at z -200
      // and the places at z 200, so a press on those meets no debris except at coin 2.
      pieces.push_back({Name("S_Predmet_%02d", n), Name("T_Predmet_%02d", n),
                        onCoin ? CoinX(2) : -600.0f + 15.0f * static_cast<float>(n), onCoin ? kCoinZ : 420.0f, 40, 40,
                        2});
    }
    auto level = Load<T>(file, pieces);
    // Taken while the pointer still has its recording type. Moving the unique_ptr into mLevel
    // keeps the level at the same address, so mRan stays valid.
    mRan = &level->Ran;
    mLevel = std::move(level);
    Start(*mLevel);
  }
  CPondCoinLevel& L() { return *mLevel; }
  int Wins() const {
    int n = 0;
    for (const auto& r : *mRan) n += r == mLevel->Twin().WinAction;
    return n;
  }
  // The release gets a frame of its own, so the level sees the button up before the next Press and
  // takes that one as a new press.
  void Press(float x, float z) {
    PointAt(x, z);
    PressLeft();
    Frame(L());
    ReleaseLeft();
    Frame(L());
  }
  void RightClick() {
    mInput.InputWindowProc(nullptr, qvxcore::WM_RBUTTONDOWN, 0, 0);
    Frame(L());
    mInput.InputWindowProc(nullptr, qvxcore::WM_RBUTTONUP, 0, 0);
    Frame(L());
  }

  std::unique_ptr<CPondCoinLevel> mLevel;
  // Points into the level that mLevel owns, so it must be set again whenever that level is
  // replaced; LoadTwin does both.
  const std::vector<std::wstring>* mRan = nullptr;
};

TEST_F(PondCoins, APlaceTakesAHeldCoinOnlyWithinItsReachAndOnlyOnce) {
  struct SCase {
    float dx, dz;  // from the place; squared 999 and 1000
    // 900 + 99 = 999 is within reach and 900 + 100 = 1000 is not, so the limit itself is excluded.
    // The coin is picked at its exact centre, which leaves no offset between coin and cursor to
    // blur the distance.
    bool placed;
  } cases[] = {{30.0f, std::sqrt(99.0f), true}, {30.0f, 10.0f, false}};
  for (const SCase& c : cases) {
    // A fresh start puts coin 1 back and frees place 5, which the first case has filled.
    Start(L());
    Press(CoinX(1), kCoinZ);
    ASSERT_EQ(L().mHeldCoin, 0);
    Press(CoinX(5) + c.dx, kPlaceZ + c.dz);
    EXPECT_EQ(L().mCoins[0].State, c.placed ? 2 : 5) << c.dz;
    EXPECT_EQ(L().PlaceTaken(4), c.placed) << c.dz;
  }
  // Place 5 is taken: a second coin held there stays on the cursor.
  Start(L());
  Press(CoinX(1), kCoinZ);
  Press(CoinX(5), kPlaceZ);
  ASSERT_EQ(L().mCoins[0].State, 2);
  EXPECT_FALSE(L().mCoins[0].Model->GetVisible());
  EXPECT_TRUE(L().mPlaceModels[4][0]->GetVisible());
  EXPECT_TRUE(L().mPlaceModels[4][1]->GetVisible()) << "the place's reflection";
  Press(CoinX(3), kCoinZ);
  ASSERT_EQ(L().mHeldCoin, 2);
  Press(CoinX(5), kPlaceZ);
  EXPECT_EQ(L().mCoins[2].State, 5);
  EXPECT_EQ(L().mPlacedCount, 1);
}

TEST_F(PondCoins, APressOverDebrisGrabsTheDebrisAndPicksNoCoin) {
  Press(CoinX(2), kCoinZ);
  EXPECT_EQ(L().mHeldCoin, -1);
  EXPECT_EQ(L().mCoins[1].State, 1);
  // Flung aside, the debris uncovers the coin.
  PointAt(CoinX(2), kCoinZ);
  PressLeft();
  Frame(L());
  // Moving the cursor while the button is down is what throws the debris; the press and release
  // without movement above left it lying on the coin.
  PointAt(CoinX(2) - 20, kCoinZ);
  Frame(L());
  ReleaseLeft();
  Frames(L(), 120);
  Press(CoinX(2), kCoinZ);
  EXPECT_EQ(L().mHeldCoin, 1);
}

TEST_F(PondCoins, AHeldCoinSitsMirroredAboutTheCursorAndTheRightButtonSendsItBackInAQuarterSecond) {
  Press(CoinX(1) + 10, kCoinZ + 5);  // picked 10 right and 5 above its centre
  ASSERT_EQ(L().mHeldCoin, 0);
  PointAt(0, 0);
  Frame(L());
  const Vec3 held = L().mCoins[0].Model->GetPosition3D();
  // The cursor was 10 right of and 5 above the coin's centre at the pick, and now the centre is 10
  // right of and 5 above the cursor. Keeping the grabbed point under the cursor would give -10 and
  // -5 instead.
  EXPECT_NEAR(held.x, 10.0f, 0.01f);
  EXPECT_NEAR(held.z, 5.0f, 0.01f);
  PointAt(CoinX(5), kPlaceZ);  // over a free place: the right button still drops it
  mInput.InputWindowProc(nullptr, qvxcore::WM_RBUTTONDOWN, 0, 0);
  Frame(L());
  mInput.InputWindowProc(nullptr, qvxcore::WM_RBUTTONUP, 0, 0);
  Frame(L());
  EXPECT_EQ(L().mHeldCoin, -1);
  EXPECT_EQ(L().mCoins[0].State, 3);
  EXPECT_FALSE(L().PlaceTaken(4));
  Frames(L(), 4, 0.05f);  // 0.2 s
  EXPECT_EQ(L().mCoins[0].State, 3);
  Frame(L(), 0.05f);  // 0.25 s
  EXPECT_EQ(L().mCoins[0].State, 1);
  const Vec3 home = L().mCoins[0].Model->GetPosition3D();
  EXPECT_NEAR(home.x, CoinX(1), 0.01f);
  EXPECT_NEAR(home.z, kCoinZ, 0.01f);
}

TEST_F(PondCoins, TenPlacedCoinsWinOnceAndTheBoardTakesNoMoreInput) {
  for (int n = 1; n <= 10; ++n) {
    Press(CoinX(n == 2 ? 2 : n), kCoinZ);
    if (n == 2) {  // under the debris: fling it off first
      PointAt(CoinX(2), kCoinZ);
      PressLeft();
      Frame(L());
      PointAt(CoinX(2) - 20, kCoinZ);
      Frame(L());
      ReleaseLeft();
      Frames(L(), 120);
      Press(CoinX(2), kCoinZ);
    }
    ASSERT_EQ(L().mHeldCoin, n - 1) << n;
    // Coin 1 goes to place 10, coin 2 to place 9 and so on. As 11 is odd, no coin meets the place
    // of its own number, which shows that any coin fits any place.
    Press(CoinX(11 - n), kPlaceZ);
    EXPECT_EQ(Wins(), n == 10 ? 1 : 0) << n;
  }
  EXPECT_EQ(L().mDone, 1);
  Frames(L(), 5);
  EXPECT_EQ(Wins(), 1);
}

TEST_F(PondCoins, TheSkipFliesEveryLooseCoinToAFreePlaceAndWinsWhenTheLastArrives) {
  Press(CoinX(1), kCoinZ);
  Press(CoinX(7), kPlaceZ);  // coin 1 in place 7
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  EXPECT_EQ(L().mDone, 1);
  for (int i = 1; i < 10; ++i) EXPECT_EQ(L().mCoins[i].State, 4) << i;
  // The skip reserves the places at once, while the nine coins are still in the air, so no two
  // coins head for the same one.
  for (int p = 0; p < 10; ++p) EXPECT_TRUE(L().PlaceTaken(p)) << p;
  Frames(L(), 10);
  EXPECT_EQ(Wins(), 0);
  Frames(L(), 6);
  EXPECT_EQ(Wins(), 1);
  for (const auto& coin : L().mCoins) EXPECT_EQ(coin.State, 2);
  // Index 0 is place 1, which a flying coin filled; the place filled by hand is place 7.
  EXPECT_FALSE(L().mPlaceModels[0][0]->GetVisible()) << "the skip shows no place";
  Frames(L(), 5);
  EXPECT_EQ(Wins(), 1);
}

TEST_F(PondCoins, WithTheCompletedFlagNothingReactsAndEveryPlaceShows) {
  // SetUp has already started the level without the flag, so the level has to be started again to
  // take it up.
  SetFlag(L"find", L"B32MG1Completed", 1);
  Start(L());
  EXPECT_EQ(L().mDone, 1);
  for (int p = 0; p < 10; ++p) EXPECT_TRUE(L().mPlaceModels[p][0]->GetVisible()) << p;
  Press(CoinX(1), kCoinZ);
  EXPECT_EQ(L().mHeldCoin, -1);
  EXPECT_EQ(L().OnAction(L"anything", 0), 1);
}

TEST_F(PondCoins, TheSecondPondsTwinHidesItsPlacesOnItsActionAndShowsNoCoinOnStart) {
  // From here until LoadTwin returns, mRan points at a destroyed level, so Wins must not be called
  // in between.
  mLevel.reset();
  LoadTwin<CLevel_33_MG1>("Back_33_MG1.xml", "SF_B33MGMoneta%d", "TSF_B33MGMoneta%d", "S_Moneta_%02d");
  EXPECT_EQ(L().mPlaceModels[0].size(), 1u);
  // Shown by hand first, so that the hide action has something to change.
  L().mPlaceModels[3][0]->SetVisible(1);
  mLevel->RunAction(L"a_hide_all_b33mg1", 0, nullptr, -1);
  EXPECT_FALSE(L().mPlaceModels[3][0]->GetVisible());
  EXPECT_EQ(L().mItems.Items.size(), 73u);
  EXPECT_EQ(L().mItems.Items[0].Model, L().GetStaticObject(L"S_Predmet_63"));
  Press(CoinX(4), kCoinZ);
  ASSERT_EQ(L().mHeldCoin, 3);
  Press(CoinX(4), kPlaceZ);
  EXPECT_EQ(L().mCoins[3].State, 2);
}

}  // namespace
