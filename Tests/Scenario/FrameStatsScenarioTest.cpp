// The frame record: with KEST_FRAME_STATS the game writes one line a main
// loop pass (CPU time, clock, process CPU, game state) when it ends; a file
// that cannot be written is logged.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "WireJournal.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";

struct SLine {
  long long frame = 0;
  double cpuUs = 0.0;
  long long startUs = 0, processUs = 0;
  int state = 0;
};

std::vector<SLine> Lines(const std::string& text, std::string& bad) {
  std::vector<SLine> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    SLine l;
    std::string rest;
    if (!(f >> l.frame >> l.cpuUs >> l.startUs >> l.processUs >> l.state) || (f >> rest)) bad = line;
    lines.push_back(l);
  }
  return lines;
}

}  // namespace

TEST(FrameStatsScenario, EveryPassOfTheRunIsWrittenInOrderWithItsGameState) {
  testsupport::CGameSession game(kDemo);
  const fs::path file = game.UserHome() / "frames.txt";
  game.SetEnv("KEST_FRAME_STATS", file.string());
  testsupport::SGameRun run = game.Run(wire::ToMainMenu() + "frames 30\nclose\n");
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0);
  const std::string text = testsupport::ReadFile(file);
  ASSERT_EQ(text.rfind("# frame cpu_us start_us process_cpu_us state\n", 0), 0u) << text.substr(0, 200);
  std::string bad;
  const std::vector<SLine> lines = Lines(text, bad);
  EXPECT_TRUE(bad.empty()) << bad;
  ASSERT_GT(lines.size(), 600u);
  bool loading = false, menu = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].frame, static_cast<long long>(i));
    EXPECT_GE(lines[i].cpuUs, 0.0);
    if (i > 0) {
      EXPECT_GE(lines[i].startUs, lines[i - 1].startUs);
      EXPECT_GE(lines[i].processUs, lines[i - 1].processUs);
    }
    loading |= lines[i].state == 100;
    menu |= lines[i].state == 0;
  }
  // The run went from the loading screen to the main menu.
  EXPECT_TRUE(loading);
  EXPECT_TRUE(menu);
}

TEST(FrameStatsScenario, AFileThatCannotBeWrittenIsLoggedAndTheGameEndsNormally) {
  testsupport::CGameSession game(kDemo);
  game.SetEnv("KEST_FRAME_STATS", (game.UserHome() / "no-such-folder" / "frames.txt").string());
  testsupport::SGameRun run = game.Run("frames 600\nclose\n");  // past the loading screen
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(wire::HasEntry(testsupport::LogEntries(game.ReadUserFile("log.html")), "Frame statistics: cannot write"));
}
