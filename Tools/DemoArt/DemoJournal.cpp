// Paints the demo's map, journal and library art. Coordinates are the 2D
// layout's: x right, z up, 1280 x 960 centred on 0.
#include "DemoJournal.h"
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
#include <tuple>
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

[[maybe_unused]] bool Jpg(const fs::path& file, int w, int h, const Painter& paint) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const auto px = Pixels(w, h, paint);
  return stbi_write_jpg(file.string().c_str(), w, h, 4, px.data(), 85) != 0;
}

[[maybe_unused]] bool Tga(const fs::path& file, int w, int h, const Painter& paint) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const auto px = Pixels(w, h, paint);
  return stbi_write_tga(file.string().c_str(), w, h, 4, px.data()) != 0;
}

uint8_t C(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
void Set(uint8_t* p, float r, float g, float b, float a) { p[0] = C(r), p[1] = C(g), p[2] = C(b), p[3] = C(a); }

// Parchment with a faint grid; "tone" shifts it towards brown.
Painter Parchment(float tone) {
  return [tone](float u, float v, uint8_t* p) {
    const float grain = 0.04f * std::sin(u * 97.0f) * std::sin(v * 61.0f);
    const bool line = std::fmod(u * 12.0f, 1.0f) < 0.03f || std::fmod(v * 9.0f, 1.0f) < 0.03f;
    const float base = 0.85f - 0.2f * tone + grain - (line ? 0.08f : 0.0f);
    Set(p, base, base * 0.88f, base * 0.62f, 1.0f);
  };
}

Painter Disc(float r, float g, float b) {
  return [r, g, b](float u, float v, uint8_t* p) {
    const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
    Set(p, r, g, b, d < 1.0f ? 1.0f - 0.3f * d : 0.0f);
  };
}

}  // namespace

bool WriteDemoJournal(const std::string& demoFolder) {
  const fs::path root(demoFolder);
  const fs::path tex = root / "Data" / "Textures";
  const fs::path models = root / "Data" / "Models";
  const std::string T = "Data/Textures/";
  bool ok = true;

  // The maps: the chapter's three levels on the main map, the gallery's
  // halls on the bonus part's own map, each marker with its name under it.
  struct SPlace {
    const char* name;
    float x, z;
    const char* title;
  };
  const std::vector<SPlace> mainPlaces = {{"Back_1", -100, 20, "The hall"},
                                          {"Back_Library", -300, 200, "The library"},
                                          {"Back_Garden", 260, -80, "The garden"}};
  // The halls in the order of their arches, in rows that wind back and
  // forth, so each hall stands next to the ones its arches lead to.
  const std::vector<SPlace> hallPlaces = {
      {"Back_Gallery_1", -360, 210, "Gallery hall 1"}, {"Back_Gallery_2", -120, 210, "Gallery hall 2"},
      {"Back_Gallery_3", 120, 210, "Gallery hall 3"},  {"Back_Gallery_4", 360, 210, "Gallery hall 4"},
      {"Back_Gallery_5", 360, 40, "Gallery hall 5"},   {"Back_Gallery_6", 120, 40, "Gallery hall 6"},
      {"Back_Gallery_7", -120, 40, "Gallery hall 7"},  {"Back_Gallery_8", -360, 40, "Gallery hall 8"},
      {"Back_Gallery_9", -360, -130, "Gallery hall 9"}};
  // A map's backdrops carry its places' names, painted at full size so
  // they stay sharp; dark letters ringed with light parchment read on the
  // grid lines too. The wide backdrop is drawn over the narrow one, so both
  // carry them.
  constexpr int kNameW = 260, kNameH = 44;
  const auto namedMap = [&](const fs::path& file, int w, int h, float tone, const std::vector<SPlace>& places) {
    std::vector<std::vector<uint8_t>> names;
    for (const SPlace& place : places)
      names.push_back(demoart::LetteringRgba(place.title, kNameW, kNameH, 32, {70, 40, 15}, {250, 238, 210}, 3));
    const Painter parchment = Parchment(tone);
    return Png(file, w, h, [&](float u, float v, uint8_t* p) {
      parchment(u, v, p);
      const int x = static_cast<int>(u * static_cast<float>(w)), y = static_cast<int>(v * static_cast<float>(h));
      for (size_t i = 0; i < names.size(); ++i) {
        const int lx = x - (static_cast<int>(places[i].x) + w / 2 - kNameW / 2);
        const int ly = y - (h / 2 - (static_cast<int>(places[i].z) - 62) - kNameH / 2);
        if (lx < 0 || ly < 0 || lx >= kNameW || ly >= kNameH) continue;
        const uint8_t* s = &names[i][(static_cast<size_t>(ly) * kNameW + static_cast<size_t>(lx)) * 4];
        const float a = static_cast<float>(s[3]) / 255.0f;
        for (int c = 0; c < 3; ++c)
          p[c] = static_cast<uint8_t>(static_cast<float>(p[c]) * (1.0f - a) + static_cast<float>(s[c]) * a + 0.5f);
      }
    });
  };
  ok &= namedMap(tex / "map_back.png", 1024, 768, 0.0f, mainPlaces);
  ok &= namedMap(tex / "map_wide_named.png", 1280, 768, 0.3f, mainPlaces);
  ok &= namedMap(tex / "map_bonus_back.png", 1024, 768, 0.0f, hallPlaces);
  ok &= namedMap(tex / "map_bonus_wide_named.png", 1280, 768, 0.3f, hallPlaces);
  ok &= Png(tex / "map_wide.png", 32, 32, Parchment(0.3f));
  // The paths between the places and the legend's two markers (the current
  // place, orange; a place with something to do, green) left of their words.
  ok &= Png(tex / "map_signs.png", 512, 384, [](float u, float v, uint8_t* p) {
    const float x = u * 1024.0f - 512.0f, z = 384.0f - v * 768.0f;
    for (const auto& [mz, r, g, b] : {std::tuple{295.0f, 1.0f, 0.6f, 0.1f}, std::tuple{260.0f, 0.2f, 0.75f, 0.3f}}) {
      const float d = std::hypot(x + 75.0f, z - mz);
      if (d < 11.0f) return Set(p, r, g, b, 1.0f);
      if (d < 13.0f) return Set(p, 0.3f, 0.2f, 0.1f, 1.0f);
    }
    // The path winds through the band free of the places' names on both
    // maps, under the middle row and over the last.
    const float path = std::fabs(v - 0.6f - 0.015f * std::sin(u * 6.0f));
    Set(p, 0.45f, 0.3f, 0.15f, path < 0.01f ? 0.8f : 0.0f);
  });
  // The place's name plate: one rounded dark plate with a light rim; its
  // end pieces and masks are left clear, so the plate reads as one.
  ok &= Png(tex / "map_name_plate.png", 128, 24, [](float u, float v, uint8_t* p) {
    const float dx = std::max(0.0f, std::fabs(u - 0.5f) * 2.0f - 0.9f) / 0.1f;
    const float dy = std::fabs(v - 0.5f) * 2.0f;
    const float d = std::hypot(dx, dy);
    if (d > 1.0f) return Set(p, 0, 0, 0, 0);
    if (d > 0.8f) return Set(p, 0.85f, 0.72f, 0.45f, 1.0f);
    Set(p, 0.22f, 0.15f, 0.08f, 0.92f);
  });
  ok &= Png(tex / "map_clear.png", 4, 4, [](float, float, uint8_t* p) { Set(p, 0, 0, 0, 0); });
  ok &= Png(tex / "map_grey.png", 32, 32, Disc(0.5f, 0.5f, 0.5f));
  ok &= Png(tex / "map_orange.png", 32, 32, Disc(1.0f, 0.6f, 0.1f));
  ok &= Png(tex / "map_green.png", 32, 32, Disc(0.2f, 0.8f, 0.3f));
  ok &= Png(tex / "map_plate.png", 64, 16,
            [](float, float v, uint8_t* p) { Set(p, 0.25f, 0.18f, 0.1f, std::fabs(v - 0.5f) < 0.4f ? 0.85f : 0.0f); });
  ok &= Png(tex / "map_tick.png", 16, 16, [](float u, float v, uint8_t* p) {
    Set(p, 0.2f, 0.5f, 0.1f, std::fabs(v - (1.0f - u)) < 0.2f ? 1.0f : 0.0f);
  });
  ok &= Png(tex / "back_arrow.png", 32, 32, [](float u, float v, uint8_t* p) {
    Set(p, 0.9f, 0.85f, 0.6f, std::fabs(v - 0.5f) < 0.5f - u * 0.5f ? 1.0f : 0.0f);
  });
  // The library's parchment with its way back painted where the back
  // area is clicked (x -460, z 330 of its 1024 x 768): a dark arrow to the
  // left on a brass disc.
  // The wide backdrop (1280 x 768) is drawn over the narrow one on a wide
  // layout, so both carry the sign.
  const auto libraryBack = [](float width) {
    return [width](float u, float v, uint8_t* p) {
      Parchment(0.6f)(u, v, p);
      const float x = (u - 0.5f) * width, z = 384.0f - v * 768.0f;
      const float dx = x + 460.0f, dz = z - 330.0f;
      const float d = std::hypot(dx, dz);
      if (d > 28.0f) return;
      const bool arrow = dx > -16.0f && dx < 14.0f && std::fabs(dz) < (dx + 16.0f) * 0.55f;
      if (arrow) return Set(p, 0.2f, 0.12f, 0.06f, 1.0f);
      if (d > 25.0f) return Set(p, 0.35f, 0.22f, 0.1f, 1.0f);
      Set(p, 0.8f, 0.62f, 0.3f, 1.0f);
    };
  };
  ok &= Png(tex / "library_back.png", 512, 384, libraryBack(1024.0f));
  // The scroll window's own plain parchment (the map's carries the places' names).
  ok &= Png(tex / "scroll_back.png", 256, 208, Parchment(0.3f));
  ok &= Png(tex / "library_wide.png", 640, 384, libraryBack(1280.0f));
  // The journal's pages carry white text: a deep brown parchment keeps it readable.
  ok &= Png(tex / "journal_back.png", 256, 192, Parchment(2.7f));
  ok &= Png(tex / "scroll_small.png", 32, 64, [](float u, float v, uint8_t* p) {
    const bool roll = v < 0.12f || v > 0.88f;
    Set(p, roll ? 0.6f : 0.9f, roll ? 0.45f : 0.85f, roll ? 0.3f : 0.65f, std::fabs(u - 0.5f) < 0.4f ? 1.0f : 0.0f);
  });
  ok &= Png(tex / "scroll_glow.png", 32, 64, Disc(1.0f, 0.9f, 0.5f));
  ok &= Png(tex / "dimmer.png", 8, 8, [](float, float, uint8_t* p) { Set(p, 0, 0, 0, 0.6f); });
  ok &= Png(tex / "scroll_picture1.png", 128, 96, [](float u, float v, uint8_t* p) {
    const bool tower = std::fabs(u - 0.5f) < 0.08f && v > 0.3f;
    Set(p, tower ? 0.3f : 0.6f + 0.3f * v, tower ? 0.25f : 0.7f, tower ? 0.2f : 0.9f - 0.4f * v, 1.0f);
  });

  // The map's pieces and the places' markers.
  std::vector<SQuad> map = {
      {"S_Back", 0, 0, 1024, 768, T + "map_back.png", "MT_BACK", 0},
      {"WS_Back", 0, 0, 1280, 768, T + "map_wide_named.png", "MT_BACK", -1},
      {"Znachki", 0, 0, 1024, 768, T + "map_signs.png", "MT_ALPHA", 1},
      {"Alpha_sprava", 0, 0, 24, 32, T + "map_clear.png", "MT_ALPHA", 5},
      {"Alpha_sleva", 0, 0, 24, 32, T + "map_clear.png", "MT_ALPHA", 5},
      {"Lokaciya_grey", 0, 0, 48, 48, T + "map_grey.png", "MT_ALPHA", 2},
      {"Lokaciya_orange", 0, 0, 56, 56, T + "map_orange.png", "MT_ALPHA", 3},
      {"Lokaciya_orange2", 0, 0, 40, 40, T + "map_green.png", "MT_ALPHA", 4},
      {"Lokaciya_green", 0, 0, 56, 56, T + "map_green.png", "MT_ALPHA", 3},
      {"Galka_deystviya", -75, 330, 24, 24, T + "map_tick.png", "MT_ALPHA", 2},
      {"PO_mapBack", 0, 0, 48, 48, T + "back_arrow.png", "MT_ALPHA", 6},
      {"Lokaciya_name_back", 0, 0, 200, 36, T + "map_name_plate.png", "MT_ALPHA", 5},
      {"Lokaciya_name_right", 0, 0, 12, 32, T + "map_clear.png", "MT_ALPHA", 5},
      {"Lokaciya_name_left", 0, 0, 12, 32, T + "map_clear.png", "MT_ALPHA", 5},
  };
  std::vector<SQuad> mapClicks = {{"PokazivatDeystviya_T", -75, 330, 32, 32, "", "", 0},
                                  {"TPO_mapBack", -460, 330, 60, 60, "", "", 0}};
  // The bonus part's map: its own named parchment, its task marker and
  // toggle, and the halls' markers.
  std::vector<SQuad> bonusMap = {map[0], map[1], map[9]};
  bonusMap[0].texture = T + "map_bonus_back.png";
  bonusMap[1].texture = T + "map_bonus_wide_named.png";
  std::vector<SQuad> bonusClicks = {mapClicks[0]};
  const auto addPlaces = [&](const std::vector<SPlace>& places, std::vector<SQuad>& quads, std::vector<SQuad>& clicks) {
    for (const SPlace& place : places) {
      quads.push_back(
          {std::string(place.name) + "_viz", place.x, place.z, 80, 80, T + "scroll_glow.png", "MT_ALPHA", 1});
      clicks.push_back({std::string(place.name) + "_T", place.x, place.z, 70, 70, "", "", 0});
    }
  };
  addPlaces(mainPlaces, map, mapClicks);
  addPlaces(hallPlaces, bonusMap, bonusClicks);
  ok &= Write(models / "Q_map.QVXM", BuildQuads(map));
  ok &= Write(models / "Q_map.QVXT", BuildQuads(mapClicks));
  ok &= Write(models / "Q_mapQJ.QVXM", BuildQuads(bonusMap));
  ok &= Write(models / "Q_mapQJ.QVXT", BuildQuads(bonusClicks));

  // The journal's back arrow.
  ok &= Write(models / "Q_dnevnik.QVXM",
              BuildQuads({{"PO_dnevnikBack", 0, 0, 48, 48, T + "back_arrow.png", "MT_ALPHA", 6}}));
  ok &= Write(models / "Q_dnevnik.QVXT", BuildQuads({{"TPO_dnevnikBack", -460, 330, 60, 60, "", "", 0}}));

  // The library: backdrop, fifteen scrolls on three shelves, the window's dimmer.
  std::vector<SQuad> library = {
      {"S_Back", 0, 0, 1024, 768, T + "library_back.png", "MT_BACK", 0},
      {"WS_Back", 0, 0, 1280, 768, T + "library_wide.png", "MT_BACK", -1},
      // The exit cursor shown over the back area; the library never draws it.
      {"PO_libraryBack", -460, 330, 48, 48, T + "back_arrow.png", "MT_ALPHA", 6},
      {"S_zatemnyalka", 0, 0, 1600, 960, T + "dimmer.png", "MT_ALPHA", 7},
  };
  std::vector<SQuad> libraryClicks = {{"TPO_libraryBack", -460, 330, 60, 60, "", "", 0}};
  for (int k = 1; k <= 15; ++k) {
    const float x = -320.0f + 160.0f * static_cast<float>((k - 1) % 5);
    const float z = 200.0f - 180.0f * static_cast<float>((k - 1) / 5);
    const std::string n = std::to_string(k);
    library.push_back({"S_svitokSmall" + n + "_def", x, z, 48, 96, T + "scroll_small.png", "MT_ALPHA", 2});
    library.push_back({"S_svitokSmall" + n + "_sel", x, z, 64, 112, T + "scroll_glow.png", "MT_ALPHA", 1});
    libraryClicks.push_back({"Svitok" + n + "_T", x, z, 60, 110, "", "", 0});
  }
  ok &= Write(models / "Q_library.QVXM", BuildQuads(library));
  ok &= Write(models / "Q_library.QVXT", BuildQuads(libraryClicks));
  return ok;
}
