/*
 * Turns lists of placed nodes into glTF text and painter functions into PNG files. Callers build
 * flat parts with QuadPart, hang them on nodes and pass these to BuildGltf, whose text Write then
 * stores; BuildQuads shortens this for nodes of one quad. Pictures go separately through Png,
 * which samples a painter by way of Pixels. Both paths meet only in the texture name a part
 * carries.
 */
#include "DemoGltf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "gltfwriter/GltfWriter.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace demoart {

namespace fs = std::filesystem;

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
  return buf;
}

std::string Base64(const std::string& in) { return gltfwriter::Base64(in); }

std::string BuildGltf(const std::vector<SNode>& nodes, const std::vector<STrack>& tracks) {
  std::vector<gltfwriter::SNode> out;
  out.reserve(nodes.size());
  for (const SNode& d : nodes) {
    gltfwriter::SNode node;
    node.name = d.name;
    // Node places are written to six significant digits, as the demo's
    // files have always held them, so its scenes stay where they were.
    node.translation = {std::stod(Num(d.x)), std::stod(Num(d.y)), std::stod(Num(d.z))};
    // A turn in radians about y becomes a quaternion from the negated half angle: pi/2 gives y
    // -0.707107 and w 0.707107.
    if (d.turn != 0)
      node.rotation = {0, std::stod(Num(std::sin(-d.turn * 0.5f))), 0, std::stod(Num(std::cos(-d.turn * 0.5f)))};
    for (const SPart& p : d.parts)
      node.primitives.push_back({p.positions, p.uvs, p.indices, p.mode, p.texture, p.renderSetting});
    out.push_back(std::move(node));
  }
  std::vector<gltfwriter::SAnimation> animations;
  for (const STrack& t : tracks) animations.push_back({t.name, t.node, t.times, t.positions});
  gltfwriter::SOptions options;
  options.generator = "DemoArt";
  return gltfwriter::Write(out, options, animations) + "\n";
}

// The quad lies flat in x and z, its centre moved from the node by ox and oz: height 360 with oz
// -180 spans z -360 to 0, so it hangs below its node.
SPart QuadPart(float w, float h, const std::string& texture, const std::string& setting, float y, float ox, float oz) {
  SPart p;
  const float x0 = ox - w * 0.5f, x1 = ox + w * 0.5f, z0 = oz - h * 0.5f, z1 = oz + h * 0.5f;
  p.positions = {x0, y, z0, x1, y, z0, x1, y, z1, x0, y, z1};
  // v is 0 at the larger z, which puts the picture's top row uppermost.
  p.uvs = {0, 1, 1, 1, 1, 0, 0, 0};
  p.indices = {0, 1, 2, 0, 2, 3};
  p.texture = texture;
  p.renderSetting = setting;
  return p;
}

std::string BuildQuads(const std::vector<SQuad>& quads) {
  std::vector<SNode> nodes;
  nodes.reserve(quads.size());
  for (const SQuad& q : quads)
    nodes.push_back({q.name, q.x, q.y, q.z, {QuadPart(q.w, q.h, q.texture, q.setting, 0.0f, q.ox, q.oz)}});
  return BuildGltf(nodes);
}

// The folder error is not read, since a missing folder makes the open fail and the result false.
bool Write(const fs::path& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

std::vector<uint8_t> Pixels(int w, int h, const Painter& paint) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // Sampling at pixel centres keeps u and v strictly inside 0 to 1: a width of 64 runs from 0.0078
  // to 0.9922.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      paint((x + 0.5f) / static_cast<float>(w), (y + 0.5f) / static_cast<float>(h),
            &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4]);
  return px;
}

bool Png(const fs::path& file, int w, int h, const Painter& paint) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const auto px = Pixels(w, h, paint);
  return stbi_write_png(file.string().c_str(), w, h, 4, px.data(), w * 4) != 0;
}

}  // namespace demoart
