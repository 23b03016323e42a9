// Pausing the demo's first chapter: in the hall the panel's menu button and
// the Escape key both bring up the pause menu over the game; while it stands
// the game's timers rest (the hint button's recharge, kept in the profile,
// does not grow), its continue button and Escape give the hall back, its
// options open over the paused game and return to it, and its exit leaves for
// the main menu with the profile saved, from where the story plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ChapterJourney.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "WireJournal.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";

// The game panel's menu button (Data/Interface/GamePanel.xml), picked in
// scene coordinates like everything in a level.
constexpr float kMenuButtonX = -440.0f, kMenuButtonZ = -360.0f;
// The pause menu's buttons (Data/Interface/EscMenu.xml) at rest.
constexpr float kContinueZ = 0.0f, kOptionsZ = -60.0f, kExitZ = -120.0f;
// The exit fades the chapter out and the main menu in.
constexpr double kToMainMenuSeconds = 5.0;
// The story button of the play menu (Data/Interface/PlayMenu.xml), which
// the main menu's "Play" opens for a known player.
constexpr float kPlayStoryX = -150.0f, kPlayStoryZ = 20.0f;
// After the hall opens, the opening clip still fades off it for a few
// seconds; the panel takes no input until it has gone.
constexpr double kClipFadeSeconds = 6.0;
// Time for a form to slide in or out.
constexpr double kFormSeconds = 1.5;
// Long pauses: together longer than a full hint recharge (60 s), so a
// timer that ran on under the menu would show it.
constexpr double kPauseSeconds = 35.0;

// The hint recharge of a level at rest grows one second a second; what the
// whole journal leaves outside the pause menu, counted generously.
constexpr float kMostUnpausedSeconds = 30.0f;

std::string Continue(const wire::CScreen& screen) {
  return screen.ClickInForm(0.0f, kContinueZ) + wire::Wait(kFormSeconds);
}

// Into the hall; the menu by its button, a long pause, continue; the menu by
// Escape, options over it and back (Escape closes the options), a long pause,
// Escape again to continue; the menu by Escape once more and its exit; in the
// main menu, "Play" and the play menu's story button back into the hall; the
// window's close.
std::string PauseJournal(const wire::CScreen& screen) {
  std::string j = wire::IntoHall(screen) + wire::Wait(kClipFadeSeconds);
  j += screen.ClickScene(kMenuButtonX, kMenuButtonZ) + wire::Wait(kFormSeconds);
  j += wire::Wait(kPauseSeconds);
  j += Continue(screen);
  j += "key Escape\n" + wire::Wait(kFormSeconds);
  j += screen.ClickInForm(0.0f, kOptionsZ) + wire::Wait(kFormSeconds);
  j += "key Escape\n" + wire::Wait(kFormSeconds);
  j += wire::Wait(kPauseSeconds);
  j += "key Escape\n" + wire::Wait(kFormSeconds);
  j += "key Escape\n" + wire::Wait(kFormSeconds);
  j += screen.ClickInForm(0.0f, kExitZ) + wire::Wait(kToMainMenuSeconds);
  j += screen.ClickMenuButton(wire::SMainMenu::kPlayZ) + wire::Wait(kFormSeconds);
  j += screen.ClickInForm(kPlayStoryX, kPlayStoryZ) + wire::Wait(5.0);
  j += "close\nframes 30\n";
  return j;
}

int Count(const std::vector<std::string>& entries, const std::string& text) {
  int n = 0;
  for (const auto& e : entries) n += e.find(text) != std::string::npos;
  return n;
}

}  // namespace

TEST(PauseScenario, ThePauseMenuHoldsTheChapterAndLeavesItSaved) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CGameSession game(kDemo);
  testsupport::SGameRun run = game.Run(PauseJournal(screen));
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0);
  const std::string log = game.ReadUserFile("log.html");
  const auto entries = testsupport::LogEntries(log);
  for (const auto& e : entries)
    if (e.rfind("error|", 0) == 0) {
      EXPECT_EQ(e.rfind("error|Update game.|", 0), 0u) << e;
    }
  // The chapter starts, comes back from the pause menu twice (the options
  // lead back to the menu, not to the game) and starts again from the main
  // menu.
  EXPECT_EQ(Count(game.TraceLines(), "episode Chapter1 started"), 4) << log;

  CUserManager users(game.UserDataFolder().wstring());
  users.Load();
  SUserInfo nora;
  ASSERT_GE(users.Find(L"Nora", nora), 0) << log;
  // The story stands in the hall, where it was left.
  EXPECT_EQ(nora.Progress.CurrentBack, L"Back_1.xml");
  EXPECT_FALSE(nora.StepName.empty());
  // Seventy seconds under the menu: a recharge that ran on would be full.
  EXPECT_GT(nora.HintTimer, 3.0f);
  EXPECT_LT(nora.HintTimer, kMostUnpausedSeconds);
}
