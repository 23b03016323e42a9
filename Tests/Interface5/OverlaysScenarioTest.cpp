// The demo played headless into its chapter, opening the map, the journal
// and the library from the panel and a scroll from the library.
//
// Disabled: the demo chapter does not yet unlock anything these overlays
// show (no step of its scripts opens a map location, adds a journal page or
// picks up a scroll), and a headless run does not yet get from the main
// menu into the chapter's first level reliably on this branch. Enable it
// once the chapter's scripts add the map levels, the pages "p001"/"p002"
// and scroll 1, and a new game reaches the level.
#include <gtest/gtest.h>

#include <string>

#include "Support/GameRun.h"

namespace {

TEST(OverlaysScenario, DISABLED_TheChapterOpensItsMapJournalAndLibrary) {
  testsupport::CGameSession game(KEST_BINARY_DIR "/demo");
  // Layout points (to be turned into the window pixels the journal takes
  // when the test is enabled): the map (-470, -330), the journal (-420, -330), the
  // library (-370, -330); each overlay is closed through its back arrow at
  // (-480, -330); the library's first scroll stands at (-320, 200).
  const testsupport::SGameRun run = game.Run(
      "frames 900\n"
      "click 0 -60\nframes 300\n"      // new game from the main menu into the first level
      "click -470 -330\nframes 60\n"   // the map
      "click -480 -330\nframes 90\n"
      "click -420 -330\nframes 120\n"  // the journal
      "click -480 -330\nframes 120\n"
      "click -370 -330\nframes 120\n"  // the library, then its first scroll
      "click -320 200\nframes 60\nclick 0 0\nframes 60\n"
      "click -480 -330\nframes 120\n"
      "close\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string log = game.ReadUserFile("log.html");
  for (const char* opened : {"I_Perehod_na_kartu", "I_Zakrytie_dnevnika", "I_Kolektciya_open", "I_Svitok_open"})
    EXPECT_NE(log.find(opened), std::string::npos) << opened;
}

}  // namespace
