// Pieces the gallery's scene rooms share.
#include "DemoSceneParts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "DemoLettering.h"

namespace demoart {

// A sign or a label: the lettering in "fill" on a board (or on nothing when
// "board" is off), sampled from a mask painted once.
Painter Label(const std::string& text, int w, int h, float r, float g, float b, bool board) {
  auto mask = std::make_shared<std::vector<uint8_t>>();
  demoart::Lettering(text, w - 16, h - 10, static_cast<float>(h) * 0.55f, *mask);
  return [=](float u, float v, uint8_t* p) {
    if (board) {
      const bool edge = u < 0.02f || u > 0.98f || v < 0.08f || v > 0.92f;
      SetRgba(p, edge ? 0.47f : 0.27f + 0.03f * std::sin(u * 60.0f), edge ? 0.35f : 0.18f, edge ? 0.2f : 0.12f);
    } else {
      SetRgba(p, 0, 0, 0, 0);
    }
    const int x = static_cast<int>(u * static_cast<float>(w)) - 8, y = static_cast<int>(v * static_cast<float>(h)) - 5;
    if (x < 0 || y < 0 || x >= w - 16 || y >= h - 10) return;
    const float a = (*mask)[static_cast<size_t>(y) * static_cast<size_t>(w - 16) + static_cast<size_t>(x)] / 255.0f;
    if (a <= 0.0f) return;
    const float keep = board ? 1.0f : 0.0f;
    for (int k = 0; k < 3; ++k) {
      const float c = k == 0 ? r : k == 1 ? g : b;
      p[k] = static_cast<uint8_t>(255.0f * c * a + p[k] * (1.0f - a));
    }
    p[3] = static_cast<uint8_t>(std::max(a * 255.0f, keep * 255.0f));
  };
}

SGalleryObject Sign(const std::string& back) {
  return {"S_ToGallery", "TPO_" + back, 0,  9,
          -330,          300,           56, Label("Back to the gallery", 300, 56, 0.94f, 0.8f, 0.43f, true),
          1.0f};
}

// A round push button with a word under it.
Painter Button(float r, float g, float b) {
  return [=](float u, float v, uint8_t* p) {
    const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
    if (d > 1.0f) return SetRgba(p, 0, 0, 0, 0);
    const float shade = d > 0.8f ? 0.45f : 0.8f + 0.2f * (1.0f - d);
    SetRgba(p, r * shade, g * shade, b * shade);
  };
}

}  // namespace demoart
