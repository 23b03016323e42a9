// The grape panel (Data/Level/Back_42MG1.xml): ten grape buttons on a
// carved board, each painted up (a full, bright bunch) and down (pressed
// into the board, darker), and the plaque over the board that shows the
// pattern: a dark dot for a button that must be down.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DemoGallery.h"

namespace {

using demoart::Painter;
using demoart::SetRgba;

// Buttons 1..10: down but for 6, 8 and 10.
const int kDown[10] = {1, 1, 1, 1, 1, 0, 1, 0, 1, 0};

void Wall(float u, float v, uint8_t* p) {
  const float vine = 0.5f + 0.5f * std::sin(u * 40.0f + std::sin(v * 9.0f) * 3.0f);
  SetRgba(p, 0.32f + 0.05f * vine, 0.27f + 0.04f * vine, 0.2f);
}

void Board(float u, float v, uint8_t* p) {
  const float edge = std::min({u, v, 1 - u, 1 - v});
  if (edge < 0.025f) return SetRgba(p, 0.25f, 0.14f, 0.06f);
  const float grain = 0.5f + 0.5f * std::sin(v * 90.0f + std::sin(u * 7.0f) * 4.0f);
  SetRgba(p, 0.55f + 0.06f * grain, 0.36f + 0.04f * grain, 0.18f);
}

// A bunch of grapes: berries in a triangle under a leaf. "down" paints it
// pressed in: darker, a shadow ring round it.
Painter Grapes(bool down) {
  return [down](float u, float v, uint8_t* p) {
    SetRgba(p, 0, 0, 0, 0);
    const float d = std::hypot(u - 0.5f, v - 0.5f);
    if (down && d < 0.49f) SetRgba(p, 0.12f, 0.06f, 0.02f, 0.55f);
    // The leaf on top.
    if (std::hypot((u - 0.5f) * 1.6f, v - 0.16f) < 0.13f) {
      const float shade = down ? 0.55f : 1.0f;
      return SetRgba(p, 0.2f * shade, 0.6f * shade, 0.2f * shade);
    }
    // Rows of 4, 3, 2, 1 berries.
    const int rows[4] = {4, 3, 2, 1};
    const float r = 0.09f;
    for (int row = 0; row < 4; ++row)
      for (int i = 0; i < rows[row]; ++i) {
        const float cu = 0.5f + (static_cast<float>(i) - (rows[row] - 1) / 2.0f) * 2.0f * r;
        const float cv = 0.33f + static_cast<float>(row) * 1.75f * r;
        const float b = std::hypot(u - cu, v - cv);
        if (b > r) continue;
        const float light = 1.0f - 0.8f * std::hypot(u - (cu - r * 0.35f), v - (cv - r * 0.35f)) / r;
        const float shade = down ? 0.45f : 1.0f;
        const float glow = std::max(0.0f, light) * 0.35f;
        return SetRgba(p, (0.5f + glow) * shade, (0.12f + glow * 0.5f) * shade, (0.6f + glow) * shade);
      }
  };
}

// The plaque: ten dots in two rows, dark for down, light for up.
void Plaque(float u, float v, uint8_t* p) {
  const float edge = std::min({u, v, 1 - u, 1 - v});
  if (edge < 0.05f) return SetRgba(p, 0.45f, 0.35f, 0.12f);
  SetRgba(p, 0.92f, 0.86f, 0.66f);
  const int col = static_cast<int>(u * 5.0f), row = v < 0.5f ? 0 : 1;
  const float cu = (static_cast<float>(col) + 0.5f) / 5.0f, cv = row == 0 ? 0.3f : 0.7f;
  if (std::hypot((u - cu) * 5.0f, (v - cv) * 2.2f) < 0.24f) {
    const bool down = kDown[row * 5 + col] != 0;
    if (down) return SetRgba(p, 0.3f, 0.08f, 0.35f);
    if (std::hypot((u - cu) * 5.0f, (v - cv) * 2.2f) > 0.17f) SetRgba(p, 0.3f, 0.08f, 0.35f);
  }
}

}  // namespace

bool WriteDemoPuzzleGrapes(const std::string& demoFolder) {
  std::vector<demoart::SGalleryObject> objects;
  objects.push_back({"WS_Back", "", 0, 2, -40, 760, 420, Board});
  objects.push_back({"S_B42Plaque", "", 0, 3, 270, 400, 130, Plaque});
  for (int n = 1; n <= 10; ++n) {
    const float x = -280.0f + 140.0f * static_cast<float>((n - 1) % 5);
    const float z = n <= 5 ? 50.0f : -130.0f;
    char up[32], down[32], area[32];
    std::snprintf(up, sizeof up, "S_B42MGStatKn_%02d", n);
    std::snprintf(down, sizeof down, "S_B42MGNajataKn_%02d", n);
    std::snprintf(area, sizeof area, "TM_B42Kn_%02d", n);
    objects.push_back({up, area, x, 5, z, 130, 150, Grapes(false)});
    objects.push_back({down, "", x, 5, z, 130, 150, Grapes(true)});
  }
  return demoart::WriteGalleryScene(demoFolder, "back_42mg1", 1280, 960, Wall, objects);
}
