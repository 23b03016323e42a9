// The sliding animal figures (Back_50_MG1.xml): nine places joined by the
// board's fixed paths, eight of them named with the animal that belongs
// there; the ninth, in the middle of the lower row, starts free. A figure
// is a plate with its animal's name; a lit one wears a ring of light.
#include <string>
#include <vector>

#include "DemoBoardKit.h"

namespace {

namespace fs = std::filesystem;
using namespace demoart::kit;

struct SFigure {
  const char* model;
  const char* area;
  const char* highlight;
  const char* word;
  SRgba colour;
};
const SFigure kFigures[8] = {{"S_Orel", "T_Orel", "S_SelOrel", "Eagle", {0.7f, 0.55f, 0.3f, 1}},
                             {"S_Medved", "T_Medved", "S_SelMedved", "Bear", {0.55f, 0.35f, 0.2f, 1}},
                             {"S_Slon", "T_Slon", "S_SelSlon", "Elephant", {0.55f, 0.55f, 0.6f, 1}},
                             {"S_Kenguru", "T_Kenguru", "S_SleKenguru", "Kangaroo", {0.8f, 0.5f, 0.3f, 1}},
                             {"S_Kit", "T_Kit", "S_SelKit", "Whale", {0.25f, 0.4f, 0.7f, 1}},
                             {"S_Pingvin", "T_Pingvin", "S_SelPingvin", "Penguin", {0.3f, 0.3f, 0.35f, 1}},
                             {"S_Verblyud", "T_Verblyud", "S_SelVerblyud", "Camel", {0.8f, 0.65f, 0.35f, 1}},
                             {"S_Krokodil", "T_Krokodil", "S_SelKrokodil", "Crocodile", {0.3f, 0.55f, 0.3f, 1}}};
// The places 0..8; place i < 8 is figure i's home, place 8 starts free.
const float kPlaces[9][2] = {{-300, 250}, {-92, 250}, {116, 250},  {324, 170}, {116, 90},
                             {116, -67},  {-92, 90},  {-300, -67}, {-92, -67}};
const int kPaths[11][2] = {{0, 1}, {0, 7}, {1, 2}, {1, 6}, {2, 3}, {3, 4}, {4, 5}, {4, 6}, {5, 8}, {6, 8}, {7, 8}};
constexpr float kW = 150, kH = 84;

}  // namespace

bool WriteDemoPuzzleAnimals(const std::string& demoFolder) {
  const fs::path root = demoFolder;
  const std::string tex = "Data/Textures/puzzle_animals_";
  bool ok = true;
  std::vector<SLine> lines;
  for (const auto& e : kPaths)
    lines.push_back(
        {kPlaces[e[0]][0], kPlaces[e[0]][1], kPlaces[e[1]][0], kPlaces[e[1]][1], 14, {0.55f, 0.45f, 0.3f, 1}});
  std::vector<SSocket> sockets;
  for (int i = 0; i < 9; ++i)
    sockets.push_back({kPlaces[i][0], kPlaces[i][1], 62, {0.3f, 0.36f, 0.26f, 1}, i < 8 ? kFigures[i].word : "", -60});
  ok &= Board(root / (tex + "back.png"), 0, 0, 1280, 960, 1.0f, {0.22f, 0.3f, 0.2f, 1}, lines, sockets);
  std::vector<demoart::SNode> models = {Model("B_Back", 0, 0, 0, 1280, 960, tex + "back.png", "MT_BACK")};
  std::vector<demoart::SNode> clicks;
  ok &= demoart::Png(root / (tex + "lit.png"), 90, 50, [](float u, float v, uint8_t* p) {
    const float edge = std::min({u, v, 1 - u, 1 - v});
    Put(p, {1.0f, 0.95f, 0.55f, edge < 0.08f ? 1.0f : 0.18f});
  });
  for (int i = 0; i < 8; ++i) {
    const SFigure& f = kFigures[i];
    const std::string file = tex + f.model + ".png";
    ok &= Plate(root / file, 150, 84, f.colour, f.word, 0.2f);
    models.push_back(Model(f.model, kPlaces[i][0], 2, kPlaces[i][1], kW, kH, file));
    models.push_back(Model(f.highlight, kPlaces[i][0], 3, kPlaces[i][1], kW + 14, kH + 14, tex + "lit.png"));
    clicks.push_back(Area(f.area, kPlaces[i][0], kPlaces[i][1], kW, kH));
  }
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "puzzle_animals.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "puzzle_animals.qvxt", demoart::BuildGltf(clicks));
  return ok;
}
