/*
 * Seeds a user folder with settings and loading timings, closes the game after five frames, and
 * checks that both files keep their values.
 */
#include <gtest/gtest.h>

#include "Support/GameRun.h"

namespace {

// Matches by substring, so an entry may carry other text around the message.
bool HasEntry(const std::vector<std::string>& entries, const std::string& text) {
  for (const auto& e : entries)
    if (e.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(LoadingScenario, ClosingTheWindowDuringLoadingLeavesSettingsAndTimings) {
  testsupport::CGameSession game(KEST_BINARY_DIR "/demo");
  const std::string ini = "[Game]\nSoundVolume=0.250000\nMusikVolume=0.500000\nEffectVolume=0.750000\nPlayerName=Ann\n";
  // The explicit length keeps the zero bytes; without it the string would end at the first byte
  // and be empty.
  const std::string timings("\x00\x00\x80\x3f\x00\x00\x00\x40", 8);  // 1.0, 2.0
  std::filesystem::create_directories(game.UserDataFolder());
  testsupport::WriteFile(game.UserDataFolder() / "game.ini", ini);
  testsupport::WriteFile(game.UserDataFolder() / "progressInfo", timings);

  testsupport::SGameRun run = game.Run("frames 5\nclose\n");
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0);
  const auto entries = testsupport::LogEntries(game.ReadUserFile("log.html"));
  EXPECT_TRUE(HasEntry(entries, "Start game.")) << game.ReadUserFile("log.html");
  // Compared whole, so a shortened run that stored its own timings would fail here.
  EXPECT_EQ(game.ReadUserFile("progressInfo"), timings);
  const std::string after = game.ReadUserFile("game.ini");
  EXPECT_NE(after.find("SoundVolume=0.250000"), std::string::npos) << after;
  EXPECT_NE(after.find("PlayerName=Ann"), std::string::npos) << after;
}
