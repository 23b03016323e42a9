/*
 * Runs the built demo from scripted journals and checks start-up and shutdown, the screen mode, a
 * second start beside a running game and the removal of leftover save files. Each test makes its
 * own session, puts any prepared files into the user data folder before the game starts, and reads
 * the log and settings back afterwards. Entries are matched by substring, or by exact level and
 * text where order counts. One test starts and waits for its processes by hand, since it needs two
 * alive at once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Support/GameRun.h"

namespace {

bool HasEntry(const std::vector<std::string>& entries, const std::string& text) {
  for (const auto& e : entries)
    if (e.find(text) != std::string::npos) return true;
  return false;
}

// Keeps the level and text and drops whatever follows the second bar: in "info|Init. OK.|x" the
// bars are at 4 and 14, so the first 14 characters remain. Without a second bar, b is npos and
// substr returns the whole entry.
std::string Text(const std::string& entry) {
  size_t a = entry.find('|');
  size_t b = entry.find('|', a + 1);
  return entry.substr(0, b);
}

// Index of the first entry at or after "from" whose level and text are "want".
size_t Find(const std::vector<std::string>& entries, const std::string& want, size_t from) {
  // The entry at "from" is itself a candidate, and the level and text must match in full, unlike
  // in HasEntry. A "from" past the end gives npos.
  for (size_t i = from; i < entries.size(); ++i)
    if (Text(entries[i]) == want) return i;
  return std::string::npos;
}

TEST(StartupScenario, StartsInOrderWritesBothSectionsAndEndsCleanly) {
  testsupport::CGameSession game(KEST_BINARY_DIR "/demo");
  testsupport::SGameRun run = game.Run("# start, past the logos and the loading bar, and leave\nframes 900\nclose\n");
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;

  for (const char* log : {"log.html", "soundlog.html", "videolog.html"})
    EXPECT_TRUE(std::filesystem::exists(game.UserDataFolder() / log)) << log;
  const std::string html = game.ReadUserFile("log.html");
  auto entries = testsupport::LogEntries(html);
  ASSERT_FALSE(entries.empty());

  const char* order[] = {"info|WinMain. Beg.",
                         "info|GameApp Constructor",
                         "info|New Game Ok.",
                         "info|New App. OK.",
                         "info|Init. Beg",
                         "info|Read info for ini. Beg",
                         "info|Read info for ini. OK.",
                         "info|FindMode. OK.",
                         "info|Init window [OK].",
                         "info|Init render [OK].",
                         "info|Init input [OK].",
                         "info|Init sound [OK].",
                         "info|Init video [OK].",
                         "info|Init. OK.",
                         "info|Init Load Progress. OK.",
                         "info|Game init [OK].",
                         "info|Start game [OK].",
                         "error|Update game.",
                         "info|Release No Window Beg.",
                         "info|Game Release OK.",
                         "info|SetConfig OK.",
                         "info|RenderSys Release OK.",
                         "info|WindowSys Release OK.",
                         "info|FileSystem Release OK.",
                         "info|App Release Beg.",
                         "info|GameCore Release OK.",
                         "info|WinApp. OK."};
  EXPECT_EQ(Text(entries.front()), order[0]);
  // Each search starts at the entry found last, not after it. That still forces a strict order,
  // because the wanted texts all differ and one entry cannot match two of them. Other entries may
  // lie in between.
  size_t at = 0;
  for (const char* want : order) {
    size_t next = Find(entries, want, at);
    ASSERT_NE(next, std::string::npos) << "missing or out of order: " << want << "\n" << html;
    at = next;
  }
  EXPECT_EQ(Text(entries.back()), "info|WinApp. OK.");
  // The quit state ends the loop through the game's update, which is the one
  // error entry of a normal run.
  size_t errors = 0;
  // rfind with position 0 only tests the prefix, so an entry that merely mentions "error|" further
  // on is not counted; each true adds 1. The ordered list above already found "error|Update
  // game.", so a total of 1 leaves room for no other error.
  for (const auto& e : entries) errors += e.rfind("error|", 0) == 0;
  EXPECT_EQ(errors, 1u) << html;

  const std::string ini = game.ReadUserFile("game.ini");
  for (const char* key : {"[Video]", "FullScreen=1", "Width=1920", "Height=1080", "RefreshRate=60", "Wide=0", "[Game]",
                          "SoundVolume=1.000000", "MusikVolume=1.000000", "EffectVolume=1.000000"})
    EXPECT_NE(ini.find(key), std::string::npos) << key << "\n" << ini;
  // Without a profile no player name is written.
  EXPECT_EQ(ini.find("PlayerName"), std::string::npos) << ini;
}

TEST(StartupScenario, StoredWindowedModeIsUsedAndKept) {
  testsupport::CGameSession game(KEST_BINARY_DIR "/demo");
  // The settings must be on disk before Run, as the game reads them while starting.
  testsupport::WriteFile(game.UserDataFolder() / "game.ini",
                         "[Video]\nFullScreen=0\nWidth=800\nHeight=600\nRefreshRate=99\nWide=1\n"
                         "[Game]\nSoundVolume=0.5\nPlayerName=Mira\n");
  testsupport::SGameRun run = game.Run("frames 900\nclose\n");
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string ini = game.ReadUserFile("game.ini");
  // The stored 800x600 at 99 comes back as 1280x960 at 60, while the windowed mode, the wide flag
  // and the player name stay as written. The volume 0.5 is written back with six decimals, so the
  // check looks for 0.500000.
  for (const char* key : {"FullScreen=0", "Width=1280", "Height=960", "RefreshRate=60", "Wide=1",
                          "SoundVolume=0.500000", "PlayerName=Mira"})
    EXPECT_NE(ini.find(key), std::string::npos) << key << "\n" << ini;
}

TEST(StartupScenario, AltEnterSwitchesToAWindowAndBack) {
  testsupport::CGameSession game(KEST_BINARY_DIR "/demo");
  // Alt is held down around each Return, and frames run after each press so that the game can
  // handle the first switch before the second is asked for.
  testsupport::SGameRun run = game.Run(
      "frames 2\nkeydown Alt\nkey Return\nkeyup Alt\nframes 2\nkeydown Alt\nkey Return\nkeyup Alt\nframes 2\nclose\n");
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string html = game.ReadUserFile("log.html");
  auto entries = testsupport::LogEntries(html);
  size_t first = Find(entries, "info|Begin ChangeScreenModeForAltEnter", 0);
  ASSERT_NE(first, std::string::npos) << html;
  // Starting one past the first hit is needed, since Find would otherwise return that same entry
  // again.
  size_t second = Find(entries, "info|Begin ChangeScreenModeForAltEnter", first + 1);
  ASSERT_NE(second, std::string::npos) << html;
  EXPECT_FALSE(HasEntry(entries, "ChangeScreenModeForAltEnter InitRenderParams")) << html;
  const std::string ini = game.ReadUserFile("game.ini");
  EXPECT_NE(ini.find("FullScreen=1"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Width=1920"), std::string::npos) << "back at the size kept for the player\n" << ini;
}

TEST(StartupScenario, ASecondStartLeavesTheRunningGameAloneAndExitsWithZero) {
  testsupport::CGameSession game(KEST_BINARY_DIR "/demo");
  // The first game runs until the test is done with the second one.
  std::filesystem::path firstJournal = game.NewJournal("frames 2\nwait 100000\nclose\n");
  std::filesystem::path firstOut = game.UserHome() / "first.txt";
  // Start is used here instead of Run because the test has to go on while this process lives.
  pid_t first = game.Start(firstJournal, firstOut);
  const auto logFile = game.UserDataFolder() / "log.html";
  // Polls for the entry that marks a finished start, so a fast machine does not wait longer than
  // it must. The sleeps add up to at most 2000 x 5 ms, or 10 seconds; after that the assertion
  // below reports the log as it stands.
  for (int i = 0; i < 2000; ++i) {
    std::string log = testsupport::ReadFile(logFile);
    if (log.find("Start game [OK].") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const std::string logBefore = testsupport::ReadFile(logFile);
  const std::string iniBefore = game.ReadUserFile("game.ini");
  ASSERT_NE(logBefore.find("Start game [OK]."), std::string::npos) << logBefore;

  std::filesystem::path secondOut = game.UserHome() / "second.txt";
  // The same session is used on purpose: both processes share one user data folder, so anything
  // the second one wrote would show up in the files compared below.
  pid_t second = game.Start(game.NewJournal("frames 2\nclose\n"), secondOut);
  testsupport::SGameRun secondRun = game.Wait(second, secondOut, 60);
  ASSERT_FALSE(secondRun.timedOut);
  EXPECT_EQ(secondRun.exitCode, 0) << secondRun.output;
  EXPECT_EQ(game.ReadUserFile("game.ini"), iniBefore) << "the running game's settings are untouched";
  const std::string logAfter = testsupport::ReadFile(logFile);
  // The inner find locates the first start's entry and the outer one looks beyond it; npos means
  // that no second start was logged.
  EXPECT_EQ(logAfter.find("WinMain. Beg.", logAfter.find("WinMain. Beg.") + 1), std::string::npos)
      << "the second start wrote nothing to the running game's log";

  ::kill(first, SIGTERM);
  // The result is ignored, as a process ended by a signal has no meaningful exit code for this
  // test.
  game.Wait(first, firstOut, 30);
}

}  // namespace

// Settings saves killed before their rename leave temporaries; the next
// start removes them (and only them), so they never pile up.
TEST(StartupScenario, TheNextStartRemovesWhatKilledSettingsSavesLeft) {
  testsupport::CGameSession game(KEST_BINARY_DIR "/demo");
  const std::filesystem::path folder = game.UserDataFolder();
  // Leftovers are named with a dot, the target's file name, another dot and six characters. Two
  // different targets are planted, and notes.txt stands for a file that must survive.
  testsupport::WriteFile(folder / ".game.ini.Xy12Ab", "[Video]\nFullScreen=0\n");
  testsupport::WriteFile(folder / ".progressInfo.Qw34Er", "half");
  testsupport::WriteFile(folder / "notes.txt", "the player's own");
  testsupport::SGameRun run = game.Run("frames 2\nclose\n");
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_FALSE(std::filesystem::exists(folder / ".game.ini.Xy12Ab"));
  EXPECT_FALSE(std::filesystem::exists(folder / ".progressInfo.Qw34Er"));
  EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
  // Looks at every remaining name, so a temporary left by this run's own save of the settings
  // would fail too, not just the planted one. rfind gives 0 only when the name begins with the
  // prefix.
  for (const auto& e : std::filesystem::directory_iterator(folder))
    EXPECT_NE(e.path().filename().string().rfind(".game.ini.", 0), 0u) << e.path();
  const auto entries = testsupport::LogEntries(game.ReadUserFile("log.html"));
  EXPECT_TRUE(HasEntry(entries, "Removed the unfinished save .game.ini.Xy12Ab"));
}
