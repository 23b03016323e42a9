// Start-up loading of the whole story catalogue of the demo (steps, levels,
// close-ups, mini games, clips, items, dialogs, episodes) through the logic
// object, against pugixml parsing the same XML files and nothing else.
// Target: the catalogue loads within twice the time of the raw parse.
// The data tree is mounted as the game mounts it; the item models come from
// the model cache after the first pass, as they do for every level that
// shares a model file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "GameStates.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/GameCore.h"

namespace {

const std::filesystem::path kDemo = std::filesystem::path(KEST_BINARY_DIR) / "demo";

const char* const kFiles[] = {
    "Data/Logic/Steps.xml",          "Data/Level/Levels.xml",         "Data/Level/Back_1.xml",
    "Data/Level/Back_Library.xml",   "Data/Regions/FormRegion.xml",   "Data/Regions/Regions.xml",
    "Data/Regions/Back_1_reg_1.xml", "Data/MiniGame/MiniGames.xml",   "Data/Roliki/Roliki.xml",
    "Data/Logic/predmets.xml",       "Data/Logic/hog_predmets.xml",   "Data/Interface/GPDialogs.xml",
    "Data/Logic/logic.xml",          "DataLoc/Episodes/Chapter1.xml",
};

bool LoadCatalogue(CLogic& logic) {
  return logic.LoadSteps(kStepsFile) && logic.LoadLevels() && logic.LoadRegions() && logic.LoadMiniGames() &&
         logic.LoadRoliki() && logic.LoadPredmets(kPredmetsFile) && logic.LoadHogPredmets(kHogPredmetsFile) &&
         logic.LoadDialogs() && logic.LoadLogic(kLogicFile);
}

void BM_CatalogueLoad(benchmark::State& state) {
  std::filesystem::current_path(kDemo);
  qvxgame::CGameCore core;
  // As in the game: one mounted data tree with its name index.
  core.GetFileSystem()->Init();
  for (auto _ : state) {
    CLogic logic;
    logic.Host.Core = &core;
    if (!LoadCatalogue(logic)) {
      state.SkipWithError("the demo catalogue did not load");
      break;
    }
    benchmark::DoNotOptimize(logic.EpisodInfos.size());
  }
}

void BM_PugixmlParseOnly(benchmark::State& state) {
  std::filesystem::current_path(kDemo);
  for (auto _ : state) {
    size_t nodes = 0;
    for (const char* file : kFiles) {
      std::ifstream in(file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      const std::string bytes = text.str();
      pugi::xml_document doc;
      if (!doc.load_buffer(bytes.data(), bytes.size())) {
        state.SkipWithError(file);
        return;
      }
      nodes += static_cast<size_t>(doc.first_child().type());
    }
    benchmark::DoNotOptimize(nodes);
  }
}

BENCHMARK(BM_PugixmlParseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("Target: the catalogue loads within twice the raw pugixml parse of its files.\n");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
