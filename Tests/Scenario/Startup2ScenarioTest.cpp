/*
 * Runs a private copy of the built demo with a scripted journal and judges its start-up by the log
 * and files it leaves behind. The fixture copies the demo before each test; a test then deletes
 * layout files if it needs to, and only afterwards starts the game on that folder. The log is
 * split into entries, and the checks ask whether a text occurs and at which position.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Support/GameRun.h"

namespace {

namespace fs = std::filesystem;

bool HasEntry(const std::vector<std::string>& entries, const std::string& text) {
  for (const auto& e : entries)
    if (e.find(text) != std::string::npos) return true;
  return false;
}

// A text that is not found gets the index entries.size(), so it compares as later than any found
// entry, and ASSERT_LT against the size proves presence.
size_t IndexOf(const std::vector<std::string>& entries, const std::string& text) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].find(text) != std::string::npos) return i;
  return entries.size();
}

// A private copy of the built demo, so a test may take files away.
class DemoCopy : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(KEST_BINARY_DIR "/demo", mDir.Path() / "demo", fs::copy_options::recursive); }
  fs::path Root() const { return mDir.Path() / "demo"; }
  testsupport::CTempDir mDir{"startup2"};
};

}  // namespace

TEST_F(DemoCopy, FullStartUpReachesTheMenusAndStoresTimingsAndSettings) {
  testsupport::CGameSession game(Root());
  testsupport::SGameRun run = game.Run("frames 900\nclose\n");
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0);
  const auto entries = testsupport::LogEntries(game.ReadUserFile("log.html"));
  const size_t init = IndexOf(entries, "Init. OK.");
  const size_t quit = IndexOf(entries, "Update game.");
  ASSERT_LT(init, entries.size()) << game.ReadUserFile("log.html");
  EXPECT_LT(init, quit);
  // Matching is by substring, yet an entry "Start game [OK]." does not count here: it has a space
  // where this text has its full stop.
  EXPECT_FALSE(HasEntry(entries, "Start game."));
  EXPECT_FALSE(HasEntry(entries, "Load games sound."));
  // This run's load timings, one float per loading point.
  const std::string timings = game.ReadUserFile("progressInfo");
  // A float takes 4 bytes, so more than 40 bytes in a multiple of 4 means at least 44, or 11
  // timings.
  EXPECT_GT(timings.size(), 40u);
  EXPECT_EQ(timings.size() % 4, 0u);
  const std::string ini = game.ReadUserFile("game.ini");
  EXPECT_NE(ini.find("SoundVolume"), std::string::npos) << ini;
  // No profile exists: no player name is stored.
  EXPECT_EQ(ini.find("PlayerName"), std::string::npos) << ini;
}

TEST_F(DemoCopy, MissingRequiredLayoutEndsStartUpWithItsMessage) {
  fs::remove(Root() / "Data" / "Interface" / "EscMenu.xml");
  testsupport::CGameSession game(Root());
  testsupport::SGameRun run = game.Run("frames 900\nclose\n");
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0);
  const auto entries = testsupport::LogEntries(game.ReadUserFile("log.html"));
  const size_t message = IndexOf(entries, "Load esc menu.");
  ASSERT_LT(message, entries.size());
  EXPECT_LT(message, IndexOf(entries, "Start game."));
  EXPECT_FALSE(HasEntry(entries, "Load exit menu."));  // the forms after it are not tried
}

TEST_F(DemoCopy, MissingOptionalLayoutsDoNotStopStartUp) {
  fs::remove(Root() / "Data" / "Interface" / "DataWindow.xml");
  fs::remove(Root() / "Data" / "Interface" / "BadWindowMode.xml");
  testsupport::CGameSession game(Root());
  testsupport::SGameRun run = game.Run("frames 900\nclose\n");
  ASSERT_FALSE(run.timedOut) << run.output;
  const auto entries = testsupport::LogEntries(game.ReadUserFile("log.html"));
  EXPECT_FALSE(HasEntry(entries, "Start game.")) << game.ReadUserFile("log.html");
  EXPECT_FALSE(HasEntry(entries, "DataWindow"));
}
