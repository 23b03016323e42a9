// Start-up loading of the whole story catalogue of the demo (steps, levels,
// close-ups, mini games, clips, items, dialogs, episodes) through the logic
// object, against a raw parse of the same files: pugixml for every XML file
// the catalogue opens, tinygltf for every model and click-mesh file.
// Target: the catalogue loads within 1.5 times the raw parse.
// The data tree is mounted as the game mounts it; every pass starts with an
// empty model cache, as the game's start does.
// A story of 20,000 steps, written by the benchmark itself: its steps load
// within 3 times the raw pugixml parse of the file.
#include <benchmark/benchmark.h>

#include <strings.h>
#include <tiny_gltf.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <pugixml.hpp>

#include "GameStates.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "qvxcore/GltfReader.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/GameCore.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = fs::path(KEST_BINARY_DIR) / "demo";

// The files read by name, whatever the lists hold.
const char* const kFixedFiles[] = {
    "Data/Logic/Steps.xml",     "Data/Level/Levels.xml",       "Data/Regions/FormRegion.xml",
    "Data/Regions/Regions.xml", "Data/MiniGame/MiniGames.xml", "Data/Roliki/Roliki.xml",
    "Data/Logic/predmets.xml",  "Data/Logic/hog_predmets.xml", "Data/Interface/GPDialogs.xml",
    "Data/Logic/logic.xml",
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A data name ("Data\Models\x.qvxm") as a path under the demo, found
// without regard to case as the game finds it.
fs::path OnDisk(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  fs::path at = kDemo;
  std::stringstream parts(name);
  std::string part;
  while (std::getline(parts, part, '/')) {
    fs::path next = at / part;
    if (!fs::exists(next)) {
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(at, ec))
        if (strcasecmp(e.path().filename().c_str(), part.c_str()) == 0) next = e.path();
    }
    at = next;
  }
  return at;
}

// Every file the catalogue opens: the fixed ones, each scene of the level
// and region lists, the model and click-mesh files those scenes name, the
// episodes, and the item models.
struct SFiles {
  std::vector<fs::path> xml;
  std::vector<fs::path> models;
};
SFiles CatalogueFiles() {
  SFiles files;
  std::set<fs::path> models;
  auto addModel = [&](const char* name) {
    if (name && name[0]) models.insert(OnDisk(name));
  };
  for (const char* f : kFixedFiles) files.xml.push_back(OnDisk(f));
  for (const auto& [list, folder, tag] : {std::tuple{"Data/Level/Levels.xml", "Data/Level/", "Level"},
                                          std::tuple{"Data/Regions/Regions.xml", "Data/Regions/", "Region"}}) {
    pugi::xml_document doc;
    doc.load_file(OnDisk(list).c_str());
    for (pugi::xml_node e : doc.first_child().children(tag)) {
      const fs::path scene = OnDisk(std::string(folder) + e.attribute("Xml").value());
      files.xml.push_back(scene);
      pugi::xml_document back;
      back.load_file(scene.c_str());
      addModel(back.first_child().attribute("FileRender").value());
      addModel(back.first_child().attribute("FileTriangle").value());
    }
  }
  for (const auto& e : fs::directory_iterator(OnDisk("DataLoc/Episodes")))
    if (e.path().extension() == ".xml") files.xml.push_back(e.path());
  for (const char* list : {"Data/Logic/predmets.xml", "Data/Logic/hog_predmets.xml"}) {
    pugi::xml_document doc;
    doc.load_file(OnDisk(list).c_str());
    for (pugi::xpath_node n : doc.select_nodes("//@*")) {
      const std::string value = n.attribute().value();
      if (value.size() > 5 && (value.ends_with(".qvxm") || value.ends_with(".qvxt"))) addModel(value.c_str());
    }
  }
  for (const fs::path& m : models)
    if (fs::exists(m)) files.models.push_back(m);
  return files;
}

bool LoadCatalogue(CLogic& logic) {
  return logic.LoadSteps(kStepsFile) && logic.LoadLevels() && logic.LoadRegions() && logic.LoadMiniGames() &&
         logic.LoadRoliki() && logic.LoadPredmets(kPredmetsFile) && logic.LoadHogPredmets(kHogPredmetsFile) &&
         logic.LoadDialogs() && logic.LoadLogic(kLogicFile);
}

void BM_CatalogueLoad(benchmark::State& state) {
  fs::current_path(kDemo);
  qvxgame::CGameCore core;
  // As in the game: one mounted data tree with its name index.
  core.GetFileSystem()->Init();
  for (auto _ : state) {
    qvxcore::ClearGltfCache();
    CLogic logic;
    logic.Host.Core = &core;
    if (!LoadCatalogue(logic)) {
      state.SkipWithError("the demo catalogue did not load");
      break;
    }
    benchmark::DoNotOptimize(logic.EpisodInfos.size());
  }
}

bool NoImages(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  return true;
}

// The anchor: each file read and parsed, nothing made of it.
void BM_RawParseOfTheCatalogueFiles(benchmark::State& state) {
  const SFiles files = CatalogueFiles();
  for (auto _ : state) {
    size_t nodes = 0;
    for (const fs::path& file : files.xml) {
      const std::string bytes = ReadAll(file);
      pugi::xml_document doc;
      if (!doc.load_buffer(bytes.data(), bytes.size())) {
        state.SkipWithError(file.c_str());
        return;
      }
      nodes += static_cast<size_t>(doc.first_child().type());
    }
    for (const fs::path& file : files.models) {
      const std::string bytes = ReadAll(file);
      tinygltf::TinyGLTF loader;
      loader.SetImageLoader(&NoImages, nullptr);
      tinygltf::Model model;
      std::string err, warn;
      if (!loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()),
                                      file.parent_path().string())) {
        state.SkipWithError(file.c_str());
        return;
      }
      nodes += model.nodes.size();
    }
    benchmark::DoNotOptimize(nodes);
  }
  state.counters["xml_files"] = static_cast<double>(files.xml.size());
  state.counters["model_files"] = static_cast<double>(files.models.size());
}

// 20,000 steps of the kinds the demo's story has, in a fresh folder.
fs::path WriteLongStory() {
  const fs::path root = fs::temp_directory_path() / ("kest-steps-" + std::to_string(::getpid()));
  fs::create_directories(root / "Data/Logic");
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Steps>\n";
  for (int i = 0; i < 20000; ++i) {
    char step[16];
    std::snprintf(step, sizeof step, "Step_%05d", i);
    switch (i % 3) {
      case 0:
        xml += std::string("  <Level NameStep=\"") + step + "\" Name=\"A hall\" NameState=\"InitEpisod\" Value=\"Ep" +
               std::to_string(i / 3) + "\"/>\n";
        break;
      case 1:
        xml += std::string("  <MiniGame NameStep=\"") + step + "\" Name=\"A lock\" Value=\"Lock\"/>\n";
        break;
      default:
        xml += std::string("  <Rolik NameStep=\"") + step + "\" Name=\"A clip\" Value=\"Intro\"/>\n";
    }
  }
  xml += "</Steps>\n";
  std::ofstream(root / "Data/Logic/Steps.xml", std::ios::binary) << xml;
  return root;
}

void BM_LongStorySteps(benchmark::State& state) {
  const fs::path root = WriteLongStory();
  const fs::path back = fs::current_path();
  fs::current_path(root);
  for (auto _ : state) {
    CLogic logic;
    if (!logic.LoadSteps(kStepsFile)) {
      state.SkipWithError("the steps did not load");
      break;
    }
    benchmark::DoNotOptimize(logic.Steps.size());
  }
  fs::current_path(back);
  std::error_code ec;
  fs::remove_all(root, ec);
}

void BM_LongStoryRawParse(benchmark::State& state) {
  const fs::path root = WriteLongStory();
  for (auto _ : state) {
    const std::string bytes = ReadAll(root / "Data/Logic/Steps.xml");
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(bytes.data(), bytes.size()));
  }
  std::error_code ec;
  fs::remove_all(root, ec);
}

BENCHMARK(BM_RawParseOfTheCatalogueFiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongStoryRawParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongStorySteps)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf(
      "Targets: the catalogue loads within 1.5 times the raw parse of its files; 20,000 steps within 3 times\n"
      "the raw parse of their file.\n");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
