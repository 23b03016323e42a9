// The clouds: how many are made, when they are born, when they leave the
// emitter area, and how the shared vertex buffer stays packed after a drop.
#include <cmath>

#include "EffectTestSupport.h"
#include "Objects/Oblaka.h"

namespace fxtest {
namespace {

// Drops the first cloud on the next update, to see the buffer close up.
class CDropFirst : public COblaka {
 public:
  using COblaka::COblaka;
  int UpdateCloud(SCloud& cloud, float dt, int firstVertex, int rewrite) override {
    if (DropNext && &cloud == &GetClouds().front()) {
      DropNext = false;
      return 0;
    }
    return COblaka::UpdateCloud(cloud, dt, firstVertex, rewrite);
  }
  bool DropNext = false;
};

class OblakaTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    // The emitter area: x -200..200, z -50..50 about (0, 1, 100).
    WriteModels({Quad("S_Sky", -200, -50, 200, 50, 0, 1, 100)});
  }
  template <class T = COblaka>
  std::unique_ptr<T> LoadClouds(const std::string& attrs, const std::string& inner) {
    auto c = std::make_unique<T>(nullptr);
    EXPECT_EQ(
        c->Load(Props("<Properties NameModel=\"S_Sky\" Render=\"MT_CLOUD\" " + attrs + ">" + inner + "</Properties>"),
                L"fx.qvxm", 0),
        0);
    return c;
  }
  static std::string Wind(const char* dir, const char* sila = "100") {
    return std::string("<Veter MinSila=\"") + sila + "\" MaxSila=\"" + sila + "\"><Dir " + dir + "/></Veter>";
  }
  static const COblaka::SVertex* Vertices(const COblaka& c) {
    return reinterpret_cast<const COblaka::SVertex*>(c.GetBuffer().Data());
  }
};

TEST_F(OblakaTest, CountsOfCloudsAndParticles) {
  auto c = LoadClouds("MaxCountOblaka=\"5\" BeginCountOblaka=\"8\"",
                      "<Oblako W=\"100\" H=\"40\" MaxCountPart=\"10\"/><Particle W=\"20\" H=\"10\"/>");
  ASSERT_EQ(c->GetClouds().size(), 5u);
  EXPECT_EQ(c->GetBuffer().GetSize(), 10 * 5 * 144);
  for (const COblaka::SCloud& cloud : c->GetClouds()) {
    EXPECT_GE(cloud.Particles.size(), 5u);
    EXPECT_LE(cloud.Particles.size(), 10u);
    // Born inside the emitter's width and in the band above its top.
    EXPECT_GE(cloud.Position.x, -200.0f);
    EXPECT_LE(cloud.Position.x, 200.0f);
    EXPECT_GE(cloud.Position.z, 150.0f);
    EXPECT_LE(cloud.Position.z, 250.0f);
    EXPECT_FLOAT_EQ(cloud.Position.y, 1.0f);
    for (const COblaka::SParticle& p : cloud.Particles) {
      EXPECT_LE(std::fabs(p.Pos[0]), 50.0f);
      EXPECT_LE(std::fabs(p.Pos[2]), 20.0f);
    }
  }
  // One particle at most gives empty clouds only: none is ever made.
  auto none = LoadClouds("MaxCountOblaka=\"5\" BeginCountOblaka=\"5\" MinDeltaTime=\"0.1\" MaxDeltaTime=\"0.1\"",
                         "<Oblako W=\"100\" H=\"40\" MaxCountPart=\"1\"/>");
  none->Update(1.0f, nullptr);
  EXPECT_TRUE(none->GetClouds().empty());
  // Counts below 0 from the data mean none.
  auto negative = LoadClouds("MaxCountOblaka=\"-3\" BeginCountOblaka=\"-1\"", "<Oblako MaxCountPart=\"-4\"/>");
  EXPECT_TRUE(negative->GetClouds().empty());
  EXPECT_EQ(negative->GetMaxCountOblaka(), 0);
  EXPECT_EQ(negative->GetMaxCountPart(), 0);
  EXPECT_TRUE(Logged(L"Create vertex buffer for particle oblaka."));
}

TEST_F(OblakaTest, BirthsFollowTheInterval) {
  auto never = LoadClouds("MaxCountOblaka=\"3\"", "<Oblako W=\"10\" H=\"10\" MaxCountPart=\"4\"/>");
  never->Update(100.0f, nullptr);
  EXPECT_TRUE(never->GetClouds().empty());

  auto c = LoadClouds("MaxCountOblaka=\"2\" MinDeltaTime=\"1\" MaxDeltaTime=\"1\"",
                      "<Oblako W=\"10\" H=\"10\" MaxCountPart=\"4\"/>");
  c->Update(0.5f, nullptr);
  EXPECT_TRUE(c->GetClouds().empty());
  c->Update(0.6f, nullptr);
  ASSERT_EQ(c->GetClouds().size(), 1u);
  // A timed birth starts at the emitter's own x, in the band above its top.
  EXPECT_FLOAT_EQ(c->GetClouds()[0].Position.x, 0.0f);
  EXPECT_GE(c->GetClouds()[0].Position.z, 150.0f);
  EXPECT_LE(c->GetClouds()[0].Position.z, 250.0f);
  c->Update(1.0f, nullptr);
  c->Update(1.0f, nullptr);
  EXPECT_EQ(c->GetClouds().size(), 2u);  // never more than MaxCountOblaka
}

TEST_F(OblakaTest, CloudLeavesWhenItsNearEdgePassesTheFarEdge) {
  // x: dropped on the frame its left-most quad edge passes the area's right edge (200).
  auto c = LoadClouds("MaxCountOblaka=\"1\" BeginCountOblaka=\"1\"",
                      Wind("x=\"1\"") + "<Oblako MaxCountPart=\"2\"/><Particle W=\"20\" H=\"10\"/>");
  ASSERT_EQ(c->GetClouds().size(), 1u);
  EXPECT_FLOAT_EQ(c->GetClouds()[0].BoundsMin[0], -10.0f);
  float x = c->GetClouds()[0].Position.x;
  int frames = 0;
  while (!c->GetClouds().empty() && frames < 1000) {
    x = c->GetClouds()[0].Position.x;
    c->Update(0.1f, nullptr);
    ++frames;
  }
  ASSERT_FALSE(frames == 1000);
  EXPECT_LE(x - 10.0f, 200.0f);
  EXPECT_GT(x + 10.0f - 10.0f, 200.0f);

  // -z: dropped when its highest quad edge passes below the area's bottom (50).
  auto down = LoadClouds("MaxCountOblaka=\"1\" BeginCountOblaka=\"1\"",
                         Wind("z=\"-1\"") + "<Oblako MaxCountPart=\"2\"/><Particle W=\"20\" H=\"10\"/>");
  ASSERT_EQ(down->GetClouds().size(), 1u);
  float z = 0.0f;
  frames = 0;
  while (!down->GetClouds().empty() && frames < 1000) {
    z = down->GetClouds()[0].Position.z;
    down->Update(0.1f, nullptr);
    ++frames;
  }
  EXPECT_GE(z + 5.0f, 50.0f);
  EXPECT_LT(z - 10.0f + 5.0f, 50.0f);
  // Without wind a cloud stays.
  auto still = LoadClouds("MaxCountOblaka=\"1\" BeginCountOblaka=\"1\"", "<Oblako MaxCountPart=\"2\"/>");
  still->Update(100.0f, nullptr);
  EXPECT_EQ(still->GetClouds().size(), 1u);
}

TEST_F(OblakaTest, DropRewritesTheLaterCloudsAtTheirNewPlaces) {
  auto c = LoadClouds<CDropFirst>(
      "MaxCountOblaka=\"3\" BeginCountOblaka=\"3\"",
      "<Oblako W=\"100\" H=\"40\" MaxCountPart=\"6\"/><Particle W=\"20\" H=\"10\" MinAlpha=\"0.5\" MaxAlpha=\"0.5\"/>");
  ASSERT_EQ(c->GetClouds().size(), 3u);
  const size_t n2 = c->GetClouds()[1].Particles.size(), n3 = c->GetClouds()[2].Particles.size();
  // Nothing spins: a plain frame writes no vertex.
  const int before = c->GetVertexWrites();
  c->Update(0.1f, nullptr);
  EXPECT_EQ(c->GetVertexWrites(), before);
  c->DropNext = true;
  c->Update(0.1f, nullptr);
  ASSERT_EQ(c->GetClouds().size(), 2u);
  EXPECT_EQ(c->GetVertexWrites(), before + 6 * int(n2 + n3));
  // The former second cloud now starts at vertex 0, the third right after it.
  const COblaka::SVertex* v = Vertices(*c);
  const COblaka::SCloud& first = c->GetClouds()[0];
  ASSERT_EQ(first.Particles.size(), n2);
  const COblaka::SParticle& p = first.Particles[0];
  EXPECT_FLOAT_EQ(v[0].x, p.Pos[0] + p.Right[0] * (-10.0f * p.ScaleW) + p.Dir[0] * (5.0f * p.ScaleH));
  EXPECT_FLOAT_EQ(v[0].z, p.Pos[2] + p.Right[2] * (-10.0f * p.ScaleW) + p.Dir[2] * (5.0f * p.ScaleH));
  EXPECT_EQ(v[0].color >> 24, 127u);  // alpha 0.5 x 255, truncated
  const COblaka::SParticle& q = c->GetClouds()[1].Particles[0];
  EXPECT_FLOAT_EQ(v[6 * n2 + 4].x, q.Pos[0] + q.Right[0] * (10.0f * q.ScaleW) + q.Dir[0] * (-5.0f * q.ScaleH));
  // One draw per cloud, from its first vertex, at its place.
  mRec.device->ClearRecord();
  c->Render();
  ASSERT_EQ(mRec.device->Draws().size(), 2u);
  EXPECT_EQ(mRec.device->Draws()[0].vertexCount, int(6 * n2));
  EXPECT_EQ(mRec.device->Draws()[1].vertexCount, int(6 * n3));
  EXPECT_FLOAT_EQ(mRec.device->Draws()[1].state.world[12], c->GetClouds()[1].Position.x);
  EXPECT_FLOAT_EQ(mRec.device->Draws()[1].vertices[0].pos[0], v[6 * n2].x);
}

TEST_F(OblakaTest, ParticleAlphaAndTheEffectAlpha) {
  // Without an alpha range every particle is transparent.
  auto clear = LoadClouds("MaxCountOblaka=\"1\" BeginCountOblaka=\"1\"",
                          "<Oblako W=\"10\" H=\"10\" MaxCountPart=\"4\"/><Particle W=\"20\" H=\"10\"/>");
  ASSERT_EQ(clear->GetClouds().size(), 1u);
  EXPECT_EQ(Vertices(*clear)[0].color, 0x00FFFFFFu);
  // SetAlpha reaches every cloud at once.
  auto c = LoadClouds("MaxCountOblaka=\"2\" BeginCountOblaka=\"2\"",
                      "<Oblako W=\"10\" H=\"10\" MaxCountPart=\"4\"/><Particle W=\"20\" H=\"10\" MinAlpha=\"1\" "
                      "MaxAlpha=\"1\"/>");
  EXPECT_EQ(Vertices(*c)[0].color >> 24, 255u);
  c->SetAlpha(0.5f);
  const int count = 6 * int(c->GetClouds()[0].Particles.size() + c->GetClouds()[1].Particles.size());
  for (int i = 0; i < count; ++i) ASSERT_EQ(Vertices(*c)[i].color >> 24, 127u) << i;
  c->SetAlpha(3.0f);
  EXPECT_FLOAT_EQ(c->GetAlpha(), 1.0f);
}

TEST_F(OblakaTest, SpinningParticlesTurn) {
  auto c = LoadClouds("MaxCountOblaka=\"1\" BeginCountOblaka=\"1\"",
                      "<Oblako W=\"10\" H=\"10\" MaxCountPart=\"2\"/><Particle W=\"20\" H=\"10\" MinSpeedAngle=\"1\" "
                      "MaxSpeedAngle=\"1\" BegRotatePart=\"0\"/>");
  ASSERT_EQ(c->GetClouds().size(), 1u);
  EXPECT_EQ(c->GetClouds()[0].HasSpin, 1);
  const COblaka::SParticle& p = c->GetClouds()[0].Particles[0];
  EXPECT_FLOAT_EQ(p.Dir[2], 1.0f);
  c->Update(0.5f, nullptr);
  // Turned by 0.5 rad about the vertical axis: (0, 0, 1) -> (-sin 0.5, 0, cos 0.5).
  EXPECT_NEAR(p.Dir[0], -std::sin(0.5f), 1e-6f);
  EXPECT_NEAR(p.Dir[2], std::cos(0.5f), 1e-6f);
  const COblaka::SVertex* v = Vertices(*c);
  EXPECT_NEAR(v[0].z, p.Pos[2] + p.Right[2] * (-10.0f * p.ScaleW) + p.Dir[2] * 5.0f, 1e-4f);
}

TEST_F(OblakaTest, LoadFailures) {
  auto c = std::make_unique<COblaka>(nullptr);
  EXPECT_EQ(c->Load(Props("<Properties/>"), L"fx.qvxm", 0), kEffectFail);
  EXPECT_TRUE(Logged(L"No find attribute NameModel"));
  EXPECT_EQ(
      c->Load(Props("<Properties NameModel=\"S_None\" MaxCountOblaka=\"2\" BeginCountOblaka=\"2\"/>"), L"fx.qvxm", 0),
      0);
  EXPECT_TRUE(Logged(L"Load oblaka emiter model."));
  EXPECT_TRUE(c->GetClouds().empty());
  c->Update(1.0f, nullptr);
  c->Render();
}

}  // namespace
}  // namespace fxtest
