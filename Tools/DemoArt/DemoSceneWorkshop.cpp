// The gallery's workshop (hall 6): a wall with a pair of scales whose left
// pan waits for the weight from the panel, and an old map on the wall that
// opens the map close-up; the weight's panel picture too.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "DemoGltf.h"
#include "DemoSceneParts.h"

namespace {

using demoart::Label;
using demoart::SetRgba;
using demoart::Sign;

void Planks(float u, float v, uint8_t* p) {
  const float plank = std::fmod(u * 9.0f, 1.0f);
  const float grain = 0.5f + 0.5f * std::sin(v * 90.0f + std::sin(u * 31.0f) * 4.0f);
  const float shade = plank < 0.04f ? 0.55f : 1.0f;
  if (v > 0.78f) return SetRgba(p, 0.3f * shade, 0.2f * shade, 0.12f * shade);  // the bench top
  SetRgba(p, (0.42f + 0.05f * grain) * shade, (0.3f + 0.04f * grain) * shade, (0.2f + 0.02f * grain) * shade);
}

// Scales: a post with a beam and two hanging pans; the left pan is empty.
void Scales(float u, float v, uint8_t* p) {
  const bool post = std::fabs(u - 0.5f) < 0.025f && v > 0.18f && v < 0.92f;
  const bool foot = v > 0.9f && v < 0.97f && std::fabs(u - 0.5f) < 0.2f;
  const bool beam = std::fabs(v - 0.2f) < 0.02f && u > 0.1f && u < 0.9f;
  const bool cordL = std::fabs(u - 0.15f - (v - 0.2f) * 0.15f) < 0.008f && v > 0.2f && v < 0.55f;
  const bool cordR = std::fabs(u - 0.85f + (v - 0.2f) * 0.15f) < 0.008f && v > 0.2f && v < 0.55f;
  const bool panL = std::fabs(v - 0.58f) < 0.035f && std::fabs(u - 0.2f) < 0.15f - std::fabs(v - 0.58f);
  const bool panR = std::fabs(v - 0.58f) < 0.035f && std::fabs(u - 0.8f) < 0.15f - std::fabs(v - 0.58f);
  const bool bag = std::hypot((u - 0.8f) * 1.4f, (v - 0.49f) * 2.0f) < 0.09f;  // the load on the right pan
  if (bag) return SetRgba(p, 0.55f, 0.45f, 0.3f);
  if (post || foot || beam || panL || panR) return SetRgba(p, 0.75f, 0.6f, 0.25f);
  if (cordL || cordR) return SetRgba(p, 0.3f, 0.25f, 0.2f);
  SetRgba(p, 0, 0, 0, 0);
}

// An iron weight with a ring on top.
void Weight(float u, float v, uint8_t* p) {
  const bool body = v > 0.35f && v < 0.95f && std::fabs(u - 0.5f) < 0.22f + 0.18f * (v - 0.35f);
  const float ring = std::hypot(u - 0.5f, (v - 0.24f) * 1.3f);
  if (body) return SetRgba(p, 0.25f + 0.1f * (1.0f - v), 0.26f + 0.1f * (1.0f - v), 0.3f);
  if (std::fabs(ring - 0.12f) < 0.035f) return SetRgba(p, 0.3f, 0.3f, 0.34f);
  SetRgba(p, 0, 0, 0, 0);
}

// An old chart of the coast in a dark frame.
void Chart(float u, float v, uint8_t* p) {
  if (u < 0.05f || u > 0.95f || v < 0.06f || v > 0.94f) return SetRgba(p, 0.25f, 0.15f, 0.08f);
  const float coast = 0.5f + 0.12f * std::sin(v * 11.0f) + 0.05f * std::sin(v * 37.0f);
  const bool line = std::fabs(u - coast) < 0.008f || std::fmod(u * 10.0f, 1.0f) < 0.01f;
  if (u > coast) return SetRgba(p, line ? 0.35f : 0.5f, line ? 0.45f : 0.62f, line ? 0.55f : 0.72f);  // the sea
  SetRgba(p, line ? 0.4f : 0.86f, line ? 0.33f : 0.78f, line ? 0.22f : 0.6f);
}

void CloseUpWall(float u, float v, uint8_t* p) {
  const float grain = 0.5f + 0.5f * std::sin(v * 60.0f + std::sin(u * 21.0f) * 3.0f);
  SetRgba(p, 0.36f + 0.04f * grain, 0.26f + 0.03f * grain, 0.18f);
}

}  // namespace

bool WriteDemoSceneWorkshop(const std::string& demoFolder) {
  bool ok = true;
  ok &= demoart::WriteGalleryScene(
      demoFolder, "back_10_hog", 1280, 960, Planks,
      {
          // The left pan hangs where the second message points, the weight's
          // place (and click) just above it, clear of that message's box.
          {"S_H10Scales", "", -230, 3, 110, 340, 300, Scales},
          {"S_H10GirkaPlaced", "THP_H10Girka", -332, 4, 126, 90, 80, Weight},
          {"S_H10Map", "TR_H10R", 260, 3, 90, 360, 260, Chart},
          {"S_H10MapLabel", "", 260, 4, -70, 200, 40, Label("The map", 200, 40, 1, 1, 1, false), 1.0f},
          Sign("Back_Gallery_6"),
      });
  ok &= demoart::WriteGalleryScene(demoFolder, "back_2_1_reg_2", 800, 600, CloseUpWall,
                                   {
                                       {"S_R2Chart", "TM_R2Chart", 0, 2, 20, 560, 400, Chart},
                                   });
  // The weight as the panel's list shows it.
  const std::string picture = "Data/Textures/ch_item_weight.png";
  ok &= demoart::Png(std::string(demoFolder) + "/" + picture, 64, 64, Weight);
  ok &= demoart::Write(std::string(demoFolder) + "/Data/Models/item_weight.qvxm",
                       demoart::BuildGltf({{"I_H10Girka", 0, 0, 0, {demoart::QuadPart(56, 56, picture, "MT_ALPHA")}}}));
  // The list draws a smaller picture while the cursor is not on it.
  ok &= demoart::Write(
      std::string(demoFolder) + "/P_H10Girka_small.QVXM",
      demoart::BuildGltf({{"P_H10Girka_small", 0, 0, 0, {demoart::QuadPart(44, 44, picture, "MT_ALPHA")}}}));
  if (!ok) std::fprintf(stderr, "DemoArt: writing the workshop failed\n");
  return ok;
}
