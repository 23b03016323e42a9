// The mirror ray (Data/Level/Back_26_MG2.xml): a lamp on the left sends a
// beam across the middle of a dark vault; three round mirrors on stands turn
// it when their plate faces it right, and a crystal on a plinth waits for
// it. Mirror k has a picture for each of its four plate angles
// (S_B26Mirror<k>_<state>, the plate at 0, 45, 90 and 135 degrees), a glow
// for each state while the beam lights it (S_Zerkalo<k>_0<state + 1>) and
// its click mesh TM_B26Mirror<k>. The beam itself is one strip, A_Luch_04,
// 280 long along its node's -x, stretched and turned for every ray.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DemoGallery.h"

namespace {

using demoart::Painter;
using demoart::SetRgba;

struct SAt {
  float x, z;
};
const SAt kMirrors[3] = {{0, 0}, {0, 250}, {350, 250}};
// The beam comes in along the x axis from beyond the left edge, through the lamp.
constexpr SAt kLamp = {-470, 0};
constexpr SAt kCrystal = {350, -150};

void Vault(float u, float v, uint8_t* p) {
  const float x = (u - 0.5f) * 1280, z = (0.5f - v) * 960;
  // Dark flags; a faint groove marks each stand's place.
  const bool joint = std::fmod(std::fabs(x + 2000.0f), 120.0f) < 3 || std::fmod(std::fabs(z + 2000.0f), 120.0f) < 3;
  float c = joint ? 0.07f : 0.14f + 0.02f * std::sin(x * 0.03f) * std::sin(z * 0.04f);
  for (const SAt& m : kMirrors)
    if (std::fabs(std::hypot(x - m.x, z - m.z) - 44) < 3) c = 0.3f;
  SetRgba(p, c * 0.9f, c * 0.85f, c * 1.1f);
}

// A mirror in the state whose plate lies at "degrees": a bronze ring with
// the silver plate across it, its back dark.
Painter Mirror(float degrees) {
  const float a = degrees * 3.14159265f / 180.0f;
  const float ca = std::cos(a), sa = std::sin(a);
  return [ca, sa](float u, float v, uint8_t* p) {
    const float x = (u - 0.5f) * 2.0f, z = (0.5f - v) * 2.0f;
    const float r = std::hypot(x, z);
    if (r > 1.0f) return SetRgba(p, 0, 0, 0, 0);
    if (r > 0.86f) return SetRgba(p, 0.6f, 0.42f, 0.2f);
    const float along = x * ca + z * sa, across = -x * sa + z * ca;
    if (std::fabs(along) < 0.8f && std::fabs(across) < 0.12f) {
      if (across < -0.04f) return SetRgba(p, 0.25f, 0.22f, 0.2f);  // the plate's back
      return SetRgba(p, 0.85f, 0.9f, 0.98f);
    }
    SetRgba(p, 0.2f, 0.18f, 0.22f, 0.7f);
  };
}

void LitGlow(float u, float v, uint8_t* p) {
  const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
  SetRgba(p, 1.0f, 0.95f, 0.6f, r < 1.0f ? 0.55f * (1.0f - r) : 0.0f);
}

void Crystal(float u, float v, uint8_t* p) {
  const float x = (u - 0.5f) * 2.0f, z = (0.5f - v) * 2.0f;
  if (std::fabs(x) + std::fabs(z) * 0.7f < 0.75f) {
    const float facet = x > 0 ? 0.8f : 1.0f;
    return SetRgba(p, 0.55f * facet, 0.85f * facet, 0.95f * facet);
  }
  if (std::hypot(x, z) < 1.0f && std::hypot(x, z) > 0.9f) return SetRgba(p, 0.5f, 0.45f, 0.4f);
  SetRgba(p, 0, 0, 0, 0);
}

void Lamp(float u, float v, uint8_t* p) {
  const float x = (u - 0.5f) * 2.0f, z = (0.5f - v) * 2.0f;
  if (std::hypot(x - 0.35f, z) < 0.35f) return SetRgba(p, 1.0f, 0.95f, 0.6f);
  if (std::fabs(z) < 0.5f && x > -0.8f && x < 0.4f) return SetRgba(p, 0.45f, 0.35f, 0.2f);
  SetRgba(p, 0, 0, 0, 0);
}

// The beam: bright in the middle, soft at its sides.
void Beam(float, float v, uint8_t* p) {
  const float across = std::fabs(v - 0.5f) * 2.0f;
  SetRgba(p, 1.0f, 0.95f, 0.55f, across < 1.0f ? (1.0f - across * across) * 0.9f : 0.0f);
}

}  // namespace

bool WriteDemoPuzzleMirrors(const std::string& demoFolder) {
  std::vector<demoart::SGalleryObject> objects;
  char name[40], click[40];
  objects.push_back({"S_B26Lamp", "", kLamp.x, 2, kLamp.z, 80, 60, Lamp, 1.0f});
  objects.push_back({"S_B26Crystal", "TM_B26MG2Luch04", kCrystal.x, 2, kCrystal.z, 70, 70, Crystal, 1.0f});
  for (int k = 1; k <= 3; ++k) {
    const SAt& m = kMirrors[k - 1];
    for (int s = 0; s < 4; ++s) {
      std::snprintf(name, sizeof name, "S_B26Mirror%d_%d", k, s);
      // The first state's picture carries the mirror's click mesh.
      if (s == 0) std::snprintf(click, sizeof click, "TM_B26Mirror%d", k);
      objects.push_back({name, s == 0 ? click : "", m.x, 3, m.z, 70, 70, Mirror(45.0f * static_cast<float>(s)), 1.0f});
    }
    for (int n = 1; n <= 4; ++n) {
      std::snprintf(name, sizeof name, "S_Zerkalo%d_%02d", k, n);
      objects.push_back({name, "", m.x, 4, m.z, 96, 96, LitGlow});
    }
  }
  objects.push_back({"A_Luch_04", "", 0, 5, 0, 280, 16, Beam, 0.5f, -140, 0});
  return demoart::WriteGalleryScene(demoFolder, "back_26_mg2", 1280, 960, Vault, objects);
}
