// The turning column sections (Data/Level/Back_25.xml): four fluted
// columns of four sections each. Every section has sixteen frames of a full
// turn; a golden sun on its face stands in front at frame 0 (three other
// marks show the other quarters), so a column is
// solved when its four suns line up facing the player. A lamp over each
// column lights when the column is solved (the scripts show it).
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
constexpr float kSectionW = 130, kSectionH = 92;
const SColour kStone[4] = {
    {0.78f, 0.72f, 0.62f, 1}, {0.7f, 0.74f, 0.78f, 1}, {0.8f, 0.68f, 0.64f, 1}, {0.7f, 0.76f, 0.66f, 1}};

float ColumnX(int c) { return -300.0f + 200.0f * static_cast<float>(c - 1); }
float SectionZ(int s) { return 205.0f - 92.0f * static_cast<float>(s - 1); }

// Frame f of a section of column c: a drum seen from the front, turned by
// f sixteenths of a turn.
demoart::Painter Section(int c, int f) {
  return [c, f](float u, float v, uint8_t* p) {
    const float x = (u - 0.5f) * 2;  // -1..1 across the drum
    if (std::fabs(x) > 0.98f) return Put(p, {});
    const float front = std::sqrt(1 - x * x);
    SColour col = demokit::Shade(kStone[c - 1], 0.45f + 0.55f * front);
    // The angle on the drum under this point, and the turn of the frame.
    const float seen = std::asin(x), turn = 2 * kPi * static_cast<float>(f) / 16;
    const float flute = std::fmod(seen - turn + 20 * kPi, kPi / 6);
    if (flute < 0.06f) col = demokit::Shade(col, 0.7f);
    // Four marks a quarter turn apart: the sun, then a blue disc, a red
    // diamond and a green square; each is seen while it faces the player,
    // so the mark in front tells how far the section stands from its sun.
    for (int k = 0; k < 4; ++k) {
      const float at = turn + static_cast<float>(k) * kPi / 2;
      const float off = std::sin(at), facing = std::cos(at);
      if (facing < 0.05f) continue;
      const float du = (x - off) / (0.36f * facing), dv = (v - 0.5f) / 0.36f;
      const float d = std::hypot(du, dv);
      if (k == 0 && d < 1) col = d < 0.62f ? SColour{0.98f, 0.78f, 0.2f, 1} : SColour{0.75f, 0.5f, 0.12f, 1};
      if (k == 1 && d < 0.7f) col = {0.25f, 0.4f, 0.85f, 1};
      if (k == 2 && std::fabs(du) + std::fabs(dv) < 0.8f) col = {0.8f, 0.2f, 0.18f, 1};
      if (k == 3 && std::max(std::fabs(du), std::fabs(dv)) < 0.55f) col = {0.25f, 0.6f, 0.3f, 1};
    }
    if (v < 0.05f || v > 0.95f) col = demokit::Shade(col, 0.6f);
    Put(p, col);
  };
}

}  // namespace

bool WriteDemoPuzzleColumns(const std::string& demoFolder) {
  const std::filesystem::path root = demoFolder;
  const std::string tex = "Data/Textures/puzzle_columns_";
  bool ok = true;
  // The wall, with each column's capital above and its base below.
  ok &= demoart::Png(root / (tex + "back.png"), 640, 480, [](float u, float v, uint8_t* p) {
    const float x = (u - 0.5f) * 1280, z = (0.5f - v) * 960;
    SColour c{0.26f, 0.2f, 0.24f, 1};
    if (std::fmod(z + 2000, 80.0f) < 3) c = {0.22f, 0.16f, 0.2f, 1};
    for (int col = 1; col <= 4; ++col) {
      const float dx = std::fabs(x - ColumnX(col));
      const float top = SectionZ(1) + kSectionH / 2, bottom = SectionZ(4) - kSectionH / 2;
      if (dx < 80 && z > top && z < top + 30) c = demokit::Shade(kStone[col - 1], 0.8f);
      if (dx < 85 && z < bottom && z > bottom - 34) c = demokit::Shade(kStone[col - 1], 0.7f);
    }
    Put(p, c);
  });
  // The plinth under the columns (the scene class draws the sections just
  // before it).
  ok &= demoart::Png(root / (tex + "plinth.png"), 400, 30, [](float, float v, uint8_t* p) {
    Put(p, v < 0.15f ? SColour{0.6f, 0.5f, 0.3f, 1} : SColour{0.42f, 0.33f, 0.22f, 1});
  });
  ok &= demoart::Png(root / (tex + "lamp.png"), 60, 60, [](float u, float v, uint8_t* p) {
    const float d = std::hypot(u - 0.5f, v - 0.5f);
    SColour c{1, 0.9f, 0.45f, std::clamp((0.5f - d) * 4, 0.0f, 1.0f)};
    if (d < 0.2f) c = {1, 1, 0.85f, 1};
    Put(p, c);
  });
  std::vector<demoart::SNode> models = {
      {"B_Back", 0, 0, 0, {demoart::QuadPart(1280, 960, tex + "back.png", "MT_BACK")}},
      {"S_MebelPalm2",
       0,
       1,
       SectionZ(4) - kSectionH / 2 - 52,
       {demoart::QuadPart(800, 60, tex + "plinth.png", "MT_ALPHA")}}};
  std::vector<demoart::SNode> clicks;
  char name[32];
  for (int c = 1; c <= 4; ++c) {
    for (int f = 1; f <= 16; ++f) {
      std::snprintf(name, sizeof name, "c%d_f%02d.png", c, f);
      ok &= demoart::Png(root / (tex + name), 130, 92, Section(c, f - 1));
    }
    for (int s = 1; s <= 4; ++s) {
      for (int f = 1; f <= 16; ++f) {
        char file[32];
        std::snprintf(file, sizeof file, "c%d_f%02d.png", c, f);
        std::snprintf(name, sizeof name, "S_ST%d_Sec_%d_%02d", c, s, f);
        models.push_back(
            {name, ColumnX(c), 2, SectionZ(s), {demoart::QuadPart(kSectionW, kSectionH, tex + file, "MT_ALPHA")}});
      }
      std::snprintf(name, sizeof name, "TM_ST%d_Sec_%d", c, s);
      clicks.push_back({name, ColumnX(c), 2, SectionZ(s), {demoart::QuadPart(kSectionW, kSectionH - 4)}});
    }
    std::snprintf(name, sizeof name, "S_ColumnDone_%d", c);
    models.push_back({name,
                      ColumnX(c),
                      3,
                      SectionZ(1) + kSectionH / 2 + 60,
                      {demoart::QuadPart(60, 60, tex + "lamp.png", "MT_ALPHA")}});
  }
  ok &= demokit::WriteModels(root, "puzzle_columns", models, clicks);
  return ok;
}
