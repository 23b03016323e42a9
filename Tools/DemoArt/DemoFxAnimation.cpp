// The meadow of sampled animations (Back_Fx_Animation.xml): a kite looping
// a figure of eight in the evening sky (played from its XML export), a ball
// bouncing on the grass and squashing where it lands (played from its frame
// cache, which moves the ball's vertices too; its XML export is written as
// well and is read only when the cache is missing), and a bird flapping along
// a path from the far left to the near right, resting unseen between flights
// (a spline mover with three frame models). The sign leads back to the
// gallery's third hall.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoFx.h"
#include "DemoGltf.h"
#include "DemoLettering.h"

namespace {

namespace fs = std::filesystem;
using demoart::QuadPart;
using demofx::Set;

constexpr float kPi = 3.14159265f;
constexpr int kRate = 30;

// ---- the pictures ------------------------------------------------------------------

void Meadow(float u, float v, uint8_t* px) {
  const float ground = 0.66f + 0.04f * std::sin(u * 6.0f + 0.5f);
  if (v < ground) {  // an evening sky, orange towards the hills
    const float k = v / ground;
    Set(px, 70 + static_cast<int>(170 * k), 90 + static_cast<int>(90 * k), 170 - static_cast<int>(60 * k), 255);
    return;
  }
  const int tuft = (static_cast<int>(u * 90.0f) * 7 + static_cast<int>(v * 60.0f) * 3) % 5 * 5;
  const float k = (v - ground) / (1.0f - ground);
  Set(px, 60 + tuft, 130 - static_cast<int>(40 * k) + tuft, 50, 255);
}

void Kite(float u, float v, uint8_t* px) {
  // A diamond in four colours with a dark frame; the top half of the picture.
  const float dx = std::fabs(u - 0.5f) / 0.5f, dz = std::fabs(v - 0.36f) / 0.36f;
  if (dx + dz > 1.0f) {
    // The tail: bows on a string below the diamond.
    const float tail = 0.5f + 0.06f * std::sin(v * 18.0f);
    const bool string = v > 0.7f && std::fabs(u - tail) < 0.012f;
    const bool bow = v > 0.75f && std::fmod(v, 0.08f) < 0.03f && std::fabs(u - tail) < 0.06f;
    if (bow)
      Set(px, 230, 60, 60, 255);
    else if (string)
      Set(px, 60, 40, 30, 255);
    else
      Set(px, 0, 0, 0, 0);
    return;
  }
  if (dx + dz > 0.92f || std::fabs(u - 0.5f) < 0.012f || std::fabs(v - 0.36f) < 0.01f) {
    Set(px, 70, 40, 30, 255);
    return;
  }
  const bool left = u < 0.5f, top = v < 0.36f;
  if (left == top)
    Set(px, 240, 200, 60, 255);
  else
    Set(px, 60, 140, 230, 255);
}

void Ball(float u, float v, uint8_t* px) {
  const float d = std::hypot(u - 0.5f, v - 0.5f) / 0.5f;
  if (d > 1.0f) {
    Set(px, 0, 0, 0, 0);
    return;
  }
  // Red and white stripes, lit from the upper left.
  const bool stripe = static_cast<int>((u + v) * 5.0f) % 2 == 0;
  const float light = 1.0f - 0.45f * std::hypot(u - 0.35f, v - 0.3f);
  const int r = stripe ? 230 : 245, g = stripe ? 50 : 240, b = stripe ? 50 : 235;
  Set(px, static_cast<int>(r * light), static_cast<int>(g * light), static_cast<int>(b * light), 255);
}

// A dark bird seen from the side, its wings at "wing" (-1 down .. 1 up).
void Bird(float u, float v, uint8_t* px, float wing) {
  const float body = std::hypot((u - 0.5f) / 0.3f, (v - 0.6f) / 0.12f);
  const float head = std::hypot((u - 0.82f) / 0.09f, (v - 0.52f) / 0.09f);
  const float beak = (u > 0.88f && u < 0.98f && std::fabs(v - 0.53f) < 0.03f * (0.98f - u) / 0.1f) ? 0.0f : 2.0f;
  // The wing: a triangle from the back, its tip raised or lowered.
  const float tipV = 0.6f - 0.5f * wing;
  const float t = (u - 0.3f) / 0.3f;  // 0 at the root, 1 at the tip
  const float wingV = 0.6f + (tipV - 0.6f) * (1.0f - std::fabs(t - 0.5f) * 0.6f);
  const bool onWing = t > 0.0f && t < 1.0f &&
                      std::fabs(v - (0.6f + (wingV - 0.6f) * (1.0f - std::fabs(2.0f * t - 1.0f)))) <
                          0.06f + 0.08f * (1.0f - std::fabs(2.0f * t - 1.0f));
  if (body < 1.0f || head < 1.0f || onWing)
    Set(px, 40, 35, 50, 255);
  else if (beak < 1.0f)
    Set(px, 240, 170, 40, 255);
  else
    Set(px, 0, 0, 0, 0);
}

// ---- the animations --------------------------------------------------------------

struct SSample {
  float x, z;    // place
  float angle;   // turn about the view axis
  float sx, sz;  // scale
  float squash;  // 1: round; below: the ball flattened on the ground
};

// The kite: four seconds round a figure of eight, leaning into its turns.
SSample KiteAt(int i, int frames) {
  const float t = 2.0f * kPi * float(i) / float(frames - 1);
  return {-330.0f + 200.0f * std::sin(t), 230.0f + 80.0f * std::sin(2.0f * t), 0.35f * std::cos(t), 1, 1, 1};
}

// The ball: three bounces across the grass and back in four seconds, from
// the top of a hop (round: its corners at rest, where its vertex tracks
// find them).
SSample BallAt(int i, int frames) {
  const float t = float(i) / float(frames - 1);
  const float x = 330.0f + 180.0f * std::sin(2.0f * kPi * t);
  const float hop = std::fabs(std::cos(3.0f * kPi * t));
  const float squash = hop < 0.15f ? 0.7f + 2.0f * hop : 1.0f;
  return {x, -300.0f + 230.0f * hop, 0, 1, 1, squash};
}

// The export's twelve numbers of a sample, y and z of each row swapped as
// the game swaps them back.
std::string SampleLine(const SSample& s) {
  const float c = std::cos(s.angle), n = std::sin(s.angle);
  auto f = [](float v) { return demoart::Num(v); };
  // Rows: x axis (unused), direction (c, 0, n), up (0, 1, 0), translation (x, y 4, z).
  return f(1) + " " + f(0) + " " + f(0) + " " + f(c) + " " + f(n) + " " + f(0) + " " + f(0) + " " + f(0) + " " + f(1) +
         " " + f(s.x) + " " + f(s.z) + " " + f(4);
}

// The ball's quad, 90 across, its node at the bottom centre: its four
// corners squashed (wider and lower, the bottom kept on the ground).
std::vector<std::array<float, 3>> BallCorners(float squash) {
  const float hw = 45.0f / squash, top = 90.0f * squash;
  return {{-hw, 0, 0}, {hw, 0, 0}, {hw, 0, top}, {-hw, 0, top}};
}

std::string ExportXml(const std::string& node, int frames, SSample (*at)(int, int), const std::string& tracks) {
  std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MaxAnimation>\n  <SceneInfo frameRate=\"" +
                  std::to_string(kRate) + "\" ticksPerFrame=\"160\"/>\n  <Node name=\"" + node +
                  "\" parentNode=\"Scene Root\">\n    <Samples count=\"" + std::to_string(frames) + "\">\n";
  for (int i = 0; i < frames; ++i) s += "      <S v=\"" + SampleLine(at(i, frames)) + "\"/>\n";
  return s + "    </Samples>\n" + tracks + "  </Node>\n</MaxAnimation>\n";
}

void Put(std::string& b, const void* p, size_t n = 4) { b.append(static_cast<const char*>(p), n); }

// The frame cache of the ball (the layout of docs/formats.md), its vertices
// frame by frame.
std::string BallCache(int frames) {
  std::string b;
  const int32_t head[4] = {frames, kRate, 160, 0};
  for (int32_t v : head) Put(b, &v);
  const float duration = float(frames - 1) / float(kRate);
  Put(b, &duration);
  for (int i = 0; i < frames; ++i) {
    const SSample s = BallAt(i, frames);
    const float f[16] = {s.x, 4, s.z, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0};
    Put(b, f, sizeof f);
  }
  const int32_t hasVertices = 1, count = 4;
  Put(b, &hasVertices);
  Put(b, &count);
  for (int i = 0; i < frames; ++i)
    for (const auto& c : BallCorners(BallAt(i, frames).squash)) Put(b, c.data(), 12);
  return b;
}

// The ball's vertex tracks for the export: one a corner, a key a frame
// (keys "a b c" are read as a, c, b).
std::string BallVertexTracks(int frames) {
  std::string s;
  for (int corner = 0; corner < 4; ++corner) {
    s += "    <Controller name=\"Ball Vertex " + std::to_string(corner) + "\">\n      <Keys count=\"" +
         std::to_string(frames) + "\">";
    for (int i = 0; i < frames; ++i) {
      const auto c = BallCorners(BallAt(i, frames).squash)[size_t(corner)];
      s += "<K t=\"" + std::to_string(i * 160) + "\" v=\"" + demoart::Num(c[0]) + " " + demoart::Num(c[2]) + " " +
           demoart::Num(c[1]) + "\"/>";
    }
    s += "</Keys>\n    </Controller>\n";
  }
  return s;
}

bool Sign(const fs::path& file) {
  const int w = 260, h = 56;
  std::vector<uint8_t> mask;
  if (!demoart::Lettering("Back to the hall", w - 24, h - 16, 26, mask)) return false;
  return demoart::Png(file, w, h, [&](float u, float v, uint8_t* px) {
    if (u < 0.02f || u > 0.98f || v < 0.06f || v > 0.94f) {
      Set(px, 120, 90, 50, 255);
      return;
    }
    const int x = static_cast<int>(u * float(w)) - 12, y = static_cast<int>(v * float(h)) - 8;
    const int a = (x >= 0 && x < w - 24 && y >= 0 && y < h - 16) ? mask[size_t(y) * size_t(w - 24) + size_t(x)] : 0;
    Set(px, 70 + (170 * a) / 255, 45 + (160 * a) / 255, 30 + (80 * a) / 255, 255);
  });
}

}  // namespace

bool WriteDemoFxAnimation(const std::string& demoFolder) {
  const fs::path root(demoFolder);
  const std::string tex = "Data/Textures/fx_anim_";
  bool ok = true;
  ok &= demoart::Png(root / (tex + "back.png"), 640, 480, Meadow);
  ok &= demoart::Png(root / (tex + "kite.png"), 128, 192, Kite);
  ok &= demoart::Png(root / (tex + "ball.png"), 96, 96, Ball);
  const float wings[3] = {1.0f, 0.1f, -0.8f};
  for (int i = 0; i < 3; ++i)
    ok &= demoart::Png(root / (tex + "bird0" + std::to_string(i + 1) + ".png"), 132, 88,
                       [&](float u, float v, uint8_t* px) { Bird(u, v, px, wings[i]); });
  ok &= Sign(root / (tex + "sign.png"));

  const std::vector<demoart::SNode> models = {
      {"B_Back", 0, 0, 0, {QuadPart(1280, 960, tex + "back.png", "MT_BACK")}},
      // The kite's node at its centre; its animation places it.
      {"S_Kite", -330, 4, 230, {QuadPart(110, 165, tex + "kite.png", "MT_ALPHA", 0, 0, -20)}},
      // The ball's node at its bottom, so that squashing keeps it on the ground.
      {"S_Ball", 330, 4, -300, {QuadPart(90, 90, tex + "ball.png", "MT_ALPHA", 0, 0, 45)}},
      {"S_Bird01", 0, 5, 0, {QuadPart(132, 88, tex + "bird01.png", "MT_ALPHA")}},
      {"S_Bird02", 0, 5, 0, {QuadPart(132, 88, tex + "bird02.png", "MT_ALPHA")}},
      {"S_Bird03", 0, 5, 0, {QuadPart(132, 88, tex + "bird03.png", "MT_ALPHA")}},
      {"S_ToGallery", 0, 6, -420, {QuadPart(260, 56, tex + "sign.png", "MT_ALPHA")}},
  };
  const std::vector<demoart::SNode> clicks = {
      {"TPO_Back_Gallery_3", 0, 6, -420, {QuadPart(260, 56)}},
  };
  // The bird's path (the model file's name with its last letter "P"): from
  // the far left, high and small, down to the near right, larger.
  demoart::SPart path;
  path.mode = 0;
  const float points[][3] = {{-740, 2, 330}, {-460, 12, 290}, {-200, 22, 340}, {60, 32, 250},
                             {310, 42, 290}, {530, 52, 190},  {760, 62, 220}};
  for (const auto& p : points) path.positions.insert(path.positions.end(), p, p + 3);

  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "fx_animation.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "fx_animation.qvxt", demoart::BuildGltf(clicks));
  ok &= demoart::Write(dir / "fx_animation.qvxP", demoart::BuildGltf({{"S_Bird", 0, 0, 0, {path}}}));

  // The kite: its XML export only. Its size swells and shrinks (a scale
  // track that oscillates past its last key).
  const int kiteFrames = 121, ballFrames = 121;
  const std::string kiteScale =
      "    <Controller name=\"Kite Object Scale\" outOfRangeAfter=\"oscillate\">\n"
      "      <Keys count=\"2\"><K t=\"0\" v=\"1 1 1\"/><K t=\"4800\" v=\"1.25 1.25 1\"/></Keys>\n"
      "    </Controller>\n";
  const fs::path anim = root / "Data" / "Animation";
  ok &= demoart::Write(anim / "fx_kite.xml", ExportXml("Kite", kiteFrames, KiteAt, kiteScale));
  // The ball: both forms; the cache is the one read.
  ok &= demoart::Write(anim / "fx_ball.xml", ExportXml("Ball", ballFrames, BallAt, BallVertexTracks(ballFrames)));
  ok &= demoart::Write(anim / "fx_ball.Ball.anim", BallCache(ballFrames));
  return ok;
}
