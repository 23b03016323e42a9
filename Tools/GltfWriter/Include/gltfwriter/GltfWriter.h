#pragma once
// Writes small glTF 2.0 files in memory: named nodes with transforms and
// children, each with primitives of float positions, optional texture
// coordinates and indices, a base colour picture and the render setting in
// the primitive's extras, and translation animations. All data sit in one buffer embedded as a data URI.
// The demo's painters and the tests make their models with it.
#include <cstdint>
#include <string>
#include <vector>

namespace gltfwriter {

struct SPrimitive {
  std::vector<float> positions;   // x, y, z per vertex
  std::vector<float> uvs;         // u, v per vertex; empty: none
  std::vector<uint32_t> indices;  // empty: none
  int mode = 4;                   // 4 triangles, 0 points
  std::string texture;            // base colour image uri; empty: no material
  std::string renderSetting;      // extras.RenderSetting; empty: none
};

struct SNode {
  std::string name;
  std::vector<double> translation, rotation, scale, matrix;  // empty: not written
  std::vector<int> children;
  std::vector<SPrimitive> primitives;  // empty: a node without a mesh
};

// A node's movement: key times and a translation (x, y, z) per key, played
// linearly.
struct SAnimation {
  std::string name;
  int node = 0;
  std::vector<float> times, translations;
};

struct SOptions {
  std::string generator;     // asset.generator; empty: none
  bool wholeScene = true;    // the scene lists every node; false: only the first
  bool viewTargets = false;  // buffer views say whether they hold vertices or indices
};

// One JSON glTF file of the nodes, in their order, and the animations.
std::string Write(const std::vector<SNode>& nodes, const SOptions& options,
                  const std::vector<SAnimation>& animations = {});

// Standard base64 with padding.
std::string Base64(const std::string& bytes);

// Reads node members written as JSON ("\"translation\":[1,2,3],\"scale\":[2,2,2]")
// into the node's transform; false when they do not parse.
bool ReadTransform(const std::string& members, SNode& node);

}  // namespace gltfwriter
