// The gallery's halls and its puzzle levels as a player sees them, through
// the SDL backend offscreen: one picture each under build-test/screens/
// (gallery_*.png), taken once the scene has settled. The pictures are
// checked by eye; the test checks that each was written and is not blank.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Scenario/ChapterEnd.h"
#include "Scenario/GalleryJourney.h"
#include "Scenario/Screens/Offscreen.h"

namespace {

const std::string kDemo = KEST_BINARY_DIR "/demo";
// The third hall's marker on the bonus part's map (Tools/DemoArt/DemoJournal.cpp).
constexpr float kMapHall3X = 120.0f, kMapHall3Z = 210.0f;

}  // namespace

TEST(GalleryScreens, EveryHallAndPuzzleLevelIsPictured) {
  testsupport::CGameSession game(kDemo);
  wire::PrepareBonusPlayer(game);
  std::string skip;
  const std::optional<wire::CScreen> started = screens::StartOffscreen(game, skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  ASSERT_TRUE(started);
  const wire::CScreen& screen = *started;
  screens::CShots shots("gallery_");
  const auto shot = [&](const std::string& name) { return shots.Take(name); };
  std::string j = wire::IntoGallery(screen) + shot("hall_1");
  // The bonus part's own map shows the halls, not the chapter's places;
  // its third hall's marker travels there, and the arches lead back.
  j += wire::PressAt(screen, wire::SChapterEnd::kMapX, wire::SChapterEnd::kMapZ, 2.0) + shot("map");
  j += wire::PressAt(screen, kMapHall3X, kMapHall3Z, wire::kGalleryTravelSeconds) + shot("hall_3");
  j += wire::ClickObject("TPO_Back_Gallery_2", wire::kGalleryTravelSeconds) + shot("hall_2");
  j += wire::ClickObject("TPO_Back_Gallery_1", wire::kGalleryTravelSeconds);
  // The storm with a bolt lit: a few pictures a moment apart.
  j += wire::ClickObject("TPO_Back_4_MG2", wire::kGalleryTravelSeconds);
  for (int i = 0; i < 3; ++i) j += shot("storm_" + std::to_string(i)) + "frames 5\n";
  j += wire::ClickObject("T_Vane", wire::kGalleryTravelSeconds);
  j += wire::ClickObject("TPO_Back_5", wire::kGalleryTravelSeconds) + shot("ropes");
  j += wire::ClickObject("TM_Verevka_03", 1.0) + shot("ropes_one_down");
  j += "close\nframes 30\n";
  testsupport::SGameRun run = game.Run(j, 280);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  shots.ExpectWritten();
}
