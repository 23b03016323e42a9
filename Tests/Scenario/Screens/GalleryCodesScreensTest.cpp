// The fifth hall and its puzzles as a player sees them, through the SDL
// backend offscreen (build-test/screens/gallery_codes_*.png): each level as
// it opens and again with a few pieces played, one run a level. The
// pictures are checked by eye; the test checks that each was written and is
// not blank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Scenario/GalleryJourney.h"
#include "Scenario/Screens/Offscreen.h"

namespace {

namespace fs = std::filesystem;
const std::string kDemo = KEST_BINARY_DIR "/demo";

std::string Clicks(std::initializer_list<const char*> names, double wait) {
  std::string j;
  for (const char* n : names) j += wire::ClickObject(n, wait);
  return j;
}

// A level as it opens, then with a few pieces played; the first also
// pictures the hall.
struct SVisit {
  std::string level, name, moves;
};

// Test names and messages show the level, not the record's bytes.
void PrintTo(const SVisit& v, std::ostream* os) { *os << v.level; }

class GalleryCodesScreens : public testing::TestWithParam<SVisit> {};

}  // namespace

TEST_P(GalleryCodesScreens, TheLevelIsPicturedAsItOpensAndWhilePlayed) {
  const SVisit& v = GetParam();
  testsupport::CGameSession game(kDemo);
  wire::PrepareBonusPlayer(game);
  std::string skip;
  const std::optional<wire::CScreen> started = screens::StartOffscreen(game, skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  ASSERT_TRUE(started);
  const wire::CScreen& screen = *started;
  screens::CShots shots("gallery_codes_");
  const auto shot = [&](const std::string& name) { return shots.Take(name); };
  std::string j = wire::IntoGallery(screen) + wire::FromFirstHallTo(5);
  if (v.name == "grid") j += shot("hall");
  j += wire::ClickObject("TPO_" + v.level, wire::kGalleryTravelSeconds) + shot(v.name) + v.moves +
       shot(v.name + "_played") + "close\nframes 30\n";
  testsupport::SGameRun run = game.Run(j, 600);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  shots.ExpectWritten();
}

INSTANTIATE_TEST_SUITE_P(
    Hall5, GalleryCodesScreens,
    testing::Values(
        SVisit{"Back_10_MG", "grid", Clicks({"T_Paz_01", "T_Paz_02", "T_Paz_03", "T_Paz_04"}, 0.4)},
        SVisit{
            "Back_24_MG11", "memory",
            Clicks({"TM_MG11plitkaA3", "TM_MG11plitkaB3"}, 1.2) + Clicks({"TM_MG11plitkaA5", "TM_MG11plitkaB9"}, 0.5)},
        SVisit{"Back_39_MG", "spot",
               Clicks({"T_PredmL01", "T_PredR_05", "T_PredmL09"}, 0.6) + "move-object T_PredmL12\nframes 5\n"},
        SVisit{"Back_42MG1", "grapes",
               Clicks({"TM_B42Kn_01", "TM_B42Kn_02", "TM_B42Kn_06"}, 0.3) + "move-object TM_B42Kn_08\nframes 5\n"},
        SVisit{
            "Back_47_MG_2", "wires",
            Clicks({"T_Provod1-1", "T_Provod1-2", "T_Provod4-1", "T_Provod4-2"}, 0.8) + Clicks({"T_Provod6-2"}, 0.6)}),
    [](const testing::TestParamInfo<SVisit>& info) { return info.param.name; });
