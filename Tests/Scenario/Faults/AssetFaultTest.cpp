// A copy of the demo with one sound or one picture taken away: the game logs
// the missing file, starts, plays into the hall, still takes the key there
// and closes normally. Pictures are read when they are first drawn, so those
// runs draw through the SDL backend offscreen; sounds are read at start-up,
// headless too, and are logged in the sound log.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "Logic/EpisodInfo.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "Scenario/ChapterJourney.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";

struct SMissingAsset {
  const char* label;
  const char* file;     // under the demo folder
  const char* logged;   // what the log names
  const char* logFile;  // the log that names it
  bool drawn;           // run with the SDL backend offscreen
};

// Runs with a window drawn by GL offscreen, on the fixed clock; the GL
// driver keeps allocations past its unloading, so leaks are not reported.
void UseOffscreenWindow(testsupport::CGameSession& game) {
  game.SetEnv("KEST_BACKEND", "sdl");
  game.SetEnv("SDL_VIDEODRIVER", "offscreen");
  game.SetEnv("KEST_FIXED_DT", "0.0166667");
  game.SetEnv("LP_NUM_THREADS", "2");
  game.SetEnv("ASAN_OPTIONS", "detect_leaks=0");
}

// The window the game opens with that backend (its "game.ini").
wire::CScreen Probe(const fs::path& demo, bool drawn) {
  testsupport::CGameSession probe(demo);
  if (drawn) UseOffscreenWindow(probe);
  const testsupport::SGameRun run = probe.Run("frames 2\nclose\n");
  EXPECT_FALSE(run.timedOut) << run.output;
  return wire::CScreen(probe.ReadUserFile("game.ini"));
}

void PrintTo(const SMissingAsset& a, std::ostream* os) { *os << a.label; }

// A new game into the hall, a click on its key, the normal close.
std::string TakeTheKeyJournal(const wire::CScreen& screen) {
  std::string j = wire::IntoHall(screen);
  j += screen.ClickScene(120, -260);  // the hall's key
  j += "frames 60\nclose\nframes 30\n";
  return j;
}

class MissingAsset : public testing::TestWithParam<SMissingAsset> {};

}  // namespace

TEST_P(MissingAsset, IsLoggedAndTheGameGoesOn) {
  const SMissingAsset& asset = GetParam();
  const wire::CScreen screen = Probe(kDemo, asset.drawn);
  ASSERT_TRUE(screen.Valid());
  testsupport::CDataCopy data(kDemo);
  ASSERT_TRUE(fs::remove(data / asset.file)) << asset.file;

  testsupport::CGameSession game(data.Root());
  if (asset.drawn) UseOffscreenWindow(game);
  const testsupport::SGameRun run = game.Run(TakeTheKeyJournal(screen), asset.drawn ? 600 : 180);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string log = game.ReadUserFile("log.html");
  const auto entries = testsupport::LogEntries(log);
  // Named as a warning or an error, never passed over in silence.
  const std::string naming = game.ReadUserFile(asset.logFile);
  bool named = false;
  for (const auto& e : testsupport::LogEntries(naming))
    if ((e.rfind("error|", 0) == 0 || e.rfind("warning|", 0) == 0) && e.find(asset.logged) != std::string::npos)
      named = true;
  EXPECT_TRUE(named) << naming;
  EXPECT_FALSE(wire::HasEntry(entries, "error|Start game.")) << log;
  EXPECT_TRUE(wire::HasEntry(game.TraceLines(), "episode Chapter1 started")) << log;

  CUserManager users(game.UserDataFolder().wstring());
  users.Load();
  SUserInfo nora;
  ASSERT_GE(users.Find(L"Nora", nora), 0) << log;
  EXPECT_EQ(nora.Progress.CurrentBack, L"Back_1.xml");
  const SSadanieSimple* key = nullptr;
  ASSERT_TRUE(nora.Progress.FindSadanieSimple(L"find", L"key", key) && key != nullptr) << log;
  EXPECT_EQ(key->State, SADANIE_DELETED) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingAsset,
    testing::Values(
        SMissingAsset{"TheKeysPicture", "Data/Textures/ch_hall_S_Key.png", "ch_hall_S_Key.png", "log.html", true},
        SMissingAsset{"TheMainMenusBackground", "Data/Textures/mm_back.png", "mm_back.png", "log.html", true},
        SMissingAsset{"TheTakingSound", "DataLoc/Sounds/take.wav", "file take.wav not found", "soundlog.html", false},
        SMissingAsset{"TheMenuMusic", "DataLoc/Sounds/menu_music.ogg", "file menu_music.ogg not found", "soundlog.html",
                      false},
        SMissingAsset{"TheWindAmbience", "DataLoc/Sounds/wind.ogg", "file wind.ogg not found", "soundlog.html", false}),
    [](const auto& info) { return std::string(info.param.label); });
