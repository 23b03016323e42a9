// Real frames: the game binary drawn through the SDL backend offscreen (Mesa
// llvmpipe where there is no GPU, what a player without a graphics card
// gets) on a fixed frame time, the frame record on. Per frame, from the
// record: the wall time (the pass's start to the next one's) and the CPU of
// all the game's threads (the renderer's own threads included).
//   - the start screen, waiting for its click;
//   - the hall and the library of the first chapter, 600 frames each;
//   - three effect-heavy rooms of the gallery (fire, water, rain), 300 each.
// Targets: the start screen under 30 ms of all-thread CPU a frame; the hall
// under 20 ms of all-thread CPU a frame (median) and every rendered scene's
// wall time a frame under 16.7 ms at the 99th percentile (the 60 Hz budget).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "HeadlessRun.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "Scenario/ChapterJourney.h"
#include "Scenario/GalleryJourney.h"

namespace {

constexpr double kFrameTime = 1.0 / 60.0;

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t at = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[at];
}

// A stretch of the journal to measure: the frames from `from` to `to` of
// the journal's own count.
struct SStretch {
  std::string name;
  long long from = 0, to = 0;
};

// A journal built piece by piece, with the stretches to measure marked.
class CJournal {
 public:
  void Add(const std::string& piece) { mText += piece; }
  // Plays `frames` frames and measures them as `name` (the first `settle`
  // frames are left out: the scene's fade in).
  void Measure(const std::string& name, int frames, int settle = 30) {
    mText += "frames " + std::to_string(settle) + "\n";
    SStretch s;
    s.name = name;
    s.from = headless::JournalFrames(mText);
    mText += "frames " + std::to_string(frames) + "\n";
    s.to = headless::JournalFrames(mText);
    mStretches.push_back(s);
  }
  std::string Text() const { return mText + "close\nframes 30\n"; }
  const std::vector<SStretch>& Stretches() const { return mStretches; }

 private:
  std::string mText;
  std::vector<SStretch> mStretches;
};

// Plays the journal drawn and reports each stretch: wall per frame (median,
// p99) and all-thread CPU per frame (median), as counters "<name>_...".
void PlayAndReport(benchmark::State& state, const CJournal& journal, const headless::SOptions& options) {
  const std::string text = journal.Text();
  for (auto _ : state) {
    const headless::SRun run = headless::Run(text, {}, 600, options);
    if (!run.ok) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    if (run.log.find("SDL backend not available") != std::string::npos) {
      state.SkipWithError("no offscreen video driver here");
      return;
    }
    // The loading screen pumps journal frames before the main loop's first
    // pass; from there the record follows the journal one to one.
    const long long played = headless::JournalFrames(text) + 1;
    const long long offset = std::max(0LL, played - static_cast<long long>(run.frames.size()));
    state.SetIterationTime(run.wallMs / 1000.0);
    for (const SStretch& s : journal.Stretches()) {
      std::vector<double> wall, cpu;
      for (long long i = s.from - offset; i < s.to - offset; ++i) {
        if (i < 0 || i + 1 >= static_cast<long long>(run.frames.size())) continue;
        const headless::SFrame& f = run.frames[static_cast<size_t>(i)];
        const headless::SFrame& next = run.frames[static_cast<size_t>(i + 1)];
        wall.push_back((next.startUs - f.startUs) / 1000.0);
        cpu.push_back((next.processUs - f.processUs) / 1000.0);
      }
      state.counters[s.name + "_frames"] = static_cast<double>(wall.size());
      state.counters[s.name + "_wall_p50_ms"] = Percentile(wall, 0.50);
      state.counters[s.name + "_wall_p99_ms"] = Percentile(wall, 0.99);
      state.counters[s.name + "_cpu_p50_ms"] = Percentile(cpu, 0.50);
      state.counters[s.name + "_cpu_p99_ms"] = Percentile(cpu, 0.99);
    }
    state.counters["maxrss_MB"] = run.maxRssMb;
  }
}

wire::CScreen Probe(const headless::SOptions& options) {
  return wire::CScreen(headless::Run("frames 2\nclose\n", {}, 120, options).ini);
}

// The start screen, then a new player into the hall (the difficulty chosen,
// the first tip followed) and through its door into the library.
void BM_RenderedChapter(benchmark::State& state) {
  headless::SOptions options;
  options.rendered = true;
  const wire::CScreen screen = Probe(options);
  if (!screen.Valid()) {
    state.SkipWithError("no window size from a first run");
    return;
  }
  CJournal j;
  j.Measure("start_screen", 240, 360);  // the loading is over well before
  std::string toHall = wire::IntoHall(screen);
  // IntoHall begins with the start screen's wait: it has been played.
  const std::string waited = "frames 600\n";
  if (toHall.rfind(waited, 0) == 0) toHall = toHall.substr(waited.size());
  j.Add(toHall);
  j.Measure("hall", 600);
  j.Add(wire::HallToLibrary(screen));
  j.Measure("library", 600);
  PlayAndReport(state, j, options);
}
BENCHMARK(BM_RenderedChapter)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(1);

// A player with the bonus open, into the gallery's third hall and each of
// its effect rooms in turn.
void BM_RenderedGalleryEffects(benchmark::State& state) {
  headless::SOptions options;
  options.rendered = true;
  const wire::CScreen screen = Probe(options);
  if (!screen.Valid()) {
    state.SkipWithError("no window size from a first run");
    return;
  }
  options.prepare = [](const std::filesystem::path& user) {
    SUserInfo player;
    player.Name = L"Nora";
    player.Difficulty = DIFFICULTY_CASUAL;
    player.ShowTips = 0;
    player.MainStoryCompleted = 2;
    player.BonusUnlocked = 1;
    CUserManager users(user.wstring());
    users.Load();
    users.Save(player);
    std::ofstream(user / "game.ini") << "[Game]\nPlayerName=Nora\n";
  };
  CJournal j;
  j.Add(wire::IntoGallery(screen));
  j.Add(wire::FromFirstHallTo(3));
  for (const char* room : {"Back_Fx_Fire", "Back_Fx_Water", "Back_Fx_Rain"}) {
    j.Add(wire::ClickObject(std::string("TPO_") + room, wire::kGalleryTravelSeconds + 0.5));
    j.Measure(room, 300, 0);
    j.Add(wire::ClickObject("TPO_Back_Gallery_3", wire::kGalleryTravelSeconds));
  }
  PlayAndReport(state, j, options);
}
BENCHMARK(BM_RenderedGalleryEffects)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
  std::printf(
      "Targets: rendered offscreen at %.1f ms a frame: wall p99 under 16.7 ms; the hall's all-thread CPU a\n"
      "frame under 20 ms (median); the start screen's under 30 ms.\n",
      kFrameTime * 1000.0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
