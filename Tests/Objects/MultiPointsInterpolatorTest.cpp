// The point interpolator: its four states, one segment boundary per call,
// ping-pong at both ends and the point set it reads its path from.
#include "Objects/MultiPointsInterpolator.h"

#include <gtest/gtest.h>

#include "Engine/Scene3D/GltfBuilder.h"
#include "Support/TestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"

namespace {

using qvxmath::Vec3;
using I = MultiPointsInterpolator;

I Path(std::vector<Vec3> points) {
  I in;
  in.Points = std::move(points);
  in.Reset();
  return in;
}

void ExpectAt(const I& in, float x, float z, const char* what) {
  EXPECT_NEAR(in.GetPosition().x, x, 1e-5f) << what;
  EXPECT_NEAR(in.GetPosition().z, z, 1e-5f) << what;
}

TEST(MultiPointsInterpolator, AnEmptyListStaysPut) {
  I in;
  EXPECT_EQ(in.Reset(), 0);
  EXPECT_EQ(in.Rewind(), 0);
  EXPECT_EQ(in.Index, -1);
  in.Position = Vec3(3, 4, 5);
  in.StartForward();
  in.Update(0.5f);
  EXPECT_EQ(in.Position.x, 3.0f);
  EXPECT_EQ(in.State, I::kForward);
}

TEST(MultiPointsInterpolator, ResetAndRewindReturnToTheFirstPoint) {
  I in = Path({Vec3(1, 0, 2), Vec3(5, 0, 2)});
  in.SetSpeed(4.0f);
  in.PingPong = 1;
  in.StartForward();
  in.Update(0.1f);
  EXPECT_EQ(in.Rewind(), 2);
  EXPECT_EQ(in.State, I::kAtStart);
  EXPECT_EQ(in.Phase, 0.0f);
  EXPECT_EQ(in.Speed, 4.0f);  // kept by Rewind
  EXPECT_EQ(in.PingPong, 1);
  ExpectAt(in, 1, 2, "rewound");
  EXPECT_EQ(in.Reset(), 2);
  EXPECT_EQ(in.Speed, 1.0f);  // Reset restores the defaults
  EXPECT_EQ(in.PingPong, 0);
  EXPECT_EQ(in.Index, 0);
  // At rest (state 0 or 1) an update moves nothing.
  in.Update(0.5f);
  ExpectAt(in, 1, 2, "at rest");
}

TEST(MultiPointsInterpolator, ForwardOverTwoPointsEndsOnTheLast) {
  I in = Path({Vec3(0, 0, 0), Vec3(10, 0, 20)});
  in.StartForward();
  in.Update(0.5f);
  ExpectAt(in, 5, 10, "midpoint");
  EXPECT_EQ(in.State, I::kForward);
  in.Update(0.5f);
  ExpectAt(in, 10, 20, "end");
  EXPECT_EQ(in.State, I::kAtEnd);
  EXPECT_EQ(in.Phase, 0.0f);
  // Starting again without a rewind runs the last segment once more.
  in.StartForward();
  in.Update(0.25f);
  ExpectAt(in, 2.5f, 5, "last segment again");
  in.Update(0.75f);
  EXPECT_EQ(in.State, I::kAtEnd);
  ExpectAt(in, 10, 20, "end again");
}

TEST(MultiPointsInterpolator, OneBoundaryPerCallCarriesThePhase) {
  I in = Path({Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 10)});
  in.StartForward();
  in.Update(1.25f);
  // The position uses the phase before the wrap: past P1 on the first segment.
  ExpectAt(in, 12.5f, 0, "overshoot");
  EXPECT_EQ(in.Index, 1);
  EXPECT_FLOAT_EQ(in.Phase, 0.25f);
  in.Update(0.0f);
  ExpectAt(in, 10, 2.5f, "a quarter into the second segment");
  // A step of more than two segments crosses only one boundary per call.
  I fast = Path({Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(2, 0, 0), Vec3(3, 0, 0)});
  fast.SetSpeed(1.0f);
  fast.StartForward();
  fast.Update(2.5f);
  EXPECT_EQ(fast.Index, 1);
  EXPECT_FLOAT_EQ(fast.Phase, 1.5f);
  fast.Update(0.0f);
  EXPECT_EQ(fast.Index, 2);
  EXPECT_FLOAT_EQ(fast.Phase, 0.5f);
  EXPECT_EQ(fast.State, I::kForward);
}

TEST(MultiPointsInterpolator, PingPongTurnsAtBothEnds) {
  I in = Path({Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(20, 0, 0)});
  in.PingPong = 1;
  in.SetSpeed(2.0f);
  in.StartForward();
  struct SStep {
    float dt;
    int state, index;
    float x;
  } steps[] = {
      {0.25f, I::kForward, 0, 5},                               // half the first segment
      {0.25f, I::kForward, 1, 10},                              // onto the second
      {0.5f, I::kBackward, 2, 20},                              // the end turns back with Index n - 1
      {0.25f, I::kBackward, 2, 15},                             // running back toward P0
      {0.25f, I::kBackward, 1, 10}, {0.5f, I::kForward, 0, 0},  // the start turns forward again
  };
  for (const SStep& s : steps) {
    in.Update(s.dt);
    EXPECT_EQ(in.State, s.state) << s.x;
    EXPECT_EQ(in.Index, s.index) << s.x;
    EXPECT_NEAR(in.GetPosition().x, s.x, 1e-5f);
  }
  // Without ping-pong the backward run stops on the first point.
  I back = Path({Vec3(0, 0, 0), Vec3(10, 0, 0)});
  back.State = I::kBackward;
  back.Index = 1;
  back.Update(0.5f);
  EXPECT_NEAR(back.GetPosition().x, 5.0f, 1e-5f);
  back.Update(0.5f);
  EXPECT_EQ(back.State, I::kAtStart);
  EXPECT_EQ(back.GetPosition().x, 0.0f);
}

TEST(MultiPointsInterpolator, PausedOrSinglePointStaysOnItsPoint) {
  I in = Path({Vec3(0, 0, 0), Vec3(10, 0, 0)});
  in.StartForward();
  in.Paused = 1;
  in.Update(0.5f);
  EXPECT_EQ(in.Phase, 0.0f);
  I one = Path({Vec3(7, 0, 3)});
  one.PingPong = 1;
  one.StartForward();
  for (int i = 0; i < 4; ++i) {
    one.Update(0.6f);
    ExpectAt(one, 7, 3, "single point");
  }
}

TEST(MultiPointsInterpolator, LoadsThePointSetOrKeepsItsPoints) {
  testsupport::CTempDir dir{"interpolator"};
  testsupport::CCurrentDirGuard cwd{dir.Path()};
  gltftest::SPrim pts;
  pts.mode = 0;
  pts.positions = {0, 0, 0, 10, 0, 0, 10, 0, 10};
  testsupport::WriteFile(dir / "Data/Models/Back_35.qvxp",
                         gltftest::Build({gltftest::SNode{"P_metel_effect_01", {pts}, {}, "\"translation\":[5,0,5]"}}));
  I in;
  in.SetSpeed(3.0f);
  ASSERT_EQ(in.LoadPoints(L"Data\\Models\\Back_35.qvxp", L"P_metel_effect_01", nullptr), 1);
  ASSERT_EQ(in.Points.size(), 3u);
  EXPECT_FLOAT_EQ(in.Points[1].x, 15.0f);  // with the node's transform
  EXPECT_EQ(in.Speed, 1.0f);               // reset after loading
  ExpectAt(in, 5, 5, "first point");

  EXPECT_EQ(in.LoadPoints(L"Data\\Models\\Back_35.qvxp", L"P_none", nullptr), 0);
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"Loading P_none from Data\\Models\\Back_35.qvxp"));
  EXPECT_EQ(in.Points.size(), 3u);
  qvxcore::ClearGltfCache();
}

}  // namespace
