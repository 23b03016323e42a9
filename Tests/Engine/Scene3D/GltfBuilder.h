#pragma once
// Builds small glTF 2.0 files in memory for the scene-object tests: nodes
// with names, transforms and children, meshes of float positions with
// optional indices, a material with a texture name and extras.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gltfwriter/GltfWriter.h"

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

inline std::string Base64(const std::string& in) { return gltfwriter::Base64(in); }

// JSON glTF with the buffer as a data URI; the scene lists the first node.
inline std::string Build(const std::vector<SNode>& nodes) {
  std::vector<gltfwriter::SNode> out;
  out.reserve(nodes.size());
  for (const SNode& node : nodes) {
    gltfwriter::SNode n;
    n.name = node.name;
    if (!node.transformJson.empty()) gltfwriter::ReadTransform(node.transformJson, n);
    n.children = node.children;
    for (const SPrim& p : node.prims)
      n.primitives.push_back({p.positions, {}, p.indices, p.mode, p.texture, p.renderSetting});
    out.push_back(std::move(n));
  }
  gltfwriter::SOptions options;
  options.wholeScene = false;
  options.viewTargets = true;
  return gltfwriter::Write(out, options);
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
