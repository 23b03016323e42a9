// The gallery's scene-effect rooms (hall 7): the lift with its ride videos
// and its ventilator close-up, the two snow storms, the trembling room, the
// floating key over the fire and the camera move. Besides the pictures this
// paints the rooms' clips, the snow's particle texture and effect files and
// the storms' point sets.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DemoGallery.h"
#include "DemoSceneParts.h"
#include "qvxvideo/TheoraWriter.h"

namespace {

namespace fs = std::filesystem;
using demoart::Button;
using demoart::Label;
using demoart::Painter;
using demoart::SetRgba;
using demoart::Sign;

// Computes pictures one pixel at a time: a painter gets u to the right and v downwards, both from
// 0 to 1, and fills in the colour. WriteClip runs a painter over every frame with a time t, while
// the still pictures go to demoart::WriteGalleryScene and demoart::Png. Painters with settings of
// their own, such as Ride, Fan, FloorDoor and Key, are lambdas that hold those settings by value.
// WriteDemoSceneEffects makes the folders first, then writes clips, scenes, storm paths and effect
// texts, and gathers the results in one flag. The written files refer to each other by name, so a
// name changed in one place must change in the other.
constexpr float kPi = 3.14159265f;

// ---- clips ----------------------------------------------------------------------------

constexpr int kClipW = 240, kClipH = 160, kClipFps = 15, kClipFrames = 30;

using FramePainter = std::function<void(float u, float v, float t, uint8_t* rgb)>;

// Encodes the whole clip in memory and touches the disk only at the end. It returns false if the
// encoder fails to start or finish, or if the file can't be opened or written.
bool WriteClip(const fs::path& file, const FramePainter& paint) {
  qvxvideo::CTheoraWriter writer;
  if (!writer.Begin(kClipW, kClipH, kClipFps, 1, 22050, 1, 40)) return false;
  std::vector<uint8_t> rgba(static_cast<size_t>(kClipW) * kClipH * 4);
  // One frame's worth of silent samples: 22050 / 15 = 1470 with no remainder. A frame rate that
  // doesn't divide the sample rate would leave the sound shorter than the picture, because the
  // integer division drops the rest.
  std::vector<float> silence(22050 / kClipFps, 0.0f);
  for (int f = 0; f < kClipFrames; ++f) {
    // Time goes from 0 to 29/30 and stops short of 1. A painter that repeats over one unit of t
    // therefore loops without showing the same frame twice at the seam.
    const float t = static_cast<float>(f) / kClipFrames;
    for (int y = 0; y < kClipH; ++y)
      for (int x = 0; x < kClipW; ++x) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * kClipW + x) * 4];
        // The half pixel samples at the pixel's centre, so u and v stay strictly between 0 and 1.
        paint((x + 0.5f) / kClipW, (y + 0.5f) / kClipH, t, p);
        // The clip painters set just red, green and blue, so the alpha byte is filled in here for
        // them.
        p[3] = 255;
      }
    // Each picture is followed by its own stretch of silence, which keeps both tracks the same
    // length: 30 frames and 30 * 1470 = 44100 samples, two seconds each.
    writer.AddFrame(rgba.data());
    writer.AddAudio(silence.data(), static_cast<int>(silence.size()));
  }
  std::vector<uint8_t> bytes;
  // The output file is opened only after this succeeds, so a failed encoding leaves an older clip
  // in place.
  if (!writer.Finish(bytes)) return false;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A stream that couldn't be opened also ends up false here, so the open needs no check of its
  // own.
  return static_cast<bool>(out);
}

// The clamp has to come before the cast, since converting a float outside the byte's range is
// undefined in C++. The cast cuts off the fraction: 0.5 gives 127.
uint8_t Byte(float c) { return static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f); }

// The lift's shaft seen through its window: the floors pass by (up or down).
FramePainter Ride(float direction) {
  return [direction](float u, float v, float t, uint8_t* p) {
    // The pattern repeats every 0.5 in v and moves by 2.0 over the clip, which is four whole
    // repeats, so the loop has no jump. The 4.0 keeps the sum positive when direction is -1,
    // because fmod of a negative number is negative and would pass the floor test below over whole
    // stretches.
    const float y = std::fmod(v + direction * t * 2.0f + 4.0f, 0.5f);
    const bool floor = y < 0.06f;
    const bool cable = std::fabs(u - 0.5f) < 0.01f;
    const float wall = 0.25f + 0.05f * std::sin(u * 40.0f);
    p[0] = Byte(floor ? 0.55f : cable ? 0.7f : wall);
    p[1] = Byte(floor ? 0.45f : cable ? 0.7f : wall * 0.9f);
    p[2] = Byte(floor ? 0.3f : cable ? 0.72f : wall * 0.8f);
  };
}

// The ventilator: four blades turning behind a grille, lit or in the dark.
FramePainter Fan(float light) {
  return [light](float u, float v, float t, uint8_t* p) {
    // 1.5 is the clip's 240 by 160 shape, which makes the circles below come out round.
    const float x = (u - 0.5f) * 1.5f, z = v - 0.5f;
    // Adding t full turns to the angle brings the blades back to their starting place when the
    // clip loops.
    const float r = std::hypot(x, z), a = std::atan2(z, x) + t * 2.0f * kPi;
    // The angle is measured in quarter turns, and a blade fills the first 45% of each one, which
    // gives four blades. The sum before the 8.0 can be as low as -2, so the 8.0 keeps fmod's input
    // positive.
    const bool blade = r < 0.42f && r > 0.06f && std::fmod(a * 2.0f / kPi + 8.0f, 1.0f) < 0.45f;
    const bool hub = r < 0.07f;
    const bool grille = std::fmod((u + v) * 18.0f, 1.0f) < 0.12f && r < 0.46f;
    const bool rim = std::fabs(r - 0.45f) < 0.02f;
    float c[3] = {0.12f, 0.12f, 0.14f};
    // The order of these three lines is the stacking order: hub and rim cover the blades, and the
    // grille covers everything.
    if (blade) c[0] = 0.7f, c[1] = 0.72f, c[2] = 0.75f;
    if (hub || rim) c[0] = 0.4f, c[1] = 0.4f, c[2] = 0.45f;
    if (grille) c[0] = c[1] = c[2] = 0.55f;
    for (int k = 0; k < 3; ++k) p[k] = Byte(c[k] * light + (light < 0.5f ? 0.02f : 0.0f));
    // Replaces the blue that the loop has just written, so it must come after it. With light 0.3 a
    // blade gets red 0.7 * 0.3 + 0.02 = 0.23 but blue 0.75 * 0.3 + 0.08 = 0.305.
    if (light < 0.5f) p[2] = Byte(c[2] * light + 0.08f);  // a blue night cast
  };
}

// The fire under the floating key.
void Flames(float u, float v, float t, uint8_t* p) {
  // The product of the two sines lies between -1 and 1, so flicker stays between 0 and 1.
  const float flicker = 0.5f + 0.5f * std::sin(u * 23.0f + t * 2.0f * kPi * 3.0f) * std::sin(u * 7.0f - t * 12.0f);
  // The flames' top edge for this column. The last factor is 1 in the middle and about 0.2 at the
  // sides, so the fire is tallest in the centre; the height stays between 0.35 and 0.75 of the
  // picture.
  const float height = 0.35f + 0.4f * flicker * (1.0f - std::fabs(u - 0.5f) * 1.6f);
  const float up = 1.0f - v;
  if (up > height) {
    p[0] = Byte(0.08f), p[1] = Byte(0.05f), p[2] = Byte(0.05f);
    return;
  }
  // Heat is 1 at the bottom and 0 at the flame's tip. Green rises with its square and blue with
  // its cube, so the colour goes from red (0.9, 0.25, 0.05) at the tip to pale yellow (1.0, 0.85,
  // 0.35) at the base.
  const float heat = 1.0f - up / std::max(height, 0.01f);
  p[0] = Byte(0.9f + 0.1f * heat), p[1] = Byte(0.25f + 0.6f * heat * heat),
  p[2] = Byte(0.05f + 0.3f * heat * heat * heat);
}

// ---- pictures -----------------------------------------------------------------------

void ShaftWall(float u, float v, uint8_t* p) {
  const bool rivet = std::fmod(u * 24.0f, 1.0f) < 0.08f && std::fmod(v * 18.0f, 1.0f) < 0.1f;
  const float steel = 0.3f + 0.05f * std::sin(v * 90.0f);
  SetRgba(p, rivet ? 0.5f : steel, rivet ? 0.48f : steel * 0.95f, rivet ? 0.42f : steel * 0.9f);
}

// Only the border is opaque; the middle has alpha 0.
void LiftFrame(float u, float v, uint8_t* p) {
  const bool frame = u < 0.05f || u > 0.95f || v < 0.06f || v > 0.94f;
  SetRgba(p, 0.62f, 0.5f, 0.25f, frame ? 1.0f : 0.0f);
}

// A lift door of a floor: two steel leaves with the floor's number above.
Painter FloorDoor(const std::string& floor) {
  // The lettering is rasterised once here, and the lambda below keeps its own copy of the painter,
  // as it outlives this call.
  const Painter number = Label(floor, 140, 40, 1, 1, 1, false);
  return [=](float u, float v, uint8_t* p) {
    // The top fifth of the door belongs to the number. Dividing by 0.2 stretches that strip back
    // to 0..1, the range the label expects: v = 0.1 reads the label's middle row.
    if (v < 0.2f) return number(u, v / 0.2f, p);
    const bool frame = u < 0.06f || u > 0.94f || v > 0.97f || v < 0.24f;
    const bool seam = std::fabs(u - 0.5f) < 0.012f;
    const float steel = 0.5f + 0.08f * std::sin(u * 40.0f);
    if (frame) return SetRgba(p, 0.25f, 0.22f, 0.2f);
    SetRgba(p, seam ? 0.15f : steel, seam ? 0.15f : steel, seam ? 0.15f : steel * 1.05f);
  };
}

// A ring at distance 0.44 to 0.50, which overlaps the rim Fan draws at 0.43 to 0.47. The factor
// 1.5 is the shape of the 420 by 280 close-up pictures.
void VentilatorGrille(float u, float v, uint8_t* p) {
  const bool rim = std::fabs(std::hypot((u - 0.5f) * 1.5f, v - 0.5f) - 0.47f) < 0.03f;
  SetRgba(p, 0.42f, 0.42f, 0.48f, rim ? 1.0f : 0.0f);
}

void CloseUpWall(float u, float v, uint8_t* p) {
  const float tile = (std::fmod(u * 10.0f, 1.0f) < 0.04f || std::fmod(v * 8.0f, 1.0f) < 0.05f) ? 0.7f : 1.0f;
  SetRgba(p, 0.42f * tile, 0.44f * tile, 0.4f * tile);
}

void Switch(float u, float v, uint8_t* p) {
  const bool plate = u > 0.15f && u < 0.85f && v > 0.05f && v < 0.95f;
  const bool lever = std::fabs(u - 0.5f) < 0.1f && v > 0.2f && v < 0.6f;
  if (!plate) return SetRgba(p, 0, 0, 0, 0);
  SetRgba(p, lever ? 0.85f : 0.2f, lever ? 0.2f : 0.2f, lever ? 0.15f : 0.22f);
}

void SnowField(float u, float v, uint8_t* p) {
  const float sky = std::clamp(v * 1.4f, 0.0f, 1.0f);
  // The ground is tested first so that it hides the feet of the pines. Its edge waves between v =
  // 0.65 and 0.75.
  if (v > 0.7f - 0.05f * std::sin(u * 9.0f)) return SetRgba(p, 0.88f, 0.9f, 0.95f);
  // Seven pines, one per cell, each a triangle with its tip at v = 0.42. The half width grows with
  // the depth below the tip: at v = 0.67 it is 0.25 * 1.2 = 0.3 of a cell, so neighbours stay
  // apart.
  const bool pine = std::fabs(std::fmod(u * 7.0f, 1.0f) - 0.5f) < (v - 0.42f) * 1.2f && v > 0.42f;
  if (pine) return SetRgba(p, 0.1f, 0.22f, 0.18f);
  SetRgba(p, 0.3f + 0.2f * sky, 0.35f + 0.2f * sky, 0.5f + 0.15f * sky);
}

void NightSnowField(float u, float v, uint8_t* p) {
  // Darkens the finished day picture in place, so a change to the field's shape shows in both
  // storms. Blue keeps 75% and the others 55%, and alpha is left alone.
  SnowField(u, v, p);
  for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(p[k] * (k == 2 ? 0.75f : 0.55f));
}

// Fully transparent: the object gives a name and a place in the scene without showing a picture.
// The storms and the key's sparkles both use it.
void StormMarker(float, float, uint8_t* p) { SetRgba(p, 0, 0, 0, 0); }

void Hut(float u, float v, uint8_t* p) {
  const bool roof = v < 0.45f && std::fabs(u - 0.5f) < v * 1.1f;
  const bool wall = v >= 0.45f && u > 0.12f && u < 0.88f;
  const bool window = wall && std::fabs(u - 0.5f) < 0.12f && v > 0.55f && v < 0.75f;
  // The window lies inside the wall's area, so it must be tested before the wall or it would be
  // painted over.
  if (window) return SetRgba(p, 0.95f, 0.8f, 0.35f);
  if (roof) return SetRgba(p, 0.92f, 0.93f, 0.97f);
  if (wall) return SetRgba(p, 0.45f, 0.28f, 0.16f);
  SetRgba(p, 0, 0, 0, 0);
}

void CrackedHall(float u, float v, uint8_t* p) {
  const bool crack = std::fabs(u - 0.3f - 0.1f * std::sin(v * 17.0f)) < 0.004f && v < 0.6f;
  // Horizontal joints split the wall into 14 rows, and the next line moves the upright joints of
  // odd rows by half a brick. At v = 0.1 the row is int(1.4) = 1, so its joints fall at u = 0.05,
  // 0.15 and so on.
  const bool brick = std::fmod(v * 14.0f, 1.0f) < 0.06f ||
                     std::fmod(u * 10.0f + (static_cast<int>(v * 14.0f) % 2) * 0.5f, 1.0f) < 0.03f;
  const float c = crack ? 0.1f : brick ? 0.35f : 0.55f;
  SetRgba(p, c * 1.05f, c * 0.8f, c * 0.7f);
}

void Pillar(float u, float, uint8_t* p) {
  if (u < 0.1f || u > 0.9f) return SetRgba(p, 0, 0, 0, 0);
  // The half sine is brightest in the middle and darkest at both sides, which makes the flat
  // picture look round.
  const float shade = 0.6f + 0.3f * std::sin(u * kPi);
  SetRgba(p, shade * 0.8f, shade * 0.75f, shade * 0.65f);
}

void Chamber(float u, float v, uint8_t* p) {
  const float glow = std::clamp(1.0f - std::hypot(u - 0.5f, v - 0.75f) * 1.6f, 0.0f, 1.0f);
  SetRgba(p, 0.16f + 0.35f * glow, 0.1f + 0.15f * glow, 0.08f + 0.05f * glow);
}

void FirePit(float u, float v, uint8_t* p) {
  // Only the lower 40% holds stone; the rest stays transparent. The pit narrows from a half width
  // of 0.5 at its top to 0.38 at the bottom.
  const bool stone = v > 0.6f && std::fabs(u - 0.5f) < 0.5f - (v - 0.6f) * 0.3f;
  if (!stone) return SetRgba(p, 0, 0, 0, 0);
  const float s = 0.35f + 0.1f * std::sin(u * 31.0f) * std::sin(v * 23.0f);
  SetRgba(p, s, s * 0.95f, s * 0.9f);
}

// A key: a ring, a shaft and a bit, in its metal.
Painter Key(float r, float g, float b) {
  // The metal is passed in because the three keys share one shape. WriteDemoSceneEffects gives
  // each call button the same three numbers as its key, so change them in pairs.
  return [=](float u, float v, uint8_t* p) {
    const float d = std::hypot((u - 0.22f) * 1.4f, v - 0.5f);
    const bool ring = d < 0.2f && d > 0.09f;
    const bool shaft = u > 0.36f && u < 0.92f && std::fabs(v - 0.5f) < 0.06f;
    const bool bit = u > 0.75f && u < 0.88f && v > 0.5f && v < 0.78f;
    if (!ring && !shaft && !bit) return SetRgba(p, 0, 0, 0, 0);
    SetRgba(p, r, g, b);
  };
}

// A soft white snowflake.
void Flake(float u, float v, uint8_t* p) {
  const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
  // Squaring the falloff makes the alpha reach 0 gently at the circle's edge: halfway out it is
  // already down to 0.25. A plain disc would show a hard rim.
  SetRgba(p, 1.0f, 1.0f, 1.0f, d < 1.0f ? (1.0f - d) * (1.0f - d) : 0.0f);
}

void Shadow(float u, float v, uint8_t* p) {
  const float d = std::hypot((u - 0.5f) * 2.0f, (v - 0.5f) * 2.0f);
  SetRgba(p, 0, 0, 0, d < 1.0f ? 0.45f * (1.0f - d) : 0.0f);
}

void Sparkle(float u, float v, uint8_t* p) {
  const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
  SetRgba(p, 1.0f, 0.95f, 0.7f, d < 1.0f ? (1.0f - d) * (1.0f - d) : 0.0f);
}

void Observatory(float u, float v, uint8_t* p) {
  const float dome = std::hypot((u - 0.5f) * 1.3f, v - 0.75f);
  // The dome is tested before the sky and ends at v = 0.75, where the ground starts.
  if (v < 0.75f && dome < 0.35f) {
    const bool slit = std::fabs(u - 0.5f) < 0.03f;
    return SetRgba(p, slit ? 0.05f : 0.55f, slit ? 0.05f : 0.6f, slit ? 0.12f : 0.68f);
  }
  // Multiplying u by (v + 1) shifts the star columns from row to row, so the stars don't line up
  // as a regular grid.
  const bool star = std::fmod(u * 37.0f * (v + 1.0f), 1.0f) < 0.02f && std::fmod(v * 29.0f, 1.0f) < 0.04f;
  if (v >= 0.75f) return SetRgba(p, 0.12f, 0.16f, 0.12f);
  SetRgba(p, star ? 0.9f : 0.05f, star ? 0.9f : 0.07f, star ? 0.8f : 0.2f);
}

void Telescope(float u, float v, uint8_t* p) {
  // Distance from a slanted axis that runs from the lower left to the upper right. The tube's half
  // width grows along it, from about 0.064 to 0.098.
  const float along = u, across = v - (0.75f - 0.5f * u);
  const bool tube = std::fabs(across) < 0.06f + 0.04f * along && along > 0.1f && along < 0.95f;
  const bool stand = std::fabs(u - 0.4f) < 0.03f && v > 0.55f;
  if (!tube && !stand) return SetRgba(p, 0, 0, 0, 0);
  SetRgba(p, 0.75f, 0.62f, 0.3f);
}

// ---- files besides the pictures ----------------------------------------------------------

// A storm's three paths across the field, as point sets.
bool WriteStormPaths(const fs::path& file, float lift) {
  std::vector<demoart::SNode> nodes;
  for (int i = 1; i <= 3; ++i) {
    demoart::SPart points;
    points.mode = 0;
    // The paths lie 150 apart: 260, 110 and -40 for the day storm, and with a lift of -40 they
    // become 220, 70 and -80 for the night one.
    const float z = 260.0f - 150.0f * static_cast<float>(i - 1) + lift;
    for (int k = 0; k <= 6; ++k) {
      const float x = -620.0f + 1240.0f * static_cast<float>(k) / 6.0f;
      // Seven points from x = -620 to 620, with a wave of up to 40 either way. Adding i to the
      // phase gives each path a different wave.
      points.positions.insert(points.positions.end(), {x, 5.0f, z + 40.0f * std::sin(static_cast<float>(k + i))});
    }
    char name[32];
    std::snprintf(name, sizeof name, "P_metel_effect_%02d", i);
    nodes.push_back({name, 0, 0, 0, {points}});
  }
  return demoart::Write(file, demoart::BuildGltf(nodes));
}

// A gust of snow: flakes blown along with it and falling.
std::string SnowEffect(const char* texture, float drift) {
  char text[700];
  // snprintf cuts off whatever doesn't fit and the result isn't checked, so the buffer must grow
  // along with the template or the XML loses its end.
  std::snprintf(text, sizeof text,
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                "<!-- One gust of the storm: flakes that spread from the gust and fall. -->\n"
                "<Effect>\n"
                "  <Emiter Name=\"gust\" Texture=\"%s\" RenderSeting=\"MT_ALPHA\" Rate=\"40\" Count=\"4\"\n"
                "          LifeMin=\"0.8\" LifeMax=\"1.6\" SpeedMin=\"40\" SpeedMax=\"120\" Direction=\"%s 0 -0.3\"\n"
                "          Spread=\"0.9\" Gravity=\"0 0 -40\" Radius=\"60\" SizeStart=\"14\" SizeEnd=\"6\"\n"
                "          ColorStart=\"FFFFFFFF\" ColorEnd=\"00FFFFFF\"/>\n"
                "</Effect>\n",
                texture, demoart::Num(drift).c_str());
  return text;
}

// The texture named in the text is the picture WriteDemoSceneEffects paints into Data/Textures, so
// the two names must stay equal.
std::string SparkleEffect() {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<!-- The sparkles round the floating key. -->\n"
         "<Effect>\n"
         "  <Emiter Name=\"key_sparks\" Texture=\"back_6_spark.png\" RenderSeting=\"MT_ALPHA\" Rate=\"25\" "
         "Count=\"2\"\n"
         "          LifeMin=\"0.4\" LifeMax=\"0.9\" SpeedMin=\"10\" SpeedMax=\"40\" Radius=\"40\" SizeStart=\"16\"\n"
         "          SizeEnd=\"4\" ColorStart=\"FFFFF0A0\" ColorEnd=\"00FFD060\"/>\n"
         "</Effect>\n";
}

}  // namespace

bool WriteDemoSceneEffects(const std::string& demoFolder) {
  const fs::path root = demoFolder;
  bool ok = true;
  std::error_code ec;
  // Errors in ec aren't looked at: if a folder is missing, writing the files into it fails and
  // clears ok.
  fs::create_directories(root / "Data/Video", ec);
  fs::create_directories(root / "Data/Particles", ec);
  fs::create_directories(root / "Data/Models/Level", ec);
  // &= doesn't short-circuit, so a failed file doesn't stop the ones after it. The down clip shows
  // the same frames as the up clip in reverse order.
  ok &= WriteClip(root / "Data/Video/B7_lift_up.ogv", Ride(1.0f));
  ok &= WriteClip(root / "Data/Video/B7_lift_down.ogv", Ride(-1.0f));
  // Both clips turn in step: frame for frame the blades stand at the same angle, and only the
  // light differs.
  ok &= WriteClip(root / "Data/Video/B15_fan_light.ogv", Fan(1.0f));
  ok &= WriteClip(root / "Data/Video/B15_fan_dark.ogv", Fan(0.3f));
  ok &= WriteClip(root / "Data/Video/B6_fire.ogv", Flames);

  // The lift: its window shows the ride videos; the buttons ride up and
  // down; the ventilator opens its close-up.
  ok &= demoart::WriteGalleryScene(
      root, "back_7", 1280, 960, ShaftWall,
      {
          {"A_LiftUp_video", "", 0, 2, 60, 480, 330, LiftFrame},
          {"A_LiftDown_video", "", 0, 2, 60, 480, 330, LiftFrame},
          {"S_KnopkaPush1", "T_KnopkaPush1", 360, 4, 120, 90, 90, Button(0.3f, 0.8f, 0.3f)},
          {"S_KnopkaPush2", "T_KnopkaPush2", 360, 4, -20, 90, 90, Button(0.9f, 0.3f, 0.2f)},
          {"S_LabelUp", "", 360, 5, 190, 160, 40, Label("Up", 160, 40, 1, 1, 1, false), 1.0f},
          {"S_LabelDown", "", 360, 5, -95, 160, 40, Label("Down", 160, 40, 1, 1, 1, false), 1.0f},
          {"S_Ventilator", "TR_B7R4", -370, 4, 120, 180, 180, VentilatorGrille},
          {"S_LabelVent", "", -370, 5, 0, 200, 40, Label("Ventilator", 200, 40, 1, 1, 1, false), 1.0f},
          {"PO_B7Back8", "TPO_B7Back8", -430, 4, -200, 120, 160, FloorDoor("Floor 8"), 1.0f},
          {"PO_B7Back4", "TPO_B7Back4", 430, 4, -200, 120, 160, FloorDoor("Floor 4"), 1.0f},
          Sign("Back_Gallery_7"),
      });
  // The ventilator close-up: the fan videos and the light switch.
  ok &= demoart::WriteGalleryScene(
      root, "back_15_reg_4", 800, 600, CloseUpWall,
      {
          {"A_VideoLigth", "", 0, 2, 30, 420, 280, VentilatorGrille},
          {"A_VideoDark", "", 0, 3, 30, 420, 280, VentilatorGrille},
          {"S_Switch", "T_Switch", 290, 4, -60, 80, 140, Switch},
          {"S_LabelSwitch", "", 290, 5, -160, 160, 36, Label("Lights off", 160, 36, 1, 1, 1, false), 1.0f},
      });
  // The two storms: the same field by day and by night.
  const struct {
    // The scene name and the stem differ only in the capital B, which matters where file names are
    // case-sensitive. The stem names the path file, and effect and texture name the particle
    // files.
    const char* scene;
    const char* stem;
    const char* effect;
    const char* texture;
    // drift is the sideways part of the flakes' direction, so the storms blow opposite ways; lift
    // moves all three paths up or down.
    float drift, lift;
    void (*back)(float, float, uint8_t*);
  } storms[] = {
      {"back_35", "Back_35", "QZ_B35_metel", "back_35_flake.png", 1.0f, 0.0f, SnowField},
      {"back_35_1", "Back_35_1", "QZ_B35_1_metel", "back_35_1_flake.png", -1.0f, -40.0f, NightSnowField},
  };
  for (const auto& s : storms) {
    ok &= demoart::WriteGalleryScene(root, s.scene, 1280, 960, s.back,
                                     {
                                         {"A_metel_effect", "", 0, 8, 0, 40, 40, StormMarker},
                                         {"S_Hut", "", -200, 3, -120, 260, 240, Hut},
                                         Sign("Back_Gallery_7"),
                                     });
    ok &= WriteStormPaths(root / "Data/Models/Level" / (std::string(s.stem) + ".QVXP"), s.lift);
    ok &= demoart::Png(root / "Data/Textures" / s.texture, 32, 32, Flake);
    // The effect text is given the texture's bare file name, the same one the line above saves
    // under Data/Textures.
    ok &= demoart::Write(root / "Data/Particles" / (std::string(s.effect) + ".xml"), SnowEffect(s.texture, s.drift));
  }
  // The trembling hall: the pillars shake while the ground rumbles.
  ok &= demoart::WriteGalleryScene(
      root, "back_34", 1280, 960, CrackedHall,
      {
          {"Model_Name", "", 0, 2, 300, 300, 60, Label("Model_Name", 300, 60, 1, 0, 0, true), 1.0f},
          {"S_Pillar1", "", -300, 3, 30, 120, 500, Pillar},
          {"S_Pillar2", "", 300, 3, 30, 120, 500, Pillar},
          {"S_Start", "T_Start", -90, 4, -150, 100, 100, Button(0.9f, 0.5f, 0.2f)},
          {"S_Stop", "T_Stop", 90, 4, -150, 100, 100, Button(0.3f, 0.5f, 0.9f)},
          {"S_LabelStart", "", -90, 5, -230, 170, 40, Label("Rumble", 170, 40, 1, 1, 1, false), 1.0f},
          {"S_LabelStop", "", 90, 5, -230, 170, 40, Label("Calm", 170, 40, 1, 1, 1, false), 1.0f},
          Sign("Back_Gallery_7"),
      });
  // The floating key over the fire: three keys, three buttons to call one.
  ok &= demoart::Png(root / "Data/Textures/back_6_spark.png", 32, 32, Sparkle);
  ok &= demoart::Write(root / "Data/Particles/B6_key_sparks.xml", SparkleEffect());
  // The three keys and the sparkle marker share one centre, (0, 60), so whichever key is shown
  // floats among the sparkles.
  ok &= demoart::WriteGalleryScene(
      root, "back_6", 1280, 960, Chamber,
      {
          {"S_tenj", "", 0, 2, -160, 200, 60, Shadow},
          {"A_B6VideoFire", "", 0, 3, -160, 320, 220, FirePit},
          {"A_EffectKluch2", "", 0, 4, 60, 40, 40, StormMarker},
          {"F_B11Klyuch2", "TF_B11Klyuch2", 0, 5, 60, 160, 80, Key(0.85f, 0.65f, 0.2f)},
          {"F_B11Klyuch3", "TF_B11Klyuch3", 0, 5, 60, 160, 80, Key(0.75f, 0.75f, 0.8f)},
          {"F_B11Klyuch4", "TF_B11Klyuch4", 0, 5, 60, 160, 80, Key(0.7f, 0.4f, 0.25f)},
          {"S_Call2", "T_Call2", -380, 6, 150, 90, 90, Button(0.85f, 0.65f, 0.2f)},
          {"S_Call3", "T_Call3", -380, 6, 30, 90, 90, Button(0.75f, 0.75f, 0.8f)},
          {"S_Call4", "T_Call4", -380, 6, -90, 90, 90, Button(0.7f, 0.4f, 0.25f)},
          {"S_Hide", "T_Hide", 380, 6, 30, 90, 90, Button(0.3f, 0.3f, 0.35f)},
          {"S_LabelCall", "", -380, 7, 225, 220, 40, Label("Call a key", 220, 40, 1, 1, 1, false), 1.0f},
          {"S_LabelHide", "", 380, 7, -45, 220, 40, Label("Put it away", 220, 40, 1, 1, 1, false), 1.0f},
          Sign("Back_Gallery_7"),
      });
  // The observatory the camera glides into.
  ok &= demoart::WriteGalleryScene(root, "back_19", 1280, 960, Observatory,
                                   {
                                       {"S_Telescope", "", -130, 3, -50, 240, 160, Telescope},
                                       Sign("Back_Gallery_7"),
                                   });
  if (!ok) std::fprintf(stderr, "DemoArt: writing the scene-effect rooms failed\n");
  return ok;
}
