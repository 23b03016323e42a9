// Paints and models the first effects room. Six alcoves on a slate wall,
// each labelled, each holding one kind of effect:
//   a clock whose hand goes round (frame animation in a loop),
//   a pendulum swinging (frame animation up and down),
//   a hopping ball that rests between hops (model loop),
//   a lantern whose flame flickers (texture loop),
//   a screen counting 1 2 3 5 6 - there is no picture 4 (flip-book),
//   a brazier throwing sparks (particle pool, kept by the scene).
// Coordinates are the game's: x right, z up, y towards the camera.
#include "DemoFxBasics.h"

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

constexpr double kPi = 3.14159265358979;

struct SRgba {
  double r = 0, g = 0, b = 0, a = 0;
};
SRgba Rgb(double r, double g, double b) { return {r, g, b, 255}; }
SRgba Mix(const SRgba& under, const SRgba& over) {
  const double a = over.a / 255.0;
  return {over.r * a + under.r * (1 - a), over.g * a + under.g * (1 - a), over.b * a + under.b * (1 - a),
          std::max(under.a, over.a)};
}
void Put(uint8_t* px, const SRgba& c) {
  px[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0, 255.0));
  px[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0, 255.0));
  px[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0, 255.0));
  px[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0, 255.0));
}
// Coverage of a disk with a soft one-pixel-ish edge, in picture units.
double Disk(double u, double v, double cu, double cv, double r, double soft = 0.01) {
  return std::clamp((r - std::hypot(u - cu, v - cv)) / soft + 0.5, 0.0, 1.0);
}
// Coverage of a thick segment from (u0, v0) to (u1, v1).
double Segment(double u, double v, double u0, double v0, double u1, double v1, double half) {
  const double du = u1 - u0, dv = v1 - v0;
  const double t = std::clamp(((u - u0) * du + (v - v0) * dv) / (du * du + dv * dv), 0.0, 1.0);
  const double d = std::hypot(u - (u0 + t * du), v - (v0 + t * dv));
  return std::clamp((half - d) / 0.01 + 0.5, 0.0, 1.0);
}
bool InRange(double x, double lo, double hi) { return x > lo && x < hi; }
SRgba With(SRgba c, double coverage) {
  c.a *= coverage;
  return c;
}

using Painter = std::function<SRgba(double u, double v)>;
bool Paint(const fs::path& file, int w, int h, const Painter& paint) {
  return demoart::Png(file, w, h, [&](float u, float v, uint8_t* px) { Put(px, paint(u, v)); });
}

// ---- the room ------------------------------------------------------------------------------

constexpr float kRoomW = 1280, kRoomH = 960;
struct SAlcove {
  float x, z;
  const char* label;
};
// Everything stands inside the 1024 x 768 middle of the room, which every
// window shows, and above the panel's corners.
constexpr float kAlcoveW = 290, kAlcoveH = 250;
const SAlcove kAlcoves[] = {
    {-330, 160, "Frame loop"},    {0, 160, "Up and down"}, {330, 160, "Model loop"},
    {-330, -115, "Texture loop"}, {0, -115, "Flip-book"},  {330, -115, "Particles"},
};

// A lettering mask placed in the room picture.
struct SLabel {
  float x, z, w, h;
  std::vector<uint8_t> mask;
  int pw, ph;
};

bool PaintBackdrop(const fs::path& file) {
  const int w = 640, h = 480;  // half the room's size
  std::vector<SLabel> labels;
  auto addLabel = [&](const std::string& text, float x, float z, float lw, float lh, float size) {
    SLabel l{x, z, lw, lh, {}, int(lw * w / kRoomW), int(lh * h / kRoomH)};
    demoart::Lettering(text, l.pw, l.ph, size, l.mask);
    labels.push_back(std::move(l));
  };
  addLabel("Effects: the basics", 0, 328, 600, 56, 24);
  // The sign back to the gallery is painted on the wall too: the scene shows
  // a portal's own picture only while it is pointed at.
  addLabel("Back to the gallery", 0, -290, 230, 40, 20);
  for (const SAlcove& a : kAlcoves) addLabel(a.label, a.x, a.z - kAlcoveH * 0.5f + 22, kAlcoveW - 40, 36, 17);
  return Paint(file, w, h, [&](double u, double v) {
    const double x = (u - 0.5) * kRoomW, z = (0.5 - v) * kRoomH;
    // Slate wall with faint courses of stone.
    const double course = std::fmod(z + 1000, 60.0) < 3 ? 0.8 : 1.0;
    const double grain = 6 * std::sin(x * 0.05 + z * 0.02) * std::sin(z * 0.07);
    SRgba c = Rgb((52 + grain) * course, (58 + grain) * course, (72 + grain) * course);
    for (const SAlcove& a : kAlcoves) {
      const double dx = std::abs(x - a.x), dz = std::abs(z - a.z);
      if (dx > kAlcoveW * 0.5 || dz > kAlcoveH * 0.5) continue;
      const bool frame = dx > kAlcoveW * 0.5 - 10 || dz > kAlcoveH * 0.5 - 10;
      c = frame ? Rgb(150, 118, 70) : Rgb(28 + dz * 0.05, 30 + dz * 0.05, 40 + dz * 0.06);
    }
    if (std::abs(x) < 130 && std::abs(z + 290) < 28)
      c = (std::abs(x) > 124 || std::abs(z + 290) > 24) ? Rgb(120, 90, 50) : Rgb(70 + 10 * std::sin(x * 0.2), 45, 30);
    for (const SLabel& l : labels) {
      const double lu = (x - (l.x - l.w * 0.5)) / l.w, lv = ((l.z + l.h * 0.5) - z) / l.h;
      if (lu < 0 || lu >= 1 || lv < 0 || lv >= 1) continue;
      const int px = std::min(l.pw - 1, int(lu * l.pw)), py = std::min(l.ph - 1, int(lv * l.ph));
      c = Mix(c, With(Rgb(235, 215, 160), l.mask[size_t(py) * size_t(l.pw) + size_t(px)]));
    }
    return c;
  });
}

// ---- the effects' pictures ------------------------------------------------------------------

// The clock with its hand at "turn" (0 up, clockwise, in whole turns).
SRgba Clock(double u, double v, double turn) {
  SRgba c = With(Rgb(120, 80, 40), Disk(u, v, 0.5, 0.5, 0.47));
  c = Mix(c, With(Rgb(240, 228, 196), Disk(u, v, 0.5, 0.5, 0.41)));
  for (int k = 0; k < 12; ++k) {
    const double a = k * kPi / 6;
    c = Mix(c, With(Rgb(60, 40, 30), Disk(u, v, 0.5 + 0.34 * std::sin(a), 0.5 - 0.34 * std::cos(a), 0.025)));
  }
  const double a = turn * 2 * kPi;
  c = Mix(c, With(Rgb(170, 30, 30), Segment(u, v, 0.5, 0.5, 0.5 + 0.3 * std::sin(a), 0.5 - 0.3 * std::cos(a), 0.03)));
  return Mix(c, With(Rgb(40, 30, 20), Disk(u, v, 0.5, 0.5, 0.045)));
}

// The pendulum at "angle" radians from the vertical; its pivot at the top centre.
SRgba Pendulum(double u, double v, double angle) {
  const double len = 0.66;  // of the picture's height, which is 1.375 of its width
  const double bu = 0.5 + std::sin(angle) * len / 1.375 * 1.0, bv = 0.06 + std::cos(angle) * len;
  SRgba c = With(Rgb(180, 160, 120), Segment(u, v * 1.375, 0.5, 0.06 * 1.375, bu, bv * 1.375, 0.02));
  c = Mix(c, With(Rgb(90, 70, 50), Disk(u, v * 1.375, 0.5, 0.06 * 1.375, 0.04)));
  c = Mix(c, With(Rgb(200, 160, 40), Disk(u, v * 1.375, bu, bv * 1.375, 0.13)));
  return Mix(c, With(Rgb(250, 220, 120), Disk(u, v * 1.375, bu - 0.04, bv * 1.375 - 0.04, 0.04)));
}

// The ball "height" (0 on the ground, 1 at the top of its hop) over its shadow.
SRgba Ball(double u, double v, double height) {
  const double ground = 0.86;
  const double sw = 0.22 - 0.08 * height;
  const double shadow = std::hypot((u - 0.5) / sw, (v - ground) / 0.035) < 1 ? 1 : 0;
  SRgba c = With(Rgb(10, 10, 10), shadow * 0.5);
  c = Mix(c, With(Rgb(140, 120, 90), (v > ground + 0.03 && v < ground + 0.05) ? 1 : 0));
  const double cv = ground - 0.14 - height * 0.58;
  c = Mix(c, With(Rgb(200, 40, 50), Disk(u, v, 0.5, cv, 0.14)));
  return Mix(c, With(Rgb(255, 170, 170), Disk(u, v, 0.45, cv - 0.05, 0.04)));
}

// The lantern's glass with its flame in one of four shapes and strengths.
SRgba Lantern(double u, double v, int frame) {
  static const double sway[] = {0.0, 0.05, -0.03, 0.02};
  static const double tall[] = {1.0, 0.8, 1.1, 0.9};
  static const double glow[] = {1.0, 0.75, 0.95, 0.85};
  SRgba c{0, 0, 0, 0};
  const bool body = (u > 0.15 && u < 0.85 && v > 0.18 && v < 0.9);
  const bool glass = (u > 0.24 && u < 0.76 && v > 0.26 && v < 0.82);
  if (body) c = Rgb(50, 40, 30);
  if (glass) {
    const double g = glow[frame] * (1.0 - 0.6 * std::hypot(u - 0.5, (v - 0.6) * 0.8));
    c = Rgb(150 * g + 40, 110 * g + 25, 40 * g + 10);
  }
  // The flame: a drop shape over the wick.
  const double fu = (u - 0.5 - sway[frame] * (0.75 - v)) / 0.1, fv = (v - 0.7) / (0.34 * tall[frame]);
  if (glass && fv < 0.3 && fv > -1.0 && std::abs(fu) < std::sqrt(std::max(0.0, (1 + fv) * (0.3 - fv))) * 1.6)
    c = Mix(c, fv < -0.45 ? Rgb(255, 245, 200) : Rgb(255, 190 - 60 * std::abs(fu), 40));
  if (InRange(u, 0.4, 0.6) && v > 0.06 && v < 0.18) c = Rgb(60, 48, 36);  // the handle
  return c;
}

// The screen showing a large number on a coloured ground, in a dark bezel.
bool PaintScreen(const fs::path& file, int number) {
  const int w = 120, h = 85;
  std::vector<uint8_t> mask;
  demoart::Lettering(std::to_string(number), 80, 60, 56, mask, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  static const SRgba grounds[] = {Rgb(40, 90, 160),  Rgb(40, 140, 80), Rgb(160, 90, 30),
                                  Rgb(120, 40, 140), Rgb(170, 50, 50), Rgb(30, 130, 140)};
  const SRgba ground = grounds[(number - 1) % 6];
  return Paint(file, w, h, [&](double u, double v) {
    if (u < 0.06 || u > 0.94 || v < 0.08 || v > 0.92) return Rgb(25, 25, 30);
    SRgba c = ground;
    c.r += 30 * (0.5 - v);
    c.g += 30 * (0.5 - v);
    const double lu = (u - 0.5) * w / 80 + 0.5, lv = (v - 0.5) * h / 60 + 0.5;
    if (lu >= 0 && lu < 1 && lv >= 0 && lv < 1)
      c = Mix(c, With(Rgb(250, 250, 240), mask[size_t(int(lv * 60)) * 80 + size_t(int(lu * 80))]));
    return c;
  });
}

// The brazier: an iron bowl of glowing coals on three legs.
SRgba Brazier(double u, double v) {
  SRgba c{0, 0, 0, 0};
  for (double leg : {0.25, 0.5, 0.75})
    c = Mix(c, With(Rgb(40, 36, 34), Segment(u, v, leg, 0.5, leg + (leg - 0.5) * 0.3, 0.95, 0.03)));
  const double bowl = std::hypot((u - 0.5) / 0.45, (v - 0.3) / 0.3);
  if (bowl < 1 && v > 0.3) c = Rgb(70, 60, 55);
  const double coals = std::hypot((u - 0.5) / 0.4, (v - 0.32) / 0.1);
  if (coals < 1) c = Rgb(255, 120 + 80 * std::sin(u * 40) * std::sin(v * 50), 30);
  return c;
}

// The spark atlas: a round glow (left half) and a four-point star (right half).
SRgba Spark(double u, double v) {
  const double lu = u < 0.5 ? u * 2 : (u - 0.5) * 2;
  const double d = std::hypot(lu - 0.5, v - 0.5);
  double a = 0;
  if (u < 0.5) {
    a = std::clamp(1.0 - d / 0.5, 0.0, 1.0);
    a *= a;
  } else {
    const double arms = std::max(std::clamp(1.0 - std::abs(lu - 0.5) / 0.08, 0.0, 1.0),
                                 std::clamp(1.0 - std::abs(v - 0.5) / 0.08, 0.0, 1.0));
    a = std::clamp(arms * (1.0 - d / 0.5), 0.0, 1.0) + std::clamp(1.0 - d / 0.15, 0.0, 1.0);
  }
  return {255, 255, 255, 255 * std::clamp(a, 0.0, 1.0)};
}

// The sign back to the gallery: gold letters on a dark wooden board.
bool PaintSign(const fs::path& file) {
  const int w = 260, h = 56;
  std::vector<uint8_t> mask;
  demoart::Lettering("Back to the gallery", w - 24, h - 16, 26, mask);
  return Paint(file, w, h, [&](double u, double v) {
    if (u < 0.02 || u > 0.98 || v < 0.06 || v > 0.94) return Rgb(120, 90, 50);
    SRgba c = Rgb(70 + 10 * std::sin(u * 60), 45, 30);
    const int x = int(u * w) - 12, y = int(v * h) - 8;
    if (x >= 0 && x < w - 24 && y >= 0 && y < h - 16)
      c = Mix(c, With(Rgb(240, 205, 110), mask[size_t(y) * size_t(w - 24) + size_t(x)]));
    return c;
  });
}

}  // namespace

bool WriteDemoFxBasics(const std::string& demoFolder) {
  const fs::path root = demoFolder;
  const std::string tex = "Data/Textures/fx_basics_";
  bool ok = PaintBackdrop(root / (tex + "back.png"));
  std::vector<SNode> models = {{"B_Back", 0, 0, 0, {demoart::QuadPart(kRoomW, kRoomH, tex + "back.png", "MT_BACK")}}};
  auto frames = [&](const char* base, int count, float x, float z, float w, float h, int pw, int ph,
                    const std::function<SRgba(double, double, int)>& paint) {
    for (int i = 1; i <= count; ++i) {
      const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
      const std::string picture = tex + base + n + ".png";
      ok &= Paint(root / picture, pw, ph, [&](double u, double v) { return paint(u, v, i - 1); });
      models.push_back({std::string("S_") + base + n, x, 6, z, {demoart::QuadPart(w, h, picture, "MT_ALPHA")}});
    }
  };
  // Frame animation in a loop: the hand goes round in eight steps.
  frames("Clock", 8, -330, 175, 170, 170, 128, 128, [](double u, double v, int k) { return Clock(u, v, k / 8.0); });
  // Frame animation up and down: the pendulum from one side to the other.
  frames("Pendulum", 9, 0, 180, 140, 190, 96, 132,
         [](double u, double v, int k) { return Pendulum(u, v, (k / 8.0 - 0.5) * 1.2); });
  // Model loop: one hop in six frames (no two alike); the loop rests on the last, on the ground.
  frames("Ball", 6, 330, 180, 160, 200, 96, 124, [](double u, double v, int k) {
    static const double heights[] = {0.1, 0.55, 0.9, 0.75, 0.35, 0.0};
    return Ball(u, v, heights[k]);
  });
  // Texture loop: one lantern model, four flame pictures.
  for (int k = 0; k < 4; ++k)
    ok &= Paint(root / (tex + "lantern0" + std::to_string(k + 1) + ".png"), 80, 120,
                [k](double u, double v) { return Lantern(u, v, k); });
  models.push_back({"S_Lantern", -330, 6, -95, {demoart::QuadPart(125, 190, tex + "lantern01.png", "MT_ALPHA")}});
  // Flip-book: pictures 1, 2, 3, 5 and 6; the missing 4 is skipped.
  for (int n : {1, 2, 3, 5, 6}) ok &= PaintScreen(root / (tex + "screen0" + std::to_string(n) + ".png"), n);
  models.push_back({"S_Screen", 0, 6, -95, {demoart::QuadPart(210, 150, tex + "screen01.png", "MT_ALPHA")}});
  // The particle pool's brazier and spark.
  ok &= Paint(root / (tex + "brazier.png"), 96, 64, Brazier);
  models.push_back({"S_Brazier", 330, 6, -175, {demoart::QuadPart(130, 85, tex + "brazier.png", "MT_ALPHA")}});
  ok &= Paint(root / "Data/Textures/fx_spark.png", 64, 32, Spark);

  // The sign back to the gallery, under the alcoves.
  ok &= PaintSign(root / (tex + "sign.png"));
  models.push_back({"S_ToGallery", 0, 6, -290, {demoart::QuadPart(260, 56, tex + "sign.png", "MT_ALPHA")}});
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "fx_basics.qvxm", demoart::BuildGltf(models));
  // The click meshes: the sign back to the gallery, exactly under its picture.
  ok &= demoart::Write(dir / "fx_basics.qvxt",
                       demoart::BuildGltf({{"TPO_Back_Gallery_1", 0, 6, -290, {demoart::QuadPart(260, 56)}}}));
  return ok;
}
