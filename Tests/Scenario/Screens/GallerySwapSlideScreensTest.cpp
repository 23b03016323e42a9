// The fourth hall's puzzles as a player sees them, through the SDL backend
// offscreen: each level at its start and with a piece lifted, lit or on
// its way, and the two close-ups (build-test/screens/hall4_*.png). The
// pictures are checked by eye; the test checks that each was written and
// is not blank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Scenario/GalleryJourney.h"
#include "Scenario/Screens/Offscreen.h"

namespace {

namespace fs = std::filesystem;
const std::string kDemo = KEST_BINARY_DIR "/demo";

class GallerySwapSlideScreens : public testing::Test {
 protected:
  // One run from the first hall through the arches into the fourth; "visit" writes the rest of
  // the journal with "shot" naming each picture.
  void Visit(const std::function<std::string(const std::function<std::string(const std::string&)>&)>& visit) {
    testsupport::CGameSession game(kDemo);
    wire::PrepareBonusPlayer(game);
    std::string skip;
    const std::optional<wire::CScreen> started = screens::StartOffscreen(game, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_TRUE(started);
    const wire::CScreen& screen = *started;
    screens::CShots shots("hall4_");
    const auto shot = [&](const std::string& name) { return shots.Take(name); };
    const std::string j = wire::IntoGallery(screen) + wire::FromFirstHallTo(4) + visit(shot) + "close\nframes 30\n";
    testsupport::SGameRun run = game.Run(j, 900);
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    shots.ExpectWritten();
    for (const auto& e : wire::UnexpectedErrors(testsupport::LogEntries(game.ReadUserFile("log.html"))))
      ADD_FAILURE() << e;
  }
  static std::string Open(const std::string& level) {
    return wire::ClickObject("TPO_" + level, wire::kGalleryTravelSeconds);
  }
};

}  // namespace

TEST_F(GallerySwapSlideScreens, TheHallAndTheSkulls) {
  Visit([](const auto& shot) {
    return shot("hall") + Open("Back_24_MG15") + shot("skulls") + wire::ClickObject("TM_MG15cherep3", 1.5) +
           shot("skulls_lifted");
  });
}

TEST_F(GallerySwapSlideScreens, TheOneStroke) {
  Visit([](const auto& shot) {
    std::string j = Open("Back_17_MG") + shot("onestroke");
    for (const char* b : {"T_Knopka_16", "T_Knopka_04", "T_Knopka_11"}) j += wire::ClickObject(b, 0.4);
    return j + "move-object T_Knopka_08\nframes 20\n" + shot("onestroke_walk");
  });
}

TEST_F(GallerySwapSlideScreens, TheBooks) {
  Visit([](const auto& shot) {
    return Open("Back_28_MG1") + shot("books") + wire::ClickObject("T_Book_01", 0.4) +
           wire::ClickObject("T_Book_04", 0.5) + shot("books_swapping");
  });
}

TEST_F(GallerySwapSlideScreens, TheAnimals) {
  Visit([](const auto& shot) {
    return Open("Back_50_MG1") + shot("animals") + "move-object T_Medved\nframes 20\n" + shot("animals_lit");
  });
}

TEST_F(GallerySwapSlideScreens, TheCloseUps) {
  Visit([](const auto& shot) {
    std::string j = Open("Back_Closeups_4") + shot("closeups");
    j += wire::ClickObject("T_Spine", 1.5) + "move-object TM_B37R1Pozvonok2\nframes 20\n" + shot("spine");
    for (const char* v : {"TM_B37R1Pozvonok3", "TM_B37R1Pozvonok2", "TM_B37R1Pozvonok1"})
      j += wire::ClickObject(v, 1.2);
    j += "wait 2\n" + wire::ClickObject("T_Snakes", 1.5) + wire::ClickObject("T_Zmey_02", 0.2) + shot("snakes_moving");
    return j + "wait 1\n" + shot("snakes");
  });
}
