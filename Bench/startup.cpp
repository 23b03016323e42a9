// Start-up on the demo data, headless: from the first line of WinMain through
// the loaders, the logo screens and the loading bar to the start screen,
// then straight out. The clock is the fixed frame clock, so the logos' six
// seconds of game time cost only their frames. Target: under 1 s a start on
// this machine's optimised build.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "WinMain.h"

namespace {

namespace fs = std::filesystem;

void BM_StartupToStartScreen(benchmark::State& state) {
  const fs::path home = fs::temp_directory_path() / ("bench-startup-" + std::to_string(::getpid()));
  fs::create_directories(home);
  const fs::path journal = home / "journal.txt";
  // 2 logos of 3 s at 60 frames a second, the loading steps and the bar,
  // then the first frames of the start screen.
  std::ofstream(journal) << "frames 420\nclose\n";
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("KEST_BACKEND", "null", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("KEST_JOURNAL", journal.c_str(), 1);
  const fs::path old = fs::current_path();
  fs::current_path(KEST_BINARY_DIR "/demo");
  for (auto _ : state) {
    fs::remove(home / "Wexmor" / "progressInfo");
    benchmark::DoNotOptimize(WinMain());
  }
  fs::current_path(old);
  std::error_code ec;
  fs::remove_all(home, ec);
}
BENCHMARK(BM_StartupToStartScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
