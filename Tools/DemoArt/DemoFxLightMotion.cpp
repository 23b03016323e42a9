// Paints and models the effect levels Back_Fx_Lights and Back_Fx_Motion:
// their backgrounds, the effect models, the glitter's point cloud and the
// animation sets of the bird and the cat.
#include "DemoFxLightMotion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoFx.h"
#include "DemoGltf.h"

namespace {

namespace fs = std::filesystem;
using demoart::SNode;
using demoart::SPart;

struct SRgba {
  float r, g, b, a;
};

void Put(uint8_t* p, SRgba c) {
  p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 255.0f));
  p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 255.0f));
  p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 255.0f));
  p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 255.0f));
}

float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// ---- the night room ----------------------------------------------------------------

void NightBack(float u, float v, uint8_t* p) {
  SRgba c{34, 30, 58, 255};
  if (v > 0.6f) c = {58, 44, 40, 255};  // floor
  const float wu = std::fabs(u - 0.758f), wv = std::fabs(v - 0.26f);
  if (wu < 0.107f && wv < 0.157f) c = {70, 55, 45, 255};  // window frame
  if (wu < 0.1f && wv < 0.15f) {                          // the night outside
    c = {18, 22, 52, 255};
    if (wu < 0.004f || wv < 0.005f) c = {70, 55, 45, 255};
  }
  if (std::fabs(u - 0.242f) < 0.09f && v > 0.63f && v < 0.766f) c = {110, 70, 35, 255};  // chest
  if (std::fabs(u - 0.242f) < 0.09f && std::fabs(v - 0.66f) < 0.006f) c = {200, 160, 60, 255};
  if (std::fabs(u - 0.758f) < 0.078f && v > 0.63f && v < 0.766f) c = {90, 95, 105, 255};  // machine
  for (float eu : {0.711f, 0.805f})
    if (std::fabs(u - eu) < 0.006f && v > 0.53f && v < 0.635f) c = {170, 170, 190, 255};    // electrodes
  if (std::fabs(u - 0.203f) < 0.01f && v > 0.28f && v < 0.36f) c = {60, 50, 40, 255};       // lamp stand
  if (std::fabs(u - 0.203f) < 0.035f && v > 0.24f && v < 0.285f) c = {230, 210, 140, 255};  // lamp shade
  Put(p, c);
}

void Glow(float u, float v, uint8_t* p, SRgba tint) {
  const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
  const float a = std::pow(std::max(0.0f, 1 - d), 1.6f);
  Put(p, {tint.r, tint.g, tint.b, 255 * a * tint.a});
}

void Star(float u, float v, uint8_t* p) {
  const float x = std::fabs(u - 0.5f) * 2, y = std::fabs(v - 0.5f) * 2;
  const float a = std::max({std::max(0.0f, 1 - x * 8) * (1 - y), std::max(0.0f, 1 - y * 8) * (1 - x),
                            std::max(0.0f, 1 - std::hypot(x, y) * 2.5f)});
  Put(p, {255, 250, 210, 255 * a});
}

void Ray(float u, float v, uint8_t* p) {
  const float half = 0.15f + 0.35f * v;  // wider at the bottom
  const float edge = 1 - Smooth(half * 0.6f, half, std::fabs(u - 0.5f));
  Put(p, {255, 240, 190, 80 * edge * (1 - 0.5f * v)});
}

void Dust(float u, float v, uint8_t* p) {
  // Scattered motes of a few sizes on a clear field, each with a bright
  // core (the field repeats, so a mote near an edge wraps round).
  float a = 0;
  for (int i = 0; i < 22; ++i) {
    const float cu = std::fmod(0.37f * static_cast<float>(i * i) + 0.11f * static_cast<float>(i), 1.0f);
    const float cv = std::fmod(0.61f * static_cast<float>(i) + 0.23f, 1.0f);
    const float radius = 0.025f + 0.012f * static_cast<float>(i % 3);
    float du = std::fabs(u - cu), dv = std::fabs(v - cv);
    du = std::min(du, 1 - du);
    dv = std::min(dv, 1 - dv);
    const float d = std::hypot(du, dv) / radius;
    a = std::max(a, std::min(1.0f, 1.6f * (1 - d)));
  }
  Put(p, {255, 255, 235, 255 * std::max(0.0f, a)});
}

// A zigzag bolt across its box, "seed" choosing the kinks.
void Bolt(float u, float v, uint8_t* p, int seed, SRgba tint) {
  float y = 0.5f;
  const int kinks = 6;
  const int k = std::min(kinks - 1, static_cast<int>(u * kinks));
  const float t = u * kinks - static_cast<float>(k);
  auto at = [&](int i) { return 0.5f + 0.35f * std::sin(static_cast<float>(i * 7 + seed * 13)); };
  y = at(k) + (at(k + 1) - at(k)) * t;
  if (u < 0.03f || u > 0.97f) y = 0.5f;
  const float d = std::fabs(v - y);
  const float a = std::max(0.0f, 1 - d / 0.09f);
  Put(p, {tint.r, tint.g, tint.b, 255 * a});
}

void StrikeBolt(float u, float v, uint8_t* p) { Bolt(v, u, p, 3, {235, 240, 255, 1}); }

// ---- the pond --------------------------------------------------------------------------

void PondBack(float u, float v, uint8_t* p) {
  SRgba c{150 + 60 * v, 195 + 30 * v, 240, 255};                    // sky
  if (v > 0.36f + 0.03f * std::sin(u * 9)) c = {90, 140, 90, 255};  // far hills
  if (v > 0.5f) c = {80, 150, 70, 255};                             // the bank
  if (v > 0.5f && v < 0.87f) c = {40, 90, 140, 255};                // the pond under the water
  if (v > 0.87f) c = {70, 140, 60, 255};                            // near grass
  // A tree on the far bank.
  if (std::fabs(u - 0.266f) < 0.012f && v > 0.36f && v < 0.5f) c = {90, 60, 30, 255};
  if (std::hypot((u - 0.266f) * 1.3f, v - 0.33f) < 0.09f) c = {40, 110, 50, 255};
  Put(p, c);
}

void Water(float u, float v, uint8_t* p) {
  const float w = std::sin(u * 6.2831853f * 3 + std::sin(v * 6.2831853f * 2) * 1.5f);
  const float s = std::sin(v * 6.2831853f * 4 + u * 6.2831853f);
  Put(p, {50 + 25 * w, 110 + 30 * w + 10 * s, 170 + 30 * s, 200});
}

void TreeReflection(float u, float v, uint8_t* p) {
  // The tree upside down: the crown at the bottom of the picture.
  SRgba c{0, 0, 0, 0};
  if (std::fabs(u - 0.5f) < 0.06f && v < 0.45f) c = {70, 50, 30, 150};
  if (std::hypot((u - 0.5f) * 1.2f, v - 0.66f) < 0.32f) c = {30, 90, 50, 150};
  Put(p, c);
}

void Boat(float u, float v, uint8_t* p) {
  SRgba c{0, 0, 0, 0};
  const float hull = 0.55f + 0.4f * (1 - std::pow(std::fabs(u - 0.5f) * 2, 2.0f));
  if (v > 0.55f && v < hull) c = {130, 70, 30, 255};
  if (std::fabs(u - 0.5f) < 0.02f && v < 0.56f && v > 0.05f) c = {80, 50, 20, 255};
  if (u > 0.52f && u < 0.52f + 0.35f * (v - 0.05f) / 0.5f && v > 0.05f && v < 0.5f) c = {245, 240, 225, 255};
  Put(p, c);
}

void Bush(float u, float v, uint8_t* p) {
  SRgba c{0, 0, 0, 0};
  for (const auto& b : {std::pair{0.5f, 0.45f}, {0.3f, 0.6f}, {0.7f, 0.6f}, {0.5f, 0.7f}})
    if (std::hypot(u - b.first, v - b.second) < 0.25f) c = {40 + 60 * v, 120 + 40 * v, 40, 255};
  if (std::fabs(u - 0.5f) < 0.04f && v > 0.85f) c = {90, 60, 30, 255};
  Put(p, c);
}

void Sun(float u, float v, uint8_t* p) {
  const float d = std::hypot(u - 0.5f, v - 0.5f);
  if (d < 0.3f) return Put(p, {255, 220, 80, 255});
  const float ray = std::fabs(std::sin(std::atan2(v - 0.5f, u - 0.5f) * 6));
  Put(p, {255, 200, 60, d < 0.48f && ray > 0.7f ? 255.0f : 0.0f});
}

void Moon(float u, float v, uint8_t* p) {
  const bool in = std::hypot(u - 0.5f, v - 0.5f) < 0.38f && std::hypot(u - 0.66f, v - 0.42f) > 0.3f;
  Put(p, {235, 235, 250, in ? 255.0f : 0.0f});
}

void Bird(float u, float v, uint8_t* p) {
  // Two wings in a flat V and a body.
  const float wing = std::fabs(v - (0.35f + 0.4f * std::fabs(u - 0.5f)));
  const bool body = std::hypot((u - 0.5f) * 2, v - 0.45f) < 0.15f;
  Put(p, {40, 30, 30, wing < 0.07f || body ? 255.0f : 0.0f});
}

void Cat(float u, float v, uint8_t* p) {
  SRgba c{0, 0, 0, 0};
  const SRgba fur{60, 55, 60, 255};
  if (std::hypot((u - 0.45f) * 1.4f, v - 0.68f) < 0.27f) c = fur;  // body
  if (std::hypot(u - 0.45f, v - 0.3f) < 0.17f) c = fur;            // head
  for (float e : {0.33f, 0.57f})
    if (std::fabs(u - e) < 0.06f - (0.17f - v) * 0.2f && v > 0.08f && v < 0.18f) c = fur;  // ears
  for (float e : {0.39f, 0.51f})
    if (std::hypot(u - e, v - 0.28f) < 0.025f) c = {230, 210, 60, 255};                           // eyes
  if (std::fabs(u - (0.7f + 0.05f * std::sin(v * 9))) < 0.035f && v > 0.3f && v < 0.8f) c = fur;  // tail
  Put(p, c);
}

// A strip of "rows" bands from its top edge (z 0) down to z -h, for the ripple.
SPart Strip(float w, float h, int rows, const std::string& texture, const std::string& setting) {
  SPart s;
  for (int r = 0; r <= rows; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(rows);
    s.positions.insert(s.positions.end(), {-w / 2, 0, -h * t, w / 2, 0, -h * t});
    s.uvs.insert(s.uvs.end(), {0, t, 1, t});
  }
  for (int r = 0; r < rows; ++r) {
    const uint32_t a = static_cast<uint32_t>(2 * r);
    s.indices.insert(s.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  s.texture = texture;
  s.renderSetting = setting;
  return s;
}

using Paint4 = void (*)(float, float, uint8_t*);

bool Picture(const fs::path& root, const std::string& name, int w, int h, const demoart::Painter& paint) {
  return demoart::Png(root / "Data/Textures" / (name + ".png"), w, h, paint);
}

std::string Tex(const std::string& name) { return "Data/Textures/" + name + ".png"; }

bool WriteLights(const fs::path& root) {
  using demoart::QuadPart;
  bool ok = true;
  ok &= Picture(root, "fx_lights_back", 640, 480, NightBack);
  ok &= Picture(root, "fx_lamp_glow", 64, 64, [](float u, float v, uint8_t* p) { Glow(u, v, p, {255, 220, 140, 1}); });
  ok &= Picture(root, "fx_glint", 32, 32, Star);
  ok &= Picture(root, "fx_ray", 128, 256, Ray);
  ok &= Picture(root, "fx_dust", 128, 128, Dust);
  ok &= Picture(root, "fx_spark_glow", 64, 64, [](float u, float v, uint8_t* p) { Glow(u, v, p, {140, 180, 255, 1}); });
  for (int i = 1; i <= 3; ++i)
    ok &= Picture(root, "fx_bolt" + std::to_string(i), 128, 64, [i](float u, float v, uint8_t* p) {
      Bolt(u, v, p, i, {170, 210, 255, 1});
    });
  ok &= Picture(root, "fx_sky_flash", 64, 64, [](float u, float v, uint8_t* p) {
    Put(p, {200, 210, 255, 230 * (1 - 0.6f * std::hypot(u - 0.5f, v - 0.5f))});
  });
  ok &= Picture(root, "fx_strike", 64, 128, StrikeBolt);

  // The chest's glints: points over the chest lid.
  SPart cloud;
  cloud.mode = 0;
  const float glints[][2] = {{-410, -140}, {-370, -160}, {-330, -138}, {-290, -155}, {-255, -185},
                             {-400, -200}, {-350, -210}, {-300, -205}, {-330, -175}, {-380, -185}};
  for (const auto& g : glints) cloud.positions.insert(cloud.positions.end(), {g[0], 0, g[1]});

  std::vector<SNode> models = {
      {"B_Back", 0, 0, 0, {QuadPart(1280, 960, Tex("fx_lights_back"), "MT_BACK")}},
      {"S_Lamp", -380, 20, 232, {QuadPart(260, 260, Tex("fx_lamp_glow"), "MT_ADD")}},
      {"S_Glint", 0, 30, 0, {QuadPart(44, 44, Tex("fx_glint"), "MT_ADD")}},
      {"P_Glints", 0, 0, 0, {cloud}},
      {"S_Ray", -20, 10, 40, {QuadPart(360, 700, Tex("fx_ray"), "MT_ADD")}},
      {"S_Bolt1", 330, 25, -80, {QuadPart(116, 50, Tex("fx_bolt1"), "MT_ADD")}},
      {"S_Bolt2", 330, 25, -80, {QuadPart(116, 60, Tex("fx_bolt2"), "MT_ADD")}},
      {"S_Bolt3", 330, 25, -80, {QuadPart(116, 40, Tex("fx_bolt3"), "MT_ADD")}},
      {"S_SparkGlow", 330, 24, -80, {QuadPart(240, 180, Tex("fx_spark_glow"), "MT_ADD")}},
      {"S_Sky", 330, 15, 230, {QuadPart(250, 280, Tex("fx_sky_flash"), "")}},
      {"S_Strike", 310, 16, 230, {QuadPart(80, 260, Tex("fx_strike"), "MT_ADD")}},
  };
  std::vector<SNode> clicks = {{"T_Back", 0, 0, 0, {QuadPart(1280, 960)}}};
  demofx::AddHallSign(0, -290, models, clicks);
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "fx_lights.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "fx_lights.qvxt", demoart::BuildGltf(clicks));
  return ok;
}

bool WriteMotion(const fs::path& root) {
  using demoart::QuadPart;
  bool ok = true;
  ok &= Picture(root, "fx_motion_back", 640, 480, PondBack);
  ok &= Picture(root, "fx_water", 128, 64, Water);
  ok &= Picture(root, "fx_reflection", 64, 128, TreeReflection);
  ok &= Picture(root, "fx_boat", 96, 48, Boat);
  ok &= Picture(root, "fx_bush", 96, 96, Bush);
  ok &= Picture(root, "fx_sun", 64, 64, Sun);
  ok &= Picture(root, "fx_moon", 64, 64, Moon);
  ok &= Picture(root, "fx_bird", 64, 32, Bird);
  ok &= Picture(root, "fx_cat", 96, 96, Cat);
  // A rain drop: a soft streak, its colour given by the rain.
  ok &= Picture(root, "fx_drop", 8, 32, [](float u, float v, uint8_t* p) {
    Put(p, {255, 255, 255, 255 * std::max(0.0f, 1 - std::fabs(u - 0.5f) * 2) * std::sin(v * 3.1415927f)});
  });

  std::vector<SNode> models = {
      {"B_Back", 0, 0, 0, {QuadPart(1280, 960, Tex("fx_motion_back"), "MT_BACK")}},
      {"S_Water", 0, 2, -170, {QuadPart(1280, 355, Tex("fx_water"), "MT_ALPHA_WRAP")}},
      {"S_Refl", -300, 3, -10, {Strip(150, 220, 24, Tex("fx_reflection"), "MT_ALPHA")}},
      {"S_Boat", 200, 4, -160, {QuadPart(180, 90, Tex("fx_boat"), "MT_ALPHA")}},
      // The bush turns about its foot.
      {"S_bush_6", -110, 5, 0, {QuadPart(170, 170, Tex("fx_bush"), "MT_ALPHA", 0, 0, 85)}},
      {"S_Sun", 380, 2, 200, {QuadPart(150, 150, Tex("fx_sun"), "MT_ALPHA")}},
      {"S_Moon", 380, 2, 200, {QuadPart(150, 150, Tex("fx_moon"), "MT_ALPHA")}},
      {"S_Bird", -100, 8, 215, {QuadPart(80, 40, Tex("fx_bird"), "MT_ALPHA")}},
      {"S_Cat", 380, 6, 55, {QuadPart(130, 130, Tex("fx_cat"), "MT_ALPHA")}},
      {"S_Rain", 0, 9, 0, {QuadPart(4, 16, Tex("fx_drop"), "MT_ALPHA")}},
  };
  std::vector<SNode> clicks = {{"T_Cat", 380, 6, 55, {QuadPart(130, 130)}}};
  demofx::AddHallSign(0, -290, models, clicks);
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "fx_motion.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "fx_motion.qvxt", demoart::BuildGltf(clicks));

  // The bird's flight: a loop over the sky, 6 s.
  const std::vector<SNode> bird = {{"Bird", 0, 0, 0, {QuadPart(80, 40, Tex("fx_bird"), "MT_ALPHA")}}};
  ok &= demoart::Write(
      root / "Data/Animation/fx_bird.qvxm",
      demoart::BuildGltf(bird,
                         {{"Bird", 0, {0, 1.5f, 3, 4.5f, 6}, {0, 0, 0, 220, 0, 40, 420, 0, 0, 220, 0, -40, 0, 0, 0}}}));
  // The cat: a twitch now and then, and a jump when clicked.
  const std::vector<SNode> cat = {{"CatTwitch", 0, 0, 0, {QuadPart(130, 130, Tex("fx_cat"), "MT_ALPHA")}},
                                  {"CatJump", 0, 0, 0, {QuadPart(130, 130, Tex("fx_cat"), "MT_ALPHA")}}};
  ok &= demoart::Write(
      root / "Data/Animation/fx_cat.qvxm",
      demoart::BuildGltf(
          cat, {{"CatTwitch", 0, {0, 0.15f, 0.3f, 0.45f, 0.6f}, {0, 0, 0, -8, 0, 6, 0, 0, 0, 8, 0, 6, 0, 0, 0}},
                {"CatJump", 1, {0, 0.4f, 0.8f, 1.2f}, {0, 0, 0, 0, 0, 160, -60, 0, 120, 0, 0, 0}}}));
  return ok;
}

}  // namespace

bool WriteDemoFxLightMotion(const std::string& demoFolder) {
  const fs::path root(demoFolder);
  bool ok = WriteLights(root);
  ok &= WriteMotion(root);
  return ok;
}
