/*
 * Loads fonts from small XML files written into a temp folder, measures and draws text with them,
 * and checks what reaches a recording render device. A font is looked up by name and language, and
 * one that is not found is made from a default face, so text can be measured without font files of
 * its own. Drawing turns a string into textured quads from the font's glyph atlas, under render
 * states that are set for the text and put back afterwards. The tests read those quads, the states
 * and the counts of logged warnings and errors.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "Support/TestSupport.h"
#include "TiXml/TiXml.h"

using rendertest::SRecording;

class FontTest : public ::testing::Test {
 protected:
  // The guard must come first: the tests open their XML files by relative path, which then falls
  // inside the temp folder.
  void SetUp() override {
    guard = std::make_unique<testsupport::CCurrentDirGuard>(dir.Path());
    std::filesystem::create_directories(dir / "Data/Fonts");
  }
  // The current directory is left before the temp folder is destroyed.
  void TearDown() override { guard.reset(); }
  testsupport::CTempDir dir{"render-font"};
  std::unique_ptr<testsupport::CCurrentDirGuard> guard;
};

TEST_F(FontTest, FallbackFaceLoadsAndMeasuresHeadless) {
  SRecording rec;
  qvxcore::CFont* f = rec.render.GetFont(L"NoSuchFont");
  ASSERT_NE(f, nullptr) << "the default font stands in";
  EXPECT_GT(f->GlyphCount(), 300) << "Latin and Cyrillic are ready at load";
  EXPECT_FALSE(f->GetAtlas().IsEmpty());
  float w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  rec.render.MeasureText(L"NoSuchFont", L"Hello", w1, h1);
  rec.render.MeasureText(L"NoSuchFont", L"Hello, world", w2, h2);
  EXPECT_GT(w1, 20.0f);
  EXPECT_GT(w2, w1);
  EXPECT_FLOAT_EQ(h1, h2);
  float w3 = 0, h3 = 0;
  rec.render.MeasureText(L"NoSuchFont", L"Hello\nHello", w3, h3);
  EXPECT_FLOAT_EQ(w3, w1) << "the widest line";
  // The second line adds a line step, so two lines come to about twice the height of one.
  EXPECT_GT(h3, 1.9f * h1);
  // The values start at 1 so that the zeros show they were written.
  float we = 1, he = 1;
  rec.render.MeasureText(L"NoSuchFont", L"", we, he);
  EXPECT_EQ(we, 0.0f);
  EXPECT_EQ(he, 0.0f);
}

TEST_F(FontTest, ResourceFontsByNameLanguageAndFiles) {
  SRecording rec;
  std::ofstream("Data/Fonts/Menu.xml") << R"(<Font Name="Menu" Face="Data\Fonts\missing.ttf" Size="40"/>)";
  std::ofstream("Data/Fonts/Small.xml") << R"(<Font Size="12"/>)";
  std::ofstream("Data/Fonts/Wide.xml") << R"(<FontMetrics Tracking="4" LineSpacing="1.5"/>)";
  std::ofstream("Data/Fonts/Glow.xml") << R"(<FontEffect Outline="2" OutlineColor="FF202020"/>)";
  // The counters run on, so the tests compare against a value read just before the call.
  int warnings = rendertest::Warnings();
  EXPECT_EQ(rec.render.AddResourceFont(L"Data\\Fonts\\Menu.xml", L"", L""), 0);
  EXPECT_GT(rendertest::Warnings(), warnings) << "missing face falls back with a warning";
  // Small.xml has no Name, so the name comes from the first argument. The third file supplies the
  // spacing.
  EXPECT_EQ(rec.render.AddResourceFont(L"Small", L"Data\\Fonts\\Small.xml", L"Data\\Fonts\\Wide.xml", L""), 0);
  // The same name is loaded again for one language, from the file with size 40. The sizes 40 and
  // 12 tell the two apart further down.
  EXPECT_EQ(rec.render.AddResourceFont(L"Small", L"Data\\Fonts\\Menu.xml", L"", L"ru"), 0);
  EXPECT_EQ(rec.render.AddResourceFontEffect(L"Title", L"Data\\Fonts\\Small.xml", L"Data\\Fonts\\Glow.xml", L"", L""),
            0);
  // A face outside the data tree and the system's fonts is not read.
  std::ofstream("Data/Fonts/Escape.xml") << R"(<Font Name="Escape" Face="/etc/passwd" Size="20"/>)";
  warnings = rendertest::Warnings();
  EXPECT_EQ(rec.render.AddResourceFont(L"Data\\Fonts\\Escape.xml", L"", L""), 0) << "falls back";
  EXPECT_GE(rendertest::Warnings(), warnings + 2);
  // A face that names a folder is no face either.
  std::ofstream("Data/Fonts/Folder.xml")
      << R"(<Font Name="Folder" Face="/usr/share/fonts/truetype/dejavu/" Size="20"/>)";
  warnings = rendertest::Warnings();
  EXPECT_EQ(rec.render.AddResourceFont(L"Data\\Fonts\\Folder.xml", L"", L""), 0) << "falls back";
  EXPECT_GT(rendertest::Warnings(), warnings);
  int errors = rendertest::Errors();
  EXPECT_LT(rec.render.AddResourceFont(L"Data\\Fonts\\none.xml", L"", L""), 0);
  EXPECT_LT(rec.render.AddResourceFont(L"Data\\Fonts\\Small.xml", L"", L""), 0) << "a font needs a name";
  // Exactly one error for each of the two refused files.
  EXPECT_EQ(rendertest::Errors(), errors + 2);

  qvxcore::CFontManager& fm = rec.render.GetFontManager();
  // The font was loaded as "Menu", so the lookup ignores letter case.
  ASSERT_NE(fm.GetFont(L"menu"), nullptr);
  EXPECT_EQ(fm.GetFont(L"menu")->GetSize(), 40);
  EXPECT_EQ(fm.GetFont(L"Small")->GetSize(), 12);
  fm.SetLanguage(L"ru");
  EXPECT_EQ(fm.GetFont(L"Small")->GetSize(), 40) << "the language's own font first";
  fm.SetLanguage(L"en");
  EXPECT_EQ(fm.GetFont(L"Small")->GetSize(), 12);
  // Tracking widens the text.
  float plain = 0, h = 0, wide = 0;
  qvxcore::SFontDesc d;
  // The comparison font has the same face and size as "Small" but no tracking, so the widths
  // differ by the tracking alone.
  d.faceFile = qvxcore::CFontManager::FallbackFace();
  d.size = 12;
  qvxcore::CFont same;
  ASSERT_TRUE(same.Create(L"same", d, &rec.render));
  same.MeasureText(L"abcd", plain, h);
  fm.GetFont(L"Small")->MeasureText(L"abcd", wide, h);
  // Four characters with 4 units each make 16, so the space is added after the last one too.
  EXPECT_FLOAT_EQ(wide, plain + 16.0f);

  TiXmlDocument doc;
  ASSERT_TRUE(
      doc.Parse(R"(<Fonts><DefaultInit Face="/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf" Size="18"/></Fonts>)"));
  EXPECT_EQ(rec.render.LoadDefaultInitFont(doc.RootElement()->FirstChildElementUpper("DefaultInit")), 0);
  EXPECT_EQ(fm.GetDefaults().size, 18);
  // The new defaults apply to a name that was not asked for before.
  EXPECT_EQ(rec.render.GetFont(L"unknown")->GetSize(), 18);
  EXPECT_LT(rec.render.LoadDefaultInitFont(nullptr), 0);
}

TEST_F(FontTest, DrawingTextUsesItsOwnStatesAndRestoresTheGames) {
  SRecording rec;
  qvxcore::CRenderSystem& r = rec.render;
  // These two values are set so that reading them back after the draw shows whether the text put
  // them back.
  r.SetRenderState(27, 0);
  r.SetRenderState(7, 1);
  // A world matrix that moves by 9 on each axis, for the same reason.
  float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 9, 9, 9, 1};
  r.SetTransform(qvxcore::TS_WORLD, world);
  r.DrawText(L"any", L"Hi Ж", -100, 50, 0xFF00FF00);
  ASSERT_FALSE(rec.device->Draws().empty());
  const auto& d = rec.Last();
  EXPECT_TRUE(d.state.blend);
  EXPECT_FALSE(d.state.depthTest);
  // A glyph is two triangles, six vertices, so "H", "i" and "Ж" make 18.
  EXPECT_EQ(d.vertexCount, 3 * 6) << "three glyphs with ink, the space has none";
  EXPECT_EQ(d.Texture(0), r.DeviceTexture(r.GetFont(L"any")->GetAtlas().Id()));
  EXPECT_EQ(d.vertices[0].color, 0xFF00FF00u);
  EXPECT_GE(d.vertices[0].pos[0], -100.0f);
  EXPECT_LE(d.vertices[0].pos[2], 50.0f) << "text hangs below its top edge";
  EXPECT_EQ(r.GetRenderState(27), 0u);
  EXPECT_EQ(r.GetRenderState(7), 1u);
  float now[16];
  r.GetTransform(qvxcore::TS_WORLD, now);
  EXPECT_FLOAT_EQ(now[12], 9.0f);

  // Centred text straddles its x.
  r.DrawText(L"any", L"Centre", 0, 0, 0xFFFFFFFF, qvxcore::FONT_ALIGN_CENTER);
  const auto& c = rec.Last();
  float minX = 1e9f, maxX = -1e9f;
  for (const auto& v : c.vertices) {
    minX = std::min(minX, v.pos[0]);
    maxX = std::max(maxX, v.pos[0]);
  }
  EXPECT_LT(minX, 0.0f);
  EXPECT_GT(maxX, 0.0f);
  // Centred ends lie equally far from 0 and nearly cancel out. The 4 units allow for the blank
  // margins at the sides of the glyphs.
  EXPECT_NEAR(minX + maxX, 0.0f, 4.0f);

  // A character outside the preloaded set is added to the atlas when needed.
  int before = r.GetFont(L"any")->GlyphCount();
  // Measuring the count before and after shows that the glyph was added by the draw itself.
  r.DrawText(L"any", L"Ω", 0, 0, 0xFFFFFFFF);
  EXPECT_GT(r.GetFont(L"any")->GlyphCount(), before);
}
