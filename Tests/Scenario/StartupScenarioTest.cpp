#include <gtest/gtest.h>

#include "Support/GameRun.h"

namespace {

bool HasEntry(const std::vector<std::string>& entries, const std::string& text) {
  for (const auto& e : entries)
    if (e.find(text) != std::string::npos) return true;
  return false;
}

TEST(StartupScenario, TheGameOpensItsThreeLogsAndEndsCleanly) {
  testsupport::CGameSession game(KEST_BINARY_DIR "/demo");
  testsupport::SGameRun run = game.Run("# start, past the logos and the loading bar, and leave\nframes 900\nclose\n");
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;

  for (const char* log : {"log.html", "soundlog.html", "videolog.html"})
    EXPECT_TRUE(std::filesystem::exists(game.UserDataFolder() / log)) << log;
  auto entries = testsupport::LogEntries(game.ReadUserFile("log.html"));
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.front().substr(0, entries.front().find('|', 5)), "info|WinMain. Beg.");
  EXPECT_TRUE(HasEntry({entries.back()}, "WinApp. OK."));
  // A normal quit logs "Update game." as its one error entry.
  for (const auto& e : entries)
    if (e.find("error|") != std::string::npos) EXPECT_NE(e.find("Update game."), std::string::npos) << e;
}

}  // namespace
