// The board shows the six points as sockets, each with a faint picture of
// the symbol that belongs there, and the three points of each button joined
// by lines in that button's colour; the buttons stand inside their
// triangles, numbered as their scene names are.
#include "DemoPuzzleSymbols.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DemoGltf.h"
#include "DemoLettering.h"

namespace {

namespace fs = std::filesystem;
using demoart::SNode;

struct SRgba {
  float r, g, b, a;
};
using Shape = std::function<SRgba(float u, float v)>;

void Put(uint8_t* p, const SRgba& c) {
  p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
  p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
  p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
  p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255);
}

SRgba Over(const SRgba& top, const SRgba& under) {
  const float a = top.a + under.a * (1 - top.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

float Disc(float u, float v, float cu, float cv, float r) { return std::hypot(u - cu, v - cv) < r ? 1.0f : 0.0f; }

// The six symbols on a round tile, u and v 0..1 (v down).
SRgba Symbol(int piece, float u, float v) {
  const float d = std::hypot(u - 0.5f, v - 0.5f);
  if (d > 0.48f) return {0, 0, 0, 0};
  const SRgba rim = {0.15f, 0.1f, 0.05f, 1};
  if (d > 0.44f) return rim;
  const SRgba tiles[6] = {{0.55f, 0.75f, 0.95f, 1}, {0.95f, 0.85f, 0.6f, 1}, {0.5f, 0.8f, 0.85f, 1},
                          {0.95f, 0.7f, 0.65f, 1},  {0.95f, 0.9f, 0.55f, 1}, {0.6f, 0.7f, 0.9f, 1}};
  SRgba c = tiles[piece];
  switch (piece) {
    case 0:  // cloud
      if (Disc(u, v, 0.35f, 0.55f, 0.14f) + Disc(u, v, 0.52f, 0.45f, 0.18f) + Disc(u, v, 0.68f, 0.56f, 0.13f) > 0 ||
          (v > 0.55f && v < 0.68f && u > 0.3f && u < 0.72f))
        c = {1, 1, 1, 1};
      break;
    case 1:  // ship: hull and two sails
      if (v > 0.62f && v < 0.74f && u > 0.22f + (v - 0.62f) && u < 0.78f - (v - 0.62f)) c = {0.45f, 0.25f, 0.1f, 1};
      if (v > 0.22f && v < 0.6f && u > 0.5f && u < 0.5f + (v - 0.22f) * 0.7f) c = {1, 1, 1, 1};
      if (v > 0.3f && v < 0.6f && u < 0.47f && u > 0.47f - (v - 0.3f) * 0.6f) c = {1, 1, 1, 1};
      if (std::fabs(u - 0.49f) < 0.02f && v > 0.2f && v < 0.64f) c = {0.3f, 0.2f, 0.1f, 1};
      break;
    case 2: {  // dolphin: a grey arc leaping over a wave
      const float r = std::hypot(u - 0.5f, v - 0.7f);
      if (r > 0.26f && r < 0.36f && v < 0.7f) c = {0.35f, 0.4f, 0.5f, 1};
      if (v > 0.74f && v < 0.8f) c = {0.2f, 0.45f, 0.75f, 1};
      break;
    }
    case 3:  // boat: a small red hull with an oar
      if (v > 0.52f && v < 0.66f && u > 0.2f + (v - 0.52f) && u < 0.8f - (v - 0.52f)) c = {0.8f, 0.15f, 0.1f, 1};
      if (std::fabs((u - 0.3f) - (v - 0.3f) * 0.8f) < 0.025f && v > 0.3f && v < 0.75f) c = {0.4f, 0.25f, 0.1f, 1};
      break;
    case 4:  // palm: a trunk and fronds
      if (std::fabs(u - 0.5f - (v - 0.8f) * 0.2f) < 0.035f && v > 0.35f && v < 0.82f) c = {0.5f, 0.3f, 0.12f, 1};
      if (Disc(u, v, 0.38f, 0.33f, 0.13f) + Disc(u, v, 0.62f, 0.33f, 0.13f) + Disc(u, v, 0.5f, 0.25f, 0.12f) > 0)
        c = {0.15f, 0.6f, 0.2f, 1};
      break;
    case 5: {  // gull: a white V of wings
      const float w = std::fabs(u - 0.5f);
      if (std::fabs(v - (0.42f + w * 0.55f - w * w * 0.8f)) < 0.04f && w < 0.35f) c = {1, 1, 1, 1};
      break;
    }
  }
  return c;
}

// The board's points (scene x, z), the goal point of each symbol, and the
// buttons' rings (their three points), as the scene class has them.
const float kPoints[6][2] = {{0, -141}, {356, -141}, {182, 40}, {0, 230}, {-181, 42}, {-353, -140}};
const int kGoal[6] = {4, 1, 6, 2, 3, 5};
const char* const kModels[6] = {"S_Oblako", "S_Ship", "S_Delfin", "S_Lodka", "S_Palma", "S_Chayka"};
const int kRings[4][3] = {{5, 4, 3}, {6, 5, 1}, {5, 3, 1}, {1, 3, 2}};  // buttons 01..04
const SRgba kButtonColours[4] = {
    {0.85f, 0.3f, 0.25f, 1}, {0.25f, 0.6f, 0.3f, 1}, {0.3f, 0.45f, 0.85f, 1}, {0.85f, 0.7f, 0.2f, 1}};
constexpr float kBoardW = 900, kBoardH = 600, kBoardZ = 40;
constexpr float kSymbol = 110, kButton = 64;

float SegmentDistance(float px, float pz, const float* a, const float* b) {
  const float dx = b[0] - a[0], dz = b[1] - a[1];
  const float t = std::clamp(((px - a[0]) * dx + (pz - a[1]) * dz) / (dx * dx + dz * dz), 0.0f, 1.0f);
  return std::hypot(px - (a[0] + t * dx), pz - (a[1] + t * dz));
}

// A button's face: its colour (darker when held), its number, a ring of
// light for the lit face.
demoart::Painter ButtonFace(int n, int look, const std::vector<uint8_t>& digits) {
  return [n, look, &digits](float u, float v, uint8_t* p) {
    const float d = std::hypot(u - 0.5f, v - 0.5f);
    SRgba c = {0, 0, 0, 0};
    const SRgba base = kButtonColours[n];
    if (look == 2) {  // the lit ring, drawn over the face
      if (d < 0.5f && d > 0.38f) c = {1, 1, 0.8f, 1};
    } else if (d < 0.47f) {
      const float shade = look == 1 ? 0.55f : 1.0f - d * 0.6f;
      c = {base.r * shade, base.g * shade, base.b * shade, 1};
      if (d > 0.42f) c = {0.1f, 0.08f, 0.05f, 1};
      const int x = std::clamp(static_cast<int>(u * 64), 0, 63), y = std::clamp(static_cast<int>(v * 64), 0, 63);
      const uint8_t* q = &digits[(y * 64 + x) * 4];
      c = Over({q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f, q[3] / 255.0f}, c);
    }
    Put(p, c);
  };
}

}  // namespace

bool WriteDemoPuzzleSymbols(const std::string& demoFolder) {
  const fs::path root = demoFolder;
  const std::string tex = "Data/Textures/puzzle_symbols_";
  bool ok = true;
  ok &= demoart::Png(root / (tex + "back.png"), 320, 240, [](float u, float v, uint8_t* p) {
    Put(p, {0.08f + 0.05f * v, 0.16f + 0.06f * u, 0.2f + 0.04f * v, 1});
  });
  // The board: sea-blue wood, the ring lines and the sockets with the goal
  // symbols faint in them.
  ok &= demoart::Png(root / (tex + "board.png"), 450, 300, [](float u, float v, uint8_t* p) {
    const float x = (u - 0.5f) * kBoardW, z = kBoardZ + (0.5f - v) * kBoardH;
    SRgba c = {0.62f, 0.5f, 0.34f, 1};
    if (u < 0.02f || u > 0.98f || v < 0.03f || v > 0.97f) c = {0.35f, 0.25f, 0.15f, 1};
    for (int b = 0; b < 4; ++b)
      for (int e = 0; e < 3; ++e) {
        const float* a = kPoints[kRings[b][e] - 1];
        const float* q = kPoints[kRings[b][(e + 1) % 3] - 1];
        const float off = (b - 1.5f) * 5.0f;  // the four rings side by side where they share a line
        const float pa[2] = {a[0] + off, a[1] + off}, pb[2] = {q[0] + off, q[1] + off};
        if (SegmentDistance(x, z, pa, pb) < 3.0f) c = kButtonColours[b];
      }
    for (int piece = 0; piece < 6; ++piece) {
      const float* g = kPoints[kGoal[piece] - 1];
      const float du = (x - g[0]) / 130.0f + 0.5f, dv = 0.5f - (z - g[1]) / 130.0f;
      const float d = std::hypot(du - 0.5f, dv - 0.5f);
      if (d > 0.5f) continue;
      c = d > 0.46f ? SRgba{0.3f, 0.2f, 0.1f, 1} : SRgba{0.45f, 0.36f, 0.25f, 1};
      SRgba faint = Symbol(piece, du, dv);
      faint.a *= 0.35f;
      c = Over(faint, c);
    }
    Put(p, c);
  });
  std::vector<SNode> models = {
      {"B_Back", 0, 0, 0, {demoart::QuadPart(1280, 960, tex + "back.png", "MT_BACK")}},
      {"WS_MG7Back55", 0, 1, kBoardZ, {demoart::QuadPart(kBoardW, kBoardH, tex + "board.png", "MT_ALPHA")}}};
  std::vector<SNode> clicks;
  for (int piece = 0; piece < 6; ++piece) {
    const std::string file = tex + kModels[piece] + ".png";
    ok &= demoart::Png(root / file, 110, 110, [piece](float u, float v, uint8_t* p) { Put(p, Symbol(piece, u, v)); });
    const float* g = kPoints[kGoal[piece] - 1];
    models.push_back({kModels[piece], g[0], 4, g[1], {demoart::QuadPart(kSymbol, kSymbol, file, "MT_ALPHA")}});
  }
  for (int n = 0; n < 4; ++n) {
    float cx = 0, cz = 0;
    for (int e = 0; e < 3; ++e) {
      cx += kPoints[kRings[n][e] - 1][0] / 3.0f;
      cz += kPoints[kRings[n][e] - 1][1] / 3.0f;
    }
    const std::vector<uint8_t> digits =
        demoart::LetteringRgba(std::to_string(n + 1), 64, 64, 40, {255, 255, 240}, {40, 30, 20}, 2);
    const std::string nn = "0" + std::to_string(n + 1);
    const char* const names[3] = {"S_Knopka_", "S_KnopkaDown_", "S_KnopkaSel_"};
    for (int look = 0; look < 3; ++look) {
      const std::string file = tex + names[look] + nn + ".png";
      ok &= demoart::Png(root / file, 64, 64, ButtonFace(n, look, digits));
      models.push_back(
          {names[look] + nn, cx, 3.0f + look * 0.1f, cz, {demoart::QuadPart(kButton, kButton, file, "MT_ALPHA")}});
    }
    clicks.push_back({"TM_B55Knopka" + std::to_string(n + 1), cx, 3, cz, {demoart::QuadPart(kButton, kButton)}});
  }
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "puzzle_symbols.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "puzzle_symbols.qvxt", demoart::BuildGltf(clicks));
  return ok;
}
