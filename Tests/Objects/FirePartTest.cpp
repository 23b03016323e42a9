// The composite fire: its callbacks, the parts it builds, the emission
// timing over the class-wide accumulators and the base point.
#include <cmath>

#include "EffectTestSupport.h"
#include "Objects/Fire.h"
#include "Objects/FirePart.h"

namespace fxtest {
namespace {

class FirePartTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    WriteModels({Quad("S_Fire", -20, 0, 20, 60, 100, 5, -50), Quad("S_Brazier", -30, -10, 50, 10, 300, 2, 40)});
    ASSERT_TRUE(
        rendertest::WriteImage((mDir / "flame.tga").string(), 64, 2, rendertest::Solid(64, 2, 255, 200, 80, 255)));
    ASSERT_TRUE(
        rendertest::WriteImage((mDir / "glow.tga").string(), 4, 4, rendertest::Solid(4, 4, 255, 255, 255, 128)));
    CFirePart::ResetShared();
  }
  std::unique_ptr<CFirePart> LoadPart(const std::string& inner, const std::string& attrs = "") {
    auto f = std::make_unique<CFirePart>(nullptr);
    EXPECT_EQ(f->Load(Props("<Properties " + attrs + ">" + inner + "</Properties>"), L"fx.qvxm", 0), 0);
    return f;
  }
  static std::string Pools(const char* flameTime = "0.25", const char* glowTime = "0.25") {
    return std::string("<FirePart><F x=\"0\" y=\"0\" z=\"30\" Ks=\"0.02\"/><Fire Texture=\"flame.tga\" DTime=\"") +
           flameTime + "\"/><Overlay Texture=\"glow.tga\" DTime=\"" + glowTime + "\"/></FirePart>";
  }
};

TEST_F(FirePartTest, CallbacksFollowTheLifeFraction) {
  struct SCase {
    float t;
    float flameSize, glowSize;
    uint32_t flameColour, glowColour;
    int frame;
  };
  // Flame green runs 0.7 -> 0.5 -> 0.24 -> 0 over three bands; alpha sin(pi t).
  const SCase cases[] = {
      {0.0f, 40.0f, 40.0f, 0x00FFB300u, 0x00FFFFFFu, 6},
      {0.05f, 39.0f, 38.0f, 0x28FFAB00u, 0x1AFFFFFFu, 6},
      {0.5f, 30.0f, 20.0f, 0xFFFF5E00u, 0x1CFFFFFFu, 15},
      {1.0f, 20.0f, 0.0f, 0x00FF0000u, 0x00FFFFFFu, 25},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_FLOAT_EQ(CFirePart::FlameSize(c.t), c.flameSize);
    EXPECT_FLOAT_EQ(CFirePart::GlowSize(c.t), c.glowSize);
    EXPECT_EQ(CFirePart::FlameColour(c.t) >> 24, c.flameColour >> 24);
    EXPECT_EQ((CFirePart::FlameColour(c.t) >> 16) & 0xFF, 255u);
    EXPECT_NEAR(double((CFirePart::FlameColour(c.t) >> 8) & 0xFF), double((c.flameColour >> 8) & 0xFF), 1.0);
    EXPECT_EQ(CFirePart::FlameColour(c.t) & 0xFF, 0u);
    EXPECT_EQ(CFirePart::GlowColour(c.t), c.glowColour);
    EXPECT_EQ(CFirePart::FlameFrame(c.t), c.frame);
  }
  // Scale 2: a new flame is 160 units across, shrinking to 80.
  auto big = LoadPart("", "Scale=\"2\"");
  big->Update(0.0f, nullptr);
  EXPECT_FLOAT_EQ(CFirePart::FlameSize(0.0f), 80.0f);
  EXPECT_FLOAT_EQ(CFirePart::FlameSize(1.0f), 40.0f);
}

TEST_F(FirePartTest, BuildsOnlyThePartsItIsGiven) {
  auto empty = LoadPart("", "Scale=\"1.5\"");
  EXPECT_EQ(empty->GetFire(), nullptr);
  EXPECT_EQ(empty->GetFlames(), nullptr);
  EXPECT_EQ(empty->GetGlow(), nullptr);
  mRec.device->ClearRecord();
  empty->Update(1.0f, nullptr);
  empty->Render();
  EXPECT_TRUE(mRec.device->Draws().empty());

  auto full = LoadPart("<Fire NameModel=\"S_Fire\"/>" + Pools());
  ASSERT_NE(full->GetFire(), nullptr);
  ASSERT_NE(full->GetFlames(), nullptr);
  ASSERT_NE(full->GetGlow(), nullptr);
  EXPECT_EQ(full->GetFlames()->GetCapacity(), 200);
  EXPECT_EQ(full->GetGlow()->GetCapacity(), 50);
  EXPECT_FLOAT_EQ(full->GetForce()[2], 30.0f);
  EXPECT_FLOAT_EQ(full->GetKs(), 0.02f);
  EXPECT_EQ(full->GetGlow()->GetRenderSeting(), mRec.render.GetRenderSetingID(L"MT_PARTICLE_OVERLAY"));
  // The base point is the middle of the fire quad's foot.
  EXPECT_FLOAT_EQ(full->GetBasePoint().x, 100.0f);
  EXPECT_FLOAT_EQ(full->GetBasePoint().z, -50.0f);
  full->Update(0.2f, nullptr);  // a flame and a glow sprite, both alive
  mRec.device->ClearRecord();
  full->Render();
  EXPECT_EQ(mRec.device->Draws().size(), 3u);  // flames, the fire quad, glow

  // A pool whose texture does not load is left out; the rest still works.
  auto part = LoadPart("<FirePart><Fire Texture=\"missing.tga\"/><Overlay Texture=\"glow.tga\"/></FirePart>");
  EXPECT_EQ(part->GetFlames(), nullptr);
  EXPECT_NE(part->GetGlow(), nullptr);
}

TEST_F(FirePartTest, BasePointFromAModelOfTheSceneFile) {
  auto f = LoadPart("<Fire NameModel=\"S_Fire\"/><FirePart><Pos NameModel=\"S_Brazier\"/></FirePart>");
  // (translation x + box middle x, translation y, translation z + box bottom).
  EXPECT_FLOAT_EQ(f->GetBasePoint().x, 310.0f);
  EXPECT_FLOAT_EQ(f->GetBasePoint().y, 2.0f);
  EXPECT_FLOAT_EQ(f->GetBasePoint().z, 30.0f);
  auto missing = LoadPart("<Fire NameModel=\"S_Fire\"/><FirePart><Pos NameModel=\"S_None\"/></FirePart>");
  EXPECT_FLOAT_EQ(missing->GetBasePoint().x, 100.0f);
}

TEST_F(FirePartTest, EmissionsFollowTheDoubledTimeAndShareTheAccumulators) {
  auto a = LoadPart(Pools());
  // 0.3 s is 0.6 of doubled time: two flames (0.25 each), 0.1 carried.
  a->Update(0.3f, nullptr);
  EXPECT_EQ(a->GetFlames()->GetCount(), 2);
  EXPECT_EQ(a->GetGlow()->GetCount(), 2);
  EXPECT_NEAR(CFirePart::FlameAccumulator(), 0.1f, 1e-5f);
  // A second composite fire adds its own doubled time to the same remainder.
  auto b = LoadPart(Pools());
  b->Update(0.1f, nullptr);  // 0.1 + 0.2 = 0.3: one flame, 0.05 carried
  EXPECT_EQ(b->GetFlames()->GetCount(), 1);
  EXPECT_NEAR(CFirePart::FlameAccumulator(), 0.05f, 1e-5f);
  // Particles leave about the base and turn slowly.
  const SPointsParticle* p = b->GetFlames()->GetParticle(0);
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(std::hypot(p->fx, p->fz), 1.0f, 1e-5f);
  EXPECT_GE(std::fabs(p->spin), 0.4f);
  EXPECT_LE(std::fabs(p->spin), 0.8f);
  // Entering a scene starts the class-wide values again.
  b->Load(0);
  EXPECT_FLOAT_EQ(CFirePart::FlameAccumulator(), 0.0f);
  EXPECT_FLOAT_EQ(CFirePart::SharedScale(), 1.0f);
}

TEST_F(FirePartTest, FullPoolDropsEmissionsAndLeavesLiveFlamesAlone) {
  auto f = LoadPart(Pools("0.01", "0.5"));
  PointsSystem& flames = *f->GetFlames();
  for (int i = 0; i < 200; ++i) flames.Emit(float(i), 0, 0, 0, 0, 0, 0, 0);
  ASSERT_EQ(flames.GetCount(), 200);
  f->Update(0.05f, nullptr);  // ten emissions find no room
  ASSERT_EQ(flames.GetCount(), 200);
  for (int i = 0; i < 200; ++i) {
    const SPointsParticle* p = flames.GetParticle(i);
    EXPECT_FLOAT_EQ(p->fx, 0.0f) << i;
    EXPECT_FLOAT_EQ(p->fz, 1.0f) << i;
    EXPECT_FLOAT_EQ(p->spin, 0.0f) << i;
  }
  // An interval of 0 from the data is brought to a small positive one.
  auto zero = LoadPart(Pools("0", "-1"));
  EXPECT_GT(zero->GetFlameSpread().DTime, 0.0f);
  EXPECT_GT(zero->GetGlowSpread().DTime, 0.0f);
  zero->Update(0.1f, nullptr);
  EXPECT_GT(zero->GetFlames()->GetCount(), 0);
}

}  // namespace
}  // namespace fxtest
