// The gallery's tutorial and scene-effect rooms as a player sees them,
// through the SDL backend offscreen: pictures under build-test/screens/
// (scenes_*.png) of each room, and of its effect under way. The rooms are
// reached by their developer jumps. The pictures are checked by eye; the
// test checks that each was written and is not blank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Scenario/GalleryJourney.h"

namespace {

namespace fs = std::filesystem;

// The developer console's jump to a gallery level.
std::string Jump(const std::string& level) {
  return "key F1\nframes 2\ntext \"" + level + "\"\nframes 2\nkey Return\nwait " +
         std::to_string(wire::kGalleryTravelSeconds) + "\n";
}

}  // namespace

TEST(GallerySceneScreens, EveryRoomAndItsEffectIsPictured) {
  testsupport::CTempDir dir("scene-screens");
  const fs::path demo = dir.Path() / "demo";
  fs::copy(KEST_BINARY_DIR "/demo", demo, fs::copy_options::recursive);
  testsupport::WriteFile(demo / "DataLoc" / "CheatOn", "");
  testsupport::CGameSession game(demo);
  game.SetEnv("KEST_BACKEND", "sdl");
  game.SetEnv("SDL_VIDEODRIVER", "offscreen");
  game.SetEnv("KEST_FIXED_DT", "0.0166666667");
  // The GL driver keeps allocations to the end of the process.
  const char* asan = std::getenv("ASAN_OPTIONS");
  game.SetEnv("ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0");
  wire::PrepareBonusPlayer(game);
  {
    // Tips on: the tutorial rooms show their messages.
    CUserManager users(game.UserDataFolder().wstring());
    users.Load();
    SUserInfo nora;
    ASSERT_GE(users.Find(L"Nora", nora), 0);
    nora.ShowTips = 1;
    users.Save(nora);
  }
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
    return "screenshot " + (out / ("scenes_" + name + ".png")).string() + "\nframes 2\n";
  };
  std::string j = wire::IntoGallery(screen);
  j += Jump("Back_Gallery_6") + shot("hall_6") + Jump("Back_Gallery_7") + shot("hall_7");
  j += Jump("Back_2") + "wait 0.6\n" + shot("gate");
  // The gate's message holds every click but the gate's.
  j += wire::ClickObject("TH_B2", wire::kGalleryTravelSeconds + 1.0) + "wait 0.6\n" + shot("parcel_red_items");
  j += "wait 0.6\n" + wire::ClickObject("TSP_H2Noj", 1.0) + shot("parcel_knife");
  j += wire::ClickObject("TSF_H2Noj", 0.6) + "move-object TSP_H2Noj\nframes 20\n" + shot("parcel_knife_held");
  j += wire::ClickObject("TSP_H2Noj", 0.5) + shot("parcel_cut");
  j += "wait " + std::to_string(1.5 + wire::kGalleryTravelSeconds) + "\n";  // back to the hall
  j += Jump("Back_37_Hog") + shot("chapel");
  j += wire::ClickObject("TSF_H37Spichka", 0.5) + "move-object TSP_H37Spichka\nframes 20\n" + shot("chapel_match_lit");
  j += wire::ClickObject("TSP_H37Spichka", 0.5) + shot("chapel_lamp_lit");
  j += "wait " + std::to_string(1.5 + wire::kGalleryTravelSeconds) + "\n";
  j += Jump("Back_7") + shot("lift");
  j += wire::ClickObject("T_KnopkaPush1", 0.4) + shot("lift_riding");
  j += wire::ClickObject("TR_B7R4", 2.0) + shot("ventilator");
  j += wire::ClickObject("T_Switch", 1.6) + shot("ventilator_darkening");
  j += "wait 1.0\n" + shot("ventilator_dark");
  j += Jump("Back_35");
  for (int i = 0; i < 4; ++i) j += "wait 0.4\n" + shot("storm_" + std::to_string(i));
  j += Jump("Back_35_1") + "wait 1.5\n" + shot("storm_night");
  j += Jump("Back_34") + shot("tremble") + wire::ClickObject("T_Start", 1.5) + shot("tremble_rumbling");
  j += Jump("Back_6") + "wait 0.5\n" + shot("key");
  j += wire::ClickObject("T_Call4", 0.8) + shot("key_other");
  j += "key F1\nframes 2\ntext \"Back_19\"\nframes 2\nkey Return\nwait 1.0\n" + shot("camera_moving");
  j += "wait 3\n" + shot("camera");
  j += "close\nframes 30\n";
  testsupport::SGameRun run = game.Run(j, 400);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const auto& e : wire::UnexpectedErrors(testsupport::LogEntries(game.ReadUserFile("log.html"))))
    ADD_FAILURE() << e;
  for (const std::string& name : names) {
    const fs::path file = out / ("scenes_" + name + ".png");
    EXPECT_TRUE(fs::exists(file)) << file;
    if (fs::exists(file)) EXPECT_GT(fs::file_size(file), 10000u) << file;
  }
}
