#pragma once
// Small writers shared by the demo art painters: flat-quad glTF models,
// whole files and painted PNG pictures.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace demoart {

// One flat quad in the 2D layout (x right, z up), its own node.
struct SQuad {
  std::string name;
  float x = 0, z = 0, w = 0, h = 0;
  std::string texture;  // empty: a click mesh
  std::string setting;
  float y = 0;           // height: the drawing order of models that overlap
  float ox = 0, oz = 0;  // the quad's centre from its node (a node placed elsewhere than its picture)
};

// One primitive of a node: positions (x, y, z), texture coordinates (may be
// empty), indices (may be empty), the glTF mode, its picture and setting.
struct SPart {
  std::vector<float> positions;
  std::vector<float> uvs;
  std::vector<uint32_t> indices;
  int mode = 4;
  std::string texture;  // image uri, empty for none
  std::string renderSetting;
};

// A named node at its place with its primitives (none: a bare node).
struct SNode {
  std::string name;
  float x = 0, y = 0, z = 0;
  std::vector<SPart> parts;
  // The node's facing: its x axis points along (cos turn, 0, sin turn),
  // anticlockwise on screen; 0 leaves the node unturned.
  float turn = 0;
};

// A translation track of one node: key times and a position (x, y, z) per
// key, played linearly.
struct STrack {
  std::string name;
  int node = 0;
  std::vector<float> times, positions;
};

std::string Num(float v);
std::string Base64(const std::string& in);
// One glTF file of the nodes, in their order, and an animation per track,
// sharing one embedded buffer.
std::string BuildGltf(const std::vector<SNode>& nodes, const std::vector<STrack>& tracks = {});
// A quad of w x h in the x-z plane at height y, centred on (ox, oz) of its node.
SPart QuadPart(float w, float h, const std::string& texture = "", const std::string& setting = "", float y = 0,
               float ox = 0, float oz = 0);
// One glTF file of flat quads, one node each (placed by its translation).
std::string BuildQuads(const std::vector<SQuad>& quads);
bool Write(const std::filesystem::path& path, const std::string& text);

using Painter = std::function<void(float u, float v, uint8_t* rgba)>;
std::vector<uint8_t> Pixels(int w, int h, const Painter& paint);
bool Png(const std::filesystem::path& file, int w, int h, const Painter& paint);

}  // namespace demoart
