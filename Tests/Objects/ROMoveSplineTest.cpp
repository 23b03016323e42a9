// The spline mover: the size by depth, a pass and its hidden rest, the
// closed loop, the pace carried from segment to segment, one-pass moves
// started, stopped and continued, the flip-book, an attached object and the
// bounds on the keys.
#include <cmath>

#include "EffectTestSupport.h"
#include "Objects/ROMoveSpline.h"
#include "qvxgame/StaticObject3D.h"

namespace fxtest {
namespace {

gltftest::SNode Points(const char* name, const std::vector<float>& xyz) {
  gltftest::SPrim p;
  p.positions = xyz;
  p.mode = 0;
  return gltftest::SNode{name, {p}, {}, ""};
}

class MoveSpline : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    WriteModels({Quad("Bird01", -5, -5, 5, 5), Quad("Bird02", -5, -5, 5, 5), Quad("Bird03", -5, -5, 5, 5),
                 Quad("Boat", -8, -4, 8, 4)});
    // Paths: five points 10 apart; a closed square; uneven segments; depth 0 to 10.
    WriteModels({Points("Bird", {0, 0, 0, 10, 0, 0, 20, 0, 0, 30, 0, 0, 40, 0, 0}),
                 Points("Square", {0, 0, 0, 10, 0, 0, 10, 0, 10, 0, 0, 10}),
                 Points("Longer", {0, 0, 0, 10, 0, 0, 30, 0, 0}), Points("Shorter", {0, 0, 0, 100, 0, 0, 110, 0, 0}),
                 Points("Deep", {0, 0, 0, 0, 10, 0}), Points("One", {0, 0, 0})},
                "fx.qvxP");
  }
  std::unique_ptr<CROMoveSpline> Make(const std::string& model, const std::string& move) {
    auto m = std::make_unique<CROMoveSpline>(nullptr);
    EXPECT_EQ(m->Load(Props("<Properties><Model " + model + "/><Move " + move + "/></Properties>"), L"fx.qvxm", 0), 0);
    return m;
  }
  static void Run(CROMoveSpline& m, float seconds, float dt = 0.125f) {
    for (float t = 0.0f; t + dt <= seconds + 1e-4f; t += dt) m.Update(dt, nullptr);
  }
};

TEST_F(MoveSpline, SizeFollowsTheDepthOfThePath) {
  auto m = Make("Model=\"Boat\" Spline=\"Deep\"", "MinScale=\"0.5\" MaxScale=\"1.5\"");
  struct {
    float depth, size;
  } cases[] = {{0, 0.5f}, {5, 1.0f}, {10, 1.5f}, {-3, 0.5f}, {20, 1.5f}};
  for (const auto& c : cases) EXPECT_NEAR(m->SizeAt(c.depth), c.size, 1e-5f) << c.depth;
  // A flat path takes the middle size.
  auto flat = Make("Model=\"Boat\" Spline=\"Bird\"", "MinScale=\"0.5\" MaxScale=\"1.5\"");
  EXPECT_NEAR(flat->SizeAt(0), 1.0f, 1e-5f);
  // The figure is sized where it is: half-way down the deep path.
  m->StartMove(0);
  m->Update(0.5f, nullptr);  // half of the one segment (TimeMove 1 by default speed)
  const qvxmath::Vec3 s = m->GetFrame(0)->GetScale();
  EXPECT_NEAR(s.x, m->SizeAt(m->GetPosition().y), 1e-4f);
  EXPECT_FLOAT_EQ(s.y, 1.0f);
}

TEST_F(MoveSpline, APassTakesItsSegmentsThenRestsHidden) {
  auto m = Make("Model=\"Boat\" Spline=\"Bird\"", "TimeMove=\"0.5\" Rand=\"0\" TimeStop1=\"1\" TimeStop2=\"1\"");
  m->ResetToStart();  // from the first point, no rest
  EXPECT_EQ(m->GetMovingState(), CROMoveSpline::kRunning);
  Run(*m, 1.0f);
  EXPECT_FALSE(m->IsResting());
  EXPECT_NEAR(m->GetPosition().x, 20.0f, 1e-3f);  // two segments of 0.5 s
  EXPECT_NEAR(m->GetFrame(0)->GetPosition3D().x, m->GetPosition().x, 1e-4f);
  Run(*m, 1.125f);  // 2.125 s: the fourth segment is done
  EXPECT_TRUE(m->IsResting());
  qvxcore::ClearRecordedDraws();
  const int before = mRec.device->Draws().size();
  m->Render();
  EXPECT_EQ(int(mRec.device->Draws().size()), before);  // hidden while resting
  Run(*m, 0.75f);
  EXPECT_TRUE(m->IsResting());
  Run(*m, 0.5f);  // the rest of 1 s is over: a new pass from the first point
  EXPECT_FALSE(m->IsResting());
  EXPECT_LE(m->GetPosition().x, 10.0f);
  m->Render();
  EXPECT_GT(int(mRec.device->Draws().size()), before);
}

TEST_F(MoveSpline, AClosedLoopNeverRests) {
  auto m = Make("Model=\"Boat\" Spline=\"Square\"",
                "TimeMove=\"0.5\" Loop=\"1\" Rand=\"0\" TimeStop1=\"3\" "
                "TimeStop2=\"5\"");
  m->ResetToStart();
  for (int i = 0; i < 40; ++i) {
    m->Update(0.125f, nullptr);
    EXPECT_FALSE(m->IsResting()) << i;
  }
  // The segment from the last point back to the first is travelled: at
  // 2.0 s the square is round, at 1.75 s the figure is on the closing side.
  auto n = Make("Model=\"Boat\" Spline=\"Square\"", "TimeMove=\"0.5\" Loop=\"1\" Rand=\"0\"");
  n->ResetToStart();
  Run(*n, 1.875f);
  EXPECT_NEAR(n->GetPosition().x, 0.0f, 1e-3f);
  EXPECT_GT(n->GetPosition().z, 0.0f);
  EXPECT_LT(n->GetPosition().z, 10.0f);
}

TEST_F(MoveSpline, ThePaceCarriesOverIntoTheNextSegment) {
  struct {
    const char* spline;
    float startPace;  // of the normal pace, just after the change of segment
  } cases[] = {{"Longer", 0.5f}, {"Shorter", 2.0f}, {"Bird", 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spline);
    auto m = Make(std::string("Model=\"Boat\" Spline=\"") + c.spline + "\"", "TimeMove=\"1\" Rand=\"0\"");
    m->StartMove(0);
    Run(*m, 1.0f, 0.25f);
    m->Update(0.01f, nullptr);  // into the second segment
    ASSERT_EQ(m->GetPointIndex(), 1);
    const float phase = m->GetSegmentPhase();
    m->Update(0.01f, nullptr);
    const float v = phase / 0.4f;
    EXPECT_NEAR((m->GetSegmentPhase() - phase) / 0.01f, (1.0f - v) * c.startPace + v, 1e-3f);
    // After 40 percent of the segment the pace is the normal one.
    Run(*m, 0.75f, 0.05f);
    const float p = m->GetSegmentPhase();
    m->Update(0.01f, nullptr);
    EXPECT_NEAR((m->GetSegmentPhase() - p) / 0.01f, 1.0f, 1e-3f);
  }
}

TEST_F(MoveSpline, OnePassMovesStopAndContinue) {
  auto m = Make("Model=\"Boat\" Spline=\"Bird\"", "TimeMove=\"0.5\" Rand=\"0\"");
  m->StartMove(0);
  EXPECT_EQ(m->GetMovingState(), CROMoveSpline::kOnePass);
  Run(*m, 0.75f);
  m->Stop(0);  // Infinity 1: only mode 1 stops it
  EXPECT_EQ(m->GetMovingState(), CROMoveSpline::kOnePass);
  m->Stop(1);
  EXPECT_EQ(m->GetMovingState(), CROMoveSpline::kStopped);
  const float x = m->GetPosition().x;
  Run(*m, 1.0f);
  EXPECT_FLOAT_EQ(m->GetPosition().x, x);  // still where it stopped
  m->StartMove(2);                         // continues from there, and ends at the next rest
  Run(*m, 0.25f);
  EXPECT_GT(m->GetPosition().x, x);
  Run(*m, 2.0f);
  EXPECT_EQ(m->GetMovingState(), CROMoveSpline::kStopped);
  EXPECT_NEAR(m->GetPosition().x, 40.0f, 1e-3f);  // at the far end
  // Without Infinity any Stop stops it.
  auto once = Make("Model=\"Boat\" Spline=\"Bird\"", "Infinity=\"0\"");
  once->Stop(0);
  EXPECT_EQ(once->GetMovingState(), CROMoveSpline::kStopped);
}

TEST_F(MoveSpline, FlipBookFramesAndAttachedObject) {
  auto m = Make("Model=\"Bird\" CountKadr=\"3\" TimeAnim=\"0.4\"", "TimeMove=\"1\" Rand=\"0\"");
  std::vector<std::wstring> names;
  m->GetModelNames(names);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Bird01", L"Bird02", L"Bird03"}));
  m->ResetToStart();
  std::vector<int> shown;
  for (float dt : {0.1f, 0.1f, 0.1f, 0.15f}) {
    m->Update(dt, nullptr);
    shown.push_back(m->GetFrameIndex());
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_NEAR(m->GetFrame(m->GetFrameIndex())->GetPosition3D().x, m->GetPosition().x, 1e-4f);
  qvxgame::CStaticObject3D other(nullptr);
  other.SetRender2D(true);
  m->AttachObject(&other);
  EXPECT_FALSE(other.GetRender2D());
  m->Update(0.1f, nullptr);
  EXPECT_NEAR(other.GetPosition3D().x, m->GetPosition().x, 1e-4f);
  m->SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(other.GetAlpha(), 0.5f);
  m->AttachObject(nullptr);
}

TEST_F(MoveSpline, KeysThatWouldBreakItAreBounded) {
  // No path, or one point: loaded, nothing moves.
  for (const char* spline : {"Nothing", "One"}) {
    SCOPED_TRACE(spline);
    auto m = Make(std::string("Model=\"Boat\" Spline=\"") + spline + "\"", "");
    EXPECT_EQ(m->CountPoints(), 0);
    m->StartMove(0);
    m->Update(1.0f, nullptr);
    EXPECT_FLOAT_EQ(m->GetPosition().x, 0.0f);
  }
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Warning, L"has 1 points, two are needed"));
  // Times that divide must be positive: the defaults stay.
  auto m = Make("Model=\"Boat\" Spline=\"Bird\" TimeAnim=\"0\"", "TimeMove=\"-1\" Rand=\"0\"");
  EXPECT_FLOAT_EQ(m->TimeMove, 0.2f);
  EXPECT_FLOAT_EQ(m->TimeAnim, 1.0f);
  m->ResetToStart();
  m->Update(0.1f, nullptr);
  EXPECT_TRUE(std::isfinite(m->GetPosition().x));
  // At most 40 frames.
  auto many = Make("Model=\"Bird\" CountKadr=\"50\"", "");
  EXPECT_EQ(many->CountKadr, CROMoveSpline::kMaxFrames);
  // The path file is the model file with its last letter made "P".
  EXPECT_EQ(Make("Model=\"Boat\" Spline=\"Bird\"", "")->CountPoints(), 5);
}

}  // namespace
}  // namespace fxtest
