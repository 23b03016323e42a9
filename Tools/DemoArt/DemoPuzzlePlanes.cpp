// The sliding planes (Data/Level/Back_26_MG.xml): five little planes on
// vertical tracks, a bell at each track's top and bottom stop with its
// flash, and a crystal on each plane that lights at its right height. A
// small notch on each track shows that height.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DemoGallery.h"
#include "DemoPuzzleKit.h"

namespace {

using demoart::SetRgba;
using demokit::SColour;

// Counts planes from 1, so plane 1 stands at -300, plane 3 at 0 and plane 5 at 300. kTarget counts
// from 0 and needs plane - 1.
float TrackX(int plane) { return -300.0f + 150.0f * static_cast<float>(plane - 1); }
// Each plane's right height (its place in the scene file), planes 1..5.
const float kTarget[5] = {100, 60, 170, 30, 140};
// The heights of the two stops. The painted tracks end here and the bells are centred here, so
// moving a stop moves both.
constexpr float kTop = 288, kBottom = -149;
constexpr float kW = 1280, kH = 960;

void Sky(float u, float v, uint8_t* p) {
  const float x = (u - 0.5f) * kW, z = (0.5f - v) * kH;
  SColour c{0.45f + 0.2f * v, 0.62f + 0.15f * v, 0.85f, 1};
  for (int n = 1; n <= 5; ++n) {
    // One distance serves both marks: under 4 is the track, 4 to 16 on either side is the notch,
    // so the notch never covers the track. For plane 3 the notch fills heights 168 to 172.
    const float dx = std::fabs(x - TrackX(n));
    if (z > kBottom && z < kTop && dx < 4) c = {0.35f, 0.3f, 0.28f, 1};
    // The notch at the plane's right height.
    if (dx > 4 && dx < 16 && std::fabs(z - kTarget[n - 1]) < 2) c = {0.95f, 0.85f, 0.2f, 1};
  }
  demokit::Put(p, c);
}

// The label is held by reference and has to outlive the painter; WriteDemoPuzzlePlanes keeps it in
// its labels vector for that.
demoart::Painter Plane(float hue, const demokit::CLabel& label) {
  return [hue, &label](float u, float v, uint8_t* p) {
    SetRgba(p, 0, 0, 0, 0);
    const float x = (u - 0.5f) * 2, y = (v - 0.5f) * 2;  // -1..1
    const SColour body = demokit::Hue(hue, 0.7f, 0.95f);
    // The plane points left, with its hub at negative x and the tail at the right. y grows
    // downward here, so the tail's negative y raises it above the fuselage.
    const bool fuselage = std::fabs(y) < 0.22f && std::fabs(x) < 0.9f;
    const bool wing = std::fabs(x + 0.05f) < 0.14f && std::fabs(y) < 0.95f;
    const bool tail = x > 0.65f && x < 0.85f && y < 0.0f && y > -0.7f;
    if (!fuselage && !wing && !tail) return;
    // Where wing and fuselage cross, the darker wing colour wins. The hub lies well left of the
    // wing, so the next test cannot overwrite it.
    SColour c = wing ? demokit::Shade(body, 0.8f) : body;
    if (fuselage && x < -0.78f) c = {0.25f, 0.25f, 0.28f, 1};  // the propeller hub
    demokit::Put(p, demokit::Over(label.At(u, v), c));
  };
}

void Crystal(float u, float v, uint8_t* p) {
  // Adding the two distances instead of taking the straight-line one gives a diamond that touches
  // the middle of each side of the picture.
  const float d = std::fabs(u - 0.5f) + std::fabs(v - 0.5f);
  if (d > 0.5f) return SetRgba(p, 0, 0, 0, 0);
  SetRgba(p, 1.0f, 0.25f + 0.5f * (0.5f - d), 0.35f, 1);
}

demoart::Painter Bell(bool upper) {
  return [upper](float u, float v, uint8_t* p) {
    SetRgba(p, 0, 0, 0, 0);
    // Flipping v lets one shape serve both ends. The half width grows from 0.21 at y = 0.1 to 0.45
    // at y = 0.9, so an upper bell opens downward and a lower one upward.
    const float y = upper ? v : 1 - v;  // the mouth toward the track
    const float half = 0.18f + 0.3f * y;
    if (std::fabs(u - 0.5f) < half && y > 0.1f && y < 0.9f) SetRgba(p, 0.8f, 0.62f, 0.15f);
    if (std::hypot(u - 0.5f, y - 0.95f) < 0.08f) SetRgba(p, 0.5f, 0.38f, 0.1f);
  };
}

void Flash(float u, float v, uint8_t* p) {
  const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
  SetRgba(p, 1, 0.95f, 0.6f, std::clamp(1 - d, 0.0f, 1.0f));
}

}  // namespace

bool WriteDemoPuzzlePlanes(const std::string& demoFolder) {
  // Declared outside the loop because the Plane painters refer to these labels until
  // WriteGalleryScene has finished. The pointers keep each label in place while the vector grows.
  std::vector<std::unique_ptr<demokit::CLabel>> labels;
  std::vector<demoart::SGalleryObject> objects;
  char name[40], area[40];
  for (int n = 1; n <= 5; ++n) {
    labels.push_back(std::make_unique<demokit::CLabel>(std::to_string(n), 110, 50, 26, demoart::SRgb{255, 255, 255},
                                                       demoart::SRgb{30, 30, 40}));
    std::snprintf(name, sizeof name, "S_Samolet_%02d", n);
    std::snprintf(area, sizeof area, "TM_Samolet_%02d", n);
    objects.push_back({name, area, TrackX(n), 4, kTarget[n - 1], 110, 50,
                       Plane(0.12f * static_cast<float>(n), *labels.back()), 1.0f});
    std::snprintf(name, sizeof name, "S_PodsvetkaRubin_%02d", n);
    // Sits one layer above its plane at the same height, 10 to the right of the track.
    objects.push_back({name, "", TrackX(n) + 10, 5, kTarget[n - 1], 18, 18, Crystal});
  }
  for (int n = 1; n <= 5; ++n) {
    std::snprintf(name, sizeof name, "S_PodsvetkaBybenhikNiz_%02d", n);
    // Each flash lies a layer below its bell and is larger, 70 against 40 by 36, so its light
    // shows around the bell.
    objects.push_back({name, "", TrackX(n), 2, kBottom, 70, 70, Flash});
    std::snprintf(name, sizeof name, "S_BybenchikNiz_%02d", n);
    objects.push_back({name, "", TrackX(n), 3, kBottom, 40, 36, Bell(false)});
    std::snprintf(name, sizeof name, "S_PodsvetkaBybenhikV_%02d", n);
    objects.push_back({name, "", TrackX(n), 2, kTop, 70, 70, Flash});
    std::snprintf(name, sizeof name, "S_BybenchikVerh_%02d", n);
    objects.push_back({name, "", TrackX(n), 3, kTop, 40, 36, Bell(true)});
  }
  return demoart::WriteGalleryScene(demoFolder, "back_26_mg", kW, kH, Sky, objects);
}
