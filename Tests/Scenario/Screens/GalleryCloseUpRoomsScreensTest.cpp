// The fifth hall's close-up room with its keypad and locks, the sixth
// hall's workshop with its map close-up (tips on, so its messages show) and
// the seventh hall's lift with its floor doors, as a player sees them
// through the SDL backend offscreen (build-test/screens/rooms_*.png): each
// room as it opens and its close-ups while played, one run a room. The
// pictures are checked by eye; the test checks that each was written and
// is not blank.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Scenario/GalleryJourney.h"
#include "Scenario/Screens/Offscreen.h"

namespace {

const std::string kDemo = KEST_BINARY_DIR "/demo";

using Shot = std::function<std::string(const std::string&)>;

std::string Clicks(std::initializer_list<const char*> names, double wait) {
  std::string j;
  for (const char* n : names) j += wire::ClickObject(n, wait);
  return j;
}

// A room of a hall: the journal inside it, with "shot" naming each picture.
struct SVisit {
  int hall;
  std::string level, name;
  bool tips;
  std::function<std::string(const wire::CScreen&, const Shot&)> inside;
};

void PrintTo(const SVisit& v, std::ostream* os) { *os << v.level; }

class GalleryCloseUpRoomsScreens : public testing::TestWithParam<SVisit> {};

// A press on a place of the panel (which sits lower by half of the
// layout's height above 768), the cursor resting there first.
std::string PressPanel(const wire::CScreen& screen, float x, float z) {
  const std::string click = screen.ClickScene(x, z - (std::min(screen.LayoutHeight(), 960.0f) - 768.0f) / 2.0f);
  const std::string at = click.substr(6, click.size() - 7);
  return "move " + at + "\nframes 20\n" + click + "wait 1\n";
}

}  // namespace

TEST_P(GalleryCloseUpRoomsScreens, TheRoomAndItsCloseUpsArePictured) {
  const SVisit& v = GetParam();
  testsupport::CGameSession game(kDemo);
  wire::PrepareBonusPlayer(game);
  if (v.tips) {
    CUserManager users(game.UserDataFolder().wstring());
    users.Load();
    SUserInfo nora;
    ASSERT_GE(users.Find(L"Nora", nora), 0);
    nora.ShowTips = 1;
    users.Save(nora);
  }
  std::string skip;
  const std::optional<wire::CScreen> started = screens::StartOffscreen(game, skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  ASSERT_TRUE(started);
  const wire::CScreen& screen = *started;
  screens::CShots shots("rooms_");
  const Shot shot = [&](const std::string& name) { return shots.Take(name); };
  std::string j = wire::IntoGallery(screen) + wire::FromFirstHallTo(v.hall);
  j += shot(v.name + "_hall") + wire::ClickObject("TPO_" + v.level, wire::kGalleryTravelSeconds) + shot(v.name) +
       v.inside(screen, shot) + "close\nframes 30\n";
  testsupport::SGameRun run = game.Run(j, 600);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  shots.ExpectWritten();
  for (const auto& e : wire::UnexpectedErrors(testsupport::LogEntries(game.ReadUserFile("log.html"))))
    ADD_FAILURE() << e;
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, GalleryCloseUpRoomsScreens,
    testing::Values(SVisit{5, "Back_Closeups_5", "locks", false,
                           [](const wire::CScreen&, const Shot& shot) {
                             return wire::ClickObject("T_Keypad", 1.5) +
                                    Clicks({"TM_B55Kn_09", "TM_B55Kn_04", "TM_B55Kn_09"}, 0.3) +
                                    "move-object TM_B55Kn_05\nframes 20\n" + shot("keypad") +
                                    Clicks({"TM_B55Kn_01", "TM_B55Kn_12"}, 0.3) + shot("keypad_wrong") + "wait 1.5\n" +
                                    Clicks({"TM_B55Kn_09", "TM_B55Kn_04", "TM_B55Kn_09", "TM_B55Kn_02", "TM_B55Kn_03",
                                            "TM_B55Kn_07", "TM_B55Kn_12"},
                                           0.3) +
                                    "wait 2.5\n" + wire::ClickObject("T_Buttons", 1.5) +
                                    Clicks({"T_Knopka2", "T_Knopka3"}, 0.4) + "move-object T_Knopka1\nframes 20\n" +
                                    shot("buttons") + Clicks({"T_Knopka1", "T_Knopka4"}, 0.4) + "wait 2.5\n" +
                                    wire::ClickObject("T_Keyboard", 1.5) +
                                    Clicks({"T_Klavisha_02", "T_Klavisha_03"}, 0.4) +
                                    "click-object T_Klavisha_01\nframes 6\n" + shot("keys") + "wait 3\n" +
                                    shot("locks_done");
                           }},
                    SVisit{6, "Back_10_Hog", "workshop", true,
                           [](const wire::CScreen& screen, const Shot& shot) {
                             return "wait 1\n" + shot("workshop_panel") + PressPanel(screen, -252.0f, -342.0f) +
                                    "move-object THP_H10Girka\nframes 20\n" + shot("workshop_push") +
                                    wire::ClickObject("THP_H10Girka", 1.0) + shot("workshop_done") +
                                    wire::ClickObject("TR_H10R", 2.0) + shot("workshop_map");
                           }},
                    SVisit{7, "Back_7", "lift", false,
                           [](const wire::CScreen&, const Shot& shot) {
                             return wire::ClickObject("T_KnopkaPush1", 2.5) + shot("lift_up");
                           }}),
    [](const testing::TestParamInfo<SVisit>& info) { return info.param.name; });
