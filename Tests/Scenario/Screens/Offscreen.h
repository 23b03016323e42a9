#pragma once
// A game drawn through the SDL backend's offscreen driver, as the screen
// tests play it: the fixed frame time, a probe run that learns the window's
// size (it decides where the clicks go), and the folder the pictures go to
// (build-test/screens).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Scenario/WireJournal.h"

namespace screens {

namespace fs = std::filesystem;

// Sixty frames a second.
inline constexpr const char* kFrameTime = "0.0166666667";

// Draws through the SDL backend offscreen at a fixed frame time. The GL
// driver keeps allocations to the end of the process; they are not ours to
// report, so the leak check is off.
inline void UseOffscreenSdl(testsupport::CGameSession& game, const char* frameTime = kFrameTime) {
  game.SetEnv("KEST_BACKEND", "sdl");
  game.SetEnv("SDL_VIDEODRIVER", "offscreen");
  game.SetEnv("KEST_FIXED_DT", frameTime);
  const char* asan = std::getenv("ASAN_OPTIONS");
  game.SetEnv("ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0");
}

// True when the game drew through the SDL backend in its last run; false
// where this machine has no offscreen video driver.
inline bool SdlDrew(const testsupport::CGameSession& game) {
  return game.ReadUserFile("log.html").find("SDL backend not available") == std::string::npos;
}

// Sets the session up offscreen and runs it for two frames: the window it
// got, or nothing. With nothing, "skip" says why the test cannot run here,
// or it stays empty and a failure has been reported.
inline std::optional<wire::CScreen> StartOffscreen(testsupport::CGameSession& game, std::string& skip,
                                                   const char* frameTime = kFrameTime) {
  UseOffscreenSdl(game, frameTime);
  const testsupport::SGameRun probe = game.Run("frames 2\nclose\n");
  if (probe.timedOut) {
    ADD_FAILURE() << "the probe run timed out\n" << probe.output;
    return std::nullopt;
  }
  if (!SdlDrew(game)) {
    skip = "no offscreen video driver here";
    return std::nullopt;
  }
  wire::CScreen screen(game.ReadUserFile("game.ini"));
  if (!screen.Valid()) {
    ADD_FAILURE() << "game.ini names no window size";
    return std::nullopt;
  }
  return screen;
}

// The pictures' folder, made on first use.
inline fs::path Folder() {
  const fs::path out = fs::path(KEST_BINARY_DIR) / "screens";
  fs::create_directories(out);
  return out;
}

// The pictures of one run, named "<prefix><name>.png" in the folder: Take
// gives the journal lines that take one (and a little time for the next).
class CShots {
 public:
  explicit CShots(std::string prefix) : mPrefix(std::move(prefix)) {}

  std::string Take(const std::string& name) {
    mFiles.push_back(Folder() / (mPrefix + name + ".png"));
    return "screenshot \"" + mFiles.back().string() + "\"\nframes 2\n";
  }
  const std::vector<fs::path>& Files() const { return mFiles; }

  // Each picture was written and is not blank (a blank one is a few hundred
  // bytes, a drawn scene tens of thousands).
  void ExpectWritten(uintmax_t minBytes = 10000) const {
    for (const fs::path& file : mFiles) {
      EXPECT_TRUE(fs::exists(file)) << file;
      if (fs::exists(file)) EXPECT_GT(fs::file_size(file), minBytes) << file;
    }
  }

 private:
  std::string mPrefix;
  std::vector<fs::path> mFiles;
};

}  // namespace screens
