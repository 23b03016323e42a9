// The wire box (Data/Level/Back_47_MG_2.xml): ten coloured wires run from
// the left terminals to the right ones, each cut in the middle. Wire n's
// left half ends in a bare tip at its first end, its right half at its
// second end, on another row; the colours tell which ends belong
// together. The whole wire, the halves and the glowing rings that mark a
// selected end are each a picture of their own.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DemoGallery.h"

namespace {

using demoart::Painter;
using demoart::SetRgba;

// The row (0 at the top) of each wire's right half; its left half is on row n - 1.
const int kRightRow[10] = {3, 7, 0, 9, 5, 1, 8, 2, 6, 4};
const float kColours[10][3] = {{0.9f, 0.15f, 0.1f},  {0.1f, 0.45f, 0.95f}, {0.95f, 0.8f, 0.1f},   {0.15f, 0.75f, 0.25f},
                               {0.95f, 0.5f, 0.1f},  {0.6f, 0.2f, 0.8f},   {0.95f, 0.95f, 0.95f}, {0.4f, 0.25f, 0.1f},
                               {0.95f, 0.45f, 0.7f}, {0.2f, 0.85f, 0.85f}};
constexpr float kTerminalX = 440, kEndX = 150, kThick = 16;

float RowZ(int row) { return 300.0f - 60.0f * static_cast<float>(row); }

void Box(float u, float v, uint8_t* p) {
  const float x = (u - 0.5f) * 1280, z = (0.5f - v) * 960;
  if (std::fabs(x) < 500 && std::fabs(z) < 360) {
    const bool rail = std::fabs(std::fabs(x) - kTerminalX - 20) < 18;
    if (rail) return SetRgba(p, 0.55f, 0.55f, 0.58f);
    const float dots = std::fmod(std::fabs(x) * 0.05f, 1.0f) < 0.08f && std::fmod(std::fabs(z) * 0.05f, 1.0f) < 0.08f;
    return SetRgba(p, 0.18f + dots * 0.05f, 0.2f + dots * 0.05f, 0.22f);
  }
  SetRgba(p, 0.42f, 0.43f, 0.46f);
}

void Wire(uint8_t* p, int wire, float shade) {
  const float* c = kColours[wire];
  SetRgba(p, c[0] * shade, c[1] * shade, c[2] * shade);
}

// A half: a straight wire from its terminal to a bare copper tip (u = 0 the
// left side of the picture).
Painter Half(int wire, bool left) {
  return [=](float u, float v, uint8_t* p) {
    SetRgba(p, 0, 0, 0, 0);
    const float across = std::fabs(v - 0.5f) * 2.0f;  // 0 in the middle, 1 at the edge
    const float along = left ? u : 1.0f - u;          // 0 at the terminal
    if (along > 0.9f) {                               // the bare tip
      if (across < 0.45f) SetRgba(p, 0.85f, 0.55f, 0.25f);
      return;
    }
    if (across < 0.8f) Wire(p, wire, 1.0f - 0.35f * across);
  };
}

// The whole wire, from the left terminal on row a to the right one on row b,
// in a picture from (-w/2, top) to (w/2, bottom).
Painter Whole(int wire, float zLeft, float zRight, float w, float h, float zCentre) {
  return [=](float u, float v, uint8_t* p) {
    SetRgba(p, 0, 0, 0, 0);
    const float x = (u - 0.5f) * w, z = zCentre + (0.5f - v) * h;
    // A straight run to the end points, then a slanted splice between them.
    float wantZ;
    if (x < -kEndX)
      wantZ = zLeft;
    else if (x > kEndX)
      wantZ = zRight;
    else
      wantZ = zLeft + (zRight - zLeft) * (x + kEndX) / (2 * kEndX);
    const float d = std::fabs(z - wantZ) / (kThick * 0.5f);
    if (d < 1.0f) Wire(p, wire, 1.0f - 0.35f * d);
  };
}

// The ring that marks a selected end.
void Ring(float u, float v, uint8_t* p) {
  const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
  if (d > 0.7f && d < 0.95f) return SetRgba(p, 1.0f, 0.95f, 0.4f, 1.0f);
  SetRgba(p, 1.0f, 1.0f, 0.6f, d < 0.7f ? 0.18f : 0.0f);
}

}  // namespace

bool WriteDemoPuzzleWires(const std::string& demoFolder) {
  std::vector<demoart::SGalleryObject> objects;
  char name[40], click[40];
  for (int n = 1; n <= 10; ++n) {
    const int w = n - 1;
    const float zl = RowZ(w), zr = RowZ(kRightRow[w]);
    const float top = std::max(zl, zr) + kThick, bottom = std::min(zl, zr) - kThick;
    const float width = 2 * kTerminalX + 20;
    std::snprintf(name, sizeof name, "S_CeliyProvod%d", n);
    objects.push_back({name, "", 0, 3, (top + bottom) / 2, width, top - bottom,
                       Whole(w, zl, zr, width, top - bottom, (top + bottom) / 2), 1.0f});
    const float halfW = kTerminalX - kEndX + 20;
    std::snprintf(name, sizeof name, "S_Provod%d-1", n);
    objects.push_back({name, "", -(kTerminalX + kEndX) / 2 + 10, 4, zl, halfW, kThick * 1.6f, Half(w, true), 1.0f});
    std::snprintf(name, sizeof name, "S_Provod%d-2", n);
    objects.push_back({name, "", (kTerminalX + kEndX) / 2 - 10, 4, zr, halfW, kThick * 1.6f, Half(w, false), 1.0f});
    // The ends: a ring (shown while selected) over each end's click mesh.
    std::snprintf(name, sizeof name, "S_SelProvod%d-1", n);
    std::snprintf(click, sizeof click, "T_Provod%d-1", n);
    objects.push_back({name, click, -kEndX, 6, zl, 56, 56, Ring});
    std::snprintf(name, sizeof name, "S_SelProvod%d-2", n);
    std::snprintf(click, sizeof click, "T_Provod%d-2", n);
    objects.push_back({name, click, kEndX, 6, zr, 56, 56, Ring});
  }
  return demoart::WriteGalleryScene(demoFolder, "back_47_mg_2", 1280, 960, Box, objects);
}
