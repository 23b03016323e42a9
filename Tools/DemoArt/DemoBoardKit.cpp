/*
 * Paints the parts of puzzle boards as images, from single tokens, plates and rings to a whole
 * board with lines and sockets, and wraps textured quads as scene nodes. Each painter hands Png a
 * function that is given a position u, v and the pixel to fill. That function builds a float
 * colour in layers, from the ground up, with Over, and stores it with Put. Lettering is drawn once
 * into a buffer beforehand and then looked up for each pixel.
 */
#include "DemoBoardKit.h"

#include <algorithm>
#include <cmath>

#include "DemoLettering.h"

namespace demoart::kit {

// Clamps before the cast because shading can push a channel above 1, and converting an
// out-of-range float to a byte is undefined. Fractions are cut off: 0.5 becomes 127.
void Put(uint8_t* p, const SRgba& c) {
  p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
  p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
  p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
  p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255);
}

// Blends colours whose channels are not multiplied by alpha, hence the division by the joint
// alpha. Half-opaque over half-opaque gives 0.5 + 0.5 * 0.5 = 0.75.
SRgba Over(const SRgba& top, const SRgba& under) {
  const float a = top.a + under.a * (1 - top.a);
  // Two clear colours would otherwise divide by zero.
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

namespace {

// Takes the nearest pixel. The clamp matters at u = 1, which would land on column w. The width and
// height must be those the buffer was made with.
SRgba Sample(const std::vector<uint8_t>& rgba, int w, int h, float u, float v) {
  const int x = std::clamp(static_cast<int>(u * w), 0, w - 1), y = std::clamp(static_cast<int>(v * h), 0, h - 1);
  const uint8_t* q = &rgba[(y * w + x) * 4];
  return {q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f, q[3] / 255.0f};
}

std::vector<uint8_t> Label(const std::string& text, int w, int h, float height) {
  // An empty label still gets a full-size clear buffer, so the painters can sample it without a
  // special case.
  if (text.empty()) return std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0);
  return LetteringRgba(text, w, h, height, {255, 255, 245}, {30, 22, 14}, 2);
}

}  // namespace

bool Token(const std::filesystem::path& file, int size, SRgba fill, const std::string& label, float labelHeight) {
  const std::vector<uint8_t> text = Label(label, size, size, size * labelHeight);
  return Png(file, size, size, [&](float u, float v, uint8_t* p) {
    // Distance from the centre as a share of the image size: the disc ends at 0.48 and its dark
    // rim begins at 0.42.
    const float d = std::hypot(u - 0.5f, v - 0.5f);
    SRgba c = {0, 0, 0, 0};
    if (d < 0.48f) {
      const float shade = 1.05f - d * 0.7f;
      c = {fill.r * shade, fill.g * shade, fill.b * shade, 1};
      if (d > 0.42f) c = {0.12f, 0.09f, 0.06f, 1};
      c = Over(Sample(text, size, size, u, v), c);
    }
    Put(p, c);
  });
}

bool Plate(const std::filesystem::path& file, int w, int h, SRgba fill, const std::string& label, float labelHeight) {
  const std::vector<uint8_t> text = Label(label, w, h, std::min(w, h) * labelHeight * 2.0f);
  return Png(file, w, h, [&](float u, float v, uint8_t* p) {
    const float px = u * w, py = v * h, r = std::min(w, h) * 0.12f;
    // How far the pixel lies outside the rectangle inset by r; both parts are positive only near a
    // corner, which rounds it. On a 200 by 100 plate r is 12, and pixel (3, 3) gives 9 and 9, a
    // distance of 12.7, so it stays clear.
    const float dx = std::max({r - px, 0.0f, px - (w - r)}), dy = std::max({r - py, 0.0f, py - (h - r)});
    const float d = std::hypot(dx, dy);
    SRgba c = {0, 0, 0, 0};
    if (d < r) {
      const float shade = 0.85f + 0.25f * (1 - v);
      c = {fill.r * shade, fill.g * shade, fill.b * shade, 1};
      const float edge = std::min({px, py, w - px, h - py});
      if (edge < 4 || d > r - 4) c = {0.12f, 0.09f, 0.06f, 1};
      c = Over(Sample(text, w, h, u, v), c);
    }
    Put(p, c);
  });
}

bool Ring(const std::filesystem::path& file, int size, SRgba colour, float fill) {
  return Png(file, size, size, [&](float u, float v, uint8_t* p) {
    const float d = std::hypot(u - 0.5f, v - 0.5f);
    // Full strength at 0.46, fading to nothing 0.05 away; the cut at 0.5 keeps it inside the
    // image.
    const float ring = std::max(0.0f, 1.0f - std::fabs(d - 0.46f) / 0.05f);
    const float a = d < 0.5f ? std::max(ring, d < 0.44f ? fill : 0.0f) : 0.0f;
    Put(p, {colour.r, colour.g, colour.b, a * colour.a});
  });
}

// Works in board units: cx, cz is the centre and scale the pixels per unit. Later lines cover
// earlier ones, and sockets cover lines.
bool Board(const std::filesystem::path& file, float cx, float cz, float w, float h, float scale, SRgba ground,
           const std::vector<SLine>& lines, const std::vector<SSocket>& sockets) {
  const int pw = static_cast<int>(w * scale), ph = static_cast<int>(h * scale);
  std::vector<std::vector<uint8_t>> labels;
  for (const SSocket& s : sockets) {
    // A caption beside a socket is a quarter as tall as it is wide.
    const int size = std::max(8, static_cast<int>(s.radius * 2 * scale));
    labels.push_back(s.labelDz == 0 ? Label(s.label, size, size, size * 0.42f)
                                    : Label(s.label, size, size / 4, size * 0.2f));
  }
  return Png(file, pw, ph, [&](float u, float v, uint8_t* p) {
    // The image's top row, v = 0, is the largest z.
    const float x = cx + (u - 0.5f) * w, z = cz + (0.5f - v) * h;
    SRgba c = {ground.r * (0.9f + 0.1f * v), ground.g * (0.9f + 0.1f * v), ground.b * (0.9f + 0.1f * v), ground.a};
    for (const SLine& l : lines) {
      const float dx = l.x1 - l.x0, dz = l.z1 - l.z0;
      // Nearest point on the segment. The clamp gives lines round ends: for a line from (0, 0) to
      // (10, 0), the point (12, 1) gets t = 1. The 1e-6 lets a line of no length become a dot.
      const float t = std::clamp(((x - l.x0) * dx + (z - l.z0) * dz) / std::max(dx * dx + dz * dz, 1e-6f), 0.0f, 1.0f);
      if (std::hypot(x - (l.x0 + t * dx), z - (l.z0 + t * dz)) < l.width / 2) c = Over(l.colour, c);
    }
    for (const SSocket& s : sockets) {
      const float d = std::hypot(x - s.x, z - s.z);
      if (d <= s.radius) c = Over(d > s.radius - 4 ? SRgba{0.1f, 0.08f, 0.05f, 1} : s.colour, c);
    }
    // The lettering over the sockets, so a caption below one may leave it.
    for (size_t i = 0; i < sockets.size(); ++i) {
      const SSocket& s = sockets[i];
      const float boxH = s.labelDz == 0 ? 2 * s.radius : s.radius / 2;
      // labelDz moves the box along z, and a negative value puts the caption below the socket.
      const float lu = (x - s.x) / (2 * s.radius) + 0.5f, lv = 0.5f - (z - s.z - s.labelDz) / boxH;
      if (lu < 0 || lu > 1 || lv < 0 || lv > 1) continue;
      // Must match the size used when the labels were made, or Sample would read the wrong pixels.
      const int size = std::max(8, static_cast<int>(s.radius * 2 * scale));
      SRgba text = Sample(labels[i], size, s.labelDz == 0 ? size : size / 4, lu, lv);
      text.a *= s.labelDz == 0 ? 0.55f : 0.8f;
      c = Over(text, c);
    }
    Put(p, c);
  });
}

SNode Model(const std::string& name, float x, float y, float z, float w, float h, const std::string& texture,
            const std::string& setting) {
  return {name, x, y, z, {QuadPart(w, h, texture, setting)}};
}

// A quad at height 0 with no texture or setting passed.
SNode Area(const std::string& name, float x, float z, float w, float h) { return {name, x, 0, z, {QuadPart(w, h)}}; }

}  // namespace demoart::kit
