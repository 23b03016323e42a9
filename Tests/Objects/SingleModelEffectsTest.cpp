// The single-model effects: texture scroll, ripple, floating, swaying and
// morphing, by their timing tables.
#include <cmath>

#include "EffectDataSupport.h"
#include "Objects/Morfing.h"
#include "Objects/ROMoveTexture.h"
#include "Objects/ROOtragenie.h"
#include "Objects/ROPlavaet.h"
#include "Objects/ROSimpleDerevo.h"
#include "qvxgame/StaticObject3D.h"

namespace effecttest {
namespace {

using SingleModelEffects = EffectTest;

// Run stands for 3 s taken in 0.125 s steps. U gains 0.5 x 3 = 1.5 and wraps to 0.5, while V
// reaches -0.75 and is left alone because it has not passed -1. Negative offsets therefore keep
// their sign instead of being folded into 0..1.
TEST_F(SingleModelEffects, TextureScrollWrapsAndRunsBackward) {
  CROMoveTexture water(mCore.get());
  ASSERT_EQ(water.Load(Props("NameModel=\"S_Water\" Vu=\"0.5\" Vv=\"-0.25\""), L"fx.qvxm", 0), 0);
  Run(water, 3.0f, 0.125f);
  EXPECT_NEAR(water.GetU(), 0.5f, 1e-5);  // 1.5 wrapped
  EXPECT_NEAR(water.GetV(), -0.75f, 1e-5);
  // StartLoop(1) puts the offset back to 0 and reverses the scroll: another 3 s give -1.5, which
  // wraps to -0.5.
  water.StartLoop(1);
  EXPECT_FLOAT_EQ(water.GetU(), 0.0f);
  Run(water, 3.0f, 0.125f);
  EXPECT_NEAR(water.GetU(), -0.5f, 1e-5);
  // Vx is read first and Vu wins; Dx, Dy are the start offsets.
  CROMoveTexture other(mCore.get());
  ASSERT_EQ(other.Load(Props("NameModel=\"S_Water\" Vx=\"2\" Vu=\"0.1\" Dx=\"0.3\" Dy=\"0.4\""), L"fx.qvxm", 0), 0);
  EXPECT_FLOAT_EQ(other.GetU(), 0.3f);
  EXPECT_FLOAT_EQ(other.GetV(), 0.4f);
  // One second at Vu 0.1 moves U from 0.3 to 0.4. Had Vx 2 won, U would have moved by two whole
  // turns.
  other.Update(1.0f, nullptr);
  EXPECT_NEAR(other.GetU(), 0.4f, 1e-6);
}

TEST_F(SingleModelEffects, TextureScrollPlayAndStopFollowInfinity) {
  struct {
    const char* props;
    int play;
    int afterStop0;
  } cases[] = {
      {"", CROMoveTexture::kPlaying, CROMoveTexture::kPlaying},
      {"Infinity=\"0\"", CROMoveTexture::kStopped, CROMoveTexture::kStopped},
      {"Infinity=\"0\" Play=\"1\"", CROMoveTexture::kPlaying, CROMoveTexture::kStopped},
      {"Play=\"0\"", CROMoveTexture::kPaused, CROMoveTexture::kPaused},
  };
  // Without Infinity the scroll counts as endless, so Stop(0) leaves it playing. Infinity 0 alone
  // starts it stopped, and Play 1 then sets it going as a finite scroll that Stop(0) does end. A
  // paused scroll stays paused through Stop(0). Stop(1) stops it in each of the four cases.
  for (const auto& c : cases) {
    CROMoveTexture water(mCore.get());
    ASSERT_EQ(water.Load(Props(std::string("NameModel=\"S_Water\" Vu=\"0.5\" ") + c.props), L"fx.qvxm", 0), 0);
    EXPECT_EQ(water.GetPlay(), c.play) << c.props;
    water.Update(0.5f, nullptr);
    // Half a second at Vu 0.5 gives 0.25, but only in the playing state.
    EXPECT_FLOAT_EQ(water.GetU(), c.play == CROMoveTexture::kPlaying ? 0.25f : 0.0f) << c.props;
    water.Stop(0);
    EXPECT_EQ(water.GetPlay(), c.afterStop0) << c.props;
    water.Stop(1);
    EXPECT_EQ(water.GetPlay(), CROMoveTexture::kStopped);
    // A stop keeps the offsets where they are.
    water.Update(0.5f, nullptr);
    EXPECT_FLOAT_EQ(water.GetU(), c.play == CROMoveTexture::kPlaying ? 0.25f : 0.0f) << c.props;
  }
}

TEST_F(SingleModelEffects, TextureScrollDrawsPlainlyOrAsOverlays) {
  CROMoveTexture plain(mCore.get()), overlay(mCore.get());
  ASSERT_EQ(plain.Load(Props("NameModel=\"S_Water\" Alpha=\"0.5\""), L"fx.qvxm", 0), 0);
  ASSERT_EQ(overlay.Load(Props("NameModel=\"S_Water\" Alpha=\"0.5\" AsOverlay=\"2\""), L"fx.qvxm", 0), 0);
  plain.Render();
  overlay.Render();
  int normal = 0, overlays = 0;
  // Both effects write to the same record, so draws are told apart by their model object.
  // AsOverlay 2 must give exactly two overlay draws and no draw of another kind for that model.
  for (const auto& d : qvxcore::GetRecordedDraws()) {
    if (d.object == plain.GetModel() && d.kind == qvxcore::EDrawKind::Normal) ++normal;
    if (d.object == overlay.GetModel()) {
      EXPECT_EQ(d.kind, qvxcore::EDrawKind::Overlay);
      EXPECT_FLOAT_EQ(d.alpha, 0.5f);
      ++overlays;
    }
  }
  EXPECT_EQ(normal, 1);
  EXPECT_EQ(overlays, 2);
}

TEST_F(SingleModelEffects, RippleStepsEvery33MillisecondsAlongTheModel) {
  CROOtragenie ripple(mCore.get());
  ASSERT_EQ(ripple.Load(Props("NameModel=\"S_Refl\" Amplituda=\"2\" Skorost=\"5\""), L"fx.qvxm", 0), 0);
  EXPECT_FLOAT_EQ(ripple.GetOwnAlpha(), 0.85f);
  ASSERT_EQ(ripple.GetRestX().size(), 12u);
  // Held by reference on purpose: the ripple moves the mesh's own vertices, and the checks below
  // must see each change.
  const auto& vertices = ripple.GetModel()->GetMesh()->Parts()[0].vertices;
  ripple.Update(0.02f, nullptr);
  EXPECT_FLOAT_EQ(vertices[0].x, ripple.GetRestX()[0]);  // no step yet
  // The two updates add up to 0.04 s. That passes the 0.033 s step once and leaves 0.007 s on the
  // timer for the next one.
  ripple.Update(0.02f, nullptr);
  EXPECT_NEAR(ripple.GetStepTimer(), 0.007f, 1e-6);
  // h = 100 and 12 vertices: k = pi / (100 / 5) x 1.3.
  const float k = 3.14159265f / 20.0f * 1.3f;
  // The phase 0.2 is the full 0.04 s times Skorost 5, not the 0.033 s step, which would give
  // 0.165. The shift is measured from the rest position, so it does not pile up from step to step.
  for (size_t i = 0; i < vertices.size(); ++i)
    EXPECT_NEAR(vertices[i].x, ripple.GetRestX()[i] + std::sin(0.2f + k * vertices[i].z) * 2.0f, 1e-4) << i;
}

TEST_F(SingleModelEffects, RippleStopShareAndAFlatModel) {
  struct {
    const char* props;
    float shareAtBottom;  // the amplitude share of the lowest vertices
  } cases[] = {{"StopProcent=\"50\"", 1.0f}, {"StopProcent=\"200\"", 0.5f}};
  for (const auto& c : cases) {
    CROOtragenie ripple(mCore.get());
    // Skorost 0 keeps the phase at zero, so the shift depends on height and on the amplitude share
    // alone.
    ASSERT_EQ(
        ripple.Load(Props(std::string("NameModel=\"S_Refl\" Amplituda=\"1\" Skorost=\"0\" ") + c.props), L"fx.qvxm", 0),
        0);
    // 0.04 s is longer than one 33 ms step, so a single update is enough to move the vertices.
    ripple.Update(0.04f, nullptr);
    const auto& v = ripple.GetModel()->GetMesh()->Parts()[0].vertices;
    const float k = 3.14159265f / 20.0f * 1.3f;
    // At z = -100 the angle is k x -100 = -6.5 pi, where the sine is -1. The expected shifts are
    // thus -1 for StopProcent 50 and -0.5 for 200, the points where a wrong share shows most
    // clearly.
    EXPECT_NEAR(v[10].x - ripple.GetRestX()[10], std::sin(k * -100.0f) * c.shareAtBottom, 1e-4) << c.props;
  }
  // Zero height: the ripple leaves the model as it is.
  CROOtragenie flat(mCore.get());
  ASSERT_EQ(flat.Load(Props("NameModel=\"S_Flat\""), L"fx.qvxm", 0), 0);
  flat.Update(0.1f, nullptr);
  // A division by the zero height would spread infinities or NaN through the mesh, so every vertex
  // is looked at, not just the first.
  for (const auto& v : flat.GetModel()->GetMesh()->Parts()[0].vertices) EXPECT_TRUE(std::isfinite(v.x));
  EXPECT_FLOAT_EQ(flat.GetModel()->GetMesh()->Parts()[0].vertices[0].x, flat.GetRestX()[0]);
}

TEST_F(SingleModelEffects, FloatingBobsByTwoSinesFromItsPlace) {
  CROPlavaet boat(mCore.get());
  ASSERT_EQ(boat.Load(Props("NameModel=\"S_Float\"",
                            "<PropertiesX Amplituda=\"4\" Chastota=\"0.5\" dAlpha=\"0\"/>"
                            "<PropertiesZ Amplituda=\"2\" Chastota=\"1\" dAlpha=\"0\"/>"),
                      L"fx.qvxm", 0),
            0);
  EXPECT_FLOAT_EQ(boat.GetOffset().x, 0.0f);
  // After 0.5 s the X sine is at 0.5 x 0.5 = 0.25 and the Z sine at 1 x 0.5 = 0.5, giving offsets
  // near 0.99 and 0.96. dAlpha 0 starts both at zero, and Y has no properties here, so it stays
  // still.
  boat.Update(0.5f, nullptr);
  EXPECT_NEAR(boat.GetOffset().x, 4.0f * std::sin(0.25f), 1e-5);
  EXPECT_NEAR(boat.GetOffset().z, 2.0f * std::sin(0.5f), 1e-5);
  EXPECT_FLOAT_EQ(boat.GetOffset().y, 0.0f);
  // The model moves with the offset around where its file puts it.
  boat.Render();
  const auto& draws = qvxcore::GetRecordedDraws();
  ASSERT_FALSE(draws.empty());
  // Elements 12 and 14 hold the x and z translation. 10 and -250 are the model's own place, to
  // which the offset is added.
  EXPECT_NEAR(draws.back().transform[12], 10.0f + boat.GetOffset().x, 1e-4);
  EXPECT_NEAR(draws.back().transform[14], -250.0f + boat.GetOffset().z, 1e-4);
}

TEST_F(SingleModelEffects, FloatingWithAZeroFrequencyStillMoves) {
  CROPlavaet boat(mCore.get());
  ASSERT_EQ(boat.Load(Props("NameModel=\"S_Float\"", "<PropertiesX Chastota=\"0\"/><PropertiesZ Chastota=\"-1\"/>"),
                      L"fx.qvxm", 0),
            0);
  // Neither 0 nor -1 may survive loading as a frequency: both are replaced by a positive value,
  // which also keeps the phase offset finite.
  EXPECT_GT(boat.GetChastotaX(), 0.0f);
  EXPECT_GT(boat.GetChastotaZ(), 0.0f);
  EXPECT_TRUE(std::isfinite(boat.GetPhaseOffsetX()));
  boat.Update(1.0f, nullptr);
  EXPECT_TRUE(std::isfinite(boat.GetOffset().x));
}

TEST_F(SingleModelEffects, SwayAngleComesFromTheNameOrAmplituda) {
  struct {
    const char* props;
    float degrees;
  } cases[] = {
      {"NameModel=\"S_bush_5\"", 5}, {"NameModel=\"S_bush\"", 1}, {"NameModel=\"S_bush_5\" Amplituda=\"2\"", 2}};
  for (const auto& c : cases) {
    CROSimpleDerevo bush(mCore.get());
    // dAlpha 0 fixes the starting phase, without which the angles below could not be predicted.
    ASSERT_EQ(bush.Load(Props(std::string(c.props) + " dAlpha=\"0\""), L"fx.qvxm", 0), 0);
    // The amplitude is given in degrees and kept in radians. The number at the end of the model
    // name supplies it, 1 is used when there is none, and an explicit Amplituda beats the name.
    EXPECT_NEAR(bush.GetAmplitude(), c.degrees * 0.017453292f, 1e-7) << c.props;
    // Chastota 2: a quarter turn of the sine at pi / 4 s, a full one at pi.
    bush.Update(3.14159265f / 4.0f, nullptr);
    EXPECT_NEAR(bush.GetAngle(), bush.GetAmplitude(), 1e-5) << c.props;
    // Adds 3 pi / 4 to the pi / 4 already run, so the sine's argument reaches 2 pi and the bush is
    // upright again.
    bush.Update(3.14159265f * 0.75f, nullptr);
    EXPECT_NEAR(bush.GetAngle(), 0.0f, 1e-5) << c.props;
  }
  CROSimpleDerevo bush(mCore.get());
  ASSERT_EQ(bush.Load(Props("NameModel=\"S_bush_5\" dAlpha=\"0\""), L"fx.qvxm", 0), 0);
  bush.Update(3.14159265f / 4.0f, nullptr);
  // The model turns about the view axis by the angle.
  const qvxmath::Vec3 d = bush.GetModel()->GetDirection3D();
  // Only the size of the turn is compared, as the sign depends on which way the axis points.
  EXPECT_NEAR(std::fabs(std::atan2(d.z, d.x)), bush.GetAngle(), 1e-4);
  std::vector<std::wstring> names;
  bush.GetModelNames(names);
  EXPECT_EQ(names, std::vector<std::wstring>{L"S_bush_5"});
}

TEST_F(SingleModelEffects, MorphCrossFadesOverTheLastTwoSeconds) {
  CMorfing morph(mCore.get());
  ASSERT_EQ(morph.Load(Props("NameModel=\"S_MorphA\" NameModel2=\"S_MorphB\" T1=\"5\" T2=\"5\""), L"fx.qvxm", 0), 0);
  EXPECT_FLOAT_EQ(morph.GetInterval(), 5.0f);
  struct {
    float t;
    int current;
    float alphaA, alphaB;
  } table[] = {{2.5f, 0, 1.0f, 0.0f},  {3.5f, 0, 0.75f, 0.25f},  {4.5f, 0, 0.25f, 0.75f},
               {5.25f, 1, 0.0f, 1.0f}, {9.75f, 1, 0.75f, 0.25f}, {10.5f, 0, 1.0f, 0.0f}};
  float t = 0;
  for (const auto& row : table) {
    // Steps of 0.25 are exact in binary, so t lands on each row's time without drift. The fade
    // share is (time in interval - 3) / 2: at 3.5 s it is 0.25. The swap comes with the update
    // that passes 5 s, at 5.25, and the timer restarts from zero there. So 9.75 is 4.5 s into the
    // second interval, a share of 0.75, and 10.5 swaps back.
    for (; t < row.t; t += 0.25f) morph.Update(0.25f, nullptr);
    EXPECT_EQ(morph.GetCurrent(), row.current) << "at " << row.t;
    EXPECT_NEAR(morph.GetModel(0)->GetAlpha(), row.alphaA, 1e-4) << "at " << row.t;
    EXPECT_NEAR(morph.GetModel(1)->GetAlpha(), row.alphaB, 1e-4) << "at " << row.t;
  }
  morph.SetAlpha(0.5f);
  // At 10.5 s the first model's own share is 1, so the effect's alpha shows through unchanged.
  EXPECT_NEAR(morph.GetModel(0)->GetAlpha(), 0.5f, 1e-4);
  // Both models stand where the first model's file puts it.
  morph.Render();
  for (const auto& d : qvxcore::GetRecordedDraws()) EXPECT_FLOAT_EQ(d.transform[12], 100.0f);
  // The old entry must be gone afterwards: GetModelNames replaces the list rather than adding to
  // it.
  std::vector<std::wstring> names = {L"old"};
  morph.GetModelNames(names);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"S_MorphA", L"S_MorphB"}));
}

TEST_F(SingleModelEffects, MorphWithOnlyTheSecondModelFadesAgainstNothing) {
  CMorfing morph(mCore.get());
  ASSERT_EQ(morph.Load(Props("NameModel2=\"S_MorphB\" T1=\"3\" T2=\"3\""), L"fx.qvxm", 0), 0);
  EXPECT_EQ(morph.GetModel(0), nullptr);
  // With an interval of 3 s the fade begins at 1 s, so at 2 s the second model is half faded in,
  // although there is no first model to fade out.
  morph.Update(2.0f, nullptr);
  EXPECT_NEAR(morph.GetModel(1)->GetAlpha(), 0.5f, 1e-5);
}

}  // namespace
}  // namespace effecttest
