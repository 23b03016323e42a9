// The book swap (Back_28_MG1.xml): twelve numbered books on a shelf, each
// place numbered on the wall behind it; the shelf's front plank is the
// anchor the scene class draws between resting and moving books. A book
// has a soft shadow and a light overlay while it is lifted.
#include <string>
#include <vector>

#include "DemoBoardKit.h"

namespace {

namespace fs = std::filesystem;
using namespace demoart::kit;

constexpr float kBookW = 66, kBookH = 190, kShelfZ = 30, kPlankZ = -82;
const SRgba kColours[12] = {{0.7f, 0.2f, 0.2f, 1},   {0.2f, 0.45f, 0.7f, 1},   {0.25f, 0.55f, 0.3f, 1},
                            {0.75f, 0.55f, 0.2f, 1}, {0.5f, 0.3f, 0.6f, 1},    {0.2f, 0.55f, 0.55f, 1},
                            {0.65f, 0.35f, 0.2f, 1}, {0.35f, 0.35f, 0.65f, 1}, {0.6f, 0.6f, 0.25f, 1},
                            {0.6f, 0.25f, 0.45f, 1}, {0.3f, 0.5f, 0.2f, 1},    {0.45f, 0.3f, 0.2f, 1}};

float HomeX(int n) { return -440.0f + (n - 1) * 80.0f; }
std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

bool WriteDemoPuzzleBooks(const std::string& demoFolder) {
  const fs::path root = demoFolder;
  const std::string tex = "Data/Textures/puzzle_books_";
  bool ok = true;
  // The shelf's back wall, each place's number under it.
  std::vector<SLine> lines = {{-520, kShelfZ + 120, 520, kShelfZ + 120, 10, {0.3f, 0.2f, 0.1f, 1}}};
  std::vector<SSocket> sockets;
  for (int n = 1; n <= 12; ++n) sockets.push_back({HomeX(n), kPlankZ - 62, 26, {0.4f, 0.3f, 0.18f, 1}, Two(n)});
  ok &= Board(root / (tex + "back.png"), 0, 0, 1280, 960, 0.5f, {0.42f, 0.3f, 0.2f, 1}, lines, sockets);
  std::vector<demoart::SNode> models = {Model("B_Back", 0, 0, 0, 1280, 960, tex + "back.png", "MT_BACK")};
  std::vector<demoart::SNode> clicks;
  ok &= demoart::Png(root / (tex + "shadow.png"), 33, 95, [](float, float, uint8_t* p) { Put(p, {0, 0, 0, 0.35f}); });
  ok &= demoart::Png(root / (tex + "overlay.png"), 33, 95, [](float u, float v, uint8_t* p) {
    const float edge = std::min({u, v, 1 - u, 1 - v});
    Put(p, {1.0f, 0.95f, 0.7f, edge < 0.1f ? 0.9f : 0.25f});
  });
  for (int n = 1; n <= 12; ++n) {
    const std::string file = tex + "book_" + Two(n) + ".png";
    ok &= Plate(root / file, 66, 190, kColours[n - 1], std::to_string(n), 0.25f);
    models.push_back(Model("S_TenBook_" + Two(n), HomeX(n) + 8, 1, kShelfZ - 6, kBookW, kBookH, tex + "shadow.png"));
    models.push_back(Model("S_Book_" + Two(n), HomeX(n), 2, kShelfZ, kBookW, kBookH, file));
    models.push_back(Model("S_SelOverlay_" + Two(n), HomeX(n), 3, kShelfZ, kBookW, kBookH, tex + "overlay.png"));
    clicks.push_back(Area("T_Book_" + Two(n), HomeX(n), kShelfZ, kBookW, kBookH));
  }
  ok &= demoart::Png(root / (tex + "plank.png"), 500, 20, [](float u, float v, uint8_t* p) {
    Put(p, {0.5f + 0.05f * u, 0.33f, 0.18f - 0.05f * v, 1});
  });
  models.push_back(Model("S_Kusok_02", 0, 4, kPlankZ - 8, 1000, 40, tex + "plank.png"));
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "puzzle_books.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "puzzle_books.qvxt", demoart::BuildGltf(clicks));
  return ok;
}
