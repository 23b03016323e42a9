// The stone floor (Data/Level/Back_08_MG.xml): twelve stones, each a red
// stone with its shadow and a green one in the same place, and the scroll
// that shows the pattern (clicking it learns the pattern).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DemoGallery.h"

namespace {

using demoart::Painter;
using demoart::SetRgba;

// One entry per stone in row order from the top left, 1 for green: entry n - 1 belongs to stone n,
// so stones 1, 4, 6, 7, 10 and 11 are green.
const int kSolution[12] = {1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0};

void Floor(float u, float v, uint8_t* p) {
  // Eight by six tiles over the 1280 by 960 floor make each tile 160 units square.
  const float cu = std::fmod(u * 8.0f, 1.0f), cv = std::fmod(v * 6.0f, 1.0f);
  const bool joint = cu < 0.03f || cv < 0.04f;
  const float tone = 0.36f + 0.04f * std::sin(u * 31.0f) * std::sin(v * 23.0f);
  SetRgba(p, joint ? 0.2f : tone, joint ? 0.19f : tone * 0.95f, joint ? 0.18f : tone * 0.85f);
}

Painter Stone(float r, float g, float b) {
  // Captures the colour by value, because the painter is called after Stone has returned.
  return [=](float u, float v, uint8_t* p) {
    const float d = std::hypot(u - 0.5f, (v - 0.5f) * 1.1f) * 2.0f;
    if (d > 1.0f) return SetRgba(p, 0, 0, 0, 0);
    const float light = 1.0f - 0.35f * std::hypot(u - 0.35f, v - 0.3f);
    const float rim = d > 0.88f ? 0.5f : 1.0f;
    SetRgba(p, r * light * rim, g * light * rim, b * light * rim);
  };
}

void Shadow(float u, float v, uint8_t* p) {
  const float d = std::hypot(u - 0.5f, (v - 0.5f) * 1.1f) * 2.0f;
  // Same outline as Stone; the alpha fades from 0.45 at the centre to nothing at the rim.
  SetRgba(p, 0, 0, 0, d < 1.0f ? 0.45f * (1.0f - d * d) : 0.0f);
}

// The scroll with the twelve dots of the pattern.
void Scroll(float u, float v, uint8_t* p) {
  if (u < 0.04f || u > 0.96f) return SetRgba(p, 0.55f, 0.38f, 0.2f);
  SetRgba(p, 0.93f, 0.87f, 0.72f);
  // The cast truncates toward zero, so the left and top margins also give column or row 0; they
  // lie too far from any dot's centre to be painted. The right and bottom margins give 4 or 3 and
  // return below, which keeps the kSolution index within 0..11.
  const int col = static_cast<int>((u - 0.1f) / 0.8f * 4.0f), row = static_cast<int>((v - 0.1f) / 0.8f * 3.0f);
  if (col < 0 || col > 3 || row < 0 || row > 2) return;
  const float cu = 0.1f + (static_cast<float>(col) + 0.5f) * 0.2f,
              cv = 0.1f + (static_cast<float>(row) + 0.5f) * 0.8f / 3.0f;
  if (std::hypot((u - cu) * 1.6f, v - cv) < 0.09f) {
    const bool green = kSolution[row * 4 + col] != 0;
    SetRgba(p, green ? 0.15f : 0.8f, green ? 0.65f : 0.12f, green ? 0.2f : 0.1f);
  }
}

}  // namespace

bool WriteDemoPuzzleStones(const std::string& demoFolder) {
  std::vector<demoart::SGalleryObject> objects;
  constexpr float kSize = 130;
  for (int n = 1; n <= 12; ++n) {
    // Four to a row, left to right and downwards, matching kSolution: stone 7 has column 2 and row
    // 1, so x = 20 and z = 70.
    const float x = -300.0f + 160.0f * static_cast<float>((n - 1) % 4);
    const float z = 230.0f - 160.0f * static_cast<float>((n - 1) / 4);
    char red[32], shadow[32], green[32], click[32];
    std::snprintf(red, sizeof red, "S_Red_%02d", n);
    std::snprintf(shadow, sizeof shadow, "ten_Red_%02d", n);
    std::snprintf(green, sizeof green, "S_Green_%02d", n);
    std::snprintf(click, sizeof click, "T_Kamen_%02d", n);
    // Heights 4, 5 and 6 stack shadow, red and green; only the red entry names a click mesh, so
    // each stone has one.
    objects.push_back({shadow, "", x + 10, 4, z - 10, kSize, kSize, Shadow});
    objects.push_back({red, click, x, 5, z, kSize, kSize, Stone(0.85f, 0.18f, 0.14f)});
    objects.push_back({green, "", x, 6, z, kSize, kSize, Stone(0.2f, 0.75f, 0.25f)});
  }
  objects.push_back({"S_Pattern", "T_Pattern", 420, 5, -200, 160, 120, Scroll});
  return demoart::WriteGalleryScene(demoFolder, "back_08_mg", 1280, 960, Floor, objects);
}
