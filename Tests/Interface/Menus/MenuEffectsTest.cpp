// Falling leaves and rays at chosen times with a seeded generator, and their
// place in the effect list's keyword table.
#include <cmath>

#include "MenuTestSupport.h"
#include "Objects/EffectTypes.h"
#include "Objects/ROListopad.h"
#include "Objects/ROLuchi.h"
#include "TiXml/TiXml.h"
#include "qvxgame/StaticObject3D.h"

namespace menutest {
namespace {

// Checks the leaf and ray effects by loading them from short attribute strings, stepping Update by
// fixed times and comparing the resulting state with values worked out by hand. Props turns the
// text into the element that Load reads, while the MenuTest fixture supplies the core, the models
// in Q_MM.QVXM and a fixed random seed. Tests that need exact values pin the random ranges through
// the attributes; the others check limits. The last test needs no fixture, since it only looks up
// and constructs the effects.
class EffectsTest : public MenuTest {
 protected:
  // A Properties element from its attribute text.
  const TiXmlElement* Props(const std::string& attributes) {
    // The element belongs to mDoc, so the returned pointer is valid only until the next call of
    // Props, which destroys the former document.
    mDoc = std::make_unique<TiXmlDocument>();
    mDoc->Parse("<Properties " + attributes + "/>");
    return mDoc->RootElement();
  }
  std::unique_ptr<TiXmlDocument> mDoc;
};

TEST_F(EffectsTest, LeavesWithDefaultKeysMostlyStartAboveTheField) {
  CROListopad leaves(mCore.get());
  ASSERT_EQ(leaves.Load(Props("M1=\"S_list1\""), L"Q_MM.QVXM", 0), 0);
  ASSERT_EQ(leaves.GetLeaves().size(), 100u);
  // Let every leaf cross once so that each starts again at its edge.
  for (int i = 0; i < 400; ++i) leaves.Update(0.05f, nullptr);
  int above = 0;
  for (const auto& leaf : leaves.GetLeaves()) {
    // The crossing time follows from the distance and the leaf's own speed: at a velocity.z of
    // -100 it is 868 / 100 = 8.68 s.
    EXPECT_NEAR(leaf.crossingTime, 868.0f / std::fabs(leaf.velocity.z), 1e-3);
    EXPECT_LT(leaf.velocity.z, 0.0f);
    if (std::fabs(leaf.start.z - 534.0f) < 1e-3) ++above;
    EXPECT_GE(leaf.scale, 0.7f);
    EXPECT_LE(leaf.scale, 1.0f);
  }
  // Both limits matter: more than 60 of the 100 leaves must start at the upper edge, but at least
  // one must start elsewhere.
  EXPECT_GT(above, 60);
  EXPECT_LT(above, 100);
}

TEST_F(EffectsTest, LeavesMovingRightStartOnTheLeftAndCrossInTheirTime) {
  CROListopad leaves(mCore.get());
  ASSERT_EQ(leaves.Load(Props("Num=\"5\" vx=\"100\" vy=\"0\" dAngle=\"0\" M1=\"S_list1\""), L"Q_MM.QVXM", 0), 0);
  for (const auto& leaf : leaves.GetLeaves()) {
    EXPECT_FLOAT_EQ(leaf.start.x, -562.0f);
    // The path runs from -562 to 562, so 1124 units at speed 100 take 11.24 s.
    EXPECT_NEAR(leaf.crossingTime, 11.24f, 1e-4);
    EXPECT_GE(leaf.age, 0.0f);
    EXPECT_LE(leaf.age, leaf.crossingTime);
  }
  // At a chosen time the leaf stands on its line plus its swing.
  const auto leaf = leaves.GetLeaves()[0];
  // The leaf above is a copy on purpose, because it must keep the age from before this update.
  leaves.Update(0.5f, nullptr);
  const auto& now = leaves.GetLeaves()[0];
  // A leaf within half a second of its end is reborn by the update, and the formulas below would
  // then no longer apply to it.
  if (leaf.age + 0.5f < leaf.crossingTime) {
    const float age = leaf.age + 0.5f;
    const float q = std::sin(age * leaf.swingRate);
    // For an age of 2 s the line gives -562 + 200 = -362, and the swing moves the leaf from there
    // by at most swingRadius. The same q drives the turn, so swing and turn keep time with each
    // other.
    EXPECT_NEAR(now.position.x, -562.0f + 100.0f * age + leaf.swingRadius * std::sin(q * leaf.swingWidth), 1e-2);
    EXPECT_NEAR(now.turn, q * leaf.turnAmplitude, 1e-5);
  }
  // Past its crossing time a leaf is reborn at the edge with age 0.
  leaves.Update(20.0f, nullptr);
  // The 20 s step exceeds the 11.24 s crossing, so it carries every leaf past its end whatever its
  // age was.
  leaves.Update(0.0f, nullptr);
  for (const auto& l : leaves.GetLeaves()) EXPECT_LE(l.age, 20.0f);
}

TEST_F(EffectsTest, LeafModelsStopAtTheFirstMissingKeyAndAlphaMultiplies) {
  CROListopad leaves(mCore.get());
  ASSERT_EQ(leaves.Load(Props("M1=\"S_list1\" M3=\"S_list2\" Alpha=\"0.8\""), L"Q_MM.QVXM", 0), 0);
  // M2 is absent, so the search ends after M1 and M3 is not reached.
  EXPECT_EQ(leaves.GetModelCount(), 1);
  leaves.SetAlpha(0.5f);
  // The loaded alpha is a factor, not a start value: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(leaves.GetModel(0)->GetAlpha(), 0.4f);
}

TEST_F(EffectsTest, LeavesFailWithoutOrWithABadModel) {
  struct {
    const char* props;
    const wchar_t* log;
  } cases[] = {{"Num=\"3\"", L"no leaf model"},
               {"M1=\"S_list1\" M2=\"S_nope\"", L"ROListopad failed load model S_nope"}};
  for (const auto& c : cases) {
    qvxcore::ClearRecentLogEntries();
    CROListopad leaves(mCore.get());
    EXPECT_EQ(leaves.Load(Props(c.props), L"Q_MM.QVXM", 0), kEffectFail) << c.props;
    EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Warning, c.log)) << c.props;
    // In the second case M1 names a model that exists, yet none may remain after the failure.
    EXPECT_EQ(leaves.GetModelCount(), 0);
  }
}

TEST_F(EffectsTest, RaysRiseToAFixedTargetInTheirCycle) {
  CROLuchi rays(mCore.get());
  ASSERT_EQ(
      rays.Load(Props("NameModel=\"S_luch1\" Time1=\"1\" Time2=\"1\" Alpha1=\"0.5\" Alpha2=\"0.5\""), L"Q_MM.QVXM", 0),
      0);
  EXPECT_FLOAT_EQ(rays.GetMainAlpha(), 0.0f);
  // The times add up over one 1 s cycle from 0 to 0.5: halfway gives 0.25, the end gives 0.5, and
  // later cycles have 0.5 as their target again.
  struct {
    float dt, alpha;
  } steps[] = {{0.5f, 0.25f}, {0.5f, 0.5f}, {2.0f, 0.5f}};
  for (const auto& s : steps) {
    rays.Update(s.dt, nullptr);
    EXPECT_NEAR(rays.GetMainAlpha(), s.alpha, 1e-5);
  }
  // Only the main keys: the overlay stays at 0 and is never drawn.
  EXPECT_FLOAT_EQ(rays.GetOverlayAlpha(), 0.0f);
}

TEST_F(EffectsTest, RaysWanderInsideTheirRange) {
  CROLuchi rays(mCore.get());
  ASSERT_EQ(rays.Load(Props("NameModel=\"S_luch1\" Alpha1Overlay=\"0.2\" Alpha2Overlay=\"0.4\""), L"Q_MM.QVXM", 0), 0);
  // The rays start at alpha 0, below the lower limit of 0.1, so the limits hold only once the
  // first rise is over.
  for (int i = 0; i < 100; ++i) rays.Update(0.1f, nullptr);  // past the first cycle (at most 2 s)
  for (int i = 0; i < 200; ++i) {
    rays.Update(0.05f, nullptr);
    EXPECT_GE(rays.GetMainAlpha(), 0.1f - 1e-5);
    EXPECT_LE(rays.GetMainAlpha(), 0.7f + 1e-5);
    EXPECT_GE(rays.GetOverlayAlpha(), 0.2f - 1e-5);
    EXPECT_LE(rays.GetOverlayAlpha(), 0.4f + 1e-5);
  }
}

TEST_F(EffectsTest, RaysOverlayFlagAndMissingModel) {
  CROLuchi overlay(mCore.get());
  ASSERT_EQ(overlay.Load(Props("NameModel=\"S_luch1\" Overlay=\"1\""), L"Q_MM.QVXM", 0), 0);
  overlay.GetModel()->SetAlpha(0.9f);
  overlay.SetAlpha(0.3f);
  // With the Overlay flag, SetAlpha leaves the model's own alpha as it was.
  EXPECT_FLOAT_EQ(overlay.GetModel()->GetAlpha(), 0.9f);

  CROLuchi plain(mCore.get());
  ASSERT_EQ(
      plain.Load(Props("NameModel=\"S_luch1\" Time1=\"1\" Time2=\"1\" Alpha1=\"0.5\" Alpha2=\"0.5\""), L"Q_MM.QVXM", 0),
      0);
  plain.Update(1.0f, nullptr);
  plain.SetAlpha(0.5f);
  // After a full cycle the main alpha is 0.5, and SetAlpha multiplies it: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(plain.GetModel()->GetAlpha(), 0.25f);

  CROLuchi none(mCore.get());
  // Unlike leaves, rays without a model still load, and Update and Render must cope with the null
  // model.
  ASSERT_EQ(none.Load(Props("Time1=\"1\""), L"Q_MM.QVXM", 0), 0);
  EXPECT_EQ(none.GetModel(), nullptr);
  none.Update(1.0f, nullptr);
  EXPECT_FLOAT_EQ(none.GetMainAlpha(), 1.0f);
  EXPECT_EQ(none.Render(), 0);
}

TEST_F(EffectsTest, RaysFollowTheirPlacement) {
  CROLuchi rays(mCore.get());
  ASSERT_EQ(rays.Load(Props("NameModel=\"S_luch1\""), L"Q_MM.QVXM", 0), 0);
  rays.AddPositionZ3D(-96.0f);
  // Row 3 of the matrix holds the translation, and column 2 is its z part.
  EXPECT_FLOAT_EQ(rays.GetModel()->GetWorldMatrix3D()(3, 2), -96.0f);
}

TEST(EffectTable, LeavesAndRaysAreRegistered) {
  struct {
    const wchar_t* keyword;
    const std::type_info* cls;
  } cases[] = {{L"listopad", &typeid(CROListopad)}, {L"LUCHI", &typeid(CROLuchi)}};
  for (const auto& c : cases) {
    const SEffectType* t = FindEffectType(c.keyword);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->Factory, nullptr);
    EXPECT_EQ(t->Class, c.cls);
    std::unique_ptr<CBaseEffect> e(t->Factory(nullptr));
    // Applied to a reference to the polymorphic base, typeid gives the class of the object the
    // factory really built.
    const CBaseEffect& made = *e;
    EXPECT_EQ(typeid(made), *c.cls);
  }
}

}  // namespace
}  // namespace menutest
