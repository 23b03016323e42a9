// The parchment jigsaw: a click picks a loose piece up, the cursor carries
// it, a second click puts it down; within 30 units of its place it snaps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "Levels/Level_12_MG17.h"
#include "Logic/SceneFactory.h"
#include "ScriptTestSupport.h"

namespace {

using Piece = CLevel_12_MG17::SKusochek;

// Each axis may differ by less than 0.001. The result carries both points, so a failed check
// prints them.
testing::AssertionResult Near(const qvxmath::Vec3& a, const qvxmath::Vec3& b) {
  if (std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f && std::fabs(a.z - b.z) < 1e-3f)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", " << b.y
                                     << ", " << b.z << ")";
}

// Piece k's own place (k = 0..17): a 6 x 3 grid in the middle.
float HomeX(int k) { return -250.0f + 100.0f * static_cast<float>(k % 6); }
// The integer division gives the row, counted from the top: piece 7 is in column 1 of row 1, at
// (-150, 0).
float HomeZ(int k) { return 100.0f - 100.0f * static_cast<float>(k / 6); }

class JigsawPuzzle : public scripttest::ScriptScene {
 protected:
  void SetUp() override {
    ScriptScene::SetUp();
    LoadScene();
  }
  // A fresh scene, its pieces on their own places (each start takes the
  // places from there).
  void LoadScene() {
    std::vector<scripttest::SPiece> pieces;
    for (int k = 0; k < CLevel_12_MG17::kPieces; ++k) {
      char model[16], area[16];
      // Names count from 1 and the tests' indices from 0, so index 0 is S_Part_01.
      std::snprintf(model, sizeof model, "S_Part_%02d", k + 1);
      std::snprintf(area, sizeof area, "T_Part_%02d", k + 1);
      pieces.push_back({model, area, HomeX(k), HomeZ(k), 40, 40, 0});
    }
    mLevel = Load<CLevel_12_MG17>("Back_12_MG17.xml", pieces);
  }
  void StartActive() {
    // The flag has to be set before the start, which reads it; without it the pieces lie there but
    // cannot be picked up.
    SetFlag(L"find", L"B12MG17Active", SADANIE_OPEN);
    Start(*mLevel);
    ASSERT_EQ(mLevel->Active, 1);
  }
  qvxmath::Vec3 At(int k) const { return mLevel->Pieces[k].GetPosition(); }
  // Picks piece k up where it lies and puts it down at (x, z).
  void Carry(int k, float x, float z) {
    // The place is read before the click because the piece follows the cursor afterwards. Grabbing
    // it at its middle gives a zero offset, so it is put down exactly at (x, z). Its middle must
    // not lie under another piece, or the wrong one is picked up.
    const qvxmath::Vec3 p = At(k);
    Click(*mLevel, p.x, p.z);
    ASSERT_EQ(mLevel->HeldPiece(), k);
    PointAt(x, z);
    Frame(*mLevel);
    Click(*mLevel, x, z);
  }
  int Wins() const { return mLevel->Count(L"a_Back_12_MG17_complete"); }

  std::unique_ptr<scripttest::CRecording<CLevel_12_MG17>> mLevel;
};

TEST(JigsawPuzzleFactory, TheSceneFileMakesTheClass) {
  std::unique_ptr<CBaseLevel> level(CreateLevel(L"Back_12_MG17.xml"));
  EXPECT_NE(dynamic_cast<CLevel_12_MG17*>(level.get()), nullptr);
}

TEST_F(JigsawPuzzle, ThePiecesLieScatteredAndWaitForTheirFlag) {
  Start(*mLevel);
  EXPECT_EQ(mLevel->Active, 0);
  EXPECT_TRUE(Near(At(0), qvxmath::Vec3(166, 0, -129)));
  EXPECT_TRUE(Near(At(17), qvxmath::Vec3(-103, 0, 319)));
  EXPECT_EQ(mLevel->Pieces[4].State, Piece::LOOSE);
  // The target comes from the scene file, not from the scattered place: piece 4 belongs at (150,
  // 0, 100).
  EXPECT_TRUE(Near(mLevel->Pieces[4].Target, qvxmath::Vec3(HomeX(4), 0, HomeZ(4))));
  Click(*mLevel, 166, -129);
  EXPECT_EQ(mLevel->HeldPiece(), -1);  // not started
  mLevel->RunAction(L"a_start_mg_b12mg17pergament", 0, nullptr, -1);
  Click(*mLevel, 166, -129);
  EXPECT_EQ(mLevel->HeldPiece(), 0);
  EXPECT_EQ(mLevel->Pieces[0].State, Piece::HELD);
}

TEST_F(JigsawPuzzle, APieceSnapsOnlyWhenPutDownCloserThanThirty) {
  // The limit is strict, as 30 itself does not snap, and it applies to the straight distance: (21,
  // 21) is 29.7 away and snaps, while (22, 22) is 31.1 away and does not, though both offsets are
  // below 30.
  const struct {
    float dx, dz;
    bool snaps;
  } cases[] = {{0, 0, true},    {29.9f, 0, true}, {30, 0, false}, {0, -29.9f, true},
               {-30, 0, false}, {21, 21, true},   {22, 22, false}};
  for (const auto& c : cases) {
    // A new level for each case, so that a piece placed in one cannot raise PlacedCount in the
    // next.
    LoadScene();
    StartActive();
    const float x = HomeX(7) + c.dx, z = HomeZ(7) + c.dz;
    Carry(7, x, z);
    const Piece& p = mLevel->Pieces[7];
    EXPECT_EQ(p.State, c.snaps ? Piece::PLACED : Piece::LOOSE) << c.dx << "," << c.dz;
    EXPECT_TRUE(Near(At(7), c.snaps ? p.Target : qvxmath::Vec3(x, 0, z))) << c.dx << "," << c.dz;
    EXPECT_EQ(mLevel->PlacedCount, c.snaps ? 1 : 0);
    EXPECT_EQ(mLevel->HeldPiece(), -1);
  }
}

TEST_F(JigsawPuzzle, APieceKeepsItsGrabOffsetAndALoosePieceIsPickedUpAgainOnTop) {
  StartActive();
  // Grabbed 10 units right of its middle, carried, it keeps that offset.
  Click(*mLevel, 176, -129);
  PointAt(10, 0);
  Frame(*mLevel);
  // The piece's middle stays 10 left of the cursor: 166 against 176 at the grab, 0 against 10 now.
  EXPECT_TRUE(Near(At(0), qvxmath::Vec3(0, 0, 0)));
  Click(*mLevel, 10, 0);
  EXPECT_EQ(mLevel->Pieces[0].State, Piece::LOOSE);
  // DrawOrder runs from bottom to top, so its last entry is the piece drawn over all the others.
  EXPECT_EQ(mLevel->DrawOrder[CLevel_12_MG17::kPieces - 1], 0);  // put down on top
  Carry(0, HomeX(0), HomeZ(0));
  EXPECT_EQ(mLevel->Pieces[0].State, Piece::PLACED);
  // A placed piece no longer reacts to the cursor.
  Click(*mLevel, HomeX(0), HomeZ(0));
  EXPECT_EQ(mLevel->HeldPiece(), -1);
}

TEST_F(JigsawPuzzle, WherePiecesOverlapTheClickTakesTheOneDrawnOnTop) {
  StartActive();
  // Pieces 2 and 13 lie 35 apart: their 40-wide areas overlap near x -187.
  Click(*mLevel, -187, -167);
  // Piece 2 spans x -190 to -150 and piece 13 spans -225 to -185, so -187 hits both, and index 12
  // is drawn later.
  EXPECT_EQ(mLevel->HeldPiece(), 12);
  Click(*mLevel, -187, -167);  // put back where it lay
  EXPECT_TRUE(Near(At(12), qvxmath::Vec3(-205, 0, -165)));
  // Carry clicks at x -170, which only piece 2 covers, so it can be picked up from below piece 13.
  Carry(1, -170, -169);  // piece 2 picked and put down: now on top
  Click(*mLevel, -187, -167);
  EXPECT_EQ(mLevel->HeldPiece(), 1);
}

TEST_F(JigsawPuzzle, TheEighteenthPlacingCompletesOnceAndStopsInput) {
  StartActive();
  for (int k = 0; k < CLevel_12_MG17::kPieces; ++k) {
    // An offset of (5, -5) is about 7 units, well inside the snapping distance.
    Carry(k, HomeX(k) + 5, HomeZ(k) - 5);
    EXPECT_EQ(Wins(), k == CLevel_12_MG17::kPieces - 1 ? 1 : 0) << k;
  }
  EXPECT_EQ(mLevel->PlacedCount, CLevel_12_MG17::kPieces);
  EXPECT_EQ(mLevel->Active, 0);
  Frames(*mLevel, 30);
  EXPECT_EQ(Wins(), 1);
}

TEST_F(JigsawPuzzle, TheSkipFliesEveryOtherPieceHomeInAQuarterSecondWithoutCompleting) {
  StartActive();
  Carry(3, HomeX(3), HomeZ(3));
  Click(*mLevel, 166, -129);  // piece 1 held
  ASSERT_EQ(mLevel->HeldPiece(), 0);
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  EXPECT_EQ(mLevel->Active, 0);
  // The held piece is let go and flies home like the loose ones; the piece already placed stays
  // put.
  EXPECT_EQ(mLevel->Pieces[0].State, Piece::FLYING);
  EXPECT_EQ(mLevel->Pieces[3].State, Piece::PLACED);
  // Seven steps of 1/30 s are 0.233 s, just short of the quarter second; the eighth makes 0.267 s
  // and lands every piece.
  Frames(*mLevel, 7, 1.0f / 30.0f);  // 0.23 s
  EXPECT_EQ(mLevel->Pieces[5].State, Piece::FLYING);
  Frames(*mLevel, 1, 1.0f / 30.0f);
  for (int k = 0; k < CLevel_12_MG17::kPieces; ++k) {
    EXPECT_EQ(mLevel->Pieces[k].State, Piece::PLACED) << k;
    EXPECT_TRUE(Near(At(k), mLevel->Pieces[k].Target)) << k;
  }
  EXPECT_EQ(Wins(), 0);
}

TEST_F(JigsawPuzzle, ASolvedParchmentLiesWholeAndTakesNoInput) {
  SetFlag(L"find", L"B12MG17Active", SADANIE_OPEN);
  // The completed flag outweighs the active one: with both set, the pieces start on their places
  // and input stays off.
  SetFlag(L"find", L"B12MG17Completed", SADANIE_OPEN);
  Start(*mLevel);
  EXPECT_EQ(mLevel->Active, 0);
  for (int k = 0; k < CLevel_12_MG17::kPieces; ++k) EXPECT_EQ(mLevel->Pieces[k].State, Piece::PLACED);
  EXPECT_TRUE(Near(At(2), qvxmath::Vec3(HomeX(2), 0, HomeZ(2))));
  EXPECT_EQ(mLevel->RunAction(L"a_skip", 1, nullptr, -1), 1);
}

TEST_F(JigsawPuzzle, ALiftedPieceCastsItsShadowFurtherAndAPlacedOneLosesIt) {
  StartActive();
  Click(*mLevel, 166, -129);
  Frames(*mLevel, 30);
  EXPECT_FLOAT_EQ(mLevel->Pieces[0].Lift, 1.0f);
  PointAt(HomeX(0), HomeZ(0));
  Frame(*mLevel);
  Click(*mLevel, HomeX(0), HomeZ(0));
  // The piece has snapped, but its lift sinks over several frames instead of dropping to 0 at
  // once.
  EXPECT_GT(mLevel->Pieces[0].Lift, 0.0f);
  Frames(*mLevel, 30);
  EXPECT_FLOAT_EQ(mLevel->Pieces[0].Lift, 0.0f);
}

}  // namespace
