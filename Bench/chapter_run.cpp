// The demo's chapter played headless by the real game binary through an
// event journal, with the frame record on: a frame's main-thread CPU time
// (median, 99th percentile, largest) over the frames that play the chapter,
// the heaviest frame after each click that enters a level, and the peak
// resident memory of the game process.
// Targets: p99 frame under 4 ms of CPU (a quarter of the 60 Hz budget),
// entering a level under 100 ms, peak memory under 300 MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cstdio>
#include <string>
#include <vector>

#include "HeadlessRun.h"
#include "Logic/EpisodInfo.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"

namespace {

using headless::CJournalBuilder;
using headless::CScreen;
using headless::SJournal;

// The chapter's journal: a new game into the hall and its find objects, the
// garden (shears on the hedge, the rose behind it) and back, then the
// library and its word-list pieces. The library comes last because its way
// back lies low, where the game panel's exit area stands in for it, and the
// demo does not paint that area yet. Places are the demo art's
// (Tools/DemoArt/DemoChapter.cpp), one scene unit to one layout unit.
// Kept as the one function to swap for a journal of the whole chapter.
SJournal ChapterJournal(const CScreen& screen) {
  CJournalBuilder j;
  // To the main menu (see headless::ToMainMenuAsap for the timing).
  j.Frames(600).Click("click 10 10\n").Frames(static_cast<long long>(std::ceil((1.0 + CMainMenu::kIntroLength + 3.0) * 60)));
  // New game: "Play", the name, "BOk"; the opening clip, then the hall.
  j.Click(screen.ClickMenuButton(200.0f)).Frames(90).Line("text \"Nora\"").Frames(2);
  j.Visit("Back_1.xml").Click(screen.ClickInForm(-100, -80)).Frames(300);
  j.Click(screen.ClickScene(120, -260)).Frames(60);   // key
  j.Click(screen.ClickScene(-480, -60)).Frames(60);   // candle
  j.Visit("Back_Garden.xml").Click(screen.ClickScene(250, 90)).Frames(240);
  j.Click(screen.ClickScene(-330, -220)).Frames(60);  // shears into the hand
  j.Click(screen.ClickScene(250, -60)).Frames(60);    // onto the hedge
  j.Click(screen.ClickScene(250, -110)).Frames(60);   // the rose behind it
  j.Visit("Back_1.xml").Click(screen.ClickScene(-430, 40)).Frames(240);
  j.Visit("Back_Library.xml").Click(screen.ClickScene(-60, 120)).Frames(240);
  for (const auto& [x, z] : {std::pair{-380, 170}, {300, 230}, {40, -40}, {-120, -300}, {420, -250}})
    j.Click(screen.ClickScene(x, z)).Frames(60);    // the word list's pieces
  return j.Take();
}

// What the journal's player got done, read from the saved profile: the
// tasks it closed and the scene it ends in, so that a journal that misses
// its clicks shows in the figures' label instead of passing for a chapter.
std::string PlayedSummary(const std::filesystem::path& userFolder) {
  CUserManager users(userFolder.wstring());
  users.Load();
  SUserInfo nora;
  if (users.Find(L"Nora", nora) < 0) return "no profile";
  std::string done;
  for (const auto& [tag, name] : {std::pair{L"find", L"key"}, {L"find", L"candle"}, {L"push", L"shears"},
                                  {L"find", L"rose"}}) {
    const SSadanieSimple* task = nullptr;
    if (nora.Progress.FindSadanieSimple(tag, name, task) && task && task->State == SADANIE_DELETED) {
      if (!done.empty()) done += ' ';
      done.append(tag, tag + std::wcslen(tag)).append(":").append(name, name + std::wcslen(name));
    }
  }
  const SSadanieComplex* shelf = nullptr;
  if (nora.Progress.FindSadanieComplex(L"hog", L"shelf", shelf) && shelf) {
    int found = 0;
    for (const SSadanieKusok& piece : shelf->Kusoks) found += piece.Present == 0 ? 1 : 0;
    done += " hog:shelf " + std::to_string(found) + "/" + std::to_string(shelf->Kusoks.size());
  }
  return "tasks done: " + (done.empty() ? std::string("none") : done) + "; ends in " +
         std::string(nora.Progress.CurrentBack.begin(), nora.Progress.CurrentBack.end());
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t at = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[at];
}

void BM_ChapterHeadless(benchmark::State& state) {
  const CScreen screen = headless::ProbeScreen();
  if (!screen.Valid()) {
    state.SkipWithError("no window size from a first run");
    return;
  }
  const SJournal journal = ChapterJournal(screen);
  for (auto _ : state) {
    std::string summary;
    const headless::SRun run = headless::Run(journal.text + "close\nframes 30\n",
                                             [&](const std::filesystem::path& user) { summary = PlayedSummary(user); });
    state.SetLabel(summary);
    if (!run.ok) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    if (run.log.find("Episod Chapter1 started") == std::string::npos) {
      state.SkipWithError("the chapter did not start");
      return;
    }
    // The chapter's frames: every pass in the game state.
    std::vector<double> chapter;
    for (const auto& f : run.frames)
      if (f.state == headless::kStateGame) chapter.push_back(f.cpuUs);
    state.SetIterationTime(run.wallMs / 1000.0);
    state.counters["frames"] = static_cast<double>(chapter.size());
    state.counters["p50_ms"] = Percentile(chapter, 0.50) / 1000.0;
    state.counters["p99_ms"] = Percentile(chapter, 0.99) / 1000.0;
    state.counters["max_ms"] = Percentile(chapter, 1.0) / 1000.0;
    state.counters["maxrss_MB"] = run.maxRssMb;
    state.counters["run_cpu_ms"] = run.cpuMs;
    // The loading screen pumps journal frames before the main loop's first
    // pass; the passes after it follow the journal one to one, so the
    // offset is what the journal played beyond the record at the end.
    const long long played = journal.frames + 1;  // the close's frame
    const long long offset = std::max(0LL, played - static_cast<long long>(run.frames.size()));
    state.counters["frame_offset"] = static_cast<double>(offset);
    for (size_t v = 0; v < journal.visits.size(); ++v) {
      const long long from = journal.visits[v].frame - offset;
      // Up to the next visit's click, or to the journal's close.
      const long long to =
          (v + 1 < journal.visits.size() ? journal.visits[v + 1].frame : journal.frames) - offset;
      double heaviest = 0.0;
      for (long long i = std::max(0LL, from); i < to && i < static_cast<long long>(run.frames.size()); ++i)
        heaviest = std::max(heaviest, run.frames[static_cast<size_t>(i)].cpuUs);
      // enter<visit>_<level>_ms, the visits in the journal's order.
      const std::string& level = journal.visits[v].level;
      state.counters["enter" + std::to_string(v + 1) + "_" + level.substr(0, level.find('.')) + "_ms"] =
          heaviest / 1000.0;
    }
  }
}
BENCHMARK(BM_ChapterHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  std::printf("Targets: p99 frame CPU under 4 ms, entering a level under 100 ms, peak memory under 300 MB.\n");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
