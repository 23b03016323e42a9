// Playing the demo chapter's hidden-object scene: a new game runs into the
// hall, the library door leads to the shelf whose words the panel lists
// ("Book (2)" for the two books), clicks find pieces, the hint button and,
// once the shelf is complete and the library asks for its puzzle, the skip
// button are used; closing the window saves the found pieces and the
// panel's timers in the profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ChapterJourney.h"
#include "Logic/EpisodInfo.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "WireJournal.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";

// The library's pieces (Data/Level/Back_Library.xml) where the demo's art
// puts their click meshes, in scene coordinates.
struct SPiece {
  int id;
  float x, z;
};
const SPiece kBook{1, -380.0f, 170.0f};
const SPiece kGlobe{2, 300.0f, 230.0f};
const SPiece kQuill{3, 40.0f, -40.0f};
const SPiece kHourglass{4, -120.0f, -200.0f};
const SPiece kBook2{5, 420.0f, -230.0f};

// The hall's door to the library, and the panel's hint button (the skip
// button lies in the same place) in layout coordinates.
constexpr float kLibraryDoorX = -60.0f, kLibraryDoorZ = 120.0f;
constexpr float kPanelButtonX = 430.0f, kPanelButtonZ = -340.0f;

// A new game into the hall, then through the library door.
std::string IntoTheLibrary(const wire::CScreen& screen) {
  std::string j = wire::IntoHall(screen);
  std::string door = screen.ClickScene(kLibraryDoorX, kLibraryDoorZ);
  j += "move" + door.substr(5) + "frames 10\n" + door;
  j += "frames 300\n";
  return j;
}

std::string Find(const wire::CScreen& screen, const SPiece& piece) {
  return screen.ClickScene(piece.x, piece.z) + "frames 40\n";
}

// The casual game's recharge times, a little over: the hidden-object hint
// and the skip.
const std::string kHogHintRecharge = "wait 32\n";
const std::string kSkipRecharge = "wait 92\n";

struct SSession {
  testsupport::SGameRun run;
  std::string log;
  std::vector<std::string> entries;
  std::vector<std::string> trace;
  SUserInfo nora;
  bool found = false;
};

SSession Play(const std::string& journal) {
  SSession s;
  testsupport::CGameSession game(kDemo);
  s.run = game.Run(journal, 300);  // two recharges of game time
  s.log = game.ReadUserFile("log.html");
  s.entries = testsupport::LogEntries(s.log);
  s.trace = game.TraceLines();
  CUserManager users(game.UserDataFolder().wstring());
  users.Load();
  s.found = users.Find(L"Nora", s.nora) >= 0;
  return s;
}

// The ids of the shelf's pieces still to find, from the saved progress.
std::vector<int> PiecesLeft(const SUserInfo& profile, int& state) {
  std::vector<int> ids;
  const SSadanieComplex* task = nullptr;
  state = SADANIE_NONE;
  if (!profile.Progress.FindSadanieComplex(L"hog", L"shelf", task) || task == nullptr) return ids;
  state = task->State;
  for (const SSadanieKusok& k : task->Kusoks)
    if (k.Present) ids.push_back(k.Id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

int SavedState(SUserInfo& profile, const wchar_t* model, const wchar_t* click) {
  int state = -1;
  profile.SceneSaves[L"Back_Library.xml"].Objects.GetState(model, click, state);
  return state;
}

void ExpectCleanRun(const SSession& s) {
  ASSERT_FALSE(s.run.timedOut) << s.run.output;
  EXPECT_EQ(s.run.exitCode, 0);
  ASSERT_TRUE(wire::HasEntry(s.trace, "episode Chapter1 started")) << s.log;
  for (const auto& e : s.entries) {
    if (e.rfind("error|", 0) == 0) EXPECT_EQ(e.rfind("error|Update game.|", 0), 0u) << e;
    // The panel's art is all there: none of its load messages.
    for (const char* missing : {"game panel", "Strelki", "Load MMorph", "ghost_window", "BlackLine"})
      EXPECT_EQ(e.find(missing), std::string::npos) << e;
  }
  ASSERT_TRUE(s.found) << s.log;
  EXPECT_EQ(s.nora.Progress.CurrentBack, L"Back_Library.xml");
}

}  // namespace

TEST(ChapterHogScenario, FoundPiecesOfTheShelfAreListedCountedDownAndSaved) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  std::string j = IntoTheLibrary(screen);
  j += Find(screen, kBook) + Find(screen, kGlobe);
  j += "frames 30\nclose\nframes 30\n";
  SSession s = Play(j);
  ExpectCleanRun(s);

  // The list as the library opens: the two books are one word with their
  // count; after one book the bare word stays; the globe's word goes.
  const size_t opened = wire::IndexOf(s.trace, "hog shelf: Book (2); Globe; Quill; Hourglass (4 left)");
  const size_t oneBook = wire::IndexOf(s.trace, "hog shelf: Book; Globe; Quill; Hourglass (4 left)");
  const size_t globe = wire::IndexOf(s.trace, "hog shelf: Book; Quill; Hourglass (3 left)");
  ASSERT_LT(opened, s.trace.size()) << s.log;
  EXPECT_LT(opened, oneBook) << s.log;
  ASSERT_LT(oneBook, s.trace.size()) << s.log;
  EXPECT_LT(oneBook, globe) << s.log;
  EXPECT_LT(globe, s.trace.size()) << s.log;

  int state = SADANIE_NONE;
  EXPECT_EQ(PiecesLeft(s.nora, state), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(state, SADANIE_OPEN);
  EXPECT_EQ(SavedState(s.nora, L"S_Book", L"THK_shelf_01"), 3);
  EXPECT_EQ(SavedState(s.nora, L"S_Globe", L"THK_shelf_02"), 3);
  EXPECT_EQ(SavedState(s.nora, L"S_Book2", L"THK_shelf_05"), 1);

  // Unused, the hidden-object hint charged for the time in the library
  // only; the skip never charged (no puzzle was shown).
  EXPECT_GT(s.nora.HogHintTimer, 0.5f);
  EXPECT_LT(s.nora.HogHintTimer, 30.0f);
  EXPECT_EQ(s.nora.SkipTimer, 0.0f);
}

TEST(ChapterHogScenario, AHintInTheListAndASkipOfTheShelfPuzzleResetTheirTimers) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  const std::string button = screen.Click(kPanelButtonX, kPanelButtonZ);
  std::string j = IntoTheLibrary(screen);
  j += Find(screen, kBook);
  j += kHogHintRecharge + button + "frames 60\n";  // the hint, once charged
  j += Find(screen, kGlobe) + Find(screen, kQuill) + Find(screen, kHourglass) + Find(screen, kBook2);
  j += kSkipRecharge + button + "frames 60\n";  // the skip of the puzzle the full shelf opens
  j += "close\nframes 30\n";
  SSession s = Play(j);
  ExpectCleanRun(s);

  EXPECT_TRUE(wire::HasEntry(s.trace, "hog shelf:  (0 left)")) << s.log;
  int state = SADANIE_NONE;
  EXPECT_TRUE(PiecesLeft(s.nora, state).empty());
  EXPECT_EQ(state, SADANIE_DELETED);
  for (const auto& [model, click] : {std::pair{L"S_Book", L"THK_shelf_01"}, std::pair{L"S_Globe", L"THK_shelf_02"},
                                     std::pair{L"S_Quill", L"THK_shelf_03"}, std::pair{L"S_Hourglass", L"THK_shelf_04"},
                                     std::pair{L"S_Book2", L"THK_shelf_05"}})
    EXPECT_EQ(SavedState(s.nora, model, click), 3) << testing::PrintToString(std::wstring(model));

  // The hint was shown: its timer restarted at the press and ran only while
  // the list was up (a few seconds), far below the charged 61 s.
  EXPECT_GT(s.nora.HogHintTimer, 0.0f);
  EXPECT_LT(s.nora.HogHintTimer, 20.0f);
  // The skip restarted its timer, which does not run outside the puzzle.
  EXPECT_EQ(s.nora.SkipTimer, 0.0f);
  // The scene hint's timer ran in the hall and after the skip, and was
  // never used.
  EXPECT_GT(s.nora.HintTimer, 0.0f);
  EXPECT_LT(s.nora.HintTimer, 30.0f);
}
