// The sliding planes: dragging a plane moves it and every plane before it
// in the chain; a stop blocks the whole move and flashes its bell; all five
// planes near their heights win.
#include <gtest/gtest.h>

#include <cstdio>

#include "Levels/Level_26_MG.h"
#include "Logic/SceneFactory.h"
#include "ScriptTestSupport.h"
#include "qvxgame/StaticObject3D.h"

namespace {

// The chain: the plane numbers and their heights in the scene file (the
// targets), chain index 0..4.
const int kPlane[5] = {4, 5, 2, 1, 3};
const float kTarget[5] = {30, 140, 60, 100, 170};
const float kStart[5] = {80, 10, 60, 20, 200};
float PlaneX(int number) { return -300.0f + 150.0f * static_cast<float>(number - 1); }

std::string Name(const char* format, int n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, format, n);
  return buf;
}

class SlidingPlanesPuzzle : public scripttest::ScriptScene {
 protected:
  void SetUp() override {
    ScriptScene::SetUp();
    LoadScene();
  }
  // A fresh scene, its planes where the scene file puts them (each start
  // takes the targets from there).
  void LoadScene() {
    std::vector<scripttest::SPiece> pieces;
    for (int n = 1; n <= 5; ++n) {
      pieces.push_back({Name("S_BybenchikNiz_%02d", n), "", PlaneX(n), -100, 30, 20});
      pieces.push_back({Name("S_PodsvetkaBybenhikNiz_%02d", n), "", PlaneX(n), -100, 30, 20});
      pieces.push_back({Name("S_BybenchikVerh_%02d", n), "", PlaneX(n), 250, 30, 20});
      pieces.push_back({Name("S_PodsvetkaBybenhikV_%02d", n), "", PlaneX(n), 250, 30, 20});
    }
    for (int i = 0; i < 5; ++i) {
      const int n = kPlane[i];
      pieces.push_back({Name("S_Samolet_%02d", n), Name("TM_Samolet_%02d", n), PlaneX(n), kTarget[i], 60, 30});
      pieces.push_back({Name("S_PodsvetkaRubin_%02d", n), "", PlaneX(n), kTarget[i], 20, 20});
    }
    mLevel = Load<CLevel_26_MG>("Back_26_MG.xml", pieces);
  }
  void StartPlaying() {
    SetFlag(L"push", L"B26Samolet", SADANIE_DELETED);
    Start(*mLevel);
    ASSERT_EQ(mLevel->State, CLevel_26_MG::PLAYING);
  }
  float Height(int i) const { return mLevel->Planes[i].Height(); }
  // Takes the plane of chain index i, moves the mouse by dz (and dx, which
  // the drag ignores) in "steps" frames, and lets go.
  void Drag(int i, float dz, float dx = 0, int steps = 4) {
    const float x = PlaneX(kPlane[i]), z = Height(i);
    PointAt(x, z);
    PressLeft();
    Frame(*mLevel);
    for (int s = 1; s <= steps; ++s) {
      PointAt(x + dx * s / steps, z + dz * s / steps);
      Frame(*mLevel);
    }
    ReleaseLeft();
    Frame(*mLevel);
  }
  int Wins() const { return mLevel->Count(L"a_Back_26_MG_complete"); }

  std::unique_ptr<scripttest::CRecording<CLevel_26_MG>> mLevel;
};

TEST(SlidingPlanesFactory, TheSceneFileMakesTheClass) {
  std::unique_ptr<CBaseLevel> level(CreateLevel(L"Back_26_MG.xml"));
  EXPECT_NE(dynamic_cast<CLevel_26_MG*>(level.get()), nullptr);
}

TEST_F(SlidingPlanesPuzzle, FourPlanesStartAwayFromTheirHeightsAndTheBellsMoveToTheirStops) {
  Start(*mLevel);
  EXPECT_EQ(mLevel->State, CLevel_26_MG::IDLE);  // until the plane is used or the scripts start it
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(Height(i), kStart[i]) << i;
    EXPECT_FLOAT_EQ(mLevel->Planes[i].Target, kTarget[i]) << i;
  }
  EXPECT_FLOAT_EQ(mLevel->Bells[0].Bell->GetPosition3D().z, 288.0f);
  EXPECT_FLOAT_EQ(mLevel->Bells[9].Flash->GetPosition3D().z, -149.0f);
  EXPECT_FLOAT_EQ(mLevel->Planes[0].Crystal->GetAlpha(), 0.0f);
  Drag(0, 20);  // not playing: nothing is taken
  EXPECT_FLOAT_EQ(Height(0), kStart[0]);
  mLevel->RunAction(L"a_b26_start_mg", 0, nullptr, -1);
  EXPECT_EQ(mLevel->State, CLevel_26_MG::PLAYING);
}

TEST_F(SlidingPlanesPuzzle, DraggingAPlaneMovesItAndEveryPlaneBeforeItInTheChain) {
  for (int held = 0; held < 5; ++held) {
    LoadScene();
    StartPlaying();
    Drag(held, 8);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(Height(i), kStart[i] + (i <= held ? 8.0f : 0.0f)) << held << " " << i;
    EXPECT_EQ(mLevel->Held(), -1);
  }
}

TEST_F(SlidingPlanesPuzzle, AStopBlocksTheWholeMoveFlashesItsBellAndHoldsTheCursor) {
  StartPlaying();
  // Plane 05 (chain 1) stands at 10 with its lower stop at -40: 60 down
  // would take it to -50; plane 04 before it could go.
  const float x = PlaneX(5);
  PointAt(x, 10);
  PressLeft();
  Frame(*mLevel);
  PointAt(x + 30, -50);
  Frame(*mLevel);
  EXPECT_FLOAT_EQ(Height(0), 80.0f);
  EXPECT_FLOAT_EQ(Height(1), 10.0f);
  EXPECT_GT(mLevel->Bells[5 + 4].Timer, 0.0f);  // plane 05's lower bell
  EXPECT_EQ(mLevel->Bells[5 + 3].Timer, 0.0f);  // plane 04's stays quiet
  EXPECT_EQ(mLevel->Bells[4].Timer, 0.0f);
  EXPECT_FLOAT_EQ(Cursor()->GetPosition3D(1).z, 10.0f);  // back where it was
  EXPECT_FLOAT_EQ(Cursor()->GetPosition3D(1).x, x);
  // A move within the stops goes on from there; the cursor keeps its x.
  PointAt(x + 30, -20);
  Frame(*mLevel);
  EXPECT_FLOAT_EQ(Height(1), -20.0f);
  EXPECT_FLOAT_EQ(Height(0), 50.0f);
  EXPECT_FLOAT_EQ(Cursor()->GetPosition3D(1).x, x);
  // The flash runs a second, then stops.
  ReleaseLeft();
  Frames(*mLevel, 65);
  EXPECT_EQ(mLevel->Bells[5 + 4].Timer, 0.0f);
}

TEST_F(SlidingPlanesPuzzle, APlaneOnItsHeightLightsItsCrystalWhilePlaying) {
  StartPlaying();
  Frames(*mLevel, 30);
  EXPECT_FLOAT_EQ(mLevel->Planes[2].Crystal->GetAlpha(), 1.0f);  // plane 02 starts on its height
  EXPECT_FLOAT_EQ(mLevel->Planes[0].Crystal->GetAlpha(), 0.0f);
  Drag(0, kTarget[0] - kStart[0] + 4);  // within 5
  Frames(*mLevel, 30);
  EXPECT_FLOAT_EQ(mLevel->Planes[0].Crystal->GetAlpha(), 1.0f);
  Drag(0, 10);  // 14 off from the drag's second step on: it fades by one a second
  Frames(*mLevel, 30);
  EXPECT_NEAR(mLevel->Planes[0].Crystal->GetAlpha(), 1.0f - 34.0f / 60.0f, 0.02f);
  EXPECT_EQ(Wins(), 0);
}

TEST_F(SlidingPlanesPuzzle, SettingThePlanesFromTheLastInTheChainWinsOnce) {
  StartPlaying();
  for (int i = 4; i >= 0; --i) Drag(i, kTarget[i] - Height(i));
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(Height(i), kTarget[i], 0.01f) << i;
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(mLevel->State, CLevel_26_MG::IDLE);
  Drag(0, 0);  // won: nothing is taken any more
  EXPECT_EQ(mLevel->Held(), -1);
  EXPECT_EQ(Wins(), 1);
}

TEST_F(SlidingPlanesPuzzle, TheSkipSlidesEveryPlaneExactlyOntoItsHeightInASecond) {
  StartPlaying();
  Drag(3, 30);
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  EXPECT_EQ(mLevel->State, CLevel_26_MG::SKIP_SLIDE);
  Frames(*mLevel, 30, 1.0f / 60.0f);
  EXPECT_NEAR(Height(4), 185.0f, 0.01f);  // halfway from 200 to 170
  EXPECT_EQ(Wins(), 0);
  Frames(*mLevel, 31, 1.0f / 60.0f);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Height(i), kTarget[i]) << i;
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(mLevel->RunAction(L"a_skip", 1, nullptr, -1), 1);
  EXPECT_EQ(mLevel->State, CLevel_26_MG::IDLE);  // a test run changes nothing
}

}  // namespace
