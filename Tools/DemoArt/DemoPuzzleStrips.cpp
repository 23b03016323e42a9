// The ornament strips (Data/Level/Back_35_MG1.xml): six strips behind a
// carved frame's window, a golden wave across them that lines up only when
// every strip stands at its start, and eight arrow buttons above and below
// that shift one or two strips; each button's ticks show which strips.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "DemoPuzzleKit.h"

namespace {

using demokit::Put;
using demokit::SColour;
constexpr float kPi = std::numbers::pi_v<float>;

constexpr float kStripW = 90, kPeriod = 308, kBaseZ = 40;
constexpr float kWindowL = -290, kWindowR = 290, kWindowB = -110, kWindowT = 190;
float StripX(int strip) { return -240.0f + 96.0f * static_cast<float>(strip - 1); }

// A strip's picture over one period (v 0 at the top, 154 above its centre):
// the wave, with a row of red diamonds half a period away.
SColour Ornament(float worldX, float localZ) {
  SColour c{0.12f, 0.16f, 0.34f, 1};
  const float wave = 38.0f * std::sin(2 * kPi * worldX / 192.0f);
  const float d = std::fabs(localZ - wave);
  if (d < 9)
    c = {0.98f, 0.8f, 0.3f, 1};
  else if (d < 13)
    c = {0.55f, 0.4f, 0.12f, 1};
  const float dz = std::fabs(std::fabs(localZ) - kPeriod / 2);
  const float dx = std::fabs(std::fmod(worldX + 1000.0f, 48.0f) - 24.0f);
  if (dx + dz < 16) c = {0.85f, 0.2f, 0.2f, 1};
  return c;
}

// A button: a raised plate with an arrow and a tick under each strip it moves.
demoart::Painter Button(bool up, int firstStrip, int strips, int look) {
  return [=](float u, float v, uint8_t* p) {
    const float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
    if (edge < 0) return Put(p, {});
    SColour c = look == 2 ? SColour{0.45f, 0.3f, 0.16f, 1} : SColour{0.7f, 0.5f, 0.26f, 1};
    if (look == 1) c = {0.86f, 0.68f, 0.36f, 1};
    if (edge < 0.07f) c = look == 2 ? SColour{0.75f, 0.55f, 0.3f, 1} : SColour{0.3f, 0.2f, 0.1f, 1};
    // The arrow in the middle.
    const float ay = up ? 1 - v : v;  // 0 at the arrow's foot
    const float half = 0.22f * (1 - (ay - 0.22f) / 0.56f) * (static_cast<float>(strips) * 0.5f + 0.5f) / 1.5f;
    if (ay > 0.22f && ay < 0.78f && std::fabs(u - 0.5f) < half) c = {0.98f, 0.94f, 0.82f, 1};
    // One tick per strip, spread over the plate.
    for (int s = 0; s < strips; ++s) {
      const float tu = (static_cast<float>(s) + 0.5f) / static_cast<float>(strips);
      if (std::fabs(u - tu) < 0.06f && (up ? v > 0.8f && v < 0.9f : v > 0.1f && v < 0.2f)) c = {0.2f, 0.6f, 0.9f, 1};
    }
    (void)firstStrip;
    Put(p, c);
  };
}

struct SButtonPlace {
  const char* name;
  bool up;
  int first, count;
};
const SButtonPlace kButtons[8] = {{"KnopkaS_01", true, 1, 1},  {"KnopkaB_01", true, 2, 2},  {"KnopkaB_03", true, 4, 2},
                                  {"KnopkaS_03", true, 6, 1},  {"KnopkaB_02", false, 1, 2}, {"KnopkaS_02", false, 3, 1},
                                  {"KnopkaS_04", false, 4, 1}, {"KnopkaB_04", false, 5, 2}};

}  // namespace

bool WriteDemoPuzzleStrips(const std::string& demoFolder) {
  const std::filesystem::path root = demoFolder;
  const std::string tex = "Data/Textures/puzzle_strips_";
  bool ok = true;
  ok &= demoart::Png(root / (tex + "back.png"), 64, 48, [](float, float, uint8_t* p) {
    Put(p, {0.2f, 0.12f, 0.08f, 1});
  });
  // The frame: dark carved wood with a gilt rim round the window, which is clear.
  ok &= demoart::Png(root / (tex + "frame.png"), 640, 480, [](float u, float v, uint8_t* p) {
    const float x = (u - 0.5f) * 1280, z = (0.5f - v) * 960;
    const float out = std::max(std::max(kWindowL - x, x - kWindowR), std::max(kWindowB - z, z - kWindowT));
    if (out < 0) return Put(p, {});
    SColour c{0.32f + 0.04f * std::sin(x * 0.05f + z * 0.01f), 0.2f, 0.11f, 1};
    if (out < 10)
      c = {0.9f, 0.72f, 0.3f, 1};
    else if (out < 14)
      c = {0.45f, 0.3f, 0.12f, 1};
    Put(p, c);
  });
  std::vector<demoart::SNode> models = {
      {"B_Back", 0, 0, 0, {demoart::QuadPart(1280, 960, tex + "back.png", "MT_BACK")}},
      {"S_Kusok_01", 0, 5, 0, {demoart::QuadPart(1280, 960, tex + "frame.png", "MT_ALPHA")}}};
  std::vector<demoart::SNode> clicks;
  for (int s = 1; s <= 6; ++s) {
    const std::string file = tex + "S_Uzor_0" + std::to_string(s) + ".png";
    const float x0 = StripX(s) - kStripW / 2;
    ok &= demoart::Png(root / file, 90, 308, [x0](float u, float v, uint8_t* p) {
      SColour c = Ornament(x0 + u * kStripW, (0.5f - v) * kPeriod);
      if (u < 0.03f || u > 0.97f) c = demokit::Shade(c, 0.5f);
      Put(p, c);
    });
    models.push_back({"S_Uzor_0" + std::to_string(s),
                      StripX(s),
                      2,
                      kBaseZ,
                      {demoart::QuadPart(kStripW, kPeriod, file, "MT_ALPHA")}});
  }
  for (const SButtonPlace& b : kButtons) {
    const float w = b.count == 1 ? 80.0f : 150.0f, h = 66;
    const float x = (StripX(b.first) + StripX(b.first + b.count - 1)) / 2;
    const float z = b.up ? kWindowT + 62 : kWindowB - 62;
    const char* const looks[3] = {"S_", "S_Sel", "S_Push"};
    for (int look = 0; look < 3; ++look) {
      const std::string name = looks[look] + std::string(b.name);
      const std::string file = tex + name + ".png";
      ok &= demoart::Png(root / file, static_cast<int>(w), static_cast<int>(h), Button(b.up, b.first, b.count, look));
      models.push_back(
          {name, x, 6.0f + 0.1f * static_cast<float>(look), z, {demoart::QuadPart(w, h, file, "MT_ALPHA")}});
    }
    clicks.push_back({"T_" + std::string(b.name), x, 6, z, {demoart::QuadPart(w, h)}});
  }
  ok &= demokit::WriteModels(root, "puzzle_strips", models, clicks);
  return ok;
}
