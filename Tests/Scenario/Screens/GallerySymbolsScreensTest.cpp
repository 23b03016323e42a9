// The picture symbols as a player sees them, through the SDL backend
// offscreen: at the start, and after a press has carried three symbols on
// (build-test/screens/gallery_symbols*.png). The pictures are checked by
// eye; the test checks that each was written and is not blank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Scenario/GalleryJourney.h"

namespace {

namespace fs = std::filesystem;
const std::string kDemo = KEST_BINARY_DIR "/demo";

}  // namespace

TEST(GallerySymbolsScreens, TheBoardItsSymbolsAndButtonsArePictured) {
  testsupport::CGameSession game(kDemo);
  game.SetEnv("KEST_BACKEND", "sdl");
  game.SetEnv("SDL_VIDEODRIVER", "offscreen");
  game.SetEnv("KEST_FIXED_DT", "0.0166666667");
  const char* asan = std::getenv("ASAN_OPTIONS");
  game.SetEnv("ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0");
  wire::PrepareBonusPlayer(game);
  testsupport::SGameRun probe = game.Run("frames 2\nclose\n");
  ASSERT_FALSE(probe.timedOut) << probe.output;
  if (game.ReadUserFile("log.html").find("SDL backend not available") != std::string::npos)
    GTEST_SKIP() << "no offscreen video driver here";
  const wire::CScreen screen(game.ReadUserFile("game.ini"));
  ASSERT_TRUE(screen.Valid());
  const fs::path out = fs::path(KEST_BINARY_DIR) / "screens";
  fs::create_directories(out);
  const auto shot = [&](const std::string& name) {
    return "screenshot " + (out / ("gallery_" + name + ".png")).string() + "\nframes 2\n";
  };
  std::string j = wire::IntoGallery(screen);
  j += wire::ClickObject("TPO_Back_Gallery_2", wire::kGalleryTravelSeconds) + shot("symbols_hall");
  j += wire::ClickObject("TPO_Back_55_MG7", wire::kGalleryTravelSeconds) + shot("symbols");
  j += wire::ClickObject("TM_B55Knopka2", 1.0) + "move-object TM_B55Knopka1\nframes 20\n" + shot("symbols_pressed");
  j += "close\nframes 30\n";
  testsupport::SGameRun run = game.Run(j, 280);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const char* name : {"symbols_hall", "symbols", "symbols_pressed"}) {
    const fs::path file = out / ("gallery_" + std::string(name) + ".png");
    EXPECT_TRUE(fs::exists(file)) << file;
    if (fs::exists(file)) EXPECT_GT(fs::file_size(file), 10000u) << file;
  }
}
