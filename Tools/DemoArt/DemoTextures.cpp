// Paints the textures of the demo's models and cursors (PNG, RGBA).
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "DemoMiniGame.h"
#include "DemoModels.h"

namespace {

using Painter = std::function<void(int x, int y, uint8_t* rgba)>;

// Calls the painter once for each pixel, row by row from the top, with a pointer to that pixel's
// four bytes. The result is false when the PNG cannot be written, which also covers a folder that
// could not be created.
bool Paint(const std::filesystem::path& file, int w, int h, const Painter& paint) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      paint(x, y, &pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4]);
  return stbi_write_png(file.string().c_str(), w, h, 4, pixels.data(), w * 4) != 0;
}

// The casts wrap rather than clamp, so callers must keep each value within 0 to 255.
void Set(uint8_t* p, int r, int g, int b, int a) {
  p[0] = static_cast<uint8_t>(r);
  p[1] = static_cast<uint8_t>(g);
  p[2] = static_cast<uint8_t>(b);
  p[3] = static_cast<uint8_t>(a);
}

// An arrow cursor; "tint" colours it, "frame" (of 4) offsets a click ring.
Painter Arrow(int r, int g, int b, int frame) {
  // The painter outlives this call, so it captures by value. Taking x modulo 32 repeats the arrow
  // in each 32-pixel cell of a strip.
  return [=](int x, int y, uint8_t* p) {
    const int lx = x % 32;
    // A triangle with its tip at the top left, widening by two pixels every three rows: row 12
    // covers columns 0 to 8.
    const auto inside = [](int ax, int ay) { return ay >= 0 && ax >= 0 && ay < 24 && ax < 16 && ax <= ay / 1.5; };
    const bool body = inside(lx, y);
    // A dark rim keeps a light arrow visible on light ground.
    bool rim = false;
    for (int dy = -1; dy <= 1 && !body; ++dy)
      for (int dx = -1; dx <= 1; ++dx) rim |= inside(lx + dx, y + dy);
    // Frames 0 to 3 give radii of 6, 8, 10 and 12, which stay inside the cell; a negative frame
    // means no ring. The arrow and its rim are drawn over it.
    const bool ring = frame >= 0 && std::abs(std::hypot(lx - 16.0, y - 16.0) - (6.0 + 2.0 * frame)) < 1.0;
    if (body)
      Set(p, r, g, b, 255);
    else if (rim)
      Set(p, 20, 16, 12, 255);
    else if (ring)
      Set(p, 255, 255, 255, 200);
    else
      Set(p, 0, 0, 0, 0);
  };
}

}  // namespace

bool WriteDemoTextures(const std::string& demoFolder) {
  const std::filesystem::path tex = std::filesystem::path(demoFolder) / "Data" / "Textures";
  const std::filesystem::path cur = std::filesystem::path(demoFolder) / "Data" / "Cursors";
  bool ok = true;
  ok &= Paint(tex / "demo_back.png", 640, 480, [](int x, int y, uint8_t* p) {
    // Warm wall over a wooden floor.
    if (y < 330) {
      const int stripe = (x / 40) % 2 ? 8 : 0;
      Set(p, 170 + stripe, 130 + stripe, 90, 255);
    } else {
      // The integer division gives each 30-pixel board one phase, so the grain shifts from board
      // to board instead of running straight down.
      const int grain = static_cast<int>(12 * std::sin(x * 0.05 + (y / 30) * 1.7));
      Set(p, 110 + grain, 70 + grain, 40, 255);
    }
  });
  ok &= Paint(tex / "demo_vase.png", 64, 128, [](int x, int y, uint8_t* p) {
    // The half width is 10 at the rim, swells to 28 at mid height and returns to about 10 at the
    // base.
    const double w = 10 + 18 * std::sin(3.14159 * y / 128.0);
    if (std::abs(x - 32) < w)
      Set(p, 40, 90, 160, 255);
    else
      Set(p, 0, 0, 0, 0);
  });
  ok &= Paint(tex / "demo_key.png", 64, 32, [](int x, int y, uint8_t* p) {
    const bool bow = std::hypot(x - 12.0, y - 16.0) < 10 && std::hypot(x - 12.0, y - 16.0) > 5;
    const bool shaft = x > 20 && x < 60 && std::abs(y - 16) < 3;
    const bool bit = x > 48 && x < 56 && y > 16 && y < 26;
    if (bow || shaft || bit)
      Set(p, 220, 180, 40, 255);
    else
      Set(p, 0, 0, 0, 0);
  });
  ok &= Paint(tex / "demo_lamp.png", 64, 128, [](int x, int y, uint8_t* p) {
    // The half width grows from 10 at the top to 29 on the shade's last row.
    const bool shade = y < 40 && std::abs(x - 32) < 10 + y / 2;
    const bool stem = y >= 40 && y < 120 && std::abs(x - 32) < 3;
    const bool foot = y >= 116 && std::abs(x - 32) < 18;
    if (shade)
      Set(p, 240, 220, 150, 255);
    else if (stem || foot)
      Set(p, 60, 50, 40, 255);
    else
      Set(p, 0, 0, 0, 0);
  });
  ok &= Paint(tex / "demo_border.png", 16, 16, [](int, int, uint8_t* p) { Set(p, 0, 0, 0, 255); });
  // The clip's letterbox bars: the clip draws each one centred on its bar
  // offset, a quarter of the picture's height from the clip's edge, so only
  // the outer quarter is dark (with a thin gilt line along the clip) and the
  // rest is clear.
  for (int top = 0; top < 2; ++top)
    ok &= Paint(tex / (top ? "demo_letterbox_top.png" : "demo_letterbox_bottom.png"), 16, 256,
                [top](int, int y, uint8_t* p) {
                  // Counts rows from the outer edge for both bars, so the bottom one is a mirror
                  // image: rows 0 to 61 are dark, 62 and 63 gilt, and from 64, a quarter of 256,
                  // clear.
                  const int fromEdge = top ? y : 255 - y;
                  if (fromEdge < 62)
                    Set(p, 8, 8, 12, 255);
                  else if (fromEdge < 64)
                    Set(p, 150, 120, 60, 255);
                  else
                    Set(p, 0, 0, 0, 0);
                });
  ok &= Paint(cur / "cur_def.png", 32, 32, Arrow(240, 240, 240, -1));
  ok &= Paint(cur / "cur_vzat.png", 32, 32, Arrow(250, 200, 60, -1));
  // Four cells side by side; x / 32 picks the frame, so the ring widens from cell to cell.
  ok &= Paint(cur / "cur_click.png", 128, 32, [](int x, int y, uint8_t* p) { Arrow(120, 220, 120, x / 32)(x, y, p); });
  ok &= Paint(cur / "hint_back.png", 64, 32, [](int x, int y, uint8_t* p) {
    const bool edge = x < 2 || y < 2 || x > 61 || y > 29;
    Set(p, edge ? 200 : 30, edge ? 170 : 25, edge ? 100 : 20, 220);
  });
  ok &= WriteDemoMiniGame(demoFolder);
  return ok;
}
