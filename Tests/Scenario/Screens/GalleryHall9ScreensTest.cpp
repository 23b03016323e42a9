// The ninth hall's puzzles as a player sees them, through the SDL backend
// offscreen (build-test/screens/hall9_*.png): the track chips, the two coin
// ponds, the key spot and the mirror ray, each as it opens and again in
// the middle of play. The developer console's episode word jumps from level
// to level. The pictures are checked by eye; the test checks that each was
// written and is not blank.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "Scenario/Hall9Moves.h"
#include "Scenario/Screens/Offscreen.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

// One run: each offscreen frame is costly.
TEST(GalleryHall9Screens, EveryPuzzleOfTheHallIsPicturedAsItOpensAndWhilePlayed) {
  testsupport::CTempDir dir("hall9-screens");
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
  screens::CShots shots("hall9_");
  const auto shot = [&](const std::string& name) { return shots.Take(name); };
  const auto jump = [](const std::string& word) {
    return "key F1\nframes 2\ntext \"" + word + "\"\nframes 2\nkey Return\nwait 2.8\n";
  };
  std::string j = wire::IntoGallery(screen) + jump("Back_Gallery_9") + shot("hall");
  // The track chips: the board, then a marble dragged half way along its groove.
  j += jump("Back_9_MG") + shot("chips");
  j += "move-object T_Podsvetka_04\nframes 2\ndown left\nframes 2\n";
  for (int k = 1; k <= 5; ++k) j += screen.Move(5, -225 + 9.0f * k) + "frames 1\n";
  j += shot("chips_dragged") + "up left\nwait 0.5\n" + shot("chips_released");
  // The ponds: two coins uncovered, one set, one held over the ledge.
  j += jump("Back_32_MG1") + shot("pond") + wire::PondCoinsSet(screen, "TSF_B32Moneta%d", -60, 1, 1);
  j += wire::Flick(screen, "T_Predmet_02", wire::PondCoinX(2), -60, 0, 30) + "click-object TSF_B32Moneta2\nwait 0.3\n";
  j += screen.Move(wire::PondCoinX(5), 240) + "frames 3\n" + shot("pond_held");
  j += jump("Back_33_MG1") + shot("dusk_pond") + wire::Flick(screen, "T_Predmet_03", wire::PondCoinX(3), -100, 0, 30);
  j += "move-object TSF_B33MGMoneta3\nframes 3\n" + shot("dusk_pond_uncovered");
  // The key spot: as it opens, and with the stones flicked aside.
  j += jump("Back_48_1") + shot("key") + wire::Flick(screen, "T_Predmet_02", -262, -122, 20, 0) +
       wire::Flick(screen, "T_Predmet_01", -310, -120, -20, 0) + shot("key_flicked");
  // The mirror ray: as it opens, with the beam on its way, and solved.
  j += jump("Back_26_MG2") + "wait 1\n" + shot("mirrors");
  j += wire::ClickObject("TM_B26Mirror1", 0.3) + wire::ClickObject("TM_B26Mirror1", 2.0) + shot("mirrors_turned");
  j += wire::ClickObject("TM_B26Mirror2", 0.3) + wire::ClickObject("TM_B26Mirror3", 0.2) + "move 5 5\nwait 1.9\n" +
       shot("mirrors_solved");
  j += "close\nframes 30\n";
  testsupport::SGameRun run = game.Run(j, 600);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  shots.ExpectWritten();
}
