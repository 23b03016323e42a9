#pragma once
// The gallery of the demo's bonus chapter: its hub halls and the shared
// writer of a gallery level's pictures, models and click meshes.
#include <filesystem>
#include <string>
#include <vector>

#include "DemoGltf.h"

namespace demoart {

// One object of a gallery level: its model node (empty: none, a click mesh
// alone), its click mesh node (empty: none) lying exactly under its picture, its place (x, z the centre, y the
// drawing height) and size, and its painter.
struct SGalleryObject {
  std::string model;
  std::string click;
  float x = 0, y = 0, z = 0, w = 0, h = 0;
  Painter paint;
  float pixelsPerUnit = 0.5f;  // the picture's resolution; 1 for lettering that must stay sharp
  float ox = 0, oz = 0;        // the picture's centre from its node (a node that turns about an end)
};

// Paints a level named "name" of w x h scene units: the background "B_Back"
// and every object, into Data/Textures/<name>_*.png and the models
// Data/Models/<name>.qvxm and .qvxt. False when a file cannot be written.
bool WriteGalleryScene(const std::filesystem::path& root, const std::string& name, float w, float h,
                       const Painter& back, const std::vector<SGalleryObject>& objects);

// An RGBA colour for the painters, 0 to 1 each.
void SetRgba(uint8_t* p, float r, float g, float b, float a = 1.0f);

}  // namespace demoart

// Paints every hub of the gallery (Data/Level/Back_Gallery_*.xml in the
// built demo): its backdrop, its arches and one framed picture for each of
// its portals, laid out from the hub file itself.
bool WriteDemoGallery(const std::string& demoFolder);
