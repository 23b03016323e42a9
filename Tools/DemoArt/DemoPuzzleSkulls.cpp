// The skull swap (Back_24_MG15.xml): ten skulls on a ring of sockets, each
// socket numbered with the skull that belongs there; the two five-pointed
// stars join each socket to the two four places away, the only swaps there
// are. A skull is a stone base with its numbered face over it.
#include <cmath>
#include <string>
#include <vector>

#include "DemoBoardKit.h"

namespace {

namespace fs = std::filesystem;
using namespace demoart::kit;

constexpr float kCx = 0, kCz = 50, kRadius = 230, kSkull = 90;

// Skull k's own place (0-based).
void Home(int k, float& x, float& z) {
  const float a = 1.5707963f - k * 0.6283185f;
  x = kCx + kRadius * std::cos(a);
  z = kCz + kRadius * std::sin(a);
}

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

bool WriteDemoPuzzleSkulls(const std::string& demoFolder) {
  const fs::path root = demoFolder;
  const std::string tex = "Data/Textures/puzzle_skulls_";
  bool ok = true;
  std::vector<SLine> lines;
  std::vector<SSocket> sockets;
  for (int k = 0; k < 10; ++k) {
    float x, z, x4, z4;
    Home(k, x, z);
    Home((k + 4) % 10, x4, z4);
    lines.push_back({x, z, x4, z4, 6, {0.75f, 0.6f, 0.3f, 0.8f}});
    sockets.push_back({x, z, kSkull / 2 + 8, {0.25f, 0.22f, 0.2f, 1}, ""});
    // The number of the skull that belongs here, outside the ring.
    const float out = (kRadius + kSkull / 2 + 30) / kRadius;
    sockets.push_back(
        {kCx + (x - kCx) * out, kCz + (z - kCz) * out, 24, {0.55f, 0.45f, 0.25f, 1}, std::to_string(k + 1)});
  }
  ok &= Board(root / (tex + "back.png"), 0, 0, 1280, 960, 0.5f, {0.2f, 0.18f, 0.2f, 1}, lines, sockets);
  std::vector<demoart::SNode> models = {Model("B_Back", 0, 0, 0, 1280, 960, tex + "back.png", "MT_BACK")};
  std::vector<demoart::SNode> clicks;
  ok &= Token(root / (tex + "stone.png"), 96, {0.45f, 0.43f, 0.42f, 1}, "");
  for (int k = 0; k < 10; ++k) {
    float x, z;
    Home(k, x, z);
    models.push_back(Model("S_cherepKamenniy_" + Two(k + 1), x, 2, z, kSkull, kSkull, tex + "stone.png"));
  }
  for (int k = 0; k < 10; ++k) {
    float x, z;
    Home(k, x, z);
    const std::string file = tex + "face_" + Two(k + 1) + ".png";
    ok &= Token(root / file, 96, {0.95f, 0.9f, 0.75f, 1}, std::to_string(k + 1), 0.5f);
    models.push_back(Model("A_cherepMigaet_" + Two(k + 1), x, 3, z, kSkull - 12, kSkull - 12, file));
    clicks.push_back(Area("TM_MG15cherep" + std::to_string(k + 1), x, z, kSkull, kSkull));
  }
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "puzzle_skulls.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "puzzle_skulls.qvxt", demoart::BuildGltf(clicks));
  return ok;
}
