// The parchment jigsaw (Data/Level/Back_12_MG17.xml): a torn parchment
// map in eighteen pieces, six by three, each piece painted from its cell
// of the whole map, on a stone floor with a faint frame where the
// parchment belongs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DemoGallery.h"
#include "DemoPuzzleKit.h"

namespace {

using demoart::SetRgba;
using demokit::SColour;

constexpr float kW = 1280, kH = 960;
constexpr int kColumns = 6, kRows = 3;
constexpr float kPieceW = 90, kPieceH = 80;
constexpr float kLeft = -kColumns * kPieceW / 2, kTop = 190;

float PieceX(int c) { return kLeft + kPieceW * (static_cast<float>(c) + 0.5f); }
float PieceZ(int r) { return kTop - kPieceH * (static_cast<float>(r) + 0.5f); }

// The whole map at (s, t), 0..1 across and down.
SColour Map(float s, float t) {
  const float stain = 0.5f + 0.5f * std::sin(s * 23.0f + std::sin(t * 17.0f) * 2.0f) * std::sin(t * 19.0f);
  SColour c{0.9f - 0.08f * stain, 0.8f - 0.08f * stain, 0.58f - 0.06f * stain, 1};
  const SColour ink{0.3f, 0.18f, 0.08f, 1};
  // A winding river, a coast on the right, a path of dashes to a cross.
  const float river = 0.5f + 0.18f * std::sin(s * 9.0f) - 0.15f * s;
  if (std::fabs(t - river) < 0.025f) c = {0.25f, 0.4f, 0.6f, 1};
  const float coast = 0.8f + 0.05f * std::sin(t * 14.0f);
  if (std::fabs(s - coast) < 0.006f) c = ink;
  if (s > coast) c = {0.55f, 0.7f, 0.78f, 1};
  const float path = 0.25f + 0.5f * s;
  if (std::fabs(t - path) < 0.008f && std::fmod(s * 40.0f, 1.0f) < 0.5f && s < 0.7f) c = {0.6f, 0.1f, 0.08f, 1};
  const float cx = std::fabs(s - 0.7f), cy = std::fabs(t - 0.6f);
  if (cx < 0.03f && cy < 0.03f && std::fabs(cx * 0.5f - cy * 0.5f * (kRows * kPieceH) / (kColumns * kPieceW)) < 0.006f)
    c = {0.7f, 0.05f, 0.05f, 1};
  // Mountains: little peaks in the upper left.
  for (int m = 0; m < 4; ++m) {
    const float mx = 0.1f + 0.09f * static_cast<float>(m), my = 0.22f + 0.04f * static_cast<float>(m % 2);
    if (t < my && t > my - 0.12f && std::fabs(std::fabs(s - mx) * 2.2f - (t - (my - 0.12f))) < 0.008f) c = ink;
  }
  // Trees: small dots around the lower left.
  for (int k = 0; k < 9; ++k) {
    const float tx = 0.08f + 0.06f * static_cast<float>(k), ty = 0.82f - 0.03f * static_cast<float>(k % 3);
    if (std::hypot((s - tx) * 2.0f, t - ty) < 0.02f) c = {0.2f, 0.45f, 0.15f, 1};
  }
  // A second, smaller stream into the river, and a compass rose.
  const float stream = 0.35f + 0.12f * std::sin(t * 11.0f);
  if (t < 0.45f && std::fabs(s - stream) < 0.01f) c = {0.3f, 0.45f, 0.65f, 1};
  const float rs = (s - 0.5f) * 2.2f, rt = t - 0.22f, rd = std::hypot(rs, rt);
  const float ra = std::atan2(rt, rs);
  if (rd < 0.12f && rd > 0.11f) c = ink;
  if (rd < 0.1f * std::pow(std::fabs(std::cos(ra * 2.0f)), 4.0f)) c = {0.55f, 0.25f, 0.1f, 1};
  // Lines of writing under the mountains and a dotted border round it all.
  if (s > 0.05f && s < 0.4f && t > 0.55f && t < 0.72f && std::fmod(t * 60.0f, 1.0f) < 0.25f &&
      std::sin(s * 150.0f) > -0.2f)
    c = {0.45f, 0.32f, 0.2f, 1};
  const float border = std::min({s, t, 1 - s, 1 - t});
  if (border > 0.015f && border < 0.022f && std::fmod((s + t) * 80.0f, 1.0f) < 0.6f) c = ink;
  return c;
}

demoart::Painter Piece(int c, int r) {
  return [c, r](float u, float v, uint8_t* p) {
    const float s = (static_cast<float>(c) + u) / kColumns, t = (static_cast<float>(r) + v) / kRows;
    SColour col = Map(s, t);
    // A torn, darker rim round each piece.
    const float edge = std::min({u * kPieceW, v * kPieceH, (1 - u) * kPieceW, (1 - v) * kPieceH});
    const float tear = 1.5f + 1.2f * std::sin((u + v) * 60.0f + static_cast<float>(c * 7 + r * 3));
    if (edge < tear) col = demokit::Shade(col, 0.65f);
    demokit::Put(p, col);
  };
}

void Floor(float u, float v, uint8_t* p) {
  const float x = (u - 0.5f) * kW, z = (0.5f - v) * kH;
  const float tile =
      (std::fmod(std::fabs(x) + 2000, 160.0f) < 3 || std::fmod(std::fabs(z) + 2000, 160.0f) < 3) ? 0.7f : 1.0f;
  SColour c{0.38f * tile, 0.36f * tile, 0.34f * tile, 1};
  // The frame where the parchment goes.
  const float right = -kLeft, bottom = kTop - kRows * kPieceH;
  const bool inX = x > kLeft - 8 && x<right + 8, inZ = z> bottom - 8 && z < kTop + 8;
  const bool inner = x > kLeft && x < right && z > bottom && z < kTop;
  if (inX && inZ && !inner) c = {0.55f, 0.45f, 0.25f, 1};
  if (inner) c = {0.3f, 0.28f, 0.26f, 1};
  demokit::Put(p, c);
}

}  // namespace

bool WriteDemoPuzzleParchment(const std::string& demoFolder) {
  std::vector<demoart::SGalleryObject> objects;
  char name[40], area[40];
  for (int k = 0; k < kColumns * kRows; ++k) {
    const int c = k % kColumns, r = k / kColumns;
    std::snprintf(name, sizeof name, "S_Part_%02d", k + 1);
    std::snprintf(area, sizeof area, "T_Part_%02d", k + 1);
    objects.push_back({name, area, PieceX(c), 0, PieceZ(r), kPieceW, kPieceH, Piece(c, r), 1.0f});
  }
  return demoart::WriteGalleryScene(demoFolder, "back_12_mg17", kW, kH, Floor, objects);
}
