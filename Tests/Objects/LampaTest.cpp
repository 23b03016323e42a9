// The lamp's switches, soft switches and cross-fades on fixed timings, and
// its start state and offset.
#include "EffectDataSupport.h"
#include "Objects/Lampa.h"

namespace effecttest {
namespace {

using LampaTest = EffectTest;

// The tests load a lamp from a line of attributes, advance it with Update, and compare its state
// and alpha with values worked out by hand. A row of the timing table holds the attributes added
// to a common base, the update step, and the alphas expected at given times. Those times must
// ascend, because one lamp is carried forward through them and cannot go back. The remaining tests
// cover one long update, drawing, zero and negative times, and failed loads.
struct SLampCase {
  const char* name;
  const char* props;
  float dt;
  std::vector<std::pair<float, float>> alphaAt;  // (time, alpha)
};

TEST_F(LampaTest, AlphaFollowsTheTimingTable) {
  // The trailing space keeps the attributes of a row apart from these. Dark is alpha 0.2 and lit
  // is 1, so the middle of a fade is 0.6.
  const char* base = "NameModel=\"S_Lamp\" TimeVis=\"1\" TimeUnVis=\"1\" MinAlpha=\"0.2\" MaxAlpha=\"1\" ";
  // TimeAddAlpha and MinTimeVis both fade in, but count differently. With TimeAddAlpha 0.25 the
  // fade is part of the lit second: it starts at 1.0, and the lamp is dark again at 2.0. With
  // MinTimeVis 0.5 the fade comes before it: 1.0 to 1.5 fading, then a full second lit, dark at
  // 2.5. TempTime 0.7 shortens only the first wait, to 1 - 0.7 = 0.3; the next switch comes a
  // whole second later, at 1.3.
  const SLampCase cases[] = {
      {"sharp switches each second",
       "",
       0.25f,
       {{0.75f, 0.2f}, {1.0f, 1.0f}, {1.75f, 1.0f}, {2.0f, 0.2f}, {3.0f, 1.0f}}},
      {"soft switch-on, sharp switch-off",
       "TimeAddAlpha=\"0.25\"",
       0.125f,
       {{1.0f, 0.2f}, {1.125f, 0.6f}, {1.25f, 1.0f}, {2.0f, 0.2f}}},
      {"soft switch-off", "TimeSubAlpha=\"0.5\"", 0.125f, {{1.0f, 1.0f}, {2.0f, 1.0f}, {2.25f, 0.6f}, {2.5f, 0.2f}}},
      {"cross-fade to lit, then lit for TimeVis",
       "MinTimeVis=\"0.5\"",
       0.125f,
       {{1.0f, 0.2f}, {1.25f, 0.6f}, {1.5f, 1.0f}, {2.375f, 1.0f}, {2.5f, 0.2f}}},
      {"cross-fade to dark", "MinTimeUnVis=\"0.5\"", 0.125f, {{2.0f, 1.0f}, {2.25f, 0.6f}, {2.5f, 0.2f}, {3.5f, 1.0f}}},
      {"TempTime offsets the first switch", "TempTime=\"0.7\"", 0.1f, {{0.2f, 0.2f}, {0.3f, 1.0f}, {1.3f, 0.2f}}},
      {"TVisible 1 starts lit", "TVisible=\"1\"", 0.25f, {{0.0f, 1.0f}, {0.75f, 1.0f}, {1.0f, 0.2f}}},
  };
  for (const SLampCase& c : cases) {
    SCOPED_TRACE(c.name);
    CLampa lamp(mCore.get());
    ASSERT_EQ(lamp.Load(Props(std::string(base) + c.props), L"fx.qvxm", 0), 0);
    float t = 0;
    for (const auto& [time, alpha] : c.alphaAt) {
      // The slack stops rounding in the summed steps, such as those of 0.1, from causing one
      // update too many. A time of 0 runs no update and so checks the state straight after Load.
      while (t < time - 1e-4f) {
        lamp.Update(c.dt, nullptr);
        t += c.dt;
      }
      EXPECT_NEAR(lamp.GetLampAlpha(), alpha, 1e-4) << "at " << time;
    }
  }
}

TEST_F(LampaTest, OneLongUpdateAppliesEverySwitchInTurn) {
  CLampa lamp(mCore.get());
  ASSERT_EQ(lamp.Load(Props("NameModel=\"S_Lamp\" TimeVis=\"1\" TimeUnVis=\"1\" MinAlpha=\"0.2\" MaxAlpha=\"1\" "
                            "MinTimeVis=\"0.5\""),
                      L"fx.qvxm", 0),
            0);
  // Dark 1 s, cross-fade 0.5 s, lit 1 s, dark again: 3.25 s ends dark.
  lamp.Update(3.25f, nullptr);
  EXPECT_EQ(lamp.GetState(), CLampa::kDark);
  // The timer counts time spent in the current state: 3.25 less 1 + 0.5 + 1 leaves 0.75 in the
  // second dark period, short of its full second.
  EXPECT_NEAR(lamp.GetTimer(), 0.75f, 1e-4);
  EXPECT_NEAR(lamp.GetLampAlpha(), 0.2f, 1e-5);
}

TEST_F(LampaTest, DrawsItsModelAtTheLampAlphaTimesTheScenes) {
  CLampa lamp(mCore.get());
  ASSERT_EQ(lamp.Load(Props("NameModel=\"S_Lamp\" TVisible=\"1\" TimeVis=\"1\" TimeUnVis=\"1\" MaxAlpha=\"0.8\" "
                            "RenderName=\"MT_ALPHA\""),
                      L"fx.qvxm", 0),
            0);
  EXPECT_EQ(lamp.GetMesh().Parts()[0].renderSetting, L"MT_ALPHA");
  lamp.SetAlpha(0.5f);
  lamp.Render();
  // The lamp starts lit and is never updated, so its own alpha is MaxAlpha: 0.8 * 0.5 = 0.4.
  EXPECT_EQ(DrawAlphas(&lamp), std::vector<float>{0.4f});
  // Placed where the file puts the model.
  EXPECT_FLOAT_EQ(lamp.GetTempMatrix().m[12], 30.0f);
  EXPECT_FLOAT_EQ(lamp.GetTempMatrix().m[14], 40.0f);
}

TEST_F(LampaTest, ZeroTimesNeverHangAndBothZeroStandStill) {
  {
    // A lit time of 0 is the shortest time, not an endless loop.
    CLampa lamp(mCore.get());
    ASSERT_EQ(lamp.Load(Props("NameModel=\"S_Lamp\" TimeVis=\"0\" TimeUnVis=\"1\" MinAlpha=\"0.2\" MaxAlpha=\"1\""),
                        L"fx.qvxm", 0),
              0);
    // Uses up the dark second exactly, leaving no time over for the lit state; the further 0.02 is
    // enough to end it.
    lamp.Update(1.0f, nullptr);
    EXPECT_EQ(lamp.GetState(), CLampa::kLit);
    lamp.Update(0.02f, nullptr);
    EXPECT_EQ(lamp.GetState(), CLampa::kDark);
  }
  {
    CLampa lamp(mCore.get());
    // Negative times with random parts added give no fixed state to compare, so the check is that
    // Update comes back.
    ASSERT_EQ(lamp.Load(Props("NameModel=\"S_Lamp\" TimeVis=\"-1\" TimeUnVis=\"-2\" fRandTVis=\"1\" fRandTUnVis=\"1\""),
                        L"fx.qvxm", 0),
              0);
    lamp.Update(5.0f, nullptr);  // returns
  }
  {
    CLampa lamp(mCore.get());
    // With neither time given, the lamp stays dark at MinAlpha however long it runs.
    ASSERT_EQ(lamp.Load(Props("NameModel=\"S_Lamp\" MinAlpha=\"0.6\" MaxAlpha=\"1\""), L"fx.qvxm", 0), 0);
    Run(lamp, 3.0f, 0.1f);
    EXPECT_EQ(lamp.GetState(), CLampa::kDark);
    EXPECT_FLOAT_EQ(lamp.GetLampAlpha(), 0.6f);
  }
}

TEST_F(LampaTest, LoadFailuresAreLogged) {
  struct {
    const char* props;
    const wchar_t* log;
  } cases[] = {{"TimeVis=\"1\"", L"No find attribute  NameModel"}, {"NameModel=\"S_None\"", L"Load lampa model."}};
  // A fresh lamp for each row keeps one failed load from affecting the next; failure is a negative
  // result together with its log text.
  for (const auto& c : cases) {
    CLampa lamp(mCore.get());
    EXPECT_LT(lamp.Load(Props(c.props), L"fx.qvxm", 0), 0);
    EXPECT_TRUE(Logged(c.log)) << c.props;
  }
  CLampa lamp(mCore.get());
  EXPECT_LT(lamp.Load(nullptr, L"fx.qvxm", 0), 0);
  EXPECT_TRUE(Logged(L"Null xml element."));
}

}  // namespace
}  // namespace effecttest
