// The windy hill (Back_Fx_Wind.xml): a sky over green hills, a tree whose
// trunk, boughs and crown sway in the gusts, and clouds drifting across the
// sky from the left. Each tree part's node sits where it joins its parent,
// so that it turns about that point; the cloud emitter is a bare box left
// of and across the sky.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoFx.h"
#include "DemoGltf.h"

namespace {

namespace fs = std::filesystem;
using demofx::Set;

void Hill(float u, float v, uint8_t* px) {
  const float ground = 0.62f + 0.06f * std::sin(u * 5.0f) + 0.03f * std::sin(u * 13.0f + 1.0f);
  if (v < ground) {  // the sky, paler towards the horizon
    const float k = v / ground;
    Set(px, 90 + static_cast<int>(100 * k), 150 + static_cast<int>(70 * k), 230, 255);
    return;
  }
  const float far = 0.78f + 0.04f * std::sin(u * 3.0f + 2.0f);
  const int stripe = (static_cast<int>(u * 40.0f + v * 10.0f) % 2) * 8;
  if (v < far)
    Set(px, 70 + stripe, 150, 70, 255);
  else
    Set(px, 50 + stripe, 125, 45, 255);
}

void Trunk(float u, float v, uint8_t* px) {
  const float half = 0.42f - 0.22f * (1.0f - v);  // narrower towards the top
  const float cx = std::fabs(u - 0.5f);
  if (cx > half) {
    Set(px, 0, 0, 0, 0);
    return;
  }
  const int bark = static_cast<int>(std::fmod(v * 30.0f + u * 3.0f, 1.0f) * 25.0f);
  Set(px, 95 - static_cast<int>(80 * cx) + bark, 65 - static_cast<int>(40 * cx), 40, 255);
}

void Bough(float u, float v, uint8_t* px) {
  // A branch thinning from its root (u = 0) to its tip (u = 1), with leaves.
  const float half = 0.3f * (1.0f - 0.7f * u);
  const float dv = std::fabs(v - 0.5f);
  const float leaf = std::fmod(u * 7.0f, 1.0f);
  if (dv < half * 0.5f) {
    Set(px, 90, 60, 35, 255);
  } else if (u > 0.25f && std::hypot(leaf - 0.5f, (dv - 0.25f) * 2.0f) < 0.35f) {
    Set(px, 60 + static_cast<int>(60 * leaf), 150, 60, 255);
  } else {
    Set(px, 0, 0, 0, 0);
  }
}

void Crown(float u, float v, uint8_t* px) {
  // A round leafy crown made of overlapping blobs.
  const float blobs[][3] = {{0.5f, 0.45f, 0.36f}, {0.28f, 0.55f, 0.24f}, {0.72f, 0.55f, 0.24f},
                            {0.4f, 0.25f, 0.22f}, {0.62f, 0.27f, 0.22f}, {0.5f, 0.7f, 0.22f}};
  float best = 10.0f;
  for (const auto& b : blobs) best = std::fmin(best, std::hypot(u - b[0], v - b[1]) / b[2]);
  if (best > 1.0f) {
    Set(px, 0, 0, 0, 0);
    return;
  }
  const int shade = static_cast<int>(60.0f * (1.0f - best));
  const int dots = (static_cast<int>(u * 37.0f) * 7 + static_cast<int>(v * 29.0f) * 3) % 4 * 6;
  Set(px, 40 + shade / 2 + dots, 110 + shade + dots, 40, 255);
}

void Puff(float u, float v, uint8_t* px) {
  // A soft white puff, transparent at its edge.
  const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
  const float a = d >= 1.0f ? 0.0f : (1.0f - d * d);
  Set(px, 255, 255, 255, static_cast<int>(255.0f * a * a));
}

}  // namespace

bool WriteDemoFxWind(const std::string& demoFolder) {
  using demoart::QuadPart;
  const fs::path root(demoFolder);
  const std::string tex = "Data/Textures/fx_wind_";
  bool ok = true;
  ok &= demoart::Png(root / (tex + "back.png"), 640, 480, Hill);
  ok &= demoart::Png(root / (tex + "trunk.png"), 64, 256, Trunk);
  ok &= demoart::Png(root / (tex + "bough.png"), 192, 64, Bough);
  ok &= demoart::Png(root / (tex + "crown.png"), 256, 256, Crown);
  ok &= demoart::Png(root / (tex + "puff.png"), 64, 64, Puff);
  std::vector<demoart::SNode> models = {
      {"B_Back", 0, 0, 0, {QuadPart(1280, 960, tex + "back.png", "MT_BACK")}},
      // The emitter's box: x from -900 to 900 across the sky, its top at z 220.
      {"S_Clouds", -900, 1, 160, {QuadPart(1800, 120, "", "", 0, 900, 0)}},
      // The tree: the trunk's node at its foot, each part's at its joint.
      {"S_Trunk", 220, 3, -400, {QuadPart(80, 400, tex + "trunk.png", "MT_ALPHA", 0, 0, 200)}},
      {"S_BoughLeft", 210, 4, -180, {QuadPart(220, 70, tex + "bough.png", "MT_ALPHA", 0, -110, 0)}},
      {"S_BoughRight", 230, 4, -110, {QuadPart(200, 64, tex + "bough.png", "MT_ALPHA", 0, 100, 0)}},
      {"S_Crown", 220, 5, -40, {QuadPart(420, 360, tex + "crown.png", "MT_ALPHA", 0, 0, 150)}},
  };
  std::vector<demoart::SNode> clicks = {
      {"T_Tree", 220, 0, -100, {QuadPart(420, 600)}},
  };
  demofx::AddHallSign(-300, -290, models, clicks);
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "fx_wind.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "fx_wind.qvxt", demoart::BuildGltf(clicks));
  return ok;
}
