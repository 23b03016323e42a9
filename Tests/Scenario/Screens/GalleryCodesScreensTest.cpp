// The fifth hall and its puzzles as a player sees them, through the SDL
// backend offscreen (build-test/screens/gallery_codes_*.png): each level as
// it opens and again with a few pieces played, one run a level. The
// pictures are checked by eye; the test checks that each was written and is
// not blank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "Scenario/GalleryJourney.h"

namespace {

// From the first hall along the arches to the fifth.
std::string ToHall5() {
  std::string j;
  for (int hall = 2; hall <= 5; ++hall)
    j += wire::ClickObject("TPO_Back_Gallery_" + std::to_string(hall), wire::kGalleryTravelSeconds);
  return j;
}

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
  std::vector<std::string> names;
  const auto shot = [&](const std::string& name) {
    names.push_back(name);
    return "screenshot " + (out / ("gallery_codes_" + name + ".png")).string() + "\nframes 2\n";
  };
  std::string j = wire::IntoGallery(screen) + ToHall5();
  if (v.name == "grid") j += shot("hall");
  j += wire::ClickObject("TPO_" + v.level, wire::kGalleryTravelSeconds) + shot(v.name) + v.moves +
       shot(v.name + "_played") + "close\nframes 30\n";
  testsupport::SGameRun run = game.Run(j, 600);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const std::string& name : names) {
    const fs::path file = out / ("gallery_codes_" + name + ".png");
    EXPECT_TRUE(fs::exists(file)) << file;
    if (fs::exists(file)) EXPECT_GT(fs::file_size(file), 10000u) << file;
  }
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
