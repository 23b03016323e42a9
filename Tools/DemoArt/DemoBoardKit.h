#pragma once
// Small painters the hall-4 puzzles share: round tokens and plates with a
// label, glowing rings for lit pieces, and boards with lines and sockets
// drawn in scene coordinates.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoGltf.h"

namespace demoart::kit {

struct SRgba {
  float r, g, b, a;
};

void Put(uint8_t* p, const SRgba& c);
SRgba Over(const SRgba& top, const SRgba& under);

// A round token: a disc of "fill" with a dark rim and the label in its middle.
bool Token(const std::filesystem::path& file, int size, SRgba fill, const std::string& label,
           float labelHeight = 0.45f);
// A rounded plate of w x h pixels with the label.
bool Plate(const std::filesystem::path& file, int w, int h, SRgba fill, const std::string& label,
           float labelHeight = 0.3f);
// A soft ring of light, clear in the middle (a lit piece's overlay); "fill"
// also lays a faint wash inside it.
bool Ring(const std::filesystem::path& file, int size, SRgba colour, float fill = 0.25f);

// A board in scene units: w x h around (cx, cz), painted at "scale" pixels a
// unit; lines and sockets in scene coordinates.
struct SLine {
  float x0, z0, x1, z1, width;
  SRgba colour;
};
struct SSocket {
  float x, z, radius;
  SRgba colour;
  std::string label;  // faint lettering inside
  float labelDz = 0;  // where the lettering sits, from the centre (below it when negative)
};
bool Board(const std::filesystem::path& file, float cx, float cz, float w, float h, float scale, SRgba ground,
           const std::vector<SLine>& lines, const std::vector<SSocket>& sockets);

// A model node: one textured quad w x h at (x, z), drawn at height y.
SNode Model(const std::string& name, float x, float y, float z, float w, float h, const std::string& texture,
            const std::string& setting = "MT_ALPHA");
// A click mesh node: an untextured quad.
SNode Area(const std::string& name, float x, float z, float w, float h);

}  // namespace demoart::kit
