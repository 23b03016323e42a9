// Paints and models the game panel. The panel lies along the bottom of the
// 1024 x 768 design (z -384 to -290; x right, z up, centred on 0): the bar
// with seven item cells (slot k at x -246 + 82k, z -340), the hint and skip
// buttons at its right end, the journal, map and menu buttons at its left.
// The panel's own models are in "Q_GP.qvxm" and its pick areas in
// "Q_GP.qvxt"; the form's controls (GamePanel.xml) use the pictures below
// as sprites.
#include "DemoPanel.h"
#include "DemoGltf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

namespace fs = std::filesystem;
using demoart::Base64;
using demoart::BuildQuads;
using demoart::Num;
using demoart::Painter;
using demoart::Pixels;
using demoart::Png;
using demoart::SQuad;
using demoart::Write;

uint8_t C(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
void Set(uint8_t* p, float r, float g, float b, float a) { p[0] = C(r), p[1] = C(g), p[2] = C(b), p[3] = C(a); }
void Clear(uint8_t* p) { Set(p, 0, 0, 0, 0); }

bool Tga(const fs::path& file, int w, int h, const Painter& paint) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const auto px = Pixels(w, h, paint);
  return stbi_write_tga(file.string().c_str(), w, h, 4, px.data()) != 0;
}

// ---- pictures ------------------------------------------------------------------------

// A rounded plate with a lighter rim; "tone" is its colour.
Painter Plate(float r, float g, float b, float alpha = 1.0f) {
  return [=](float u, float v, uint8_t* p) {
    const float du = std::min(u, 1.0f - u), dv = std::min(v, 1.0f - v);
    const float corner = 0.12f;
    if (du < corner && dv < corner && std::hypot(corner - du, corner - dv) > corner) return Clear(p);
    const bool rim = du < 0.05f || dv < 0.07f;
    const float k = rim ? 1.35f : 1.0f - 0.25f * std::fabs(v - 0.4f);
    Set(p, r * k, g * k, b * k, alpha);
  };
}

// The bar: dark wood with seven recessed cells where the items rest.
void Bar(float u, float v, uint8_t* p) {
  const float x = u * 1024.0f - 512.0f;
  const float z = -290.0f - v * 94.0f;
  const float grain = 0.04f * std::sin(u * 140.0f + std::sin(v * 9.0f) * 2.0f);
  for (int k = 0; k < 7; ++k) {
    const float cx = -246.0f + 82.0f * static_cast<float>(k);
    const float dx = std::fabs(x - cx), dz = std::fabs(z + 340.0f);
    if (dx < 36.0f && dz < 36.0f) {
      const bool edge = dx > 32.0f || dz > 32.0f;
      return edge ? Set(p, 0.75f, 0.6f, 0.3f, 1.0f) : Set(p, 0.18f, 0.12f, 0.08f, 1.0f);
    }
  }
  Set(p, 0.42f + grain, 0.26f + grain, 0.14f, 1.0f);
}

// A brass rim along the top of the bar.
void Rim(float, float v, uint8_t* p) {
  const float shine = 1.0f - std::fabs(v - 0.35f) * 1.6f;
  Set(p, 0.6f + 0.35f * shine, 0.45f + 0.3f * shine, 0.15f, 1.0f);
}

// A side piece: a carved scroll end.
void Side(float u, float v, uint8_t* p) {
  const float d = std::hypot(u - 0.5f, v - 0.5f);
  if (d > 0.5f) return Clear(p);
  const bool ring = std::fmod(d * 12.0f, 1.0f) < 0.25f;
  Set(p, ring ? 0.7f : 0.45f, ring ? 0.55f : 0.3f, ring ? 0.25f : 0.15f, 1.0f);
}

// The word-list backing: parchment over the cells.
Painter Parchment(float alpha) {
  return [alpha](float u, float v, uint8_t* p) {
    const float edge = std::min(std::min(u, 1.0f - u) * 12.0f, std::min(v, 1.0f - v) * 6.0f);
    if (edge < 0.05f) return Set(p, 0.45f, 0.3f, 0.15f, 1.0f);
    const float grain = 0.03f * std::sin(u * 83.0f) * std::sin(v * 37.0f);
    Set(p, 0.93f + grain, 0.86f + grain, 0.68f, alpha);
  };
}

// An eye: the hint ("lit" when ready).
Painter Eye(bool lit) {
  return [lit](float u, float v, uint8_t* p) {
    const float x = (u - 0.5f) * 2.0f, y = (v - 0.5f) * 2.0f;
    const float lid = 0.55f * (1.0f - x * x);
    if (std::fabs(y) > lid) return Clear(p);
    const float r = std::hypot(x, y);
    if (r < 0.18f) return Set(p, 0.05f, 0.05f, 0.05f, 1.0f);
    if (r < 0.42f) return lit ? Set(p, 0.3f, 0.8f, 1.0f, 1.0f) : Set(p, 0.3f, 0.35f, 0.4f, 1.0f);
    lit ? Set(p, 1.0f, 0.97f, 0.85f, 1.0f) : Set(p, 0.55f, 0.55f, 0.55f, 1.0f);
  };
}

// Two chevrons: the skip ("lit" when ready).
Painter Chevrons(bool lit) {
  return [lit](float u, float v, uint8_t* p) {
    const float y = std::fabs(v - 0.5f);
    for (float start : {0.2f, 0.5f}) {
      const float d = u - start + y * 0.6f - 0.2f;  // pointing right
      if (d > 0.0f && d < 0.14f && y < 0.35f)
        return lit ? Set(p, 1.0f, 0.85f, 0.3f, 1.0f) : Set(p, 0.5f, 0.5f, 0.5f, 1.0f);
    }
    Clear(p);
  };
}

// A round button frame.
void Ring(float u, float v, uint8_t* p) {
  const float d = std::hypot((u - 0.5f) * 2.0f, (v - 0.5f) * 2.0f);
  if (d > 1.0f) return Clear(p);
  if (d > 0.84f) return Set(p, 0.8f, 0.62f, 0.25f, 1.0f);
  Set(p, 0.15f, 0.1f, 0.07f, 1.0f);
}

// The charging cover: a dark veil over the face.
void Cover(float, float, uint8_t* p) { Set(p, 0.05f, 0.05f, 0.1f, 0.7f); }

// A book opened by "t" (0 closed, 1 wide open).
Painter BookFrame(float t) {
  return [t](float u, float v, uint8_t* p) {
    if (v < 0.1f || v > 0.9f) return Clear(p);
    const float half = 0.45f * (0.3f + 0.7f * t);
    const float x = u - 0.5f;
    if (std::fabs(x) > half + 0.04f) return Clear(p);
    if (std::fabs(x) > half) return Set(p, 0.45f, 0.12f, 0.1f, 1.0f);  // cover
    const bool line = t > 0.2f && std::fmod(v * 10.0f, 1.0f) < 0.15f && std::fabs(x) > 0.06f;
    const float page = 0.95f - 0.25f * (1.0f - t);
    Set(p, line ? 0.5f : page, line ? 0.45f : page * 0.95f, line ? 0.4f : page * 0.8f, 1.0f);
  };
}

// A scroll unrolled by "t" (0 rolled, 1 open).
Painter ScrollFrame(float t) {
  return [t](float u, float v, uint8_t* p) {
    const float half = 0.08f + 0.4f * t;
    const float x = std::fabs(u - 0.5f);
    if (v < 0.15f || v > 0.85f) return Clear(p);
    if (x > half + 0.06f) return Clear(p);
    if (x > half) return Set(p, 0.55f, 0.35f, 0.15f, 1.0f);  // rollers
    const bool line = t > 0.3f && std::fmod(v * 8.0f, 1.0f) < 0.12f && x < half - 0.05f;
    Set(p, line ? 0.5f : 0.92f, line ? 0.4f : 0.85f, line ? 0.3f : 0.65f, 1.0f);
  };
}

// A folded map.
void MapIcon(float u, float v, uint8_t* p) {
  if (u < 0.1f || u > 0.9f || v < 0.15f || v > 0.85f) return Clear(p);
  const int fold = static_cast<int>((u - 0.1f) / 0.8f * 3.0f);
  const float k = (fold % 2) ? 0.85f : 1.0f;
  const bool route = std::fabs(v - 0.5f - 0.15f * std::sin(u * 12.0f)) < 0.03f;
  if (route) return Set(p, 0.7f, 0.1f, 0.1f, 1.0f);
  Set(p, 0.85f * k, 0.8f * k, 0.6f * k, 1.0f);
}

// An arrow pointing left (or right when "right").
Painter PageArrow(bool right) {
  return [right](float u, float v, uint8_t* p) {
    const float x = right ? 1.0f - u : u;
    if (x > 0.15f && std::fabs(v - 0.5f) < (x - 0.15f) * 0.6f && x < 0.85f) return Set(p, 0.95f, 0.8f, 0.4f, 1.0f);
    Clear(p);
  };
}

// A soft round glow.
Painter Glow(float r, float g, float b) {
  return [=](float u, float v, uint8_t* p) {
    const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
    Set(p, r, g, b, std::max(0.0f, 1.0f - d) * std::max(0.0f, 1.0f - d));
  };
}

// The zoom hole: dark all round a clear circle.
void Hole(float u, float v, uint8_t* p) {
  const float d = std::hypot((u - 0.5f) * 1.33f, v - 0.5f);
  Set(p, 0, 0, 0, std::clamp((d - 0.3f) * 6.0f, 0.0f, 0.85f));
}

// The morph ring: a bluish swirl.
void Swirl(float u, float v, uint8_t* p) {
  const float x = u - 0.5f, y = v - 0.5f;
  const float d = std::hypot(x, y) * 2.0f;
  if (d > 1.0f) return Clear(p);
  const float arm = 0.5f + 0.5f * std::sin(std::atan2(y, x) * 3.0f + d * 8.0f);
  Set(p, 0.5f, 0.6f, 1.0f, arm * (1.0f - d));
}

// The collection plaque: a framed brass plate.
void Plaque(float u, float v, uint8_t* p) {
  const float du = std::min(u, 1.0f - u), dv = std::min(v, 1.0f - v);
  if (du < 0.03f || dv < 0.06f) return Set(p, 0.35f, 0.2f, 0.1f, 1.0f);
  const float shine = 0.1f * std::sin(u * 9.0f + v * 4.0f);
  Set(p, 0.75f + shine, 0.6f + shine, 0.3f, 1.0f);
}

// The portal arrow: pointing up, bright with a dark edge; the system
// cursor's look is plainer.
Painter PortalArrow(bool system) {
  return [system](float u, float v, uint8_t* p) {
    const float x = std::fabs(u - 0.5f);
    const bool head = v < 0.5f && x < (v - 0.05f) * 0.9f;
    const bool shaft = v >= 0.5f && v < 0.95f && x < 0.14f;
    const bool headIn = v < 0.47f && x < (v - 0.1f) * 0.9f - 0.02f;
    const bool shaftIn = v >= 0.47f && v < 0.92f && x < 0.1f;
    if (headIn || shaftIn) return system ? Set(p, 1, 1, 1, 1) : Set(p, 1.0f, 0.85f, 0.3f, 1.0f);
    if (head || shaft) return Set(p, 0.1f, 0.05f, 0.0f, 1.0f);
    Clear(p);
  };
}

// The message box's arrow: its tip on the left, where the box's target is.
void MessageArrow(float u, float v, uint8_t* p) {
  const float y = std::fabs(v - 0.5f);
  const bool head = u < 0.4f && y < u * 1.2f;
  const bool shaft = u >= 0.4f && u < 0.97f && y < 0.16f;
  const bool headIn = u > 0.06f && u < 0.37f && y < (u - 0.06f) * 1.2f - 0.02f;
  const bool shaftIn = u >= 0.37f && u < 0.94f && y < 0.1f;
  if (headIn || shaftIn) return Set(p, 1.0f, 0.88f, 0.45f, 1.0f);
  if (head || shaft) return Set(p, 0.15f, 0.08f, 0.0f, 1.0f);
  Clear(p);
}

// ---- cursors -------------------------------------------------------------------------

void Gear(float u, float v, uint8_t* p) {
  const float x = u - 0.5f, y = v - 0.5f;
  const float d = std::hypot(x, y) * 2.0f;
  const float teeth = 0.78f + 0.14f * (std::sin(std::atan2(y, x) * 8.0f) > 0 ? 1.0f : 0.0f);
  if (d > teeth) return Clear(p);
  if (d < 0.3f) return Clear(p);
  Set(p, 0.75f, 0.75f, 0.8f, 1.0f);
}

void EyeCursor(float u, float v, uint8_t* p) { Eye(true)(u, v, p); }

void Lens(float u, float v, uint8_t* p) {
  const float d = std::hypot(u - 0.4f, v - 0.4f);
  if (d < 0.26f) return Set(p, 0.7f, 0.85f, 1.0f, 0.5f);
  if (d < 0.33f) return Set(p, 0.85f, 0.7f, 0.3f, 1.0f);
  const float along = (u + v) * 0.7071f, across = (u - v) * 0.7071f;
  if (along > 0.85f && along < 1.35f && std::fabs(across) < 0.07f) return Set(p, 0.4f, 0.25f, 0.1f, 1.0f);
  Clear(p);
}

// ---- models ----------------------------------------------------------------------------

// A pick area whose node is at the origin and whose corners lie at the
// layout place (x, z): the panel places it by setting its position.
SQuad Placed(const std::string& name, float x, float z, float w, float h) {
  SQuad q{name, 0, 0, w, h, "", "", 0};
  q.ox = x;
  q.oz = z;
  return q;
}

// Adds the shapes the panel asks for to the cursor set that is already
// written, keeping what it has.
bool AddCursors(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string xml = text.str();
  const size_t end = xml.rfind("</Cursors>");
  if (end == std::string::npos) return false;
  std::string add;
  for (const char* name : {"cur_shesternya", "cur_glaz", "cur_lupa"})
    if (xml.find(std::string("\"") + name + "\"") == std::string::npos)
      add += std::string("  <Cursor Name=\"") + name + "\" Texture=\"Data\\Cursors\\" + name +
             ".png\" Width=\"32\" Height=\"32\" HotX=\"16\" HotY=\"16\"/>\n";
  xml.insert(end, add);
  return Write(file, xml);
}

std::string Two(int k) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%.2d", k);
  return buf;
}

}  // namespace

bool WriteDemoPanel(const std::string& demoFolder) {
  const fs::path root(demoFolder);
  const fs::path tex = root / "Data" / "Textures";
  const fs::path models = root / "Data" / "Models";
  const std::string T = "Data/Textures/";
  bool ok = true;

  // The form's sprites (GamePanel.xml).
  ok &= Png(tex / "gp_bar.png", 512, 48, Bar);
  ok &= Png(tex / "gp_rim.png", 256, 8, Rim);
  ok &= Png(tex / "gp_side.png", 64, 64, Side);
  ok &= Png(tex / "gp_words.png", 300, 50, Parchment(1.0f));
  ok &= Png(tex / "gp_words2.png", 300, 20, Parchment(0.9f));
  ok &= Png(tex / "gp_hint_ready.png", 64, 40, Eye(true));
  ok &= Png(tex / "gp_skip_ready.png", 64, 40, Chevrons(true));
  ok &= Png(tex / "gp_button.png", 64, 32, Plate(0.35f, 0.22f, 0.12f));
  ok &= Png(tex / "gp_button_sel.png", 64, 32, Plate(0.5f, 0.32f, 0.16f));
  ok &= Png(tex / "gp_journal.png", 48, 32, BookFrame(0.0f));
  ok &= Png(tex / "gp_journal_open.png", 48, 32, BookFrame(1.0f));
  ok &= Png(tex / "gp_map.png", 48, 32, MapIcon);
  ok &= Png(tex / "gp_scroll.png", 48, 32, ScrollFrame(0.0f));
  ok &= Png(tex / "gp_scroll_open.png", 48, 32, ScrollFrame(1.0f));
  ok &= Png(tex / "gp_left.png", 16, 32, PageArrow(false));
  ok &= Png(tex / "gp_right.png", 16, 32, PageArrow(true));

  // The panel's models.
  ok &= Png(tex / "gp_ring.png", 64, 48, Ring);
  ok &= Png(tex / "gp_hint_charge.png", 64, 40, Eye(false));
  ok &= Png(tex / "gp_skip_charge.png", 64, 40, Chevrons(false));
  ok &= Png(tex / "gp_cover.png", 8, 8, Cover);
  ok &= Png(tex / "gp_journal_sel.png", 48, 32, Glow(1.0f, 0.9f, 0.5f));
  ok &= Png(tex / "gp_hole.png", 200, 150, Hole);
  ok &= Png(tex / "gp_strip.png", 64, 4, [](float, float, uint8_t* p) { Set(p, 0.75f, 0.1f, 0.1f, 1.0f); });
  ok &= Png(tex / "gp_black.png", 8, 8, [](float, float, uint8_t* p) { Set(p, 0, 0, 0, 1); });
  std::vector<SQuad> gp = {
      // The dimmer the scenes fade with, over the whole layout.
      {"Alpha_ekran", 0, 0, 1600, 1200, T + "gp_black.png", "MT_ALPHA", 50},
      {"Dirka", 0, 0, 1600, 1200, T + "gp_hole.png", "MT_ALPHA", 250},
      // Hint and skip: the frame, the charging face and its cover.
      {"B_hint_dis", 430, -340, 104, 76, T + "gp_ring.png", "MT_ALPHA", 1},
      {"B_hint_def", 430, -340, 80, 50, T + "gp_hint_charge.png", "MT_ALPHA", 2},
      {"Alpha_hint", 430, -340, 80, 50, T + "gp_cover.png", "MT_ALPHA", 3},
      {"B_skip_dis", 430, -340, 104, 76, T + "gp_ring.png", "MT_ALPHA", 1},
      {"B_skip_def", 430, -340, 80, 50, T + "gp_skip_charge.png", "MT_ALPHA", 2},
      {"Alpha_skip", 430, -340, 80, 50, T + "gp_cover.png", "MT_ALPHA", 3},
      {"B_dnevnikClose_sel", -440, -310, 96, 56, T + "gp_journal_sel.png", "MT_ALPHA", 4},
  };
  // The journal opening and the library scroll unrolling, frame by frame.
  for (int k = 1; k <= 34; ++k) {
    const std::string picture = "gp_book_" + Two(k) + ".png";
    ok &= Png(tex / picture, 48, 32, BookFrame(static_cast<float>(k - 1) / 33.0f));
    gp.push_back({"O_DnevnikAnim_" + Two(k), -440, -310, 80, 40, T + picture, "MT_ALPHA", 5});
  }
  for (int k = 1; k <= 11; ++k) {
    const std::string picture = "gp_scroll_" + Two(k) + ".png";
    ok &= Png(tex / picture, 48, 32, ScrollFrame(static_cast<float>(k - 1) / 10.0f));
    gp.push_back({"O_svitok_" + Two(k), -350, -360, 60, 40, T + picture, "MT_ALPHA", 5});
  }
  // The cross-out strip grows from its start along x: its node lies at the
  // strip's left end, 128 units long and 8 high.
  SQuad strip{"poloska_hog", 0, 0, 128, 8, T + "gp_strip.png", "MT_ALPHA", 0};
  strip.ox = 64;
  gp.push_back(strip);
  ok &= Write(models / "Q_GP.qvxm", BuildQuads(gp));

  // Pick areas: the bar (and the strip above it the pointer brings the
  // panel up with), the hint button, the two side pieces; the way back out
  // of a scene whose exit lies low on the screen.
  ok &= Write(models / "Q_GP.qvxt", BuildQuads({
                                        Placed("Kursor_panel_02_T", 0, -337, 1024, 94),
                                        Placed("Kursor_panel_03_T", 430, -330, 120, 110),
                                        {"Kursor_panel_01left_T", -460, -337, 110, 94, "", "", 0},
                                        {"Kursor_panel_01right_T", 460, -337, 110, 94, "", "", 0},
                                        {"B_portal_T", 0, -250, 160, 60, "", "", 0},
                                    }));

  // The morph overlay, the collection plaque and its close area.
  ok &= Png(tex / "gp_morph.png", 64, 64, Swirl);
  ok &= Write(models / "morfing_effect.qvxm",
              BuildQuads({{"A_morfEffectOverlay", 0, 0, 200, 200, T + "gp_morph.png", "MT_ALPHA", 0}}));
  ok &= Png(tex / "gp_plaque.png", 130, 55, Plaque);
  // The plaque stands inside the panel's 1024-wide frame (the panel moves it
  // left with a wider layout), as its labels in GamePanel.xml do. Like the
  // dialog bars below, it is drawn through the scene's camera, so it keeps
  // close to the scene's plane: high above it, the view would magnify it off
  // the screen.
  ok &= Write(models / "ghost_window.qvxm",
              BuildQuads({{"ghost_window_back", -360, 185, 260, 110, T + "gp_plaque.png", "MT_ALPHA", 12}}));
  ok &= Write(models / "ghost_window.qvxt", BuildQuads({{"Close_window_T", -360, 185, 260, 110, "", "", 12}}));

  // The dialog bars above and below the picture, 30 units high: the panel
  // moves them 29 units out, so that they rest on the screen's edges and
  // leave a speaker high in the scene in view; the scene-clip darkening of
  // the same file stays as it was.
  ok &= Write(models / "Rolik_interface.qvxm",
              BuildQuads({{"Rolik_zatemnenie", 0, 0, 1600, 1200, T + "demo_border.png", "MT_ALPHA", 60},
                          {"Rolik_interface_01", 0, 340, 1600, 30, T + "gp_black.png", "MT_ALPHA", 12},
                          {"Rolik_interface_02", 0, -340, 1600, 30, T + "gp_black.png", "MT_ALPHA", 12}}));

  // The portal arrow's looks, for the game cursor and the system one.
  ok &= Tga(tex / "Strelki.tga", 32, 32, PortalArrow(false));
  ok &= Tga(tex / "Strelki_system.tga", 32, 32, PortalArrow(true));

  // The arrow from a tip's box to what it talks about: the model turns about
  // its tip, which lies on the model's origin, and reaches along +x towards
  // the box.
  ok &= Png(tex / "hint_arrow.png", 128, 32, MessageArrow);
  ok &= Write(models / "hint_arrow.qvxm",
              BuildQuads({{"hint_arrow", 0, 0, 80, 24, T + "hint_arrow.png", "MT_ALPHA", 0, 40, 0}}));

  // Cursor shapes the panel selects by name.
  const fs::path cursors = root / "Data" / "Cursors";
  ok &= Png(cursors / "cur_shesternya.png", 32, 32, Gear);
  ok &= Png(cursors / "cur_glaz.png", 32, 32, EyeCursor);
  ok &= Png(cursors / "cur_lupa.png", 32, 32, Lens);
  ok &= AddCursors(cursors / "Cursors.xml");

  // Glows and sparkles: the hint flights, the ready glow and flash of the
  // hint and skip buttons, the journal's glow.
  ok &= Png(tex / "gp_spark.png", 16, 16, Glow(1.0f, 0.95f, 0.7f));
  const fs::path particles = root / "Data" / "Particles";
  auto effect = [&](const std::string& name, float duration, const std::string& emiter) {
    ok &= Write(particles / (name + ".xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Effect Duration=\"" +
                                                 Num(duration) + "\">\n  " + emiter + "\n</Effect>\n");
  };
  const std::string spark = "Texture=\"gp_spark.png\" RenderSeting=\"MT_ALPHA\"";
  effect("HINT", 0,
         "<Emiter Name=\"gp_trail\" " + spark +
             " Rate=\"40\" Count=\"2\" LifeMin=\"0.3\" LifeMax=\"0.6\" SpeedMin=\"5\" SpeedMax=\"25\""
             " SizeStart=\"26\" SizeEnd=\"4\" ColorStart=\"FFFFF0A0\" ColorEnd=\"00FFC040\"/>");
  effect("Q_GP_hintEffect", 0,
         "<Emiter Name=\"gp_ready\" " + spark +
             " Rate=\"10\" Count=\"1\" LifeMin=\"0.6\" LifeMax=\"1.2\" SpeedMin=\"5\" SpeedMax=\"20\" Radius=\"30\""
             " SizeStart=\"20\" SizeEnd=\"2\" Offset=\"430 0 -340\"/>");
  effect("Q_GP_hintVspishka", 0.6f,
         "<Emiter Name=\"gp_flash\" " + spark +
             " Once=\"1\" Count=\"1\" LifeMin=\"0.5\" LifeMax=\"0.5\" SizeStart=\"40\" SizeEnd=\"160\""
             " ColorStart=\"FFFFFFFF\" ColorEnd=\"00FFFFC0\" Offset=\"430 0 -340\"/>");
  effect("Q_GP_effectSvechiHint", 0,
         "<Emiter Name=\"gp_candles\" " + spark +
             " Rate=\"6\" Count=\"1\" LifeMin=\"0.5\" LifeMax=\"0.9\" SpeedMin=\"10\" SpeedMax=\"25\""
             " Direction=\"0 0 1\" Spread=\"0.3\" SizeStart=\"14\" SizeEnd=\"2\" Offset=\"430 0 -300\"/>");
  effect("Q_GP_effectSvechiPoBokam", 0,
         "<Emiter Name=\"gp_side_candles\" " + spark +
             " Rate=\"3\" Count=\"1\" LifeMin=\"0.5\" LifeMax=\"0.9\" SpeedMin=\"8\" SpeedMax=\"20\""
             " Direction=\"0 0 1\" Spread=\"0.3\" SizeStart=\"12\" SizeEnd=\"2\" Offset=\"-460 0 -300\"/>");
  effect("Q_GP_glazaVspishka", 0,
         "<Emiter Name=\"gp_eyes\" " + spark +
             " Rate=\"2\" Count=\"1\" LifeMin=\"0.4\" LifeMax=\"0.4\" SizeStart=\"30\" SizeEnd=\"10\""
             " Offset=\"430 0 -340\"/>");
  effect("Q_GP_svechiHintOff", 1.0f,
         "<Emiter Name=\"gp_smoke\" " + spark +
             " Once=\"1\" Count=\"6\" LifeMin=\"0.6\" LifeMax=\"1.0\" SpeedMin=\"10\" SpeedMax=\"30\""
             " Direction=\"0 0 1\" Spread=\"0.5\" SizeStart=\"16\" SizeEnd=\"30\" ColorStart=\"A0A0A0A0\""
             " ColorEnd=\"00606060\" Offset=\"430 0 -300\"/>");
  effect("Q_GP_dnevnikEffect", 0,
         "<Emiter Name=\"gp_journal_glow\" " + spark +
             " Rate=\"12\" Count=\"1\" LifeMin=\"0.5\" LifeMax=\"1.0\" SpeedMin=\"10\" SpeedMax=\"30\" Radius=\"30\""
             " SizeStart=\"18\" SizeEnd=\"2\" Offset=\"-440 0 -310\"/>");
  return ok;
}
