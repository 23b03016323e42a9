// Paints the two particle textures the engine's emitters use when a scene
// names none: soft glints that fade to nothing at their edges, so a cluster
// of particles reads as a shimmer and never as a row of squares. Colour and
// alpha fall off together, which keeps them soft under both the additive and
// the alpha-blended particle settings.
#include "DemoGlints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

namespace fs = std::filesystem;

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A glint of the given size: a round glow of radius "glow" (0..0.5 of the
// side) and, with "rays" above 0, four thin rays of that strength.
bool Glint(const fs::path& file, int size, float glow, float rays, float r, float g, float b) {
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) / size - 0.5f, v = (y + 0.5f) / size - 0.5f;
      const float d = std::hypot(u, v);
      // Nothing at all at the border: a particle's quad leaves no edge.
      const float edge = std::clamp((0.5f - d) / 0.08f, 0.0f, 1.0f);
      float a = std::exp(-(d * d) / (2.0f * glow * glow));
      if (rays > 0.0f) {
        const float thin = 0.018f;
        const float ray = std::exp(-(u * u) / (thin * thin)) + std::exp(-(v * v) / (thin * thin));
        a = std::max(a, rays * ray * std::max(0.0f, 1.0f - d / 0.5f));
      }
      a *= edge;
      uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
      // A hot white core going to the glint's colour outwards.
      const float core = std::exp(-(d * d) / (2.0f * 0.04f * 0.04f));
      p[0] = Byte((r + (1.0f - r) * core) * a);
      p[1] = Byte((g + (1.0f - g) * core) * a);
      p[2] = Byte((b + (1.0f - b) * core) * a);
      p[3] = Byte(a);
    }
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  return stbi_write_tga(file.string().c_str(), size, size, 4, px.data()) != 0;
}

bool Effect(const fs::path& file, const std::string& emiters) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Effect Duration=\"0\">\n" << emiters << "</Effect>\n";
  return static_cast<bool>(out);
}

// A candle's flicker: a few soft sparks rising slowly from a place.
std::string Candle(const char* name, int x, int z) {
  return std::string("  <Emiter Name=\"") + name +
         "\" Texture=\"E_part_01.tga\" RenderSeting=\"MT_ALPHA\" LifeMin=\"0.6\" LifeMax=\"1.2\" Rate=\"5\" "
         "Count=\"1\" SpeedMin=\"8\" SpeedMax=\"20\" SizeStart=\"26\" SizeEnd=\"6\" Offset=\"" +
         std::to_string(x) + " 0 " + std::to_string(z) + "\"/>\n";
}

}  // namespace

bool WriteDemoGlints(const std::string& demoFolder) {
  const fs::path tex = fs::path(demoFolder) / "Data" / "Textures";
  bool ok = true;
  // The glint over a place that can be clicked: a small warm star.
  ok &= Glint(tex / "A_ZonaBlesk.tga", 64, 0.09f, 0.8f, 1.0f, 0.85f, 0.5f);
  // The sparkle of a take: a round golden spark.
  ok &= Glint(tex / "E_part_01.tga", 32, 0.14f, 0.0f, 1.0f, 0.8f, 0.35f);

  // The journal's and the map's candles in their lower corners, and the
  // glint on the map's actions toggle (in its legend).
  const fs::path particles = fs::path(demoFolder) / "Data" / "Particles";
  ok &= Effect(particles / "Q_dnevnikSvechi.xml", Candle("dn_candle_l", -470, -250) + Candle("dn_candle_r", 470, -250));
  ok &= Effect(particles / "Q_mapSvechi.xml", Candle("map_candle_l", -480, -250) + Candle("map_candle_r", 480, -250));
  ok &= Effect(particles / "Q_mapDeystviya.xml",
               "  <Emiter Name=\"map_action\" Texture=\"A_ZonaBlesk.tga\" RenderSeting=\"MT_ALPHA\" LifeMin=\"0.8\" "
               "LifeMax=\"1.4\" Rate=\"2\" Count=\"1\" SpeedMin=\"0\" SpeedMax=\"4\" SizeStart=\"12\" "
               "SizeEnd=\"36\" Offset=\"-75 0 330\"/>\n");
  return ok;
}
