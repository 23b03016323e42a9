// The rotating-sector ring twins: two picks swap their pieces round the
// ring the shorter way; a piece locks within a hundredth of a radian of
// home; all 18 home wins once. Each case runs on both scenes.
#include <cmath>
#include <memory>
#include <numbers>

#include "Levels/Level_32_MG2.h"
#include "Levels/Level_33_MG2.h"
#include "Logic/SceneFactory.h"
#include "PuzzleFixture.h"

namespace {

using puzzletest::SObj;
constexpr float kPi = std::numbers::pi_v<float>;

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

template <class T>
std::string Narrow(const wchar_t* w) {
  return std::string(w, w + std::wcslen(w));
}

float Wrapped(float a) { return std::atan2(std::sin(a), std::cos(a)); }

template <class T>
class SectorRing : public puzzletest::PuzzleTest {
 protected:
  using Level = puzzletest::TRecording<T>;
  void SetUp() override {
    PuzzleTest::SetUp();
    mFile = "Back_" + Narrow<T>(T::kTwin.Board).substr(std::string("S_MG2Back").size()) + "_MG2.xml";
    Build(0);
  }
  // The scene with every sector facing home; "missing" leaves one out.
  void Build(int missing) {
    std::vector<SObj> objects = {{Narrow<T>(T::kTwin.Board), "", 0, 0, 300}};
    for (int n = 1; n <= 18; ++n) {
      if (n == missing) continue;
      const float x = -510.0f + 60.0f * n;
      objects.push_back({"S_Pazl_" + Two(n), "T_Pazl_" + Two(n), x, 0, 20, kPi / 2});
      objects.push_back({"S_SelPazl_" + Two(n), "", x, 0, 20, kPi / 2});
    }
    WriteScene("Data/Level", mFile, objects);
    mLevel = std::make_unique<Level>();
    ASSERT_TRUE(mLevel->LoadBack(L"Data\\Level\\" + std::wstring(mFile.begin(), mFile.end())));
    mLevel->Load(1);
    mLevel->OnAction(L"a_back_start", 0);
  }
  void Begin() { mLevel->OnAction(T::kTwin.StartAction, 0); }
  void Pick(int sector, float settle = 0.05f) { Click(*mLevel, "T_Pazl_" + Two(sector), settle); }
  // The record of a sector, wherever it stands now.
  typename T::SPazlSector& Record(int sector) {
    for (auto& s : mLevel->Sectors)
      if (s->Piece == Model(*mLevel, "S_Pazl_" + Two(sector))) return *s;
    ADD_FAILURE() << sector;
    return *mLevel->Sectors[0];
  }
  int Wins() const { return mLevel->Count(T::kTwin.WinAction); }

  std::string mFile;
  std::unique_ptr<Level> mLevel;
};

using Twins = ::testing::Types<CLevel_33_MG2, CLevel_32_MG2>;
TYPED_TEST_SUITE(SectorRing, Twins);

TEST(SectorRingFactory, EachSceneFileMakesItsTwin) {
  std::unique_ptr<CBaseLevel> a(CreateLevel(L"Back_33_MG2.xml")), b(CreateLevel(L"Back_32_MG2.xml"));
  EXPECT_NE(dynamic_cast<CLevel_33_MG2*>(a.get()), nullptr);
  EXPECT_NE(dynamic_cast<CLevel_32_MG2*>(b.get()), nullptr);
}

TYPED_TEST(SectorRing, TheFixedScrambleLeavesNoPieceHome) {
  auto& level = *this->mLevel;
  // Pairs (0, 9), (2, 5), (14, 3), ...: slot 0 now holds sector 10, which
  // turned half the ring.
  EXPECT_EQ(level.Sectors[0]->Piece, this->Model(level, "S_Pazl_10"));
  EXPECT_EQ(level.Sectors[17]->Piece, this->Model(level, "S_Pazl_13"));
  for (int slot = 0; slot < 18; ++slot) {
    EXPECT_EQ(level.Sectors[slot]->Slot, slot);
    EXPECT_GT(std::fabs(Wrapped(level.Sectors[slot]->ReadAngle() - kPi / 2)), 0.3f) << slot;
  }
  EXPECT_NEAR(Wrapped(this->Record(10).ReadAngle()), -kPi / 2, 1e-5f);
}

TYPED_TEST(SectorRing, UndoingTheScrambleWinsOnceAndLocksEveryPiece) {
  auto& level = *this->mLevel;
  this->Begin();
  const int pairs[9][2] = {{0, 9}, {2, 5}, {14, 3}, {6, 1}, {8, 11}, {10, 13}, {12, 17}, {4, 15}, {16, 7}};
  // Each pair swapped again brings both of its pieces home.
  for (int k = 0; k < 8; ++k) {
    this->Pick(pairs[k][0] + 1);
    this->Pick(pairs[k][1] + 1, 0.5f);
    EXPECT_EQ(this->Wins(), 0) << k;
  }
  this->Pick(pairs[8][0] + 1);
  this->Pick(pairs[8][1] + 1, 0.5f);
  EXPECT_EQ(this->Wins(), 1);
  for (auto& s : level.Sectors) EXPECT_EQ(s->Placed, 1);
  this->Pick(1);
  this->Pick(2, 0.5f);
  EXPECT_EQ(this->Wins(), 1);
  EXPECT_EQ(level.Sectors[0]->Selected, 0);
}

TYPED_TEST(SectorRing, APieceLocksWithinAHundredthOfARadian) {
  auto& level = *this->mLevel;
  this->Begin();
  for (float off : {0.0f, 0.009f, -0.009f, 0.011f, -0.02f}) {
    auto& s = this->Record(1);
    s.Placed = 0;
    s.SetAngleInstant(kPi / 2 + off);
    level.OnUpdate(0.0f, nullptr);
    EXPECT_EQ(s.Placed, std::fabs(off) < 0.01f ? 1 : 0) << off;
  }
}

TYPED_TEST(SectorRing, SwapsTurnTheShorterWay) {
  this->Begin();
  struct {
    int first, second;  // sectors standing in the two slots
    float firstTurn;    // how far the first one turns
  } cases[] = {
      {10, 13, kPi / 9},  // slots 0 and 17: one step round, not seventeen
      {3, 6, kPi / 3},    // slots 5 and 2: three steps back toward larger angles
      {10, 1, -kPi},      // slots 0 and 9: half the ring, the lower slot by decreasing angle
  };
  for (const auto& c : cases) {
    const float a = this->Record(c.first).ReadAngle(), b = this->Record(c.second).ReadAngle();
    this->Pick(c.first);
    this->Pick(c.second, 0.5f);
    EXPECT_NEAR(this->Record(c.first).ToAngle - a, c.firstTurn, 1e-4f) << c.first;
    EXPECT_NEAR(this->Record(c.second).ToAngle - b, -c.firstTurn, 1e-4f) << c.second;
    // Swap back for the next case.
    this->Pick(c.first);
    this->Pick(c.second, 0.5f);
  }
}

TYPED_TEST(SectorRing, ClickingAPickedSectorAgainFreesThePick) {
  auto& level = *this->mLevel;
  this->Begin();
  this->Pick(1);
  EXPECT_EQ(level.Picks.First(), 9);  // sector 1 stands in slot 9
  this->Pick(1);
  EXPECT_FALSE(level.Picks.HasFirst());
  EXPECT_EQ(this->Record(1).Selected, 0);
  this->Pick(10);
  this->Pick(1, 0.5f);
  EXPECT_EQ(level.Sectors[9]->Piece, this->Model(level, "S_Pazl_10"));
  EXPECT_EQ(this->Record(1).Placed, 1);
  // A locked piece takes no more clicks.
  this->Pick(1);
  EXPECT_FALSE(level.Picks.HasFirst());
}

TYPED_TEST(SectorRing, SkipTurnsEveryPieceHomeAndWins) {
  auto& level = *this->mLevel;
  level.OnAction(L"a_skip", 0);  // taken before the start: waits for it
  this->Idle(level, 0.5f);
  EXPECT_EQ(this->Wins(), 0);
  this->Begin();
  this->Idle(level, 0.3f);
  EXPECT_EQ(this->Wins(), 0);
  this->Idle(level, 0.1f);
  EXPECT_EQ(this->Wins(), 1);
}

TYPED_TEST(SectorRing, ASolvedPuzzleShowsTheScrambleAndTakesNothing) {
  this->SetFlag(L"find", TypeParam::kTwin.CompletedFlag, 1);
  this->SetFlag(L"find", TypeParam::kTwin.ActiveFlag, 1);
  this->mLevel->OnAction(L"a_back_start", 0);
  EXPECT_EQ(this->mLevel->Active, 1);
  this->Pick(1);
  EXPECT_FALSE(this->mLevel->Picks.HasFirst());
  this->mLevel->OnAction(L"a_skip", 0);
  this->Idle(*this->mLevel, 1.0f);
  EXPECT_EQ(this->Wins(), 0);
}

TYPED_TEST(SectorRing, AMissingPieceIsLoggedByOneTwinAndNeverWins) {
  qvxcore::ClearRecentLogEntries();
  this->Build(5);
  const bool logged = qvxcore::LogContains(qvxcore::ELogLevel::Error, L"S_Pazl_05");
  EXPECT_EQ(logged, TypeParam::kTwin.LoggedLookups);
  this->Begin();
  this->mLevel->OnAction(L"a_skip", 0);
  this->Idle(*this->mLevel, 1.0f);
  EXPECT_EQ(this->Wins(), 0);
}

}  // namespace
