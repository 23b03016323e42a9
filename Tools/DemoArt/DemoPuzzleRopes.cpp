// The belfry (Data/Level/Back_5.xml): five bell ropes, each with its number
// on its tassel, and the ringer's note on the wall that gives their order.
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

void Belfry(float u, float v, uint8_t* p) {
  const float row = std::fmod(v * 12.0f, 1.0f);
  // Odd courses add half a brick, so joints never line up between neighbours: at u 0.05 an even
  // course is mid-brick (0.5) while an odd one starts a new joint (0.0).
  const float brick = std::fmod(u * 10.0f + (static_cast<int>(v * 12.0f) % 2) * 0.5f, 1.0f);
  const bool mortar = row < 0.08f || brick < 0.04f;
  // The first course ends at v 0.083, so the beam covers nearly all of it.
  if (v < 0.08f) return SetRgba(p, 0.30f, 0.20f, 0.12f);  // the beam the ropes hang from
  SetRgba(p, mortar ? 0.55f : 0.45f + 0.05f * std::sin(u * 40.0f), mortar ? 0.50f : 0.30f, mortar ? 0.42f : 0.24f);
}

// A rope with a red-and-white tassel carrying its number.
Painter Rope(int number, int w, int h) {
  const auto digit = demoart::LetteringRgba(std::to_string(number), w, w, static_cast<float>(w) * 0.7f, {255, 255, 255},
                                            {60, 10, 10}, 2);
  // Capturing by value gives the painter its own digit pixels, which it still needs after Rope has
  // returned.
  return [=](float u, float v, uint8_t* p) {
    const float tasselTop = 0.78f;
    if (v < tasselTop) {
      if (std::fabs(u - 0.5f) > 0.12f) return SetRgba(p, 0, 0, 0, 0);
      // Adding u to the phase slants the strands; v alone would give level bands.
      const bool twist = std::fmod(v * 60.0f + u * 8.0f, 1.0f) < 0.5f;
      return SetRgba(p, twist ? 0.80f : 0.65f, twist ? 0.68f : 0.52f, twist ? 0.45f : 0.33f);
    }
    // t runs 0 to 1 down the tassel alone, serving both its flare and the digit's rows, so the
    // square digit stretches to the tassel's height.
    const float t = (v - tasselTop) / (1 - tasselTop);
    // The half width grows from 0.2 at the knot to 0.48 at the hem, just inside the tile.
    if (std::fabs(u - 0.5f) > 0.2f + 0.28f * t) return SetRgba(p, 0, 0, 0, 0);
    SetRgba(p, 0.7f, 0.1f, 0.1f);
    // The clamp keeps u = 1 from indexing column w, one past the row's end.
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(w)), 0, w - 1);
    const int y = std::clamp(static_cast<int>(t * static_cast<float>(w)), 0, w - 1);
    const uint8_t* m = &digit[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
    const float a = m[3] / 255.0f;
    // Blends the digit by its alpha over the tassel red; the constants must match the fill set
    // above, or faint edges show another red.
    SetRgba(p, 0.7f * (1 - a) + m[0] / 255.0f * a, 0.1f * (1 - a) + m[1] / 255.0f * a,
            0.1f * (1 - a) + m[2] / 255.0f * a);
  };
}

// The ringer's note: "Ring 3 1 5 2 4".
Painter Note(int w, int h) {
  const auto line1 =
      demoart::LetteringRgba("Ring them:", w, h / 2, static_cast<float>(h) / 4.0f, {60, 35, 15}, {240, 228, 195}, 1);
  const auto line2 = demoart::LetteringRgba("3  1  5  2  4", w, h / 2, static_cast<float>(h) / 3.0f, {120, 20, 15},
                                            {240, 228, 195}, 1);
  return [=](float u, float v, uint8_t* p) {
    SetRgba(p, 0.94f, 0.89f, 0.76f);
    if (u < 0.03f || u > 0.97f || v < 0.04f || v > 0.96f) return SetRgba(p, 0.55f, 0.4f, 0.2f);
    const auto& mask = v < 0.5f ? line1 : line2;
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(w)), 0, w - 1);
    // Each half of the note maps onto a full mask of h / 2 rows: with h 110, v 0.75 leaves 0.25,
    // doubles to 0.5 and picks row 27 of the second line.
    const int y = std::clamp(static_cast<int>(std::fmod(v, 0.5f) * 2.0f * static_cast<float>(h / 2)), 0, h / 2 - 1);
    const uint8_t* m = &mask[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
    const float a = m[3] / 255.0f;
    SetRgba(p, 0.94f * (1 - a) + m[0] / 255.0f * a, 0.89f * (1 - a) + m[1] / 255.0f * a,
            0.76f * (1 - a) + m[2] / 255.0f * a);
  };
}

}  // namespace

bool WriteDemoPuzzleRopes(const std::string& demoFolder) {
  std::vector<demoart::SGalleryObject> objects;
  constexpr int kRopeW = 60, kRopeH = 420;
  for (int n = 1; n <= 5; ++n) {
    char model[32], click[32];
    std::snprintf(model, sizeof model, "O_Verevka1_%02d", n);
    std::snprintf(click, sizeof click, "TM_Verevka_%02d", n);
    // Ropes stand 150 apart and centred: n = 1 at -300, 3 at 0, 5 at 300. The same n names the
    // nodes and is painted on the tassel, so they stay in step.
    objects.push_back({model, click, -300.0f + 150.0f * static_cast<float>(n - 1), 10, 120, kRopeW, kRopeH,
                       Rope(n, kRopeW, kRopeH), 1.0f});
  }
  objects.push_back({"S_Note", "", 0, 5, -230, 300, 110, Note(300, 110), 1.0f});
  return demoart::WriteGalleryScene(demoFolder, "back_5", 1280, 960, Belfry, objects);
}
