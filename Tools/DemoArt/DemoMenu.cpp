// Paints the demo's menu art. Coordinates are the 2D layout's: x right, z up,
// 1280 x 960 centred on 0.
#include "DemoMenu.h"
#include "DemoGltf.h"
#include "DemoLettering.h"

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
using demoart::Base64;
using demoart::BuildQuads;
using demoart::Num;
using demoart::Painter;
using demoart::Pixels;
using demoart::Png;
using demoart::SQuad;
using demoart::Write;

bool Jpg(const fs::path& file, int w, int h, const Painter& paint) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const auto px = Pixels(w, h, paint);
  return stbi_write_jpg(file.string().c_str(), w, h, 4, px.data(), 85) != 0;
}

bool Tga(const fs::path& file, int w, int h, const Painter& paint) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const auto px = Pixels(w, h, paint);
  return stbi_write_tga(file.string().c_str(), w, h, 4, px.data()) != 0;
}

uint8_t C(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
void Set(uint8_t* p, float r, float g, float b, float a) { p[0] = C(r), p[1] = C(g), p[2] = C(b), p[3] = C(a); }

// A landscape at dusk: sky gradient, hills, a moon; "hue" shifts its colours.
Painter Landscape(float hue) {
  return [hue](float u, float v, uint8_t* p) {
    const float hill = 0.62f + 0.08f * std::sin(u * 9.0f + hue * 3.0f) + 0.05f * std::sin(u * 23.0f);
    const float moon = std::hypot(u - 0.72f, v - 0.25f);
    if (moon < 0.07f) return Set(p, 1.0f, 0.95f, 0.75f, 1.0f);
    if (v > hill) return Set(p, 0.12f + 0.1f * hue, 0.18f, 0.1f + 0.05f * hue, 1.0f);
    Set(p, 0.2f + 0.5f * v + 0.2f * hue, 0.15f + 0.3f * v, 0.45f - 0.2f * v + 0.3f * (1.0f - hue), 1.0f);
  };
}

}  // namespace

bool WriteDemoMenu(const std::string& demoFolder) {
  const fs::path root(demoFolder);
  const fs::path tex = root / "Data" / "Textures";
  const fs::path models = root / "Data" / "Models";
  bool ok = true;

  // Textures of the menu.
  ok &= Png(tex / "mm_back.png", 256, 192, Landscape(0.2f));
  // The same landscape carried on to a wide screen's sides (1600 of 1280).
  ok &= Png(tex / "mm_back_wide.png", 320, 192,
            [](float u, float v, uint8_t* p) { Landscape(0.2f)(u * 1.25f - 0.125f, v, p); });
  // The title's glint: a faint, narrow slanted sheen that the menu slides
  // across the title; soft on every side so it never shows as a box.
  ok &= Png(tex / "mm_glint.png", 256, 96, [](float u, float v, uint8_t* p) {
    const float across = (u - 0.5f + (v - 0.5f) * 0.25f) / 0.05f;
    const float band = std::max(0.0f, 1.0f - std::fabs(v - 0.5f) / 0.3f);
    Set(p, 1.0f, 0.97f, 0.85f, 0.45f * std::exp(-across * across) * band);
  });
  ok &= Tga(tex / "MM_Start_Screenline.tga", 64, 8, [](float u, float, uint8_t* p) {
    const float a = std::max(0.0f, 1.0f - std::fabs(u - 0.5f) * 8.0f);
    Set(p, 1, 1, 0.9f, a);
  });
  ok &= Png(tex / "mm_loader_frame.png", 64, 8, [](float u, float v, uint8_t* p) {
    const bool edge = u < 0.03f || u > 0.97f || v < 0.15f || v > 0.85f;
    Set(p, 0.8f, 0.7f, 0.5f, edge ? 1.0f : 0.0f);
  });
  ok &=
      Png(tex / "mm_loader_bar.png", 64, 8, [](float u, float, uint8_t* p) { Set(p, 0.9f, 0.6f + 0.3f * u, 0.2f, 1); });
  // The start screen's prompt, white on a dark ring.
  const std::vector<uint8_t> prompt =
      demoart::LetteringRgba("Click to start", 960, 120, 84, {255, 250, 235}, {20, 20, 35}, 4,
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  ok &= Png(tex / "mm_click.png", 960, 120, [&prompt](float u, float v, uint8_t* p) {
    const int x = std::clamp(static_cast<int>(u * 960.0f), 0, 959),
              y = std::clamp(static_cast<int>(v * 120.0f), 0, 119);
    const uint8_t* s = &prompt[(static_cast<size_t>(y) * 960 + static_cast<size_t>(x)) * 4];
    std::copy(s, s + 4, p);
  });
  // The name-entry form's backing: a dark slate with a light frame, so the
  // prompt's white letters and the edit box read over any landscape.
  ok &= Png(tex / "name_back.png", 250, 150, [](float u, float v, uint8_t* p) {
    const float edge = std::min(std::min(u, 1.0f - u) * 250.0f, std::min(v, 1.0f - v) * 150.0f);
    if (edge < 3.0f) return Set(p, 0.85f, 0.72f, 0.45f, 1.0f);
    const float shade = 0.14f + 0.05f * (1.0f - v);
    Set(p, shade, shade * 0.95f, shade * 1.25f, 0.92f);
  });
  // The two chains the button panel hangs from, one above each of its top
  // corners, in one picture of the chains' quad (244 x 220 units): iron
  // links, a ring seen from the front and one seen edge-on by turns, and
  // nothing between the chains, so the sky shows there.
  ok &= Png(tex / "mm_chain.png", 244, 220, [](float u, float v, uint8_t* p) {
    const float x = u * 244.0f, z = v * 220.0f;
    const float dx = std::min(std::fabs(x - 12.0f), std::fabs(x - 232.0f));
    const float period = 26.0f, local = std::fmod(z, period) - period * 0.5f;
    const bool front = static_cast<int>(z / period) % 2 == 0;
    float metal = 0.0f;
    if (front) {
      // A ring: an ellipse 9 wide and 13 high, 3 thick.
      const float r = std::hypot(dx / 9.0f, local / 13.0f);
      if (r > 0.7f && r < 1.0f) metal = 1.0f - std::fabs(r - 0.85f) * 4.0f;
    } else if (dx < 2.5f && std::fabs(local) < 14.0f) {
      metal = 1.0f - dx / 4.0f;
    }
    if (metal <= 0.0f) return Set(p, 0.3f, 0.28f, 0.25f, 0.0f);
    const float shade = 0.28f + 0.3f * metal;
    Set(p, shade, shade * 0.94f, shade * 0.86f, 1.0f);
  });
  ok &= Png(tex / "mm_leaf.png", 32, 24, [](float u, float v, uint8_t* p) {
    const float d = std::pow((u - 0.5f) * 2.0f, 2.0f) + std::pow((v - 0.5f) * 3.0f, 2.0f);
    Set(p, 0.8f, 0.45f + 0.2f * u, 0.1f, d < 1.0f ? 1.0f : 0.0f);
  });
  // A ray fades out at both ends: it is drawn as an overlay too, whose
  // sampling wraps, and a bright top row would then edge its foot.
  ok &= Png(tex / "mm_ray.png", 32, 128, [](float u, float v, uint8_t* p) {
    const float ends = std::min(1.0f, v * 16.0f) * (1.0f - v);
    Set(p, 1, 0.95f, 0.8f, std::max(0.0f, 1.0f - std::fabs(u - 0.5f) * 3.0f) * ends);
  });
  ok &= Png(tex / "mm_spark.png", 16, 16, [](float u, float v, uint8_t* p) {
    Set(p, 1, 0.85f, 0.5f, std::max(0.0f, 1.0f - std::hypot(u - 0.5f, v - 0.5f) * 2.0f));
  });
  ok &= Png(tex / "extras_frame.png", 32, 24, [](float u, float v, uint8_t* p) {
    const bool edge = u < 0.06f || u > 0.94f || v < 0.08f || v > 0.92f;
    Set(p, 0.85f, 0.75f, 0.5f, edge ? 1.0f : 0.25f);
  });
  for (int i = 0; i < 4; ++i) ok &= Png(tex / ("concept" + std::to_string(i) + ".png"), 160, 120, Landscape(i / 3.0f));
  for (int i = 1; i <= 3; ++i) ok &= Jpg(tex / ("scr00" + std::to_string(i) + ".jpg"), 160, 120, Landscape(0.3f * i));
  const fs::path walls = root / "DataLoc" / "Wallpapers";
  for (int i = 1; i <= 9; ++i) {
    ok &= Jpg(walls / ("Q_wallpaper" + std::to_string(i) + "_1024x768.jpg"), 128, 96, Landscape(i / 9.0f));
    ok &= Jpg(walls / ("Q_wallpaper" + std::to_string(i) + "_1280x800.jpg"), 128, 80, Landscape(i / 9.0f));
  }

  // The menu models. The start screen is the loading screen's last picture,
  // so its nodes are the loading screen's own (DemoLoading.cpp writes the
  // same file first; this one adds the menu's nodes to it).
  const std::string T = "Data/Textures/";
  std::vector<SQuad> mm = {
      {"S_startscreen", 0, 0, 1280, 960, T + "load_startscreen.png", "MT_BACK", 0},
      {"WS_startscreen", 0, 0, 1600, 960, T + "load_startscreen_wide.png", "MT_BACK", -1},
      {"S_startscreenBlur", 0, 0, 1280, 960, T + "load_startscreen_blur.png", "MT_ALPHA", 1},
      {"WS_startscreenBlur", 0, 0, 1600, 960, T + "load_startscreen_wide_blur.png", "MT_ALPHA", 0.5f},
      {"S_logo2QJ", 0, 260, 512, 128, T + "load_title.png", "MT_ALPHA", 2},
      {"S_loader_karkas", 0, -360, 520, 32, T + "load_frame.png", "MT_ALPHA", 3},
      // The bar's cover shrinks towards its right end as loading goes on,
      // uncovering the fill from the left.
      {"Alpha_loader_shkala", 256, -360, 512, 24, T + "load_overlay.png", "MT_ALPHA", 5, -256, 0},
      {"S_loader_shkala", 0, -360, 512, 24, T + "load_fill.png", "MT_ALPHA", 4},
      {"S_MM_Back", 0, 0, 1280, 960, T + "mm_back.png", "MT_BACK"},
      {"WS_MM_Back", 0, 0, 1600, 960, T + "mm_back_wide.png", "MT_BACK", -1},
      {"S_logo2BlikQJ", 0, 260, 512, 128, T + "mm_glint.png", "MT_ALPHA", 2},
      {"S_textClick", 0, -300, 480, 60, T + "mm_click.png", "MT_ALPHA", 6},
      // The chains the button panel hangs from, above its top corners: the
      // menu draws one of the two models, by how many extra buttons it shows.
      {"S_cepi1", 380, 390, 244, 220, T + "mm_chain.png", "MT_ALPHA"},
      {"S_cepi2", 380, 390, 244, 220, T + "mm_chain.png", "MT_ALPHA"},
      {"S_list1", 0, 0, 40, 30, T + "mm_leaf.png", "MT_ALPHA"},
      {"S_list2", 0, 0, 30, 24, T + "mm_leaf.png", "MT_ALPHA"},
      {"S_luch1", -420, 200, 260, 700, T + "mm_ray.png", "MT_ALPHA"},
      {"S_luch2", -120, 220, 200, 640, T + "mm_ray.png", "MT_ALPHA"},
  };
  ok &= Write(models / "Q_MM.QVXM", BuildQuads(mm));

  // The extras pictures: thumbnails in a grid, the big ones in the middle.
  std::vector<SQuad> ex, clicks;
  auto grid = [&](const std::string& prefix, int count, float top) {
    for (int i = 1; i <= count; ++i) {
      const float x = -480.0f + 160.0f * static_cast<float>((i - 1) % 7);
      const float z = top - 140.0f * static_cast<float>((i - 1) / 7);
      const std::string picture = T + "concept" + std::to_string(i % 4) + ".png";
      ex.push_back({prefix + std::to_string(i), x, z, 140, 105, picture, "MT_ALPHA"});
      ex.push_back({prefix + std::to_string(i) + "_big", 0, 0, 960, 720, picture, "MT_ALPHA"});
      clicks.push_back({prefix + std::to_string(i) + "_T", x, z, 140, 105, "", ""});
    }
  };
  grid("ST_concept", 13, 200);
  grid("ST_wallpaper", 9, 200);
  for (int i = 1; i <= 3; ++i) {
    const float x = -360.0f + 360.0f * static_cast<float>(i - 1);
    const std::string name = "Screen_small_0" + std::to_string(i);
    ex.push_back({name, x, -180, 240, 180, T + "extras_frame.png", "MT_ALPHA"});
    clicks.push_back({name + "_T", x, -180, 240, 180, "", ""});
  }
  ex.push_back({"Screen_big", 0, 0, 960, 720, T + "extras_frame.png", "MT_ALPHA"});
  ok &= Write(models / "Extras_window.QVXM", BuildQuads(ex));
  ok &= Write(models / "Extras_window.QVXT", BuildQuads(clicks));

  // The menu's particle effects: candle glows, glints, sparks and the
  // glow behind a button under the cursor.
  const fs::path particles = root / "Data" / "Particles";
  auto effect = [&](const char* name, const std::string& emiter) {
    ok &= Write(particles / (std::string(name) + ".xml"),
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Effect Duration=\"0\">\n  " + emiter + "\n</Effect>\n");
  };
  const std::string spark = "Texture=\"mm_spark.png\" RenderSeting=\"MT_ALPHA\" LifeMin=\"0.6\" LifeMax=\"1.4\"";
  effect("Q_MM_svechi", "<Emiter Name=\"mm_candles\" " + spark +
                            " Rate=\"6\" Count=\"1\" SpeedMin=\"10\" SpeedMax=\"30\" SizeStart=\"24\" SizeEnd=\"4\" "
                            "Offset=\"-480 0 -260\"/>");
  effect("Q_MM_bliki", "<Emiter Name=\"mm_glints\" " + spark +
                           " Rate=\"3\" Count=\"1\" SpeedMin=\"0\" SpeedMax=\"5\" SizeStart=\"10\" SizeEnd=\"30\" "
                           "Offset=\"-200 0 300\"/>");
  effect("Q_MM_iskri", "<Emiter Name=\"mm_sparks\" " + spark +
                           " Rate=\"8\" Count=\"1\" SpeedMin=\"40\" SpeedMax=\"90\" SizeStart=\"8\" SizeEnd=\"1\" "
                           "Offset=\"-480 0 -240\"/>");
  const char* buttons[][2] = {{"Q_MM_playButton", "200"},
                              {"Q_MM_optionsButton", "120"},
                              {"Q_MM_exitButton", "-40"},
                              {"Q_MM_changePlayerButton", "40"}};
  for (const auto& b : buttons)
    effect(
        b[0],
        std::string("<Emiter Name=\"mm_button\" ") + spark +
            " Rate=\"12\" Count=\"1\" SpeedMin=\"10\" SpeedMax=\"40\" SizeStart=\"16\" SizeEnd=\"2\" Offset=\"400 0 " +
            b[1] + "\"/>");
  effect("Q_playWindowButton", "<Emiter Name=\"play_sparkle\" " + spark +
                                   " Rate=\"10\" Count=\"1\" SpeedMin=\"20\" SpeedMax=\"60\" SizeStart=\"18\" "
                                   "SizeEnd=\"2\" Offset=\"150 0 0\"/>");
  return ok;
}
