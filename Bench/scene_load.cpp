// Loading one demo scene: the start-up load of the scene file with its
// models and click meshes, then entering it (effect list, path objects) and
// leaving it again. A level loads at start-up once and is entered on each
// visit; the target is 5 ms for the start-up load and 2 ms for a visit, so
// that a chapter of twenty scenes starts well inside a second.
// Scaled scenes, written by the benchmark itself: 9, 90, 900 and 9000
// objects, each with its own node in the model and the click-mesh file; the
// load grows linearly: 9000 objects within 10.5 times the 900.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "Levels/BaseBack.h"
#include "Levels/BaseLevel.h"
#include "Logic/SceneFactory.h"
#include "gltfwriter/GltfWriter.h"
#include "qvxcore/GltfReader.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/GameCore.h"

namespace {

bool EnterDemo() {
  const std::filesystem::path demo = std::filesystem::path(KEST_BINARY_DIR) / "demo";
  if (!std::filesystem::exists(demo / "Data/Level/Back_1.xml")) return false;
  std::filesystem::current_path(demo);
  return true;
}

void BM_SceneStartUpLoad(benchmark::State& state) {
  if (!EnterDemo()) {
    state.SkipWithError("the demo tree is not built");
    return;
  }
  for (auto _ : state) {
    qvxcore::ClearGltfCache();  // every scene reads its files the first time
    CBaseBack back;
    benchmark::DoNotOptimize(back.LoadBack(L"Data\\Level\\Back_1.xml"));
  }
}
BENCHMARK(BM_SceneStartUpLoad)->Unit(benchmark::kMicrosecond);

void BM_SceneVisit(benchmark::State& state) {
  if (!EnterDemo()) {
    state.SkipWithError("the demo tree is not built");
    return;
  }
  CBaseBack back;
  back.LoadBack(L"Data\\Level\\Back_1.xml");
  back.SetName(L"Back_1.xml");
  for (auto _ : state) {
    back.Load(0);
    back.UnLoad(0);
  }
}
BENCHMARK(BM_SceneVisit)->Unit(benchmark::kMicrosecond);

// Every level the demo lists (Data/Level/Levels.xml), from nothing to
// started: the level class the scene factory makes for it, its start-up
// load with a cold model cache, then the visit's load and start as the
// chapter enters it, and leaving it. Close-ups join a level through the
// story logic, so they are not part of this figure.
void BM_LevelLoadAndStart(benchmark::State& state, const std::string& xml) {
  const std::wstring name(xml.begin(), xml.end());
  // As in the game: one mounted data tree with its name index.
  qvxgame::CGameCore core;
  core.GetFileSystem()->Init();
  for (auto _ : state) {
    qvxcore::ClearGltfCache();
    std::unique_ptr<CBaseLevel> level(CreateLevel(name));
    if (!level || !level->LoadBack(L"Data\\Level\\" + name)) {
      state.SkipWithError("the level did not load");
      return;
    }
    level->SetName(name);
    level->Load(1);
    if (!level->StartBack(1)) {
      state.SkipWithError("the level did not start");
      return;
    }
    level->UnLoad(3);
  }
}

// A scene of `count` objects in a fresh folder: "Data/Level/Scaled.xml"
// with one model file and one click-mesh file, a node per object in each.
std::filesystem::path WriteScaledScene(int count) {
  namespace fs = std::filesystem;
  const fs::path root =
      fs::temp_directory_path() / ("kest-scaled-" + std::to_string(::getpid()) + "-" + std::to_string(count));
  fs::create_directories(root / "Data/Level");
  fs::create_directories(root / "Data/Models");
  std::vector<gltfwriter::SNode> models, meshes;
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Level FileRender=\"Data\\Models\\scaled.qvxm\" "
      "FileTriangle=\"Data\\Models\\scaled.qvxt\">\n  <RenderObject>\n";
  for (int i = 0; i < count; ++i) {
    const float x = float(i % 100) * 12.0f - 600.0f, z = float(i / 100 % 80) * 10.0f - 400.0f;
    gltfwriter::SPrimitive quad;
    quad.positions = {x, 0, z, x + 10, 0, z, x, 0, z + 8, x + 10, 0, z + 8};
    quad.uvs = {0, 1, 1, 1, 0, 0, 1, 0};
    quad.indices = {0, 1, 2, 2, 1, 3};
    gltfwriter::SNode model;
    model.name = "S_" + std::to_string(i);
    model.primitives.push_back(quad);
    models.push_back(model);
    gltfwriter::SNode mesh;
    mesh.name = "T_" + std::to_string(i);
    mesh.primitives.push_back(quad);
    meshes.push_back(mesh);
    xml += "    <Object NameModel=\"S_" + std::to_string(i) + "\" TriangleModel=\"T_" + std::to_string(i) + "\"/>\n";
  }
  xml += "  </RenderObject>\n</Level>\n";
  std::ofstream(root / "Data/Level/Scaled.xml", std::ios::binary) << xml;
  std::ofstream(root / "Data/Models/scaled.qvxm", std::ios::binary) << gltfwriter::Write(models, {});
  std::ofstream(root / "Data/Models/scaled.qvxt", std::ios::binary) << gltfwriter::Write(meshes, {});
  return root;
}

void BM_ScaledSceneLoad(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::filesystem::path root = WriteScaledScene(count);
  const std::filesystem::path back = std::filesystem::current_path();
  std::filesystem::current_path(root);
  for (auto _ : state) {
    qvxcore::ClearGltfCache();  // the files are read the first time, as at start-up
    CBaseBack scene;
    if (!scene.LoadBack(L"Data\\Level\\Scaled.xml")) {
      state.SkipWithError("the scaled scene did not load");
      break;
    }
  }
  state.counters["objects"] = count;
  std::filesystem::current_path(back);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_ScaledSceneLoad)->Arg(9)->Arg(90)->Arg(900)->Arg(9000)->Unit(benchmark::kMillisecond);

std::vector<std::string> DemoLevels() {
  std::vector<std::string> levels;
  pugi::xml_document doc;
  if (!doc.load_file((std::filesystem::path(KEST_BINARY_DIR) / "demo/Data/Level/Levels.xml").c_str())) return levels;
  for (pugi::xml_node level : doc.child("Levels").children("Level"))
    if (const char* xml = level.attribute("Xml").value(); xml[0]) levels.push_back(xml);
  return levels;
}

}  // namespace

int main(int argc, char** argv) {
  std::printf(
      "Target: a scene's start-up load under 5 ms, a visit (enter and leave) under 2 ms;\n"
      "a level loaded and started from nothing under 100 ms.\n");
  if (EnterDemo())
    for (const std::string& xml : DemoLevels())
      benchmark::RegisterBenchmark(("BM_LevelLoadAndStart/" + xml).c_str(), BM_LevelLoadAndStart, xml)
          ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
