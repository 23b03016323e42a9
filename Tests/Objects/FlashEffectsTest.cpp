// Sparks, lightning and dust rays: flashing on koef_rand, the lightning's
// strike period, brightness profile and key, the dust scroll and the rays'
// alpha.
#include <cmath>

#include "EffectDataSupport.h"
#include "Engine/Render/RenderTestSupport.h"
#include "Objects/LuchiPil.h"
#include "Objects/MolniiElektr.h"
#include "Objects/ROMolnia.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/WindowSystem.h"
#include "qvxgame/StaticObject3D.h"

namespace effecttest {
namespace {

using FlashEffects = EffectTest;

// Two bolts that the model file has, one that it lacks, and a glow to be drawn three times per
// Render.
const char* kSparks =
    "<Molniya NameModel=\"S_Bolt1\"/><Molniya NameModel=\"S_Bolt2\"/><Molniya NameModel=\"S_None\"/>"
    "<Zasvet NameModel=\"S_Glow\" CountRender=\"3\"/>";

TEST_F(FlashEffects, SparksFlashOnKoefRand) {
  // The counts fit a flash whenever a random value from 0 to 1 lies above koef_rand, so 1 and more
  // never flash. For 0.5 about 500 are expected with a spread near 16, so 70 either way is wide.
  // For 0 one miss is allowed.
  struct {
    const char* koef;
    int min, max;  // flashes of the first bolt in 1000 updates
  } cases[] = {{"1", 0, 0}, {"1.5", 0, 0}, {"0.5", 430, 570}, {"0", 999, 1000}};
  for (const auto& c : cases) {
    CMolniiElektr sparks(mCore.get());
    ASSERT_EQ(sparks.Load(Props(std::string("State=\"1\" koef_rand=\"") + c.koef + "\"", kSparks), L"fx.qvxm", 0), 0);
    ASSERT_EQ(sparks.GetElements().size(), 3u);  // two bolts and the glow's place; the missing model is dropped
    int flashes = 0;
    for (int i = 0; i < 1000; ++i) {
      sparks.Update(0.01f, nullptr);
      // Only an update that leaves the bolt at full alpha counts as a flash; a bolt that is lit at
      // a lower alpha does not.
      flashes += sparks.GetElements()[0].lit && sparks.GetElements()[0].alpha == 1.0f;
    }
    EXPECT_GE(flashes, c.min) << c.koef;
    EXPECT_LE(flashes, c.max) << c.koef;
  }
}

TEST_F(FlashEffects, SparksDrawOnlyWhileRunningAndTheGlowCountRenderTimes) {
  CMolniiElektr sparks(mCore.get());
  // No State is given here, so the sparks load stopped. koef_rand 0 makes the first update after
  // Start light everything.
  ASSERT_EQ(sparks.Load(Props("koef_rand=\"0\" speed_unv=\"2\"", kSparks), L"fx.qvxm", 0), 0);
  sparks.Update(0.1f, nullptr);
  sparks.Render();
  EXPECT_TRUE(qvxcore::GetRecordedDraws().empty());  // State 0: stopped
  sparks.Start(false);
  sparks.Update(0.1f, nullptr);
  EXPECT_EQ(sparks.GetGlowLit(), 1);
  // Set after the update, so the 0.5 found in every draw shows that Render applies the effect's
  // own alpha to elements that were lit before.
  sparks.SetAlpha(0.5f);
  sparks.Render();
  int bolts = 0, glows = 0;
  for (const auto& d : qvxcore::GetRecordedDraws()) {
    EXPECT_FLOAT_EQ(d.alpha, 0.5f);
    // Glow and bolts are told apart by the object recorded with each draw.
    if (d.object == sparks.GetGlow())
      ++glows;
    else
      ++bolts;
  }
  EXPECT_EQ(bolts, 2);
  EXPECT_EQ(glows, 3);
  // Stop(1) ends the run and also puts out every element and the glow, so nothing lit is left over
  // for a later start.
  sparks.Stop(1);
  EXPECT_EQ(sparks.GetState(), 0);
  EXPECT_EQ(sparks.GetGlowLit(), 0);
  for (const auto& e : sparks.GetElements()) EXPECT_EQ(e.lit, 0);
  std::vector<std::wstring> names;
  sparks.GetModelNames(names);
  // The names come in the order of the data, bolts before the glow, and the model that was not
  // found is not among them.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"S_Bolt1", L"S_Bolt2", L"S_Glow"}));
}

TEST_F(FlashEffects, SparksTheDataStartsOutliveTheScenesReset) {
  for (int state : {0, 1}) {
    CMolniiElektr sparks(mCore.get());
    ASSERT_EQ(sparks.Load(Props("koef_rand=\"0\" State=\"" + std::to_string(state) + "\"", kSparks), L"fx.qvxm", 0), 0);
    // Both cases are started by hand. Stop(0) then puts out the glow and returns the state to what
    // the data gave: 0 goes back to 0, and 1 stays 1. Stop(1) ends at 0 in both.
    sparks.Start(true);
    sparks.Update(0.1f, nullptr);
    sparks.Stop(0);  // what the scene does to every entry when a visit starts
    EXPECT_EQ(sparks.GetGlowLit(), 0);
    EXPECT_EQ(sparks.GetState(), state);
    sparks.Stop(1);
    EXPECT_EQ(sparks.GetState(), 0);
  }
}

// Supplies a sky of four bolts and ways to count its strikes and to press its key.
class Lightning : public EffectTest {
 protected:
  // base fills the attributes of BaseProperties and extra is added after the models. Only the
  // first bolt has IsMoln and only the fourth an Alpha of its own, so these two show how the kinds
  // differ.
  const TiXmlElement* Sky(const std::string& base, const std::string& extra = "") {
    return Props("", "<BaseProperties " + base +
                         "/><Obj Model=\"S_Bolt1\" IsMoln=\"1\"/><Obj Model=\"S_Bolt2\"/><Obj Model=\"S_Bolt3\"/>"
                         "<Obj Model=\"S_Bolt4\" Alpha=\"0.5\"/>" +
                         extra);
  }
  // Strikes counted by the timer starting again.
  static int CountStrikes(CROMolnia& sky, float seconds, float dt) {
    // The timer grows with each update and falls only at a strike. One update can show one fall,
    // so dt has to stay shorter than the period.
    int strikes = 0;
    for (float t = 0; t < seconds; t += dt) {
      const float before = sky.GetTimer();
      sky.Update(dt, nullptr);
      strikes += sky.GetTimer() < before;
    }
    return strikes;
  }
  // 76 is the key code of L. An input Update follows each message, so both the press and the
  // release have gone through the input system before the effect is next updated.
  void PressL() {
    qvxcore::CInputSystem* in = mCore->GetInput();
    in->InputWindowProc(nullptr, qvxcore::WM_KEYDOWN, 76, 0);
    in->Update(0.0f);
    in->InputWindowProc(nullptr, qvxcore::WM_KEYUP, 76, 0);
    in->Update(0.0f);
  }
};

TEST_F(Lightning, StrikesComeOnThePeriodScaledByTimeKoef) {
  // Equal values for Time1 and Time2 take the chance out of the period: 20 s hold 4 periods of 5
  // s, or 8 when TimeKoef 2 makes time run twice as fast. The strike count may be off by one,
  // because the first strike comes at an earlier, random moment.
  struct {
    const char* base;
    int strikes;  // in 20 s
  } cases[] = {{"Time1=\"5\" Time2=\"5\"", 4}, {"Time1=\"5\" Time2=\"5\" TimeKoef=\"2\"", 8}};
  for (const auto& c : cases) {
    CROMolnia sky(mCore.get());
    ASSERT_EQ(sky.Load(Sky(c.base), L"fx.qvxm", 0), 0);
    // The period stays 5 in both cases, so TimeKoef acts on the time added and not on the period.
    EXPECT_FLOAT_EQ(sky.GetPeriod(), 5.0f);
    EXPECT_LE(sky.GetTimer(), 5.0f);  // the first strike comes sooner
    EXPECT_NEAR(static_cast<float>(CountStrikes(sky, 20.0f, 0.125f)), static_cast<float>(c.strikes), 1.0f) << c.base;
  }
  // A period of 0 is the shortest period, not a strike on every update of no time.
  CROMolnia sky(mCore.get());
  ASSERT_EQ(sky.Load(Sky("Time1=\"0\" Time2=\"-3\""), L"fx.qvxm", 0), 0);
  EXPECT_GT(sky.GetPeriod(), 0.0f);
  sky.Update(0.0f, nullptr);
}

TEST_F(Lightning, BrightnessProfileThresholds) {
  CROMolnia sky(mCore.get());
  // Equal limits for times and alphas leave nothing random in the profile, so exact values can be
  // compared.
  ASSERT_EQ(sky.Load(Sky("Time1=\"5\" Time2=\"5\" Alpha1=\"1\" Alpha2=\"1\""), L"fx.qvxm", 0), 0);
  // An update as long as the period brings the strike wherever the timer began. The timer then
  // stands at exactly 0; the surplus is not carried over.
  sky.Update(5.0f, nullptr);  // a strike: the profile starts
  ASSERT_FLOAT_EQ(sky.GetTimer(), 0.0f);
  const void* bolt1 = sky.GetFlashes()[0].model.get();
  const void* bolt4 = sky.GetFlashes()[3].model.get();
  // The first rise is 4x(1 - x) with x = t / 0.43: at 0.1 s x is 0.23256 and the alpha about
  // 0.714. The fourth model doubles that, stops at 1 and applies its 0.5. At 0.7 s the after-glow
  // is 0.13 s into its 0.23 s, which leaves about 0.217 for the first model and no draw for the
  // fourth.
  struct {
    float t;
    std::vector<float> first, fourth;  // the alphas of the draws of the first and the fourth model
  } table[] = {
      {0.1f,
       {1.0f, 4 * 0.23256f * 0.76744f},
       {1.0f, 1.0f * 0.5f}},  // flash, then the rise (doubled, capped, for the fourth)
      {0.3f, {4 * 0.69767f * 0.30233f}, {0.5f}},
      {0.5f, {4 * 0.5f * 0.5f}, {0.5f}},         // the second pulse
      {0.7f, {(1 - 0.13f / 0.23f) * 0.5f}, {}},  // after-glow: bolts only
      {0.9f, {}, {}},
  };
  float t = 0;
  for (const auto& row : table) {
    // The rows hold times since the strike, so only the difference is added. The sum stays far
    // below the period and no second strike disturbs the table.
    sky.Update(row.t - t, nullptr);
    t = row.t;
    qvxcore::ClearRecordedDraws();
    sky.Render();
    const auto a1 = DrawAlphas(bolt1), a4 = DrawAlphas(bolt4);
    ASSERT_EQ(a1.size(), row.first.size()) << "at " << row.t;
    ASSERT_EQ(a4.size(), row.fourth.size()) << "at " << row.t;
    for (size_t i = 0; i < a1.size(); ++i) EXPECT_NEAR(a1[i], row.first[i], 2e-3) << "at " << row.t;
    for (size_t i = 0; i < a4.size(); ++i) EXPECT_NEAR(a4[i], row.fourth[i], 2e-3) << "at " << row.t;
  }
  std::vector<std::wstring> names = {L"old"};
  sky.GetModelNames(names);
  // The list held "old" before the call, so a count of 4 shows that GetModelNames replaces what is
  // in it.
  EXPECT_EQ(names.size(), 4u);
}

TEST_F(Lightning, MoreThanTenModelsAndSoundsAreAllKept) {
  std::string children = "<BaseProperties Time1=\"5\" Time2=\"5\"/>";
  // The twelve entries go round the four bolts of the model file, so models named more than once
  // must be kept as well.
  for (int i = 0; i < 12; ++i) children += "<Obj Model=\"S_Bolt" + std::to_string(1 + i % 4) + "\"/>";
  for (int i = 0; i < 11; ++i)
    children += "<Sound File=\"AS_thunder_with_a_name_longer_than_thirty_" + std::to_string(i) + "\"/>";
  CROMolnia sky(mCore.get());
  ASSERT_EQ(sky.Load(Props("", children), L"fx.qvxm", 0), 0);
  EXPECT_EQ(sky.GetFlashes().size(), 12u);
  ASSERT_EQ(sky.GetSounds().size(), 11u);
  EXPECT_EQ(sky.GetSounds()[10], L"AS_thunder_with_a_name_longer_than_thirty_10");
  sky.Update(5.0f, nullptr);
  // At 0.1 s after the strike each model draws twice, once for the flash and once for the rise,
  // which makes 24 draws for 12 models.
  sky.Update(0.1f, nullptr);
  sky.Render();
  EXPECT_EQ(qvxcore::GetRecordedDraws().size(), 24u);  // flash and rise, every model
}

TEST_F(Lightning, TheKeyLStrikesAtOnceOnlyWithThunder) {
  for (bool thunder : {false, true}) {
    CROMolnia sky(mCore.get());
    ASSERT_EQ(sky.Load(Sky("Time1=\"100\" Time2=\"100\"", thunder ? "<Sound File=\"AS_thunder\"/><Sound/>" : ""),
                       L"fx.qvxm", 0),
              0);
    // The second Sound element names no file and is dropped, so one sound is left.
    EXPECT_EQ(sky.GetSounds().size(), thunder ? 1u : 0u);
    sky.Update(0.01f, nullptr);
    const float before = sky.GetTimer();
    PressL();
    sky.Update(0.01f, nullptr);
    // With a period of 100 s the strike within this 0.01 s update is put down to the key. Without
    // thunder the key must leave the timer running.
    EXPECT_EQ(sky.GetTimer() < before, thunder);
    mCore->GetInput()->Update(0.0f);  // the key is let go
  }
}

TEST_F(FlashEffects, DustScrollsAndWrapsBelowMinusOne) {
  CLuchiPil rays(mCore.get());
  ASSERT_EQ(rays.Load(Props("NameModel=\"S_Ray\" TexturePil=\"dust.tga\"",
                            "<Pil du=\"0.25\" su=\"0.01\" sv=\"0.02\" Speed=\"0.5\"/><Pil Speed=\"0\"/>"),
                      L"fx.qvxm", 0),
            0);
  ASSERT_EQ(rays.GetLayers().size(), 2u);
  // The steps of 0.125 s are exact in binary, so the scroll of 0.5 per second gathers no rounding
  // error: 1.5 s move it by 0.75 downward.
  Run(rays, 1.5f, 0.125f);
  EXPECT_NEAR(rays.GetLayers()[0].v, -0.75f, 1e-5);
  Run(rays, 1.0f, 0.125f);
  EXPECT_NEAR(rays.GetLayers()[0].v, -0.25f, 1e-5);  // -1.25 wrapped
  // The scales su and sv stand on the diagonal and the offsets du and v in the third row, as in a
  // transform of two-dimensional texture coordinates.
  const qvxmath::Mat4& m = rays.GetLayers()[0].matrix;
  EXPECT_FLOAT_EQ(m(0, 0), 0.01f);
  EXPECT_FLOAT_EQ(m(1, 1), 0.02f);
  EXPECT_FLOAT_EQ(m(2, 0), 0.25f);
  EXPECT_NEAR(m(2, 1), -0.25f, 1e-5);
  // The second layer has Speed 0 and must not be moved along with the first.
  EXPECT_FLOAT_EQ(rays.GetLayers()[1].v, 0.0f);
}

TEST_F(FlashEffects, DustReachesTheDeviceOnEveryEntryOfTheScene) {
  // Read from the effect list without its device copy; the scene enters
  // with its plain flags, and the dust must then be on the device (a
  // texture without its copy draws as plain white).
  ASSERT_TRUE(rendertest::WriteImage((mDir / "dust.png").string(), 8, 8, rendertest::Solid(8, 8, 255, 255, 255, 0)));
  CLuchiPil rays(mCore.get());
  ASSERT_EQ(rays.Load(Props("NameModel=\"S_Ray\" TexturePil=\"dust.png\"", "<Pil Speed=\"0.5\"/>"), L"fx.qvxm", 0), 0);
  // The image has been read but has no device copy yet, which is the state the scene finds when it
  // enters.
  ASSERT_FALSE(rays.GetDust().IsEmpty());
  EXPECT_FALSE(rays.GetDust().IsLoaded());
  EXPECT_EQ(rays.Load(1), 1);
  EXPECT_TRUE(rays.GetDust().IsLoaded());
  // Leaving frees the copy only with the device flag; the next entry brings it back.
  rays.UnLoad(1);
  EXPECT_TRUE(rays.GetDust().IsLoaded());
  // Flag 2 is the one that frees the device copy; the texture itself stays, so the next Load can
  // make the copy again.
  rays.UnLoad(2);
  EXPECT_FALSE(rays.GetDust().IsLoaded());
  rays.Load(1);
  EXPECT_TRUE(rays.GetDust().IsLoaded());
}

TEST_F(FlashEffects, RaysPulseOnlyWithRandomIntervalAndAlpha) {
  {
    // The intervals differ but both alphas are 0.5, so there is nothing to pulse between and the
    // effect leaves the rays alone.
    CLuchiPil rays(mCore.get());
    ASSERT_EQ(rays.Load(Props("NameModel=\"S_Ray\"",
                              "<Luchi MinDTime=\"1\" MaxDTime=\"2\" MinAlpha=\"0.5\" MaxAlpha=\"0.5\"/>"),
                        L"fx.qvxm", 0),
              0);
    EXPECT_FALSE(rays.IsPulsing());
    Run(rays, 5.0f, 0.1f);
    EXPECT_FLOAT_EQ(rays.GetMaterialAlpha(), 1.0f);  // the model's own alpha
  }
  CLuchiPil rays(mCore.get());
  ASSERT_EQ(rays.Load(Props("NameModel=\"S_Ray\"",
                            "<Luchi MinDTime=\"10\" MaxDTime=\"20\" MinAlpha=\"0.2\" MaxAlpha=\"0.8\" Speed=\"2\"/>"),
                      L"fx.qvxm", 0),
            0);
  // The intervals of 10 to 20 s are longer than this test runs, so the target chosen in the first
  // update stays the same to the end.
  EXPECT_TRUE(rays.IsPulsing());
  rays.Update(0.05f, nullptr);
  const float target = rays.GetTargetAlpha();
  ASSERT_GE(target, 0.2f);
  ASSERT_LE(target, 0.8f);
  // From 1 the alpha falls by 2 * 0.05 = 0.1 in one update. The target is at most 0.8, so it
  // cannot have been reached yet.
  EXPECT_NEAR(rays.GetRayAlpha(), 0.9f, 1e-5);  // 2 per second toward the target
  Run(rays, 1.0f, 0.05f);
  // The way left is at most 0.7, or 0.35 s at this speed, so one second is enough. The alpha must
  // stop on the target and not swing past it.
  EXPECT_FLOAT_EQ(rays.GetRayAlpha(), target);
  // This setter clamps a value above 1 and does not ignore it.
  rays.SetAlpha(1.7f);
  EXPECT_FLOAT_EQ(rays.GetAlpha(), 1.0f);
  rays.SetAlpha(0.5f);
  // The alpha of the effect and that of the rays are multiplied, so fading the effect keeps the
  // pulse in proportion.
  EXPECT_FLOAT_EQ(rays.GetMaterialAlpha(), 0.5f * target);
}

TEST_F(FlashEffects, RaysWithoutDustDrawOnlyTheRayModel) {
  CLuchiPil rays(mCore.get());
  ASSERT_EQ(rays.Load(Props("NameModel=\"S_Ray\""), L"fx.qvxm", 0), 0);
  rays.Render();
  // The ray model is recorded under the effect itself, so one draw for its address means that no
  // dust layer was drawn over it.
  EXPECT_EQ(DrawAlphas(&rays).size(), 1u);
  CLuchiPil missing(mCore.get());
  // Only the sign of the result is checked: a missing model must give a negative value, along with
  // its message in the log.
  EXPECT_LT(missing.Load(Props("NameModel=\"S_None\""), L"fx.qvxm", 0), 0);
  EXPECT_TRUE(Logged(L"Load luchi model."));
}

}  // namespace
}  // namespace effecttest
