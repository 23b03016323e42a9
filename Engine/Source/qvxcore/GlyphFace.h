#pragma once
// One TrueType face at one pixel size, rasterised with FreeType: what a font
// needs to build its atlas (which characters the face has, each one's advance
// and picture) and to place glyphs in a line (kerning).
//
// A glyph's picture is the cell one character of text takes: as wide as the
// glyph's ink or its advance, whichever reaches further, and as tall as the
// line (more when the ink reaches above or below it), with an outlined face
// adding its outline width on every side. Coverage is 0..255.
#include <cstdint>
#include <memory>
#include <vector>

namespace qvxcore {

class CGlyphFace {
 public:
  struct SPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width * height, row by row from the top
  };

  ~CGlyphFace();
  CGlyphFace(const CGlyphFace&) = delete;
  CGlyphFace& operator=(const CGlyphFace&) = delete;

  // Opens the face held in "bytes" at "pixelSize"; bold and italic are drawn
  // by thickening and slanting, "outline" > 0 strokes every glyph that many
  // pixels wide. Null when the bytes are not a face FreeType reads.
  static std::unique_ptr<CGlyphFace> Open(std::vector<uint8_t> bytes, int pixelSize, bool bold, bool italic,
                                          int outline);

  int Ascent() const { return mAscent; }
  int Height() const { return mHeight; }  // of one line, in pixels

  bool HasGlyph(uint32_t code) const;
  // The advance of a character in whole pixels; false when it cannot be loaded.
  bool Advance(uint32_t code, int& advance) const;
  // The kerning between two characters in whole pixels (0 when the face has none).
  int Kerning(uint32_t previous, uint32_t code) const;
  // The picture of one character; false when it has no ink to draw.
  bool Render(uint32_t code, SPicture& out) const;

 private:
  struct SMetrics {
    int left = 0, top = 0, width = 0, rows = 0;
    long advance = 0;  // 26.6
  };
  CGlyphFace() = default;
  bool Load(uint32_t code, SMetrics& m) const;

  std::vector<uint8_t> mBytes;  // FreeType reads the face from here while it is open
  void* mFace = nullptr;        // FT_Face
  int mAscent = 0;
  int mHeight = 0;
  int mOverhang = 0;  // extra width of the bold style
  int mOutline = 0;
  bool mBold = false;
  bool mItalic = false;
};

}  // namespace qvxcore
