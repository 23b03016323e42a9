// A damaged copy of the demo: the garden's scene file missing or malformed.
// A new game plays into the hall and walks through the arch to the garden;
// the broken scene is logged, the game neither crashes nor hangs and closes
// normally, and the player's progress is kept.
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
constexpr const char* kGarden = "Data/Level/Back_Garden.xml";

struct SSceneDamage {
  const char* label;
  bool intact;       // the control: the file is left as it is
  bool remove;       // the file is gone
  int keepBytes;     // otherwise cut to this many bytes (-1: replaced by text)
  const char* text;  // what replaces it when keepBytes is -1
};

void PrintTo(const SSceneDamage& d, std::ostream* os) { *os << d.label; }

void Damage(const fs::path& file, const SSceneDamage& d) {
  if (d.intact) return;
  if (d.remove) {
    fs::remove(file);
    return;
  }
  if (d.keepBytes >= 0) {
    const std::string whole = testsupport::ReadFile(file);
    testsupport::WriteFile(file, whole.substr(0, std::min<size_t>(whole.size(), static_cast<size_t>(d.keepBytes))));
    return;
  }
  testsupport::WriteFile(file, d.text);
}

// A new game into the hall, a click on the arch that leads to the garden,
// time for the walk and the fade, then the normal close.
std::string IntoTheGardenJournal(const wire::CScreen& screen) {
  std::string j = wire::IntoHall(screen);
  j += wire::HallToGarden(screen);
  j += "frames 200\n";
  j += screen.ClickScene(120, -260);  // where the hall's key lies
  j += "frames 120\nclose\nframes 30\n";
  return j;
}

class SceneFileFault : public testing::TestWithParam<SSceneDamage> {};

}  // namespace

TEST_P(SceneFileFault, TheBrokenSceneIsLoggedAndTheGameGoesOn) {
  const SSceneDamage& damage = GetParam();
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CDataCopy data(kDemo);
  ASSERT_TRUE(fs::exists(data / kGarden));
  Damage(data / kGarden, damage);

  testsupport::CGameSession game(data.Root());
  const testsupport::SGameRun run = game.Run(IntoTheGardenJournal(screen), 180);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string log = game.ReadUserFile("log.html");
  const auto entries = testsupport::LogEntries(log);
  EXPECT_TRUE(wire::HasEntry(game.TraceLines(), "episode Chapter1 started")) << log;
  EXPECT_FALSE(wire::HasEntry(entries, "error|Start game.")) << log;

  SUserInfo nora;
  ASSERT_TRUE(wire::FindProfile(game, L"Nora", nora)) << log;
  EXPECT_EQ(nora.EpisodName, L"Chapter1");
  if (damage.intact) {
    // The control: the same clicks do walk into the garden.
    EXPECT_EQ(nora.Progress.CurrentBack, L"Back_Garden.xml") << log;
    EXPECT_FALSE(wire::HasEntry(entries, "Load level Back_Garden.xml")) << log;
    return;
  }
  // Loading names the scene; the arch is refused with a word of its own.
  EXPECT_TRUE(wire::HasEntry(entries, "error|Load level Back_Garden.xml|")) << log;
  EXPECT_TRUE(wire::HasEntry(entries, "error|Level Back_Garden.xml cannot be opened")) << log;
  // The player stays in the hall, still in the chapter, and the hall still
  // takes clicks: the key was found after the refused walk.
  EXPECT_EQ(nora.Progress.CurrentBack, L"Back_1.xml") << log;
  EXPECT_EQ(wire::TaskState(nora, L"find", L"key"), SADANIE_DELETED) << log;
  EXPECT_EQ(wire::TaskState(nora, L"portal", L"garden"), SADANIE_OPEN) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Damages, SceneFileFault,
    testing::Values(SSceneDamage{"Intact", true, false, 0, ""}, SSceneDamage{"Missing", false, true, 0, ""},
                    SSceneDamage{"Empty", false, false, 0, ""}, SSceneDamage{"CutShort", false, false, 400, ""},
                    SSceneDamage{"Garbage", false, false, -1, "\x01\x02 not a scene <<<>>> \xff\xfe"},
                    SSceneDamage{"WrongRoot", false, false, -1, "<?xml version=\"1.0\"?>\n<Nothing/>\n"},
                    SSceneDamage{"UnclosedTag", false, false, -1,
                                 "<?xml version=\"1.0\"?>\n<Level><RenderObject><Object NameModel=\"B_Back\">\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// A scene file that reads but names model files that are not there: the
// level still opens (without its pictures), the missing file is logged and
// the game closes normally.
TEST(SceneModelFault, AGardenWithoutItsModelsOpensEmptyAndTheGameGoesOn) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CDataCopy data(kDemo);
  std::string scene = testsupport::ReadFile(data / kGarden);
  for (const std::string file : {"ch_garden.qvxm", "ch_garden.qvxt"}) {
    ASSERT_NE(scene.find(file), std::string::npos) << file;
    for (size_t at; (at = scene.find(file)) != std::string::npos;) scene.replace(at, 9, "nowhere__");
  }
  testsupport::WriteFile(data / kGarden, scene);

  testsupport::CGameSession game(data.Root());
  const testsupport::SGameRun run = game.Run(IntoTheGardenJournal(screen), 180);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string log = game.ReadUserFile("log.html");
  const auto entries = testsupport::LogEntries(log);
  EXPECT_TRUE(wire::HasEntry(entries, "nowhere__.qvxm")) << log;
  SUserInfo nora;
  ASSERT_TRUE(wire::FindProfile(game, L"Nora", nora)) << log;
  EXPECT_EQ(nora.Progress.CurrentBack, L"Back_Garden.xml") << log;
}

// A broken close-up is treated as a broken level is: start-up names it and
// goes on, the chapter plays, and a click on the shed that would open it
// leaves the player in the garden.
TEST(CloseUpFileFault, ABrokenCloseUpIsLoggedAndTheGameStillStarts) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CDataCopy data(kDemo);
  const fs::path shed = data / "Data/Regions/Back_Garden_reg_1.xml";
  ASSERT_TRUE(fs::exists(shed));
  testsupport::WriteFile(shed, "<?xml version=\"1.0\"?>\n<Level><RenderObject>\n");

  std::string journal = wire::IntoHall(screen) + wire::HallToGarden(screen) + "frames 200\n";
  journal += screen.ClickScene(-150, 150);  // the shed
  journal += "frames 120\nclose\nframes 30\n";
  testsupport::CGameSession game(data.Root());
  const testsupport::SGameRun run = game.Run(journal, 180);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string log = game.ReadUserFile("log.html");
  const auto entries = testsupport::LogEntries(log);
  EXPECT_TRUE(wire::HasEntry(entries, "error|Load region Back_Garden_reg_1.xml|")) << log;
  EXPECT_FALSE(wire::HasEntry(entries, "error|Start game.")) << log;
  EXPECT_TRUE(wire::HasEntry(game.TraceLines(), "episode Chapter1 started")) << log;
  SUserInfo nora;
  ASSERT_TRUE(wire::FindProfile(game, L"Nora", nora)) << log;
  EXPECT_EQ(nora.Progress.CurrentBack, L"Back_Garden.xml") << log;
}
