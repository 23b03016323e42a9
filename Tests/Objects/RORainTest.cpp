// The rain: the size of its pool from its settings, when the pool is made,
// the emission timing and its carry, the gust's swing of the sideways speed,
// what each drop is dressed in, the alpha of drops emitted after a fade, and
// a pool that is full when a drop comes.
#include "Objects/RORain.h"

#include <cmath>

#include "EffectTestSupport.h"
#include "Objects/EffectTypes.h"

namespace fxtest {
namespace {

class RORainTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    ASSERT_TRUE(
        rendertest::WriteImage((mDir / "drop.png").string(), 4, 8, rendertest::Solid(4, 8, 255, 255, 255, 255)));
  }
  std::unique_ptr<CRORain> Rain(const std::string& attrs, int flags = 2, const std::string& texture = "drop.png") {
    auto rain = std::make_unique<CRORain>(nullptr);
    EXPECT_EQ(rain->Load(Props("<Properties Texture=\"" + texture + "\" " + attrs + "/>"), L"fx.qvxm", flags), 0);
    return rain;
  }
  // The rain with its gust phase brought to just before "phase" while it
  // has no pool, then its pool made: the next short frame emits one drop at
  // that phase.
  std::unique_ptr<CRORain> RainAtGust(float phase, const std::string& attrs) {
    auto rain = Rain("dt=\"0.01\" " + attrs, 0);
    if (phase > 0.001f) rain->Update(10.0f * phase - 0.01f, nullptr);
    rain->Load(0);
    rain->Update(0.0101f, nullptr);
    return rain;
  }
};

TEST_F(RORainTest, PoolSizeFollowsLifetimeOverInterval) {
  struct SCase {
    const char* attrs;
    int count;
    float dt;
  } cases[] = {
      {"T=\"2\" dt=\"0.05\"", 44, 0.05f},
      {"", 11, 0.1f},  // the defaults: lifetime 1, a drop every 0.1 s
      {"T=\"3\"", 33, 0.1f},
      // A zero or negative interval is brought to the shortest one.
      {"T=\"1\" dt=\"0\"", 110, 0.01f},
      {"T=\"1\" dt=\"-0.5\"", 110, 0.01f},
      // A pool always has room for one drop.
      {"T=\"0\"", 1, 0.1f},
      {"T=\"-2\"", 1, 0.1f},
      {"T=\"0.05\" dt=\"1\"", 1, 1.0f},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.attrs);
    auto rain = Rain(c.attrs);
    EXPECT_EQ(rain->GetDesc().count, c.count);
    EXPECT_FLOAT_EQ(rain->GetDt(), c.dt);
    ASSERT_NE(rain->GetPool(), nullptr);
    EXPECT_EQ(rain->GetPool()->GetCapacity(), c.count);
  }
}

TEST_F(RORainTest, PoolIsMadeByTheLoadFlagOrTheDeviceLoad) {
  auto later = Rain("", 0);
  EXPECT_EQ(later->GetPool(), nullptr);
  later->Update(1.0f, nullptr);  // without a pool only the gust moves
  EXPECT_NEAR(later->GetGustPhase(), 0.1f, 1e-6f);
  EXPECT_FLOAT_EQ(later->GetEmitTimer(), 0.0f);
  EXPECT_EQ(later->Render(), 0);
  EXPECT_TRUE(mRec.device->Draws().empty());

  EXPECT_EQ(later->Load(0), 1);
  ASSERT_NE(later->GetPool(), nullptr);
  later->Update(0.35f, nullptr);
  EXPECT_EQ(later->GetPool()->GetCount(), 3);
  // Every device load starts the pool again, empty.
  EXPECT_EQ(later->Load(0), 1);
  EXPECT_EQ(later->GetPool()->GetCount(), 0);
  EXPECT_EQ(later->UnLoad(0), 1);
  EXPECT_NE(later->GetPool(), nullptr);

  // A texture that does not load leaves the rain without a pool, and it
  // shows nothing.
  auto blind = Rain("", 2, "none.png");
  EXPECT_EQ(blind->GetPool(), nullptr);
  EXPECT_TRUE(Logged(L"No find texture for PointsSystem"));
  EXPECT_EQ(blind->Load(0), 1);
  EXPECT_EQ(blind->GetPool(), nullptr);
  blind->Update(1.0f, nullptr);
  blind->Render();
  EXPECT_TRUE(mRec.device->Draws().empty());

  CRORain none(nullptr);
  EXPECT_EQ(none.Load(nullptr, L"fx.qvxm", 2), kEffectFail);
  EXPECT_TRUE(Logged(L"Null xml element."));
}

TEST_F(RORainTest, EmissionKeepsTheRemainderOfEachFrame) {
  auto rain = Rain("T=\"2\" dt=\"0.05\"");
  rain->Update(0.12f, nullptr);
  EXPECT_EQ(rain->GetPool()->GetCount(), 2);
  EXPECT_NEAR(rain->GetEmitTimer(), 0.02f, 1e-5f);
  rain->Update(0.02f, nullptr);  // 0.04: not yet
  EXPECT_EQ(rain->GetPool()->GetCount(), 2);
  rain->Update(0.02f, nullptr);  // 0.06: one more, 0.01 left
  EXPECT_EQ(rain->GetPool()->GetCount(), 3);
  EXPECT_NEAR(rain->GetEmitTimer(), 0.01f, 1e-5f);
  // Drops live for "T": after the rain has run a while the pool holds
  // about T / dt of them and never more than its size.
  for (int i = 0; i < 200; ++i) rain->Update(1.0f / 30.0f, nullptr);
  EXPECT_GE(rain->GetPool()->GetCount(), 39);
  EXPECT_LE(rain->GetPool()->GetCount(), 44);
}

TEST_F(RORainTest, GustSwingsTheSidewaysSpeedAndDropsLeanToTheMiddle) {
  struct SCase {
    float phase;
    float x;
    float vx;
  } cases[] = {
      {0.25f, 100, 200 - 13},     // the gust at its strongest
      {0.75f, 100, 50 - 13},      // at its weakest
      {0.0f, 100, 125 - 13},      // half way
      {0.5f, -200, 125 + 26},     // on the left a drop leans right
      {0.25f, 650, 200 - 84.5f},  // at the edge the lean is the strongest
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << " x " << c.x);
    const std::string x = std::to_string(c.x);
    auto rain = RainAtGust(c.phase, "Xmin=\"" + x + "\" Xmax=\"" + x + "\" VzMin=\"-1000\" VzMax=\"-1000\"");
    ASSERT_EQ(rain->GetPool()->GetCount(), 1);
    const SPointsParticle& p = *rain->GetPool()->GetParticle(0);
    EXPECT_NEAR(p.vx, c.vx, 0.5f);  // the phase is a thousandth past the table's
    EXPECT_FLOAT_EQ(p.vz, -1000.0f);
    EXPECT_FLOAT_EQ(p.vy, 0.0f);
  }
  // One gust cycle takes ten seconds.
  auto rain = Rain("", 0);
  for (int i = 0; i < 100; ++i) rain->Update(0.1f, nullptr);
  EXPECT_NEAR(std::fmod(rain->GetGustPhase() + 0.5f, 1.0f), 0.5f, 1e-3f);
  EXPECT_LE(rain->GetGustPhase(), 1.0f);
}

TEST_F(RORainTest, EachDropIsAStreakAlongItsFlight) {
  auto rain = Rain("Size=\"6\" Alpha=\"0.15\" VzMin=\"-1200\" VzMax=\"-800\" Xmin=\"-300\" Xmax=\"300\"");
  rain->Update(0.55f, nullptr);
  PointsSystem& pool = *rain->GetPool();
  ASSERT_EQ(pool.GetCount(), 5);
  for (int i = 0; i < pool.GetCount(); ++i) {
    SCOPED_TRACE(i);
    const SPointsParticle& p = *pool.GetParticle(i);
    EXPECT_LE(p.z, 512.0f);  // from the top, falling
    EXPECT_GE(p.vz, -1200.0f);
    EXPECT_LE(p.vz, -800.0f);
    EXPECT_FLOAT_EQ(p.sizeX, 6.0f);
    EXPECT_FLOAT_EQ(p.sizeY, 12.0f);
    EXPECT_EQ(p.color, 38u << 24);  // black, 0.15 of full
    const float v = std::hypot(p.vx, p.vz);
    EXPECT_NEAR(p.fx, p.vx / v, 1e-5f);
    EXPECT_FLOAT_EQ(p.fy, 0.0f);
    EXPECT_NEAR(p.fz, p.vz / v, 1e-5f);
    EXPECT_FLOAT_EQ(p.spin, 0.0f);
  }
}

TEST_F(RORainTest, AlphaReachesOnlyTheDropsEmittedAfterIt) {
  struct SCase {
    float alpha, effect;
    uint32_t byte;
  } cases[] = {
      {0.15f, 1.0f, 38}, {0.15f, 0.5f, 19}, {0.5f, 4.0f, 255}, {2.0f, 0.5f, 255}, {0.3f, 0.0f, 0}, {-1.0f, 1.0f, 0},
  };
  for (const SCase& c : cases) {
    auto rain = Rain("Alpha=\"" + std::to_string(c.alpha) + "\"");
    rain->SetAlpha(c.effect);
    EXPECT_EQ(rain->DropAlpha(), c.byte) << c.alpha << " x " << c.effect;
  }

  auto rain = Rain("T=\"2\" dt=\"0.05\"");
  rain->Update(0.11f, nullptr);
  ASSERT_EQ(rain->GetPool()->GetCount(), 2);
  rain->SetAlpha(0);
  EXPECT_FLOAT_EQ(rain->GetAlpha(), 0.0f);
  rain->Update(0.05f, nullptr);
  ASSERT_EQ(rain->GetPool()->GetCount(), 3);
  EXPECT_EQ(rain->GetPool()->GetParticle(0)->color >> 24, 38u);  // falling on as they were
  EXPECT_EQ(rain->GetPool()->GetParticle(1)->color >> 24, 38u);
  EXPECT_EQ(rain->GetPool()->GetParticle(2)->color >> 24, 0u);
}

TEST_F(RORainTest, AFullPoolTakesNoDropAndLeavesItsLastOneAlone) {
  // Drops of a negative lifetime never expire, and the pool holds one: from
  // the second drop on every emission finds it full, and none of them may
  // dress the drop already falling in its own speed or alpha.
  auto rain = Rain("T=\"-2\" dt=\"0.1\" Xmin=\"-600\" Xmax=\"600\" VzMin=\"-1500\" VzMax=\"-500\"");
  ASSERT_EQ(rain->GetPool()->GetCapacity(), 1);
  rain->Update(0.15f, nullptr);
  PointsSystem& pool = *rain->GetPool();
  ASSERT_EQ(pool.GetCount(), 1);
  const SPointsParticle first = *pool.GetParticle(0);
  rain->SetAlpha(0);
  for (int i = 0; i < 30; ++i) rain->Update(0.1f, nullptr);
  ASSERT_EQ(pool.GetCount(), 1);
  const SPointsParticle& p = *pool.GetParticle(0);
  EXPECT_EQ(p.color, first.color);
  EXPECT_FLOAT_EQ(p.vx, first.vx);
  EXPECT_FLOAT_EQ(p.vz, first.vz);
  EXPECT_FLOAT_EQ(p.fx, first.fx);
  EXPECT_FLOAT_EQ(p.fz, first.fz);
}

TEST_F(RORainTest, DrawsItsPoolOnceWithTheRainSettingWhereThereIsOne) {
  auto plain = Rain("");
  ASSERT_NE(plain->GetPool(), nullptr);
  EXPECT_EQ(plain->GetPool()->GetRenderSeting(), mRec.render.GetRenderSetingID(L"MT_PARTICLE"));

  mRec.render.GetRenderSetingsManager().LoadSetingsFromText(
      R"(<RenderSetings><Seting Name="MT_RAIN"><State Name="DESTBLEND" Value="ONE"/></Seting></RenderSetings>)",
      L"extra.xml");
  auto rain = Rain("");
  ASSERT_NE(rain->GetPool(), nullptr);
  EXPECT_GE(mRec.render.GetRenderSetingID(L"MT_RAIN"), 0);
  EXPECT_EQ(rain->GetPool()->GetRenderSeting(), mRec.render.GetRenderSetingID(L"MT_RAIN"));

  // The effect's placement reaches the pool's drawing.
  rain->SetPosition3D(40, 0, -20);
  rain->UpdateTempMatrix();
  EXPECT_FLOAT_EQ(rain->GetPool()->GetDrawMatrix()(3, 0), 40.0f);
  EXPECT_FLOAT_EQ(rain->GetPool()->GetDrawMatrix()(3, 2), -20.0f);

  rain->Render();
  EXPECT_TRUE(mRec.device->Draws().empty());  // no drop yet
  rain->Update(0.35f, nullptr);
  rain->Render();
  ASSERT_EQ(mRec.device->Draws().size(), 1u);
  EXPECT_EQ(mRec.device->Draws().back().vertexCount, 3 * PointsSystem::kVerticesPerParticle);
}

TEST_F(RORainTest, TheKeywordMakesTheRain) {
  const SEffectType* type = FindEffectType(L"rain");
  ASSERT_NE(type, nullptr);
  ASSERT_NE(type->Factory, nullptr);
  std::unique_ptr<CBaseEffect> made(type->Factory(nullptr));
  EXPECT_NE(dynamic_cast<CRORain*>(made.get()), nullptr);
  EXPECT_EQ(type->FailMessage, L"Load object RORain name = %s");
}

}  // namespace
}  // namespace fxtest
