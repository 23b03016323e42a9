// The rainy lane (Back_Fx_Rain.xml): a street of dark houses at dusk with
// lit windows and wet cobbles, rain streaming down over it and an inn's sign
// swaying on its iron bracket. The sign's node sits where its chains meet
// the bracket, so that it turns about that point; the rain's entry is a bare
// box (the effect draws its own drops).
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoFx.h"
#include "DemoGltf.h"
#include "DemoLettering.h"

namespace {

namespace fs = std::filesystem;
using demofx::Set;

// Heights of the roof line across the picture (v of the roofs' edge).
float Roof(float u) {
  const float houses[][3] = {
      {0.0f, 0.18f, 0.30f}, {0.18f, 0.40f, 0.22f}, {0.40f, 0.58f, 0.34f}, {0.58f, 0.80f, 0.26f}, {0.80f, 1.01f, 0.31f}};
  for (const auto& h : houses)
    if (u >= h[0] && u < h[1]) {
      const float mid = (h[0] + h[1]) / 2, half = (h[1] - h[0]) / 2;
      return h[2] - 0.06f * (1 - std::fabs(u - mid) / half);  // a gable
    }
  return 0.3f;
}

void Lane(float u, float v, uint8_t* px) {
  const float street = 0.72f;
  if (v < Roof(u)) {  // the rainy sky, lighter towards the houses
    const int k = static_cast<int>(40 * v);
    Set(px, 48 + k, 56 + k, 74 + k, 255);
    return;
  }
  if (v < street) {  // the houses' fronts, each a shade of its own
    const int house = static_cast<int>(u * 5.0f + 0.1f);
    const int shade = (house % 2) * 10;
    int r = 58 + shade, g = 50 + shade, b = 52 + shade;
    // Windows in rows, every other one lit.
    const float wx = std::fmod(u * 12.5f, 1.0f), wy = std::fmod((v - 0.34f) * 9.0f, 1.0f);
    const bool inWindow = v > 0.34f && v < 0.66f && wx > 0.3f && wx < 0.7f && wy > 0.2f && wy < 0.75f;
    if (inWindow) {
      const int col = static_cast<int>(u * 12.5f), row = static_cast<int>((v - 0.34f) * 9.0f);
      if ((col * 3 + row) % 3 == 0) {
        r = 235, g = 190, b = 100;  // lit
      } else {
        r = 30, g = 34, b = 48;
      }
    }
    // The inn's door under its sign.
    if (std::fabs(u - 0.3f) < 0.035f && v > 0.6f) r = 80, g = 50, b = 30;
    Set(px, r, g, b, 255);
    return;
  }
  // Wet cobbles: rows of stones with the lit windows' gleam in them.
  const float row = (v - street) * 24.0f;
  const float cu = u * 18.0f + (static_cast<int>(row) % 2) * 0.5f;
  const bool joint = std::fmod(row, 1.0f) < 0.12f || std::fmod(cu, 1.0f) < 0.08f;
  int r = joint ? 30 : 62, g = joint ? 32 : 64, b = joint ? 40 : 76;
  const float gleam = std::pow(std::fabs(std::sin(u * 39.0f)), 8.0f) * (1 - (v - street) / (1 - street));
  r += static_cast<int>(120 * gleam), g += static_cast<int>(95 * gleam), b += static_cast<int>(50 * gleam);
  Set(px, r, g, b, 255);
}

void Drop(float u, float v, uint8_t* px) {
  // A thin streak along v, fading at both ends.
  const float across = std::fabs(u - 0.5f) * 2.0f;
  const float a = std::fmax(0.0f, 1.0f - across * 3.0f) * std::sin(3.14159265f * v);
  Set(px, 200, 220, 255, static_cast<int>(255.0f * a));
}

// Distance from (u, v) to the segment (u0, v0)-(u1, v1).
float ToSegment(float u, float v, float u0, float v0, float u1, float v1) {
  const float du = u1 - u0, dv = v1 - v0;
  float t = ((u - u0) * du + (v - v0) * dv) / (du * du + dv * dv);
  t = std::fmax(0.0f, std::fmin(1.0f, t));
  return std::hypot(u - u0 - t * du, v - v0 - t * dv);
}

void Bracket(float u, float v, uint8_t* px) {
  // An iron arm out of the wall on a plate, held by a strut; the sign's
  // hanger hooks on at its end (u 0.906, v 0.35).
  const bool plate = u < 0.07f && v > 0.1f && v < 0.9f;
  const bool arm = u < 0.94f && v > 0.25f && v < 0.37f;
  const bool strut = ToSegment(u, v, 0.06f, 0.82f, 0.7f, 0.33f) < 0.035f;
  const bool hook = std::fabs(std::hypot(u - 0.906f, v - 0.4f) - 0.05f) < 0.02f && v > 0.37f;
  if (plate || arm || strut || hook)
    Set(px, 105, 102, 100, 255);
  else
    Set(px, 0, 0, 0, 0);
}

std::vector<uint8_t> gInnMask;
constexpr int kBoardW = 160, kBoardH = 110;

void Board(float u, float v, uint8_t* px) {
  // Two chains from the board's top corners up to the hook (the top's
  // middle, where the sign turns), above a painted board with the inn's name.
  const bool chain =
      v < 0.36f &&
      (ToSegment(u, v, 0.2f, 0.36f, 0.5f, 0.01f) < 0.014f || ToSegment(u, v, 0.8f, 0.36f, 0.5f, 0.01f) < 0.014f) &&
      std::fmod(v * 30.0f, 1.0f) < 0.75f;
  if (chain) {
    Set(px, 150, 148, 145, 255);
    return;
  }
  if (v < 0.3f || u < 0.04f || u > 0.96f || v > 0.97f) {
    Set(px, 0, 0, 0, 0);
    return;
  }
  if (u < 0.08f || u > 0.92f || v < 0.35f || v > 0.92f) {
    Set(px, 150, 110, 50, 255);  // the frame
    return;
  }
  int r = 40, g = 75, b = 60;
  const int x = static_cast<int>(u * kBoardW) - 16, y = static_cast<int>((v - 0.35f) / 0.57f * 60.0f);
  if (x >= 0 && x < kBoardW - 32 && y >= 0 && y < 60) {
    const int m = gInnMask[size_t(y) * size_t(kBoardW - 32) + size_t(x)];
    r += (240 - r) * m / 255, g += (210 - g) * m / 255, b += (120 - b) * m / 255;
  }
  Set(px, r, g, b, 255);
}

}  // namespace

bool WriteDemoFxRain(const std::string& demoFolder) {
  using demoart::QuadPart;
  const fs::path root(demoFolder);
  const std::string tex = "Data/Textures/fx_rain_";
  demoart::Lettering("INN", kBoardW - 32, 60, 44, gInnMask);
  bool ok = true;
  ok &= demoart::Png(root / (tex + "back.png"), 640, 480, Lane);
  ok &= demoart::Png(root / (tex + "drop.png"), 16, 64, Drop);
  ok &= demoart::Png(root / (tex + "bracket.png"), 128, 80, Bracket);
  ok &= demoart::Png(root / (tex + "sign.png"), kBoardW, kBoardH, Board);
  ok &= demofx::WriteHallSign(demoFolder);
  std::vector<demoart::SNode> models = {
      {"B_Back", 0, 0, 0, {QuadPart(1280, 960, tex + "back.png", "MT_BACK")}},
      {"S_Bracket", -255, 3, 190, {QuadPart(160, 100, tex + "bracket.png", "MT_ALPHA")}},
      // The sign hangs from the bracket's end: its node is the pivot, the
      // board below it. The "_8" of its name makes it sway 8 degrees.
      {"S_sign_8", -190, 4, 205, {QuadPart(200, 138, tex + "sign.png", "MT_ALPHA", 0, 0, -69)}},
      {"S_Rain", 0, 6, 0, {QuadPart(20, 20)}},
  };
  std::vector<demoart::SNode> clicks;
  demofx::AddHallSign(0, -290, models, clicks);
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "fx_rain.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "fx_rain.qvxt", demoart::BuildGltf(clicks));
  return ok;
}
