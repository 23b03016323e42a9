// Start-up of the real game binary on the demo, headless: from the fork
// before the game starts to the first main-loop pass that runs the main
// menu's form (the menu takes clicks from there on), found in the game's
// frame record (KEST_FRAME_STATS). The journal clicks the start screen as
// soon as it listens, so the figure holds the loaders, the logos, the
// loading bar, the start screen's half second, its fade and the opening
// clip up to the menu's buttons. The null backend runs on the fixed frame
// clock: game time costs only the frames' work, never a wait.
// Target: under 1 s of wall time.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "HeadlessRun.h"

namespace {

void BM_StartToMainMenu(benchmark::State& state) {
  const std::string journal = headless::ToMainMenuAsap();
  for (auto _ : state) {
    const headless::SRun run = headless::Run(journal);
    if (!run.ok) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    const headless::SFrame* menu = nullptr;
    const headless::SFrame* startScreen = nullptr;
    for (const auto& f : run.frames) {
      if (!startScreen && f.state == headless::kStateLoaded) startScreen = &f;
      if (f.state == headless::kStateMainMenu) {
        menu = &f;
        break;
      }
    }
    if (!menu) {
      state.SkipWithError("the main menu never took input");
      return;
    }
    const double wallMs = (menu->startUs - run.startUs) / 1000.0;
    state.SetIterationTime(wallMs / 1000.0);
    state.counters["wall_ms"] = wallMs;
    state.counters["cpu_ms"] = menu->processUs / 1000.0;  // every thread of the game
    if (startScreen) state.counters["start_screen_wall_ms"] = (startScreen->startUs - run.startUs) / 1000.0;
    state.counters["maxrss_MB"] = run.maxRssMb;
  }
}
BENCHMARK(BM_StartToMainMenu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  std::printf("Target: start to the main menu taking input under 1 s, headless on the demo.\n");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
