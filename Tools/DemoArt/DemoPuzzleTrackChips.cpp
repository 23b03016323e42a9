// The track chips (Data/Level/Back_9_MG.xml): a round wooden board with
// five grooves, three straight lines through its centre and two hexagons,
// seven marbles in them and seven golden rings at the places the marbles
// must fill (the centre and the outer hexagon's corners). Every junction
// has a click mesh (T_Prod_NN) where its grooves cross; each marble has its
// own click mesh (T_Podsvetka_NN) and a glow (A_Podsvetka_NN) for hover.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DemoGallery.h"

namespace {

using demoart::Painter;
using demoart::SetRgba;

struct SPt {
  float x, z;
};
const std::vector<SPt> kTracks[5] = {
    {{5, 345}, {5, 260}, {5, 160}, {5, 60}, {5, -40}, {5, -135}, {5, -225}},
    {{254, 186}, {183, 151}, {101, 105}, {4, 54}, {-91, 10}, {-176, -34}, {-253, -76}},
    {{254, -72}, {186, -33}, {101, 10}, {5, 54}, {-94, 110}, {-179, 145}, {-258, 180}},
    {{5, 264}, {184, 152}, {187, -34}, {5, -142}, {-177, -35}, {-179, 144}},
    {{5, 165}, {102, 106}, {102, 11}, {6, -49}, {-91, 10}, {-94, 110}},
};
const bool kClosed[5] = {false, false, false, true, true};

struct SJunction {
  const char* name;
  float x, z;
  bool target;
};
const SJunction kJunctions[] = {
    {"T_Prod_05", 5, 54, true},     {"T_Prod_07", 5, 165, false}, {"T_Prod_08", 102, 106, false},
    {"T_Prod_11", 102, 11, false},  {"T_Prod_09", 6, -49, false}, {"T_Prod_12", -91, 10, false},
    {"T_Prod_10", -94, 110, false}, {"T_Prod_03", 5, 262, true},  {"T_Prod_14", 184, 152, true},
    {"T_Prod_17", 187, -34, true},  {"T_Prod_16", 5, -139, true}, {"T_Prod_19", -177, -35, true},
    {"T_Prod_02", -179, 145, true},
};
// Where each marble starts: the point of its track.
const SPt kStarts[7] = {{5, 260}, {183, 151}, {254, -72}, {5, -225}, {5, -40}, {-176, -34}, {-179, 145}};
const float kMarbles[7][3] = {{0.85f, 0.2f, 0.15f}, {0.2f, 0.45f, 0.9f},  {0.95f, 0.75f, 0.15f}, {0.2f, 0.7f, 0.3f},
                              {0.7f, 0.3f, 0.85f},  {0.95f, 0.5f, 0.15f}, {0.25f, 0.8f, 0.85f}};
constexpr float kBoardX = 0, kBoardZ = 60, kBoardR = 360;

float SegmentDistance(float x, float z, const SPt& a, const SPt& b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float len2 = dx * dx + dz * dz;
  float t = len2 > 0 ? ((x - a.x) * dx + (z - a.z) * dz) / len2 : 0;
  t = std::fmax(0.0f, std::fmin(1.0f, t));
  return std::hypot(x - (a.x + dx * t), z - (a.z + dz * t));
}

float GrooveDistance(float x, float z) {
  float best = 1e9f;
  for (int t = 0; t < 5; ++t) {
    const auto& p = kTracks[t];
    const size_t n = p.size();
    for (size_t i = 0; i + 1 < n; ++i) best = std::fmin(best, SegmentDistance(x, z, p[i], p[i + 1]));
    if (kClosed[t]) best = std::fmin(best, SegmentDistance(x, z, p[n - 1], p[0]));
  }
  return best;
}

void Board(float u, float v, uint8_t* p) {
  const float x = (u - 0.5f) * 1280, z = (0.5f - v) * 960;
  const float r = std::hypot(x - kBoardX, z - kBoardZ);
  if (r > kBoardR + 14) {
    const float stripe = std::fmod(std::fabs(x + z * 0.3f) * 0.02f, 1.0f) < 0.5f ? 0.02f : 0.0f;
    return SetRgba(p, 0.16f + stripe, 0.12f + stripe, 0.1f);
  }
  if (r > kBoardR) return SetRgba(p, 0.55f, 0.4f, 0.22f);  // the rim
  // Wood grain, then the grooves, the junction studs and the target rings.
  const float grain = 0.04f * std::sin(z * 0.09f + std::sin(x * 0.02f) * 3.0f);
  float cr = 0.68f + grain, cg = 0.5f + grain, cb = 0.3f + grain * 0.5f;
  const float g = GrooveDistance(x, z);
  if (g < 9) {
    const float k = g / 9;
    cr = 0.3f + 0.15f * k;
    cg = 0.2f + 0.1f * k;
    cb = 0.12f + 0.06f * k;
  }
  for (const SJunction& j : kJunctions) {
    const float d = std::hypot(x - j.x, z - j.z);
    if (j.target && d > 24 && d < 31) {
      cr = 0.98f;
      cg = 0.82f;
      cb = 0.25f;
    } else if (!j.target && d < 8) {
      cr = 0.45f;
      cg = 0.32f;
      cb = 0.2f;
    }
  }
  SetRgba(p, cr, cg, cb);
}

Painter Marble(int i) {
  const float* c = kMarbles[i];
  return [c](float u, float v, uint8_t* p) {
    const float dx = u - 0.5f, dz = v - 0.5f;
    const float d = std::hypot(dx, dz) * 2.0f;
    if (d > 1.0f) return SetRgba(p, 0, 0, 0, 0);
    // Lit from the upper left, with a white glint.
    const float light = 0.55f + 0.45f * std::fmax(0.0f, 1.0f - std::hypot(dx + 0.18f, dz + 0.18f) * 2.2f);
    const float glint = std::hypot(dx + 0.2f, dz + 0.2f) < 0.09f ? 0.6f : 0.0f;
    const float edge = d > 0.9f ? 0.6f : 1.0f;
    SetRgba(p, std::fmin(1.0f, c[0] * light * edge + glint), std::fmin(1.0f, c[1] * light * edge + glint),
            std::fmin(1.0f, c[2] * light * edge + glint));
  };
}

void Glow(float u, float v, uint8_t* p) {
  const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
  if (d > 1.0f) return SetRgba(p, 0, 0, 0, 0);
  const float ring = d > 0.72f ? (1.0f - d) / 0.28f : 0.25f;
  SetRgba(p, 1.0f, 0.97f, 0.7f, ring);
}

}  // namespace

bool WriteDemoPuzzleTrackChips(const std::string& demoFolder) {
  std::vector<demoart::SGalleryObject> objects;
  char name[40], click[40];
  for (const SJunction& j : kJunctions) objects.push_back({"", j.name, j.x, 1, j.z, 30, 30, nullptr});
  for (int n = 1; n <= 7; ++n) {
    const SPt& at = kStarts[n - 1];
    std::snprintf(name, sizeof name, "S_Fishka_%02d", n);
    std::snprintf(click, sizeof click, "T_Podsvetka_%02d", n);
    objects.push_back({name, click, at.x, 3, at.z, 40, 40, Marble(n - 1), 1.0f});
    std::snprintf(name, sizeof name, "A_Podsvetka_%02d", n);
    objects.push_back({name, "", at.x, 4, at.z, 54, 54, Glow, 1.0f});
  }
  return demoart::WriteGalleryScene(demoFolder, "back_9_mg", 1280, 960, Board, objects);
}
