/*
 * Sets one line of ASCII text with stb_truetype and turns it into pixels. Lettering measures the
 * line first, so that it can shrink and centre it, then lays each glyph's coverage into a one-byte
 * mask. LetteringRgba starts from that mask, spreads it by a radius for the ring and colours both.
 */
#include "DemoLettering.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace demoart {

bool Lettering(const std::string& text, int w, int h, float pixelHeight, std::vector<uint8_t>& mask, const char* face) {
  // Sized before the face is read, so a caller that gets false, or ignores it as LetteringRgba
  // does, still holds a clear mask of w x h bytes.
  mask.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  std::ifstream in(face, std::ios::binary);
  // The font info points into these bytes instead of copying them, so they must live as long as it
  // is used.
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo font;
  if (bytes.empty() || !stbtt_InitFont(&font, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
    std::fprintf(stderr, "DemoArt: face %s not readable; \"%s\" is left blank\n", face, text.c_str());
    return false;
  }
  auto widthAt = [&](float scale) {
    float x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      int advance = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&font, text[i], &advance, &lsb);
      x += advance * scale;
      if (i + 1 < text.size()) x += scale * stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1]);
    }
    return x;
  };
  float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
  const float margin = 0.04f * w;
  if (const float wide = widthAt(scale); wide > w - 2 * margin) scale *= (w - 2 * margin) / wide;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  // Descent is negative, so this centres the span between the two: with h 100 and scaled values 40
  // and -10 the baseline is 65 and the span 25 to 75.
  const float baseline = (h + (ascent + descent) * scale) * 0.5f;
  float pen = (w - widthAt(scale)) * 0.5f;
  for (size_t i = 0; i < text.size(); ++i) {
    const int c = static_cast<unsigned char>(text[i]);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&font, c, scale, scale, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0, gh = y1 - y0;
    // A space has an empty box: nothing is drawn, but the pen still advances.
    if (gw > 0 && gh > 0) {
      std::vector<unsigned char> glyph(static_cast<size_t>(gw) * static_cast<size_t>(gh));
      stbtt_MakeCodepointBitmap(&font, glyph.data(), gw, gh, gw, scale, scale, c);
      const int left = static_cast<int>(pen) + x0, top = static_cast<int>(baseline) + y0;
      for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) {
          const int px = left + x, py = top + y;
          if (px < 0 || py < 0 || px >= w || py >= h) continue;
          uint8_t& m = mask[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)];
          // The stronger cover wins, so where glyph boxes overlap one can't wipe out the other's
          // edge.
          m = std::max(m, glyph[static_cast<size_t>(y) * static_cast<size_t>(gw) + static_cast<size_t>(x)]);
        }
    }
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&font, c, &advance, &lsb);
    pen += advance * scale;
    if (i + 1 < text.size()) pen += scale * stbtt_GetCodepointKernAdvance(&font, c, text[i + 1]);
  }
  return true;
}

std::vector<uint8_t> LetteringRgba(const std::string& text, int w, int h, float pixelHeight, SRgb fill, SRgb edge,
                                   int radius, const char* face) {
  std::vector<uint8_t> mask;
  Lettering(text, w, h, pixelHeight, mask, face);
  std::vector<uint8_t> rgba(mask.size() * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The ring: the strongest cover within the radius around the pixel.
      uint8_t ring = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (dx * dx + dy * dy > radius * radius || sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
          ring = std::max(ring, mask[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)]);
        }
      const float a = mask[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] / 255.0f;
      uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      // The mix follows the letter's own cover, so its soft rim blends into the edge colour; alpha
      // then takes in the ring as well.
      p[0] = static_cast<uint8_t>(fill.r * a + edge.r * (1 - a));
      p[1] = static_cast<uint8_t>(fill.g * a + edge.g * (1 - a));
      p[2] = static_cast<uint8_t>(fill.b * a + edge.b * (1 - a));
      p[3] = std::max(mask[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)], ring);
    }
  return rgba;
}

}  // namespace demoart
