// The first start of the demo without a profile: a player name is typed and
// the profile made, a volume changed in the options and applied, the game
// closed; the profile and the settings file keep what was chosen.
#include <gtest/gtest.h>

#include <filesystem>

#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "WireJournal.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";

// Frames that let a form open or close (its animation lasts under a second).
constexpr const char* kSettle = "frames 90\n";

std::string FirstProfileJournal(const wire::CScreen& screen) {
  std::string j = wire::ToMainMenu();
  j += screen.ClickMenuButton(wire::SMainMenu::kChangeZ);  // no player yet: name entry for the first one
  j += kSettle;
  j += "text \"Alice\"\nframes 2\n";
  j += screen.ClickInForm(-100, -80);  // "BOk" of the name entry
  j += kSettle;
  j += screen.ClickMenuButton(wire::SMainMenu::kOptionsZ);
  j += kSettle;
  j += screen.ClickInForm(155, 140);  // three quarters along "SlayderSound" (x -70 to 230)
  j += "frames 2\n";
  j += screen.ClickInForm(-130, -210);  // "BApply" (the form moves it 91 right of its layout place)
  j += kSettle;
  j += "close\nframes 30\n";
  return j;
}

}  // namespace

TEST(ProfilesScenario, FirstStartMakesAProfileAndKeepsTheChosenVolume) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  // Where the slider (300 wide, centred 80 right of the form's centre) was pressed.
  const float volume = (screen.ClickedX(wire::kFormRestX + 155) - (wire::kFormRestX - 70)) / 300.0f;
  ASSERT_NEAR(volume, 0.75f, 0.01f);

  testsupport::CGameSession game(kDemo);
  ASSERT_FALSE(fs::exists(game.UserDataFolder() / "Users"));
  testsupport::SGameRun run = game.Run(FirstProfileJournal(screen));
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0);
  const std::string log = game.ReadUserFile("log.html");
  const auto entries = testsupport::LogEntries(log);
  EXPECT_FALSE(wire::HasEntry(entries, "Start game.")) << log;

  // One profile file in "Users", holding the player.
  int files = 0;
  for (const auto& e : fs::directory_iterator(game.UserDataFolder() / "Users"))
    if (e.path().extension() == ".dat") ++files;
  EXPECT_EQ(files, 1);
  CUserManager users(game.UserDataFolder().wstring());
  users.Load();
  SUserInfo alice;
  ASSERT_GE(users.Find(L"Alice", alice), 0) << log;
  EXPECT_NEAR(alice.SoundVolume, volume, 1e-5f);
  EXPECT_FLOAT_EQ(alice.MusikVolume, 1.0f);

  // The settings file: the player and the volumes, written with "%f".
  const std::string ini = game.ReadUserFile("game.ini");
  EXPECT_NE(ini.find("PlayerName=Alice"), std::string::npos) << ini;
  float sound = -1.0f, musik = -1.0f, effect = -1.0f;
  ASSERT_TRUE(wire::IniFloat(ini, "SoundVolume", sound)) << ini;
  ASSERT_TRUE(wire::IniFloat(ini, "MusikVolume", musik)) << ini;
  ASSERT_TRUE(wire::IniFloat(ini, "EffectVolume", effect)) << ini;
  EXPECT_NEAR(sound, volume, 1e-6f);
  EXPECT_EQ(musik, 1.0f);
  EXPECT_EQ(effect, 1.0f);
}

TEST(ProfilesScenario, TheNextStartMakesTheStoredPlayerCurrent) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CGameSession game(kDemo);
  ASSERT_FALSE(game.Run(FirstProfileJournal(screen)).timedOut);

  // Second start: "PlayerName" names a profile that is gone, so the first
  // one on file becomes current and the name is written back.
  const std::string ini = game.ReadUserFile("game.ini");
  std::string changed = ini;
  changed.replace(changed.find("PlayerName=Alice"), 16, "PlayerName=Bob");
  testsupport::WriteFile(game.UserDataFolder() / "game.ini", changed);
  testsupport::SGameRun run = game.Run("frames 600\nclose\nframes 30\n");
  ASSERT_FALSE(run.timedOut) << run.output;
  const std::string after = game.ReadUserFile("game.ini");
  EXPECT_NE(after.find("PlayerName=Alice"), std::string::npos) << after;
  EXPECT_EQ(after.find("PlayerName=Bob"), std::string::npos) << after;
  // The stored volume is the one the game starts with and writes back.
  float before = -1.0f, now = -2.0f;
  ASSERT_TRUE(wire::IniFloat(ini, "SoundVolume", before)) << ini;
  ASSERT_TRUE(wire::IniFloat(after, "SoundVolume", now)) << after;
  EXPECT_EQ(now, before);
  EXPECT_LT(now, 1.0f);
}
