// Glitter: the points' fixed-wait start, one point's walk through its
// states with its alpha, scale and spin, resting points, and its failures.
#include <cmath>

#include "EffectDataSupport.h"
#include "Objects/Blesk.h"

namespace effecttest {
namespace {

// Drives glitter points through waiting, Begin, Center and End, and compares their state and
// values with numbers worked out by hand. Glitter builds the four settings elements, giving each
// phase 1 s unless a test passes something else, and Load makes one point for each point of the
// P_Points cloud. Update moves the points on and Render draws them. The timed tests step by 1/16
// s, which is exact in binary floating point, so their loops stop precisely on the listed times.
class BleskTest : public EffectTest {
 protected:
  const TiXmlElement* Glitter(const std::string& point, const std::string& begin = "MinTime=\"1\"",
                              const std::string& center = "MinTime=\"1\"", const std::string& end = "MinTime=\"1\"") {
    return Props("NameModel=\"S_Glint\" NamePoint=\"fx.qvxm\" NameModelPoint=\"P_Points\"",
                 "<Point " + point + "/><Begin " + begin + "/><Center " + center + "/><End " + end + "/>");
  }
};

TEST_F(BleskTest, AFixedWaitSpreadsTheFirstGlintsOverOneWait) {
  CBlesk glitter(mCore.get());
  // With no MaxDeltaTime the wait is a fixed 2 s, and four points divide it into starts 2 / 4 =
  // 0.5 s apart.
  ASSERT_EQ(glitter.Load(Glitter("MinDeltaTime=\"2\" MinAlpha=\"1\""), L"fx.qvxm", 0), 0);
  ASSERT_EQ(glitter.GetPoints().size(), 4u);
  // Points start waiting 0, 0.5, 1 and 1.5 s.
  const std::pair<float, int> started[] = {{0.25f, 1}, {0.625f, 2}, {1.125f, 3}, {1.625f, 4}};
  float t = 0;
  for (const auto& [time, count] : started) {
    // t carries on from the previous row, so each row adds only the missing steps. The sample
    // times lie at least two steps after a start, which leaves room for the frame where the wait
    // runs out.
    for (; t < time; t += 0.0625f) glitter.Update(0.0625f, nullptr);
    int n = 0;
    for (const auto& p : glitter.GetPoints()) n += p.state != CBlesk::kWait;
    EXPECT_EQ(n, count) << "at " << time;
  }
  // Each point stands at its cloud point, at the glint model's depth.
  EXPECT_FLOAT_EQ(glitter.GetPoints()[2].placement(3, 0), 100.0f);
  EXPECT_FLOAT_EQ(glitter.GetPoints()[2].placement(3, 1), 7.0f);
  EXPECT_FLOAT_EQ(glitter.GetPoints()[2].placement(3, 2), 30.0f);
}

TEST_F(BleskTest, APointFlaresShinesFadesAndWaitsAgain) {
  CBlesk glitter(mCore.get());
  ASSERT_EQ(glitter.Load(Glitter("MinDeltaTime=\"2\" MinAlpha=\"1\" BaseScale=\"0.5\" MinScale=\"2\"",
                                 "MinTime=\"1\" Scale=\"1\" MinSpeed=\"2\"", "MinTime=\"1\" MinSpeed=\"4\""),
                         L"fx.qvxm", 0),
            0);
  // The first point's Begin starts at the end of the first frame (1/16 s).
  struct {
    float t;
    int state;
    float alpha, scale, speed;
  } table[] = {{0.5f, CBlesk::kBegin, 0.4375f, 1.15625f, 2.0f}, {1.0f, CBlesk::kBeginEnd, 0.9375f, 1.90625f, 2.75f},
               {1.5f, CBlesk::kCenter, 1.0f, 2.0f, 4.0f},       {2.125f, CBlesk::kEndStart, 0.9375f, 2.0f, 2.125f},
               {2.5f, CBlesk::kEnd, 0.5625f, 2.0f, 1.0f},       {3.0625f, CBlesk::kChoose, 0.0f, 2.0f, 1.0f},
               {3.125f, CBlesk::kWait, 0.0f, 2.0f, 1.0f}};
  float t = 0;
  for (const auto& row : table) {
    for (; t < row.t; t += 0.0625f) glitter.Update(0.0625f, nullptr);
    const CBlesk::SPoint& p = glitter.GetPoints()[0];
    EXPECT_EQ(p.state, row.state) << "at " << row.t;
    // Alpha follows the elapsed share of the phase: at 0.5 s Begin has run 0.4375 s of 1 s, and at
    // 2.5 s End has run the same, leaving 1 - 0.4375 = 0.5625.
    EXPECT_NEAR(p.alpha, row.alpha, 1e-4) << "at " << row.t;
    // Begin grows the scale from BaseScale to MinScale: 0.5 + (2 - 0.5) x 0.4375 = 1.15625. End
    // has no Scale here, so the size stays 2.
    EXPECT_NEAR(p.scale, row.scale, 1e-4) << "at " << row.t;
    // Speed blends over the last tenth of Begin and the first tenth of End. At 1.0 s that is 2 +
    // (4 - 2) x 0.375 = 2.75, and at 2.125 s it is 4 - (4 - 1) x 0.625 = 2.125.
    EXPECT_NEAR(p.speed, row.speed, 1e-4) << "at " << row.t;
  }
  // The spin-and-scale matrix turns about the view axis and scales in the picture's plane.
  const CBlesk::SPoint& p = glitter.GetPoints()[0];
  // Row 0 holds the scaled sine and cosine, so its length is the scale at whatever angle the point
  // has reached.
  EXPECT_NEAR(std::hypot(p.spin(0, 0), p.spin(0, 2)), p.scale, 1e-4);
  EXPECT_NEAR(p.spin(1, 1), 1.0f, 1e-6);
}

TEST_F(BleskTest, BeginScaleBelowZeroShrinksAndEndScaleZeroKeepsTheSize) {
  CBlesk glitter(mCore.get());
  ASSERT_EQ(glitter.Load(Glitter("MinDeltaTime=\"100\" MinScale=\"2\" BaseScale=\"0.1\"", "MinTime=\"1\" Scale=\"-1\"",
                                 "MinTime=\"1\"", "MinTime=\"1\" Scale=\"0\""),
                         L"fx.qvxm", 0),
            0);
  // The first point waits 0 s, so this frame starts its Begin, at the full 2 rather than at
  // BaseScale because Scale is negative.
  glitter.Update(0.0625f, nullptr);
  EXPECT_NEAR(glitter.GetPoints()[0].scale, 2.0f, 1e-5);
  for (float t = 0.0625f; t < 1.5f; t += 0.0625f) glitter.Update(0.0625f, nullptr);
  EXPECT_EQ(glitter.GetPoints()[0].state, CBlesk::kCenter);
  EXPECT_NEAR(glitter.GetPoints()[0].scale, 0.1f, 1e-5);
  // End runs from 2.0625 s, so 2.5 s is well inside it, and a Scale of 0 must leave the 0.1
  // reached in Begin.
  for (float t = 1.5f; t < 2.5f; t += 0.0625f) glitter.Update(0.0625f, nullptr);
  EXPECT_EQ(glitter.GetPoints()[0].state, CBlesk::kEnd);
  EXPECT_NEAR(glitter.GetPoints()[0].scale, 0.1f, 1e-5);
}

TEST_F(BleskTest, RestingPointsShowOnlyWithABaseAlpha) {
  struct {
    const char* point;
    size_t draws;
  } cases[] = {{"MinDeltaTime=\"1\" MaxDeltaTime=\"2\"", 0},
               {"MinDeltaTime=\"1\" MaxDeltaTime=\"2\" BaseAlpha=\"0.3\"", 4}};
  for (const auto& c : cases) {
    qvxcore::ClearRecordedDraws();
    CBlesk glitter(mCore.get());
    ASSERT_EQ(glitter.Load(Glitter(c.point), L"fx.qvxm", 0), 0);
    glitter.SetAlpha(0.5f);
    // Drawn before any Update, so the points are still in their first wait. The effect's alpha
    // multiplies the base alpha: 0.5 x 0.3 = 0.15.
    glitter.Render();
    const auto alphas = DrawAlphas(&glitter);
    EXPECT_EQ(alphas.size(), c.draws) << c.point;
    for (float a : alphas) EXPECT_NEAR(a, 0.15f, 1e-6);
  }
}

TEST_F(BleskTest, RangesAreBroughtIntoBoundsAndZeroTimesDoNotDivide) {
  CBlesk glitter(mCore.get());
  ASSERT_EQ(glitter.Load(Glitter("BaseScale=\"-1\" MinAlpha=\"0.7\" MaxAlpha=\"0.2\"", "", "", ""), L"fx.qvxm", 0), 0);
  EXPECT_FLOAT_EQ(glitter.GetBaseScale(), 0.1f);
  for (int i = 0; i < 50; ++i) {
    glitter.Update(0.02f, nullptr);
    for (const auto& p : glitter.GetPoints()) {
      // The phases have no times here; dividing elapsed time by a zero length would give an
      // infinity or NaN, which would carry on into the matrices.
      ASSERT_TRUE(std::isfinite(p.alpha));
      ASSERT_TRUE(std::isfinite(p.scale));
      ASSERT_TRUE(std::isfinite(p.world(3, 0)));
      // The peak alpha was raised to the minimum.
      EXPECT_LE(p.alpha, 0.7f + 1e-5f);
    }
  }
}

TEST_F(BleskTest, MissingPiecesFailOrLeaveAnEffectThatDrawsNothing) {
  struct {
    const char* props;
    const char* children;
    long result;
    const wchar_t* log;
  } cases[] = {
      {"NamePoint=\"fx.qvxm\"", "", kEffectFail, L"No find attribute  NameModel"},
      {"NameModel=\"S_None\" NamePoint=\"fx.qvxm\"", "", 0, L"Load blesk model."},
      {"NameModel=\"S_Glint\"", "", kEffectFail, L"No find attribute  NamePoint"},
      {"NameModel=\"S_Glint\" NamePoint=\"none.qvxm\"", "", 0, L"Load blesk point model."},
      {"NameModel=\"S_Glint\" NamePoint=\"fx.qvxm\" NameModelPoint=\"P_Points\"", "<Point/><Begin/><End/>", kEffectFail,
       L"No find teg Center"},
  };
  for (const auto& c : cases) {
    qvxcore::ClearRecordedDraws();
    CBlesk glitter(mCore.get());
    // A missing attribute or Center element fails the load, while a model that cannot be found is
    // logged and still returns 0.
    EXPECT_EQ(glitter.Load(Props(c.props, c.children), L"fx.qvxm", 0), c.result) << c.props;
    EXPECT_TRUE(Logged(c.log)) << c.props;
    glitter.Update(0.1f, nullptr);
    glitter.Render();
    EXPECT_TRUE(DrawAlphas(&glitter).empty());
  }
}

}  // namespace
}  // namespace effecttest
