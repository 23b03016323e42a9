// The ruby rotation (Data/Level/Back_18_MG9.xml): seven chips on a
// hexagonal board, one in the centre and six round it, and six rubies
// between them. Every chip shows its two colours (the centre one all six)
// and its number; a ray of light joins a ruby to a chip wherever the colours
// of the chip, the ruby and the ruby's side agree.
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
constexpr float kCx = 0, kCz = 50, kRing = 175, kRubyRing = 290, kChip = 100, kRuby = 84;

// The six colours, one a bit of the masks.
const SColour kColours[6] = {{0.9f, 0.15f, 0.12f, 1}, {0.98f, 0.55f, 0.1f, 1}, {0.98f, 0.9f, 0.2f, 1},
                             {0.2f, 0.75f, 0.25f, 1}, {0.2f, 0.45f, 0.95f, 1}, {0.6f, 0.25f, 0.85f, 1}};
const int kChipMask[7] = {63, 12, 24, 48, 33, 3, 6};
// Each ruby's places, slots 0 to 2, as the class has them.
const int kRubyPlaces[6][3] = {{2, 0, 1}, {2, 3, 0}, {3, 4, 0}, {0, 4, 5}, {0, 5, 6}, {1, 0, 6}};

void Place(int k, float& x, float& z) {
  if (k == 0) {
    x = kCx;
    z = kCz;
    return;
  }
  const float a = kPi / 2 - static_cast<float>(k - 1) * kPi / 3;
  x = kCx + kRing * std::cos(a);
  z = kCz + kRing * std::sin(a);
}

void Ruby(int r, float& x, float& z) {
  const float a = kPi / 2 - static_cast<float>(r) * kPi / 3 - kPi / 6;
  x = kCx + kRubyRing * std::cos(a);
  z = kCz + kRubyRing * std::sin(a);
}

// A chip: its colours as slices of a disc round its number.
demoart::Painter Chip(int chip, const demokit::CLabel& label) {
  return [chip, &label](float u, float v, uint8_t* p) {
    const float d = std::hypot(u - 0.5f, v - 0.5f);
    if (d > 0.48f) return Put(p, {});
    if (d > 0.44f) return Put(p, {0.15f, 0.1f, 0.05f, 1});
    std::vector<int> bits;
    for (int b = 0; b < 6; ++b)
      if (kChipMask[chip] & (1 << b)) bits.push_back(b);
    float a = std::atan2(0.5f - v, u - 0.5f) / (2 * kPi) + 0.25f;
    a -= std::floor(a);
    SColour c = kColours[bits[std::min(bits.size() - 1, static_cast<size_t>(a * static_cast<float>(bits.size())))]];
    if (d < 0.24f) c = {0.96f, 0.93f, 0.85f, 1};
    Put(p, demokit::Over(label.At(u, v), c));
  };
}

demoart::Painter Gem(float shade) {
  return [shade](float u, float v, uint8_t* p) {
    const float x = std::fabs(u - 0.5f), y = std::fabs(v - 0.5f);
    if (x + y > 0.46f) return Put(p, {});
    SColour c{0.85f * shade, 0.08f * shade, 0.15f * shade, 1};
    if (x + y > 0.4f)
      c = {0.55f * shade, 0.4f * shade, 0.15f * shade, 1};
    else if (x + y < 0.16f)
      c = {1.0f * shade, 0.45f * shade, 0.5f * shade, 1};
    Put(p, c);
  };
}

demoart::Painter Halo(SColour colour) {
  return [colour](float u, float v, uint8_t* p) {
    const float d = std::hypot(u - 0.5f, v - 0.5f);
    SColour c = colour;
    c.a = std::clamp((0.5f - d) * 4.0f, 0.0f, 1.0f) * std::clamp((d - 0.28f) * 6.0f, 0.0f, 1.0f);
    Put(p, c);
  };
}

}  // namespace

bool WriteDemoPuzzleRubies(const std::string& demoFolder) {
  const std::filesystem::path root = demoFolder;
  const std::string tex = "Data/Textures/puzzle_rubies_";
  bool ok = true;
  ok &= demoart::Png(root / (tex + "back.png"), 320, 240, [](float u, float v, uint8_t* p) {
    Put(p, {0.12f + 0.04f * v, 0.08f, 0.12f + 0.05f * u, 1});
  });
  // The board: a hexagon of dark stone with the chips' sockets and faint
  // tracks from each ruby to its three places.
  ok &= demoart::Png(root / (tex + "board.png"), 400, 400, [](float u, float v, uint8_t* p) {
    const float x = kCx + (u - 0.5f) * 800, z = kCz + (0.5f - v) * 800;
    const float a = std::atan2(z - kCz, x - kCx), r = std::hypot(x - kCx, z - kCz);
    const float hex = 325 * std::cos(kPi / 6) / std::cos(std::fmod(a + 2 * kPi + kPi / 6, kPi / 3) - kPi / 6);
    if (r > hex) return Put(p, {});
    SColour c = r > hex - 12 ? SColour{0.55f, 0.42f, 0.2f, 1} : SColour{0.22f, 0.2f, 0.26f, 1};
    for (int k = 0; k < 7; ++k) {
      float px = 0, pz = 0;
      Place(k, px, pz);
      const float d = std::hypot(x - px, z - pz);
      if (d < kChip * 0.56f) c = d > kChip * 0.5f ? SColour{0.5f, 0.45f, 0.5f, 1} : SColour{0.12f, 0.1f, 0.14f, 1};
    }
    for (int r0 = 0; r0 < 6; ++r0) {
      float rx = 0, rz = 0;
      Ruby(r0, rx, rz);
      if (std::hypot(x - rx, z - rz) < kRuby * 0.6f) c = {0.35f, 0.3f, 0.2f, 1};
    }
    Put(p, c);
  });
  std::vector<demoart::SNode> models = {
      {"B_Back", 0, 0, 0, {demoart::QuadPart(1280, 960, tex + "back.png", "MT_BACK")}},
      {"A_PuhLetaet_01", kCx, 1, kCz, {demoart::QuadPart(800, 800, tex + "board.png", "MT_ALPHA")}}};
  std::vector<demoart::SNode> clicks;
  ok &= demoart::Png(root / (tex + "halo_chip.png"), 64, 64, Halo({1, 1, 0.8f, 1}));
  ok &= demoart::Png(root / (tex + "halo_ruby.png"), 64, 64, Halo({1, 0.5f, 0.5f, 1}));
  ok &= demoart::Png(root / (tex + "ray.png"), 64, 16, [](float, float v, uint8_t* p) {
    Put(p, {1, 0.95f, 0.6f, std::clamp(1.0f - std::fabs(v - 0.5f) * 2.2f, 0.0f, 1.0f)});
  });
  ok &= demoart::Png(root / (tex + "gem.png"), 84, 84, Gem(1.0f));
  ok &= demoart::Png(root / (tex + "gem_down.png"), 84, 84, Gem(0.6f));
  char name[32];
  for (int k = 0; k < 7; ++k) {
    float x = 0, z = 0;
    Place(k, x, z);
    const demokit::CLabel label(std::to_string(k + 1), 100, 100, 40, {40, 30, 20}, {250, 245, 230});
    const std::string file = tex + "chip_" + std::to_string(k + 1) + ".png";
    ok &= demoart::Png(root / file, 100, 100, Chip(k, label));
    std::snprintf(name, sizeof name, "A_fishka_%02d", k + 1);
    models.push_back({name, x, 4, z, {demoart::QuadPart(kChip, kChip, file, "MT_ALPHA")}});
    std::snprintf(name, sizeof name, "A_zasvetFishka_%02d", k + 1);
    models.push_back(
        {name, x, 3, z, {demoart::QuadPart(kChip * 1.35f, kChip * 1.35f, tex + "halo_chip.png", "MT_ALPHA")}});
  }
  for (int r = 0; r < 6; ++r) {
    float x = 0, z = 0;
    Ruby(r, x, z);
    std::snprintf(name, sizeof name, "A_zasvetRubin_%02d", r + 1);
    models.push_back(
        {name, x, 3, z, {demoart::QuadPart(kRuby * 1.5f, kRuby * 1.5f, tex + "halo_ruby.png", "MT_ALPHA")}});
    std::snprintf(name, sizeof name, "S_rubinNajat_%02d", r + 1);
    models.push_back({name, x, 4, z, {demoart::QuadPart(kRuby, kRuby, tex + "gem_down.png", "MT_ALPHA")}});
    std::snprintf(name, sizeof name, "S_rubin_%02d", r + 1);
    models.push_back({name, x, 4, z, {demoart::QuadPart(kRuby, kRuby, tex + "gem.png", "MT_ALPHA")}});
    std::snprintf(name, sizeof name, "TM_MG9rubin%d", r + 1);
    clicks.push_back({name, x, 4, z, {demoart::QuadPart(kRuby, kRuby)}});
  }
  // Ray i joins ruby i / 3 to the place of its slot i mod 3, from the gem's
  // rim to the chip's rim.
  for (int i = 0; i < 18; ++i) {
    float rx = 0, rz = 0, px = 0, pz = 0;
    Ruby(i / 3, rx, rz);
    Place(kRubyPlaces[i / 3][i % 3], px, pz);
    const float dx = px - rx, dz = pz - rz, len = std::hypot(dx, dz);
    const float s0 = kRuby * 0.45f / len, s1 = 1 - kChip * 0.5f / len;
    std::snprintf(name, sizeof name, "A_luch_%02d", i + 1);
    models.push_back(
        {name,
         0,
         5,
         0,
         {demokit::BarPart(rx + dx * s0, rz + dz * s0, rx + dx * s1, rz + dz * s1, 12, tex + "ray.png", "MT_ALPHA")}});
  }
  ok &= demokit::WriteModels(root, "puzzle_rubies", models, clicks);
  return ok;
}
