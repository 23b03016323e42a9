// The particle pool: emission into a fixed pool, motion under force and drag,
// spin, ageing and the never-ending cycle of a negative life, the quads it
// writes (size, colour, atlas frame) and its one draw call.
#include "Objects/PointsSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "Engine/Render/RenderTestSupport.h"
#include "Support/TestSupport.h"
#include "qvxcore/Random.h"
#include "qvxgame/StaticObject3D.h"

namespace {

class PointsSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    guard = std::make_unique<testsupport::CCurrentDirGuard>(dir.Path());
    std::filesystem::create_directories(dir / "Data/Particles");
    ASSERT_TRUE(rendertest::WriteImage("Data/Particles/spark.png", 8, 8, rendertest::Solid(8, 8, 255, 255, 255, 255)));
    rec = std::make_unique<rendertest::SRecording>();
    rec->render.GetRenderSetingsManager().LoadSetingsFromText(
        R"(<RenderSetings><Seting Name="MT_PARTICLE"><State Name="DESTBLEND" Value="ONE"/></Seting></RenderSetings>)",
        L"BaseSetings.xml");
    qvxcore::SRand(7);
  }
  void TearDown() override {
    rec.reset();
    guard.reset();
  }
  static PointsSystemDesc Desc(int count = 4, float lifetime = 1.0f) {
    PointsSystemDesc d;
    std::wcsncpy(d.texture, L"Data\\Particles\\spark.png", PointsSystemDesc::kTextureChars);
    d.count = count;
    d.lifetime = lifetime;
    return d;
  }
  // The six vertices of particle i as written for drawing.
  const SPointsVertex* Quad(const PointsSystem& pool, int i) const {
    return reinterpret_cast<const SPointsVertex*>(pool.GetVertexBuffer().Data()) +
           size_t(i) * PointsSystem::kVerticesPerParticle;
  }

  testsupport::CTempDir dir{"points-system"};
  std::unique_ptr<testsupport::CCurrentDirGuard> guard;
  std::unique_ptr<rendertest::SRecording> rec;
};

TEST_F(PointsSystemTest, DescriptionDefaults) {
  const PointsSystemDesc d;
  EXPECT_EQ(d.texture[0], L'\0');
  EXPECT_EQ(d.count, 10);
  EXPECT_FLOAT_EQ(d.lifetime, 1.0f);
  EXPECT_EQ(d.forceX + d.forceY + d.forceZ, 0.0f);
  EXPECT_EQ(d.drag, 0.0f);
  EXPECT_EQ(d.atlasFrames, 1);
  EXPECT_EQ(d.noRender, 0);
  EXPECT_EQ(d.size, nullptr);
  EXPECT_EQ(d.color, nullptr);
  EXPECT_EQ(d.frame, nullptr);
}

TEST_F(PointsSystemTest, InitFailsWithTheMessageOfWhatIsMissing) {
  struct SCase {
    const wchar_t* texture;
    bool settings;
    const wchar_t* message;
  } cases[] = {
      {L"Data\\Particles\\none.png", true, L"No find texture for PointsSystem"},
      {L"Data\\Particles\\spark.png", false, L"No find render seting MT_PARTICLE"},
  };
  for (const SCase& c : cases) {
    if (!c.settings) rec = std::make_unique<rendertest::SRecording>();  // a render system without the setting
    PointsSystemDesc d = Desc();
    std::wcsncpy(d.texture, c.texture, PointsSystemDesc::kTextureChars);
    PointsSystem pool;
    EXPECT_FALSE(pool.Init(d)) << c.message;
    EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, c.message)) << c.message;
  }
  // The model mode needs neither texture nor buffer.
  PointsSystemDesc d = Desc(3);
  d.texture[0] = 0;
  d.noRender = 1;
  PointsSystem pool;
  EXPECT_TRUE(pool.Init(d));
  EXPECT_EQ(pool.GetCapacity(), 3);
  EXPECT_FALSE(pool.GetVertexBuffer().IsCreated());
}

TEST_F(PointsSystemTest, InitPresetsTheCornerUVsAndAFullPoolDropsEmissions) {
  PointsSystem pool;
  ASSERT_TRUE(pool.Init(Desc(2)));
  EXPECT_EQ(pool.GetVertexBuffer().GetSize(), 2 * 144);
  const float uv[6][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(Quad(pool, i)[k].u, uv[k][0]);
      EXPECT_EQ(Quad(pool, i)[k].v, uv[k][1]);
    }
  pool.Emit(1, 0, 0, 0, 0, 0, 0, 0);
  pool.Emit(2, 0, 0, 0, 0, 0, 0, 0);
  pool.Emit(3, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_EQ(pool.GetCount(), 2);
  EXPECT_EQ(pool.GetParticle(0)->x, 1.0f);
  EXPECT_EQ(pool.GetParticle(1)->x, 2.0f);
  EXPECT_EQ(pool.GetParticle(2), nullptr);
  // A second Init starts again with an empty pool.
  ASSERT_TRUE(pool.Init(Desc(5)));
  EXPECT_EQ(pool.GetCount(), 0);
  EXPECT_EQ(pool.GetCapacity(), 5);
}

TEST_F(PointsSystemTest, EmitSetsTheRecordDefaults) {
  PointsSystem pool;
  ASSERT_TRUE(pool.Init(Desc(1, 2.5f)));
  pool.Emit(1, 2, 3, 4, 5, 6, 0.25f, 0.5f);
  const SPointsParticle& p = *pool.GetParticle(0);
  EXPECT_EQ(p.fx, 0.0f);
  EXPECT_EQ(p.fz, 1.0f);
  EXPECT_EQ(p.vy, 5.0f);
  EXPECT_EQ(p.age, 0.25f);
  EXPECT_EQ(p.spin, 0.5f);
  EXPECT_EQ(p.size, 5.0f);
  EXPECT_EQ(p.sizeX, -5.0f);
  EXPECT_EQ(p.sizeY, -5.0f);
  EXPECT_EQ(p.color, 0x55FFFFFFu);
  EXPECT_EQ(p.life, 2.5f);
}

TEST_F(PointsSystemTest, LifetimeEndsAParticleOnlyOnceItsAgePassesItsLife) {
  struct SCase {
    float lifetime;
    float dt;
    int steps;
    bool alive;
    float age;
  } cases[] = {
      {2.0f, 0.5f, 4, true, 2.0f},      // exactly at its life: still there
      {2.0f, 0.5f, 5, false, 0.0f},     // past it: gone
      {-1.0f, 0.25f, 1, true, -0.25f},  // a negative life ages downwards
      {-1.0f, 0.25f, 4, true, -1.0f},   // at the life: not below it yet
      {-1.0f, 0.25f, 5, true, 0.0f},    // below it: back to 0, never leaves
      {-1.0f, 0.25f, 6, true, -0.25f},
  };
  for (const SCase& c : cases) {
    PointsSystem pool;
    ASSERT_TRUE(pool.Init(Desc(1, c.lifetime)));
    pool.Emit(0, 0, 0, 0, 0, 0, 0, 0);
    for (int i = 0; i < c.steps; ++i) pool.Step(c.dt);
    ASSERT_EQ(pool.GetCount(), c.alive ? 1 : 0) << c.lifetime << " " << c.steps;
    if (c.alive) EXPECT_FLOAT_EQ(pool.GetParticle(0)->age, c.age) << c.lifetime << " " << c.steps;
  }
}

TEST_F(PointsSystemTest, ForceDragAndSpinMoveAndTurnTheParticle) {
  // Drag 0.5, no force: speed 10 loses 0.5 x 10 x 10 x dt in a step.
  PointsSystemDesc d = Desc(1, 100.0f);
  d.drag = 0.5f;
  PointsSystem drag;
  ASSERT_TRUE(drag.Init(d));
  drag.Emit(0, 0, 0, 10, 0, 0, 0, 0);
  drag.Step(0.01f);
  EXPECT_NEAR(drag.GetParticle(0)->vx, 10.0f - 0.5f * 10 * 10 * 0.01f, 1e-5f);
  EXPECT_NEAR(drag.GetParticle(0)->x, 9.5f * 0.01f, 1e-6f);

  // Force first, then the move with the new velocity.
  d = Desc(1, 100.0f);
  d.forceZ = -10.0f;
  PointsSystem fall;
  ASSERT_TRUE(fall.Init(d));
  fall.Emit(0, 0, 0, 0, 0, 0, 0, 0);
  fall.Step(0.5f);
  EXPECT_FLOAT_EQ(fall.GetParticle(0)->vz, -5.0f);
  EXPECT_FLOAT_EQ(fall.GetParticle(0)->z, -2.5f);

  // Spin below the threshold leaves the facing; 0.5 rad/s turns it so.
  struct SSpin {
    float spin;
    float angle;
  } spins[] = {{0.000005f, 0.0f}, {0.5f, 0.5f}, {-2.0f, -2.0f}};
  for (const SSpin& s : spins) {
    PointsSystem pool;
    ASSERT_TRUE(pool.Init(Desc(1, 100.0f)));
    pool.Emit(0, 0, 0, 0, 0, 0, 0, s.spin);
    pool.Step(1.0f);
    const SPointsParticle& p = *pool.GetParticle(0);
    // The facing (0, 0, 1) turned by a: (sin a, 0, cos a).
    EXPECT_NEAR(p.fx, std::sin(s.angle), 1e-6f) << s.spin;
    EXPECT_NEAR(p.fz, std::cos(s.angle), 1e-6f) << s.spin;
    if (s.angle == 0.0f) {
      EXPECT_EQ(p.fx, 0.0f);
      EXPECT_EQ(p.fz, 1.0f);
    }
  }
}

TEST_F(PointsSystemTest, RemovalBySwapKeepsEveryLiveParticle) {
  PointsSystem pool;
  ASSERT_TRUE(pool.Init(Desc(8, 1.0f)));
  // Ages chosen so that the second, fifth and last expire in one step.
  const float ages[] = {0.0f, 0.95f, 0.1f, 0.2f, 0.99f, 0.3f, 0.4f, 0.97f};
  for (int i = 0; i < 8; ++i) pool.Emit(float(i), 0, 0, 0, 0, 0, ages[i], 0);
  pool.Step(0.1f);
  ASSERT_EQ(pool.GetCount(), 5);
  std::vector<float> left;
  for (int i = 0; i < pool.GetCount(); ++i) left.push_back(pool.GetParticle(i)->x);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<float>{0, 2, 3, 5, 6}));
  // Direct removal of the first moves the last into its slot.
  const float last = pool.GetParticle(4)->x;
  pool.RemoveParticle(0);
  EXPECT_EQ(pool.GetCount(), 4);
  EXPECT_EQ(pool.GetParticle(0)->x, last);
  pool.RemoveParticle(7);  // not a live slot: nothing
  EXPECT_EQ(pool.GetCount(), 4);
}

float Size7(float) { return 7.0f; }
float SizeX3(float) { return 3.0f; }
float SizeGrows(float t) { return 2.0f + 4.0f * t; }

TEST_F(PointsSystemTest, QuadSizesFromTheRecordAndTheCallbacks) {
  struct SCase {
    PointsSystemDesc::SizeFunc size, sizeX, sizeY;
    float recSizeX, recSizeY;
    float sx, sy;
  } cases[] = {
      {nullptr, nullptr, nullptr, -5, -5, 5, 5},  // the default: a 10 x 10 quad
      {nullptr, nullptr, nullptr, 2, -5, 2, 5},   // a positive record sizeX wins
      {nullptr, nullptr, nullptr, -5, 8, 5, 8},
      {Size7, nullptr, nullptr, 2, 8, 7, 7},        // the size callback beats the record
      {Size7, SizeX3, nullptr, -5, -5, 3, 7},       // and sizeX(t) beats it on its axis
      {nullptr, nullptr, SizeGrows, -5, -5, 5, 4},  // at t = 0.5
  };
  for (const SCase& c : cases) {
    PointsSystemDesc d = Desc(1, 2.0f);
    d.size = c.size;
    d.sizeX = c.sizeX;
    d.sizeY = c.sizeY;
    PointsSystem pool;
    ASSERT_TRUE(pool.Init(d));
    pool.Emit(100, 0, 50, 0, 0, 0, 1.0f, 0);
    pool.GetParticle(0)->sizeX = c.recSizeX;
    pool.GetParticle(0)->sizeY = c.recSizeY;
    pool.Step(0.0f);
    // Facing (0, 0, 1): the first axis is (-1, 0, 0), so corner 0 (+sx, +sy)
    // lies at x - sx, z + sy and corner 2 (-sx, -sy) at x + sx, z - sy.
    const SPointsVertex* v = Quad(pool, 0);
    EXPECT_FLOAT_EQ(v[0].x, 100 - c.sx);
    EXPECT_FLOAT_EQ(v[0].z, 50 + c.sy);
    EXPECT_FLOAT_EQ(v[2].x, 100 + c.sx);
    EXPECT_FLOAT_EQ(v[2].z, 50 - c.sy);
    EXPECT_FLOAT_EQ(v[1].x, v[0].x);
    EXPECT_FLOAT_EQ(v[1].z, 50 - c.sy);
    EXPECT_FLOAT_EQ(v[4].x, 100 + c.sx);
    EXPECT_EQ(v[3].x, v[2].x);
    EXPECT_EQ(v[5].z, v[0].z);
  }
}

uint32_t Alpha128(float) { return 0x80FF8040; }
uint32_t Alpha255(float) { return 0xFF102030; }
uint32_t Alpha0(float) { return 0x00FFFFFF; }

TEST_F(PointsSystemTest, ColourAlphaIsScaledByTheSystemAlphaAndPackedToBytes) {
  struct SCase {
    PointsSystemDesc::ColorFunc color;
    float systemAlpha;
    uint32_t packed;
  } cases[] = {
      {Alpha128, 0.5f, 0x40FF8040},                                 // 128 / 255 x 0.5 x 255 + 0.5 -> 64
      {Alpha128, 1.0f, 0x80FF8040},  {Alpha255, 1.0f, 0xFF102030},  // 1 or more: 255
      {Alpha255, 2.0f, 0xFF102030},  {Alpha0, 1.0f, 0x00FFFFFF},    // 0 or less: 0
      {Alpha255, -1.0f, 0x00102030}, {nullptr, 1.0f, 0x55FFFFFF},   // the record's colour
      {nullptr, 0.3f, 0x1AFFFFFF},                                  // 85 / 255 x 0.3 x 255 + 0.5 = 26
  };
  for (const SCase& c : cases) {
    PointsSystemDesc d = Desc(2);
    d.color = c.color;
    PointsSystem pool;
    ASSERT_TRUE(pool.Init(d));
    pool.SetAlpha(c.systemAlpha);
    pool.Emit(0, 0, 0, 0, 0, 0, 0, 0);
    pool.Emit(0, 0, 0, 0, 0, 0, 0, 0);
    pool.Step(0.0f);
    for (int i = 0; i < 2; ++i)
      for (int k = 0; k < 6; ++k) EXPECT_EQ(Quad(pool, i)[k].color, c.packed) << std::hex << c.packed;
  }
}

int Frame2(float) { return 2; }
int Frame0(float) { return 0; }
int FrameLast(float) { return 7; }

TEST_F(PointsSystemTest, AtlasFramesPickTheirSliceOfU) {
  struct SCase {
    int frames;
    PointsSystemDesc::FrameFunc frame;
    float u0, u1;
  } cases[] = {
      {4, Frame2, 0.5f, 0.75f},     {4, Frame0, 0.0f, 0.25f},
      {8, FrameLast, 0.875f, 1.0f}, {1, nullptr, 0.0f, 1.0f},  // without a frame callback the preset stays
      {0, Frame0, 0.0f, 1.0f},                                 // no frames counts as one picture
  };
  for (const SCase& c : cases) {
    PointsSystemDesc d = Desc(1);
    d.atlasFrames = c.frames;
    d.frame = c.frame;
    PointsSystem pool;
    ASSERT_TRUE(pool.Init(d));
    pool.Emit(0, 0, 0, 0, 0, 0, 0, 0);
    pool.Step(0.0f);
    const SPointsVertex* v = Quad(pool, 0);
    for (int k : {0, 1, 5}) EXPECT_FLOAT_EQ(v[k].u, c.u0) << c.frames << " corner " << k;
    for (int k : {2, 3, 4}) EXPECT_FLOAT_EQ(v[k].u, c.u1) << c.frames << " corner " << k;
    EXPECT_EQ(v[1].v, 1.0f);  // v keeps its preset
    EXPECT_EQ(v[4].v, 0.0f);
  }
}

TEST_F(PointsSystemTest, RenderDrawsEveryLiveQuadInOneCall) {
  PointsSystem pool;
  ASSERT_TRUE(pool.Init(Desc(10)));
  qvxmath::Mat4 world;
  qvxmath::Mat4Identity(world);
  world(3, 0) = 40.0f;
  pool.SetWorldMatrix3D(world);
  const size_t before = rec->device->Draws().size();
  EXPECT_EQ(pool.Render(), 0);  // nothing live: nothing drawn
  EXPECT_EQ(rec->device->Draws().size(), before);
  for (int i = 0; i < 3; ++i) pool.Emit(float(i) * 20, 0, 0, 0, 0, 0, 0, 0);
  pool.Update(0.0f, nullptr);
  EXPECT_EQ(pool.Render(), 0);
  ASSERT_EQ(rec->device->Draws().size(), before + 1);
  const auto& draw = rec->Last();
  EXPECT_EQ(draw.vertexCount, 18);
  EXPECT_NE(draw.Texture(0), 0u);
  EXPECT_EQ(draw.vertices[0].color, 0x55FFFFFFu);
  float m[16];
  rec->render.GetTransform(qvxcore::TS_WORLD, m);
  EXPECT_EQ(m[12], 40.0f);
  // Afterwards the blend is back to source alpha over inverse source alpha.
  EXPECT_EQ(rec->render.GetRenderState(19), 5u);
  EXPECT_EQ(rec->render.GetRenderState(20), 6u);
}

float Half4(float) { return 4.0f; }
uint32_t HalfAlpha(float) { return 0x80FFFFFF; }

TEST_F(PointsSystemTest, ModelModePlacesScalesAndFadesTheAttachedModels) {
  PointsSystemDesc d = Desc(3);
  d.noRender = 1;
  d.size = Half4;
  d.color = HalfAlpha;
  PointsSystem pool;
  ASSERT_TRUE(pool.Init(d));
  pool.SetAlpha(0.1f);  // not applied to models
  qvxgame::CStaticObject3D model;
  model.GetMesh()->Parts().emplace_back();
  pool.Emit(10, 0, 20, 0, 0, 0, 0, 0);
  pool.Emit(30, 0, 40, 0, 0, 0, 0, 0);  // no model: skipped
  pool.GetParticle(0)->object = &model;
  pool.Step(0.0f);
  EXPECT_EQ(pool.Render(), 0);
  EXPECT_EQ(model.GetPosition3D().x, 10.0f);
  EXPECT_EQ(model.GetPosition3D().z, 20.0f);
  EXPECT_EQ(model.GetDirection3D().z, 1.0f);
  EXPECT_EQ(model.GetScale().x, 4.0f);
  EXPECT_EQ(model.GetScale().y, 1.0f);
  EXPECT_EQ(model.GetScale().z, 4.0f);
  EXPECT_FLOAT_EQ(model.GetMesh()->Parts()[0].alpha, 128.0f / 255.0f);
}

}  // namespace
