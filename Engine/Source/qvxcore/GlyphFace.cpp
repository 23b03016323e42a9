/*
 * Turns characters of a font face into 8-bit coverage pictures and pixel metrics through FreeType.
 * Open takes ownership of the font bytes, sets the size and derives ascent, line height and bold
 * overhang, which the later calls rely on. Load puts a glyph into the face's single slot and
 * measures it; Advance uses the measurement, while Render also draws from the slot left behind.
 * Render sizes a cell, slants, strokes or smears the ink, and copies it in relative to the
 * baseline. One mutex guards the shared library, but not the slot, so calls on the same face must
 * not overlap.
 */
#include "qvxcore/GlyphFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cstring>
#include <mutex>

#include "qvxcore/Log.h"

namespace qvxcore {

namespace {

// 26.6 fixed point to whole pixels.
int Floor26(long v) { return int((v & -64) / 64); }
// Masking makes the division in Floor26 exact, so negatives round down too: -1 floors to -1 and
// ceils to 0, while 65 ceils to 2.
int Ceil26(long v) { return Floor26(v + 63); }

// The slant of the italic style: about twelve degrees, in 16.16.
constexpr FT_Fixed kItalicShear = 0x0366A;

// One FreeType library for the process, started on first use and kept:
// fonts may outlive any one render system. Faces are opened and closed under
// the lock; FreeType allows work on different faces at once.
std::mutex gLibraryMutex;

// Callers hold gLibraryMutex. A failed start is remembered as null and not retried, so each later
// Open returns null as well.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      KEST_LOG_ERROR(L"Font library: FreeType did not start");
      return FT_Library(nullptr);
    }
    return l;
  }();
  return lib;
}

FT_Face Face(void* f) { return static_cast<FT_Face>(f); }

// Characters that only steer layout and are never drawn.
bool IsInvisible(uint32_t c) {
  return c == 0xAD || c == 0x34F || c == 0x61C || (c >= 0x115F && c <= 0x1160) || (c >= 0x17B4 && c <= 0x17B5) ||
         (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
         (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) ||
         (c >= 0xE0000 && c <= 0xE0FFF);
}

// Unicode maps first: full Unicode, then the Windows, ISO and Apple ones.
void ChooseCharmap(FT_Face face) {
  // Encoding 10 gets its own pass because it reaches beyond 16-bit codes and must win wherever it
  // sits in the list. With no match the face keeps the map FreeType chose on opening.
  FT_CharMap found = nullptr;
  for (int i = 0; i < face->num_charmaps && !found; ++i)
    if (face->charmaps[i]->platform_id == 3 && face->charmaps[i]->encoding_id == 10) found = face->charmaps[i];
  for (int i = 0; i < face->num_charmaps && !found; ++i) {
    FT_CharMap c = face->charmaps[i];
    if ((c->platform_id == 3 && (c->encoding_id == 1 || c->encoding_id == 0)) ||
        (c->platform_id == 2 && c->encoding_id == 1) || c->platform_id == 0)
      found = c;
  }
  if (found) FT_Set_Charmap(face, found);
}

// Copies a FreeType bitmap into 8-bit coverage.
void ReadBitmap(const FT_Bitmap& src, int width, std::vector<uint8_t>& out) {
  // The width is the output stride and may exceed src.width; the extra columns stay zero and give
  // the bold smear room to spread.
  out.assign(size_t(width) * src.rows, 0);
  for (unsigned y = 0; y < src.rows; ++y) {
    // The pitch is in bytes and signed, so the offset is computed as a signed value.
    const uint8_t* row = src.buffer + ptrdiff_t(y) * src.pitch;
    uint8_t* dst = &out[size_t(y) * width];
    for (unsigned x = 0; x < src.width; ++x) {
      switch (src.pixel_mode) {
        case FT_PIXEL_MODE_MONO:
          dst[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
          break;
        case FT_PIXEL_MODE_GRAY2: {
          int v = (row[x / 4] >> (6 - 2 * (x % 4))) & 3;
          // Scales two bits to the full range: 1, 2 and 3 become 84, 169 and 255. Zero is kept
          // apart because the -1 would wrap it to 255.
          dst[x] = v ? uint8_t(256 * v / 3 - 1) : 0;
          break;
        }
        case FT_PIXEL_MODE_GRAY4: {
          int v = (row[x / 2] >> (4 - 4 * (x % 2))) & 15;
          dst[x] = v ? uint8_t(256 * v / 15 - 1) : 0;
          break;
        }
        default:
          dst[x] = row[x];
          break;
      }
    }
  }
}

}  // namespace

CGlyphFace::~CGlyphFace() {
  // A failed Open destroys an object without a face. Otherwise the face closes here, before the
  // members go, since FreeType still refers to mBytes.
  if (!mFace) return;
  std::lock_guard lock(gLibraryMutex);
  FT_Done_Face(Face(mFace));
}

std::unique_ptr<CGlyphFace> CGlyphFace::Open(std::vector<uint8_t> bytes, int pixelSize, bool bold, bool italic,
                                             int outline) {
  std::unique_ptr<CGlyphFace> f(new CGlyphFace());
  // The bytes move in before the face opens because FreeType keeps a pointer to them; the vector
  // must not change while the face is open.
  f->mBytes = std::move(bytes);
  FT_Face face = nullptr;
  {
    std::lock_guard lock(gLibraryMutex);
    FT_Library lib = Library();
    if (!lib || f->mBytes.empty() ||
        FT_New_Memory_Face(lib, f->mBytes.data(), FT_Long(f->mBytes.size()), 0, &face) != 0)
      return nullptr;
  }
  // From here on the destructor closes the face, so the later failure returns need no cleanup. The
  // lock is already released, as the destructor takes it again.
  f->mFace = face;
  ChooseCharmap(face);
  if (FT_IS_SCALABLE(face)) {
    // The size is a pixel height: FreeType's default 72 dpi makes points pixels.
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(pixelSize) * 64, 0, 0) != 0) return nullptr;
    FT_Fixed scale = face->size->metrics.y_scale;
    // Font units times the 16.16 scale give 26.6 pixels. With ascender 1900, descender -500 and
    // 2048 units per em at size 16, the ascent is 14.84, rounded up to 15, and the height 18.75,
    // rounded up to 19.
    f->mAscent = Ceil26(FT_MulFix(face->ascender, scale));
    f->mHeight = Ceil26(FT_MulFix(face->ascender - face->descender, scale));
  } else {
    // For a bitmap face pixelSize is an index into its fixed sizes, not a height: with three
    // sizes, 12 selects index 2. The count is tested first so that the clamp has a valid range.
    if (face->num_fixed_sizes <= 0 || FT_Select_Size(face, std::clamp(pixelSize, 0, face->num_fixed_sizes - 1)) != 0)
      return nullptr;
    f->mAscent = Ceil26(face->size->metrics.ascender);
    f->mHeight = Ceil26(face->size->metrics.height);
  }
  // Integer division: 24 pixels per em give 2, and below 10 the overhang is 0, so bold changes
  // nothing.
  f->mOverhang = face->size->metrics.y_ppem / 10;
  f->mBold = bold;
  f->mItalic = italic;
  f->mOutline = FT_IS_SCALABLE(face) ? std::max(0, outline) : 0;
  return f;
}

bool CGlyphFace::HasGlyph(uint32_t code) const { return FT_Get_Char_Index(Face(mFace), code) != 0; }

bool CGlyphFace::Load(uint32_t code, SMetrics& m) const {
  FT_Face face = Face(mFace);
  // A code the face lacks maps to index 0, the missing-glyph picture, and still loads. Although
  // the method is const, this replaces the slot's previous glyph.
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  m.left = slot->bitmap_left;
  m.top = slot->bitmap_top;
  m.rows = int(slot->bitmap.rows);
  m.width = int(slot->bitmap.width);
  // An all-zero bitmap box falls back to the glyph metrics, rounded outwards horizontally: bearing
  // 70 and width 500 span pixels 1 to 9, so 8 columns. The advance is filled in afterwards because
  // this assignment resets it.
  if (m.left == 0 && m.top == 0 && m.rows == 0 && m.width == 0) {
    const FT_Glyph_Metrics& gm = slot->metrics;
    int minx = Floor26(gm.horiBearingX), maxx = Ceil26(gm.horiBearingX + gm.width);
    int maxy = Floor26(gm.horiBearingY), miny = maxy - Ceil26(gm.height);
    m = SMetrics{minx, maxy, maxx - minx, maxy - miny, 0};
  }
  m.advance = slot->metrics.horiAdvance;
  if (mBold) {
    m.width += mOverhang;
    m.advance += long(mOverhang) * 64;
  }
  if (mItalic && slot->format == FT_GLYPH_FORMAT_OUTLINE) m.width += int((kItalicShear * mHeight) >> 16);
  return true;
}

bool CGlyphFace::Advance(uint32_t code, int& advance) const {
  SMetrics m;
  if (!Load(code, m)) return false;
  advance = Ceil26(m.advance);
  return true;
}

int CGlyphFace::Kerning(uint32_t previous, uint32_t code) const {
  FT_Face face = Face(mFace);
  FT_Vector delta{0, 0};
  if (FT_Get_Kerning(face, FT_Get_Char_Index(face, previous), FT_Get_Char_Index(face, code), FT_KERNING_DEFAULT,
                     &delta) != 0)
    return 0;
  // The default mode returns grid-fitted 26.6 values, so the shift gives whole pixels; negative
  // values pull the pair together.
  return int(delta.x >> 6);
}

bool CGlyphFace::Render(uint32_t code, SPicture& out) const {
  // The picture is filled only after rasterising succeeds, so a false return leaves it empty.
  out = SPicture();
  SMetrics m;
  if (!Load(code, m)) return false;
  FT_Face face = Face(mFace);
  FT_GlyphSlot slot = face->glyph;

  // The cell: the ink's box and the plain advance (the bold style's extra
  // width is ink only), from the pen at the line's top. A character that is
  // never drawn (a soft hyphen, a joiner) keeps only the slant of its cell.
  long cellAdvance = m.advance - (mBold ? long(mOverhang) * 64 : 0);
  // Loading the space replaces the character's own glyph in the slot, so none of its ink gets
  // drawn. In the regular style the cell becomes 0 wide and Render returns false below.
  if (IsInvisible(code)) {
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, ' '), FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return false;
    slot = face->glyph;
    int slant = mItalic && slot->format == FT_GLYPH_FORMAT_OUTLINE ? int((kItalicShear * mHeight) >> 16) : 0;
    m = SMetrics{0, 0, slant + (mBold ? mOverhang : 0), 0, 0};
    cellAdvance = 0;
  }
  // Example with ascent 15 and height 19: left -1, width 10, top 17, rows 20 and advance 8 pixels
  // give x from -1 to 9 and y from -2 to 19, a cell of 10 by 21 with its origin at (1, 2).
  int minx = std::min(0, m.left), maxx = std::max({0, m.left + m.width, Floor26(cellAdvance)});
  int miny = std::min(0, mAscent - m.top), maxy = std::max(mHeight, mAscent - m.top + m.rows);
  int width = maxx - minx, height = maxy - miny;
  // Tested before the outline margin is added, which would otherwise give an empty cell a width.
  if (width <= 0) return false;
  width += 2 * mOutline;
  height += 2 * mOutline;
  int startX = -minx + mOutline, startY = -miny + mOutline;

  // Shearing moves x by height above the baseline, so the baseline stays put. It must precede both
  // drawing paths, which read this outline.
  if (mItalic && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Matrix shear{1 << 16, kItalicShear, 0, 1 << 16};
    FT_Outline_Transform(&slot->outline, &shear);
  }
  std::vector<uint8_t> ink;
  int inkWidth = 0, inkRows = 0, inkLeft = 0, inkTop = 0;
  if ((mOutline > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) || slot->format == FT_GLYPH_FORMAT_BITMAP) {
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0) return false;
    if (mOutline > 0) {
      FT_Stroker stroker = nullptr;
      {
        std::lock_guard lock(gLibraryMutex);
        if (FT_Stroker_New(Library(), &stroker) != 0) stroker = nullptr;
      }
      if (stroker) {
        // The radius is in 26.6, so an outline of 2 passes 128. The stroke replaces the filled
        // shape with a band reaching that far to both sides of the contour, which the margin added
        // above makes room for.
        FT_Stroker_Set(stroker, FT_Fixed(mOutline) * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        FT_Glyph_Stroke(&glyph, stroker, 1);
        FT_Stroker_Done(stroker);
      }
    }
    // On success the old glyph is freed and the pointer now holds the bitmap glyph; on failure the
    // old one is still ours to free.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
      FT_Done_Glyph(glyph);
      return false;
    }
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    inkWidth = int(bg->bitmap.width);
    inkRows = int(bg->bitmap.rows);
    inkLeft = bg->left;
    inkTop = bg->top;
    ReadBitmap(bg->bitmap, inkWidth + (mBold ? mOverhang : 0), ink);
    FT_Done_Glyph(glyph);
  } else {
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    inkWidth = int(slot->bitmap.width);
    inkRows = int(slot->bitmap.rows);
    inkLeft = slot->bitmap_left;
    inkTop = slot->bitmap_top;
    ReadBitmap(slot->bitmap, inkWidth + (mBold ? mOverhang : 0), ink);
  }
  // Must come before bold widens inkWidth, so that a blank glyph such as a space skips the loops
  // and keeps its empty cell.
  if (inkWidth == 0) inkRows = 0;
  if (mBold) {
    // Bold smears each row to the right by the overhang, adding and clamping.
    inkWidth += mOverhang;
    for (int y = 0; y < inkRows; ++y) {
      uint8_t* row = &ink[size_t(y) * inkWidth];
      // Going right to left reads each left neighbour before this pass changes it: 100, 200, 0
      // becomes 100, 255, 200 after one pass.
      for (int pass = 0; pass < mOverhang; ++pass)
        for (int x = inkWidth - 1; x > 0; --x) row[x] = uint8_t(std::min(255, row[x] + row[x - 1]));
    }
  }

  out.width = width;
  out.height = height;
  out.coverage.assign(size_t(width) * height, 0);
  // Bitmap tops count upwards from the baseline and rows count down, hence the subtraction. In the
  // example above, 2 + 15 - 17 puts the first ink row at 0.
  int ox = startX + inkLeft, oy = startY + mAscent - inkTop;
  for (int y = 0; y < inkRows; ++y) {
    int ty = oy + y;
    // Rasterised ink can differ from the measured box, so pixels outside the cell are dropped.
    if (ty < 0 || ty >= height) continue;
    for (int x = 0; x < inkWidth; ++x) {
      int tx = ox + x;
      if (tx < 0 || tx >= width) continue;
      out.coverage[size_t(ty) * width + tx] |= ink[size_t(y) * inkWidth + x];
    }
  }
  return true;
}

}  // namespace qvxcore
