// The magnet (Data/Level/Back_14_MG.xml): a horseshoe magnet on a workshop
// floor and a nail lying in a crack of the boards. The magnet's poles end
// just above the middle of its picture, where a caught nail hangs.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DemoGallery.h"

namespace {

using demoart::SetRgba;

void Floor(float u, float v, uint8_t* p) {
  const float board = std::fmod(v * 12.0f, 1.0f);
  const float grain = 0.5f + 0.5f * std::sin(u * 50.0f + std::floor(v * 12.0f) * 1.7f);
  const float k = board < 0.04f ? 0.45f : 1.0f;
  SetRgba(p, (0.46f + 0.05f * grain) * k, (0.33f + 0.04f * grain) * k, (0.2f + 0.02f * grain) * k);
}

// A horseshoe: a red arc on top, two legs down to the middle with silver
// pole ends.
void Magnet(float u, float v, uint8_t* p) {
  SetRgba(p, 0, 0, 0, 0);
  const float x = (u - 0.5f) * 120, z = (0.5f - v) * 200;  // picture units, centre 0
  const float cx = 0, cz = 50, r0 = 20, r1 = 46;
  const float d = std::hypot(x - cx, z - cz);
  const bool arc = z >= cz && d >= r0 && d <= r1;
  const bool leg = z < cz && z >= 12 && std::fabs(x) >= r0 && std::fabs(x) <= r1;
  if (!arc && !leg) return;
  if (leg && z < 28) return SetRgba(p, 0.82f, 0.84f, 0.88f);  // the poles
  const float shade = 0.75f + 0.25f * std::sin((d - r0) / (r1 - r0) * 3.14159f);
  SetRgba(p, 0.8f * shade, 0.1f * shade, 0.08f * shade);
}

// A nail, head up.
void Nail(float u, float v, uint8_t* p) {
  SetRgba(p, 0, 0, 0, 0);
  const float x = std::fabs(u - 0.5f);
  if (v < 0.1f && x < 0.45f) return SetRgba(p, 0.55f, 0.56f, 0.6f);
  const float half = 0.12f * (1.0f - std::max(0.0f, v - 0.8f) / 0.2f);
  if (v >= 0.1f && v < 1.0f && x < half) SetRgba(p, 0.68f - x, 0.69f - x, 0.74f - x);
}

void Crack(float u, float v, uint8_t* p) {
  const float d = std::hypot((u - 0.5f) * 1.0f, (v - 0.5f) * 2.5f);
  if (d > 0.5f) return SetRgba(p, 0, 0, 0, 0);
  SetRgba(p, 0.12f, 0.08f, 0.05f, 0.8f * (1 - d * 2) + 0.2f);
}

void Clear(float, float, uint8_t* p) { SetRgba(p, 0, 0, 0, 0); }

}  // namespace

bool WriteDemoPuzzleMagnet(const std::string& demoFolder) {
  std::vector<demoart::SGalleryObject> objects;
  objects.push_back({"S_Crack", "", 250, 1, -190, 90, 40, Crack});
  objects.push_back({"S_GvozdPlace", "TFP_B14Gvozd", 250, 2, -150, 60, 110, Clear});
  objects.push_back({"S_Gvozd_01", "T_Gvozd_01", 250, 3, -150, 36, 100, Nail});
  objects.push_back({"A_Mognit", "T_Magnit", -300, 5, 120, 120, 200, Magnet});
  return demoart::WriteGalleryScene(demoFolder, "back_14_mg", 1280, 960, Floor, objects);
}
