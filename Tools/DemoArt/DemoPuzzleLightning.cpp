// The storm over the tower (Data/Level/Back_4_MG2.xml): three lightning
// bolts, the sky's flash, two glows where the bolts strike, the drifting
// cloud the flicker is drawn at, and the weather vane that ends the storm.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "DemoGallery.h"

namespace {

using demoart::Painter;
using demoart::SetRgba;

void StormSky(float u, float v, uint8_t* p) {
  // The inner sine bends the upright bands by up to 2 radians. Further down, (1 - v) fades them
  // from red and green but not from blue, so the low sky stays bluish.
  const float cloud = 0.5f + 0.5f * std::sin(u * 13.0f + std::sin(v * 7.0f) * 2.0f);
  if (v > 0.78f) {  // dark moor
    SetRgba(p, 0.10f, 0.14f, 0.10f);
    return;
  }
  SetRgba(p, 0.16f + 0.08f * cloud * (1 - v), 0.18f + 0.08f * cloud * (1 - v), 0.30f + 0.1f * cloud);
}

// A jagged bolt from the top of its picture to the bottom: straight strokes
// between six bends.
Painter Bolt(float seed) {
  // The seed is kept by value, since the painter runs after Bolt has returned. It only shifts the
  // bends' phase, so one seed gives the same bolt each time.
  return [seed](float u, float v, uint8_t* p) {
    const float along = v * 6.0f;
    // At v = 1 "along" is 6; held at 5, the last stroke runs on to t = 1 and ends at bend 6.
    const int segment = std::min(5, static_cast<int>(along));
    const auto bend = [seed](int i) { return 0.5f + 0.28f * std::sin(seed * 3.1f + static_cast<float>(i) * 2.3f); };
    const float t = along - static_cast<float>(segment);
    // For v = 0.25, along = 1.5: segment 1, t = 0.5, halfway between bends 1 and 2. Bends stay
    // within 0.22..0.78, so the halo of 0.14 never meets the picture's sides.
    const float x = bend(segment) + (bend(segment + 1) - bend(segment)) * t;
    const float d = std::fabs(u - x);
    // Distance is taken along u only. The core is solid to 0.04, then the halo fades: d = 0.09
    // gives alpha 0.5.
    if (d < 0.04f)
      SetRgba(p, 1.0f, 1.0f, 0.85f);
    else if (d < 0.14f)
      SetRgba(p, 0.7f, 0.8f, 1.0f, 1.0f - (d - 0.04f) / 0.10f);
    else
      SetRgba(p, 0, 0, 0, 0);
  };
}

// Alpha falls from 0.35 at the top to 0.14 at the bottom, so the scene shows through.
void Flash(float, float v, uint8_t* p) { SetRgba(p, 0.85f, 0.9f, 1.0f, 0.35f * (1.0f - v * 0.6f)); }

void Glow(float u, float v, uint8_t* p) {
  const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
  SetRgba(p, 1.0f, 0.95f, 0.6f, d < 1.0f ? (1.0f - d) * 0.9f : 0.0f);
}

void Cloud(float u, float v, uint8_t* p) {
  // The nearer of two centres counts, which joins two round puffs into one outline. Between 0.4
  // and 0.45 the edge softens: 0.425 gives alpha 0.5.
  const float d = std::min(std::hypot((u - 0.35f) * 1.4f, v - 0.55f), std::hypot((u - 0.65f) * 1.4f, v - 0.5f));
  SetRgba(p, 0.55f, 0.58f, 0.66f, d < 0.4f ? 1.0f : d < 0.45f ? (0.45f - d) / 0.05f : 0.0f);
}

void Tower(float u, float v, uint8_t* p) {
  const float half = 0.22f + 0.12f * v;
  if (std::fabs(u - 0.5f) > half) return SetRgba(p, 0, 0, 0, 0);
  // v * 5 makes five storeys with a window in the top 0.35 of each; v > 0.1 drops the highest,
  // leaving four.
  const bool window = std::fabs(u - 0.5f) < 0.05f && std::fmod(v * 5.0f, 1.0f) < 0.35f && v > 0.1f;
  const bool edge = std::fabs(u - 0.5f) > half - 0.03f;
  SetRgba(p,
          window ? 0.9f
          : edge ? 0.15f
                 : 0.32f,
          window ? 0.8f
          : edge ? 0.13f
                 : 0.28f,
          window ? 0.4f
          : edge ? 0.12f
                 : 0.26f);
}

// A weather vane on a pole: an arrow with a cockerel's tail.
void Vane(float u, float v, uint8_t* p) {
  const bool pole = std::fabs(u - 0.5f) < 0.04f && v > 0.35f;
  const bool arrow = std::fabs(v - 0.3f) < 0.05f && u > 0.1f && u < 0.9f;
  // The head is 0.18 high to either side at u = 0.75 and tapers to its point at 0.95.
  const bool head = u > 0.75f && std::fabs(v - 0.3f) < (0.95f - u) * 0.9f;
  const bool tail = u < 0.3f && std::fabs(v - 0.3f) < (u - 0.05f) * 0.8f && u > 0.05f;
  const bool ball = std::hypot(u - 0.5f, v - 0.3f) < 0.08f;
  if (pole || arrow || head || tail || ball)
    SetRgba(p, 0.95f, 0.75f, 0.2f);
  else
    SetRgba(p, 0, 0, 0, 0);
}

}  // namespace

bool WriteDemoPuzzleLightning(const std::string& demoFolder) {
  // The glows sit at the feet of the second and third bolts' pictures: 80 - 460 / 2 = -150 and 40
  // - 420 / 2 = -170. Move or resize a bolt and its glow must follow. Only the vane has a click
  // mesh name.
  return demoart::WriteGalleryScene(demoFolder, "back_4_mg2", 1280, 960, StormSky,
                                    {
                                        {"A_PuhLetaet_03", "", -250, 2, 270, 260, 120, Cloud},
                                        {"A_Fon", "", 0, 3, 0, 1280, 960, Flash},
                                        {"A_Molniya_01", "", -330, 4, 60, 120, 420, Bolt(1.0f)},
                                        {"A_Molniya_02", "", 20, 4, 80, 120, 460, Bolt(2.0f)},
                                        {"A_Molniya_03", "", 330, 4, 40, 120, 420, Bolt(3.0f)},
                                        {"A_effectOskolki1", "", 20, 5, -150, 120, 120, Glow},
                                        {"A_effectOskolki2", "", 330, 5, -170, 120, 120, Glow},
                                        {"S_Tower", "", 120, 6, -120, 200, 380, Tower},
                                        {"S_Vane", "T_Vane", 120, 7, 120, 160, 140, Vane},
                                    });
}
