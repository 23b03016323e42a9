// The ring picture swap (Data/Level/Back_36_MG.xml): a round picture, a
// wheel of colours under a five-pointed star, cut into three rings of
// 8, 6 and 3 pieces. Each piece is drawn at its home place with its node on
// the picture's centre, so the scene class turns it about the centre; thin
// dark seams show where the pieces part.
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
constexpr float kCx = 0, kCz = 40, kSize = 600;
const float kRadii[4] = {0, 95, 190, 290};

struct SRingInfo {
  int first, count, inner;  // the first piece number, pieces, index of the inner radius
};
const SRingInfo kRingInfo[3] = {{11, 8, 2}, {5, 6, 1}, {2, 3, 0}};

// The whole picture at (x, z) about its centre.
SColour Picture(float x, float z) {
  const float dx = x - kCx, dz = z - kCz, r = std::hypot(dx, dz);
  const float a = std::atan2(dz, dx);
  SColour c = demokit::Hue(a / (2 * kPi), 0.55f + 0.4f * r / kRadii[3], 0.95f - 0.25f * r / kRadii[3]);
  // A five-pointed star whose points cross every ring: no two pieces of a
  // ring show the same part of it.
  const float star = 80 + 200 * std::pow(std::max(0.0f, std::cos(5 * (a - kPi / 2))), 3.0f);
  if (r < star && r > star - 16) c = {0.98f, 0.96f, 0.9f, 1};
  if (r < 34) c = {0.95f, 0.8f, 0.25f, 1};
  // An arrow pointing up through the rings.
  if (std::fabs(dx) < 9 && dz > 30 && dz < 250) c = {0.15f, 0.1f, 0.3f, 1};
  if (dz > 250 && dz < 285 && std::fabs(dx) < (285 - dz) * 0.7f) c = {0.15f, 0.1f, 0.3f, 1};
  return c;
}

}  // namespace

bool WriteDemoPuzzleRingSwap(const std::string& demoFolder) {
  const std::filesystem::path root = demoFolder;
  const std::string tex = "Data/Textures/puzzle_ringswap_";
  bool ok = true;
  ok &= demoart::Png(root / (tex + "back.png"), 320, 240, [](float u, float v, uint8_t* p) {
    Put(p, {0.16f + 0.04f * v, 0.12f + 0.03f * u, 0.2f, 1});
  });
  ok &= demoart::Png(root / (tex + "board.png"), 330, 330, [](float u, float v, uint8_t* p) {
    const float r = std::hypot(u - 0.5f, v - 0.5f) * 660;
    if (r > 330) return Put(p, {});
    Put(p, r > 318 ? SColour{0.25f, 0.15f, 0.08f, 1} : SColour{0.45f, 0.3f, 0.16f, 1});
  });
  std::vector<demoart::SNode> models = {
      {"B_Back", 0, 0, 0, {demoart::QuadPart(1280, 960, tex + "back.png", "MT_BACK")}},
      {"S_Podlojka", kCx, 1, kCz, {demoart::QuadPart(660, 660, tex + "board.png", "MT_ALPHA")}}};
  std::vector<demoart::SNode> clicks;
  for (const SRingInfo& ring : kRingInfo) {
    const float r0 = kRadii[ring.inner], r1 = kRadii[ring.inner + 1], span = 2 * kPi / static_cast<float>(ring.count);
    for (int i = 0; i < ring.count; ++i) {
      // Index i stands clockwise from the top.
      const float mid = kPi / 2 - static_cast<float>(i) * span, a0 = mid - span / 2, a1 = mid + span / 2;
      char number[8];
      std::snprintf(number, sizeof number, "%02d", ring.first + i);
      for (const bool lit : {false, true}) {
        const std::string name = std::string(lit ? "S_SelPazl_" : "S_Pazl_") + number;
        const std::string file = tex + name + ".png";
        ok &= demoart::Png(root / file, 300, 300, [=](float u, float v, uint8_t* p) {
          const float x = kCx + (u - 0.5f) * kSize, z = kCz + (0.5f - v) * kSize;
          if (!demokit::InWedge(x, z, kCx, kCz, r0, r1, a0, a1, 2.0f)) return Put(p, {});
          if (!lit) return Put(p, Picture(x, z));
          // The lit look: a bright rim inside the piece, the rest lightly veiled.
          const bool rim = !demokit::InWedge(x, z, kCx, kCz, r0, r1, a0, a1, 9.0f);
          Put(p, rim ? SColour{1, 1, 0.85f, 1} : SColour{1, 1, 1, 0.25f});
        });
        models.push_back({name, kCx, lit ? 3.0f : 2.0f, kCz, {demoart::QuadPart(kSize, kSize, file, "MT_ALPHA")}});
      }
      clicks.push_back({std::string("T_Pazl_") + number, kCx, 2, kCz, {demokit::WedgePart(r0 + 2, r1 - 2, a0, a1, 0)}});
    }
  }
  ok &= demokit::WriteModels(root, "puzzle_ringswap", models, clicks);
  return ok;
}
