// The developer console on the demo: F1 opens it, the typed line runs when
// Enter is pressed and reaches the story's developer commands; without the
// developer switch no line can be entered.
#include <gtest/gtest.h>

#include <filesystem>

#include "WireJournal.h"

namespace {

namespace fs = std::filesystem;

size_t CountEntries(const std::vector<std::string>& entries, const std::string& text) {
  size_t n = 0;
  for (const auto& e : entries)
    if (e.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace

TEST(WireConsoleScenario, TheTypedLineReachesTheStoryOnlyWithTheDeveloperSwitch) {
  const wire::CScreen screen = wire::ProbeScreen(KEST_BINARY_DIR "/demo");
  ASSERT_TRUE(screen.Valid());
  for (const bool cheatOn : {true, false}) {
    testsupport::CTempDir dir("wire-console");
    const fs::path demo = dir.Path() / "demo";
    fs::copy(KEST_BINARY_DIR "/demo", demo, fs::copy_options::recursive);
    if (cheatOn) testsupport::WriteFile(demo / "DataLoc" / "CheatOn", "");

    testsupport::CGameSession game(demo);
    std::string j = wire::ToMainMenu();
    j += screen.ClickMenuButton(wire::SMainMenu::kPlayZ);  // no player: name entry, then the game
    j += "frames 90\ntext \"Nora\"\nframes 2\n";
    j += screen.ClickInForm(-100, -80);
    j += "frames 300\n";  // the story reaches the first chapter, which asks for the difficulty
    j += wire::ChooseCasual(screen);
    // "prew" sends the story from the chapter back to the clip before it.
    j += "key F1\nframes 2\ntext \"PREW\"\nframes 2\nkey Return\nframes 240\nclose\nframes 30\n";
    testsupport::SGameRun run = game.Run(j);
    ASSERT_FALSE(run.timedOut) << run.output;
    const std::string log = game.ReadUserFile("log.html");
    const auto trace = game.TraceLines();
    ASSERT_TRUE(wire::HasEntry(trace, "episode Chapter1 started")) << log;
    EXPECT_EQ(CountEntries(trace, "step Step_001"), cheatOn ? 2u : 1u) << log;
    // The clip runs out and the chapter starts again.
    EXPECT_EQ(CountEntries(trace, "episode Chapter1 started"), cheatOn ? 2u : 1u) << log;
  }
}
