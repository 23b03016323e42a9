// Glares: slots from the point count, the birth rate, the brightness over
// a glare's life, the size by depth, and the values the data must not break.
#include "EffectTestSupport.h"
#include "Objects/ROBliki.h"

namespace fxtest {
namespace {

class ROBlikiTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    // The companion model: 16 units high, so glares have half-size 8.
    WriteModels({Quad("S_Water", -8, -8, 8, 8)});
  }
  // A point set "P_Water" in the point file of "fx.qvxm": n points, the
  // first half at depth 0, the rest at depth 10.
  void WritePoints(int n) {
    gltftest::SPrim prim;
    prim.mode = 0;
    for (int i = 0; i < n; ++i) {
      prim.positions.push_back(float(10 * i));
      prim.positions.push_back(i < n / 2 ? 0.0f : 10.0f);
      prim.positions.push_back(float(-5 * i));
    }
    WriteModels({gltftest::SNode{"P_Water", {prim}, {}, ""}}, "fx.qvxP");
  }
  std::unique_ptr<CROBliki> LoadGlares(const std::string& attrs) {
    auto b = std::make_unique<CROBliki>(nullptr);
    EXPECT_EQ(b->Load(Props("<Properties " + attrs + "/>"), L"fx.qvxm", 0), 0);
    return b;
  }
};

TEST_F(ROBlikiTest, SlotsAndBirthRateFollowThePointCount) {
  WritePoints(40);
  auto b = LoadGlares("NameModel=\"S_Water\" ProcentVisible=\"25\" T=\"1\"");
  ASSERT_NE(b->GetPoints(), nullptr);
  ASSERT_NE(b->GetModel(), nullptr);
  EXPECT_EQ(b->GetSize(), 10);
  EXPECT_FLOAT_EQ(b->GetHalfSize(), 8.0f);
  b->Update(0.0f, nullptr);
  EXPECT_FLOAT_EQ(b->GetBirthInterval(), 0.4f);  // T / 2.5
  b->Update(0.3f, nullptr);
  EXPECT_EQ(b->GetCount(), 0);
  b->Update(0.2f, nullptr);
  EXPECT_EQ(b->GetCount(), 1);
  // About size x share glares live at once, never more than size.
  for (int i = 0; i < 200; ++i) b->Update(0.05f, nullptr);
  EXPECT_GE(b->GetCount(), 2);
  EXPECT_LE(b->GetCount(), 3);
  for (int i = 0; i < b->GetCount(); ++i) EXPECT_LE(b->GetGlare(i).age, 1.0f);
  // Every live glare is drawn: two triangles each.
  mRec.device->ClearRecord();
  b->Render();
  ASSERT_EQ(mRec.device->Draws().size(), 1u);
  EXPECT_EQ(mRec.Last().vertexCount, 6 * b->GetCount());
}

TEST_F(ROBlikiTest, BrightnessRisesAndFallsOverALife) {
  auto b = LoadGlares("");
  EXPECT_EQ(b->AlphaByte(0.0f), 0);
  EXPECT_EQ(b->AlphaByte(1.0f), 0);
  EXPECT_EQ(b->AlphaByte(0.5f), 64);  // 0.25 x 255 + 0.5, truncated
  EXPECT_EQ(b->AlphaByte(0.25f), 48);
  b->SetAlpha(0.5f);
  EXPECT_EQ(b->AlphaByte(0.5f), 32);
  auto bright = LoadGlares("Alpha=\"2\"");
  EXPECT_EQ(bright->AlphaByte(0.5f), 255);
}

TEST_F(ROBlikiTest, GlareSizeFollowsItsDepth) {
  WritePoints(2);  // one point at depth 0, one at depth 10
  auto b = LoadGlares("NameModel=\"S_Water\" ProcentVisible=\"100\" T=\"1\" MinScale=\"1\" MaxScale=\"3\"");
  ASSERT_EQ(b->GetSize(), 2);
  for (int i = 0; i < 20 && b->GetCount() < 2; ++i) b->Update(0.3f, nullptr);
  ASSERT_GE(b->GetCount(), 1);
  const auto* v = reinterpret_cast<const CROBliki::SVertex*>(b->GetBuffer().Data());
  for (int i = 0; i < b->GetCount(); ++i) {
    const CROBliki::SGlare& g = b->GetGlare(i);
    const float h = g.y > 5.0f ? 24.0f : 8.0f;
    EXPECT_FLOAT_EQ(v[6 * i].x, g.x + h) << i;
    EXPECT_FLOAT_EQ(v[6 * i + 2].z, g.z - h) << i;
    EXPECT_FLOAT_EQ(v[6 * i].y, g.y) << i;
    EXPECT_EQ(v[6 * i].color & 0x00FFFFFFu, 0u);
  }
}

TEST_F(ROBlikiTest, ValuesFromTheDataAreBroughtIntoRange) {
  WritePoints(10);
  struct SCase {
    const char* attrs;
    float t, share;
    int size;
  };
  const SCase cases[] = {
      {"T=\"0\"", 0.01f, 0.5f, 5},
      {"T=\"-3\"", 0.01f, 0.5f, 5},
      {"ProcentVisible=\"150\"", 0.3f, 1.0f, 10},
      {"ProcentVisible=\"-20\"", 0.3f, 0.0f, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.attrs);
    auto b = LoadGlares(std::string("NameModel=\"S_Water\" ") + c.attrs);
    EXPECT_FLOAT_EQ(b->GetT(), c.t);
    EXPECT_FLOAT_EQ(b->GetVisibleShare(), c.share);
    EXPECT_EQ(b->GetSize(), c.size);
    for (int i = 0; i < 10; ++i) b->Update(0.1f, nullptr);  // ends, whatever the data
    EXPECT_LE(b->GetCount(), c.size);
  }
}

TEST_F(ROBlikiTest, WithoutAModelNameNoGlareShows) {
  auto b = LoadGlares("T=\"0.5\"");
  EXPECT_EQ(b->GetSize(), 10);
  EXPECT_EQ(b->GetPoints(), nullptr);
  for (int i = 0; i < 50; ++i) b->Update(0.1f, nullptr);
  EXPECT_EQ(b->GetCount(), 0);
  mRec.device->ClearRecord();
  b->Render();
  EXPECT_TRUE(mRec.device->Draws().empty());
}

}  // namespace
}  // namespace fxtest
