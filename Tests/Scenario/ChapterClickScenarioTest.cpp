// Playing the demo's first chapter a little: a new game runs into the hall,
// a click on one of its find objects takes it away, and closing the window
// saves it as found, in the hall's object state and in the progress state.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "ChapterJourney.h"
#include "Logic/EpisodInfo.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "WireJournal.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";

// A find object of the hall (Data/Level/Back_1.xml) and where the demo's
// art puts its click mesh: centred on x, z.
struct SHallFind {
  const char* label;
  const wchar_t* name;
  const wchar_t* model;
  const wchar_t* clickMesh;
  float x, z;
};

void PrintTo(const SHallFind& f, std::ostream* os) { *os << f.label; }

const SHallFind kKey{"key", L"key", L"S_Key", L"T_Key", 120.0f, -260.0f};
const SHallFind kCandle{"candle", L"candle", L"S_Candle", L"T_Candle", -480.0f, -60.0f};

// A new game (name entry, the opening clip, the difficulty), the click, then the normal close.
std::string ClickInHallJournal(const wire::CScreen& screen, const SHallFind& target) {
  std::string j = wire::IntoHall(screen);
  j += screen.ClickScene(target.x, target.z);
  j += "frames 60\nclose\nframes 30\n";
  return j;
}

int SavedState(SUserInfo& profile, const SHallFind& object) {
  int state = -1;
  profile.SceneSaves[L"Back_1.xml"].Objects.GetState(object.model, object.clickMesh, state);
  return state;
}

class ChapterClickScenario : public testing::TestWithParam<std::pair<SHallFind, SHallFind>> {};

}  // namespace

TEST_P(ChapterClickScenario, AClickedFindObjectOfTheHallIsSavedAsFound) {
  const SHallFind& clicked = GetParam().first;
  const SHallFind& other = GetParam().second;
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CGameSession game(kDemo);
  testsupport::SGameRun run = game.Run(ClickInHallJournal(screen, clicked));
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0);
  const std::string log = game.ReadUserFile("log.html");
  const auto entries = testsupport::LogEntries(log);
  ASSERT_TRUE(wire::HasEntry(game.TraceLines(), "episode Chapter1 started")) << log;
  // The normal close reports "Update game."; nothing else may fail.
  for (const auto& e : entries)
    if (e.rfind("error|", 0) == 0) {
      EXPECT_EQ(e.rfind("error|Update game.|", 0), 0u) << e;
    }

  SUserInfo nora;
  ASSERT_TRUE(wire::FindProfile(game, L"Nora", nora)) << log;
  EXPECT_EQ(nora.Progress.CurrentBack, L"Back_1.xml");
  // Taken away: the task is done and the hall keeps the object retired.
  EXPECT_EQ(wire::TaskState(nora, L"find", clicked.name), SADANIE_DELETED);
  EXPECT_EQ(SavedState(nora, clicked), 3);
  int visible = 0;  // stays 0 when the record keeps no visibility
  nora.SceneSaves[L"Back_1.xml"].Objects.GetVisible(clicked.model, clicked.clickMesh, visible);
  EXPECT_EQ(visible, 0);
  // The other find object was not touched.
  EXPECT_EQ(wire::TaskState(nora, L"find", other.name), SADANIE_OPEN);
  EXPECT_EQ(SavedState(nora, other), 1);
}

INSTANTIATE_TEST_SUITE_P(HallFinds, ChapterClickScenario,
                         testing::Values(std::make_pair(kKey, kCandle), std::make_pair(kCandle, kKey)),
                         [](const auto& info) { return std::string(info.param.first.label); });
