// The demo played headless into its chapter: the map opened from the panel
// sends the player from the hall to the library, where the journal has a
// new page and a scroll lies to be picked up; then the journal is turned
// back a page and the scroll is read again in the scroll library. Each
// overlay is closed again, and the profile keeps what happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "Scenario/ChapterJourney.h"
#include "Scenario/WireJournal.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";

// Where the demo's controls are, in the scene's coordinates: the panel,
// the overlays' forms, models and click meshes are placed in them as the
// scenes are.
struct SPlace {
  float x, z;
};
constexpr SPlace kPanelMap{-350, -310};       // GamePanel.xml "BMap"
constexpr SPlace kPanelJournal{-440, -310};   // GamePanel.xml "BDnevnik"
constexpr SPlace kPanelLibrary{-350, -360};   // GamePanel.xml "B_svitok"
constexpr SPlace kMapLibrary{-300, 200};      // the map's marker "Back_Library_T"
constexpr SPlace kMapHall{-100, 20};          // the map's marker "Back_1_T"
constexpr SPlace kBackArrow{-460, 330};       // "TPO_mapBack", "TPO_dnevnikBack", "TPO_libraryBack"
constexpr SPlace kJournalLeft{-420, -220};    // Dnevnik.xml "BLeft"
constexpr SPlace kLibraryScroll1{-320, 200};  // "Svitok1_T"
// The library scene's scroll (Data/Level/Back_Library.xml "S_Scroll").
constexpr SPlace kSceneScroll{-260, -60};

// Rests the pointer on a place for a few frames (the panel slides up
// under it, a marker lights up), then clicks it.
std::string Press(const wire::CScreen& screen, SPlace at, int settle = 20) {
  const std::string click = screen.ClickScene(at.x, at.z);
  return "move" + click.substr(5) + "frames " + std::to_string(settle) + "\n" + click;
}

std::string PlayJournal(const wire::CScreen& screen) {
  std::string j = wire::ToMainMenu();
  j += screen.ClickMenuButton(wire::SMainMenu::kPlayZ);
  j += "frames 90\ntext \"Nora\"\nframes 2\n";
  j += screen.ClickInForm(-100, -80);  // "BOk": the opening clip, then the hall
  // The hall asks for the difficulty and shows its first tip; the panel
  // answers once the clip has faded from over the hall.
  j += "frames 300\n" + wire::ChooseCasual(screen) + wire::FollowTheFirstTip(screen) + "frames 120\n";
  // The map from the panel; a click on the library's marker closes it and
  // travels there.
  j += Press(screen, kPanelMap) + "frames 60\n";
  j += Press(screen, kMapLibrary) + "frames 180\n";
  // A scroll's window holds the game until a click, which it takes. That
  // click lands on the panel's map button: without the window the map would
  // open, and the click after it, on the hall's marker, would travel back
  // to the hall.
  const std::string closeWindow = Press(screen, kPanelMap) + "frames 90\n" + Press(screen, kMapHall) + "frames 90\n";
  // The library's scroll, picked up: its window flies in from the scroll.
  j += Press(screen, kSceneScroll) + "frames 90\n" + closeWindow;
  // The scroll library: the scroll opens its window again.
  j += Press(screen, kPanelLibrary) + "frames 90\n";
  j += Press(screen, kLibraryScroll1) + "frames 90\n" + closeWindow;
  j += Press(screen, kBackArrow) + "frames 90\n";
  // The journal opens on its newest page; one page back, then the back arrow.
  j += Press(screen, kPanelJournal) + "frames 90\n";
  j += Press(screen, kJournalLeft) + "frames 30\n";
  j += Press(screen, kBackArrow) + "frames 90\n";
  // The map once more, closed through its back arrow without travelling: a
  // click on the hall's marker afterwards lands in the library scene.
  j += Press(screen, kPanelMap) + "frames 60\n";
  j += Press(screen, kBackArrow) + "frames 60\n";
  j += Press(screen, kMapHall) + "frames 90\n";
  j += "close\nframes 30\n";
  return j;
}

std::string Describe(const SUserInfo& u) {
  std::ostringstream out;
  out << "MapOpened=" << u.MapOpened << " MapLocation=" << std::string(u.MapLocation.begin(), u.MapLocation.end())
      << " CurrentBack=" << std::string(u.Progress.CurrentBack.begin(), u.Progress.CurrentBack.end())
      << " JournalPage=" << u.JournalPage << " pages=";
  for (const auto& p : u.JournalPages) out << std::string(p.begin(), p.end()) << ",";
  out << " map=";
  for (const auto& m : u.MapLevels) out << std::string(m.begin(), m.end()) << ",";
  out << " scrolls=";
  for (int s : u.LibraryScrolls) out << s << ",";
  return out.str();
}

}  // namespace

TEST(OverlaysScenario, TheChapterTravelsByItsMapAndKeepsItsPagesAndScroll) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CGameSession game(kDemo);
  const testsupport::SGameRun run = game.Run(PlayJournal(screen), 240);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string log = game.ReadUserFile("log.html");
  const auto entries = testsupport::LogEntries(log);
  ASSERT_TRUE(wire::HasEntry(game.TraceLines(), "episode Chapter1 started")) << log;
  for (const auto& e : wire::UnexpectedErrors(entries)) ADD_FAILURE() << e;

  CUserManager users(game.UserDataFolder().wstring());
  users.Load();
  SUserInfo nora;
  ASSERT_GE(users.Find(L"Nora", nora), 0) << log;
  const std::string seen = Describe(nora);
  EXPECT_NE(nora.MapOpened, 0) << seen;
  // Travelled by the map: the library is the scene and the map's place.
  EXPECT_EQ(nora.Progress.CurrentBack, L"Back_Library.xml") << seen;
  EXPECT_EQ(nora.MapLocation, L"Back_Library") << seen;
  EXPECT_EQ(nora.MapLevels, (std::vector<std::wstring>{L"Back_1", L"Back_Library", L"Back_Garden"})) << seen;
  // The hall's page, then the library's; the journal was turned back to the first.
  EXPECT_EQ(nora.JournalPages, (std::vector<std::wstring>{L"p001", L"p002"})) << seen;
  EXPECT_EQ(nora.JournalPage, 1) << seen;
  // The scroll was picked up once, though read twice.
  EXPECT_EQ(nora.LibraryScrolls, std::vector<int32_t>{1}) << seen;
}
