#pragma once
// Small painting tools shared by the gallery's cycle and rotation puzzles:
// colours, lettering laid over a picture, ring wedges, and the writer of a
// level's model and click-mesh files from their nodes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoGltf.h"
#include "DemoLettering.h"

namespace demokit {

struct SColour {
  float r = 0, g = 0, b = 0, a = 0;
};

void Put(uint8_t* p, const SColour& c);
// "top" laid over "under" by its alpha.
SColour Over(const SColour& top, const SColour& under);
SColour Shade(const SColour& c, float k);
// A colour of the wheel: hue 0..1, full saturation scaled by "s", value "v".
SColour Hue(float h, float s = 1.0f, float v = 1.0f);

// A line of lettering as a w x h picture to lay over a painter's colour.
class CLabel {
 public:
  CLabel(const std::string& text, int w, int h, float pixelHeight, demoart::SRgb fill = {255, 250, 235},
         demoart::SRgb edge = {30, 20, 10});
  // The lettering's colour at u, v (0..1 over the label), clear outside.
  SColour At(float u, float v) const;

 private:
  int mW, mH;
  std::vector<uint8_t> mRgba;
};

// Whether the point (x, z) lies in the ring wedge between the radii r0 and r1
// and the angles a0 and a1 (radians, a0 < a1, anticlockwise from +x) about
// (cx, cz); "margin" shrinks it on every side.
bool InWedge(float x, float z, float cx, float cz, float r0, float r1, float a0, float a1, float margin = 0.0f);

// A click mesh or model part shaped as a ring wedge, in the node's own
// frame for a node at (cx, cz) turned by "turn" (see SNodeTurned).
demoart::SPart WedgePart(float r0, float r1, float a0, float a1, float turn, int steps = 6);

// A quad of w x h centred on (x, z) of the world, in the frame of a node at
// the origin turned by "turn", textured as the world sees it.
demoart::SPart TurnedQuadPart(float x, float z, float w, float h, float turn, const std::string& texture,
                              const std::string& setting, float y = 0);

// A thin bar from (x0, z0) to (x1, z1) of the given width, for a node at the
// origin: rays and links between pieces.
demoart::SPart BarPart(float x0, float z0, float x1, float z1, float width, const std::string& texture,
                       const std::string& setting, float y = 0);

// Writes Data/Models/<name>.qvxm and .qvxt.
bool WriteModels(const std::filesystem::path& root, const std::string& name, const std::vector<demoart::SNode>& models,
                 const std::vector<demoart::SNode>& clicks);

}  // namespace demokit
