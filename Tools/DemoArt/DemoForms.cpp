// Paints the looks of the menus' controls. Every dialog stands on a dark,
// opaque slate with a light frame, so its white words read over any picture
// behind it; the controls are light on that slate.
#include "DemoForms.h"

#include "DemoGltf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

namespace fs = std::filesystem;
using Painter = std::function<void(float u, float v, uint8_t* p)>;

uint8_t C(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
void Set(uint8_t* p, float r, float g, float b, float a) { p[0] = C(r), p[1] = C(g), p[2] = C(b), p[3] = C(a); }

bool Png(const fs::path& file, int w, int h, const Painter& paint) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) paint((x + 0.5f) / w, (y + 0.5f) / h, &px[(static_cast<size_t>(y) * w + x) * 4]);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  return stbi_write_png(file.string().c_str(), w, h, 4, px.data(), w * 4) != 0;
}

// A dark slate with a light frame "frame" pixels wide of a w x h picture.
Painter Slate(int w, int h, float frame) {
  return [w, h, frame](float u, float v, uint8_t* p) {
    const float edge = std::min(std::min(u, 1.0f - u) * w, std::min(v, 1.0f - v) * h);
    if (edge < frame) return Set(p, 0.85f, 0.72f, 0.45f, 1.0f);
    const float shade = 0.13f + 0.05f * (1.0f - v);
    Set(p, shade, shade * 0.95f, shade * 1.25f, 1.0f);
  };
}

// A rounded plate of a colour, fading out at its rim.
Painter Plate(float r, float g, float b, float alpha) {
  return [=](float u, float v, uint8_t* p) {
    const float dx = std::max(0.0f, std::fabs(u - 0.5f) * 2.0f - 0.8f) / 0.2f;
    const float dy = std::max(0.0f, std::fabs(v - 0.5f) * 2.0f - 0.6f) / 0.4f;
    const float d = std::hypot(dx, dy);
    Set(p, r, g, b, alpha * std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f));
  };
}

}  // namespace

bool WriteDemoForms(const std::string& demoFolder) {
  const fs::path tex = fs::path(demoFolder) / "Data" / "Textures";
  bool ok = true;
  ok &= Png(tex / "form_back.png", 256, 256, Slate(256, 256, 3.0f));
  // A warm glow behind a menu button's words under the pointer.
  ok &= Png(tex / "menu_button_sel.png", 128, 32, Plate(0.95f, 0.75f, 0.35f, 0.45f));
  // A button's plate and its lit look.
  ok &= Png(tex / "form_button.png", 128, 48, Plate(0.42f, 0.3f, 0.18f, 1.0f));
  ok &= Png(tex / "form_button_sel.png", 128, 48, Plate(0.62f, 0.45f, 0.24f, 1.0f));
  // A slider's groove and its knob.
  ok &= Png(tex / "opt_track.png", 128, 16, [](float u, float v, uint8_t* p) {
    const bool groove = std::fabs(v - 0.5f) < 0.22f && u > 0.02f && u < 0.98f;
    Set(p, 0.55f, 0.45f, 0.3f, groove ? 1.0f : 0.0f);
  });
  ok &= Png(tex / "opt_thumb.png", 32, 32, [](float u, float v, uint8_t* p) {
    const float d = std::hypot(u - 0.5f, v - 0.5f);
    const float light = 0.95f - d;
    Set(p, light, light * 0.85f, light * 0.55f, std::clamp((0.46f - d) * 20.0f, 0.0f, 1.0f));
  });
  // A check box, empty and ticked.
  const auto box = [](bool ticked) {
    return [ticked](float u, float v, uint8_t* p) {
      const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
      if (edge < 0.1f) return Set(p, 0.85f, 0.72f, 0.45f, 1.0f);
      const bool down = std::fabs(v - (0.55f + (u - 0.3f))) < 0.09f && u < 0.45f && u > 0.2f;
      const bool up = std::fabs(v - (0.7f - (u - 0.45f) * 1.2f)) < 0.09f && u >= 0.42f && u < 0.82f;
      const bool tick = ticked && (down || up);
      if (tick) return Set(p, 1.0f, 0.9f, 0.55f, 1.0f);
      Set(p, 0.08f, 0.07f, 0.1f, 1.0f);
    };
  };
  ok &= Png(tex / "opt_box.png", 32, 32, box(false));
  ok &= Png(tex / "opt_box_on.png", 32, 32, box(true));
  // The resolution arrows, pointing left and right.
  const auto arrow = [](bool right, float light) {
    return [right, light](float u, float v, uint8_t* p) {
      const float x = right ? u : 1.0f - u;
      const bool in = x > 0.2f && x < 0.8f && std::fabs(v - 0.5f) < 0.4f * (0.8f - x) / 0.6f;
      Set(p, light, light * 0.85f, light * 0.55f, in ? 1.0f : 0.0f);
    };
  };
  ok &= Png(tex / "opt_left.png", 32, 32, arrow(false, 0.85f));
  ok &= Png(tex / "opt_right.png", 32, 32, arrow(true, 0.85f));
  ok &= Png(tex / "opt_left_sel.png", 32, 32, arrow(false, 1.0f));
  ok &= Png(tex / "opt_right_sel.png", 32, 32, arrow(true, 1.0f));
  // The developer console's backdrop behind its one-line edit box.
  ok &= demoart::Write(fs::path(demoFolder) / "Data" / "Models" / "New_player_window.QVXM",
                       demoart::BuildQuads({{"Editbox", 0, 0, 420, 48, "Data/Textures/form_back.png", "MT_ALPHA"}}));
  return ok;
}
