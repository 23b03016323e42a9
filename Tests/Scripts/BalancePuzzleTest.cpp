// The balance: weights and stones fly to their pans and back; a mass
// counts once it has landed; the beam swings toward the heavier side as a
// damped spring; 37 against 37 at rest wins.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "Levels/Level_41_MG25.h"
#include "Logic/SceneFactory.h"
#include "ScriptTestSupport.h"
#include "qvxgame/StaticObject3D.h"

namespace {

using Balance = CLevel_41_MG25;
const int kWeightNumber[7] = {1, 2, 3, 5, 10, 15, 20};
constexpr float kTilt = 0.17453294f;

std::string Name(const char* format, int n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, format, n);
  return buf;
}

class BalancePuzzle : public scripttest::ScriptScene {
 protected:
  void SetUp() override {
    ScriptScene::SetUp();
    std::vector<scripttest::SPiece> pieces = {
        {"A_PuhLetaet_03", "", 0, 400, 10, 10},      {"S_Perekladina", "", 0, 100, 460, 20},
        {"S_Strelka", "", 0, 150, 10, 60},           {"S_ChashaL", "T_ChashaL", -215, 0, 160, 30},
        {"S_ChashaR", "T_ChashaR", 215, 0, 160, 30}, {"S_MebelLeft", "", -215, 0, 160, 30},
        {"S_MebelRight", "", 215, 0, 160, 30},
    };
    for (int k = 0; k < 7; ++k) {
      const int n = kWeightNumber[k];
      pieces.push_back({"S_Girya_" + std::to_string(n), "T_Girya" + std::to_string(n), -560, 300.0f - 70 * k, 40, 40});
      pieces.push_back({"S_TenGiri_" + std::to_string(n), "", -560, 300.0f - 70 * k, 40, 40});
      pieces.push_back(
          {"S_GiryaPlace_" + std::to_string(n), "T_GiryaPlace_" + std::to_string(n), -290.0f + 25 * k, 30, 20, 20});
    }
    for (int k = 0; k < 10; ++k) {
      const int n = k + 1;
      pieces.push_back({Name("S_Kamen_%02d", n), Name("T_Kamen_%02d", n), 560, 320.0f - 60 * k, 40, 40});
      pieces.push_back({Name("S_KamenChasha_%02d", n), Name("T_KamenChasha_%02d", n), 100.0f + 25 * k, 30, 20, 20});
    }
    mLevel = Load<Balance>("Back_41_MG25.xml", pieces);
    SetFlag(L"find", L"B41MGActiveNow", SADANIE_OPEN);
    Start(*mLevel);
  }
  // A click on what is drawn of an item now (on the shelf, on the pan or
  // in flight).
  void ClickItem(const Balance::SBalanceItem& item) {
    const qvxgame::CStaticObject3D* drawn = item.State == Balance::ON_PAN ? item.PanModel : item.Model;
    const qvxmath::Vec3 p = drawn->GetPosition3D();
    Click(*mLevel, p.x, p.z);
  }
  // A click that lets go over an item in flight (the button goes up over
  // where it flies to by then).
  void CatchInFlight(const Balance::SBalanceItem& item) {
    PressLeft();
    Frame(*mLevel);
    // Where it will be in the next frame, which moves it before the click.
    const qvxmath::Vec3 p = item.Model->GetPosition3D() + (item.To - item.From) * (4.0f / 60.0f);
    PointAt(p.x, p.z);
    ReleaseLeft();
    Frame(*mLevel);
  }
  void Weight(int k) { ClickItem(mLevel->Weights[k]); }
  void Stone(int k) { ClickItem(mLevel->Stones[k]); }
  void Land() { Frames(*mLevel, 16); }
  float Left() const { return mLevel->Scale.LeftPan.Mass; }
  float Right() const { return mLevel->Scale.RightPan.Mass; }
  int Wins() const { return mLevel->Count(L"a_Back_41_MG25_complete"); }

  std::unique_ptr<scripttest::CRecording<Balance>> mLevel;
};

TEST(BalancePuzzleFactory, TheSceneFileMakesTheClass) {
  std::unique_ptr<CBaseLevel> level(CreateLevel(L"Back_41_MG25.xml"));
  EXPECT_NE(dynamic_cast<Balance*>(level.get()), nullptr);
}

TEST_F(BalancePuzzle, AMassCountsOnlyOnceItsItemHasLanded) {
  Weight(6);  // 20
  EXPECT_EQ(mLevel->Weights[6].State, Balance::FLYING);
  Frames(*mLevel, 10);
  EXPECT_EQ(Left(), 0.0f);
  EXPECT_EQ(mLevel->Scale.TargetAngle, 0.0f);
  Land();
  EXPECT_EQ(mLevel->Weights[6].State, Balance::ON_PAN);
  EXPECT_EQ(Left(), 20.0f);
  EXPECT_EQ(mLevel->Scale.TargetAngle, kTilt);
  // Back to the shelf: the mass leaves the pan as the flight starts.
  Weight(6);
  EXPECT_EQ(Left(), 0.0f);
  Land();
  EXPECT_EQ(mLevel->Weights[6].State, Balance::ON_SHELF);
  EXPECT_EQ(Left(), 0.0f);
}

TEST_F(BalancePuzzle, AClickOnAFlyingWeightSendsItHomeAndOnAFlyingStoneToThePan) {
  Weight(4);
  Frames(*mLevel, 4);
  CatchInFlight(mLevel->Weights[4]);
  Land();
  EXPECT_EQ(mLevel->Weights[4].State, Balance::ON_SHELF);
  EXPECT_EQ(Left(), 0.0f);
  Stone(2);
  Frames(*mLevel, 4);
  CatchInFlight(mLevel->Stones[2]);
  Land();
  EXPECT_EQ(mLevel->Stones[2].State, Balance::ON_PAN);
  EXPECT_EQ(Right(), 17.0f);
}

TEST_F(BalancePuzzle, TheBeamIsADampedSpringTowardTheHeavierSideAndThePansFollowIt) {
  Stone(1);  // 19 on the right
  Land();
  EXPECT_EQ(mLevel->Scale.TargetAngle, -kTilt);
  // One frame of the spring from rest: a = -10 (angle - target), v += a dt,
  // angle += v dt.
  Balance::SPerekladina& beam = mLevel->Scale;
  beam.Angle = 0;
  beam.AngularVelocity = 0;
  const float dt = 0.02f;
  beam.Update(dt);
  EXPECT_FLOAT_EQ(beam.Acceleration, -10.0f * kTilt);
  EXPECT_FLOAT_EQ(beam.AngularVelocity, -10.0f * kTilt * dt);
  EXPECT_FLOAT_EQ(beam.Angle, -10.0f * kTilt * dt * dt);
  Frames(*mLevel, 60 * 6);
  EXPECT_NEAR(beam.Angle, -kTilt, 0.005f);
  // The right pan (and the stone on it) went down, the left pan up.
  const float rise = std::tan(beam.Angle) * 215.0f;
  ASSERT_LT(rise, -30.0f);
  EXPECT_NEAR(beam.LeftPan.Model->GetPosition3D().z, -rise, 0.01f);
  EXPECT_NEAR(beam.RightPan.Model->GetPosition3D().z, rise, 0.01f);
  EXPECT_NEAR(mLevel->Stones[1].PanModel->GetPosition3D().z, 30.0f + rise, 0.01f);
  // A heavier left side turns the target over; a change of size keeps it.
  Weight(6);
  Land();
  EXPECT_EQ(mLevel->Scale.TargetAngle, kTilt);  // 20 against 19
  Weight(0);
  Land();
  EXPECT_EQ(mLevel->Scale.TargetAngle, kTilt);  // 21 against 19
}

TEST_F(BalancePuzzle, TwentyAgainstTwentyLevelsTheBeamWithoutAWin) {
  Weight(6);
  Stone(6);
  Stone(7);  // 11 + 9
  Land();
  ASSERT_EQ(Left(), 20.0f);
  ASSERT_EQ(Right(), 20.0f);
  Frames(*mLevel, 60 * 8);
  EXPECT_EQ(mLevel->Scale.TargetAngle, 0.0f);
  EXPECT_NEAR(mLevel->Scale.Angle, 0.0f, 0.001f);
  EXPECT_EQ(Wins(), 0);
  EXPECT_EQ(mLevel->Active, 1);
}

TEST_F(BalancePuzzle, ThirtySevenOnEachPanWinsOnceWhenTheBeamHasComeToRest) {
  for (int k : {1, 3, 4, 6}) Weight(k);  // 2 + 5 + 10 + 20
  for (int k : {0, 3, 4, 8}) Stone(k);   // 8 + 7 + 13 + 9
  Land();
  ASSERT_EQ(Left(), 37.0f);
  ASSERT_EQ(Right(), 37.0f);
  EXPECT_EQ(Wins(), 0);
  EXPECT_FALSE(mLevel->IsSolved());
  Frames(*mLevel, 60 * 8);
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(mLevel->Active, 0);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(mLevel->Stones[k].State, Balance::ON_SHELF) << k;
  for (int k : {0, 3, 4, 8}) EXPECT_EQ(mLevel->Stones[k].Hidden, 1) << k;
  EXPECT_EQ(mLevel->Stones[1].Hidden, 0);
  Land();
  for (int k = 0; k < 7; ++k) EXPECT_EQ(mLevel->Weights[k].State, Balance::ON_SHELF) << k;
  EXPECT_EQ(Left(), 0.0f);
  Frames(*mLevel, 60);
  EXPECT_EQ(Wins(), 1);
}

TEST_F(BalancePuzzle, TheSkipWithEmptyPansEndsAtOnceWithoutAFlight) {
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(mLevel->Active, 0);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(mLevel->Stones[k].T, 0.0f) << k;
  EXPECT_EQ(mLevel->RunAction(L"a_skip", 1, nullptr, -1), 1);
  EXPECT_EQ(Wins(), 1);
}

TEST_F(BalancePuzzle, TheSkipLandsTheFlightsFirstThenLaysOutTheSolutionAndWinsOnce) {
  Stone(1);  // landed: 19 on the right
  Land();
  Weight(5);  // 15, still in flight to the pan
  Stone(2);   // 17, still in flight to the pan
  Stone(0);   // 8, in flight too: it belongs on the pan
  mLevel->RunAction(L"a_skip", 0, nullptr, -1);
  EXPECT_EQ(mLevel->Active, 0);
  EXPECT_EQ(Wins(), 0);
  EXPECT_EQ(mLevel->Stones[2].State, Balance::FLYING);  // landed, now on its way back
  Land();
  EXPECT_EQ(Left(), 37.0f);
  EXPECT_EQ(Right(), 37.0f);
  Frames(*mLevel, 60 * 8);
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(mLevel->SkipMode, 0);
}

TEST_F(BalancePuzzle, TheBalanceWaitsForItsFlagOrItsActivation) {
  mCurrentUser = SUserInfo();
  Start(*mLevel);
  EXPECT_EQ(mLevel->Active, 0);
  Weight(0);
  Land();
  EXPECT_EQ(mLevel->Weights[0].State, Balance::ON_SHELF);
  mLevel->RunAction(L"a_activate_minigame_b41mg25", 0, nullptr, -1);
  Weight(0);
  Land();
  EXPECT_EQ(mLevel->Weights[0].State, Balance::ON_PAN);
  mLevel->RunAction(L"a_skip_weight_on_b41mg25", 0, nullptr, -1);
  EXPECT_EQ(Left(), 37.0f);
  EXPECT_EQ(Right(), 37.0f);
}

}  // namespace
