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
  float y = 0;  // height: the drawing order of models that overlap
  float ox = 0, oz = 0;  // the quad's centre from its node (a node placed elsewhere than its picture)
};

std::string Num(float v);
std::string Base64(const std::string& in);
// One glTF file of flat quads, one node each (placed by its translation).
std::string BuildQuads(const std::vector<SQuad>& quads);
bool Write(const std::filesystem::path& path, const std::string& text);

using Painter = std::function<void(float u, float v, uint8_t* rgba)>;
std::vector<uint8_t> Pixels(int w, int h, const Painter& paint);
bool Png(const std::filesystem::path& file, int w, int h, const Painter& paint);

}  // namespace demoart
