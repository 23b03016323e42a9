// The pond (Back_Fx_Water.xml): a stone wall over a pond, a pipe with a
// valve wheel on the left whose stream falls into the water when the wheel
// is clicked, and glints flashing on the water at the points of a point
// set. The stream's node sits at the pipe's mouth and its quad hangs below
// it, so that the stream grows downwards from there.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoFx.h"
#include "DemoGltf.h"

namespace {

namespace fs = std::filesystem;
using demofx::Set;

constexpr float kPondTop = 0.5f;  // where the water starts, as v of the background

void Pond(float u, float v, uint8_t* px) {
  if (v < kPondTop) {  // wall of large stones
    const float row = v * 10.0f;
    const float shift = (static_cast<int>(row) % 2) ? 0.5f : 0.0f;
    const bool joint = std::fmod(row, 1.0f) < 0.08f || std::fmod(u * 7.0f + shift, 1.0f) < 0.04f;
    const int tone = (static_cast<int>(row) * 5 + static_cast<int>(u * 7.0f + shift) * 3) % 4 * 8;
    if (joint)
      Set(px, 70, 72, 70, 255);
    else
      Set(px, 120 + tone, 118 + tone, 105 + tone, 255);
    return;
  }
  const float depth = (v - kPondTop) / (1.0f - kPondTop);
  const int ripple = static_cast<int>(12.0f * std::sin(u * 60.0f + depth * 25.0f) * (1.0f - depth));
  Set(px, 30 + ripple, 80 + ripple + static_cast<int>(30 * (1 - depth)), 120 + static_cast<int>(40 * (1 - depth)), 255);
}

void Pipe(float u, float v, uint8_t* px) {
  // A copper pipe coming out of the wall, its mouth bent down at the right.
  const bool run = v > 0.25f && v < 0.6f && u < 0.82f;
  const bool bend = u >= 0.7f && u < 0.95f && v > 0.25f;
  const bool flange = u < 0.08f && v > 0.12f && v < 0.73f;
  if (!(run || bend || flange)) {
    Set(px, 0, 0, 0, 0);
    return;
  }
  const float shade = run && !bend ? std::fabs(v - 0.42f) / 0.18f : std::fabs(u - 0.82f) / 0.13f;
  const int k = static_cast<int>(70.0f * (1.0f - std::fmin(1.0f, shade)));
  Set(px, 150 + k, 90 + k / 2, 50, 255);
}

void Valve(float u, float v, uint8_t* px) {
  // A red wheel with four spokes.
  const float dx = u - 0.5f, dy = v - 0.5f, r = std::hypot(dx, dy);
  const bool rim = r > 0.36f && r < 0.47f;
  const bool spoke = r < 0.4f && (std::fabs(dx) < 0.05f || std::fabs(dy) < 0.05f);
  const bool hub = r < 0.1f;
  if (rim || spoke || hub)
    Set(px, 200 - static_cast<int>(120 * r), 30, 30, 255);
  else
    Set(px, 0, 0, 0, 0);
}

void Water(float u, float v, uint8_t* px) {
  // Streaks of falling water, brighter at the core; the stream's texture
  // scrolls along v, so the streaks vary along it.
  const float core = 1.0f - std::fabs(u - 0.5f) * 2.0f;
  const float streak = 0.5f + 0.5f * std::sin(u * 40.0f + std::sin(v * 12.0f) * 2.0f);
  const float dash = 0.6f + 0.4f * std::sin(v * 6.2831853f * 4.0f + u * 9.0f);
  const int a = static_cast<int>(230.0f * core * (0.45f + 0.55f * streak * dash));
  Set(px, 170 + static_cast<int>(60 * streak), 210 + static_cast<int>(40 * streak), 255, a);
}

void Glint(float u, float v, uint8_t* px) {
  // A four-pointed star fading out from its centre.
  const float dx = std::fabs(u - 0.5f) * 2.0f, dy = std::fabs(v - 0.5f) * 2.0f;
  const float star = std::fmax(0.0f, 1.0f - std::fmin(dx * 6.0f + dy, dy * 6.0f + dx));
  const float disc = std::fmax(0.0f, 1.0f - std::hypot(dx, dy) * 2.2f);
  const float a = std::fmin(1.0f, star + disc);
  Set(px, 255, 255, 240, static_cast<int>(255.0f * a));
}

}  // namespace

bool WriteDemoFxWater(const std::string& demoFolder) {
  using demoart::QuadPart;
  const fs::path root(demoFolder);
  const std::string tex = "Data/Textures/fx_water_";
  bool ok = true;
  ok &= demoart::Png(root / (tex + "back.png"), 640, 480, Pond);
  ok &= demoart::Png(root / (tex + "pipe.png"), 256, 96, Pipe);
  ok &= demoart::Png(root / (tex + "valve.png"), 96, 96, Valve);
  ok &= demoart::Png(root / (tex + "stream.png"), 32, 128, Water);
  ok &= demoart::Png(root / (tex + "glint.png"), 64, 64, Glint);
  std::vector<demoart::SNode> models = {
      {"B_Back", 0, 0, 0, {QuadPart(1280, 960, tex + "back.png", "MT_BACK")}},
      {"S_Pipe", -430, 5, 130, {QuadPart(300, 110, tex + "pipe.png", "MT_ALPHA")}},
      {"S_Valve", -500, 7, 200, {QuadPart(100, 100, tex + "valve.png", "MT_ALPHA")}},
      // The stream hangs from the pipe's mouth (x -320, z 100) into the pond.
      {"S_Struya", -322, 6, 100, {QuadPart(44, 360, tex + "stream.png", "", 0, 0, -180)}},
      // The glares' companion: its height gives their size, its picture their look.
      {"S_Glint", 0, 0, 0, {QuadPart(40, 40, tex + "glint.png", "MT_ALPHA")}},
      {"S_Glares", 0, 2, 0, {QuadPart(10, 10, "", "", 0, 0, 0)}},
  };
  std::vector<demoart::SNode> clicks = {
      {"T_Valve", -500, 7, 200, {QuadPart(110, 110)}},
  };
  // The glints' point set (file name: the model file's with its last letter
  // "P"): points scattered over the pond, spread more widely further down.
  demoart::SPart points;
  points.mode = 0;
  for (int i = 0; i < 60; ++i) {
    const float a = static_cast<float>(i) * 2.39996f;
    const float r = std::sqrt(static_cast<float>(i) / 60.0f);
    points.positions.push_back(100.0f + 460.0f * r * std::cos(a));
    points.positions.push_back(1.0f + static_cast<float>(i % 3));
    points.positions.push_back(-250.0f + 150.0f * r * std::sin(a));
  }
  demofx::AddHallSign(350, 330, models, clicks);
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "fx_water.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "fx_water.qvxt", demoart::BuildGltf(clicks));
  ok &= demoart::Write(dir / "fx_water.qvxP", demoart::BuildGltf({{"P_Glint", 0, 0, 0, {points}}}));
  return ok;
}
