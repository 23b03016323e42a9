// Leaving the demo's chapter in the middle and coming back: a first session
// finds the hall's key and candle, walks to the garden, takes the shears and
// lets the hint recharge run, then quits with the window's close button. A
// second start with the same user folder continues the story from the main
// menu and must stand where the player left it: the same level, the found
// objects gone, the shears still there to be used, the timers going on from
// where they stood. Quitting while a close-up is open is the other case: the
// level and what was found stay, and the close-up opens again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ChapterJourney.h"
#include "Logic/BinaryStream.h"
#include "Logic/EpisodInfo.h"
#include "Logic/UserInfo.h"
#include "WireJournal.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";

// A session is a few seconds alone; a machine busy with other builds may
// take many times that.
constexpr int kRunSeconds = 300;

using wire::SChapter;

// The hall's find objects where the demo's art puts them (scene units).
constexpr float kKeyX = 120.0f, kKeyZ = -260.0f;
constexpr float kCandleX = -480.0f, kCandleZ = -60.0f;

// The story button of the play menu (Data/Interface/PlayMenu.xml), a
// sliding form.
constexpr float kPlayStoryX = -150.0f, kPlayStoryZ = 20.0f;

// A new game for "Nora" into the hall, the two finds, the garden, the
// shears taken into the cursor, a while for the hint to recharge, the quit.
std::string FirstSession(const wire::CScreen& screen) {
  std::string j = wire::IntoHall(screen);
  j += wire::ClickAt(screen, kKeyX, kKeyZ);
  j += wire::ClickAt(screen, kCandleX, kCandleZ);
  j += wire::HallToGarden(screen) + wire::Wait(3);
  j += wire::ClickAt(screen, SChapter::kShearsX, SChapter::kShearsZ);
  j += "wait 5\nclose\nframes 30\n";
  return j;
}

// A new game into the hall, the key, the desk's close-up, and the quit while
// the close-up is open.
std::string QuitInCloseUpSession(const wire::CScreen& screen) {
  std::string j = wire::IntoHall(screen);
  j += wire::ClickAt(screen, kKeyX, kKeyZ);
  j += wire::OpenDesk(screen);
  j += "close\nframes 30\n";
  return j;
}

// The second start: the main menu greets the last player, "Play" opens the
// play menu, its story button continues; then `rest` and the close.
std::string ContinueSession(const wire::CScreen& screen, const std::string& rest) {
  std::string j = wire::ToMainMenu();
  j += screen.ClickMenuButton(wire::SMainMenu::kPlayZ);
  j += "wait 1.5\n";
  j += screen.ClickInForm(kPlayStoryX, kPlayStoryZ);
  j += "frames 300\n";
  j += rest;
  j += "close\nframes 30\n";
  return j;
}

bool ReadProfile(const fs::path& file, SUserInfo& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CBinaryReader reader(bytes);
  return out.Read(reader);
}

int SavedState(SUserInfo& profile, const wchar_t* scene, const wchar_t* model, const wchar_t* clickMesh) {
  int state = -1;
  profile.SceneSaves[scene].Objects.GetState(model, clickMesh, state);
  return state;
}

int SavedVisible(SUserInfo& profile, const wchar_t* scene, const wchar_t* model, const wchar_t* clickMesh) {
  int visible = -1;
  profile.SceneSaves[scene].Objects.GetVisible(model, clickMesh, visible);
  return visible;
}

// Every task of the profile as "tag/name=state", in the profile's order.
std::vector<std::string> Tasks(const SUserInfo& profile) {
  std::vector<std::string> out;
  for (const auto& [tag, list] : profile.Progress.SadanieSimple)
    for (const SSadanieSimple& s : list)
      out.push_back(fs::path(tag).string() + "/" + fs::path(s.Name).string() + "=" + std::to_string(s.State));
  return out;
}

// A scene's saved object records, its close-ups' too, as "[close-up/]name
// mask values", for comparing.
std::vector<std::string> SceneRecords(const SUserInfo& profile, const std::wstring& scene) {
  std::vector<std::string> out;
  auto it = profile.SceneSaves.find(scene);
  if (it == profile.SceneSaves.end()) return out;
  auto add = [&](const std::string& prefix, const SBaseSaveInfo& save) {
    for (const SObjectSaveInfo& r : save.Records)
      out.push_back(prefix + fs::path(r.Name).string() + " " + std::to_string(r.HasMask) + " " +
                    std::to_string(r.Values));
  };
  add("", it->second.Objects);
  for (const auto& [region, save] : it->second.Regions) add(fs::path(region).string() + "/", save);
  return out;
}

void ExpectCleanLog(const testsupport::CGameSession& game) {
  const std::string log = game.ReadUserFile("log.html");
  // The normal close reports "Update game."; nothing else may fail.
  for (const auto& e : testsupport::LogEntries(log))
    if (e.rfind("error|", 0) == 0) {
      EXPECT_EQ(e.rfind("error|Update game.|", 0), 0u) << e;
    }
}

class ResumeScenario : public testing::Test {
 protected:
  void SetUp() override {
    screen = std::make_unique<wire::CScreen>(wire::ProbeScreen(kDemo));
    ASSERT_TRUE(screen->Valid());
  }

  fs::path ProfileFile() const { return game.UserDataFolder() / "Users" / "Nora.dat"; }

  std::unique_ptr<wire::CScreen> screen;
  testsupport::CGameSession game{kDemo};
};

}  // namespace

TEST_F(ResumeScenario, QuittingInACloseUpKeepsTheLevelAndWhatWasFound) {
  testsupport::SGameRun run = game.Run(QuitInCloseUpSession(*screen), kRunSeconds);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0);
  ExpectCleanLog(game);
  SUserInfo left;
  ASSERT_TRUE(ReadProfile(ProfileFile(), left)) << game.ReadUserFile("log.html");
  EXPECT_EQ(left.Progress.CurrentBack, L"Back_1.xml");
  EXPECT_EQ(wire::TaskState(left, L"find", L"key"), SADANIE_DELETED);
  EXPECT_EQ(wire::TaskState(left, L"find", L"letter"), SADANIE_OPEN);
  EXPECT_EQ(left.Difficulty, DIFFICULTY_CASUAL);

  run = game.Run(ContinueSession(*screen, "wait 3\n"), kRunSeconds);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0);
  ExpectCleanLog(game);
  // Back in the first scene, a player who has chosen is not asked again.
  EXPECT_TRUE(wire::HasEntry(game.TraceLines(), "episode Chapter1 started"));
  EXPECT_FALSE(wire::HasEntry(game.TraceLines(), "difficulty offered"));
  SUserInfo back;
  ASSERT_TRUE(ReadProfile(ProfileFile(), back));
  EXPECT_EQ(back.Progress.CurrentBack, L"Back_1.xml");
  EXPECT_EQ(Tasks(back), Tasks(left));
  EXPECT_EQ(SceneRecords(back, L"Back_1.xml"), SceneRecords(left, L"Back_1.xml"));
  EXPECT_GE(back.HintTimer, left.HintTimer);

  // The desk opens again and its letter can still be taken.
  run = game.Run(ContinueSession(*screen, wire::OpenDesk(*screen) + wire::TakeLetter(*screen)), kRunSeconds);
  ASSERT_FALSE(run.timedOut) << run.output;
  ExpectCleanLog(game);
  SUserInfo on;
  ASSERT_TRUE(ReadProfile(ProfileFile(), on));
  EXPECT_EQ(wire::TaskState(on, L"find", L"letter"), SADANIE_DELETED);
  EXPECT_EQ(wire::TaskState(on, L"find", L"key"), SADANIE_DELETED);
}

TEST_F(ResumeScenario, TheSecondStartGoesOnWhereThePlayerLeft) {
  // The first session, up to the quit in the garden.
  testsupport::SGameRun run = game.Run(FirstSession(*screen), kRunSeconds);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0);
  ExpectCleanLog(game);
  SUserInfo left;
  ASSERT_TRUE(ReadProfile(ProfileFile(), left)) << game.ReadUserFile("log.html");
  EXPECT_EQ(left.EpisodName, L"Chapter1");
  EXPECT_EQ(left.Progress.CurrentBack, L"Back_Garden.xml");
  EXPECT_EQ(wire::TaskState(left, L"find", L"key"), SADANIE_DELETED);
  EXPECT_EQ(wire::TaskState(left, L"find", L"candle"), SADANIE_DELETED);
  EXPECT_EQ(SavedState(left, L"Back_1.xml", L"S_Key", L"T_Key"), 3);
  EXPECT_EQ(SavedState(left, L"Back_1.xml", L"S_Candle", L"T_Candle"), 3);
  // Shears held in the cursor are not an inventory item: the save puts them
  // back where they lay, still to be taken, so they are never lost.
  EXPECT_EQ(wire::TaskState(left, L"sfind", L"shears"), SADANIE_OPEN);
  EXPECT_EQ(SavedVisible(left, L"Back_Garden.xml", L"S_Shears", L"T_Shears"), 1);
  EXPECT_GT(left.HintTimer, 5.0f);
  const std::string iniLeft = game.ReadUserFile("game.ini");
  EXPECT_NE(iniLeft.find("PlayerName=Nora"), std::string::npos) << iniLeft;

  // The second start with the same user folder: continue, a few seconds in
  // the garden, the close.
  run = game.Run(ContinueSession(*screen, "wait 3\n"), kRunSeconds);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0);
  ExpectCleanLog(game);
  EXPECT_TRUE(wire::HasEntry(game.TraceLines(), "episode Chapter1 started"));
  SUserInfo back;
  ASSERT_TRUE(ReadProfile(ProfileFile(), back));
  EXPECT_EQ(back.Name, L"Nora");
  EXPECT_EQ(back.StepName, left.StepName);
  EXPECT_EQ(back.EpisodName, left.EpisodName);
  EXPECT_EQ(back.Progress.CurrentBack, L"Back_Garden.xml");
  EXPECT_EQ(Tasks(back), Tasks(left));
  for (const wchar_t* scene : {L"Back_1.xml", L"Back_Garden.xml", L"Back_Library.xml"})
    EXPECT_EQ(SceneRecords(back, scene), SceneRecords(left, scene)) << fs::path(scene).string();
  EXPECT_EQ(back.Predmets.size(), left.Predmets.size());
  // The recharge goes on from where it stood, never from the start again.
  EXPECT_GT(back.HintTimer, left.HintTimer);
  EXPECT_EQ(back.HogHintTimer, left.HogHintTimer);
  EXPECT_EQ(back.SkipTimer, left.SkipTimer);
  EXPECT_EQ(back.Difficulty, left.Difficulty);
  EXPECT_EQ(back.CampaignMode, 1);
  EXPECT_EQ(game.ReadUserFile("game.ini"), iniLeft);

  // A third start plays on in the garden: the shears are still there to be
  // taken and cut the hedge open, which opens the rose behind it.
  std::string play = wire::ClickAt(*screen, SChapter::kShearsX, SChapter::kShearsZ);
  play += wire::ClickAt(*screen, SChapter::kHedgeX, SChapter::kHedgeZ, 3.0);
  run = game.Run(ContinueSession(*screen, play), kRunSeconds);
  ASSERT_FALSE(run.timedOut) << run.output;
  ExpectCleanLog(game);
  SUserInfo on;
  ASSERT_TRUE(ReadProfile(ProfileFile(), on));
  EXPECT_EQ(on.Progress.CurrentBack, L"Back_Garden.xml");
  EXPECT_EQ(wire::TaskState(on, L"push", L"shears"), SADANIE_DELETED);
  EXPECT_EQ(wire::TaskState(on, L"find", L"rose"), SADANIE_OPEN);
  EXPECT_EQ(wire::TaskState(on, L"find", L"key"), SADANIE_DELETED);
  EXPECT_EQ(wire::TaskState(on, L"find", L"candle"), SADANIE_DELETED);
}
