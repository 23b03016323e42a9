// The grid path (Data/Level/Back_10_MG.xml): a 5 x 5 board of tiles, each
// carrying one of four marks (a circle, a triangle, a square, a diamond;
// the centre tile a star, lit from the start), painted into the template
// picture S_Shablon. A lit tile is the overlay A_Paz_NN over its click mesh
// T_Paz_NN: the same mark glowing gold. The four direction arrows are as
// large as a tile, their arrow at the edge they point to, so placed on a
// tile they point at its neighbour. The legend at the side shows the
// cycle; the progress arrows point at the mark that is due.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DemoGallery.h"

namespace {

using demoart::Painter;
using demoart::SetRgba;

// The tiles' numbers, row 0 at the top; 0 the centre. Tile n carries mark (n - 1) mod 4.
const int kNumbers[5][5] = {
    {23, 22, 7, 6, 5}, {24, 21, 8, 9, 4}, {19, 20, 0, 10, 3}, {18, 15, 14, 11, 2}, {17, 16, 13, 12, 1}};
constexpr float kCell = 108, kBoardX = -150, kBoardZ = 45, kLegendX = 330;

float CellX(int c) { return kBoardX + kCell * static_cast<float>(c - 2); }
float CellZ(int r) { return kBoardZ + kCell * static_cast<float>(2 - r); }

// Whether (u, v) of a tile lies in its mark (-1: the star of the centre).
bool InMark(int mark, float u, float v) {
  const float x = u - 0.5f, y = 0.5f - v;
  switch (mark) {
    case 0:
      return std::hypot(x, y) < 0.26f;
    case 1:
      return y > -0.22f && y < 0.26f - 0.0f && std::fabs(x) < (0.26f - y) * 0.62f;
    case 2:
      return std::fabs(x) < 0.21f && std::fabs(y) < 0.21f;
    case 3:
      return std::fabs(x) + std::fabs(y) < 0.29f;
    default: {
      const float a = std::atan2(y, x), r = std::hypot(x, y);
      return r < 0.14f + 0.14f * std::pow(std::fabs(std::cos(2.5f * a)), 3.0f);
    }
  }
}

int MarkAt(int r, int c) { return kNumbers[r][c] ? (kNumbers[r][c] - 1) % 4 : -1; }

void Room(float u, float v, uint8_t* p) {
  const float t = 0.5f + 0.5f * std::sin(u * 25.0f) * std::sin(v * 19.0f);
  SetRgba(p, 0.16f + 0.03f * t, 0.2f + 0.03f * t, 0.26f + 0.03f * t);
}

// The board: 5 x 5 stone tiles with their marks dark blue.
void Template(float u, float v, uint8_t* p) {
  const int c = std::clamp(static_cast<int>(u * 5.0f), 0, 4), r = std::clamp(static_cast<int>(v * 5.0f), 0, 4);
  const float tu = u * 5.0f - static_cast<float>(c), tv = v * 5.0f - static_cast<float>(r);
  if (tu < 0.05f || tu > 0.95f || tv < 0.05f || tv > 0.95f) return SetRgba(p, 0.1f, 0.1f, 0.12f);
  SetRgba(p, 0.72f, 0.7f, 0.64f);
  if (InMark(MarkAt(r, c), tu, tv)) {
    if (MarkAt(r, c) < 0) return SetRgba(p, 1.0f, 0.85f, 0.25f);
    SetRgba(p, 0.12f, 0.2f, 0.45f);
  }
}

// A lit tile: a gold glow with the mark bright.
Painter Lit(int mark) {
  return [mark](float u, float v, uint8_t* p) {
    const float edge = std::min({u, v, 1 - u, 1 - v});
    if (edge < 0.05f) return SetRgba(p, 1.0f, 0.8f, 0.2f, 1.0f);
    if (InMark(mark, u, v)) return SetRgba(p, 1.0f, 0.95f, 0.55f, 1.0f);
    SetRgba(p, 1.0f, 0.75f, 0.2f, 0.45f);
  };
}

// An arrow at the edge of a tile-sized picture, pointing out: 0 up, 1 right, 2 down, 3 left.
Painter EdgeArrow(int direction) {
  return [direction](float u, float v, uint8_t* p) {
    SetRgba(p, 0, 0, 0, 0);
    float along = 0, across = 0;  // along: 0 at the centre, 0.5 at the edge pointed to
    switch (direction) {
      case 0:
        along = 0.5f - v, across = u - 0.5f;
        break;
      case 1:
        along = u - 0.5f, across = v - 0.5f;
        break;
      case 2:
        along = v - 0.5f, across = u - 0.5f;
        break;
      default:
        along = 0.5f - u, across = v - 0.5f;
        break;
    }
    // The head from 0.47 back to 0.32, the shaft back to 0.24.
    const float head = 0.47f - along;
    if (head >= 0 && head < 0.15f && std::fabs(across) < head * 0.9f) return SetRgba(p, 0.2f, 1.0f, 0.4f);
    if (along > 0.24f && along <= 0.32f && std::fabs(across) < 0.04f) SetRgba(p, 0.2f, 1.0f, 0.4f);
  };
}

// An arrow pointing right.
void ProgressArrow(float u, float v, uint8_t* p) {
  SetRgba(p, 0, 0, 0, 0);
  const float across = std::fabs(v - 0.5f);
  if (u > 0.55f && across < (1.0f - u) * 1.1f) return SetRgba(p, 1.0f, 0.8f, 0.2f);
  if (u <= 0.55f && u > 0.05f && across < 0.12f) SetRgba(p, 1.0f, 0.8f, 0.2f);
}

// The legend: the four marks from the top, joined by a line that turns back.
void Legend(float u, float v, uint8_t* p) {
  SetRgba(p, 0.55f, 0.52f, 0.46f, 1.0f);
  if (std::min({u, v, 1 - u, 1 - v}) < 0.03f) return SetRgba(p, 0.1f, 0.1f, 0.12f);
  const int k = std::clamp(static_cast<int>(v * 4.0f), 0, 3);
  const float tv = v * 4.0f - static_cast<float>(k);
  if (InMark(k, u, tv * 0.9f + 0.05f)) SetRgba(p, 0.12f, 0.2f, 0.45f);
}

}  // namespace

bool WriteDemoPuzzleGridPath(const std::string& demoFolder) {
  std::vector<demoart::SGalleryObject> objects;
  objects.push_back({"S_Shablon", "", kBoardX, 2, kBoardZ, 5 * kCell, 5 * kCell, Template});
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      const int n = kNumbers[r][c];
      if (n == 0) continue;
      char overlay[16], area[16];
      std::snprintf(overlay, sizeof overlay, "A_Paz_%02d", n);
      std::snprintf(area, sizeof area, "T_Paz_%02d", n);
      objects.push_back({overlay, area, CellX(c), 4, CellZ(r), kCell, kCell, Lit((n - 1) % 4)});
    }
  const char* arrows[4] = {"S_StrelkaUp", "S_StrelkaRight", "S_StrelkaDown", "S_StrelkaLeft"};
  for (int d = 0; d < 4; ++d) objects.push_back({arrows[d], "", CellX(2), 6, CellZ(2), kCell, kCell, EdgeArrow(d)});
  objects.push_back({"S_Legend", "", kLegendX, 3, kBoardZ, 100, 400, Legend});
  for (int k = 1; k <= 3; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "S_StrelkaProgres_%02d", k);
    objects.push_back(
        {name, "", kLegendX - 100, 6, kBoardZ + 150.0f - 100.0f * static_cast<float>(k), 70, 44, ProgressArrow});
  }
  return demoart::WriteGalleryScene(demoFolder, "back_10_mg", 1280, 960, Room, objects);
}
