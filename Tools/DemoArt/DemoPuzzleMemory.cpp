// The memory tiles (Data/Level/Back_24_MG11.xml): 24 tiles in six columns
// and four rows. Tile A or B of pair P is the frame animation
// O_plitka<A|B><P>_01 (Back_24_MG11_anim.xml) of four pictures
// O_plitka<A|B><P>_01..04 (the entry is its first): the tile's back, turning edge-on, then its face,
// a letter A to L in its pair's colour; its click mesh TM_MG11plitka<A|B><P>
// lies under the first picture. The gold frame A_zasvet<A|B><P> shows while
// the tile is up; the anchor A_effectPlitkaDone draws the sparkles.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DemoGallery.h"
#include "DemoLettering.h"

namespace {

using demoart::Painter;
using demoart::SetRgba;

constexpr float kTileW = 105, kTileH = 120;
// Where each tile lies: place k (0..23, row by row) holds tile kPlace[k]
// (0..11 the A tiles of pairs 1..12, 12..23 their B tiles).
const int kPlace[24] = {0, 17, 5, 12, 22, 9, 14, 3, 20, 7, 1, 18, 10, 23, 2, 15, 6, 19, 21, 4, 13, 8, 16, 11};
const float kColours[12][3] = {{0.85f, 0.15f, 0.1f},  {0.1f, 0.4f, 0.9f},  {0.1f, 0.6f, 0.2f},   {0.7f, 0.2f, 0.75f},
                               {0.9f, 0.5f, 0.05f},   {0.1f, 0.6f, 0.65f}, {0.55f, 0.35f, 0.1f}, {0.9f, 0.3f, 0.55f},
                               {0.35f, 0.35f, 0.35f}, {0.5f, 0.6f, 0.1f},  {0.2f, 0.2f, 0.6f},   {0.75f, 0.1f, 0.35f}};

float PlaceX(int k) { return -362.5f + 145.0f * static_cast<float>(k % 6); }
float PlaceZ(int k) { return 250.0f - 150.0f * static_cast<float>(k / 6); }

void Table(float u, float v, uint8_t* p) {
  const float felt = 0.5f + 0.5f * std::sin(u * 200.0f) * std::sin(v * 150.0f);
  SetRgba(p, 0.1f, 0.3f + 0.02f * felt, 0.18f);
}

// Frame f (0..3) of a tile of pair "pair": the back, narrowing to edge-on,
// then the face widening.
Painter TileFrame(int pair, int f) {
  const float widths[4] = {1.0f, 0.35f, 0.35f, 1.0f};
  const bool face = f >= 2;
  const float half = widths[f] / 2;
  const std::string letter(1, static_cast<char>('A' + pair));
  const auto glyph = demoart::LetteringRgba(letter, 64, 64, 52, {255, 255, 255}, {40, 30, 20}, 2);
  return [=](float u, float v, uint8_t* p) {
    SetRgba(p, 0, 0, 0, 0);
    if (std::fabs(u - 0.5f) > half) return;
    const float lu = (u - 0.5f) / (2 * half) + 0.5f;  // across the narrowed tile
    if (std::min({lu, v, 1 - lu, 1 - v}) < 0.05f) return SetRgba(p, 0.85f, 0.8f, 0.7f);
    if (!face) {
      const bool check = (static_cast<int>(lu * 6) + static_cast<int>(v * 7)) % 2 == 0;
      return SetRgba(p, check ? 0.55f : 0.45f, check ? 0.25f : 0.2f, 0.15f);
    }
    const float* c = kColours[pair];
    SetRgba(p, c[0], c[1], c[2]);
    if (f == 3) {
      const int x = std::clamp(static_cast<int>(lu * 64), 0, 63),
                y = std::clamp(static_cast<int>((v - 0.2f) / 0.6f * 64), 0, 63);
      if (v > 0.2f && v < 0.8f) {
        const uint8_t* g = &glyph[(static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 4];
        const float a = g[3] / 255.0f;
        SetRgba(p, c[0] * (1 - a) + g[0] / 255.0f * a, c[1] * (1 - a) + g[1] / 255.0f * a,
                c[2] * (1 - a) + g[2] / 255.0f * a);
      }
    }
  };
}

void Glow(float u, float v, uint8_t* p) {
  const float edge = std::min({u, v, 1 - u, 1 - v});
  SetRgba(p, 1.0f, 0.85f, 0.3f, edge < 0.06f ? 1.0f : 0.0f);
}

}  // namespace

bool WriteDemoPuzzleMemory(const std::string& demoFolder) {
  std::vector<demoart::SGalleryObject> objects;
  objects.push_back(
      {"A_effectPlitkaDone", "", 0, 9, -400, 8, 8, [](float, float, uint8_t* p) { SetRgba(p, 0, 0, 0, 0); }});
  for (int k = 0; k < 24; ++k) {
    const int tile = kPlace[k];
    const int pair = tile % 12;
    const char side = tile < 12 ? 'A' : 'B';
    char name[40], click[40];
    for (int f = 0; f < 4; ++f) {
      std::snprintf(name, sizeof name, "O_plitka%c%d_%02d", side, pair + 1, f + 1);
      std::snprintf(click, sizeof click, "TM_MG11plitka%c%d", side, pair + 1);
      objects.push_back({name, f == 0 ? click : "", PlaceX(k), 4, PlaceZ(k), kTileW, kTileH, TileFrame(pair, f)});
    }
    std::snprintf(name, sizeof name, "A_zasvet%c%d", side, pair + 1);
    objects.push_back({name, "", PlaceX(k), 6, PlaceZ(k), kTileW + 16, kTileH + 16, Glow});
  }
  return demoart::WriteGalleryScene(demoFolder, "back_24_mg11", 1280, 960, Table, objects);
}
