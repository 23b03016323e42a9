#pragma once
// Runs the real game binary of this build headless on the demo tree, with a
// fresh user data folder, an event journal and the frame record
// (KEST_FRAME_STATS), and reads back what the figures need: the wall time
// from the start, the frame record and the child's resource use.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "DisplayModes.h"
#include "Interface/MainMenu.h"

namespace headless {

namespace fs = std::filesystem;

inline const fs::path kDemo = fs::path(KEST_BINARY_DIR) / "demo";
inline const fs::path kGame = fs::path(KEST_BINARY_DIR) / "AmberTideHollow";

// The game states the figures look for (GameStates.h).
constexpr int kStateMainMenu = 0;
constexpr int kStateGame = 8;
constexpr int kStateLoaded = 16;  // the start screen, waiting for its click

inline std::int64_t MonotonicUs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

// One line of the frame record.
struct SFrame {
  double cpuUs = 0.0;          // main-thread CPU of the pass
  std::int64_t startUs = 0;    // CLOCK_MONOTONIC at its start
  std::int64_t processUs = 0;  // process CPU at its start
  int state = -1;
};

struct SRun {
  bool ok = false;
  std::string error;
  int exitCode = -1;
  std::int64_t startUs = 0;  // CLOCK_MONOTONIC just before the fork
  double wallMs = 0.0;       // start to exit
  double cpuMs = 0.0;        // user + system CPU of the child, all threads
  double maxRssMb = 0.0;     // the child's peak resident set
  std::vector<SFrame> frames;
  std::string log;           // log.html
  std::string ini;           // game.ini
};

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<SFrame> ReadFrames(const fs::path& file) {
  std::vector<SFrame> frames;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    long long index = 0;
    SFrame frame;
    long long start = 0, process = 0;
    if (f >> index >> frame.cpuUs >> start >> process >> frame.state) {
      frame.startUs = start;
      frame.processUs = process;
      frames.push_back(frame);
    }
  }
  return frames;
}

// Runs the game once with `journal`; the user data folder starts empty and
// is shown to `inspect` (when given) before it is removed.
inline SRun Run(const std::string& journal, const std::function<void(const fs::path&)>& inspect = {},
                int timeoutSeconds = 300) {
  SRun run;
  const fs::path home = fs::temp_directory_path() / ("kest-figures-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(home, ec);
  fs::create_directories(home);
  const fs::path journalFile = home / "journal.txt";
  const fs::path statsFile = home / "frames.txt";
  const fs::path outFile = home / "output.txt";
  std::ofstream(journalFile) << journal;
  if (!fs::exists(kGame) || !fs::exists(kDemo / "DataLoc" / "config.xml")) {
    run.error = "the game or the demo tree is not built";
    return run;
  }
  run.startUs = MonotonicUs();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(kDemo.c_str()) != 0) std::_Exit(126);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("KEST_BACKEND", "null", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::unsetenv("KEST_FIXED_DT");
    ::unsetenv("KEST_RECORD");
    ::setenv("KEST_JOURNAL", journalFile.c_str(), 1);
    ::setenv("KEST_FRAME_STATS", statsFile.c_str(), 1);
    FILE* out = std::freopen(outFile.c_str(), "wb", stdout);
    (void)out;
    ::dup2(::fileno(stdout), 2);
    ::execl(kGame.c_str(), kGame.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  if (pid < 0) {
    run.error = "fork failed";
    return run;
  }
  int status = 0;
  rusage usage{};
  const std::int64_t deadline = run.startUs + std::int64_t(timeoutSeconds) * 1'000'000;
  for (;;) {
    const pid_t r = ::wait4(pid, &status, WNOHANG, &usage);
    if (r == pid) break;
    if (MonotonicUs() > deadline) {
      ::kill(pid, SIGKILL);
      ::wait4(pid, &status, 0, &usage);
      run.error = "the game did not end in time";
      break;
    }
    ::usleep(1000);
  }
  run.wallMs = (MonotonicUs() - run.startUs) / 1000.0;
  run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
              (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
  run.maxRssMb = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.frames = ReadFrames(statsFile);
  run.log = ReadText(home / "Wexmor" / "log.html");
  run.ini = ReadText(home / "Wexmor" / "game.ini");
  if (run.error.empty() && run.exitCode != 0) run.error = "the game ended with code " + std::to_string(run.exitCode);
  if (run.error.empty() && run.frames.empty()) run.error = "no frame record";
  run.ok = run.error.empty();
  if (inspect) inspect(home / "Wexmor");
  // KEST_FIGURES_KEEP=DIR keeps the last run's folder (journal, frame
  // record, logs, profile) for a look afterwards.
  if (const char* keep = std::getenv("KEST_FIGURES_KEEP"); keep && keep[0]) {
    fs::remove_all(keep, ec);
    fs::copy(home, keep, fs::copy_options::recursive, ec);
  }
  fs::remove_all(home, ec);
  return run;
}

inline int IniInt(const std::string& ini, const std::string& key, int fallback) {
  std::istringstream in(ini);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + "=", 0) == 0) return std::atoi(line.c_str() + key.size() + 1);
  }
  return fallback;
}

// Layout places (centred on 0, z up) as window pixels of the window the
// game opened, the way the game's cursor turns them back.
class CScreen {
 public:
  explicit CScreen(const std::string& ini) {
    mWidth = IniInt(ini, "Width", 0);
    mHeight = IniInt(ini, "Height", 0);
    ComputeLayoutSize(mWidth, mHeight, IniInt(ini, "FullScreen", 0), IniInt(ini, "Wide", 0), mWidth, mHeight,
                      mLayoutW, mLayoutH);
  }
  bool Valid() const { return mWidth > 0 && mHeight > 0 && mLayoutW > 0 && mLayoutH > 0; }
  std::string Click(float x, float z) const {
    const long px = std::lround(x * mWidth / mLayoutW + mWidth * 0.5f);
    const long py = std::lround(mHeight * 0.5f - z * mHeight / mLayoutH);
    return "click " + std::to_string(px) + " " + std::to_string(py) + "\n";
  }
  // A button of the main menu's column (Data/Interface/MainMenu.xml): the
  // column sits at x 400 and moves down by half the layout's height above 768.
  std::string ClickMenuButton(float z) const {
    const float shift = (std::min(960.0f, mLayoutH) - 768.0f) * -0.5f;
    return Click(400.0f, z + shift);
  }
  // A place of a level scene: the scene is drawn and picked one scene unit
  // to one layout unit.
  std::string ClickScene(float x, float z) const { return Click(x, z); }
  // A control of a sliding form at rest (forms come to rest at 4, 4).
  std::string ClickInForm(float x, float z) const { return Click(4.0f + x, 4.0f + z); }

 private:
  int mWidth = 0, mHeight = 0;
  float mLayoutW = 0.0f, mLayoutH = 0.0f;
};

// The window the demo opens, from a short first run.
inline CScreen ProbeScreen() { return CScreen(Run("frames 2\nclose\n").ini); }

// Start to the main menu as fast as a player can: the start screen is
// clicked every few frames until it takes the click, then the opening clip
// (not skippable without a player) and the menu's fade play.
inline std::string ToMainMenuAsap() {
  std::string j;
  const double seconds = 12.0 + 1.0 + CMainMenu::kIntroLength + 2.5 + 0.5;
  for (int n = 0; n < static_cast<int>(seconds * 20); ++n) j += "click 10 10\nframes 2\n";
  return j;
}

// A journal together with the frames at which it enters each level.
struct SLevelVisit {
  std::string level;
  long long frame;  // the journal frame of the click that leads there
};
struct SJournal {
  std::string text;
  std::vector<SLevelVisit> visits;
  long long frames = 0;  // journal frames in all
};

// Builds a journal and counts its frames as it goes.
class CJournalBuilder {
 public:
  CJournalBuilder& Line(const std::string& line) {
    mJournal.text += line;
    if (line.back() != '\n') mJournal.text += '\n';
    return *this;
  }
  CJournalBuilder& Frames(long long n) {
    mJournal.frames += n;
    return Line("frames " + std::to_string(n));
  }
  // A click presses in this frame and releases in the next.
  CJournalBuilder& Click(const std::string& click) {
    Line(click);
    mJournal.frames += 1;
    return *this;
  }
  CJournalBuilder& Visit(const std::string& level) {
    mJournal.visits.push_back({level, mJournal.frames});
    return *this;
  }
  SJournal Take() { return std::move(mJournal); }

 private:
  SJournal mJournal;
};

}  // namespace headless
