#include "DemoGltf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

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

std::string Base64(const std::string& in) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
    out += t[v >> 18];
    out += t[(v >> 12) & 63];
    out += t[(v >> 6) & 63];
    out += t[v & 63];
  }
  if (i + 1 == in.size()) {
    const uint32_t v = uint8_t(in[i]) << 16;
    out += t[v >> 18];
    out += t[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == in.size()) {
    const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
    out += t[v >> 18];
    out += t[(v >> 12) & 63];
    out += t[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::string BuildGltf(const std::vector<SNode>& nodes) {
  std::string bin, views, accessors, meshes, nodeJson, materials, textures, images, sceneNodes;
  int view = 0, mat = 0, mesh = 0;
  auto addAccessor = [&](const void* data, size_t bytes, size_t count, int componentType, const char* type,
                         const std::string& extra) {
    while (bin.size() % 4) bin.push_back('\0');
    views += std::string(views.empty() ? "" : ",") + "{\"buffer\":0,\"byteOffset\":" + std::to_string(bin.size()) +
             ",\"byteLength\":" + std::to_string(bytes) + "}";
    bin.append(static_cast<const char*>(data), bytes);
    accessors += std::string(accessors.empty() ? "" : ",") + "{\"bufferView\":" + std::to_string(view) +
                 ",\"componentType\":" + std::to_string(componentType) + ",\"count\":" + std::to_string(count) +
                 ",\"type\":\"" + type + "\"" + extra + "}";
    return view++;
  };
  for (size_t n = 0; n < nodes.size(); ++n) {
    const SNode& d = nodes[n];
    std::string prims;
    for (const SPart& p : d.parts) {
      float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
      for (size_t i = 0; i < p.positions.size(); ++i) {
        lo[i % 3] = std::min(lo[i % 3], p.positions[i]);
        hi[i % 3] = std::max(hi[i % 3], p.positions[i]);
      }
      const std::string bounds = ",\"min\":[" + Num(lo[0]) + "," + Num(lo[1]) + "," + Num(lo[2]) + "],\"max\":[" +
                                 Num(hi[0]) + "," + Num(hi[1]) + "," + Num(hi[2]) + "]";
      const int pos =
          addAccessor(p.positions.data(), p.positions.size() * 4, p.positions.size() / 3, 5126, "VEC3", bounds);
      std::string prim = "{\"attributes\":{\"POSITION\":" + std::to_string(pos);
      if (!p.uvs.empty())
        prim += ",\"TEXCOORD_0\":" +
                std::to_string(addAccessor(p.uvs.data(), p.uvs.size() * 4, p.uvs.size() / 2, 5126, "VEC2", ""));
      prim += "},\"mode\":" + std::to_string(p.mode);
      if (!p.indices.empty())
        prim += ",\"indices\":" + std::to_string(addAccessor(p.indices.data(), p.indices.size() * 4, p.indices.size(),
                                                             5125, "SCALAR", ""));
      if (!p.texture.empty()) {
        const std::string sep = images.empty() ? "" : ",";
        images += sep + "{\"uri\":\"" + p.texture + "\"}";
        textures += sep + "{\"source\":" + std::to_string(mat) + "}";
        materials += sep + "{\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":" + std::to_string(mat) + "}}}";
        prim += ",\"material\":" + std::to_string(mat++);
      }
      if (!p.renderSetting.empty()) prim += ",\"extras\":{\"RenderSetting\":\"" + p.renderSetting + "\"}";
      prims += std::string(prims.empty() ? "" : ",") + prim + "}";
    }
    nodeJson += std::string(n ? "," : "") + "{\"name\":\"" + d.name + "\",\"translation\":[" + Num(d.x) + "," +
                Num(d.y) + "," + Num(d.z) + "]";
    if (d.turn != 0)
      nodeJson += ",\"rotation\":[0," + Num(std::sin(-d.turn * 0.5f)) + ",0," + Num(std::cos(-d.turn * 0.5f)) + "]";
    if (!prims.empty()) {
      meshes += std::string(meshes.empty() ? "" : ",") + "{\"primitives\":[" + prims + "]}";
      nodeJson += ",\"mesh\":" + std::to_string(mesh++);
    }
    nodeJson += "}";
    sceneNodes += std::string(n ? "," : "") + std::to_string(n);
  }
  std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"DemoArt\"},\"scene\":0,\"scenes\":[{\"nodes\":[" +
                     sceneNodes + "]}],\"nodes\":[" + nodeJson + "]";
  if (!meshes.empty()) json += ",\"meshes\":[" + meshes + "]";
  if (!accessors.empty())
    json += ",\"accessors\":[" + accessors + "],\"bufferViews\":[" + views +
            "],\"buffers\":[{\"byteLength\":" + std::to_string(bin.size()) +
            ",\"uri\":\"data:application/octet-stream;base64," + Base64(bin) + "\"}]";
  if (!materials.empty())
    json += ",\"materials\":[" + materials + "],\"textures\":[" + textures + "],\"images\":[" + images + "]";
  return json + "}\n";
}

SPart QuadPart(float w, float h, const std::string& texture, const std::string& setting, float y, float ox, float oz) {
  SPart p;
  const float x0 = ox - w * 0.5f, x1 = ox + w * 0.5f, z0 = oz - h * 0.5f, z1 = oz + h * 0.5f;
  p.positions = {x0, y, z0, x1, y, z0, x1, y, z1, x0, y, z1};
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

bool Write(const fs::path& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

std::vector<uint8_t> Pixels(int w, int h, const Painter& paint) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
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
