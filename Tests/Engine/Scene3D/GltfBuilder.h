#pragma once
// Builds small glTF 2.0 files in memory for the scene-object tests: nodes
// with names, transforms and children, meshes of float positions with
// optional indices, a material with a texture name and extras.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gltftest {

struct SPrim {
  std::vector<float> positions;   // x, y, z per vertex
  std::vector<uint32_t> indices;  // empty: none
  int mode = 4;                   // 4 triangles, 0 points
  std::string texture;            // base colour image uri, empty: no material
  std::string renderSetting;      // extras.RenderSetting, empty: none
};

struct SNode {
  std::string name;
  std::vector<SPrim> prims;  // empty: no mesh
  std::vector<int> children;
  std::string transformJson;  // e.g. "\"translation\":[1,2,3]"
};

inline std::string Base64(const std::string& in) {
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

// JSON glTF with the buffer as a data URI.
inline std::string Build(const std::vector<SNode>& nodes) {
  std::string bin, accessors, views, meshes, nodesJson, materials, images, textures;
  int acc = 0, meshCount = 0, matCount = 0;
  auto addView = [&](const std::string& bytes, int target) {
    while (bin.size() % 4) bin.push_back('\0');
    if (!views.empty()) views += ",";
    views += "{\"buffer\":0,\"byteOffset\":" + std::to_string(bin.size()) +
             ",\"byteLength\":" + std::to_string(bytes.size()) + ",\"target\":" + std::to_string(target) + "}";
    bin += bytes;
    return acc;
  };
  for (size_t n = 0; n < nodes.size(); ++n) {
    const SNode& node = nodes[n];
    std::string nodeJson = "{\"name\":\"" + node.name + "\"";
    if (!node.transformJson.empty()) nodeJson += "," + node.transformJson;
    if (!node.children.empty()) {
      nodeJson += ",\"children\":[";
      for (size_t c = 0; c < node.children.size(); ++c) nodeJson += (c ? "," : "") + std::to_string(node.children[c]);
      nodeJson += "]";
    }
    if (!node.prims.empty()) {
      std::string prims;
      for (const SPrim& p : node.prims) {
        std::string bytes(reinterpret_cast<const char*>(p.positions.data()), p.positions.size() * 4);
        float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
        for (size_t i = 0; i < p.positions.size(); ++i) {
          lo[i % 3] = std::min(lo[i % 3], p.positions[i]);
          hi[i % 3] = std::max(hi[i % 3], p.positions[i]);
        }
        addView(bytes, 34962);
        const int posAcc = acc++;
        if (!accessors.empty()) accessors += ",";
        accessors += "{\"bufferView\":" + std::to_string(posAcc) +
                     ",\"componentType\":5126,\"count\":" + std::to_string(p.positions.size() / 3) +
                     ",\"type\":\"VEC3\",\"min\":[" + std::to_string(lo[0]) + "," + std::to_string(lo[1]) + "," +
                     std::to_string(lo[2]) + "],\"max\":[" + std::to_string(hi[0]) + "," + std::to_string(hi[1]) + "," +
                     std::to_string(hi[2]) + "]}";
        std::string prim =
            "{\"attributes\":{\"POSITION\":" + std::to_string(posAcc) + "},\"mode\":" + std::to_string(p.mode);
        if (!p.indices.empty()) {
          std::string ib(reinterpret_cast<const char*>(p.indices.data()), p.indices.size() * 4);
          addView(ib, 34963);
          const int idxAcc = acc++;
          accessors += ",{\"bufferView\":" + std::to_string(idxAcc) +
                       ",\"componentType\":5125,\"count\":" + std::to_string(p.indices.size()) +
                       ",\"type\":\"SCALAR\"}";
          prim += ",\"indices\":" + std::to_string(idxAcc);
        }
        if (!p.texture.empty()) {
          if (!images.empty()) {
            images += ",";
            textures += ",";
            materials += ",";
          }
          images += "{\"uri\":\"" + p.texture + "\"}";
          textures += "{\"source\":" + std::to_string(matCount) + "}";
          materials += "{\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":" + std::to_string(matCount) + "}}}";
          prim += ",\"material\":" + std::to_string(matCount);
          ++matCount;
        }
        if (!p.renderSetting.empty()) prim += ",\"extras\":{\"RenderSetting\":\"" + p.renderSetting + "\"}";
        prim += "}";
        prims += (prims.empty() ? "" : ",") + prim;
      }
      if (!meshes.empty()) meshes += ",";
      meshes += "{\"primitives\":[" + prims + "]}";
      nodeJson += ",\"mesh\":" + std::to_string(meshCount++);
    }
    nodeJson += "}";
    nodesJson += (n ? "," : "") + nodeJson;
  }
  std::string json =
      "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[" + nodesJson + "]";
  if (!meshes.empty()) json += ",\"meshes\":[" + meshes + "]";
  if (!accessors.empty()) json += ",\"accessors\":[" + accessors + "]";
  if (!views.empty()) json += ",\"bufferViews\":[" + views + "]";
  if (!bin.empty())
    json += ",\"buffers\":[{\"byteLength\":" + std::to_string(bin.size()) +
            ",\"uri\":\"data:application/octet-stream;base64," + Base64(bin) + "\"}]";
  if (!materials.empty())
    json += ",\"materials\":[" + materials + "],\"textures\":[" + textures + "],\"images\":[" + images + "]";
  json += "}";
  return json;
}

// A quad in the x-z plane at height y, as two triangles.
inline SPrim QuadXZ(float x0, float z0, float x1, float z1, float y) {
  SPrim p;
  p.positions = {x0, y, z0, x1, y, z0, x1, y, z1, x0, y, z1};
  p.indices = {0, 1, 2, 0, 2, 3};
  return p;
}

inline std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace gltftest
