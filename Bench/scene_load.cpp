// Loading one demo scene: the start-up load of the scene file with its
// models and click meshes, then entering it (effect list, path objects) and
// leaving it again. A level loads at start-up once and is entered on each
// visit; the target is 5 ms for the start-up load and 2 ms for a visit, so
// that a chapter of twenty scenes starts well inside a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "Levels/BaseBack.h"
#include "qvxcore/GltfReader.h"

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

}  // namespace

int main(int argc, char** argv) {
  std::printf("Target: a scene's start-up load under 5 ms, a visit (enter and leave) under 2 ms.\n");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
