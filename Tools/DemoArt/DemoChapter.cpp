// Paints and models the demo's first chapter. Each scene is a table: a
// background picture spanning the scene and the objects standing on it,
// each with its picture, its place and its click mesh. The scene files in
// Data/Level and Data/Regions name these nodes; a node's click mesh lies
// exactly under its picture, so whatever the player sees can be clicked.
// Coordinates are the game's: x right, y towards the camera, z up; the
// background lies at y 0 and objects above it in drawing order.
#include "DemoChapter.h"
#include "DemoGltf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

namespace fs = std::filesystem;
using demoart::Write;

// ---- pictures ------------------------------------------------------------------------

struct SColor {
  int r = 0, g = 0, b = 0, a = 0;
};
constexpr SColor kClear{0, 0, 0, 0};

// u runs left to right and v top to bottom, both from 0 to 1.
using Painter = std::function<SColor(double u, double v)>;

bool Paint(const fs::path& file, int w, int h, const Painter& paint) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const SColor c = paint((x + 0.5) / w, (y + 0.5) / h);
      uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      p[0] = static_cast<uint8_t>(std::clamp(c.r, 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp(c.g, 0, 255));
      p[2] = static_cast<uint8_t>(std::clamp(c.b, 0, 255));
      p[3] = static_cast<uint8_t>(std::clamp(c.a, 0, 255));
    }
  return stbi_write_png(file.string().c_str(), w, h, 4, px.data(), w * 4) != 0;
}

SColor Rgb(int r, int g, int b) { return {r, g, b, 255}; }
bool InBox(double u, double v, double u0, double v0, double u1, double v1) {
  return u >= u0 && u <= u1 && v >= v0 && v <= v1;
}
bool InDisk(double u, double v, double cu, double cv, double r) { return std::hypot(u - cu, v - cv) <= r; }
// A dark outline keeps every object readable against any background.
SColor Shade(SColor c, double k) {
  return {static_cast<int>(c.r * k), static_cast<int>(c.g * k), static_cast<int>(c.b * k), c.a};
}

// ---- backgrounds -----------------------------------------------------------------------

SColor HallBack(double u, double v) {
  if (v < 0.58) {  // panelled wall with a frieze
    if (v < 0.06) return Rgb(90, 50, 40);
    const bool panel = std::fmod(u * 8.0, 1.0) > 0.08;
    return panel ? Rgb(150, 95, 70) : Rgb(120, 72, 52);
  }
  // Chequered floor in perspective.
  const double depth = (v - 0.58) / 0.42;
  const int cu = static_cast<int>(std::floor((u - 0.5) * (6 + 10 * depth) + 100));
  const int cv = static_cast<int>(std::floor(depth * depth * 8));
  return ((cu + cv) & 1) ? Rgb(205, 190, 160) : Rgb(80, 60, 50);
}

SColor LibraryBack(double u, double v) {
  // Shelves of books on a dark wall; each row of books has its own colours.
  const double row = v * 4.0;
  const double inRow = std::fmod(row, 1.0);
  if (inRow > 0.9) return Rgb(100, 60, 30);  // shelf board
  if (u < 0.04 || u > 0.96) return Rgb(80, 45, 25);
  const int book = static_cast<int>(u * 46);
  const int hue = (book * 37 + static_cast<int>(row) * 11) % 5;
  const double top = 0.15 + 0.1 * ((book * 7) % 3);
  if (inRow < top) return Rgb(45, 30, 25);
  static const SColor colours[] = {Rgb(120, 30, 30), Rgb(40, 70, 110), Rgb(50, 90, 50), Rgb(130, 110, 50),
                                   Rgb(90, 60, 100)};
  const SColor c = colours[hue];
  return std::fmod(u * 46, 1.0) < 0.12 ? Shade(c, 0.6) : c;
}

SColor GardenBack(double u, double v) {
  if (v < 0.45) {  // sky with a sun
    if (InDisk(u, v, 0.8, 0.15, 0.07)) return Rgb(255, 230, 120);
    return Rgb(130 + static_cast<int>(60 * v), 180 + static_cast<int>(50 * v), 235);
  }
  if (v < 0.5) return Rgb(60, 110, 60);  // far trees
  const int tuft = static_cast<int>(20 * std::sin(u * 90) * std::sin(v * 70));
  if (std::abs(u - 0.35 + (v - 0.5) * 0.3) < 0.04 + (v - 0.5) * 0.12) return Rgb(190 + tuft, 170 + tuft, 120);  // path
  return Rgb(70 + tuft, 150 + tuft, 60);
}

SColor DeskBack(double u, double v) {
  // Close-up of the desk top: wood grain inside a darker frame.
  if (u < 0.03 || u > 0.97 || v < 0.04 || v > 0.96) return Rgb(60, 35, 20);
  const int grain = static_cast<int>(14 * std::sin(v * 120 + std::sin(u * 9) * 3));
  return Rgb(140 + grain, 90 + grain, 50 + grain / 2);
}

// ---- objects ---------------------------------------------------------------------------

SColor Vase(double u, double v) {
  const double w = 0.15 + 0.3 * std::sin(3.14159 * v);
  if (std::abs(u - 0.5) > w) return kClear;
  return std::abs(u - 0.5) > w - 0.04 ? Rgb(20, 50, 100) : Rgb(50, 100, 180);
}

SColor Key(double u, double v) {
  const double r = std::hypot((u - 0.2) * 2, v - 0.5);
  const bool bow = r < 0.32 && r > 0.14;
  const bool shaft = u > 0.3 && u < 0.94 && std::abs(v - 0.5) < 0.09;
  const bool bit = u > 0.75 && u < 0.88 && v > 0.5 && v < 0.85;
  return bow || shaft || bit ? Rgb(230, 185, 40) : kClear;
}

SColor Lamp(double u, double v) {
  if (v < 0.3 && std::abs(u - 0.5) < 0.15 + v) return Rgb(245, 225, 150);
  if (v >= 0.3 && v < 0.92 && std::abs(u - 0.5) < 0.05) return Rgb(60, 50, 40);
  if (v >= 0.9 && std::abs(u - 0.5) < 0.3) return Rgb(60, 50, 40);
  return kClear;
}

SColor Candle(double u, double v) {
  if (v < 0.28 && InDisk(u, v * 0.7, 0.5, 0.12, 0.14 - v * 0.2)) return Rgb(255, 180, 40);
  if (v >= 0.25 && v < 0.3 && std::abs(u - 0.5) < 0.03) return Rgb(30, 30, 30);
  if (v >= 0.3 && v < 0.88 && std::abs(u - 0.5) < 0.2)
    return std::abs(u - 0.5) > 0.15 ? Rgb(210, 205, 190) : Rgb(250, 245, 230);
  if (v >= 0.86 && std::abs(u - 0.5) < 0.45) return Rgb(190, 160, 60);  // holder
  return kClear;
}

SColor Desk(double u, double v) {
  if (v < 0.18) return Rgb(110, 65, 35);                          // top
  if ((u < 0.1 || u > 0.9) && v >= 0.18) return Rgb(85, 50, 25);  // legs
  if (v < 0.6 && u > 0.3 && u < 0.7) {
    if (InDisk(u, v, 0.5, 0.4, 0.03)) return Rgb(230, 200, 80);  // drawer knob
    return InBox(u, v, 0.32, 0.22, 0.68, 0.58) ? Rgb(125, 78, 45) : Rgb(70, 40, 20);
  }
  return kClear;
}

SColor Door(double u, double v) {
  // An arched wooden door with a brass knob.
  const bool arch = v < 0.25 ? InDisk(u, v, 0.5, 0.25, 0.5) : true;
  if (!arch) return kClear;
  if (InDisk(u, v, 0.78, 0.58, 0.04)) return Rgb(230, 190, 70);
  const bool frame = u < 0.08 || u > 0.92 || (v < 0.25 && !InDisk(u, v, 0.5, 0.25, 0.42));
  if (frame) return Rgb(70, 40, 20);
  return std::fmod(u * 5, 1.0) < 0.06 ? Rgb(95, 55, 30) : Rgb(125, 75, 40);
}

SColor Arch(double u, double v) {
  // A stone arch with a glimpse of green beyond.
  const bool outer = v < 0.3 ? InDisk(u, v, 0.5, 0.3, 0.5) : true;
  const bool inner = v < 0.32 ? InDisk(u, v, 0.5, 0.32, 0.36) : (u > 0.14 && u < 0.86);
  if (!outer) return kClear;
  if (inner) return v > 0.7 ? Rgb(80, 160, 70) : Rgb(150, 200, 240);
  return std::fmod(v * 10, 1.0) < 0.08 ? Rgb(120, 120, 110) : Rgb(175, 170, 155);
}

SColor Book(double u, double v) {
  if (!InBox(u, v, 0.05, 0.1, 0.95, 0.9)) return kClear;
  if (u < 0.18) return Rgb(90, 20, 20);                              // spine
  if (InBox(u, v, 0.35, 0.35, 0.8, 0.45)) return Rgb(230, 200, 90);  // title
  return v > 0.82 ? Rgb(240, 235, 215) : Rgb(160, 35, 35);           // pages, cover
}

SColor Globe(double u, double v) {
  if (InDisk(u, v, 0.5, 0.42, 0.36)) {
    const bool land = std::sin(u * 19) * std::cos(v * 15) > 0.3;
    return land ? Rgb(70, 150, 70) : Rgb(60, 110, 200);
  }
  if (std::abs(std::hypot(u - 0.5, v - 0.42) - 0.4) < 0.03) return Rgb(200, 170, 60);  // ring
  if (v > 0.8 && std::abs(u - 0.5) < 0.05 + (v - 0.8)) return Rgb(100, 60, 30);        // stand
  return kClear;
}

SColor Quill(double u, double v) {
  // A feather lying on the diagonal.
  const double along = (u + v) * 0.5;
  const double across = (u - v) * 0.7071;
  const double width = 0.16 * std::sin(3.14159 * std::clamp((along - 0.1) / 0.8, 0.0, 1.0));
  if (std::abs(across) < 0.02 && along > 0.05 && along < 0.95) return Rgb(90, 80, 70);
  if (std::abs(across) < width && along < 0.8) return Rgb(245, 245, 240);
  return kClear;
}

SColor Hourglass(double u, double v) {
  if (v < 0.08 || v > 0.92) return std::abs(u - 0.5) < 0.45 ? Rgb(110, 70, 35) : kClear;
  const double w = 0.05 + 0.32 * std::abs(v - 0.5) * 2;
  if (std::abs(u - 0.5) > w) return kClear;
  const bool sand = (v > 0.7) || (v < 0.5 && v > 0.3);
  return sand ? Rgb(225, 190, 110) : Rgb(200, 225, 235);
}

SColor Cup(double u, double v) {
  if (v < 0.5) {
    const double w = 0.4 - 0.25 * v;
    return std::abs(u - 0.5) < w ? Rgb(200, 200, 210) : kClear;
  }
  if (v < 0.85) return std::abs(u - 0.5) < 0.06 ? Rgb(170, 170, 180) : kClear;
  return std::abs(u - 0.5) < 0.3 ? Rgb(170, 170, 180) : kClear;
}

SColor Letter(double u, double v) {
  if (!InBox(u, v, 0.05, 0.1, 0.95, 0.9)) return kClear;
  if (InDisk(u, v, 0.5, 0.55, 0.09)) return Rgb(190, 30, 30);  // seal
  const double fold = std::abs(u - 0.5) * 0.9;
  if (std::abs(v - 0.1 - fold) < 0.025) return Rgb(170, 160, 140);
  return Rgb(245, 238, 215);
}

// A rolled-up scroll standing on end, tied with a ribbon.
SColor Scroll(double u, double v) {
  if (std::abs(u - 0.5) > 0.32) return kClear;
  if (v < 0.1 || v > 0.9) return Rgb(150, 105, 60);
  if (std::abs(v - 0.5) < 0.05) return Rgb(170, 40, 50);
  return Rgb(235, 222, 185);
}

SColor Shears(double u, double v) {
  const bool bladeA = std::abs((v - 0.5) - (u - 0.5) * 0.3) < 0.07 && u > 0.35;
  const bool bladeB = std::abs((v - 0.5) + (u - 0.5) * 0.3) < 0.07 && u > 0.35;
  const bool ringA = std::abs(std::hypot((u - 0.17) * 1.8, v - 0.3) - 0.17) < 0.06;
  const bool ringB = std::abs(std::hypot((u - 0.17) * 1.8, v - 0.7) - 0.17) < 0.06;
  if (ringA || ringB) return Rgb(200, 50, 40);
  if (bladeA || bladeB) return Rgb(190, 195, 205);
  return kClear;
}

SColor Hedge(double u, double v) {
  // A dense hedge, leafy and uneven at the top.
  const double top = 0.12 + 0.06 * std::sin(u * 25);
  if (v < top) return kClear;
  const int leaf = static_cast<int>(30 * std::sin(u * 70) * std::cos(v * 60));
  return Rgb(30 + leaf / 2, 105 + leaf, 35);
}

SColor Rose(double u, double v) {
  if (InDisk(u, v, 0.5, 0.3, 0.26)) {
    const double r = std::hypot(u - 0.5, v - 0.3);
    return std::fmod(r * 30, 2.0) < 0.4 ? Rgb(130, 10, 30) : Rgb(215, 30, 50);
  }
  if (std::abs(u - 0.5) < 0.04 && v > 0.5) return Rgb(40, 120, 40);
  if (InDisk(u, v, 0.36, 0.72, 0.09) || InDisk(u, v, 0.64, 0.62, 0.09)) return Rgb(50, 140, 50);
  return kClear;
}

SColor HedgeCut(double u, double v) {
  // The hedge once the shears have been at it: an opening in the middle.
  if (InBox(u, v, 0.3, 0.3, 0.7, 1.0)) {
    if (InBox(u, v, 0.33, 0.33, 0.67, 1.0)) return Rgb(85 + static_cast<int>(20 * v), 130, 65);  // the lawn beyond
    return Rgb(90, 70, 40);  // cut stems along the opening
  }
  return Hedge(u, v);
}

SColor Shed(double u, double v) {
  // A small garden shed: a roof, plank walls and a door.
  if (v < 0.35)
    return std::abs(u - 0.5) < v * 1.4 ? (std::fmod(v * 12, 1.0) < 0.15 ? Rgb(90, 30, 25) : Rgb(150, 50, 40)) : kClear;
  if (u < 0.08 || u > 0.92) return kClear;
  if (InBox(u, v, 0.36, 0.5, 0.64, 1.0)) return InDisk(u, v, 0.6, 0.75, 0.025) ? Rgb(230, 200, 80) : Rgb(70, 45, 25);
  return std::fmod(u * 9, 1.0) < 0.1 ? Rgb(100, 75, 45) : Rgb(150, 115, 70);
}

SColor Owl(double u, double v) {
  // A brown owl sitting up, with ear tufts, big yellow eyes and a small
  // closed beak; its belly lighter and barred.
  const bool tuftL = v < 0.22 && v > 0.04 && std::abs(u - 0.22) < (v - 0.04) * 0.6;
  const bool tuftR = v < 0.22 && v > 0.04 && std::abs(u - 0.78) < (v - 0.04) * 0.6;
  const bool body = std::hypot((u - 0.5) / 0.42, (v - 0.58) / 0.4) <= 1.0;
  if (!body && !tuftL && !tuftR) return kClear;
  for (double cu : {0.33, 0.67}) {
    if (InDisk(u, v, cu, 0.38, 0.05)) return Rgb(20, 15, 10);
    if (InDisk(u, v, cu, 0.38, 0.12)) return Rgb(240, 200, 40);
    if (InDisk(u, v, cu, 0.38, 0.15)) return Rgb(235, 220, 190);
  }
  if (std::abs(u - 0.5) < 0.06 - (v - 0.48) * 0.6 && v > 0.48 && v < 0.58) return Rgb(230, 140, 30);
  if (std::hypot((u - 0.5) / 0.26, (v - 0.76) / 0.2) <= 1.0)
    return std::fmod(v * 30, 1.0) < 0.3 ? Rgb(150, 110, 70) : Rgb(215, 185, 140);
  return std::fmod(u * 14 + v * 6, 1.0) < 0.2 ? Rgb(95, 60, 35) : Rgb(135, 90, 50);
}

SColor OwlBeakOpen(double u, double v) {
  // The beak open while the owl talks: an upper and a lower half around a
  // dark mouth, drawn over the closed beak.
  const bool upper = v < 0.45 && std::abs(u - 0.5) < 0.4 - v * 0.5;
  const bool lower = v > 0.6 && v < 0.95 && std::abs(u - 0.5) < (0.95 - v) * 0.9;
  const bool mouth = v >= 0.45 && v <= 0.6 && std::abs(u - 0.5) < 0.22;
  if (upper || lower) return Rgb(240, 150, 30);
  if (mouth) return Rgb(90, 20, 20);
  return kClear;
}

SColor Feather(double u, double v) {
  // A brown feather with a pale quill, lying on the grass.
  const double spine = 0.5 + 0.08 * std::sin(v * 3.0);
  if (std::abs(u - spine) < 0.03 && v > 0.05) return Rgb(235, 225, 200);
  const double half = 0.38 * std::sin(v * 3.14159) * (v < 0.85 ? 1.0 : 0.0);
  if (std::abs(u - spine) < half) return std::fmod(v * 18, 1.0) < 0.25 ? Rgb(110, 70, 40) : Rgb(160, 110, 65);
  return kClear;
}

SColor ShedBack(double u, double v) {
  // Inside the shed: plank walls over a dusty floor, in a dark frame.
  if (u < 0.03 || u > 0.97 || v < 0.04 || v > 0.96) return Rgb(45, 30, 20);
  if (v > 0.7) return Rgb(120 + static_cast<int>(10 * std::sin(u * 40)), 100, 75);
  return std::fmod(u * 10, 1.0) < 0.06 ? Rgb(80, 55, 35) : Rgb(135, 100, 65);
}

SColor Chest(double u, double v, bool open) {
  if (open) {
    if (v < 0.45) {  // the lid stands up behind
      if (!InBox(u, v, 0.05, 0.05, 0.95, 0.45)) return kClear;
      return InBox(u, v, 0.1, 0.1, 0.9, 0.4) ? Rgb(120, 70, 35) : Rgb(80, 45, 20);
    }
    if (InBox(u, v, 0.1, 0.45, 0.9, 0.6)) return Rgb(40, 25, 15);  // the dark inside
  } else if (v < 0.25) {
    return kClear;
  }
  if (!InBox(u, v, 0.05, 0.25, 0.95, 0.97)) return kClear;
  if (std::abs(v - (open ? 0.75 : 0.5)) < 0.03) return Rgb(200, 170, 70);  // band
  if (!open && InBox(u, v, 0.44, 0.42, 0.56, 0.62))
    return InDisk(u, v, 0.5, 0.5, 0.025) ? Rgb(20, 20, 20) : Rgb(220, 190, 80);
  return Rgb(140, 85, 45);
}
SColor ChestClosed(double u, double v) { return Chest(u, v, false); }
SColor ChestOpen(double u, double v) { return Chest(u, v, true); }

SColor Medal(double u, double v) {
  if (v < 0.35 && std::abs(u - 0.5) < 0.12 && std::abs(u - 0.5) > 0.02) return Rgb(40, 60, 160);  // ribbon
  if (InDisk(u, v, 0.5, 0.62, 0.33)) return InDisk(u, v, 0.5, 0.62, 0.24) ? Rgb(235, 200, 70) : Rgb(190, 140, 40);
  return kClear;
}

// The amulet: a gold ring round a blue stone. Its three pieces are thirds of
// it, cut from the centre; each piece's picture is the amulet's own third.
SColor Amulet(double u, double v) {
  const double r = std::hypot(u - 0.5, v - 0.5);
  if (r < 0.16) return r < 0.12 ? Rgb(60, 110, 220) : Rgb(30, 60, 140);
  if (r < 0.46) return std::fmod(r * 20, 2.0) < 0.5 ? Rgb(200, 150, 40) : Rgb(240, 200, 80);
  return kClear;
}
SColor AmuletPiece(int piece, double u, double v) {
  // The piece fills its own picture: its point at the top, its rim below.
  constexpr double kPi = 3.14159265;
  const double du = u - 0.5, dv = v - 0.08;
  const double r = std::hypot(du, dv) / 0.9 * 0.46;
  const double off = std::atan2(du, dv);  // 0 straight down
  if (dv <= 0 || std::abs(off) > kPi / 3 || r > 0.46) return kClear;
  const double a = piece * 2 * kPi / 3 + kPi / 3 + off;  // this third's angle around the centre
  SColor c = Amulet(0.5 + r * std::cos(a), 0.5 + r * std::sin(a));
  if (c.a && std::abs(off) > kPi / 3 - 0.06) c = Shade(c, 0.5);  // the broken edges
  return c;
}
SColor AmuletPiece1(double u, double v) { return AmuletPiece(0, u, v); }
SColor AmuletPiece2(double u, double v) { return AmuletPiece(1, u, v); }
SColor AmuletPiece3(double u, double v) { return AmuletPiece(2, u, v); }

// ---- models ----------------------------------------------------------------------------

using demoart::BuildGltf;
using demoart::SNode;
using demoart::SPart;

// A quad of w x h in the x-z plane, centred on its node.
SPart Quad(float w, float h, const std::string& texture = "", const std::string& setting = "") {
  return demoart::QuadPart(w, h, texture, setting);
}

// One object of a scene: its model node, its click-mesh node (empty for
// none), where it stands and how big it is, and its picture.
struct SObject {
  const char* model;
  const char* click;
  float x, y, z, w, h;
  Painter paint;
};

// A picture painted into a scene's background at a place of the scene.
struct SDecal {
  float x, z, w, h;
  Painter paint;
};

struct SScene {
  const char* file;       // the scene's short name: models in "ch_<file>.qvxm" and ".qvxt"
  float w, h;             // background size
  const char* backClick;  // click mesh under the whole background, or empty
  Painter back;
  std::vector<SObject> objects;
  // Pictures that belong to the room itself: what a "push" object looks
  // like before it is used (the scene shows only its click area until then)
  // and what stays of a close-up's object once the close-up is done.
  std::vector<SDecal> decals = {};
};

// A portal is only a click area in play (its model is never shown), so its
// picture is part of the room: every "TPO_" object is painted into the
// background as well, after the scene's own decals.
Painter Backdrop(const SScene& s) {
  std::vector<SDecal> decals = s.decals;
  for (const SObject& o : s.objects)
    if (std::string(o.click).rfind("TPO_", 0) == 0) decals.push_back({o.x, o.z, o.w, o.h, o.paint});
  const Painter back = s.back;
  const float w = s.w, h = s.h;
  return [back, decals, w, h](double u, double v) {
    SColor c = back(u, v);
    const double x = (u - 0.5) * w, z = (0.5 - v) * h;
    for (const SDecal& d : decals) {
      const double du = (x - (d.x - d.w * 0.5)) / d.w, dv = ((d.z + d.h * 0.5) - z) / d.h;
      if (du < 0 || du > 1 || dv < 0 || dv > 1) continue;
      const SColor p = d.paint(du, dv);
      const double a = p.a / 255.0;
      c = {static_cast<int>(p.r * a + c.r * (1 - a)), static_cast<int>(p.g * a + c.g * (1 - a)),
           static_cast<int>(p.b * a + c.b * (1 - a)), 255};
    }
    return c;
  };
}

// Pictures are painted at half the size they are shown, which is plenty for
// these flat shapes and keeps the demo small.
int PixelsFor(float size) { return std::max(16, static_cast<int>(size * 0.5f)); }

// The exit cursor's size in the layout.
constexpr float kPortalArrowSize = 56.0f;

bool WriteScene(const fs::path& root, const SScene& s) {
  bool ok = true;
  const std::string tex = std::string("Data/Textures/ch_") + s.file;
  ok &= Paint(root / (tex + "_back.png"), PixelsFor(s.w), PixelsFor(s.h), Backdrop(s));
  std::vector<SNode> models = {{"B_Back", 0, 0, 0, {Quad(s.w, s.h, tex + "_back.png", "MT_BACK")}}};
  std::vector<SNode> clicks;
  if (*s.backClick) clicks.push_back({s.backClick, 0, 0, 0, {Quad(s.w, s.h)}});
  for (const SObject& o : s.objects) {
    const std::string picture = tex + "_" + o.model + ".png";
    ok &= Paint(root / picture, PixelsFor(o.w), PixelsFor(o.h), o.paint);
    // A portal's model is only ever drawn as the exit cursor over its click
    // area, so it has a cursor's size whatever the size of the door.
    const bool portal = std::string(o.click).rfind("TPO_", 0) == 0;
    const float mw = portal ? kPortalArrowSize : o.w, mh = portal ? kPortalArrowSize : o.h;
    models.push_back({o.model, o.x, o.y, o.z, {Quad(mw, mh, picture, "MT_ALPHA")}});
    if (*o.click) clicks.push_back({o.click, o.x, o.y, o.z, {Quad(o.w, o.h)}});
  }
  const fs::path dir = root / "Data" / "Models";
  ok &= Write(dir / ("ch_" + std::string(s.file) + ".qvxm"), BuildGltf(models));
  ok &= Write(dir / ("ch_" + std::string(s.file) + ".qvxt"), BuildGltf(clicks));
  return ok;
}

// An item model of the panel: one node, its picture at the panel's cell size.
bool WriteItem(const fs::path& root, const std::string& node, const std::string& file, const Painter& paint) {
  const std::string picture = "Data/Textures/ch_item_" + file + ".png";
  bool ok = Paint(root / picture, 64, 64, paint);
  ok &= Write(root / "Data" / "Models" / ("item_" + file + ".qvxm"),
              BuildGltf({{node, 0, 0, 0, {Quad(80, 80, picture, "MT_ALPHA")}}}));
  return ok;
}

// An item found in pieces: the whole item "F_" + name and its pieces
// "K_" + name + "_01", "_02", ... in one model file.
bool WritePiecedItem(const fs::path& root, const std::string& name, const Painter& whole,
                     const std::vector<Painter>& pieces) {
  const std::string texture = "Data/Textures/ch_item_" + name;
  bool ok = Paint(root / (texture + ".png"), 64, 64, whole);
  std::vector<SNode> nodes = {{"F_" + name, 0, 0, 0, {Quad(80, 80, texture + ".png", "MT_ALPHA")}}};
  for (size_t i = 0; i < pieces.size(); ++i) {
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "_%02d", static_cast<int>(i + 1));
    const std::string picture = texture + suffix + ".png";
    ok &= Paint(root / picture, 64, 64, pieces[i]);
    nodes.push_back({"K_" + name + suffix, 0, 0, 0, {Quad(80, 80, picture, "MT_ALPHA")}});
  }
  ok &= Write(root / "Data" / "Models" / ("item_" + name + ".qvxm"), BuildGltf(nodes));
  return ok;
}

}  // namespace

bool WriteDemoChapter(const std::string& demoFolder) {
  const fs::path root(demoFolder);
  bool ok = true;

  // The hall (Back_1.xml). The first four entries keep the room's old
  // places: the key's slide path (Back_1_path.xml) ends where the key lies.
  ok &= WriteScene(root, {"hall",
                          1280,
                          960,
                          "T_Floor",
                          HallBack,
                          {
                              {"S_Vase", "T_Vase", -300, 10, -120, 96, 160, Vase},
                              {"S_Key", "T_Key", 120, 20, -260, 96, 48, Key},
                              {"S_Lamp", "T_Lamp", 380, 15, 160, 112, 192, Lamp},
                              {"S_Candle", "T_Candle", -480, 12, -60, 48, 112, Candle},
                              // The first scene's tip on close-ups knows the desk by
                              // the click mesh "TR_B1R1" and points at its right end.
                              {"S_Desk", "TR_B1R1", -40, 8, -150, 280, 150, Desk},
                              {"S_DoorLibrary", "TPO_library", -60, 5, 120, 180, 300, Door},
                              {"S_ArchGarden", "TPO_garden", 250, 5, 90, 140, 320, Arch},
                              {"S_Amulet1", "T_Amulet1", 300, 12, -180, 70, 70, AmuletPiece1},
                          },
                          {{-40, -150, 280, 150, Desk}}});

  // The library (Back_Library.xml): the hidden-object shelf and the way back.
  // A piece's click mesh is named "THK_shelf_" + its number in two digits;
  // pieces 1 and 5 are both books, listed once with their count.
  ok &= WriteScene(root, {"library",
                          1280,
                          960,
                          "",
                          LibraryBack,
                          {
                              {"S_Book", "THK_shelf_01", -380, 10, 170, 110, 90, Book},
                              {"S_Globe", "THK_shelf_02", 300, 10, 230, 130, 150, Globe},
                              {"S_Quill", "THK_shelf_03", 40, 10, -40, 110, 110, Quill},
                              {"S_Hourglass", "THK_shelf_04", -120, 10, -200, 70, 120, Hourglass},
                              {"S_Book2", "THK_shelf_05", 420, 10, -230, 100, 80, Book},
                              {"S_DoorHall", "TPO_hall", -540, 5, -290, 150, 250, Door},
                              {"S_Scroll", "T_Scroll", -260, 12, -60, 70, 110, Scroll},
                              {"S_Cup", "", 540, 10, -60, 90, 120, Cup},  // on the shelf, not to find
                          }});

  // The garden (Back_Garden.xml): shears to pick up, the hedge they cut
  // open, the rose behind it, and the arch back to the hall.
  ok &= WriteScene(root, {"garden",
                          1280,
                          960,
                          "",
                          GardenBack,
                          {
                              {"S_Shears", "T_Shears", -330, 12, -220, 140, 80, Shears},
                              {"S_Hedge", "T_Hedge", 250, 5, -60, 420, 280, HedgeCut},
                              {"S_Rose", "T_Rose", 250, 15, -110, 90, 120, Rose},
                              {"S_ArchHall", "TPO_hall", -430, 5, 40, 140, 320, Arch},
                              {"S_Shed", "T_Shed", -150, 6, 150, 220, 240, Shed},
                              {"S_Amulet2", "T_Amulet2", -150, 12, -150, 70, 70, AmuletPiece2},
                              // The owl on the shed's roof talks when clicked; its open beak
                              // shows while it speaks, and the feather falls as it tells.
                              {"S_Owl", "T_Owl", -150, 14, 318, 96, 120, Owl},
                              {"S_OwlBeak", "", -150, 15, 314, 22, 22, OwlBeakOpen},
                              {"S_Feather", "", 0, 13, 230, 36, 72, Feather},
                          },
                          {{250, -60, 420, 280, Hedge}, {-150, 150, 220, 240, Shed}}});

  // The desk close-up (Data/Regions/Back_1_reg_1.xml): a letter on the desk.
  ok &= WriteScene(root, {"desk",
                          800,
                          600,
                          "",
                          DeskBack,
                          {
                              {"S_Letter", "T_Letter", 60, 10, -40, 200, 130, Letter},
                          }});

  // The shed close-up of the garden (Data/Regions/Back_Garden_reg_1.xml): a
  // piece of the amulet, the chest the whole amulet opens, the medal inside.
  ok &= WriteScene(root, {"shed",
                          800,
                          600,
                          "",
                          ShedBack,
                          {
                              {"S_Amulet3", "T_Amulet3", -250, 12, -150, 80, 80, AmuletPiece3},
                              {"S_Chest", "T_Chest", 150, 8, -60, 260, 180, ChestOpen},
                              {"S_Medal", "T_Medal", 150, 15, -40, 90, 90, Medal},
                          },
                          {{150, -60, 260, 180, ChestClosed}}});

  // Panel items: the found objects ("F_" + name) and the carried shears.
  ok &= WriteItem(root, "F_candle", "candle", Candle);
  ok &= WriteItem(root, "F_letter", "letter", Letter);
  ok &= WriteItem(root, "F_rose", "rose", Rose);
  ok &= WriteItem(root, "I_shears", "shears", Shears);
  ok &= WriteItem(root, "F_medal", "medal", Medal);
  ok &= WritePiecedItem(root, "amulet", Amulet, {AmuletPiece1, AmuletPiece2, AmuletPiece3});
  // The region frame's close button.
  ok &= Paint(root / "Data/Textures/ch_close.png", 32, 32, [](double u, double v) {
    if (std::abs(u - v) < 0.1 || std::abs(u + v - 1) < 0.1) return Rgb(250, 240, 220);
    return InDisk(u, v, 0.5, 0.5, 0.5) ? Rgb(150, 40, 30) : kClear;
  });
  return ok;
}
