/*
 * Opens the engine's fallback face from memory with CGlyphFace and measures the pictures it
 * renders. Each test loads the bytes, opens one or more faces at a pixel size and style, and
 * compares the coverage, cell sizes and advances that come back. The comparisons are relative,
 * such as bold against plain or ink against the ascent, so few of them depend on the shapes of one
 * face.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "qvxcore/Font.h"
#include "qvxcore/GlyphFace.h"

using qvxcore::CGlyphFace;

namespace {

// A file that can't be opened gives an empty vector; Open then returns null and the callers'
// ASSERT_TRUE stops the test.
std::vector<uint8_t> FallbackBytes() {
  std::ifstream in(qvxcore::CFontManager::FallbackFace(), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts the rows with some coverage, each once because of the break, and sets top to the first of
// them, or -1 for a blank picture. Adding top gives the row after the last ink only if no blank
// row lies in between, so a letter with a separate dot would come out short.
int InkRows(const CGlyphFace::SPicture& p, int& top) {
  top = -1;
  int rows = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.coverage[size_t(y) * p.width + x]) {
        if (top < 0) top = y;
        ++rows;
        break;
      }
  return rows;
}

TEST(GlyphFace, PicturesAreLineCellsWithInkBelowTheTop) {
  auto face = CGlyphFace::Open(FallbackBytes(), 24, false, false, 0);
  ASSERT_TRUE(face);
  EXPECT_GT(face->Height(), 24) << "ascent and descent of a 24 px face";
  EXPECT_GT(face->Ascent(), 0);
  EXPECT_LT(face->Ascent(), face->Height());
  for (uint32_t code : {uint32_t('H'), uint32_t('g'), 0x416u /* Ж */}) {
    CGlyphFace::SPicture pic;
    ASSERT_TRUE(face->Render(code, pic)) << code;
    EXPECT_EQ(pic.height, face->Height()) << "one line high: " << code;
    int advance = 0;
    ASSERT_TRUE(face->Advance(code, advance));
    EXPECT_GE(pic.width, advance) << "the cell holds the advance: " << code;
    int top = 0;
    EXPECT_GT(InkRows(pic, top), 10) << code;
    EXPECT_GT(top, 0) << "ink starts below the line's top: " << code;
  }
  // A capital's ink ends on the baseline; a descender reaches below it.
  CGlyphFace::SPicture h, g;
  ASSERT_TRUE(face->Render('H', h));
  ASSERT_TRUE(face->Render('g', g));
  int hTop = 0, gTop = 0;
  // Top 6 with 17 rows of ink gives 23, the first row below the letter.
  const int hBottom = InkRows(h, hTop) + hTop, gBottom = InkRows(g, gTop) + gTop;
  // Rows count from 0, so the last inked row of the H is Ascent() - 1.
  EXPECT_EQ(hBottom, face->Ascent());
  EXPECT_GT(gBottom, hBottom);
}

TEST(GlyphFace, StylesWidenAndOutlinesGrowEverySide) {
  // After the size come the bold and italic switches and the outline width.
  auto plain = CGlyphFace::Open(FallbackBytes(), 40, false, false, 0);
  auto bold = CGlyphFace::Open(FallbackBytes(), 40, true, false, 0);
  auto italic = CGlyphFace::Open(FallbackBytes(), 40, false, true, 0);
  auto outlined = CGlyphFace::Open(FallbackBytes(), 40, false, false, 2);
  ASSERT_TRUE(plain && bold && italic && outlined);
  CGlyphFace::SPicture p, b, i, o;
  ASSERT_TRUE(plain->Render('l', p));
  ASSERT_TRUE(bold->Render('l', b));
  ASSERT_TRUE(italic->Render('l', i));
  ASSERT_TRUE(outlined->Render('l', o));
  int pa = 0, ba = 0;
  plain->Advance('l', pa);
  bold->Advance('l', ba);
  EXPECT_EQ(ba, pa + 4) << "bold adds a tenth of the size to the advance";
  EXPECT_GT(i.width, p.width) << "the slant needs room";
  // An outline of 2 pixels adds 2 on each of two opposite sides, 4 in all.
  EXPECT_EQ(o.width, p.width + 4);
  EXPECT_EQ(o.height, p.height + 4);
  long inkPlain = 0, inkOutlined = 0;
  for (uint8_t v : p.coverage) inkPlain += v;
  for (uint8_t v : o.coverage) inkOutlined += v;
  EXPECT_GT(inkOutlined, inkPlain * 2) << "the stroke covers more than the letter";
}

TEST(GlyphFace, SpacesInvisiblesKerningAndBadBytes) {
  auto face = CGlyphFace::Open(FallbackBytes(), 24, false, false, 0);
  ASSERT_TRUE(face);
  CGlyphFace::SPicture pic;
  EXPECT_FALSE(face->Render(0xAD, pic)) << "a soft hyphen is never drawn";
  EXPECT_TRUE(face->HasGlyph('A'));
  EXPECT_FALSE(face->HasGlyph(0xE000)) << "a private-use character the face lacks";
  EXPECT_LT(face->Kerning('A', 'V'), 0) << "the face's kerning table is read";
  EXPECT_EQ(face->Kerning('H', 'H'), 0);
  // Bytes that are no face give a null pointer, so a caller must check the result of Open before
  // using it.
  EXPECT_EQ(CGlyphFace::Open({}, 24, false, false, 0), nullptr);
  EXPECT_EQ(CGlyphFace::Open(std::vector<uint8_t>(64, 7), 24, false, false, 0), nullptr) << "not a face";
}

}  // namespace
