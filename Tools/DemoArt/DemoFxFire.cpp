// The hearth (Back_Fx_Fire.xml): a stone wall with a fireplace whose logs
// burn with a procedural fire, a torch with a small one on the left wall,
// and an iron brazier on the right for the composite fire. The fires' own
// quads carry no picture: the effects draw them.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoFx.h"
#include "DemoGltf.h"

namespace {

namespace fs = std::filesystem;
using demofx::Set;

void Wall(float u, float v, uint8_t* px) {
  // The fireplace: a dark opening with a stone arch.
  const float cx = u - 0.5f, cy = v - 0.62f;
  const bool opening = std::fabs(cx) < 0.2f && v > 0.48f && v < 0.86f;
  const bool arch = std::fabs(cx) < 0.24f && v > 0.44f && v < 0.88f;
  if (v > 0.86f) {  // the floor
    Set(px, 70 + static_cast<int>(20 * v), 55, 45, 255);
    return;
  }
  if (opening) {
    const int glow = static_cast<int>(40.0f * (1.0f - std::fabs(cx) / 0.2f) * (v - 0.48f) / 0.38f);
    Set(px, 25 + glow, 15 + glow / 3, 12, 255);
    return;
  }
  // Bricks in rows; the arch's stones a shade lighter.
  const float row = v * 24.0f;
  const float shift = (static_cast<int>(row) % 2) ? 0.5f : 0.0f;
  const bool mortar = std::fmod(row, 1.0f) < 0.12f || std::fmod(u * 14.0f + shift, 1.0f) < 0.06f;
  const int tone = (static_cast<int>(row) * 7 + static_cast<int>(u * 14.0f + shift) * 13) % 5 * 6;
  if (mortar)
    Set(px, 60, 55, 50, 255);
  else if (arch)
    Set(px, 120 + tone, 110 + tone, 100 + tone, 255);
  else
    Set(px, 95 + tone, 70 + tone, 60 + tone, 255);
  (void)cy;
}

void Logs(float u, float v, uint8_t* px) {
  // Two crossed logs with pale cut ends.
  const float a = std::fabs((v - 0.55f) - (u - 0.5f) * 0.35f);
  const float b = std::fabs((v - 0.55f) + (u - 0.5f) * 0.35f);
  const bool inA = a < 0.22f && u > 0.05f && u < 0.95f;
  const bool inB = b < 0.22f && u > 0.08f && u < 0.92f;
  if (!inA && !inB) {
    Set(px, 0, 0, 0, 0);
    return;
  }
  const bool end = u < 0.12f || u > 0.88f;
  const float d = inA ? a : b;
  const int k = static_cast<int>(60.0f * (1.0f - d / 0.22f));
  if (end)
    Set(px, 170 + k / 2, 130 + k / 2, 80, 255);
  else
    Set(px, 70 + k, 40 + k / 2, 25, 255);
}

void Torch(float u, float v, uint8_t* px) {
  // A wooden handle in an iron ring on the wall.
  const float cx = std::fabs(u - 0.5f);
  if (v > 0.25f && cx < 0.12f - 0.04f * v) {
    Set(px, 110 - static_cast<int>(40 * cx), 70, 40, 255);
  } else if (v > 0.45f && v < 0.55f && cx < 0.3f) {
    Set(px, 60, 60, 65, 255);
  } else if (v <= 0.25f && v > 0.1f && cx < 0.18f) {
    Set(px, 50, 35, 25, 255);  // the pitch head
  } else {
    Set(px, 0, 0, 0, 0);
  }
}

void Brazier(float u, float v, uint8_t* px) {
  // An iron bowl on three legs.
  const float cx = std::fabs(u - 0.5f);
  const bool bowl = v < 0.4f && cx < 0.45f - 0.5f * (v - 0.0f) * (v > 0.0f ? 0.6f : 0.0f) && v > 0.05f;
  const bool rim = v > 0.02f && v < 0.09f && cx < 0.48f;
  const bool leg = v >= 0.4f && (std::fabs(cx - 0.3f + (v - 0.4f) * 0.2f) < 0.04f || cx < 0.035f);
  if (rim)
    Set(px, 120, 110, 100, 255);
  else if (bowl)
    Set(px, 60 + static_cast<int>(40 * (0.45f - cx)), 55, 55, 255);
  else if (leg)
    Set(px, 45, 42, 40, 255);
  else
    Set(px, 0, 0, 0, 0);
}

// The flame atlas: 32 frames side by side, each a tongue of flame that
// leans and narrows a little differently; near white, so that the sprites'
// own colours tint it.
void FlameAtlas(float u, float v, uint8_t* px) {
  const float frames = 32.0f;
  const float k = std::floor(u * frames);
  const float fu = u * frames - k;  // 0..1 across the frame
  const float lean = 0.12f * std::sin(k * 0.7f) * (1.0f - v);
  const float width = 0.42f * std::pow(v, 0.8f) * (0.8f + 0.2f * std::sin(k * 1.3f));
  const float d = std::fabs(fu - 0.5f - lean) / std::fmax(width, 0.01f);
  if (d >= 1.0f || v < 0.05f) {
    Set(px, 255, 255, 255, 0);
    return;
  }
  const float a = (1.0f - d * d) * std::fmin(1.0f, (v - 0.05f) * 4.0f) * std::fmin(1.0f, (1.0f - v) * 8.0f);
  Set(px, 255, 240, 200, static_cast<int>(255.0f * a));
}

void Glow(float u, float v, uint8_t* px) {
  const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
  const float a = d >= 1.0f ? 0.0f : (1.0f - d) * (1.0f - d);
  Set(px, 255, 170, 80, static_cast<int>(255.0f * a));
}

}  // namespace

bool WriteDemoFxFire(const std::string& demoFolder) {
  using demoart::QuadPart;
  const fs::path root(demoFolder);
  const std::string tex = "Data/Textures/fx_fire_";
  bool ok = true;
  ok &= demoart::Png(root / (tex + "back.png"), 640, 480, Wall);
  ok &= demoart::Png(root / (tex + "logs.png"), 256, 96, Logs);
  ok &= demoart::Png(root / (tex + "torch.png"), 64, 128, Torch);
  ok &= demoart::Png(root / (tex + "brazier.png"), 128, 128, Brazier);
  ok &= demoart::Png(root / (tex + "flames32.png"), 1024, 64, FlameAtlas);
  ok &= demoart::Png(root / (tex + "glow.png"), 64, 64, Glow);
  std::vector<demoart::SNode> models = {
      {"B_Back", 0, 0, 0, {QuadPart(1280, 960, tex + "back.png", "MT_BACK")}},
      // The fires' quads: their boxes give the flames' places and sizes.
      {"S_Fire", 0, 6, -240, {QuadPart(300, 330, "", "", 0, 0, 165)}},
      {"S_Logs", 0, 8, -250, {QuadPart(300, 110, tex + "logs.png", "MT_ALPHA")}},
      {"S_Torch", -470, 5, 40, {QuadPart(64, 160, tex + "torch.png", "MT_ALPHA")}},
      {"S_TorchFire", -470, 7, 100, {QuadPart(70, 140, "", "", 0, 0, 70)}},
      {"S_Brazier", 460, 5, -200, {QuadPart(200, 220, tex + "brazier.png", "MT_ALPHA")}},
      {"S_FirePart", 460, 7, -100, {QuadPart(160, 40, "", "", 0, 0, 0)}},
  };
  std::vector<demoart::SNode> clicks = {
      {"T_Fire", 0, 0, -150, {QuadPart(300, 300)}},
  };
  demofx::AddHallSign(-290, -290, models, clicks);
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "fx_fire.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "fx_fire.qvxt", demoart::BuildGltf(clicks));
  return ok;
}
