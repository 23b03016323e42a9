/*
 * Colours pass through these helpers as plain floats with straight alpha and may leave 0..1 on the
 * way; Put is the last step, which clamps them and makes the four bytes of a pixel. A label is
 * drawn once, when it is built, and then only sampled, so a painter can ask it for every pixel and
 * lay the answer over its own colour with Over. The mesh helpers build flat parts in the x, z
 * plane, and those that take a turn rotate their points backwards, so that the node's own turn
 * brings them to the intended place. WriteModels comes last and turns the finished nodes into a
 * level's two files.
 */
#include "DemoPuzzleKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "DemoLettering.h"

namespace demokit {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// World (x, z) into the frame of a node turned by "turn" (its x axis along
// (cos turn, sin turn)): the inverse turn.
void ToNode(float x, float z, float turn, float& lx, float& lz) {
  // With a quarter turn c = 0 and s = 1, so world (0, 1) becomes (1, 0): a point on the node's
  // turned x axis.
  const float c = std::cos(turn), s = std::sin(turn);
  lx = x * c + z * s;
  lz = -x * s + z * c;
}

}  // namespace

void Put(uint8_t* p, const SColour& c) {
  // Clamped before the cast, as a float outside the byte's range has no defined conversion. The
  // cast cuts off: 0.5 gives 127.
  p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
  p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
  p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
  p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255);
}

SColour Over(const SColour& top, const SColour& under) {
  const float a = top.a + under.a * (1 - top.a);
  // Two clear colours would divide by zero below. Dividing by the joint alpha keeps the colour
  // undimmed: half-clear white over nothing stays white with alpha 0.5.
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

SColour Shade(const SColour& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

SColour Hue(float h, float s, float v) {
  h = h - std::floor(h);
  auto channel = [&](float offset) {
    // A ramp for one channel, shifted by its offset. For green, h = 1/3: red gets |2 - 3| - 1 = 0,
    // green |0 - 3| - 1 = 2, cut to 1, and blue |4 - 3| - 1 = 0.
    const float t = std::fabs(std::fmod(h * 6.0f + offset, 6.0f) - 3.0f) - 1.0f;
    return v * (1 - s + s * std::clamp(t, 0.0f, 1.0f));
  };
  return {channel(0), channel(4), channel(2), 1};
}

CLabel::CLabel(const std::string& text, int w, int h, float pixelHeight, demoart::SRgb fill, demoart::SRgb edge)
    : mW(w), mH(h), mRgba(demoart::LetteringRgba(text, w, h, pixelHeight, fill, edge, 2)) {}

SColour CLabel::At(float u, float v) const {
  if (u < 0 || u >= 1 || v < 0 || v >= 1 || mRgba.empty()) return {};
  // u just below 1 can round up to mW in the product, so the clamp keeps the index in the row.
  const int x = std::clamp(static_cast<int>(u * static_cast<float>(mW)), 0, mW - 1);
  const int y = std::clamp(static_cast<int>(v * static_cast<float>(mH)), 0, mH - 1);
  const uint8_t* q = &mRgba[(static_cast<size_t>(y) * static_cast<size_t>(mW) + static_cast<size_t>(x)) * 4];
  return {q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f, q[3] / 255.0f};
}

bool InWedge(float x, float z, float cx, float cz, float r0, float r1, float a0, float a1, float margin) {
  const float dx = x - cx, dz = z - cz;
  const float r = std::hypot(dx, dz);
  if (r < r0 + margin || r > r1 - margin) return false;
  // atan2 gives -pi..pi, but a wedge may cross pi. The loops bring the angle into the turn that
  // starts at a0: with a0 = 3 and a1 = 4, -2.5 becomes 3.78 and lies inside.
  float a = std::atan2(dz, dx);
  while (a < a0) a += 2 * kPi;
  while (a >= a0 + 2 * kPi) a -= 2 * kPi;
  if (a > a1) return false;
  // The margin along the straight sides, as a distance.
  return std::min(a - a0, a1 - a) * r >= margin;
}

demoart::SPart WedgePart(float r0, float r1, float a0, float a1, float turn, int steps) {
  demoart::SPart p;
  for (int i = 0; i <= steps; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
    for (const float r : {r0, r1}) {
      float lx = 0, lz = 0;
      ToNode(r * std::cos(a), r * std::sin(a), turn, lx, lz);
      p.positions.insert(p.positions.end(), {lx, 0.0f, lz});
    }
    if (i == 0) continue;
    // Step i adds vertex k on r0 and k + 1 on r1, and joins them to the pair before: i = 1 gives
    // triangles 0 1 3 and 0 3 2. "steps" is a divisor, so it must be at least 1.
    const uint32_t k = static_cast<uint32_t>(i * 2);
    p.indices.insert(p.indices.end(), {k - 2, k - 1, k + 1, k - 2, k + 1, k});
  }
  return p;
}

demoart::SPart TurnedQuadPart(float x, float z, float w, float h, float turn, const std::string& texture,
                              const std::string& setting, float y) {
  demoart::SPart p;
  const float corners[4][2] = {
      {x - w / 2, z - h / 2}, {x + w / 2, z - h / 2}, {x + w / 2, z + h / 2}, {x - w / 2, z + h / 2}};
  for (const auto& c : corners) {
    float lx = 0, lz = 0;
    ToNode(c[0], c[1], turn, lx, lz);
    p.positions.insert(p.positions.end(), {lx, y, lz});
  }
  // The corners start at low z, which is the picture's bottom, hence v = 1 first.
  p.uvs = {0, 1, 1, 1, 1, 0, 0, 0};
  p.indices = {0, 1, 2, 0, 2, 3};
  p.texture = texture;
  p.renderSetting = setting;
  return p;
}

demoart::SPart BarPart(float x0, float z0, float x1, float z1, float width, const std::string& texture,
                       const std::string& setting, float y) {
  demoart::SPart p;
  // The floor on the length avoids dividing by zero when both ends coincide; the bar then shrinks
  // to a point.
  const float dx = x1 - x0, dz = z1 - z0, len = std::max(1e-3f, std::hypot(dx, dz));
  const float nx = -dz / len * width * 0.5f, nz = dx / len * width * 0.5f;
  p.positions = {x0 + nx, y, z0 + nz, x0 - nx, y, z0 - nz, x1 - nx, y, z1 - nz, x1 + nx, y, z1 + nz};
  p.uvs = {0, 0, 0, 1, 1, 1, 1, 0};
  p.indices = {0, 1, 2, 0, 2, 3};
  p.texture = texture;
  p.renderSetting = setting;
  return p;
}

bool WriteModels(const std::filesystem::path& root, const std::string& name, const std::vector<demoart::SNode>& models,
                 const std::vector<demoart::SNode>& clicks) {
  const std::filesystem::path dir = root / "Data" / "Models";
  bool ok = demoart::Write(dir / (name + ".qvxm"), demoart::BuildGltf(models));
  // Written even if the model file failed; the result is true only when both succeeded.
  ok &= demoart::Write(dir / (name + ".qvxt"), demoart::BuildGltf(clicks));
  return ok;
}

}  // namespace demokit
