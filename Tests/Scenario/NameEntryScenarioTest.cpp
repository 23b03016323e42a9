// The name window as a player types in it: Backspace takes back a letter
// and Enter confirms the name, without a click on "OK".
#include <gtest/gtest.h>

#include "WireJournal.h"

namespace {

const std::filesystem::path kDemo = std::filesystem::path(KEST_BINARY_DIR) / "demo";

TEST(NameEntryScenario, BackspaceAndEnterEditAndConfirmTheName) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CGameSession game(kDemo);
  std::string j = wire::ToMainMenu() + screen.ClickMenuButton(wire::SMainMenu::kPlayZ);
  j += "frames 90\ntext \"Norax\"\nframes 2\nkey Backspace\nframes 2\nkey Return\nframes 120\nclose\nframes 10\n";
  const testsupport::SGameRun run = game.Run(j);
  ASSERT_FALSE(run.timedOut) << run.output;
  SUserInfo profile;
  EXPECT_TRUE(wire::FindProfile(game, L"Nora", profile)) << "Enter did not create the profile as edited";
  EXPECT_FALSE(wire::FindProfile(game, L"Norax", profile)) << "Backspace did not take the letter back";
}

}  // namespace
