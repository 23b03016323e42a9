// The gallery's tutorial and scene-effect rooms as a player sees them,
// through the SDL backend offscreen: pictures under build-test/screens/
// (scenes_*.png) of each room, and of its effect under way. The rooms are
// reached by their developer jumps. The pictures are checked by eye; the
// test checks that each was written and is not blank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scenario/GalleryJourney.h"
#include "Scenario/Screens/Offscreen.h"

namespace {

namespace fs = std::filesystem;

// The developer console's jump to a gallery level.
std::string Jump(const std::string& level) {
  return "key F1\nframes 2\ntext \"" + level + "\"\nframes 2\nkey Return\nwait " +
         std::to_string(wire::kGalleryTravelSeconds) + "\n";
}

}  // namespace

// A game on a copy of the demo with the developer switch, the bonus
// player with tips on, through the SDL backend offscreen.
class GallerySceneScreens : public testing::Test {
 protected:
  void SetUp() override {
    fs::copy(KEST_BINARY_DIR "/demo", mDemo, fs::copy_options::recursive);
    testsupport::WriteFile(mDemo / "DataLoc" / "CheatOn", "");
    wire::PrepareBonusPlayer(mGame);
    // Tips on: the tutorial rooms show their messages.
    CUserManager users(mGame.UserDataFolder().wstring());
    users.Load();
    SUserInfo nora;
    ASSERT_GE(users.Find(L"Nora", nora), 0);
    nora.ShowTips = 1;
    users.Save(nora);
    std::string skip;
    const std::optional<wire::CScreen> started = screens::StartOffscreen(mGame, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_TRUE(started);
    mScreen = std::make_unique<wire::CScreen>(*started);
  }
  std::string Shot(const std::string& name) { return mShots.Take(name); }
  // Plays the journal from the gallery's first hall and checks the pictures.
  void Play(const std::string& journal) {
    testsupport::SGameRun run = mGame.Run(wire::IntoGallery(*mScreen) + journal + "close\nframes 30\n", 900);
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const auto& e : wire::UnexpectedErrors(testsupport::LogEntries(mGame.ReadUserFile("log.html"))))
      ADD_FAILURE() << e;
    mShots.ExpectWritten();
  }

  testsupport::CTempDir mDir{"scene-screens"};
  fs::path mDemo = mDir.Path() / "demo";
  testsupport::CGameSession mGame{mDemo};
  std::unique_ptr<wire::CScreen> mScreen;
  screens::CShots mShots{"scenes_"};
};

TEST_F(GallerySceneScreens, TheTutorialRoomsAndTheirMessages) {
  std::string j = Jump("Back_Gallery_6") + Shot("hall_6");
  j += Jump("Back_2") + "wait 0.6\n" + Shot("gate");
  // The gate's message holds every click but the gate's.
  j += wire::ClickObject("TH_B2", wire::kGalleryTravelSeconds + 1.0) + "wait 0.6\n" + Shot("parcel_red_items");
  j += "wait 0.6\n" + wire::ClickObject("TSP_H2Noj", 1.0) + Shot("parcel_knife");
  j += wire::ClickObject("TSF_H2Noj", 0.6) + "move-object TSP_H2Noj\nframes 20\n" + Shot("parcel_knife_held");
  Play(j);
}

TEST_F(GallerySceneScreens, TheMatchAndItsFlame) {
  std::string j = Jump("Back_37_Hog") + Shot("chapel");
  j += wire::ClickObject("TSF_H37Spichka", 0.5) + "move-object TSP_H37Spichka\nframes 20\n" + Shot("chapel_match_lit");
  j += wire::ClickObject("TSP_H37Spichka", 0.5) + Shot("chapel_lamp_lit");
  Play(j);
}

TEST_F(GallerySceneScreens, TheLiftAndItsVentilator) {
  std::string j = Jump("Back_Gallery_7") + Shot("hall_7");
  j += Jump("Back_7") + Shot("lift");
  j += wire::ClickObject("T_KnopkaPush1", 0.4) + Shot("lift_riding");
  j += wire::ClickObject("TR_B7R4", 2.0) + Shot("ventilator");
  j += wire::ClickObject("T_Switch", 1.6) + Shot("ventilator_darkening");
  j += "wait 1.0\n" + Shot("ventilator_dark");
  Play(j);
}

TEST_F(GallerySceneScreens, TheStormsTheTremorTheKeyAndTheCamera) {
  std::string j = Jump("Back_35");
  for (int i = 0; i < 3; ++i) j += "wait 0.4\n" + Shot("storm_" + std::to_string(i));
  j += Jump("Back_35_1") + "wait 1.0\n" + Shot("storm_night");
  j += Jump("Back_34") + wire::ClickObject("T_Start", 1.5) + Shot("tremble_rumbling");
  j += Jump("Back_6") + "wait 0.5\n" + Shot("key");
  j += wire::ClickObject("T_Call4", 0.8) + Shot("key_other");
  j += "key F1\nframes 2\ntext \"Back_19\"\nframes 2\nkey Return\nwait 1.0\n" + Shot("camera_moving");
  j += "wait 3\n" + Shot("camera");
  Play(j);
}
