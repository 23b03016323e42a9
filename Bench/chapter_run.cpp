// The demo's first chapter played headless by the real game binary from
// the first start to its end, through the scenario tests' own journal
// (wire::WholeChapterJournal), with the frame record on: a frame's
// main-thread CPU time (median, 99th percentile, largest) over the frames
// that play the chapter, the heaviest frame of each journey into a level,
// and the peak resident memory of the game process.
// The gallery of the bonus part is walked the same way (BM_GalleryHeadless).
// Targets: p99 frame under 4 ms of CPU (a quarter of the 60 Hz budget),
// entering a level under 100 ms, peak memory under 300 MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessRun.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "Scenario/ChapterEnd.h"
#include "Scenario/GalleryJourney.h"

namespace {

// A journey into a level: the journal piece that travels there and the
// frames from its last click (the one that leaves) to its end.
struct SEntry {
  std::string level;
  long long from = 0, to = 0;
};

// The journeys of the whole chapter, found in its journal in the order it
// makes them: the new game into the hall (the name's OK, the opening clip),
// the arch to the garden and back, the map to the library. Each is looked
// up as the very text its piece writes, so the journal stays the one the
// scenario tests play; a journey the journal no longer makes is an error.
bool FindEntries(const wire::CScreen& screen, const std::string& journal, std::vector<SEntry>& entries,
                 std::string& missing) {
  const std::pair<const char*, std::string> journeys[] = {
      {"Back_1", wire::NewGameToHall(screen)},
      {"Back_Garden", wire::HallToGarden(screen)},
      {"Back_1", wire::GardenToHall(screen)},
      {"Back_Library", wire::MapToLibrary(screen)},
  };
  size_t at = 0;
  for (const auto& [level, piece] : journeys) {
    const size_t begin = journal.find(piece, at);
    if (begin == std::string::npos) {
      missing = std::string("the journey into ") + level + " is not in the chapter's journal";
      return false;
    }
    const size_t end = begin + piece.size();
    const size_t leave = journal.rfind("click ", end - 1);
    SEntry e;
    e.level = level;
    e.from = headless::JournalFrames(journal, leave == std::string::npos || leave < begin ? begin : leave);
    e.to = headless::JournalFrames(journal, end);
    entries.push_back(e);
    at = end;
  }
  return true;
}

// What the journal's player got done: the chapter's end shows in the saved
// profile (the main story over, the bonus part open) and its last steps in
// the trace, so that a journal that misses its clicks shows in the figures
// instead of passing for a chapter.
struct SPlayed {
  bool ended = false;
  std::string summary;
};
SPlayed PlayedSummary(const std::filesystem::path& userFolder, const std::string& trace) {
  SPlayed played;
  CUserManager users(userFolder.wstring());
  users.Load();
  SUserInfo nora;
  if (users.Find(L"Nora", nora) < 0) {
    played.summary = "no profile";
    return played;
  }
  played.ended = nora.MainStoryCompleted == 2 && nora.BonusUnlocked == 1;
  played.summary = std::string("chapter ") + (played.ended ? "played to its end" : "NOT ended") + " (main story " +
                   std::to_string(nora.MainStoryCompleted) + ", bonus " + std::to_string(nora.BonusUnlocked) + ")";
  for (const char* step : {"minigame Lock skipped", "hog shelf:  (0 left)"})
    played.summary += std::string("; ") + step + (trace.find(step) != std::string::npos ? "" : ": MISSING");
  return played;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t at = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[at];
}

void BM_ChapterHeadless(benchmark::State& state) {
  const wire::CScreen screen(headless::Run("frames 2\nclose\n").ini);
  if (!screen.Valid()) {
    state.SkipWithError("no window size from a first run");
    return;
  }
  const std::string journal = wire::WholeChapterJournal(screen);
  std::vector<SEntry> entries;
  std::string missing;
  if (!FindEntries(screen, journal, entries, missing)) {
    state.SkipWithError(missing.c_str());
    return;
  }
  const long long journalFrames = headless::JournalFrames(journal);
  for (auto _ : state) {
    SPlayed played;
    const headless::SRun run = headless::Run(journal + "close\nframes 30\n", [&](const std::filesystem::path& user) {
      played = PlayedSummary(user, headless::ReadText(user.parent_path() / "trace.txt"));
    });
    state.SetLabel(played.summary);
    if (!run.ok) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    if (run.trace.find("episode Chapter1 started") == std::string::npos) {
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
    state.counters["chapter_ended"] = played.ended ? 1.0 : 0.0;
    // The loading screen pumps journal frames before the main loop's first
    // pass; the passes after it follow the journal one to one, so the
    // offset is what the journal played beyond the record at the end.
    const long long playedFrames = journalFrames + 1;  // the close's frame
    const long long offset = std::max(0LL, playedFrames - static_cast<long long>(run.frames.size()));
    state.counters["frame_offset"] = static_cast<double>(offset);
    // The record and the journal line up when the game state first comes
    // in the new game's journey into the hall (after the name's OK).
    const auto firstGame = std::find_if(run.frames.begin(), run.frames.end(),
                                        [](const headless::SFrame& f) { return f.state == headless::kStateGame; });
    const long long firstGameFrame = (firstGame - run.frames.begin()) + offset;
    if (firstGame == run.frames.end() || firstGameFrame < entries[0].from || firstGameFrame >= entries[0].to) {
      state.SkipWithError("the frame record does not line up with the journal");
      return;
    }
    for (size_t v = 0; v < entries.size(); ++v) {
      double heaviest = 0.0, journey = 0.0;
      for (long long i = std::max(0LL, entries[v].from - offset);
           i < entries[v].to - offset && i < static_cast<long long>(run.frames.size()); ++i) {
        heaviest = std::max(heaviest, run.frames[static_cast<size_t>(i)].cpuUs);
        journey += run.frames[static_cast<size_t>(i)].cpuUs;
      }
      // enter<visit>_<level>_ms, the visits in the journal's order: the
      // heaviest frame (the stall a player sees), and the journey's CPU in
      // all, from the click that leaves to the journey's end in the journal.
      const std::string key = "enter" + std::to_string(v + 1) + "_" + entries[v].level;
      state.counters[key + "_ms"] = heaviest / 1000.0;
      state.counters["journey" + key.substr(5) + "_cpu_ms"] = journey / 1000.0;
    }
  }
}
BENCHMARK(BM_ChapterHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);

// The story's bonus part headless: a player who has finished the chapter
// walks the gallery from its first hall through every hall the demo lists,
// and into and out of the effect rooms of the third. Frame CPU as for the
// chapter, over the passes in the game state.
int GalleryHalls() {
  int halls = 0;
  std::ifstream in(headless::kDemo / "Data/Level/Levels.xml");
  std::string line;
  while (std::getline(in, line))
    if (line.find("Xml=\"Back_Gallery_") != std::string::npos) ++halls;
  return halls;
}

void BM_GalleryHeadless(benchmark::State& state) {
  const wire::CScreen screen(headless::Run("frames 2\nclose\n").ini);
  if (!screen.Valid()) {
    state.SkipWithError("no window size from a first run");
    return;
  }
  headless::SOptions options;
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
  const int halls = GalleryHalls();
  std::string journal = wire::IntoGallery(screen) + wire::FromFirstHallTo(3);
  for (const char* room : {"Back_Fx_Fire", "Back_Fx_Water", "Back_Fx_Rain"}) {
    journal += wire::ClickObject(std::string("TPO_") + room, wire::kGalleryTravelSeconds + 2.0);
    journal += wire::ClickObject("TPO_Back_Gallery_3", wire::kGalleryTravelSeconds);
  }
  for (int hall = 4; hall <= halls; ++hall)
    journal += wire::ClickObject("TPO_Back_Gallery_" + std::to_string(hall), wire::kGalleryTravelSeconds + 1.0);
  for (auto _ : state) {
    const headless::SRun run = headless::Run(journal + "close\nframes 30\n", {}, 300, options);
    if (!run.ok) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    std::vector<double> frames;
    for (const auto& f : run.frames)
      if (f.state == headless::kStateGame) frames.push_back(f.cpuUs);
    state.SetIterationTime(run.wallMs / 1000.0);
    state.counters["halls"] = halls;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["p50_ms"] = Percentile(frames, 0.50) / 1000.0;
    state.counters["p99_ms"] = Percentile(frames, 0.99) / 1000.0;
    state.counters["max_ms"] = Percentile(frames, 1.0) / 1000.0;
    state.counters["maxrss_MB"] = run.maxRssMb;
  }
}
BENCHMARK(BM_GalleryHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  std::printf("Targets: p99 frame CPU under 4 ms, entering a level under 100 ms, peak memory under 300 MB.\n");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
