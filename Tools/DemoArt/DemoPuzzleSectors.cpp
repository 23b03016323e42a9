// The rotating-sector rings (Data/Level/Back_33_MG2.xml and
// Back_32_MG2.xml): a ring of 18 sectors of 20 degrees round a board. The
// first twin shows a wheel of colours crossed by a white spiral, the second
// a sea ring with the numbers 1 to 18 in order, so a misplaced sector reads
// at a glance. Each sector is drawn at its home place on a node at the ring's
// centre facing +z, so the scene class turns it about the centre.
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "DemoPuzzleKit.h"

namespace {

using demokit::Put;
using demokit::SColour;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kCx = 0, kCz = 60, kR0 = 105, kR1 = 285, kSize = 590;
constexpr float kStep = kPi / 9;  // 20 degrees

// Slot k spans 20 degrees clockwise from the top.
float SlotMid(int k) { return kPi / 2 - kStep * (static_cast<float>(k) + 0.5f); }

SColour SpiralRing(float x, float z) {
  const float dx = x - kCx, dz = z - kCz, r = std::hypot(dx, dz);
  float a = std::atan2(dz, dx);  // -pi..pi
  // Clockwise turn from the top, 0..1.
  float t = (kPi / 2 - a) / (2 * kPi);
  t -= std::floor(t);
  SColour c = demokit::Hue(t, 0.75f, 0.95f);
  const float spiral = kR0 + 15 + t * (kR1 - kR0 - 30);
  if (std::fabs(r - spiral) < 9) c = {1, 1, 1, 1};
  return c;
}

SColour SeaRing(float x, float z, const std::vector<std::unique_ptr<demokit::CLabel>>& numbers) {
  const float dx = x - kCx, dz = z - kCz, r = std::hypot(dx, dz);
  SColour c{0.12f, 0.35f + 0.25f * (r - kR0) / (kR1 - kR0), 0.6f, 1};
  const float a = std::atan2(dz, dx);
  if (std::fabs(r - (kR0 + 30 + 12 * std::sin(a * 9))) < 5) c = {0.85f, 0.95f, 1, 1};
  for (int k = 0; k < 18; ++k) {
    const float mx = kCx + 215 * std::cos(SlotMid(k)), mz = kCz + 215 * std::sin(SlotMid(k));
    const float u = (x - mx) / 64 + 0.5f, v = 0.5f - (z - mz) / 48;
    if (u < 0 || u > 1 || v < 0 || v > 1) continue;
    c = demokit::Over(numbers[static_cast<size_t>(k)]->At(u, v), c);
  }
  return c;
}

bool WriteTwin(const std::filesystem::path& root, const std::string& twin, const std::string& board,
               const std::function<SColour(float, float)>& picture) {
  const std::string tex = "Data/Textures/puzzle_sectors" + twin + "_";
  bool ok = true;
  ok &= demoart::Png(root / (tex + "back.png"), 320, 240, [](float u, float v, uint8_t* p) {
    Put(p, {0.1f + 0.05f * v, 0.12f, 0.16f + 0.04f * u, 1});
  });
  ok &= demoart::Png(root / (tex + "board.png"), 330, 330, [](float u, float v, uint8_t* p) {
    const float r = std::hypot(u - 0.5f, v - 0.5f) * 630;
    if (r > 315) return Put(p, {});
    SColour c{0.42f, 0.3f, 0.18f, 1};
    if (r > 303 || (r < kR0 && r > kR0 - 10)) c = {0.25f, 0.16f, 0.08f, 1};
    if (r < 40) c = {0.8f, 0.65f, 0.3f, 1};
    Put(p, c);
  });
  std::vector<demoart::SNode> models = {
      {"B_Back", 0, 0, 0, {demoart::QuadPart(1280, 960, tex + "back.png", "MT_BACK")}},
      {board, kCx, 1, kCz, {demoart::QuadPart(630, 630, tex + "board.png", "MT_ALPHA")}}};
  std::vector<demoart::SNode> clicks;
  const float turn = kPi / 2;  // authored facing +z: the class's home angle
  for (int k = 0; k < 18; ++k) {
    const float a0 = SlotMid(k) - kStep / 2, a1 = SlotMid(k) + kStep / 2;
    char number[8];
    std::snprintf(number, sizeof number, "%02d", k + 1);
    for (const bool lit : {false, true}) {
      const std::string name = std::string(lit ? "S_SelPazl_" : "S_Pazl_") + number;
      const std::string file = tex + name + ".png";
      ok &= demoart::Png(root / file, 310, 310, [=, &picture](float u, float v, uint8_t* p) {
        const float x = kCx + (u - 0.5f) * kSize, z = kCz + (0.5f - v) * kSize;
        if (!demokit::InWedge(x, z, kCx, kCz, kR0, kR1, a0, a1, 1.5f)) return Put(p, {});
        if (!lit) return Put(p, picture(x, z));
        const bool rim = !demokit::InWedge(x, z, kCx, kCz, kR0, kR1, a0, a1, 8.0f);
        Put(p, rim ? SColour{1, 1, 0.8f, 1} : SColour{1, 1, 1, 0.2f});
      });
      demoart::SNode node{
          name, kCx, lit ? 3.0f : 2.0f, kCz, {demokit::TurnedQuadPart(0, 0, kSize, kSize, turn, file, "MT_ALPHA")}};
      node.turn = turn;
      models.push_back(node);
    }
    demoart::SNode click{std::string("T_Pazl_") + number, kCx, 2, kCz, {demokit::WedgePart(kR0, kR1, a0, a1, turn)}};
    click.turn = turn;
    clicks.push_back(click);
  }
  ok &= demokit::WriteModels(root, "puzzle_sectors" + twin, models, clicks);
  return ok;
}

}  // namespace

bool WriteDemoPuzzleSectors(const std::string& demoFolder) {
  const std::filesystem::path root = demoFolder;
  std::vector<std::unique_ptr<demokit::CLabel>> numbers;
  for (int k = 1; k <= 18; ++k)
    numbers.push_back(std::make_unique<demokit::CLabel>(std::to_string(k), 64, 48, 36, demoart::SRgb{255, 220, 120},
                                                        demoart::SRgb{20, 30, 60}));
  bool ok = WriteTwin(root, "33", "S_MG2Back33", SpiralRing);
  ok &= WriteTwin(root, "32", "S_MG2Back32", [&numbers](float x, float z) { return SeaRing(x, z, numbers); });
  return ok;
}
