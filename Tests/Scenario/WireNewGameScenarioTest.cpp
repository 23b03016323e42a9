// A new game on the demo: the play button without a profile asks for a name,
// the game starts right after it, the opening clip ends at once and the
// story moves on to the first chapter, which is saved with the profile.
#include <gtest/gtest.h>

#include <filesystem>

#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "WireJournal.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";

std::string NewGameJournal(const wire::CScreen& screen, const std::string& inGame) {
  std::string j = wire::ToMainMenu();
  j += screen.ClickMenuButton(wire::SMainMenu::kPlayZ);  // no player: name entry, then straight into the game
  j += "frames 90\ntext \"Nora\"\nframes 2\n";
  j += screen.ClickInForm(-100, -80);  // "BOk"
  j += inGame;
  return j;
}

SUserInfo ReadProfile(const testsupport::CGameSession& game, const std::wstring& name, bool& found) {
  CUserManager users(game.UserDataFolder().wstring());
  users.Load();
  SUserInfo profile;
  found = users.Find(name, profile) >= 0;
  return profile;
}

}  // namespace

TEST(WireNewGameScenario, TheStoryRunsFromTheClipIntoTheFirstChapterAndIsSaved) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CGameSession game(kDemo);
  // The name form closes, the cover fade lasts a second, then the steps run.
  testsupport::SGameRun run = game.Run(NewGameJournal(screen, "frames 240\nclose\nframes 30\n"));
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0);
  const std::string log = game.ReadUserFile("log.html");
  const auto entries = testsupport::LogEntries(log);

  // The steps in order, ending in the running chapter (its set-up step
  // passes on within the update that ends the clip).
  const auto trace = game.TraceLines();
  const size_t clip = wire::IndexOf(trace, "step Step_001");
  const size_t calc = wire::IndexOf(trace, "step Step_003");
  const size_t started = wire::IndexOf(trace, "episode Chapter1 started");
  ASSERT_LT(started, trace.size()) << log;
  EXPECT_LT(clip, calc);
  EXPECT_LT(calc, started);
  EXPECT_LT(calc, trace.size());
  for (const char* failure : {"Load rolik", "Init episod", "Start episod", "Empty steps logic", "New memory episod"})
    EXPECT_FALSE(wire::HasEntry(entries, failure)) << failure;

  // Closing the window saved the story progress with the profile.
  bool found = false;
  const SUserInfo nora = ReadProfile(game, L"Nora", found);
  ASSERT_TRUE(found) << log;
  EXPECT_EQ(nora.StepName, L"Step_003");
  EXPECT_EQ(nora.EpisodName, L"Chapter1");
  const std::string ini = game.ReadUserFile("game.ini");
  EXPECT_NE(ini.find("PlayerName=Nora"), std::string::npos) << ini;
}

TEST(WireNewGameScenario, ClosingDuringTheOpeningFadeKeepsTheNewProfileAtTheStart) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CGameSession game(kDemo);
  // The name form takes about 40 frames to close; the fade needs 60 more.
  testsupport::SGameRun run = game.Run(NewGameJournal(screen, "frames 60\nclose\nframes 30\n"));
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_FALSE(wire::HasEntry(game.TraceLines(), "step "));
  bool found = false;
  const SUserInfo nora = ReadProfile(game, L"Nora", found);
  ASSERT_TRUE(found);
  // No step has started: nothing of the story is stored.
  EXPECT_TRUE(nora.StepName.empty());
  EXPECT_TRUE(nora.EpisodName.empty());
}
