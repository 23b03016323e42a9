// The ring picture (Data/Level/Back_4_MG.xml): four figures, a dove, a
// devil, a skull and an angel, each in a big and a small version. One
// version of each stands on the ring round the centre button, the other in
// the column on the right; each socket shows faintly the figure it wants, so the two
// places a figure's versions swap between show the same figure.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DemoPuzzleKit.h"

namespace {

using demokit::Put;
using demokit::SColour;

struct SPartInfo {
  const char* model;
  const char* click;
  int figure;
  bool big;
};
// In the class's order: part a and part a + 4 show figure a.
const SPartInfo kParts[8] = {{"S_GolubSmall", "T_GolubSmall", 0, false},   {"S_ChertBig", "T_ChertBig", 1, true},
                             {"S_CherepSmall", "T_CherepSmall", 2, false}, {"S_angelSmall", "T_angelSmall", 3, false},
                             {"S_GlolubBig", "T_GlolubBig", 0, true},      {"S_ChertSmall", "T_ChertSmall", 1, false},
                             {"S_CherepBig", "T_CherepBig", 2, true},      {"S_AngelBig", "T_AngelBig", 3, true}};
// The ring places (radius 209 about (-11, 60)) and the column's places.
const float kRing[4][2] = {{198, 60}, {-11, -149}, {-220, 60}, {-11, 269}};
const float kColumn[4][2] = {{400, 255}, {400, 115}, {400, -25}, {400, -165}};
constexpr float kPart = 116;

bool Disc(float u, float v, float cu, float cv, float r) { return std::hypot(u - cu, v - cv) < r; }

// A figure on a tile, u and v 0..1 over the tile (v down).
SColour Figure(int figure, bool big, float u, float v) {
  const float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
  const SColour grounds[4] = {
      {0.35f, 0.55f, 0.85f, 1}, {0.3f, 0.08f, 0.06f, 1}, {0.1f, 0.1f, 0.12f, 1}, {0.7f, 0.85f, 0.95f, 1}};
  SColour c = grounds[figure];
  // Big versions: a gold frame and the figure filling the tile; small ones:
  // a silver frame and the figure smaller.
  if (edge < (big ? 0.09f : 0.06f)) return big ? SColour{0.9f, 0.72f, 0.25f, 1} : SColour{0.75f, 0.78f, 0.82f, 1};
  const float k = big ? 1.0f : 0.7f;
  const float x = (u - 0.5f) / k + 0.5f, y = (v - 0.5f) / k + 0.5f;
  switch (figure) {
    case 0:  // dove: a white body and two raised wings
      if (Disc(x, y, 0.5f, 0.6f, 0.14f) || Disc(x, y, 0.66f, 0.5f, 0.08f)) c = {1, 1, 1, 1};
      if (std::fabs(y - (0.55f - std::fabs(x - 0.5f) * 0.9f)) < 0.05f && std::fabs(x - 0.5f) < 0.32f) c = {1, 1, 1, 1};
      break;
    case 1:  // devil: a red face with horns
      if (Disc(x, y, 0.5f, 0.58f, 0.24f)) c = {0.85f, 0.15f, 0.1f, 1};
      if (y < 0.42f && y > 0.18f &&
          (std::fabs(x - 0.32f - (0.42f - y) * 0.3f) < 0.04f || std::fabs(x - 0.68f + (0.42f - y) * 0.3f) < 0.04f))
        c = {0.95f, 0.85f, 0.7f, 1};
      if (Disc(x, y, 0.42f, 0.54f, 0.04f) || Disc(x, y, 0.58f, 0.54f, 0.04f)) c = {1, 0.9f, 0.2f, 1};
      break;
    case 2:  // skull: a pale round head, dark eyes and teeth
      if (Disc(x, y, 0.5f, 0.46f, 0.25f) || (y > 0.6f && y < 0.76f && std::fabs(x - 0.5f) < 0.14f))
        c = {0.94f, 0.92f, 0.84f, 1};
      if (Disc(x, y, 0.41f, 0.47f, 0.07f) || Disc(x, y, 0.59f, 0.47f, 0.07f)) c = {0.1f, 0.1f, 0.12f, 1};
      if (y > 0.68f && y < 0.76f && std::fmod(x * 20, 2.0f) < 0.4f && std::fabs(x - 0.5f) < 0.13f)
        c = {0.1f, 0.1f, 0.12f, 1};
      break;
    case 3: {  // angel: a golden halo over a face and white wings
      const float d = std::hypot(x - 0.5f, (y - 0.22f) * 2.5f);
      if (d < 0.2f && d > 0.13f) c = {0.98f, 0.8f, 0.2f, 1};
      if (Disc(x, y, 0.5f, 0.45f, 0.12f)) c = {0.98f, 0.86f, 0.72f, 1};
      if (y > 0.5f && y < 0.85f && std::fabs(x - 0.5f) > 0.12f && std::fabs(x - 0.5f) < 0.42f - (y - 0.5f) * 0.5f)
        c = {1, 1, 1, 1};
      break;
    }
  }
  return c;
}

}  // namespace

bool WriteDemoPuzzleRingPicture(const std::string& demoFolder) {
  const std::filesystem::path root = demoFolder;
  const std::string tex = "Data/Textures/puzzle_ringpicture_";
  bool ok = true;
  // The board: the ring's track, the dotted swap lines and the sockets.
  ok &= demoart::Png(root / (tex + "back.png"), 640, 480, [](float u, float v, uint8_t* p) {
    const float x = (u - 0.5f) * 1280, z = (0.5f - v) * 960;
    SColour c{0.3f + 0.03f * std::sin(x * 0.02f), 0.22f, 0.15f, 1};
    const float r = std::hypot(x + 11, z - 60);
    if (std::fabs(r - 209) < 6) c = {0.62f, 0.48f, 0.28f, 1};
    for (int a = 0; a < 4; ++a)
      for (const float* place : {kRing[a], kColumn[a]}) {
        const float du = (x - place[0]) / (kPart + 16) + 0.5f, dv = 0.5f - (z - place[1]) / (kPart + 16);
        if (du < 0 || du > 1 || dv < 0 || dv > 1) continue;
        c = {0.18f, 0.12f, 0.08f, 1};
        SColour faint = Figure(a, place == kRing[a] ? kParts[a + 4].big : kParts[a].big, du, dv);
        faint.a = 0.3f;
        c = demokit::Over(faint, c);
      }
    Put(p, c);
  });
  std::vector<demoart::SNode> models = {
      {"B_Back", 0, 0, 0, {demoart::QuadPart(1280, 960, tex + "back.png", "MT_BACK")}}};
  std::vector<demoart::SNode> clicks;
  // The centre button: a bronze disc with a turning arrow.
  ok &= demoart::Png(root / (tex + "S_Ctntr.png"), 110, 110, [](float u, float v, uint8_t* p) {
    const float d = std::hypot(u - 0.5f, v - 0.5f);
    if (d > 0.48f) return Put(p, {});
    SColour c = d > 0.43f ? SColour{0.3f, 0.2f, 0.08f, 1} : SColour{0.8f, 0.6f, 0.3f, 1};
    const float a = std::atan2(v - 0.5f, u - 0.5f);
    if (std::fabs(d - 0.27f) < 0.05f && a > -2.6f) c = {0.98f, 0.95f, 0.85f, 1};
    if (a < -2.2f && a > -2.9f && std::fabs(d - 0.27f) < 0.12f * (a + 2.9f) / 0.7f) c = {0.98f, 0.95f, 0.85f, 1};
    Put(p, c);
  });
  models.push_back({"S_Ctntr", -11, 4, 60, {demoart::QuadPart(110, 110, tex + "S_Ctntr.png", "MT_ALPHA")}});
  clicks.push_back({"T_Centr", -11, 4, 60, {demoart::QuadPart(110, 110)}});
  // Every part at its solved place: part a + 4 on ring place a, part a in
  // the column. The click meshes stay there while the pictures move.
  for (int i = 0; i < 8; ++i) {
    const SPartInfo& part = kParts[i];
    const float* place = i >= 4 ? kRing[i - 4] : kColumn[i];
    const std::string file = tex + part.model + ".png";
    ok &= demoart::Png(root / file, 116, 116,
                       [&part](float u, float v, uint8_t* p) { Put(p, Figure(part.figure, part.big, u, v)); });
    models.push_back({part.model, place[0], 3, place[1], {demoart::QuadPart(kPart, kPart, file, "MT_ALPHA")}});
    clicks.push_back({part.click, place[0], 3, place[1], {demoart::QuadPart(kPart, kPart)}});
  }
  ok &= demokit::WriteModels(root, "puzzle_ringpicture", models, clicks);
  return ok;
}
