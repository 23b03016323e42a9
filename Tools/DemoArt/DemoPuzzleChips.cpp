// The five chips and two buttons (Data/Regions/Back_35_reg_2.xml), a
// close-up of a cabinet: five chips of three kinds (red squares, a golden
// diamond, blue discs) in a row of sockets that each show the kind they
// want; the left button turns the three chips of its coloured bracket, the
// right button those of its own, which share the middle socket.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DemoPuzzleKit.h"

namespace {

using demokit::Put;
using demokit::SColour;
constexpr float kChip = 96, kRowZ = 50, kButtonZ = -150, kButton = 110;
const SColour kKinds[3] = {{0.25f, 0.45f, 0.92f, 1}, {0.95f, 0.78f, 0.2f, 1}, {0.88f, 0.22f, 0.2f, 1}};
const SColour kBrackets[2] = {{0.3f, 0.75f, 0.4f, 1}, {0.75f, 0.4f, 0.8f, 1}};
// Index into kKinds for each place. It picks both the faint mark in socket i and the picture on
// chip i, so the written scene shows each chip in a socket that wants its kind.
const int kChipKind[5] = {2, 2, 1, 0, 0};
float PlaceX(int i) { return -240.0f + 120.0f * static_cast<float>(i); }
// The middle of the button's bracket: bracket b covers places 2b to 2b + 2, so this equals
// PlaceX(2b + 1).
float ButtonX(int b) { return b == 0 ? -120.0f : 120.0f; }

// u and v are offsets from the shape's centre, not 0..1 picture coordinates. The factors keep the
// three areas close: about 3.14, 2.88 and 2.89 times size squared. Kind 2 falls to the default.
bool KindShape(int kind, float u, float v, float size) {
  switch (kind) {
    case 0:
      return std::hypot(u, v) < size;
    case 1:
      return std::fabs(u) + std::fabs(v) < size * 1.2f;
    default:
      return std::max(std::fabs(u), std::fabs(v)) < size * 0.85f;
  }
}

// Tests one shape at two sizes: beyond 0.46 the pixel is left empty, and between 0.4 and 0.46 the
// dark rim replaces the shaded face.
demoart::Painter ChipPainter(int kind) {
  return [kind](float u, float v, uint8_t* p) {
    const float x = u - 0.5f, y = v - 0.5f;
    if (!KindShape(kind, x, y, 0.46f)) return Put(p, {});
    SColour c = demokit::Shade(kKinds[kind], 1.0f - 0.6f * std::hypot(x, y));
    if (!KindShape(kind, x, y, 0.4f)) c = {0.15f, 0.1f, 0.05f, 1};
    Put(p, c);
  };
}

// A round button in its bracket's colour with a turning arrow; lit or pushed.
demoart::Painter ButtonPainter(int b, int look) {
  return [b, look](float u, float v, uint8_t* p) {
    const float d = std::hypot(u - 0.5f, v - 0.5f);
    if (d > 0.48f) return Put(p, {});
    SColour c = demokit::Shade(kBrackets[b], look == 2 ? 0.55f : (look == 1 ? 1.15f : 0.9f));
    if (d > 0.42f) c = look == 1 ? SColour{1, 1, 0.8f, 1} : SColour{0.15f, 0.1f, 0.05f, 1};
    // v grows downwards, so angles grow clockwise on screen. The ring is open from -pi to -2.4,
    // and the head narrows from half-width 0.11 at -2.0 to a point at -2.8 inside that gap, so the
    // arrow turns anticlockwise.
    const float a = std::atan2(v - 0.5f, u - 0.5f);
    if (std::fabs(d - 0.25f) < 0.045f && a > -2.4f) c = {0.98f, 0.96f, 0.9f, 1};
    if (a < -2.0f && a > -2.8f && std::fabs(d - 0.25f) < 0.11f * (a + 2.8f) / 0.8f) c = {0.98f, 0.96f, 0.9f, 1};
    Put(p, c);
  };
}

}  // namespace

bool WriteDemoPuzzleChips(const std::string& demoFolder) {
  const std::filesystem::path root = demoFolder;
  const std::string tex = "Data/Textures/puzzle_chips_";
  // &= does not short-circuit: after a failed write the rest still run, and the result stays
  // false.
  bool ok = true;
  // The cabinet's panel: the sockets with their wanted kinds faint, and the
  // two brackets joining each button to its three sockets.
  ok &= demoart::Png(root / (tex + "back.png"), 400, 300, [](float u, float v, uint8_t* p) {
    const float x = (u - 0.5f) * 800, z = (0.5f - v) * 600;
    SColour c{0.45f + 0.03f * std::sin(x * 0.04f + z * 0.005f), 0.3f, 0.18f, 1};
    if (std::fabs(x) > 380 || std::fabs(z) > 280) c = {0.25f, 0.16f, 0.1f, 1};
    for (int b = 0; b < 2; ++b) {
      // Bracket 0 spans x from -290 to 50 and bracket 1 from -50 to 290. They overlap under the
      // middle socket, so the second bar lies 10 units lower, at z -30 instead of -20.
      const float x0 = PlaceX(2 * b) - 50, x1 = PlaceX(2 * b + 2) + 50;
      const float zb = kRowZ - 70 - 10.0f * static_cast<float>(b);
      if (x > x0 && x < x1 && std::fabs(z - zb) < 4) c = kBrackets[b];
      if ((std::fabs(x - x0) < 4 || std::fabs(x - x1) < 4) && z > zb && z < kRowZ - 50) c = kBrackets[b];
      if (std::fabs(x - ButtonX(b)) < 4 && z < zb && z > kButtonZ + kButton * 0.45f) c = kBrackets[b];
    }
    // Painted after the brackets, so the sockets cover the tops of the uprights. dz is flipped to
    // grow downwards, as v does in the chip's own picture.
    for (int i = 0; i < 5; ++i) {
      const float dx = (x - PlaceX(i)) / kChip, dz = (kRowZ - z) / kChip;
      if (std::fabs(dx) > 0.56f || std::fabs(dz) > 0.56f) continue;
      c = {0.2f, 0.13f, 0.08f, 1};
      if (KindShape(kChipKind[i], dx, dz, 0.3f)) c = demokit::Shade(kKinds[kChipKind[i]], 0.45f);
    }
    Put(p, c);
  });
  ok &= demoart::Png(root / (tex + "crest.png"), 200, 50, [](float u, float v, uint8_t* p) {
    // w runs from 0 at the sides to 0.5 in the middle, so the lower edge climbs from v = 0.8 to v
    // = 0.2 and leaves an arch.
    const float w = 0.5f - std::fabs(u - 0.5f);
    if (v > 0.2f + (0.5f - w) * 1.2f || v < 0.1f) return Put(p, {});
    Put(p, {0.75f, 0.58f, 0.3f, 1});
  });
  std::vector<demoart::SNode> models = {
      {"B_Back", 0, 0, 0, {demoart::QuadPart(800, 600, tex + "back.png", "MT_BACK")}},
      {"S_MebelStvorki", 0, 2, 215, {demoart::QuadPart(400, 100, tex + "crest.png", "MT_ALPHA")}}};
  std::vector<demoart::SNode> clicks;
  char name[32];
  for (int kind = 0; kind < 3; ++kind)
    ok &= demoart::Png(root / (tex + "kind_" + std::to_string(kind) + ".png"), 96, 96, ChipPainter(kind));
  for (int i = 0; i < 5; ++i) {
    std::snprintf(name, sizeof name, "S_Fishka_%02d", i + 1);
    models.push_back(
        {name,
         PlaceX(i),
         4,
         kRowZ,
         {demoart::QuadPart(kChip, kChip, tex + "kind_" + std::to_string(kChipKind[i]) + ".png", "MT_ALPHA")}});
  }
  for (int b = 0; b < 2; ++b) {
    // The three looks share one spot and differ in depth by 0.1, so their quads never coincide.
    // The formatted name also names the picture file.
    const char* const looks[3] = {"S_Knopka_%02d", "S_SelKnopka_%02d", "S_PushKnopka_%02d"};
    for (int look = 0; look < 3; ++look) {
      std::snprintf(name, sizeof name, looks[look], b + 1);
      const std::string file = tex + name + ".png";
      ok &= demoart::Png(root / file, 110, 110, ButtonPainter(b, look));
      models.push_back({name,
                        ButtonX(b),
                        5.0f + 0.1f * static_cast<float>(look),
                        kButtonZ,
                        {demoart::QuadPart(kButton, kButton, file, "MT_ALPHA")}});
    }
    std::snprintf(name, sizeof name, "T_Knopka_%02d", b + 1);
    clicks.push_back({name, ButtonX(b), 5, kButtonZ, {demoart::QuadPart(kButton, kButton)}});
  }
  ok &= demokit::WriteModels(root, "puzzle_chips", models, clicks);
  return ok;
}
