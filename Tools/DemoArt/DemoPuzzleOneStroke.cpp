// The one-stroke puzzle (Back_17_MG.xml): sixteen numbered buttons on a
// dark board, the 32 ways between them traced faintly; a drawn segment is
// a bright line over its trace, a lit button a ring of light. The reset
// button sits in the corner.
#include <cmath>
#include <string>
#include <vector>

#include "DemoBoardKit.h"

namespace {

namespace fs = std::filesystem;
using namespace demoart::kit;

// The buttons' places, laid out so that no segment passes under a button.
const float kButtons[16][2] = {{-219, -73}, {-49, 25},    {13, 133},  {-385, 313}, {146, 157},  {336, 197},
                               {168, 313},  {6, 257},     {14, -216}, {-158, 105}, {-259, 250}, {-146, 316},
                               {385, -93},  {-122, -158}, {-318, 44}, {-367, -211}};
// Pairs of button numbers counted from 1, so every lookup in kButtons subtracts 1. The order
// within a pair matters as well: {10, 2} becomes the mesh name S_Segment_10T2, and swapping the
// ends would rename it.
const int kSegments[32][2] = {{10, 2}, {3, 10}, {3, 13}, {13, 2}, {10, 15}, {9, 10}, {13, 6}, {2, 15},
                              {9, 3},  {7, 13}, {2, 14}, {12, 3}, {6, 14},  {12, 7}, {6, 7},  {5, 6},
                              {7, 8},  {14, 5}, {8, 5},  {8, 12}, {14, 1},  {4, 12}, {11, 8}, {15, 1},
                              {5, 11}, {4, 9},  {11, 4}, {1, 11}, {15, 16}, {16, 9}, {16, 4}, {1, 16}};
constexpr float kButton = 70, kResetX = 430, kResetZ = 330;

// Pads to two digits, 7 to "07" and 16 to "16", for the button names. Segment names use the plain
// number instead.
std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// Paints every picture, then writes the visible meshes and the click areas as two separate model
// files. A failed step does not stop the later ones, since &= still makes each call; the result is
// true only if all succeed.
bool WriteDemoPuzzleOneStroke(const std::string& demoFolder) {
  const fs::path root = demoFolder;
  const std::string tex = "Data/Textures/puzzle_onestroke_";
  bool ok = true;
  std::vector<SLine> lines;
  for (const auto& s : kSegments) {
    const float* a = kButtons[s[0] - 1];
    const float* b = kButtons[s[1] - 1];
    lines.push_back({a[0], a[1], b[0], b[1], 5, {0.45f, 0.42f, 0.55f, 1}});
  }
  std::vector<SSocket> sockets;
  // Half the button's width plus 6, so 41 for a button of 70, which lets the socket show around
  // the button.
  for (const auto& p : kButtons) sockets.push_back({p[0], p[1], kButton / 2 + 6, {0.15f, 0.14f, 0.2f, 1}, ""});
  ok &= Board(root / (tex + "back.png"), 0, 0, 1280, 960, 0.5f, {0.12f, 0.12f, 0.18f, 1}, lines, sockets);
  std::vector<demoart::SNode> models = {Model("B_Back", 0, 0, 0, 1280, 960, tex + "back.png", "MT_BACK")};
  std::vector<demoart::SNode> clicks;
  // A segment: a bright line across the box of its two ends.
  for (int i = 0; i < 32; ++i) {
    const float* a = kButtons[kSegments[i][0] - 1];
    const float* b = kButtons[kSegments[i][1] - 1];
    // The extra 24 leaves 12 units round both ends. It also keeps steep segments from shrinking to
    // nothing: 9 to 3 spans only 1 unit across, and its box is still 25 wide.
    const float w = std::fabs(b[0] - a[0]) + 24, h = std::fabs(b[1] - a[1]) + 24;
    const float mx = (a[0] + b[0]) / 2, mz = (a[1] + b[1]) / 2;
    const std::string name = "S_Segment_" + std::to_string(kSegments[i][0]) + "T" + std::to_string(kSegments[i][1]);
    const std::string file = tex + name + ".png";
    // One pixel covers two scene units. The painter refers to this turn's local values, so it can
    // only be used during the call.
    ok &= demoart::Png(root / file, std::max(8, static_cast<int>(w / 2)), std::max(8, static_cast<int>(h / 2)),
                       [&](float u, float v, uint8_t* p) {
                         const float x = mx + (u - 0.5f) * w, z = mz + (0.5f - v) * h;
                         const float dx = b[0] - a[0], dz = b[1] - a[1];
                         // The nearest point on the segment, as a share of its length. Clamping
                         // gives the line round ends, and the division needs the two buttons to
                         // stand at different places.
                         const float t =
                             std::clamp(((x - a[0]) * dx + (z - a[1]) * dz) / (dx * dx + dz * dz), 0.0f, 1.0f);
                         const float d = std::hypot(x - (a[0] + t * dx), z - (a[1] + t * dz));
                         // Solid up to 5 units from the centre line, half clear at 7 and gone at
                         // 9. That stays within the 12 units of padding, so the box never cuts the
                         // line.
                         const float alpha = std::clamp(1.0f - (d - 5.0f) / 4.0f, 0.0f, 1.0f);
                         Put(p, {1.0f, 0.85f, 0.35f, alpha});
                       });
    models.push_back(Model(name, mx, 1, mz, w, h, file));
  }
  ok &= Ring(root / (tex + "lit.png"), 96, {1.0f, 0.95f, 0.6f, 1}, 0.35f);
  for (int n = 1; n <= 16; ++n) {
    const float x = kButtons[n - 1][0], z = kButtons[n - 1][1];
    const std::string file = tex + "button_" + Two(n) + ".png";
    ok &= Token(root / file, 80, {0.55f, 0.6f, 0.8f, 1}, std::to_string(n), 0.42f);
    models.push_back(Model("S_Knopka_" + Two(n), x, 2, z, kButton, kButton, file));
    // All sixteen rings share one picture. Each is 16 wider than its button and lies one layer
    // above it.
    models.push_back(Model("S_SelKnopka_" + Two(n), x, 3, z, kButton + 16, kButton + 16, tex + "lit.png"));
    clicks.push_back(Area("T_Knopka_" + Two(n), x, z, kButton, kButton));
  }
  ok &= Plate(root / (tex + "reset.png"), 150, 64, {0.7f, 0.3f, 0.25f, 1}, "Reset");
  ok &= Ring(root / (tex + "reset_lit.png"), 128, {1.0f, 0.8f, 0.5f, 1}, 0.5f);
  // The glow lies under the plate and is larger, so it shows only around it, while the click area
  // matches the plate.
  models.push_back(Model("S_ResetSel", kResetX, 3, kResetZ, 170, 110, tex + "reset_lit.png"));
  models.push_back(Model("S_Reset", kResetX, 4, kResetZ, 120, 52, tex + "reset.png"));
  clicks.push_back(Area("TM_B17MGResetSel", kResetX, kResetZ, 120, 52));
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "puzzle_onestroke.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "puzzle_onestroke.qvxt", demoart::BuildGltf(clicks));
  return ok;
}
