// The balance (Data/Level/Back_41_MG25.xml): a beam on a post with a
// pointer, two pans hanging from its ends, seven numbered weights on a
// shelf on the left and ten stones on a shelf on the right, each with its
// shadow and its smaller picture as it lies on its pan; each pan's front
// lip is drawn over what it carries.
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

constexpr float kW = 1280, kH = 960;
constexpr float kBeamZ = 150, kArm = 215, kPanZ = 20, kPanH = 260, kPanW = 190;
const int kWeight[7] = {1, 2, 3, 5, 10, 15, 20};
const SColour kStoneColour[10] = {{0.55f, 0.5f, 0.45f, 1}, {0.35f, 0.45f, 0.6f, 1}, {0.6f, 0.35f, 0.3f, 1},
                                  {0.4f, 0.55f, 0.35f, 1}, {0.65f, 0.6f, 0.35f, 1}, {0.45f, 0.35f, 0.55f, 1},
                                  {0.3f, 0.5f, 0.5f, 1},   {0.6f, 0.45f, 0.25f, 1}, {0.5f, 0.5f, 0.55f, 1},
                                  {0.7f, 0.5f, 0.5f, 1}};

// Where the dish lies in the pan's picture (scene units from its centre).
constexpr float kDishTop = -75, kDishBottom = -120;

float WeightSize(int k) { return 40.0f + 4.0f * static_cast<float>(k); }
void WeightShelf(int k, float& x, float& z) {
  x = -420;
  z = 300.0f - 72.0f * static_cast<float>(k);
}
void WeightOnPan(int k, float& x, float& z) {
  const float front[4] = {-54, -18, 18, 54}, back[3] = {-36, 0, 36};
  x = -kArm + (k < 4 ? front[k] : back[k - 4]);
  z = kPanZ + (k < 4 ? -88.0f : -66.0f);
}
void StoneShelf(int k, float& x, float& z) {
  x = k % 2 ? 455.0f : 375.0f;
  z = 300.0f - 72.0f * static_cast<float>(k / 2);
}
void StoneOnPan(int k, float& x, float& z) {
  const float row4[4] = {-54, -18, 18, 54}, row3[3] = {-36, 0, 36};
  if (k < 4) {
    x = kArm + row4[k];
    z = kPanZ - 88;
  } else {
    x = kArm + row3[(k - 4) % 3];
    z = kPanZ + (k < 7 ? -66.0f : -46.0f);
  }
}

void Room(float u, float v, uint8_t* p) {
  const float x = (u - 0.5f) * kW, z = (0.5f - v) * kH;
  SColour c{0.3f + 0.05f * v, 0.26f + 0.04f * v, 0.24f, 1};
  if (std::fabs(x) < 12 && z < kBeamZ && z > -300) c = {0.35f, 0.22f, 0.1f, 1};  // the post
  if (z < -300 && z > -330 && std::fabs(x) < 90) c = {0.3f, 0.18f, 0.08f, 1};    // its foot
  // The shelves under the weights and the stones.
  for (int k = 0; k < 7; ++k) {
    float sx = 0, sz = 0;
    WeightShelf(k, sx, sz);
    if (std::fabs(x - sx) < 60 && z < sz - 22 && z > sz - 30) c = {0.4f, 0.26f, 0.12f, 1};
  }
  for (int k = 0; k < 10; k += 2) {
    float sx = 0, sz = 0;
    StoneShelf(k, sx, sz);
    if (x > 330 && x < 500 && z < sz - 24 && z > sz - 32) c = {0.4f, 0.26f, 0.12f, 1};
  }
  demokit::Put(p, c);
}

void Beam(float u, float v, uint8_t* p) {
  const float edge = std::min({u * 470, v * 24, (1 - u) * 470, (1 - v) * 24});
  if (edge < 2) return SetRgba(p, 0.25f, 0.15f, 0.05f);
  SetRgba(p, 0.72f, 0.55f, 0.25f);
  if (std::hypot(u * 470 - 235, v * 24 - 12) < 8) SetRgba(p, 0.3f, 0.3f, 0.3f);
}

// The pointer stands up from the pivot at the picture's middle.
void Pointer(float u, float v, uint8_t* p) {
  SetRgba(p, 0, 0, 0, 0);
  const float half = 0.5f * (v / 0.5f);
  if (v < 0.5f && std::fabs(u - 0.5f) < half * 0.5f) SetRgba(p, 0.85f, 0.1f, 0.1f);
}

// A pan: strings from the top middle (the beam's end) down to a bowl; the
// front is the bowl's near lip alone, drawn over what the pan carries.
float BowlHalf(float z) { return 90.0f * (1 - (kDishTop - z) / 110.0f); }
demoart::Painter Pan(bool front) {
  return [front](float u, float v, uint8_t* p) {
    SetRgba(p, 0, 0, 0, 0);
    const float x = (u - 0.5f) * kPanW, z = (0.5f - v) * kPanH;
    const bool inBowl = z <= kDishTop && z > kDishBottom && std::fabs(x) < BowlHalf(z);
    if (front) {
      if (inBowl && z < kDishTop - 22) SetRgba(p, 0.78f, 0.64f, 0.32f);
      return;
    }
    if (inBowl) return SetRgba(p, 0.42f, 0.33f, 0.14f);
    for (float end : {-90.0f, 90.0f}) {
      const float t = (kPanH / 2 - z) / (kPanH / 2 - kDishTop);
      if (t >= 0 && t <= 1 && std::fabs(x - end * t) < 1.5f) return SetRgba(p, 0.2f, 0.18f, 0.15f);
    }
    if (std::hypot(x, z - (kPanH / 2 - 6)) < 6) SetRgba(p, 0.3f, 0.3f, 0.3f);
  };
}

demoart::Painter Weight(const demokit::CLabel& label, float alpha) {
  return [&label, alpha](float u, float v, uint8_t* p) {
    SetRgba(p, 0, 0, 0, 0);
    const float half = 0.32f + 0.16f * v;  // wider at the foot
    if (v < 0.18f) {
      if (std::hypot((u - 0.5f) * 1.0f, v - 0.14f) < 0.1f && v > 0.04f) SetRgba(p, 0.25f, 0.25f, 0.28f, alpha);
      return;
    }
    if (std::fabs(u - 0.5f) > half) return;
    const SColour c{0.42f + 0.2f * (0.5f - std::fabs(u - 0.5f)), 0.43f, 0.47f, alpha};
    demokit::Put(p, demokit::Over(label.At(u, v), c));
  };
}

demoart::Painter Stone(int k) {
  return [k](float u, float v, uint8_t* p) {
    const float a = std::atan2(v - 0.5f, u - 0.5f);
    const float r = 0.42f + 0.05f * std::sin(a * (3 + k % 3) + static_cast<float>(k));
    const float d = std::hypot(u - 0.5f, (v - 0.5f) * 1.2f);
    if (d > r) return SetRgba(p, 0, 0, 0, 0);
    const float light = 1.1f - 0.7f * std::hypot(u - 0.38f, v - 0.35f);
    demokit::Put(p, demokit::Shade(kStoneColour[k], light));
  };
}

void Shadow(float u, float v, uint8_t* p) {
  const float d = std::hypot(u - 0.5f, (v - 0.5f) * 2.5f) * 2;
  SetRgba(p, 0, 0, 0, std::clamp(0.5f * (1 - d), 0.0f, 1.0f));
}

void Clear(float, float, uint8_t* p) { SetRgba(p, 0, 0, 0, 0); }

// A soft dark shape for the shadows the beam and its pans cast on the wall.
demoart::Painter WallShadow(float alpha, bool pan) {
  return [alpha, pan](float u, float v, uint8_t* p) {
    SetRgba(p, 0, 0, 0, 0);
    const float x = (u - 0.5f) * kPanW, z = (0.5f - v) * kPanH;
    if (!pan) {
      const float edge = std::min({u, v, 1 - u, 1 - v});
      return SetRgba(p, 0, 0, 0, alpha * std::clamp(edge * 8, 0.0f, 1.0f));
    }
    if (z <= kDishTop && z > kDishBottom && std::fabs(x) < BowlHalf(z)) SetRgba(p, 0, 0, 0, alpha);
  };
}

}  // namespace

bool WriteDemoPuzzleBalance(const std::string& demoFolder) {
  std::vector<std::unique_ptr<demokit::CLabel>> labels;
  std::vector<demoart::SGalleryObject> objects;
  // Two lamps cast two shadow sets: the first a little right and down, the
  // second fainter, to the left.
  const struct {
    const char *beam, *left, *right;
    float dx, alpha;
  } shadows[2] = {{"S_TenPerekl_01", "S_TenChashaL_02", "S_TenChashaR_02", 16, 0.3f},
                  {"S_TenPerekl_02", "S_TenChashaL_01", "S_TenChashaR_01", -14, 0.18f}};
  for (const auto& sh : shadows) {
    objects.push_back({sh.beam, "", sh.dx, 1, kBeamZ - 14, 470, 24, WallShadow(sh.alpha, false)});
    objects.push_back({sh.left, "", -kArm + sh.dx, 1, kPanZ - 14, kPanW, kPanH, WallShadow(sh.alpha, true)});
    objects.push_back({sh.right, "", kArm + sh.dx, 1, kPanZ - 14, kPanW, kPanH, WallShadow(sh.alpha, true)});
  }
  objects.push_back({"S_ChashaL", "T_ChashaL", -kArm, 2, kPanZ, kPanW, kPanH, Pan(false)});
  objects.push_back({"S_ChashaR", "T_ChashaR", kArm, 2, kPanZ, kPanW, kPanH, Pan(false)});
  objects.push_back({"S_Perekladina", "", 0, 3, kBeamZ, 470, 24, Beam});
  objects.push_back({"S_Strelka", "", 0, 4, kBeamZ, 16, 180, Pointer});
  char name[40], area[40];
  for (int k = 0; k < 7; ++k) {
    const std::string n = std::to_string(kWeight[k]);
    float x = 0, z = 0;
    WeightShelf(k, x, z);
    const float s = WeightSize(k);
    labels.push_back(
        std::make_unique<demokit::CLabel>(n, 64, 64, 26, demoart::SRgb{255, 250, 235}, demoart::SRgb{20, 20, 25}));
    const demokit::CLabel& label = *labels.back();
    objects.push_back({"S_TenGiri_" + n, "", x + 8, 1, z - 20, s * 1.2f, s * 0.5f, Shadow});
    objects.push_back({"S_Girya_" + n, "T_Girya" + n, x, 5, z, s, s, Weight(label, 1.0f), 1.0f});
    WeightOnPan(k, x, z);
    objects.push_back({"S_GiryaPlace_" + n, "T_GiryaPlace_" + n, x, 5, z, 34, 34, Weight(label, 1.0f), 1.0f});
  }
  for (int k = 0; k < 10; ++k) {
    float x = 0, z = 0;
    StoneShelf(k, x, z);
    std::snprintf(name, sizeof name, "S_TenKamen_%02d", k + 1);
    objects.push_back({name, "", x + 8, 1, z - 20, 66, 24, Shadow});
    std::snprintf(name, sizeof name, "S_Kamen_%02d", k + 1);
    std::snprintf(area, sizeof area, "T_Kamen_%02d", k + 1);
    objects.push_back({name, area, x, 5, z, 66, 56, Stone(k)});
    StoneOnPan(k, x, z);
    std::snprintf(name, sizeof name, "S_KamenChasha_%02d", k + 1);
    std::snprintf(area, sizeof area, "T_KamenChasha_%02d", k + 1);
    objects.push_back({name, area, x, 5, z, 34, 30, Stone(k)});
  }
  objects.push_back({"S_MebelLeft", "", -kArm, 6, kPanZ, kPanW, kPanH, Pan(true)});
  objects.push_back({"S_MebelRight", "", kArm, 6, kPanZ, kPanW, kPanH, Pan(true)});
  objects.push_back({"A_PuhLetaet_03", "", 0, 7, -400, 8, 8, Clear});
  return demoart::WriteGalleryScene(demoFolder, "back_41_mg25", kW, kH, Room, objects);
}
