// Loading one demo scene: the start-up load of the scene file with its
// models and click meshes, then entering it (effect list, path objects) and
// leaving it again. A level loads at start-up once and is entered on each
// visit; the target is 5 ms for the start-up load and 2 ms for a visit, so
// that a chapter of twenty scenes starts well inside a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "Levels/BaseBack.h"
#include "Levels/BaseLevel.h"
#include "Logic/SceneFactory.h"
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
