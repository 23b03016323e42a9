// The note slider (Data/Level/Back_2_MG.xml): a wooden stave of five lines
// with six coin notes on six strings, each note with its glint and its
// green, orange and red rings; the lever that plays them; faint stars that
// show each note's line once the tune is right.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DemoGallery.h"
#include "DemoPuzzleKit.h"

namespace {

using demoart::SetRgba;
using demokit::SColour;

// The stave board spans these heights; the lines stand where the scene
// class snaps the notes.
constexpr float kBoardTop = 75, kBoardBottom = -225, kBoardLeft = -420, kBoardRight = 320;
// Heights of the five lines from top to bottom, 50 apart. The start heights in kNoteStart are
// picked from these same values, so a change here must be made there too, or a coin would start
// between lines.
const float kLines[5] = {25, -25, -75, -125, -175};
constexpr float kNoteStart[6] = {-175, -125, 25, -125, -175, 25};
// Takes a note index from 0, giving -300 to 200 in steps of 100. The strings in Board and the
// objects placed in WriteDemoPuzzleNotes both use it, which keeps each coin on its string.
float NoteX(int i) { return -300.0f + 100.0f * static_cast<float>(i); }

void Wall(float u, float v, uint8_t* p) {
  const float stripe = 0.5f + 0.5f * std::sin(u * 60.0f);
  SetRgba(p, 0.2f + 0.03f * stripe, 0.16f + 0.02f * stripe, 0.2f + 0.03f * stripe);
  (void)v;
}

// Turns the picture position into scene units so that lines and strings can be tested against
// scene coordinates. v runs downward while z runs upward, hence the subtraction: v = 0.5 gives z =
// 75 - 150 = -75, the middle line.
void Board(float u, float v, uint8_t* p) {
  const float w = kBoardRight - kBoardLeft, h = kBoardTop - kBoardBottom;
  const float x = kBoardLeft + u * w, z = kBoardTop - v * h;
  // Measured in scene units rather than in u and v, so the rim is 8 wide on all four sides
  // although the board is 740 by 300.
  const float edge = std::min({u * w, v * h, (1 - u) * w, (1 - v) * h});
  if (edge < 8) return SetRgba(p, 0.3f, 0.17f, 0.07f);
  const float grain = 0.5f + 0.5f * std::sin(v * 70.0f + std::sin(u * 9.0f) * 3.0f);
  SColour c{0.62f + 0.05f * grain, 0.44f + 0.04f * grain, 0.24f, 1};
  for (float line : kLines)
    if (std::fabs(z - line) < 2.5f) c = {0.12f, 0.08f, 0.05f, 1};
  for (int i = 0; i < 6; ++i)
    if (std::fabs(x - NoteX(i)) < 1.2f) c = {0.85f, 0.8f, 0.6f, 1};  // the note's string
  demokit::Put(p, c);
}

// The painter keeps a reference to the label, not a copy, so the label must stay alive and in
// place until the picture has been painted.
demoart::Painter Coin(const demokit::CLabel& label) {
  return [&label](float u, float v, uint8_t* p) {
    const float d = std::hypot(u - 0.5f, v - 0.5f);
    if (d > 0.48f) return SetRgba(p, 0, 0, 0, 0);
    SColour c = d > 0.4f ? SColour{0.55f, 0.38f, 0.08f, 1} : SColour{0.95f, 0.78f, 0.3f, 1};
    const float shine = std::max(0.0f, 0.3f - std::hypot(u - 0.38f, v - 0.36f));
    c = {c.r + shine, c.g + shine, c.b + shine * 0.5f, 1};
    demokit::Put(p, demokit::Over(label.At(u, v), c));
  };
}

// A ring round a note in one colour.
demoart::Painter Ring(float r, float g, float b) {
  return [=](float u, float v, uint8_t* p) {
    const float d = std::hypot(u - 0.5f, v - 0.5f);
    // On the 60 wide picture this band runs from about 21.6 to 29.4 units out, just past the edge
    // of the 44 wide coin at about 21.1, so the coin does not cover the ring.
    if (d > 0.49f || d < 0.36f) return SetRgba(p, 0, 0, 0, 0);
    SetRgba(p, r, g, b, 0.95f);
  };
}

void Glint(float u, float v, uint8_t* p) {
  const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
  // Each arm fades out about 0.07 from its axis, since 1 / 14 is 0.071. In the corners d exceeds 1
  // and both terms turn zero or negative, which the clamp below brings to full transparency.
  const float star = std::max(0.0f, 1 - std::min(std::fabs(u - 0.5f), std::fabs(v - 0.5f)) * 14) * (1 - d);
  SetRgba(p, 1, 1, 0.9f, std::clamp(std::max(star, (1 - d) * 0.5f), 0.0f, 1.0f));
}

void Star(float u, float v, uint8_t* p) {
  const float a = std::atan2(v - 0.5f, u - 0.5f), d = std::hypot(u - 0.5f, v - 0.5f);
  // The absolute cosine of 2.5 times the angle peaks every 72 degrees, which makes five points.
  // The radius swings between 0.22 and 0.42, and the cube narrows the points.
  const float r = 0.22f + 0.2f * std::pow(std::fabs(std::cos(a * 2.5f)), 3.0f);
  if (d > r) return SetRgba(p, 0, 0, 0, 0);
  SetRgba(p, 1, 0.95f, 0.5f, 0.8f);
}

// The lever, up or pulled down: a handle on a rod from a hub.
demoart::Painter Lever(bool down) {
  return [down](float u, float v, uint8_t* p) {
    // Starts transparent, because a pixel that hits none of the shapes below falls out of the
    // painter without another write. The first shape hit wins: hub, then rod, then handle.
    SetRgba(p, 0, 0, 0, 0);
    const float hubU = 0.5f, hubV = 0.78f;
    // Scaling u by 0.45 roughly makes up for a picture 130 wide and 260 high, so that hub and
    // handle look nearly round.
    if (std::hypot((u - hubU) * 0.45f, v - hubV) < 0.07f) return SetRgba(p, 0.3f, 0.3f, 0.32f);
    const float endU = down ? 0.85f : 0.5f, endV = down ? 0.72f : 0.12f;
    // Distance to the rod from the hub to the handle.
    const float du = (endU - hubU) * 0.45f, dv = endV - hubV;
    const float pu = (u - hubU) * 0.45f, pv = v - hubV;
    // Finds the nearest point on the rod as a share of its length, clamped so the rod stops at its
    // ends. With the lever up, a pixel at u 0.5, v 0.45 gives -0.33 / -0.66, so t = 0.5, halfway
    // up.
    const float t = std::clamp((pu * du + pv * dv) / (du * du + dv * dv), 0.0f, 1.0f);
    if (std::hypot(pu - du * t, pv - dv * t) < 0.02f) return SetRgba(p, 0.55f, 0.55f, 0.6f);
    if (std::hypot((u - endU) * 0.45f, v - endV) < 0.06f) return SetRgba(p, 0.75f, 0.12f, 0.1f);
  };
}

void Clear(float, float, uint8_t* p) { SetRgba(p, 0, 0, 0, 0); }

}  // namespace

bool WriteDemoPuzzleNotes(const std::string& demoFolder) {
  // Owns the labels the Coin painters refer to. Holding them by pointer keeps their addresses
  // fixed as the vector grows, and they must live until WriteGalleryScene returns.
  std::vector<std::unique_ptr<demokit::CLabel>> labels;
  std::vector<demoart::SGalleryObject> objects;
  objects.push_back({"S_Mebel1", "", (kBoardLeft + kBoardRight) / 2, 1, (kBoardTop + kBoardBottom) / 2,
                     kBoardRight - kBoardLeft, kBoardTop - kBoardBottom, Board});
  char name[40], area[40];
  for (int i = 0; i < 6; ++i) {
    const int n = i + 1;
    const float x = NoteX(i), z = kNoteStart[i];
    labels.push_back(std::make_unique<demokit::CLabel>(std::to_string(n), 64, 64, 30, demoart::SRgb{70, 40, 10},
                                                       demoart::SRgb{255, 240, 200}));
    std::snprintf(name, sizeof name, "A_EffectNoti%02d", n);
    // The stars all stand at height 0, whichever line their note starts on.
    objects.push_back({name, "", x, 2, 0, 54, 54, Star});
    std::snprintf(name, sizeof name, "S_NotaGreen_%02d", n);
    objects.push_back({name, "", x, 3, z, 60, 60, Ring(0.2f, 0.85f, 0.25f)});
    std::snprintf(name, sizeof name, "S_NotaOrange_%02d", n);
    objects.push_back({name, "", x, 3, z, 60, 60, Ring(1.0f, 0.6f, 0.1f)});
    std::snprintf(name, sizeof name, "S_NotaRed_%02d", n);
    objects.push_back({name, "", x, 3, z, 60, 60, Ring(0.9f, 0.12f, 0.1f)});
    std::snprintf(name, sizeof name, "S_Moneta1_%02d", n);
    std::snprintf(area, sizeof area, "T_Nota_%02d", n);
    objects.push_back({name, area, x, 5, z, 44, 44, Coin(*labels.back()), 1.0f});
    std::snprintf(name, sizeof name, "S_Glow_%02d", n);
    objects.push_back({name, "", x, 6, z, 56, 56, Glint});
  }
  // Both lever pictures share place, size and hub, so swapping one for the other leaves the hub
  // still.
  objects.push_back({"S_Richag", "", 420, 4, -40, 130, 260, Lever(false)});
  objects.push_back({"S_RichagDown", "", 420, 4, -40, 130, 260, Lever(true)});
  objects.push_back({"S_RichagArea", "T_B2Dergalka", 420, 5, -40, 110, 240, Clear});
  return demoart::WriteGalleryScene(demoFolder, "back_2_mg", 1280, 960, Wall, objects);
}
