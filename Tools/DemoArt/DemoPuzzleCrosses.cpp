// The rotating crosses (Data/Level/Back_27_MG1.xml): three bronze crosses
// in a row, each with a gear at its heart, carrying eight chips of four
// colours; neighbouring crosses share two places. Each column of two places
// is ringed in the colour (and marked with the shape) of the chips it wants.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "DemoPuzzleKit.h"

namespace {

using demokit::Put;
using demokit::SColour;
constexpr float kPi = std::numbers::pi_v<float>;
// The row of crosses is centred at z = 60 and the places lie 120 above and below it, so at z = 180
// and z = -60.
constexpr float kCz = 60, kHalf = 120, kChip = 96, kGear = 104;

const SColour kColours[4] = {
    {0.88f, 0.2f, 0.18f, 1}, {0.2f, 0.72f, 0.3f, 1}, {0.22f, 0.45f, 0.92f, 1}, {0.95f, 0.78f, 0.2f, 1}};

// Cross c, from 0, stands midway between columns c and c + 1. Cross 1 at x = 0 lies between x =
// -120 and x = 120, so it reaches places 2 to 5.
float CrossX(int c) { return -240.0f + 240.0f * static_cast<float>(c); }
// Place 2k stands above place 2k + 1, in column k.
void Place(int p, float& x, float& z) {
  // The integer division pairs the places: p = 5 gives column 2, so x = 120, and being odd it
  // takes the lower z, -60.
  x = -360.0f + 240.0f * static_cast<float>(p / 2);
  z = kCz + (p % 2 == 0 ? kHalf : -kHalf);
}

// The shape of colour k inside a disc, u and v about the centre (-0.5..0.5).
bool Shape(int k, float u, float v, float size) {
  switch (k) {
    case 0:
      return std::hypot(u, v) < size;
    case 1:
      return std::max(std::fabs(u), std::fabs(v)) < size * 0.85f;
    case 2:
      // v grows downwards, so the triangle stands on its point: widest at v = -size, closing to
      // nothing at v = 0.7 * size.
      return v < size * 0.7f && v > -size && std::fabs(u) < (size * 0.7f - v) * 0.6f;
    default:
      return std::fabs(u) + std::fabs(v) < size * 1.15f;
  }
}

demoart::Painter ChipPainter(int colour) {
  return [colour](float u, float v, uint8_t* p) {
    const float d = std::hypot(u - 0.5f, v - 0.5f);
    if (d > 0.48f) return Put(p, {});
    SColour c = d > 0.43f ? SColour{0.15f, 0.1f, 0.05f, 1} : demokit::Shade(kColours[colour], 1.0f - d * 0.5f);
    if (Shape(colour, u - 0.5f, v - 0.5f, 0.2f)) c = {0.98f, 0.96f, 0.9f, 1};
    Put(p, c);
  };
}

// A cross: two bronze arms on the diagonals reaching the four places.
demoart::Painter CrossPainter(bool shadow) {
  return [shadow](float u, float v, uint8_t* p) {
    const float x = u - 0.5f, y = v - 0.5f;
    // These are the distances from the two diagonals. The smaller one tells how far the point is
    // from the middle of the nearer arm.
    const float d1 = std::fabs(x - y) / std::sqrt(2.0f), d2 = std::fabs(x + y) / std::sqrt(2.0f);
    const float arm = std::min(d1, d2);
    if (arm > 0.06f || std::hypot(x, y) > 0.5f) return Put(p, {});
    if (shadow) return Put(p, {0, 0, 0, 0.35f});
    Put(p, arm > 0.045f ? SColour{0.35f, 0.22f, 0.1f, 1} : SColour{0.72f, 0.5f, 0.25f, 1});
  };
}

demoart::Painter GearPainter(bool shadow) {
  return [shadow](float u, float v, uint8_t* p) {
    const float x = u - 0.5f, y = v - 0.5f, d = std::hypot(x, y), a = std::atan2(y, x);
    // Ten teeth: each 36 degree step has 18 degrees reaching 0.48 and 18 cut back to 0.4. atan2
    // can be negative, and fmod keeps the sign, so without the added full turn half of the gear
    // would have no gaps.
    const float rim = std::fmod(a + 2 * kPi, 2 * kPi / 10) < kPi / 10 ? 0.48f : 0.4f;
    if (d > rim) return Put(p, {});
    if (shadow) return Put(p, {0, 0, 0, 0.35f});
    SColour c{0.6f, 0.6f, 0.62f, 1};
    if (d < 0.3f) c = {0.75f, 0.75f, 0.78f, 1};
    if (d < 0.1f) c = {0.3f, 0.3f, 0.32f, 1};
    if (std::fabs(y) < 0.03f && d < 0.28f) c = {0.35f, 0.35f, 0.38f, 1};  // a notch that shows the turn
    Put(p, c);
  };
}

demoart::Painter GlowPainter(SColour colour) {
  return [colour](float u, float v, uint8_t* p) {
    const float d = std::hypot(u - 0.5f, v - 0.5f);
    SColour c = colour;
    // The two ramps multiply into a soft ring, clear inside 0.3 and beyond 0.5. At d = 0.4 they
    // give 0.5 * 0.6, so the ring peaks at about 0.3 of the colour's alpha and leaves the middle
    // uncovered.
    c.a = colour.a * std::clamp((0.5f - d) * 5.0f, 0.0f, 1.0f) * std::clamp((d - 0.3f) * 6.0f, 0.0f, 1.0f);
    Put(p, c);
  };
}

}  // namespace

bool WriteDemoPuzzleCrosses(const std::string& demoFolder) {
  const std::filesystem::path root = demoFolder;
  const std::string tex = "Data/Textures/puzzle_crosses_";
  // &= does not short-circuit, so a failed picture does not stop the later ones from being tried,
  // but the result stays false.
  bool ok = true;
  ok &= demoart::Png(root / (tex + "back.png"), 640, 480, [](float u, float v, uint8_t* p) {
    const float x = (u - 0.5f) * 1280, z = (0.5f - v) * 960;
    SColour c{0.2f + 0.03f * std::sin(z * 0.03f), 0.17f, 0.14f, 1};
    for (int k = 0; k < 4; ++k) {
      float px = 0, pz = 0;
      Place(2 * k, px, pz);
      // The column's frame in its colour, round both its places.
      const float dx = std::fabs(x - px), dz = std::fabs(z - kCz);
      // dz is measured from the middle of the column, so one rectangle encloses both places. The
      // band is 10 wide, from 62 to 72 out in x.
      if (dx < 72 && dz < kHalf + 72 && (dx > 62 || dz > kHalf + 62)) c = kColours[k];
      for (const float sz : {pz, pz - 2 * kHalf}) {
        const float d = std::hypot(x - px, z - sz);
        // The socket's radius is about 54 and a chip's painted disc about 46, so a dark rim still
        // shows round a chip.
        if (d < kChip * 0.56f) c = {0.1f, 0.08f, 0.07f, 1};
        // z grows upwards but a picture's v downwards. Taking sz - z keeps the mark the same way
        // up and the same size as on the chip.
        if (d < kChip * 0.56f && Shape(k, (x - px) / kChip, (sz - z) / kChip, 0.2f))
          c = demokit::Shade(kColours[k], 0.5f);
      }
    }
    Put(p, c);
  });
  std::vector<demoart::SNode> models = {
      {"B_Back", 0, 0, 0, {demoart::QuadPart(1280, 960, tex + "back.png", "MT_BACK")}}};
  std::vector<demoart::SNode> clicks;
  ok &= demoart::Png(root / (tex + "cross.png"), 200, 200, CrossPainter(false));
  ok &= demoart::Png(root / (tex + "cross_shadow.png"), 100, 100, CrossPainter(true));
  ok &= demoart::Png(root / (tex + "gear.png"), 104, 104, GearPainter(false));
  ok &= demoart::Png(root / (tex + "gear_shadow.png"), 52, 52, GearPainter(true));
  ok &= demoart::Png(root / (tex + "glow_centre.png"), 64, 64, GlowPainter({1, 0.9f, 0.5f, 0.45f}));
  ok &= demoart::Png(root / (tex + "glow_chip.png"), 64, 64, GlowPainter({1, 1, 0.85f, 1}));
  char name[32];
  // The places lie kHalf * sqrt(2), about 170, from the cross's centre. The extra 0.6 of a chip
  // carries each arm about 29 past that, so its end stays hidden under the chip.
  const float span = 2 * kHalf * std::sqrt(2.0f) + kChip * 0.6f;
  for (int c = 0; c < 3; ++c) {
    const float x = CrossX(c);
    // The offsets dx and dz come before y here, unlike in the node. The y values set the stacking:
    // cross 2, chips 4, gear 6, with each shadow half a step beneath its owner and shifted aside.
    auto add = [&](const char* format, float dx, float dz, float y, float size, const std::string& file) {
      std::snprintf(name, sizeof name, format, c + 1);
      models.push_back({name, x + dx, y, kCz + dz, {demoart::QuadPart(size, size, tex + file, "MT_ALPHA")}});
    };
    add("S_TenKresta_%02d", 8, -8, 1.5f, span, "cross_shadow.png");
    add("S_Krest_%02d", 0, 0, 2, span, "cross.png");
    add("S_TenShesterni_%02d", 6, -6, 5.5f, kGear, "gear_shadow.png");
    add("S_Shesternya_%02d", 0, 0, 6, kGear, "gear.png");
    add("S_EffectCentr_%02d", 0, 0, 6.5f, kGear * 1.5f, "glow_centre.png");
    // The gears are the only click targets in this scene; the chips get none. The number matches
    // that of the cross, from 01.
    std::snprintf(name, sizeof name, "T_Shesternya_%02d", c + 1);
    clicks.push_back({name, x, 6, kCz, {demoart::QuadPart(kGear, kGear)}});
  }
  for (int i = 0; i < 8; ++i) {
    float x = 0, z = 0;
    Place(i, x, z);
    const std::string file = tex + "chip_" + std::to_string(i / 2) + ".png";
    // The two chips of a colour share one picture, written at the even index before either uses
    // it: chips 4 and 5 both take chip_2.png. Chip i is placed on place i, so the models start
    // with every chip in the column of its own colour.
    if (i % 2 == 0) ok &= demoart::Png(root / file, 96, 96, ChipPainter(i / 2));
    std::snprintf(name, sizeof name, "S_Fishka_%02d", i + 1);
    models.push_back({name, x, 4, z, {demoart::QuadPart(kChip, kChip, file, "MT_ALPHA")}});
    std::snprintf(name, sizeof name, "S_EffectFishka_%02d", i + 1);
    models.push_back(
        {name, x, 4.5f, z, {demoart::QuadPart(kChip * 1.4f, kChip * 1.4f, tex + "glow_chip.png", "MT_ALPHA")}});
  }
  ok &= demokit::WriteModels(root, "puzzle_crosses", models, clicks);
  return ok;
}
