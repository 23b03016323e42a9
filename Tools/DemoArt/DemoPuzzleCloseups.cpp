// The fourth hall's close-up room (Back_Closeups_4.xml) and its two
// close-ups: the spine (Data/Regions/Back_37_reg_1.xml), three vertebrae
// that swing left, home and right, and the snakes
// (Data/Regions/Back_35_reg_1.xml), three numbered snakes in four slots
// joined by curved tracks ("Back_35_reg_1.QVXP", its four point sets).
#include <cmath>
#include <string>
#include <vector>

#include "DemoBoardKit.h"

namespace {

namespace fs = std::filesystem;
using namespace demoart::kit;

// The snakes' slots and the tracks between them: track k from slot k - 1 to
// slot k, bowed away from the ring's middle.
const float kSlots[4][2] = {{-172, -8}, {-116, 150}, {-61, -13}, {58, -12}};
// The sign picks the side: positive bulges to the left of the direction of travel, negative to the
// right, with x to the right and z up.
const float kBow[4] = {60, 60, -45, 110};  // sideways bulge of tracks 1..4
constexpr int kTrackPoints = 9;

// Point i (0..8) of track k (1..4): a straight step from slot to slot, pushed along the left-hand
// normal by a parabola that peaks halfway. For k = 4, i = 4 the midpoint (-57, -10) moves by 110
// to about (-59, -120). Two slots joined by a track must not coincide, since the normal is divided
// by their distance.
void TrackPoint(int k, int i, float& x, float& z) {
  const float* a = kSlots[k - 1];
  // The remainder closes the ring: track 4 runs from slot 3 back to slot 0.
  const float* b = kSlots[k % 4];
  const float t = i / float(kTrackPoints - 1);
  const float dx = b[0] - a[0], dz = b[1] - a[1], len = std::hypot(dx, dz);
  // Zero at t = 0 and t = 1, so each track starts and ends exactly on its slots and meets the next
  // one there.
  const float bow = kBow[k - 1] * 4 * t * (1 - t);
  x = a[0] + dx * t - dz / len * bow;
  z = a[1] + dz * t + dx / len * bow;
}

// The vertebrae's homes (place 1).
const float kHomes[3][2] = {{-10, 22}, {-6, -53}, {0, -130}};

// Each object's place and size are written twice, once for its model and once for its click area,
// and the two must be changed together. The way back to the hall is the exception: its area is 140
// wide around a 64-wide arrow, which makes it easier to hit.
bool WriteRoom(const fs::path& root) {
  const std::string tex = "Data/Textures/closeups4_";
  bool ok = true;
  ok &= Board(root / (tex + "back.png"), 0, 0, 1280, 960, 0.5f, {0.3f, 0.26f, 0.3f, 1},
              {{-400, -250, -400, 330, 40, {0.2f, 0.15f, 0.12f, 1}}}, {{-400, 0, 70, {0.45f, 0.4f, 0.3f, 1}, "Hall"}});
  ok &= Plate(root / (tex + "cabinet.png"), 220, 280, {0.55f, 0.45f, 0.35f, 1}, "Spine", 0.12f);
  ok &= Plate(root / (tex + "box.png"), 280, 200, {0.35f, 0.5f, 0.35f, 1}, "Snakes", 0.14f);
  ok &= Ring(root / (tex + "arrow.png"), 64, {1, 1, 0.8f, 1}, 0.5f);
  std::vector<demoart::SNode> models = {Model("B_Back", 0, 0, 0, 1280, 960, tex + "back.png", "MT_BACK"),
                                        Model("S_Cabinet", -150, 2, 30, 220, 280, tex + "cabinet.png"),
                                        Model("S_Box", 220, 2, 30, 280, 200, tex + "box.png"),
                                        Model("S_ArchHall", -400, 2, 0, 64, 64, tex + "arrow.png")};
  std::vector<demoart::SNode> clicks = {Area("T_Spine", -150, 30, 220, 280), Area("T_Snakes", 220, 30, 280, 200),
                                        Area("TPO_Back_Gallery_4", -400, 0, 140, 140)};
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "closeups4.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "closeups4.qvxt", demoart::BuildGltf(clicks));
  return ok;
}

bool WriteSpine(const fs::path& root) {
  const std::string tex = "Data/Textures/spine_";
  bool ok = true;
  // The rod runs from z = 90 to -200, past the highest home at 22 and the lowest at -130.
  std::vector<SLine> lines = {{0, 90, 0, -200, 14, {0.5f, 0.42f, 0.35f, 1}}};
  std::vector<SSocket> sockets;
  for (const auto& h : kHomes) sockets.push_back({h[0], h[1], 30, {0.35f, 0.3f, 0.26f, 1}, ""});
  ok &= Board(root / (tex + "back.png"), 0, 0, 800, 600, 0.5f, {0.22f, 0.2f, 0.24f, 1}, lines, sockets);
  std::vector<demoart::SNode> models = {Model("B_Back", 0, 0, 0, 800, 600, tex + "back.png", "MT_BACK")};
  std::vector<demoart::SNode> clicks;
  // d is 1 on the ellipse that touches the picture's edges. Inside it the glow is faint, from 0.8
  // outwards it is a strong rim, and the corners are fully transparent. All three vertebrae share
  // this picture.
  ok &= demoart::Png(root / (tex + "lit.png"), 60, 32, [](float u, float v, uint8_t* p) {
    const float d = std::hypot((u - 0.5f) * 2, (v - 0.5f) * 2);
    Put(p, {1.0f, 0.95f, 0.7f, d < 1 ? (d > 0.8f ? 0.9f : 0.3f) : 0.0f});
  });
  for (int n = 1; n <= 3; ++n) {
    const std::string nn = "0" + std::to_string(n);
    const std::string file = tex + "vertebra_" + nn + ".png";
    ok &= Plate(root / file, 120, 64, {0.9f, 0.85f, 0.7f, 1}, std::to_string(n), 0.3f);
    const float x = kHomes[n - 1][0], z = kHomes[n - 1][1];
    // The vertebra is placed at its home, and its highlight lies one step nearer in depth and 16
    // by 14 units larger, so the rim shows around it. Homes are 75 and 77 units apart, which
    // leaves a gap between plates 60 high.
    models.push_back(Model("S_Pozvonok_" + nn, x, 2, z, 120, 60, file));
    models.push_back(Model("S_Sel_" + nn, x, 3, z, 136, 74, tex + "lit.png"));
    // The area's name takes the plain digit, while the model names above use the two-digit form.
    clicks.push_back(Area("TM_B37R1Pozvonok" + std::to_string(n), x, z, 120, 60));
  }
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "spine.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "spine.qvxt", demoart::BuildGltf(clicks));
  return ok;
}

bool WriteSnakes(const fs::path& root) {
  const std::string tex = "Data/Textures/snakes_";
  bool ok = true;
  std::vector<SLine> lines;
  // Each track becomes eight straight pieces between its nine points. They come from the same
  // TrackPoint as the point sets written below, so the painted tracks match the exported ones.
  for (int k = 1; k <= 4; ++k)
    for (int i = 0; i + 1 < kTrackPoints; ++i) {
      float x0, z0, x1, z1;
      TrackPoint(k, i, x0, z0);
      TrackPoint(k, i + 1, x1, z1);
      lines.push_back({x0, z0, x1, z1, 16, {0.55f, 0.45f, 0.25f, 1}});
    }
  const char* const owner[4] = {"1", "", "2", "3"};  // the snake each slot wants
  std::vector<SSocket> sockets;
  for (int s = 0; s < 4; ++s)
    sockets.push_back({kSlots[s][0], kSlots[s][1], 50, {0.3f, 0.35f, 0.25f, 1}, owner[s], -62});
  ok &= Board(root / (tex + "back.png"), 0, 0, 800, 600, 1.0f, {0.2f, 0.26f, 0.2f, 1}, lines, sockets);
  std::vector<demoart::SNode> models = {Model("B_Back", 0, 0, 0, 800, 600, tex + "back.png", "MT_BACK")};
  std::vector<demoart::SNode> clicks;
  const SRgba colours[3] = {{0.8f, 0.35f, 0.25f, 1}, {0.3f, 0.55f, 0.8f, 1}, {0.85f, 0.7f, 0.25f, 1}};
  // Copies of kSlots entries 3, 0 and 2, to be kept in step with that table. Snakes 1, 2 and 3
  // want slots 0, 2 and 3, so none starts at home, and slot 1 is left free for the first move.
  const float starts[3][2] = {{58, -12}, {-172, -8}, {-61, -13}};
  ok &= Ring(root / (tex + "lit.png"), 96, {1, 1, 0.7f, 1}, 0.3f);
  for (int n = 1; n <= 3; ++n) {
    const std::string nn = "0" + std::to_string(n);
    const std::string file = tex + "snake_" + nn + ".png";
    ok &= Token(root / file, 88, colours[n - 1], std::to_string(n), 0.5f);
    const std::string lit = tex + "snake_lit_" + nn + ".png";
    ok &= Token(root / lit, 88, {colours[n - 1].r + 0.2f, colours[n - 1].g + 0.2f, colours[n - 1].b + 0.2f, 1},
                std::to_string(n), 0.5f);
    models.push_back(Model("S_Zmey_" + nn, starts[n - 1][0], 2, starts[n - 1][1], 84, 84, file));
    models.push_back(Model("S_SelZmey_" + nn, starts[n - 1][0], 3, starts[n - 1][1], 92, 92, lit));
    clicks.push_back(Area("T_Zmey_" + nn, starts[n - 1][0], starts[n - 1][1], 84, 84));
  }
  ok &= Plate(root / (tex + "title.png"), 300, 60, {0.45f, 0.35f, 0.25f, 1}, "Each snake home", 0.25f);
  models.push_back(Model("S_Kusok_01", 0, 4, 240, 300, 56, tex + "title.png"));
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "snakes.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "snakes.qvxt", demoart::BuildGltf(clicks));
  // The four tracks, one point set a track.
  std::vector<demoart::SNode> tracks;
  for (int k = 1; k <= 4; ++k) {
    demoart::SPart points;
    // Mode 0 is the glTF primitive mode for separate points, so the track is stored as bare
    // positions without faces.
    points.mode = 0;
    for (int i = 0; i < kTrackPoints; ++i) {
      float x, z;
      TrackPoint(k, i, x, z);
      // Three floats a point with y at 0, so the track lies flat in the x-z plane; the order of
      // insertion is the order along the track.
      points.positions.insert(points.positions.end(), {x, 0.0f, z});
    }
    // The node stays at the origin because the positions are already in the scene's coordinates;
    // an offset here would shift the track off its slots.
    tracks.push_back({"P_B35R1spline" + std::to_string(k), 0, 0, 0, {points}});
  }
  // This one goes straight into the demo folder, not into Data/Models like the models and click
  // areas.
  ok &= demoart::Write(root / "Back_35_reg_1.QVXP", demoart::BuildGltf(tracks));
  return ok;
}

}  // namespace

bool WriteDemoPuzzleCloseups(const std::string& demoFolder) {
  const fs::path root = demoFolder;
  // && stops at the first scene that fails, so the later ones are then not written, whereas within
  // a scene the remaining files are still tried.
  return WriteRoom(root) && WriteSpine(root) && WriteSnakes(root);
}
