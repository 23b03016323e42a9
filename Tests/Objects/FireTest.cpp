// The procedural fire: the keys and their clamps, the built-in palette, a
// palette from a texture, ignition, the step cap and the drawn quad.
#include <cmath>

#include "EffectTestSupport.h"
#include "Objects/Fire.h"

namespace fxtest {
namespace {

// Gives each test a model file with the single quad "S_Fire" and a short way to load a fire from
// it with chosen attributes.
class FireTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    // The flame's box: x -20..20, z 0..60, placed at (100, 5, -50).
    WriteModels({Quad("S_Fire", -20, 0, 20, 60, 100, 5, -50)});
  }
  // NameModel is always supplied, so a test of a missing or wrong model has to call Load itself.
  // The fire comes back even when loading failed; a caller that cares passes result.
  std::unique_ptr<CFire> LoadFire(const std::string& attrs, long* result = nullptr) {
    auto fire = std::make_unique<CFire>(nullptr);
    const long r = fire->Load(Props("<Properties NameModel=\"S_Fire\" " + attrs + "/>"), L"fx.qvxm", 0);
    if (result) *result = r;
    return fire;
  }
};

// One set of attributes and the values the fire must hold after loading them.
struct SClampCase {
  const char* attrs;
  int width, height;
  float interval, koefRand;
  int koefUgasanie;
  float alpha;
};

TEST_F(FireTest, KeysAreBroughtIntoTheirRanges) {
  // Sizes below 16 become 16, while 17 and 40 are kept as they are, so a size need not be a power
  // of two. DeltaTime, KoefRand and KoefUgasanie fall back to their defaults of 0.1, 0.1 and 1
  // when zero or negative. Alpha is clamped to its nearer end instead: 1.5 gives 1 and -0.5 gives
  // 0.
  const SClampCase cases[] = {
      {"", 16, 16, 0.1f, 0.1f, 1, 1.0f},
      {"TSizeX=\"8\" TSizeY=\"16\"", 16, 16, 0.1f, 0.1f, 1, 1.0f},
      {"TSizeX=\"17\" TSizeY=\"40\"", 17, 40, 0.1f, 0.1f, 1, 1.0f},
      {"DeltaTime=\"0\" KoefRand=\"0\" KoefUgasanie=\"0\"", 16, 16, 0.1f, 0.1f, 1, 1.0f},
      {"DeltaTime=\"-2\" KoefRand=\"-1\" KoefUgasanie=\"-3\"", 16, 16, 0.1f, 0.1f, 1, 1.0f},
      {"DeltaTime=\"0.05\" KoefRand=\"0.7\" KoefUgasanie=\"4\"", 16, 16, 0.05f, 0.7f, 4, 1.0f},
      {"Alpha=\"1.5\"", 16, 16, 0.1f, 0.1f, 1, 1.0f},
      {"Alpha=\"-0.5\"", 16, 16, 0.1f, 0.1f, 1, 0.0f},
      {"Alpha=\"0.4\"", 16, 16, 0.1f, 0.1f, 1, 0.4f},
  };
  for (const SClampCase& c : cases) {
    SCOPED_TRACE(c.attrs);
    // Starts at a value that is not success, so the assertion holds only if Load really returned
    // 0.
    long r = -1;
    auto fire = LoadFire(c.attrs, &r);
    ASSERT_EQ(r, 0);
    EXPECT_EQ(fire->GetWidth(), c.width);
    EXPECT_EQ(fire->GetHeight(), c.height);
    EXPECT_FLOAT_EQ(fire->GetStepInterval(), c.interval);
    EXPECT_FLOAT_EQ(fire->GetKoefRand(), c.koefRand);
    EXPECT_EQ(fire->GetKoefUgasanie(), c.koefUgasanie);
    EXPECT_FLOAT_EQ(fire->GetAlpha(), c.alpha);
    // The heat field has one cell for each texel, so it must follow the corrected size and not the
    // one in the attributes.
    EXPECT_EQ(fire->GetHeat().size(), size_t(c.width) * size_t(c.height));
  }
}

TEST_F(FireTest, KoefUgasanieAndAlphaSettersIgnoreValuesOutOfRange) {
  // The setters keep the old value where loading would correct the new one: an Alpha of 1.5 loads
  // as 1 but is ignored here. For KoefUgasanie 49 is taken, while 50 and 0 are refused.
  auto fire = LoadFire("KoefUgasanie=\"3\"");
  fire->SetKoefUgasanie(50);
  EXPECT_EQ(fire->GetKoefUgasanie(), 3);
  fire->SetKoefUgasanie(0);
  EXPECT_EQ(fire->GetKoefUgasanie(), 3);
  fire->SetKoefUgasanie(49);
  EXPECT_EQ(fire->GetKoefUgasanie(), 49);
  fire->SetAlpha(0.25f);
  fire->SetAlpha(1.5f);
  fire->SetAlpha(-0.1f);
  EXPECT_FLOAT_EQ(fire->GetAlpha(), 0.25f);
}

TEST_F(FireTest, BuiltInPaletteRunsThroughTheTwoRamps) {
  const std::vector<uint32_t> p = CFire::BuiltInPalette();
  ASSERT_EQ(p.size(), 100u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(p[size_t(i)], 0u) << i;
  for (int i = 10; i <= 98; ++i) {
    SCOPED_TRACE(i);
    // The conversion cuts off the fraction: entry 10 has 90 + 1.58 * 11 = 107.38, so 107, and
    // entry 98 has 246. The limit of 254 is not reached in this range.
    const uint32_t a = uint32_t(std::fmin(254.0f, 90.0f + 1.58f * float(i + 1)));
    // Green stays 0 up to entry 65, then climbs from 7 at entry 66 to 240 at entry 98, which turns
    // red toward yellow.
    const uint32_t b = i <= 65 ? 0u : uint32_t(std::fmin(254.0f, 7.28f * float(i - 65)));
    EXPECT_EQ(p[size_t(i)] >> 24, a);           // alpha follows ramp A
    EXPECT_EQ((p[size_t(i)] >> 16) & 0xFF, a);  // red is ramp A
    EXPECT_EQ((p[size_t(i)] >> 8) & 0xFF, b);   // green is ramp B
  }
  // The last entry repeats the one before it. Carried on to 99, the formula for ramp A would give
  // 248 and not 246.
  EXPECT_EQ(p[99], p[98]);
  EXPECT_EQ((p[65] >> 8) & 0xFF, 0u);
  EXPECT_GT((p[66] >> 8) & 0xFF, 0u);
  // A fire without a palette file uses it.
  EXPECT_EQ(LoadFire("")->GetPalette(), p);
}

TEST_F(FireTest, PaletteTextureGivesEveryTexelInRowOrder) {
  // 64 x 1 texels, the last one the ignition colour.
  std::vector<uint8_t> rgba(64 * 4);
  // Red differs in every texel, so an entry out of order shows. Texel 63 has red 252, or FC, and
  // with green 10, blue 20 and full alpha packs to FFFC0A14 with alpha in the top byte.
  for (int i = 0; i < 64; ++i) {
    rgba[size_t(i) * 4 + 0] = uint8_t(i * 4);
    rgba[size_t(i) * 4 + 1] = 10;
    rgba[size_t(i) * 4 + 2] = 20;
    rgba[size_t(i) * 4 + 3] = 255;
  }
  ASSERT_TRUE(rendertest::WriteImage((mDir / "pal.tga").string(), 64, 1, rgba));
  auto fire = LoadFire("TexturePalitra=\"pal.tga\" KoefRand=\"2\"");
  ASSERT_EQ(fire->GetPalette().size(), 64u);
  EXPECT_EQ(fire->GetPalette()[63], 0xFFFC0A14u);
  EXPECT_EQ(fire->GetPalette()[1], 0xFF040A14u);
  EXPECT_EQ(fire->GetDesc().UseBuiltInPalette, 0);
  fire->Update(0.1f, nullptr);
  // Ignition uses the last index of the palette in use, so with 64 entries the hottest cells hold
  // 63, where the built-in palette gives 99.
  int ignited = 0;
  for (int32_t h : fire->GetHeat()) ignited += h == 63;
  EXPECT_GT(ignited, 0);
  // A palette that does not load leaves the built-in one.
  EXPECT_EQ(LoadFire("TexturePalitra=\"missing.tga\"")->GetPalette().size(), 100u);
}

TEST_F(FireTest, IgnitionHeatsOnlyTheMiddleOfTheThirdRow) {
  // With a width of 64 the ignited columns are 24 to 39, sixteen cells about the middle, all in
  // row 2 counted from 0.
  auto fire = LoadFire("TSizeX=\"64\" TSizeY=\"32\" KoefRand=\"2\"");
  ASSERT_EQ(fire->GetLastSteps(), 0);
  fire->Update(0.1f, nullptr);
  // The update is as long as the default interval, so exactly one step has run and the ignited
  // cells have not had time to spread.
  ASSERT_EQ(fire->GetLastSteps(), 1);
  const int w = fire->GetWidth();
  int hottest = 0;
  for (size_t j = 0; j < fire->GetHeat().size(); ++j) {
    if (fire->GetHeat()[j] != 99) continue;
    ++hottest;
    // The field is stored row after row, so the quotient by the width is the row and the remainder
    // the column.
    const int row = int(j) / w, column = int(j) % w;
    EXPECT_EQ(row, 2) << j;
    EXPECT_GE(column, w / 2 - 8) << j;
    EXPECT_LE(column, w / 2 + 7) << j;
  }
  EXPECT_GT(hottest, 8);  // most of the sixteen keep their ignition heat in the first step
  // Both branches come to the same rule: the colour of a cell is the palette entry of its heat,
  // whether the middle cell is still at 99 or has cooled.
  EXPECT_EQ(fire->GetColors()[size_t(2 * w + w / 2)],
            fire->GetHeat()[size_t(2 * w + w / 2)] == 99
                ? fire->GetPalette()[99]
                : fire->GetPalette()[size_t(fire->GetHeat()[size_t(2 * w + w / 2)])]);
  // Heat spreads and cools: after a few seconds it has reached beyond the source rows.
  for (int i = 0; i < 40; ++i) fire->Update(0.1f, nullptr);
  int above = 0;
  // Starts at row 6, well clear of row 2 where the heat is put in, so any warm cell found there
  // was reached by spreading.
  for (size_t j = size_t(6 * w); j < fire->GetHeat().size(); ++j) above += fire->GetHeat()[j] > 0;
  EXPECT_GT(above, 0);
}

TEST_F(FireTest, OneUpdateRunsAtMostFiveSteps) {
  auto fire = LoadFire("DeltaTime=\"0.1\"");
  // Half an interval runs no step, but the time is kept for the next call.
  fire->Update(0.05f, nullptr);
  EXPECT_EQ(fire->GetLastSteps(), 0);
  EXPECT_FLOAT_EQ(fire->GetAccumulator(), 0.05f);
  fire->Update(0.2f, nullptr);  // 0.25 s: two steps, 0.05 s carried
  EXPECT_EQ(fire->GetLastSteps(), 2);
  EXPECT_NEAR(fire->GetAccumulator(), 0.05f, 1e-6f);
  fire->Update(1.0f, nullptr);  // ten intervals: five steps, the rest dropped
  EXPECT_EQ(fire->GetLastSteps(), 5);
  // 1.05 s had gathered and five steps use 0.5 s. Were the other 0.55 s kept, the next updates
  // would go on running extra steps to catch up after one long frame.
  EXPECT_FLOAT_EQ(fire->GetAccumulator(), 0.0f);
}

TEST_F(FireTest, TextureShowsTheColourField) {
  auto fire = LoadFire("KoefRand=\"2\"");
  fire->Update(0.1f, nullptr);
  qvxcore::CTexture texture = fire->GetTexture();
  qvxcore::SLockedRect rect;
  ASSERT_TRUE(texture.LockRect(0, rect, 0));
  const auto* texels = static_cast<const uint32_t*>(rect.pBits);
  // The texels are read as one run, which holds as long as the rows follow each other without
  // padding.
  for (size_t j = 0; j < fire->GetColors().size(); ++j) ASSERT_EQ(texels[j], fire->GetColors()[j]) << j;
  texture.UnlockRect(0);
}

TEST_F(FireTest, QuadIsTheModelBoxAndTheFirePointItsBase) {
  // The corners are in the model's own space, before the translation: corner 0 is the upper left
  // and corner 3 the lower right. v grows with height, from 0 at the foot to 0.99 at the top.
  auto fire = LoadFire("");
  const CFire::SQuadVertex* q = fire->GetQuad();
  EXPECT_FLOAT_EQ(q[0].x, -20.0f);
  EXPECT_FLOAT_EQ(q[0].z, 60.0f);
  EXPECT_FLOAT_EQ(q[0].v, 0.99f);
  EXPECT_FLOAT_EQ(q[3].x, 20.0f);
  EXPECT_FLOAT_EQ(q[3].z, 0.0f);
  EXPECT_FLOAT_EQ(q[3].u, 1.0f);
  EXPECT_FLOAT_EQ(q[3].v, 0.0f);
  // The fire point is in the world: the middle of the box in x, 0 + 100, and its foot in z, 0 -
  // 50, with y taken from the translation.
  const qvxmath::Vec3 p = fire->GetFirePoint();
  EXPECT_FLOAT_EQ(p.x, 100.0f);
  EXPECT_FLOAT_EQ(p.y, 5.0f);
  EXPECT_FLOAT_EQ(p.z, -50.0f);
  // Drawn as one strip of two triangles with the fire texture, at the model's place.
  mRec.device->ClearRecord();
  fire->Render();
  ASSERT_EQ(mRec.device->Draws().size(), 1u);
  const auto& d = mRec.Last();
  EXPECT_EQ(d.type, kest::backend::PrimitiveType::TriangleStrip);
  EXPECT_EQ(d.vertexCount, 4);
  // The fire's texture id is looked up in the render system, because the recording holds device
  // textures.
  EXPECT_EQ(d.Texture(0), mRec.render.DeviceTexture(fire->GetTexture().Id()));
  // Elements 12 and 14 of the world matrix are the x and z of its translation.
  EXPECT_FLOAT_EQ(d.state.world[12], 100.0f);
  EXPECT_FLOAT_EQ(d.state.world[14], -50.0f);
  // Placed again from the model, it is not moved twice.
  fire->LoadTransformForMesh();
  EXPECT_FLOAT_EQ(fire->GetTempMatrix().m[12], 100.0f);
  EXPECT_FLOAT_EQ(fire->GetTempMatrix().m[14], -50.0f);
}

TEST_F(FireTest, LoadFailuresAreLogged) {
  // One fire goes through all the failures in turn, and the log is not emptied between them. Each
  // check therefore looks for a text of its own.
  auto fire = std::make_unique<CFire>(nullptr);
  EXPECT_EQ(fire->Load(Props("<Properties/>"), L"fx.qvxm", 0), kEffectFail);
  EXPECT_TRUE(Logged(L"No_find attribute NameModel"));
  EXPECT_EQ(fire->Load(Props("<Properties NameModel=\"S_None\"/>"), L"fx.qvxm", 0), kEffectFail);
  EXPECT_TRUE(Logged(L"Load mesh for fire"));
  EXPECT_EQ(fire->Load(Props("<Properties NameModel=\"S_Fire\" NameRender=\"MT_NOPE\"/>"), L"fx.qvxm", 0), kEffectFail);
  EXPECT_TRUE(Logged(L"No find render seting MT_NOPE"));
  EXPECT_TRUE(Logged(L"Init fire from xml."));
  // A null element must end in the same failure code and a message, not in a read through the
  // pointer.
  EXPECT_EQ(fire->Load(nullptr, L"fx.qvxm", 0), kEffectFail);
  EXPECT_TRUE(Logged(L"Null xml element."));
  // A failed fire draws and updates nothing.
  mRec.device->ClearRecord();
  fire->Update(1.0f, nullptr);
  fire->Render();
  EXPECT_TRUE(mRec.device->Draws().empty());
}

}  // namespace
}  // namespace fxtest
