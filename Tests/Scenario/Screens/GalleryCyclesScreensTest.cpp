// The cycle and rotation puzzles of the gallery's second hall as a player
// sees them, through the SDL backend offscreen: the hall, then each puzzle
// at its start and some in the middle of a move
// (build-test/screens/cycles_*.png).
// The developer console's episode word jumps from level to level. The
// pictures are checked by eye; the test checks that each was written and is
// not blank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Scenario/GalleryJourney.h"
#include "Scenario/Screens/Offscreen.h"

namespace {

namespace fs = std::filesystem;

// Pictures "levels" (jumping to each by the developer console's episode
// word), each after a click on its piece when one is named, and, when
// "cabinet", the hall's cabinet close-up; writes
// build-test/screens/cycles_<name>.png and checks each was written.
void PictureLevels(const std::vector<std::pair<std::string, std::string>>& levels, bool cabinet) {
  testsupport::CTempDir dir("cycles-screens");
  const fs::path demo = dir.Path() / "demo";
  fs::copy(KEST_BINARY_DIR "/demo", demo, fs::copy_options::recursive);
  testsupport::WriteFile(demo / "DataLoc" / "CheatOn", "");
  testsupport::CGameSession game(demo);
  wire::PrepareBonusPlayer(game);
  std::string skip;
  const std::optional<wire::CScreen> started = screens::StartOffscreen(game, skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  ASSERT_TRUE(started);
  const wire::CScreen& screen = *started;
  screens::CShots shots("cycles_");
  const auto shot = [&](const std::string& name) { return shots.Take(name); };
  const auto jump = [](const std::string& word) {
    return "key F1\nframes 2\ntext \"" + word + "\"\nframes 2\nkey Return\nwait 2.8\n";
  };
  std::string j = wire::IntoGallery(screen);
  j += wire::ClickObject("TPO_Back_Gallery_2", wire::kGalleryTravelSeconds);
  if (cabinet) {
    j += shot("hall");
    j += wire::ClickObject("TPO_Back_35_reg_2", 2.0) + shot("Back_35_reg_2");
    j += "click-object T_Knopka_01\nframes 15\n" + shot("Back_35_reg_2_moving") + "wait 1\n";
  }
  for (const auto& [level, piece] : levels) {
    j += jump(level) + shot(level);
    if (!piece.empty()) j += "click-object " + piece + "\nframes 12\n" + shot(level + "_moving");
  }
  j += "close\nframes 30\n";
  testsupport::SGameRun run = game.Run(j, 600);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  shots.ExpectWritten();
}

}  // namespace

// One run: the pictures are many, and each offscreen frame is costly.
TEST(GalleryCyclesScreens, EveryPuzzleOfTheHallIsPictured) {
  PictureLevels({{"Back_4_MG", "T_ChertBig"},
                 {"Back_33_MG2", "T_Pazl_01"},
                 {"Back_32_MG2", ""},
                 {"Back_36_MG", "T_Pazl_11"},
                 {"Back_18_MG9", ""},
                 {"Back_27_MG1", "T_Shesternya_02"},
                 {"Back_35_MG1", ""},
                 {"Back_25", "TM_ST2_Sec_1"}},
                true);
}
