// The key spot (Data/Level/Back_48_1.xml): a brass key lies on a slate
// floor under two flat stones; 35 more stones, leaves and twigs lie about.
// The loose things slide sideways when flicked; once nothing covers the
// key the scene is solved.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DemoGallery.h"

namespace {

using demoart::Painter;
using demoart::SetRgba;

// The zero point of the key drawing in Floor. Stones 1 and 2 have places of their own, 36 left and
// 22 right of it, so a moved key needs them moved too.
constexpr float kKeyX = -284, kKeyZ = -126;

void Floor(float u, float v, uint8_t* p) {
  // Picture to world: v runs down while z runs up. The 1280 x 960 must equal the size given to
  // WriteGalleryScene below, or the painted key no longer lies at kKeyX, kKeyZ.
  const float x = (u - 0.5f) * 1280, z = (0.5f - v) * 960;
  // The key: a ring bow on the left, the shaft, two bits on the right.
  const float kx = x - kKeyX, kz = z - kKeyZ;
  const float bow = std::hypot(kx + 50, kz);
  // The ring reaches kx = -28 (centre -50, radius 22) and the shaft starts at -30, so they overlap
  // and leave no gap.
  const bool key = (bow < 22 && bow > 10) || (std::fabs(kz) < 5 && kx > -30 && kx < 58) ||
                   (kx > 34 && kx < 44 && kz < 0 && kz > -18) || (kx > 48 && kx < 58 && kz < 0 && kz > -13);
  if (key) return SetRgba(p, 0.9f, 0.72f, 0.28f);
  // Slate flags with dark joints.
  const float jx = std::fmod(std::fabs(x + 1000.0f), 160.0f),
              jz = std::fmod(std::fabs(z + 1000.0f + (std::fmod(std::floor((x + 1000.0f) / 160.0f), 2.0f) * 60.0f)),
                             120.0f);
  // The 1000 keeps both sums positive over the floor; across zero the pattern would mirror. Odd
  // columns shift by 60, half a flag: x = -600 gives floor(400 / 160) = 2 and no shift, x = -500
  // gives 3 and a shift.
  if (jx < 4 || jz < 4) return SetRgba(p, 0.16f, 0.17f, 0.19f);
  const float mottle = 0.03f * std::sin(x * 0.05f) * std::cos(z * 0.07f);
  SetRgba(p, 0.36f + mottle, 0.38f + mottle, 0.42f + mottle);
}

Painter Stone(int n) {
  const float tone = 0.55f + 0.1f * static_cast<float>(n % 4);
  return [tone](float u, float v, uint8_t* p) {
    const float x = (u - 0.5f) * 2.0f, z = (v - 0.5f) * 2.0f;
    const float r = x * x + z * z * 1.1f;
    if (r > 0.95f) return SetRgba(p, 0, 0, 0, 0);
    // Lit from the upper left: 1.0 where x + z = -1, 0.875 at the middle, 0.75 where x + z = 1.
    const float light = 1.0f - 0.25f * (x + z + 1.0f) * 0.5f;
    SetRgba(p, tone * 0.85f * light, tone * 0.8f * light, tone * 0.72f * light);
  };
}

Painter Leaf(int n) {
  const float tone = 0.8f + 0.1f * static_cast<float>(n % 3);
  return [tone](float u, float v, uint8_t* p) {
    const float x = u - 0.5f, z = v - 0.5f;
    if (x * x / 0.23f + z * z / 0.08f > 1.0f) return SetRgba(p, 0, 0, 0, 0);
    const float vein = std::fabs(z) < 0.02f ? 0.7f : 1.0f;
    SetRgba(p, 0.72f * tone * vein, 0.42f * tone * vein, 0.12f * vein);
  };
}

Painter Twig(int n) {
  const float slope = (n % 2 ? 0.3f : -0.3f);
  return [slope](float u, float v, uint8_t* p) {
    const float x = u - 0.5f, z = v - 0.5f;
    if (std::fabs(z - x * slope) < 0.12f && std::fabs(x) < 0.48f) return SetRgba(p, 0.42f, 0.28f, 0.15f);
    SetRgba(p, 0, 0, 0, 0);
  };
}

void Feather(float u, float v, uint8_t* p) {
  const float x = u - 0.5f, z = v - 0.5f;
  // Tested before the vane, which would otherwise hide the quill; the quill also sticks out past
  // the vane's half width of about 0.47.
  if (std::fabs(z) < 0.03f && std::fabs(x) < 0.5f) return SetRgba(p, 0.7f, 0.7f, 0.7f);
  if (x * x / 0.22f + z * z / 0.12f < 1.0f) return SetRgba(p, 0.95f, 0.95f, 0.97f);
  SetRgba(p, 0, 0, 0, 0);
}

}  // namespace

bool WriteDemoPuzzleKeySpot(const std::string& demoFolder) {
  std::vector<demoart::SGalleryObject> objects;
  char name[40], click[40];
  // Stones 1 and 2 lie over the key; the rest lie in rows away from it.
  std::vector<std::pair<float, float>> places = {{-320, -120}, {-262, -122}};
  for (float z : {300.0f, 200.0f, 100.0f, 0.0f})
    for (float x = -420; x <= 430 && places.size() < 37; x += 120)
      places.push_back({x + (z == 200 || z == 0 ? 60 : 0), z});
  // The rows above give 4 x 8 = 32 places, 34 with the first two, so this row stops after x = 20,
  // 125 and 230. The loop below reads exactly 37 places.
  for (float x = 20; x <= 440 && places.size() < 37; x += 105) places.push_back({x, -140});
  for (float x = -380; x <= 440 && places.size() < 37; x += 110) places.push_back({x, -280});
  for (int n = 1; n <= 37; ++n) {
    std::snprintf(name, sizeof name, "S_Predmet_%02d", n);
    std::snprintf(click, sizeof click, "T_Predmet_%02d", n);
    const auto [x, z] = places[static_cast<size_t>(n - 1)];
    // Stones 1 and 2 are picked out first: by n % 3 the first would become a twig and the second a
    // smaller stone.
    if (n == 1)
      objects.push_back({name, click, x, 2, z, 70, 50, Stone(n)});
    else if (n == 2)
      objects.push_back({name, click, x, 2, z, 64, 50, Stone(n)});
    else if (n % 3 == 0)
      objects.push_back({name, click, x, 2, z, 60, 30, Leaf(n)});
    else if (n % 3 == 1)
      objects.push_back({name, click, x, 2, z, 70, 22, Twig(n)});
    else
      objects.push_back({name, click, x, 2, z, 50, 40, Stone(n)});
  }
  objects.push_back({"A_PuhLetaet_01", "", 430, 3, 330, 50, 20, Feather});
  return demoart::WriteGalleryScene(demoFolder, "back_48_1", 1280, 960, Floor, objects);
}
