#pragma once
// Reader of the engine's model files (models, click meshes, point sets):
// glTF 2.0, JSON or binary. A named node is a sub-object with its global
// transform; each primitive of its mesh becomes a sub-mesh. Images are not
// decoded (the render system loads textures by name) and external buffers
// are read through the engine's file system, never from outside the data.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Text.h"
#include "qvxcore/Mesh.h"

#pragma GCC visibility push(default)

namespace qvxcore {

struct SGltfNode {
  std::wstring name;
  int parent = -1;
  int mesh = -1;  // index into CGltfScene::meshes, -1 when none
  SMatrix local = IdentityMatrix();
  SMatrix global = IdentityMatrix();
  // The local transform as translation, rotation (quaternion x, y, z, w) and
  // scale; a node given as a matrix keeps hasMatrix and is not animated.
  float translation[3] = {0, 0, 0};
  float rotation[4] = {0, 0, 0, 1};
  float scale[3] = {1, 1, 1};
  bool hasMatrix = false;
};

// One animated property of one node: key times (ascending, finite) and the
// values at them, 3 components a key for translation and scale, 4 for a
// rotation. Cubic-spline channels are kept as linear ones through their
// key values.
enum class EGltfPath { Translation, Rotation, Scale };
enum class EGltfInterpolation { Linear, Step };
struct SGltfChannel {
  int node = -1;
  EGltfPath path = EGltfPath::Translation;
  EGltfInterpolation interpolation = EGltfInterpolation::Linear;
  std::vector<float> times;
  std::vector<float> values;
  int Components() const { return path == EGltfPath::Rotation ? 4 : 3; }
};

struct SGltfAnimation {
  std::wstring name;
  std::vector<SGltfChannel> channels;
  float duration = 0;  // the last key time of any channel
};

// The value of a channel at "time" (before the first key: the first; after
// the last: the last; a time that is not a number counts as 0). Rotations
// are interpolated along the shorter arc and come out normalised.
void SampleChannel(const SGltfChannel& channel, float time, float out[4]);
// The row-vector matrix of scale, then rotation, then translation.
SMatrix ComposeTransform(const float translation[3], const float rotation[4], const float scale[3]);

struct SGltfMesh {
  std::vector<SSubMesh> parts;  // triangle primitives
  // Every vertex of every primitive in file order (point sets use these,
  // whatever the primitive's mode).
  std::vector<std::array<float, 3>> points;
};

class CGltfScene {
 public:
  std::vector<SGltfNode> nodes;
  std::vector<SGltfMesh> meshes;
  std::vector<SGltfAnimation> animations;

  // An animation by name: exact match first, then without regard to case; -1 when none.
  int FindAnimation(const std::wstring& name) const;

  // A node by name: exact match first, then without regard to case; -1 when none.
  int FindNode(const std::wstring& name) const;
  // Indexes the nodes by name, so FindNode takes one look-up, not a search;
  // the parser calls it once a file is read.
  void IndexNodes();
  // The mesh of one node, its transform the node's global matrix. False
  // when the node has no mesh with triangles.
  bool BuildNodeMesh(int node, CMesh& out) const;
  // Every node's mesh in one model, vertices moved by their node's global
  // matrix (the model's transform is the identity). False when none.
  bool BuildWholeMesh(CMesh& out) const;

 private:
  size_t mIndexed = static_cast<size_t>(-1);  // the node count the index was made for
  std::unordered_map<std::wstring, int> mByName;
  std::unordered_map<std::wstring, int> mByFoldedName;
};

// Parses a glTF file held in memory. "baseFolder" (a data path) is where
// external buffers are looked up. False with a reason in "error".
bool ParseGltf(const std::vector<uint8_t>& bytes, const std::string& baseFolder, CGltfScene& out, std::string& error);

// Reads and parses a model file through the engine's file system (type
// "typeBits"); an unchanged file is parsed once. Null (and a log entry)
// when the file is missing or malformed.
std::shared_ptr<const CGltfScene> LoadGltfFile(const std::wstring& file, int typeBits);
void ClearGltfCache();

// The text helpers of Platform/Text.h, under the names the game calls them by.
inline std::wstring WideFromUtf8(const std::string& text) { return platform::FromUtf8(text); }
inline std::string Utf8FromWide(const std::wstring& text) { return platform::ToUtf8(text); }
inline bool SameNameNoCase(const std::wstring& a, const std::wstring& b) { return platform::EqualsNoCase(a, b); }

}  // namespace qvxcore

#pragma GCC visibility pop
