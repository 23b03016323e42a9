// Spot the difference (Data/Level/Back_39_MG.xml): two garden pictures side
// by side, the fields T_PoleLeft and T_PoleRight. Fifteen things in them
// (flowers, fruit, stars) differ in colour between the two; difference NN
// has a gold ring S_SelL_NN / S_SelR_NN over its click meshes T_PredmLNN
// and T_PredR_NN, shown once found. Under each picture a row of fifteen
// sockets fills with the slot pictures S_Progress1_NN (left) and
// S_Progress2_NN (right). The tick S_Yes, the cross S_Net and the cursor
// mark S_Kyrsor (its anchor) fly and follow the mouse.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DemoGallery.h"

namespace {

using demoart::Painter;
using demoart::SetRgba;

constexpr float kFieldX = 256, kFieldW = 480, kFieldH = 440, kFieldZ = 40, kSlotZ = -250;
struct SThing {
  float x, z;  // in the picture, from its centre
  float left[3], right[3];
};
// The fifteen things: their places in each picture and their colours on the left and the right.
const SThing kThings[15] = {{-180, 150, {0.9f, 0.2f, 0.2f}, {0.95f, 0.85f, 0.15f}},
                            {-60, 170, {1, 1, 1}, {0.3f, 0.5f, 1}},
                            {70, 140, {0.95f, 0.85f, 0.15f}, {0.9f, 0.2f, 0.2f}},
                            {180, 165, {0.6f, 0.2f, 0.8f}, {1, 1, 1}},
                            {-150, 60, {0.3f, 0.5f, 1}, {0.95f, 0.5f, 0.1f}},
                            {-20, 80, {0.95f, 0.5f, 0.1f}, {0.3f, 0.8f, 0.3f}},
                            {110, 50, {0.3f, 0.8f, 0.3f}, {0.6f, 0.2f, 0.8f}},
                            {200, 70, {1, 0.6f, 0.8f}, {0.3f, 0.5f, 1}},
                            {-190, -40, {0.95f, 0.85f, 0.15f}, {1, 0.6f, 0.8f}},
                            {-70, -30, {0.9f, 0.2f, 0.2f}, {1, 1, 1}},
                            {50, -50, {1, 1, 1}, {0.95f, 0.5f, 0.1f}},
                            {170, -30, {0.3f, 0.5f, 1}, {0.9f, 0.2f, 0.2f}},
                            {-120, -140, {0.6f, 0.2f, 0.8f}, {0.95f, 0.85f, 0.15f}},
                            {10, -150, {0.95f, 0.5f, 0.1f}, {0.6f, 0.2f, 0.8f}},
                            {140, -140, {1, 0.6f, 0.8f}, {0.3f, 0.8f, 0.3f}}};
constexpr float kThing = 22;  // a thing's radius

void Wall(float u, float v, uint8_t* p) {
  const float x = (u - 0.5f) * 1280, z = (0.5f - v) * 960;
  // The sockets under each picture.
  for (float side : {-1.0f, 1.0f})
    for (int n = 0; n < 15; ++n) {
      const float sx = side * kFieldX - 210 + 30.0f * static_cast<float>(n);
      if (std::hypot(x - sx, z - kSlotZ) < 12) return SetRgba(p, 0.12f, 0.08f, 0.05f);
    }
  const float grain = 0.5f + 0.5f * std::sin(v * 120.0f + std::sin(u * 9.0f) * 3.0f);
  SetRgba(p, 0.45f + 0.05f * grain, 0.3f + 0.03f * grain, 0.18f);
}

// A garden picture: sky, hills, and the fifteen things in this side's colours.
Painter Field(bool right) {
  return [right](float u, float v, uint8_t* p) {
    const float x = (u - 0.5f) * kFieldW, z = (0.5f - v) * kFieldH;
    if (std::min({u, v, 1 - u, 1 - v}) < 0.015f) return SetRgba(p, 0.75f, 0.6f, 0.25f);
    const float hill = -20.0f + 40.0f * std::sin(x * 0.012f);
    if (z > hill)
      SetRgba(p, 0.45f + 0.2f * v, 0.65f + 0.15f * v, 0.95f);
    else
      SetRgba(p, 0.25f, 0.5f + 0.1f * std::sin(x * 0.05f), 0.2f);
    for (const SThing& t : kThings) {
      const float d = std::hypot(x - t.x, z - t.z);
      if (d > kThing) continue;
      const float* c = right ? t.right : t.left;
      // Five petals round a yellow heart.
      const float a = std::atan2(z - t.z, x - t.x);
      const float petal = kThing * (0.65f + 0.35f * std::fabs(std::cos(2.5f * a)));
      if (d < kThing * 0.3f) return SetRgba(p, 0.95f, 0.8f, 0.2f);
      if (d < petal) return SetRgba(p, c[0], c[1], c[2]);
    }
  };
}

void Found(float u, float v, uint8_t* p) {
  const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
  SetRgba(p, 1.0f, 0.85f, 0.2f, d > 0.78f && d < 0.96f ? 1.0f : 0.0f);
}

void Slot(float u, float v, uint8_t* p) {
  const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
  if (d > 0.95f) return SetRgba(p, 0, 0, 0, 0);
  SetRgba(p, 1.0f, 0.85f - 0.3f * d, 0.2f);
}

void Tick(float u, float v, uint8_t* p) {
  SetRgba(p, 0, 0, 0, 0);
  const float a = std::fabs((v - 0.55f) - (u - 0.3f) * 0.9f);  // the short stroke
  const float b = std::fabs((v - 0.75f) + (u - 0.4f) * 1.3f);  // the long stroke
  if ((u > 0.12f && u < 0.42f && a < 0.09f && v > 0.45f) || (u > 0.36f && u < 0.9f && b < 0.09f && v < 0.8f))
    SetRgba(p, 0.2f, 0.9f, 0.3f);
}

void Cross(float u, float v, uint8_t* p) {
  SetRgba(p, 0, 0, 0, 0);
  if (std::min(std::fabs(u - v), std::fabs(u + v - 1.0f)) < 0.09f && std::fabs(u - 0.5f) < 0.4f)
    SetRgba(p, 0.95f, 0.15f, 0.1f);
}

void Mark(float u, float v, uint8_t* p) {
  const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
  const bool ring = d > 0.7f && d < 0.9f;
  const bool hair = (std::fabs(u - 0.5f) < 0.04f || std::fabs(v - 0.5f) < 0.04f) && d > 0.3f && d < 0.95f;
  SetRgba(p, 1, 1, 1, ring || hair ? 1.0f : 0.0f);
}

}  // namespace

bool WriteDemoPuzzleDifferences(const std::string& demoFolder) {
  std::vector<demoart::SGalleryObject> objects;
  objects.push_back({"S_PictureL", "T_PoleLeft", -kFieldX, 2, kFieldZ, kFieldW, kFieldH, Field(false)});
  objects.push_back({"S_PictureR", "T_PoleRight", kFieldX, 2, kFieldZ, kFieldW, kFieldH, Field(true)});
  char a[32], b[32];
  for (int n = 1; n <= 15; ++n) {
    const SThing& t = kThings[n - 1];
    std::snprintf(a, sizeof a, "S_SelL_%02d", n);
    std::snprintf(b, sizeof b, "T_PredmL%02d", n);
    objects.push_back({a, b, -kFieldX + t.x, 4, kFieldZ + t.z, 64, 64, Found});
    std::snprintf(a, sizeof a, "S_SelR_%02d", n);
    std::snprintf(b, sizeof b, "T_PredR_%02d", n);
    objects.push_back({a, b, kFieldX + t.x, 4, kFieldZ + t.z, 64, 64, Found});
    for (int side = 1; side <= 2; ++side) {
      std::snprintf(a, sizeof a, "S_Progress%d_%02d", side, n);
      const float x = (side == 1 ? -kFieldX : kFieldX) - 210 + 30.0f * static_cast<float>(n - 1);
      objects.push_back({a, "", x, 4, kSlotZ, 24, 24, Slot});
    }
  }
  objects.push_back({"S_Yes", "", 0, 7, 0, 56, 56, Tick});
  objects.push_back({"S_Net", "", 0, 7, 0, 56, 56, Cross});
  objects.push_back({"S_Kyrsor", "", 0, 8, 320, 48, 48, Mark});
  return demoart::WriteGalleryScene(demoFolder, "back_39_mg", 1280, 960, Wall, objects);
}
