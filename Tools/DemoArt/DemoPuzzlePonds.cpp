// The two coin ponds (Data/Level/Back_32_MG1.xml and Back_33_MG1.xml): a
// pond full of floating twigs, bark and dead leaves with ten gold coins in
// a row under ten of them, and a stone ledge above with ten empty coin
// slots. The first pond also floats green leaves and shows a coin's
// glimmer under each filled slot; the second, at dusk, floats feathers and
// a water lily. Each slot has a click mesh of its own (T_MonetaSlot_NN), the
// pond's water one (T_KrugiGranica), and the border is a point set
// round the water's edge.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DemoGallery.h"

namespace {

using demoart::Painter;
using demoart::SetRgba;

struct STwinArt {
  const char* scene;       // the models' file name
  const char* borderFile;  // the point set's file and node
  const char* borderSet;
  const char* coin;  // "%d"
  const char* coinArea;
  const char* place;       // "%02d"
  const char* reflection;  // or null
  int debris;
  float pondZ;  // the water's centre (x 0) and half sizes
  float pondA, pondB;
  float coinZ;  // the row of coins
  float ledgeZ;
  bool dusk;
};

const STwinArt kTwins[2] = {
    {"back_32_mg1", "P_B32MG1granicy.QVXP", "P_B32MG1granicy", "SF_B32Moneta%d", "TSF_B32Moneta%d",
     "S_MonetaPlace_%02d", "A_OtrajenieMonet_%02d", 57, -53, 470, 250, -60, 305, false},
    {"back_33_mg1", "Back_33_MG1.QVXP", "P_B33MG1granica", "SF_B33MGMoneta%d", "TSF_B33MGMoneta%d", "S_Moneta_%02d",
     nullptr, 63, -90, 470, 250, -100, 290, true},
};

float CoinX(int n) { return -405.0f + 90.0f * static_cast<float>(n - 1); }

float Inside(const STwinArt& t, float x, float z) {
  const float dx = x / t.pondA, dz = (z - t.pondZ) / t.pondB;
  return dx * dx + dz * dz;
}

Painter Back(const STwinArt& t) {
  return [t](float u, float v, uint8_t* p) {
    const float x = (u - 0.5f) * 1280, z = (0.5f - v) * 960;
    const float dusk = t.dusk ? 0.6f : 1.0f;
    // The ledge and its slots.
    if (std::fabs(z - t.ledgeZ) < 42 && std::fabs(x) < 470) {
      for (int n = 1; n <= 10; ++n) {
        const float d = std::hypot(x - CoinX(n), z - t.ledgeZ);
        if (d < 17) return SetRgba(p, 0.18f * dusk, 0.17f * dusk, 0.16f * dusk);
        if (d < 20) return SetRgba(p, 0.75f * dusk, 0.72f * dusk, 0.66f * dusk);
      }
      const float chip = std::fmod(std::fabs(x * 0.031f + z * 0.017f), 1.0f) < 0.05f ? -0.06f : 0.0f;
      return SetRgba(p, (0.56f + chip) * dusk, (0.54f + chip) * dusk, (0.5f + chip) * dusk);
    }
    const float e = Inside(t, x, z);
    if (e < 1.0f) {
      // Deeper in the middle, lighter at the edge, with faint ripples.
      const float ripple = 0.03f * std::sin(std::sqrt(e) * 40.0f);
      const float depth = 1.0f - 0.35f * (1.0f - e);
      if (t.dusk) return SetRgba(p, 0.12f * depth + ripple, 0.16f * depth + ripple, 0.3f * depth + ripple);
      return SetRgba(p, 0.1f * depth + ripple, 0.38f * depth + ripple, 0.42f * depth + ripple);
    }
    if (e < 1.06f) return SetRgba(p, 0.42f * dusk, 0.36f * dusk, 0.26f * dusk);  // the muddy edge
    const float tuft = std::fmod(std::fabs(std::sin(x * 0.13f) * std::cos(z * 0.11f)), 1.0f) > 0.9f ? 0.06f : 0.0f;
    SetRgba(p, (0.22f + tuft) * dusk, (0.45f + tuft) * dusk, 0.18f * dusk);
  };
}

// Floating litter: five kinds, by number.
Painter Debris(int n) {
  const int kind = n % 5;
  return [kind, n](float u, float v, uint8_t* p) {
    const float x = u - 0.5f, z = v - 0.5f;
    const float tone = 0.85f + 0.15f * static_cast<float>(n % 3) / 2.0f;
    switch (kind) {
      case 0:  // a twig with a knot
        if (std::fabs(z + x * 0.25f) < 0.09f && std::fabs(x) < 0.48f)
          return SetRgba(p, 0.45f * tone, 0.3f * tone, 0.15f);
        if (std::hypot(x - 0.15f, z + 0.15f) < 0.1f) return SetRgba(p, 0.38f * tone, 0.25f * tone, 0.12f);
        break;
      case 1:  // a chunk of bark
        if (x * x / 0.2f + z * z / 0.16f < 1.0f) {
          const float grain = std::fmod(std::fabs(x * 9.0f), 1.0f) < 0.2f ? 0.7f : 1.0f;
          return SetRgba(p, 0.4f * tone * grain, 0.27f * tone * grain, 0.16f * grain);
        }
        break;
      case 2:  // a dead leaf
        if (x * x / 0.23f + z * z / 0.09f < 1.0f) {
          const float vein = std::fabs(z) < 0.02f ? 0.75f : 1.0f;
          return SetRgba(p, 0.6f * tone * vein, 0.42f * tone * vein, 0.14f * vein);
        }
        break;
      case 3:  // a reed stalk
        if (std::fabs(z - x * 0.4f) < 0.07f && std::fabs(x) < 0.48f)
          return SetRgba(p, 0.55f * tone, 0.5f * tone, 0.25f);
        break;
      default:  // a clump of rotten leaves
        if (std::hypot(x + 0.12f, z) < 0.3f || std::hypot(x - 0.16f, z + 0.06f) < 0.26f)
          return SetRgba(p, 0.3f * tone, 0.24f * tone, 0.12f);
        break;
    }
    SetRgba(p, 0, 0, 0, 0);
  };
}

void Coin(float u, float v, uint8_t* p) {
  const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
  if (d > 1.0f) return SetRgba(p, 0, 0, 0, 0);
  const float rim = d > 0.78f ? 0.8f : 1.0f;
  const float mark = std::fabs(u - 0.5f) < 0.08f && std::fabs(v - 0.5f) < 0.35f ? 0.82f : 1.0f;
  SetRgba(p, 0.98f * rim * mark, 0.8f * rim * mark, 0.25f * rim * mark);
}

void Glimmer(float u, float v, uint8_t* p) {
  const float dx = (u - 0.5f) * 2.0f, dz = (v - 0.5f) * 2.0f;
  const float d = dx * dx + dz * dz * 3.0f;
  SetRgba(p, 1.0f, 0.9f, 0.5f, d < 1.0f ? 0.45f * (1.0f - d) : 0.0f);
}

void Leaf(float u, float v, uint8_t* p) {
  const float x = u - 0.5f, z = v - 0.5f;
  const bool notch = std::fabs(std::atan2(z, x) - 0.3f) < 0.25f;
  if (std::hypot(x, z) < 0.48f && !notch) {
    const float vein = std::fmod(std::fabs(std::atan2(z, x)) * 3.0f, 1.0f) < 0.08f ? 0.8f : 1.0f;
    return SetRgba(p, 0.2f * vein, 0.6f * vein, 0.2f * vein);
  }
  SetRgba(p, 0, 0, 0, 0);
}

void Feather(float u, float v, uint8_t* p) {
  const float x = u - 0.5f, z = v - 0.5f;
  if (std::fabs(z) < 0.02f && std::fabs(x) < 0.5f) return SetRgba(p, 0.7f, 0.7f, 0.72f);
  if (x * x / 0.22f + z * z / 0.12f < 1.0f && x < 0.45f) {
    const float barb = std::fmod(std::fabs(x * 14.0f + std::fabs(z) * 6.0f), 1.0f) < 0.2f ? 0.85f : 1.0f;
    return SetRgba(p, 0.92f * barb, 0.92f * barb, 0.95f * barb);
  }
  SetRgba(p, 0, 0, 0, 0);
}

void Lily(float u, float v, uint8_t* p) {
  const float x = u - 0.5f, z = v - 0.5f, r = std::hypot(x, z);
  const float a = std::atan2(z, x);
  const float petal = 0.3f + 0.12f * std::cos(a * 6.0f);
  if (r < 0.08f) return SetRgba(p, 1.0f, 0.85f, 0.2f);
  if (r < petal) return SetRgba(p, 0.98f, 0.6f + 0.3f * (r / petal), 0.8f);
  if (r < 0.48f) return SetRgba(p, 0.18f, 0.5f, 0.22f);
  SetRgba(p, 0, 0, 0, 0);
}

void Fluff(float u, float v, uint8_t* p) {
  const float x = u - 0.5f, z = v - 0.5f, r = std::hypot(x, z);
  const float ray = std::fmod(std::fabs(std::atan2(z, x)) * 4.0f, 1.0f) < 0.15f ? 1.0f : 0.0f;
  if (r < 0.08f) return SetRgba(p, 0.75f, 0.7f, 0.6f);
  SetRgba(p, 1, 1, 1, r < 0.45f ? 0.8f * ray : 0.0f);
}

void Clear(float, float, uint8_t* p) { SetRgba(p, 0, 0, 0, 0); }

// The places of the litter that hides no coin: rows above and below the
// coins' row, inside the water, spaced so a flick nudges none of them.
std::vector<std::pair<float, float>> LitterPlaces(const STwinArt& t, int count) {
  std::vector<std::pair<float, float>> out;
  const float rows[] = {t.coinZ + 125, t.coinZ + 195, t.coinZ - 115, t.coinZ - 180, t.coinZ + 255, t.coinZ - 235};
  for (int pass = 0; pass < 2 && static_cast<int>(out.size()) < count; ++pass)
    for (float z : rows) {
      for (float x = -430 + pass * 42.0f; x <= 430 && static_cast<int>(out.size()) < count; x += 84)
        if (Inside(t, x, z) < 0.8f) out.push_back({x, z + (pass ? 18.0f : 0.0f)});
    }
  return out;
}

bool WritePond(const std::string& demoFolder, const STwinArt& t) {
  std::vector<demoart::SGalleryObject> objects;
  char name[40], click[40];
  objects.push_back({"", "T_KrugiGranica", 0, 0, t.pondZ, 2 * t.pondA, 2 * t.pondB, nullptr});
  for (int n = 1; n <= 10; ++n) {
    std::snprintf(name, sizeof name, t.coin, n);
    std::snprintf(click, sizeof click, t.coinArea, n);
    objects.push_back({name, click, CoinX(n), 2, t.coinZ, 30, 30, Coin, 1.0f});
  }
  const auto litter = LitterPlaces(t, t.debris - 10);
  for (int n = 1; n <= t.debris; ++n) {
    std::snprintf(name, sizeof name, "S_Predmet_%02d", n);
    std::snprintf(click, sizeof click, "T_Predmet_%02d", n);
    // Debris 1 to 10 lie over the coins.
    const float x = n <= 10 ? CoinX(n) : litter[static_cast<size_t>((n - 11) % litter.size())].first;
    const float z = n <= 10 ? t.coinZ : litter[static_cast<size_t>((n - 11) % litter.size())].second;
    // Over a coin lie the broad kinds (bark, a dead leaf, a clump), a little larger.
    if (n <= 10)
      objects.push_back({name, click, x, 3, z, 60, 46, Debris(n % 3 == 0 ? 1 : n % 3 == 1 ? 2 : 4)});
    else
      objects.push_back({name, click, x, 3, z, 56, 40, Debris(n)});
  }
  if (!t.dusk) {
    const float leaves[8][2] = {{-300, 150}, {-120, 60},  {160, 130},   {0, 0},
                                {0, 0},      {300, -180}, {-360, -200}, {80, -250}};
    for (int n = 1; n <= 8; ++n) {
      if (n == 4 || n == 5) continue;
      std::snprintf(name, sizeof name, "A_List_%02d", n);
      std::snprintf(click, sizeof click, "T_List_%02d", n);
      objects.push_back({name, click, leaves[n - 1][0], 4, leaves[n - 1][1], 50, 46, Leaf});
    }
  } else {
    for (int n = 1; n <= 9; ++n) {
      std::snprintf(name, sizeof name, "A_Pero_%02d", n);
      std::snprintf(click, sizeof click, "T_Pero_%02d", n);
      const float x = -380.0f + 95.0f * static_cast<float>(n - 1), z = t.coinZ + (n % 2 ? 160.0f : -150.0f);
      objects.push_back({name, click, x, 4, z, 52, 22, Feather});
    }
    objects.push_back({"A_Liliya", "T_Liliya", 340, 4, t.coinZ + 70, 70, 70, Lily});
  }
  for (int n = 1; n <= 10; ++n) {
    std::snprintf(name, sizeof name, t.place, n);
    std::snprintf(click, sizeof click, "T_MonetaSlot_%02d", n);
    objects.push_back({name, "", CoinX(n), 2, t.ledgeZ, 30, 30, Coin, 1.0f});
    objects.push_back({"", click, CoinX(n), 0, t.ledgeZ, 40, 40, nullptr});
    if (t.reflection) {
      std::snprintf(name, sizeof name, t.reflection, n);
      objects.push_back({name, "", CoinX(n), 2, t.ledgeZ - 52, 36, 18, Glimmer});
    }
  }
  for (int n = 1; n <= 6; ++n) {
    std::snprintf(name, sizeof name, "A_puziri_effect_%02d", n);
    objects.push_back(
        {name, "", -375.0f + 150.0f * static_cast<float>(n - 1), 1, t.coinZ + (n % 2 ? 40.0f : -40.0f), 8, 8, Clear});
  }
  objects.push_back({"A_PuhLetaet_01", "", 470, 6, t.ledgeZ + 40, 28, 28, Fluff, 1.0f});
  bool ok = demoart::WriteGalleryScene(demoFolder, t.scene, 1280, 960, Back(t), objects);

  // The border: a point set round the water's edge, anticlockwise.
  demoart::SPart points;
  points.mode = 0;
  for (int i = 0; i < 72; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 72.0f;
    points.positions.insert(points.positions.end(),
                            {std::cos(a) * t.pondA * 0.98f, 0.0f, t.pondZ + std::sin(a) * t.pondB * 0.98f});
  }
  ok &= demoart::Write(std::filesystem::path(demoFolder) / t.borderFile,
                       demoart::BuildGltf({{t.borderSet, 0, 0, 0, {points}}}));
  return ok;
}

}  // namespace

bool WriteDemoPuzzlePonds(const std::string& demoFolder) {
  bool ok = true;
  for (const STwinArt& t : kTwins) ok &= WritePond(demoFolder, t);
  // The ripple a click on the water raises.
  ok &= demoart::Png(std::filesystem::path(demoFolder) / "Data/Textures/pond_ripple.png", 64, 64,
                     [](float u, float v, uint8_t* p) {
                       const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
                       SetRgba(p, 0.9f, 0.97f, 1.0f, d > 0.8f && d < 0.95f ? 0.9f : 0.0f);
                     });
  ok &= demoart::Png(std::filesystem::path(demoFolder) / "Data/Textures/pond_bubble.png", 16, 16,
                     [](float u, float v, uint8_t* p) {
                       const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
                       SetRgba(p, 0.9f, 1.0f, 1.0f, d < 1.0f ? (d > 0.6f ? 0.9f : 0.25f) : 0.0f);
                     });
  return ok;
}
