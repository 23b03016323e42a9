// The picture symbols as a player sees them, through the SDL backend
// offscreen: at the start, and after a press has carried three symbols on
// (build-test/screens/gallery_symbols*.png). The pictures are checked by
// eye; the test checks that each was written and is not blank.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Scenario/GalleryJourney.h"
#include "Scenario/Screens/Offscreen.h"

namespace {

const std::string kDemo = KEST_BINARY_DIR "/demo";

}  // namespace

TEST(GallerySymbolsScreens, TheBoardItsSymbolsAndButtonsArePictured) {
  testsupport::CGameSession game(kDemo);
  wire::PrepareBonusPlayer(game);
  std::string skip;
  const std::optional<wire::CScreen> started = screens::StartOffscreen(game, skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  ASSERT_TRUE(started);
  const wire::CScreen& screen = *started;
  screens::CShots shots("gallery_");
  const auto shot = [&](const std::string& name) { return shots.Take(name); };
  std::string j = wire::IntoGallery(screen);
  j += wire::ClickObject("TPO_Back_Gallery_2", wire::kGalleryTravelSeconds) + shot("symbols_hall");
  j += wire::ClickObject("TPO_Back_55_MG7", wire::kGalleryTravelSeconds) + shot("symbols");
  j += wire::ClickObject("TM_B55Knopka2", 1.0) + "move-object TM_B55Knopka1\nframes 20\n" + shot("symbols_pressed");
  j += "close\nframes 30\n";
  testsupport::SGameRun run = game.Run(j, 280);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  shots.ExpectWritten();
}
