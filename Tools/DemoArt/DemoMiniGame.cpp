/*
 * Paints a 1024 x 768 picture by formula, one pixel at a time, and hands back the PNG writer's
 * result. The lettering is rendered once beforehand; the painter then tests shapes from front to
 * back, and the first hit colours the pixel and returns. The order of the tests is therefore the
 * layering: caption, keyhole, lock body, shackle, door.
 */
#include "DemoMiniGame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "DemoGltf.h"
#include "DemoLettering.h"

namespace {

// Clamps before the cast, so shading sums may leave 0..1; adding 0.5 rounds, so 0.5 gives 128.
uint8_t C(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

void Set(uint8_t* p, double r, double g, double b) { p[0] = C(r), p[1] = C(g), p[2] = C(b), p[3] = 255; }

// The shapes below use literal pixel positions, so a new size would not rescale them.
constexpr int kW = 1024, kH = 768;

}  // namespace

bool WriteDemoMiniGame(const std::string& demoFolder) {
  const std::filesystem::path file = std::filesystem::path(demoFolder) / "Data" / "Textures" / "mg_lock.png";
  // The frame's name above the lock, in the layout's pixels (1024 x 768).
  const std::vector<uint8_t> caption =
      demoart::LetteringRgba("The old lock", 600, 90, 64, {245, 225, 170}, {40, 22, 8}, 4);
  return demoart::Png(file, kW, kH, [&caption](float u, float v, uint8_t* p) {
    const double x = u * kW, y = v * kH;
    // The caption, under the buttons along the top edge.
    if (x >= 212 && x < 812 && y >= 90 && y < 180) {
      // The 600 is the lettering's row width and must match its size above: x 212, y 91 reads byte
      // 2400.
      const uint8_t* c = &caption[(static_cast<size_t>(y - 90) * 600 + static_cast<size_t>(x - 212)) * 4];
      if (c[3] > 0) {
        const double a = c[3] / 255.0;
        const double grain = 0.04 * std::sin(y * 0.09 + 3 * std::sin(x * 0.013));
        p[0] = C(a * c[0] / 255.0 + (1 - a) * (0.36 + grain));
        p[1] = C(a * c[1] / 255.0 + (1 - a) * (0.22 + grain));
        p[2] = C(a * c[2] / 255.0 + (1 - a) * (0.12 + grain));
        p[3] = 255;
        return;
      }
    }
    const double cx = x - 512, cy = y - 430;
    // The padlock's body: a rounded brass block with a keyhole.
    const double bx = std::abs(cx) - 150, by = std::abs(cy - 60) - 120;
    // Signed distance to the edge, negative inside, with corners rounded by 24. At cx 170, cy 60
    // it is 20 - 24 = -4, which falls in the 10-pixel rim.
    const double body = std::hypot(std::max(bx, 0.0), std::max(by, 0.0)) + std::min(std::max(bx, by), 0.0) - 24;
    const bool hole = std::hypot(cx, cy - 30) < 26 || (std::abs(cx) < 10 && cy > 30 && cy < 110);
    // The shackle: a thick steel arc over the body.
    const double ring = std::hypot(cx, cy + 90);
    const bool shackle = cy < -60 && ring > 90 && ring < 130;
    const bool legs = cy >= -60 && cy < -40 && std::abs(std::abs(cx) - 110) < 20;
    if (body < 0 && hole) return Set(p, 0.06, 0.04, 0.03);
    if (body < 0) {
      const double shine = 0.12 * std::cos((cx + cy) * 0.01);
      const double rim = body > -10 ? -0.15 : 0.0;
      return Set(p, 0.78 + shine + rim, 0.6 + shine + rim, 0.22 + rim);
    }
    if (shackle || legs) {
      // Brightest at mid-thickness, ring 110, fading to both edges so the arc looks round.
      const double shade = 0.15 * std::sin((ring - 90) / 40.0 * 3.14159);
      return Set(p, 0.55 + shade, 0.57 + shade, 0.6 + shade);
    }
    // The door: vertical planks with dark seams and iron studs.
    const int plank = static_cast<int>(x) / 128;
    const double px = std::fmod(x, 128.0);
    const double grain = 0.05 * std::sin(y * 0.05 + plank * 2.1 + 3 * std::sin(x * 0.03));
    if (px < 4) return Set(p, 0.14, 0.08, 0.04);
    // One stud per plank centre, at y 88, 344 and 600.
    const bool stud = std::hypot(std::fmod(x, 128.0) - 64, std::fmod(y + 40, 256.0) - 128) < 9;
    if (stud) return Set(p, 0.2, 0.2, 0.22);
    const double tone = 0.02 * (plank % 3);
    Set(p, 0.36 + grain + tone, 0.22 + grain + tone, 0.12 + grain);
  });
}
