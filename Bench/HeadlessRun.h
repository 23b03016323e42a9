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
#include <cctype>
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
  std::string log;    // log.html
  std::string ini;    // game.ini
  std::string trace;  // the trace (KEST_TRACE): scenes, steps, actions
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

// How a run is made: headless (the null backend, the frame clock free) or
// drawn through the SDL backend offscreen (software GL when there is no
// GPU) on a fixed frame time; `prepare` sees the user data folder before the
// game starts (a profile to start with).
struct SOptions {
  bool rendered = false;
  std::function<void(const fs::path&)> prepare;
};

// Runs the game once with `journal`; the user data folder starts empty and
// is shown to `inspect` (when given) before it is removed.
inline SRun Run(const std::string& journal, const std::function<void(const fs::path&)>& inspect = {},
                int timeoutSeconds = 300, const SOptions& options = {}) {
  SRun run;
  const fs::path home = fs::temp_directory_path() / ("kest-figures-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(home, ec);
  fs::create_directories(home);
  const fs::path journalFile = home / "journal.txt";
  const fs::path statsFile = home / "frames.txt";
  const fs::path outFile = home / "output.txt";
  const fs::path traceFile = home / "trace.txt";
  std::ofstream(journalFile) << journal;
  if (!fs::exists(kGame) || !fs::exists(kDemo / "DataLoc" / "config.xml")) {
    run.error = "the game or the demo tree is not built";
    return run;
  }
  if (options.prepare) {
    fs::create_directories(home / "Wexmor");
    options.prepare(home / "Wexmor");
  }
  run.startUs = MonotonicUs();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(kDemo.c_str()) != 0) std::_Exit(126);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (options.rendered) {
      ::setenv("KEST_BACKEND", "sdl", 1);
      ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
      ::setenv("KEST_FIXED_DT", "0.0166666667", 1);
    } else {
      ::setenv("KEST_BACKEND", "null", 1);
      ::unsetenv("KEST_FIXED_DT");
    }
    ::unsetenv("KEST_RECORD");
    ::setenv("KEST_JOURNAL", journalFile.c_str(), 1);
    ::setenv("KEST_FRAME_STATS", statsFile.c_str(), 1);
    ::setenv("KEST_TRACE", traceFile.c_str(), 1);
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
  run.trace = ReadText(traceFile);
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

// Start to the main menu as fast as a player can: the start screen is
// clicked every few frames until it takes the click, then the opening clip
// (not skippable without a player) and the menu's fade play.
inline std::string ToMainMenuAsap() {
  std::string j;
  const double seconds = 12.0 + 1.0 + CMainMenu::kIntroLength + 2.5 + 0.5;
  for (int n = 0; n < static_cast<int>(seconds * 20); ++n) j += "click 10 10\nframes 2\n";
  return j;
}

// The frames the first `length` characters of a journal let pass on the
// headless frame clock (1/60 s, KEST_FIXED_DT unset), counted the way the
// game's journal player counts them: "frames N", "wait S" as whole frames
// rounded up, one frame for each "click", "click-object" and "key" (its
// release).
inline long long JournalFrames(const std::string& journal, size_t length = std::string::npos) {
  constexpr double kFrameTime = 1.0 / 60.0;
  std::istringstream in(journal.substr(0, length));
  std::string line;
  long long frames = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string command, argument;
    if (!(words >> command) || command[0] == '#') continue;
    for (char& c : command) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    words >> argument;
    if (command == "frames") {
      frames += std::atoll(argument.c_str());
    } else if (command == "wait") {
      const double seconds = std::atof(argument.c_str());
      if (seconds > 0.0) frames += static_cast<long long>(std::ceil(seconds / kFrameTime - 1e-9));
    } else if (command == "click" || command == "click-object" || command == "key") {
      frames += 1;
    }
  }
  return frames;
}

}  // namespace headless
