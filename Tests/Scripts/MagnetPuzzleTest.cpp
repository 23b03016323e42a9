// The magnet: a click picks it up, a second click on it or a right click
// drops it; held over the nail it pulls the nail up, and once the nail has
// arrived the puzzle is done. The magnet is drawn only inside the screen.
#include <gtest/gtest.h>

#include "Levels/Level_14_MG.h"
#include "Logic/SceneFactory.h"
#include "ScriptTestSupport.h"
#include "qvxcore/WindowSystem.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

using Game = CLevel_14_MG::SMagnetGame;
// World coordinates: z grows upwards, so a smaller z is lower on the screen. The magnet and the
// nail start 500 apart in x, so a pick-up cannot touch the nail by chance.
constexpr float kMagnetX = -300, kMagnetZ = 0;
constexpr float kNailX = 200, kNailZ = -100;

// Loads the level with three pieces: the magnet, the nail's static object, and a larger 60 by 60
// hit model on the same spot. Tests drive it through clicks, mouse moves and script actions, then
// read the level's own fields.
class MagnetPuzzle : public scripttest::ScriptScene {
 protected:
  void SetUp() override {
    ScriptScene::SetUp();
    // The screen size outlives a single test, so it is saved here and put back in TearDown. It is
    // set before Load and Start so that the level works with 1280 by 960 from the beginning.
    mSavedW = mWidth2D;
    mSavedH = mHeight2D;
    mWidth2D = 1280;
    mHeight2D = 960;
    mLevel = Load<CLevel_14_MG>("Back_14_MG.xml", {{"A_Mognit", "T_Magnit", kMagnetX, kMagnetZ, 80, 80},
                                                   {"S_Gvozd_01", "T_Gvozd_01", kNailX, kNailZ, 40, 40},
                                                   {"", "TFP_B14Gvozd", kNailX, kNailZ, 60, 60}});
    // Start alone leaves the puzzle waiting: the magnet ignores clicks until Play runs the start
    // action.
    Start(*mLevel);
  }
  void TearDown() override {
    mWidth2D = mSavedW;
    mHeight2D = mSavedH;
    ScriptScene::TearDown();
  }
  void Play() { mLevel->RunAction(L"Level_14_MG_Start", 0, nullptr, -1); }
  qvxmath::Vec3 Magnet() const { return mLevel->Game.Magnet->GetPosition3D(); }
  qvxmath::Vec3 Nail() const { return mLevel->GetStaticObject(L"S_Gvozd_01")->GetPosition3D(); }
  // Press and release are followed by a frame of their own, so the level sees both states of the
  // button. The position comes from PointAt, since the messages carry zeros.
  void RightClick(float x, float z) {
    PointAt(x, z);
    mInput.InputWindowProc(nullptr, qvxcore::WM_RBUTTONDOWN, 0, 0);
    Frame(*mLevel);
    mInput.InputWindowProc(nullptr, qvxcore::WM_RBUTTONUP, 0, 0);
    Frame(*mLevel);
  }
  // Moves the mouse to (x, z) in a few frames.
  void MoveTo(float x, float z, int steps = 5) {
    // The starting point is read once, before PointAt begins to move the cursor. From x -280 to 20
    // in five steps the mouse goes 60 a frame and ends on the target.
    const qvxmath::Vec3 from = Cursor()->GetPosition3D(1);
    for (int s = 1; s <= steps; ++s) {
      PointAt(from.x + (x - from.x) * s / steps, from.z + (z - from.z) * s / steps);
      Frame(*mLevel);
    }
  }
  int Wins() const { return mLevel->Count(L"a_Back_14_MG_complete"); }

  float mSavedW = 0, mSavedH = 0;
  std::unique_ptr<scripttest::CRecording<CLevel_14_MG>> mLevel;
};

TEST(MagnetPuzzleFactory, TheSceneFileMakesTheClass) {
  // The unique_ptr takes over the created level. A null level also fails the cast, so one check
  // covers both a missing and a wrong class.
  std::unique_ptr<CBaseLevel> level(CreateLevel(L"Back_14_MG.xml"));
  EXPECT_NE(dynamic_cast<CLevel_14_MG*>(level.get()), nullptr);
}

TEST_F(MagnetPuzzle, AClickPicksTheMagnetUpAndASecondClickOrARightClickDropsIt) {
  Click(*mLevel, kMagnetX, kMagnetZ);
  EXPECT_FALSE(mLevel->Game.Holding());  // not started yet
  Play();
  Click(*mLevel, kMagnetX + 20, kMagnetZ);  // grabbed 20 right of its middle
  ASSERT_TRUE(mLevel->Game.Holding());
  MoveTo(20, 100);
  // The grab offset of 20 is kept while carrying: the cursor at 20 puts the magnet's middle at 0.
  EXPECT_FLOAT_EQ(Magnet().x, 0.0f);
  EXPECT_FLOAT_EQ(Magnet().z, 100.0f);
  EXPECT_FLOAT_EQ(mLevel->Game.MagnetMesh->GetPosition3D().x, 0.0f);
  Click(*mLevel, 20, 100);
  EXPECT_FALSE(mLevel->Game.Holding());
  MoveTo(200, 200);
  EXPECT_FLOAT_EQ(Magnet().x, 0.0f);  // left where it was put
  Click(*mLevel, 0, 100);
  ASSERT_TRUE(mLevel->Game.Holding());
  RightClick(300, 300);  // anywhere
  EXPECT_FALSE(mLevel->Game.Holding());
  // The press frame also brings the cursor to z 300, yet the magnet must stay at 100: the drop
  // comes before the magnet would follow the mouse.
  EXPECT_FLOAT_EQ(Magnet().z, 100.0f);
}

TEST_F(MagnetPuzzle, OverTheNailTheMagnetCatchesItAndTheArrivalCompletesOnce) {
  Play();
  Click(*mLevel, kMagnetX, kMagnetZ);
  MoveTo(kNailX - 10, kNailZ + 10);  // the magnet's middle over the nail's edge
  ASSERT_EQ(mLevel->Game.Nail.Caught, 1);
  EXPECT_EQ(mLevel->Game.Nail.Shown, 1);
  // The catching frame already makes the first step of the flight. The nail starts at -90 - 100 =
  // -190 and rises 100 * 5 / 60 = 8.33, to about -181.67.
  EXPECT_NEAR(Nail().z, kNailZ + 10 - 100 + 100 * 5.0f / 60.0f, 0.01f);  // from 100 below, a frame on
  Frames(*mLevel, 10);                                                   // 11 frames of the 12 the flight takes
  EXPECT_EQ(Wins(), 0);
  // The twelfth frame should finish the flight; the other leaves room for rounding in the summed
  // steps.
  Frames(*mLevel, 2);
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(mLevel->Game.State, Game::DONE);
  EXPECT_FLOAT_EQ(Nail().x, kNailX - 10);  // it hangs on the magnet
  EXPECT_FLOAT_EQ(Nail().z, kNailZ + 10);
  EXPECT_EQ(mLevel->Game.Nail.Model, nullptr);
  // Completion belongs to the moment of arrival, so further frames in the DONE state must not run
  // it again.
  Frames(*mLevel, 20);
  EXPECT_EQ(Wins(), 1);
}

TEST_F(MagnetPuzzle, ANailFlyingToADroppedMagnetWaitsUntilTheMagnetIsHeldAgain) {
  Play();
  Click(*mLevel, kMagnetX, kMagnetZ);
  MoveTo(kNailX, kNailZ);
  RightClick(kNailX, kNailZ);
  const float t = mLevel->Game.Nail.T;
  // Without this check the test could pass for the wrong reason, with a nail that had arrived
  // before the drop.
  ASSERT_LT(t, 1.0f);
  // Sixty frames are five whole flights, so a nail that kept flying would surely have arrived.
  Frames(*mLevel, 60);
  EXPECT_FLOAT_EQ(mLevel->Game.Nail.T, t);
  EXPECT_EQ(Wins(), 0);
  Click(*mLevel, kNailX, kNailZ);
  // Enough for whatever is left of a flight of 12 frames.
  Frames(*mLevel, 15);
  EXPECT_EQ(Wins(), 1);
}

TEST_F(MagnetPuzzle, AnUncaughtNailLiesWhereItIsWhileTheMagnetMoves) {
  Play();
  Click(*mLevel, kMagnetX, kMagnetZ);
  // The path from (-300, 0) to (0, 300) stays well left of the nail, so nothing is caught on the
  // way.
  MoveTo(0, 300);
  EXPECT_FLOAT_EQ(Nail().x, kNailX);
  EXPECT_FLOAT_EQ(Nail().z, kNailZ);
  EXPECT_EQ(mLevel->Game.Nail.Caught, 0);
}

TEST_F(MagnetPuzzle, TheSkipGlidesTheMagnetOntoTheNailEvenBeforeTheStart) {
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  EXPECT_EQ(mLevel->Game.State, Game::SKIP_GLIDE);
  // 19 frames are 0.317 s, just short of the glide's end; two more make 0.35 s, just past it. The
  // catch must fall between the two checks.
  Frames(*mLevel, 19);  // a third of a second
  EXPECT_EQ(mLevel->Game.Nail.Caught, 0);
  Frames(*mLevel, 2);
  EXPECT_EQ(mLevel->Game.Nail.Caught, 1);
  EXPECT_FLOAT_EQ(Magnet().x, kNailX);
  // After the glide the nail still makes its ordinary flight of 12 frames, and the win comes from
  // that arrival.
  Frames(*mLevel, 14);
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(mLevel->RunAction(L"a_skip", 1, nullptr, -1), 1);
  EXPECT_EQ(mLevel->Game.State, Game::DONE);  // a test run changes nothing
}

TEST_F(MagnetPuzzle, TheMagnetIsDrawnAndItsAreaPlacedInsideTheScreen) {
  const struct {
    // The limits expected are x from -640 to 640, half the screen width each way, and z from -280
    // to 450. The last case lies inside and must come through unchanged.
    float x, z, wantX, wantZ;
  } cases[] = {{0, -500, 0, -280}, {0, 600, 0, 450}, {-900, 0, -640, 0}, {700, 460, 640, 450}, {100, 50, 100, 50}};
  SBackObject* anchor = mLevel->GetEntry(mLevel->GetObjectIndex(L"A_Mognit"));
  ASSERT_NE(anchor, nullptr);
  // The cases share one level without a reset, which works because PlaceMagnet is given an
  // absolute position. No frames run in between, so the mouse has no part in the result.
  for (const auto& c : cases) {
    mLevel->Game.PlaceMagnet(qvxmath::Vec3(c.x, 0, c.z));
    mLevel->RenderObject(*anchor);
    EXPECT_FLOAT_EQ(Magnet().x, c.wantX) << c.x << "," << c.z;
    EXPECT_FLOAT_EQ(Magnet().z, c.wantZ) << c.x << "," << c.z;
    EXPECT_FLOAT_EQ(mLevel->Game.MagnetMesh->GetPosition3D().z, c.wantZ) << c.x << "," << c.z;
  }
}

TEST_F(MagnetPuzzle, PointingAtTheNailWithTheYokeAsksTheScripts) {
  PointAt(kNailX, kNailZ);
  Frame(*mLevel);
  EXPECT_EQ(mLevel->Count(L"B14_MG_check_gvozd_on_cursor"), 0);
  SetFlag(L"mouse", L"B14YarmoKysok", SADANIE_OPEN);
  Frames(*mLevel, 3);
  // The check is asked for again in each frame that the cursor rests on the nail, hence three runs
  // for three frames.
  EXPECT_EQ(mLevel->Count(L"B14_MG_check_gvozd_on_cursor"), 3);
  Click(*mLevel, kNailX, kNailZ);
  EXPECT_EQ(mLevel->Count(L"B14_MG_show_tip"), 0);
  // This flag stands for the scripts' answer to the check. Until it is set, a click on the nail
  // gives no tip, even with the yoke in hand.
  SetFlag(L"find", L"B14_MG_gvozd_on_cursor", SADANIE_OPEN);
  Click(*mLevel, kNailX, kNailZ);
  EXPECT_EQ(mLevel->Count(L"B14_MG_show_tip"), 1);
}

}  // namespace
