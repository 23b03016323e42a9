#include "DemoGltf.h"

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
    out += t[v >> 18]; out += t[(v >> 12) & 63]; out += t[(v >> 6) & 63]; out += t[v & 63];
  }
  if (i + 1 == in.size()) {
    const uint32_t v = uint8_t(in[i]) << 16;
    out += t[v >> 18]; out += t[(v >> 12) & 63]; out += "==";
  } else if (i + 2 == in.size()) {
    const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
    out += t[v >> 18]; out += t[(v >> 12) & 63]; out += t[(v >> 6) & 63]; out += '=';
  }
  return out;
}

std::string BuildQuads(const std::vector<SQuad>& quads) {
  std::string bin, views, accessors, meshes, nodes, materials, textures, images, scene;
  int view = 0, mat = 0;
  auto add = [&](const void* data, size_t bytes, size_t count, int type, const char* kind, const std::string& extra) {
    while (bin.size() % 4) bin.push_back('\0');
    views += std::string(views.empty() ? "" : ",") + "{\"buffer\":0,\"byteOffset\":" + std::to_string(bin.size()) +
             ",\"byteLength\":" + std::to_string(bytes) + "}";
    bin.append(static_cast<const char*>(data), bytes);
    accessors += std::string(accessors.empty() ? "" : ",") + "{\"bufferView\":" + std::to_string(view) +
                 ",\"componentType\":" + std::to_string(type) + ",\"count\":" + std::to_string(count) +
                 ",\"type\":\"" + kind + "\"" + extra + "}";
    return view++;
  };
  for (size_t n = 0; n < quads.size(); ++n) {
    const SQuad& q = quads[n];
    const float x0 = q.ox - q.w * 0.5f, x1 = q.ox + q.w * 0.5f, z0 = q.oz - q.h * 0.5f, z1 = q.oz + q.h * 0.5f;
    const float pos[] = {x0, 0, z0, x1, 0, z0, x1, 0, z1, x0, 0, z1};
    const float uv[] = {0, 1, 1, 1, 1, 0, 0, 0};
    const uint32_t idx[] = {0, 1, 2, 0, 2, 3};
    const std::string bounds =
        ",\"min\":[" + Num(x0) + ",0," + Num(z0) + "],\"max\":[" + Num(x1) + ",0," + Num(z1) + "]";
    std::string prim = "{\"attributes\":{\"POSITION\":" + std::to_string(add(pos, sizeof pos, 4, 5126, "VEC3", bounds)) +
                       ",\"TEXCOORD_0\":" + std::to_string(add(uv, sizeof uv, 4, 5126, "VEC2", "")) +
                       "},\"mode\":4,\"indices\":" + std::to_string(add(idx, sizeof idx, 6, 5125, "SCALAR", ""));
    if (!q.texture.empty()) {
      const std::string sep = images.empty() ? "" : ",";
      images += sep + "{\"uri\":\"" + q.texture + "\"}";
      textures += sep + "{\"source\":" + std::to_string(mat) + "}";
      materials += sep + "{\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":" + std::to_string(mat) + "}}}";
      prim += ",\"material\":" + std::to_string(mat++);
    }
    if (!q.setting.empty()) prim += ",\"extras\":{\"RenderSetting\":\"" + q.setting + "\"}";
    meshes += std::string(n ? "," : "") + "{\"primitives\":[" + prim + "}]}";
    nodes += std::string(n ? "," : "") + "{\"name\":\"" + q.name + "\",\"translation\":[" + Num(q.x) + "," +
             Num(q.y) + "," + Num(q.z) + "],\"mesh\":" + std::to_string(n) + "}";
    scene += std::string(n ? "," : "") + std::to_string(n);
  }
  std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"DemoArt\"},\"scene\":0,\"scenes\":[{\"nodes\":[" +
                     scene + "]}],\"nodes\":[" + nodes + "],\"meshes\":[" + meshes + "],\"accessors\":[" + accessors +
                     "],\"bufferViews\":[" + views + "],\"buffers\":[{\"byteLength\":" + std::to_string(bin.size()) +
                     ",\"uri\":\"data:application/octet-stream;base64," + Base64(bin) + "\"}]";
  if (!materials.empty())
    json += ",\"materials\":[" + materials + "],\"textures\":[" + textures + "],\"images\":[" + images + "]";
  return json + "}\n";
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
