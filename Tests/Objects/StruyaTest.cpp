// The water stream: its states as the scene's code sets them, the timings
// of growing, widening, flowing and ending, the scrolling layers and the
// drawing once per layer.
#include "EffectTestSupport.h"
#include "Objects/Struya.h"

namespace fxtest {
namespace {

class StruyaTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    WriteModels({Quad("S_Struya", -5, -100, 5, 0, 40, 2, 30)});
  }
  std::unique_ptr<CStruya> LoadStream(const std::string& attrs, const std::string& children = "") {
    auto s = std::make_unique<CStruya>(nullptr);
    EXPECT_EQ(
        s->Load(Props("<Properties NameModel=\"S_Struya\" " + attrs + ">" + children + "</Properties>"), L"fx.qvxm", 0),
        0);
    return s;
  }
  // Runs the stream in steps of dt until its state changes or "limit" seconds pass; the time taken.
  static float RunUntilStateChanges(CStruya& s, float dt, float limit) {
    const int from = s.GetState();
    float t = 0.0f;
    while (s.GetState() == from && t < limit) {
      s.Update(dt, nullptr);
      t += dt;
    }
    return t;
  }
};

struct STransition {
  const char* name;
  int startState;  // set by a forced call first; -1 leaves it hidden
  int keep, state, force;
  int state2;
  float length, width, alphaFactor;
};

TEST_F(StruyaTest, SetStreamStateFollowsItsRules) {
  const STransition cases[] = {
      // From hidden every call is fresh.
      {"hidden, grow", -1, 0, 0, 0, 0, 0.2f, 0.5f, 0.0f},
      {"hidden, widen", -1, 0, 1, 0, 1, 1.0f, 0.5f, 1.0f},
      {"hidden, flow", -1, 0, 2, 0, 2, 1.0f, 1.0f, 1.0f},
      {"hidden, end, unforced: left alone", -1, 0, 3, 0, -1, 1.0f, 1.0f, 0.0f},
      {"hidden, end, forced", -1, 0, 3, 1, 3, 1.0f, 1.0f, 1.0f},
      // An ending stream goes back to growing and keeps its sizes.
      {"ending, grow", 3, 0, 0, 0, 0, 1.0f, 1.0f, 1.0f},
      {"ending, widen", 3, 0, 1, 0, 0, 1.0f, 1.0f, 1.0f},
      {"ending, flow", 3, 0, 2, 0, 0, 1.0f, 1.0f, 1.0f},
      // A running stream is not restarted without force.
      {"flowing, grow", 2, 0, 0, 0, 2, 1.0f, 1.0f, 1.0f},
      {"widening, flow", 1, 0, 2, 0, 1, 1.0f, 0.5f, 1.0f},
      {"growing, end", 0, 0, 3, 0, 3, 0.2f, 0.5f, 0.0f},
      // Forced calls start afresh.
      {"flowing, grow, forced", 2, 0, 0, 1, 0, 0.2f, 0.5f, 0.0f},
      {"growing, end, forced", 0, 0, 3, 1, 3, 1.0f, 1.0f, 1.0f},
  };
  for (const STransition& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = LoadStream("Time=\"5\"");
    ASSERT_TRUE(s->IsHidden());
    if (c.startState >= 0) s->SetStreamState(0, c.startState, 1);
    s->SetStreamState(1, c.state, c.force);
    EXPECT_EQ(s->GetState(), c.state2);
    EXPECT_FLOAT_EQ(s->GetLength(), c.length);
    EXPECT_FLOAT_EQ(s->GetWidth(), c.width);
    EXPECT_FLOAT_EQ(s->GetAlphaFactor(), c.alphaFactor);
    EXPECT_EQ(s->GetKeepFlowing(), 1);
  }
}

TEST_F(StruyaTest, FlowingStreamRestartsItsFlowTimer) {
  auto s = LoadStream("Time=\"5\" State=\"2\"");
  ASSERT_EQ(s->GetState(), CStruya::kFlowing);
  s->Update(2.0f, nullptr);
  EXPECT_FLOAT_EQ(s->GetFlowTimer(), 2.0f);
  s->SetStreamState(1, 2, 0);
  EXPECT_FLOAT_EQ(s->GetFlowTimer(), 0.0f);
  // A hidden stream asked to end changes nothing, not even the timer.
  auto hidden = LoadStream("Time=\"5\"");
  hidden->SetStreamState(0, 3, 0);
  EXPECT_TRUE(hidden->IsHidden());
  EXPECT_EQ(hidden->GetKeepFlowing(), 0);
}

TEST_F(StruyaTest, StateFromTheDataStartsKeptFlowing) {
  const std::pair<const char*, int> cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", -1}, {"-4", -1}, {"7", -1}};
  for (const auto& [value, state] : cases) {
    SCOPED_TRACE(value);
    auto s = LoadStream(std::string("State=\"") + value + "\"");
    EXPECT_EQ(s->GetState(), state);
    EXPECT_EQ(s->GetKeepFlowing(), state >= 0 ? 1 : 0);
  }
}

TEST_F(StruyaTest, GrowsWidensAndFlowsOnTime) {
  auto s = LoadStream("State=\"0\" TimeBegin=\"2\" TimeScale=\"1\" Time=\"3\"");
  const float dt = 0.01f;
  float t = 0.0f;
  float alphaFull = -1.0f;
  while (s->GetState() == CStruya::kGrowing && t < 5.0f) {
    s->Update(dt, nullptr);
    t += dt;
    if (alphaFull < 0.0f && s->GetAlphaFactor() >= 1.0f) alphaFull = t;
  }
  EXPECT_NEAR(t, 1.6f, 0.02f);  // length 0.2 -> 1 at 0.5 a second
  EXPECT_NEAR(alphaFull, 0.4f, 0.02f);
  EXPECT_FLOAT_EQ(s->GetLength(), 1.0f);
  EXPECT_FLOAT_EQ(s->GetWidth(), 0.5f);
  EXPECT_NEAR(RunUntilStateChanges(*s, dt, 5.0f), 0.5f, 0.02f);  // width 0.5 -> 1 over TimeScale
  EXPECT_EQ(s->GetState(), CStruya::kFlowing);
  // Kept flowing, it does not end by itself.
  s->Update(10.0f, nullptr);
  EXPECT_EQ(s->GetState(), CStruya::kFlowing);
  // Stop(1) lets it end when its flow timer next reaches Time.
  s->Update(1.0f, nullptr);
  s->Stop(1);
  EXPECT_NEAR(RunUntilStateChanges(*s, dt, 10.0f), 2.0f, 0.02f);
  EXPECT_EQ(s->GetState(), CStruya::kEnding);
}

TEST_F(StruyaTest, WithoutTimeScaleItWidensWhileItGrows) {
  auto s = LoadStream("State=\"0\" TimeBegin=\"1\" TimeScale=\"0\"");
  s->Update(0.25f, nullptr);
  EXPECT_FLOAT_EQ(s->GetLength(), 0.45f);
  EXPECT_FLOAT_EQ(s->GetWidth(), 0.75f);
  // No growing time at all: full size and flowing at once.
  auto quick = LoadStream("State=\"0\" TimeBegin=\"0\" TimeScale=\"0\"");
  quick->Update(0.01f, nullptr);
  EXPECT_EQ(quick->GetState(), CStruya::kFlowing);
  EXPECT_FLOAT_EQ(quick->GetWidth(), 1.0f);
}

TEST_F(StruyaTest, EndingThinsThenFadesThenHides) {
  auto s = LoadStream("TimeEnd=\"1\"");
  s->SetStreamState(0, 3, 1);
  const float dt = 0.01f;
  float t = 0.0f, fadeStart = -1.0f;
  while (!s->IsHidden() && t < 3.0f) {
    s->Update(dt, nullptr);
    t += dt;
    if (fadeStart < 0.0f && s->GetAlphaFactor() < 1.0f) fadeStart = t;
  }
  EXPECT_NEAR(fadeStart, 0.8f, 0.02f);
  EXPECT_NEAR(t, 0.9f, 0.02f);
  EXPECT_FLOAT_EQ(s->GetWidth(), 0.1f);
  EXPECT_FLOAT_EQ(s->GetAlphaFactor(), 0.0f);
  // No ending time: hidden at once; Stop(0) hides at once too.
  auto quick = LoadStream("TimeEnd=\"0\"");
  quick->SetStreamState(0, 3, 1);
  quick->Update(0.01f, nullptr);
  EXPECT_TRUE(quick->IsHidden());
  auto flowing = LoadStream("State=\"2\"");
  flowing->Stop(0);
  EXPECT_TRUE(flowing->IsHidden());
  EXPECT_EQ(flowing->GetKeepFlowing(), 0);
}

TEST_F(StruyaTest, LayersScrollAndWrap) {
  auto s = LoadStream("State=\"2\"", "<Struya Speed=\"0.5\"/><Struya dv=\"0.25\" Speed=\"1\"/>");
  ASSERT_EQ(s->GetLayers().size(), 2u);
  EXPECT_FLOAT_EQ(s->GetLayers()[1].TextureMatrix(2, 1), 0.25f);
  s->Update(1.0f, nullptr);
  EXPECT_FLOAT_EQ(s->GetLayers()[0].Offset, -0.5f);
  EXPECT_FLOAT_EQ(s->GetLayers()[1].Offset, -0.75f);  // stays above -1
  s->Update(0.25f, nullptr);
  EXPECT_FLOAT_EQ(s->GetLayers()[1].Offset, 0.0f);  // -1 wraps to 0
  EXPECT_FLOAT_EQ(s->GetLayers()[1].TextureMatrix(2, 1), 0.0f);
}

TEST_F(StruyaTest, DrawsOncePerLayerScaledByLengthAndWidth) {
  auto s = LoadStream("State=\"0\" TimeBegin=\"2\" TimeScale=\"1\"", "<Struya Speed=\"1\"/><Struya Speed=\"2\"/>");
  s->SetAlpha(0.5f);
  mRec.device->ClearRecord();
  s->Render();
  ASSERT_EQ(mRec.device->Draws().size(), 2u);
  const auto& d = mRec.Last();
  EXPECT_FLOAT_EQ(d.state.world[0], 0.5f);   // width
  EXPECT_FLOAT_EQ(d.state.world[10], 0.2f);  // length
  EXPECT_FLOAT_EQ(d.state.world[12], 40.0f);
  EXPECT_EQ(d.state.stage[0].transformCount, 2);
  EXPECT_EQ(d.FirstAlpha(), 0);  // the alpha factor starts at 0
  s->Update(0.2f, nullptr);      // alpha factor 0.5
  mRec.device->ClearRecord();
  s->Render();
  EXPECT_NEAR(mRec.Last().FirstAlpha(), 64, 1);  // effect alpha 0.5 x alpha factor 0.5
  EXPECT_EQ(mRec.render.GetTextureStageState(0, 24), 0u);
  // Hidden, nothing is drawn.
  s->Stop(0);
  mRec.device->ClearRecord();
  s->Render();
  EXPECT_TRUE(mRec.device->Draws().empty());
}

TEST_F(StruyaTest, LoadFailuresAreLogged) {
  auto s = std::make_unique<CStruya>(nullptr);
  EXPECT_EQ(s->Load(Props("<Properties State=\"2\"/>"), L"fx.qvxm", 0), kEffectFail);
  EXPECT_TRUE(Logged(L"No find attribute  NameModel"));
  // A missing model still loads, and draws nothing.
  EXPECT_EQ(s->Load(Props("<Properties NameModel=\"S_None\" State=\"2\"/>"), L"fx.qvxm", 0), 0);
  EXPECT_TRUE(Logged(L"Load struya model."));
  EXPECT_TRUE(s->IsHidden());
  mRec.device->ClearRecord();
  s->Render();
  EXPECT_TRUE(mRec.device->Draws().empty());
}

}  // namespace
}  // namespace fxtest
