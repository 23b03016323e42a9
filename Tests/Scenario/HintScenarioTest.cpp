// The hint button of the game panel in the demo's hall: a new game runs
// into the hall, the hint (recharged quickly with the developer switch on)
// is pressed, and the saved recharge tells what the hall answered: a hint
// shown in the hall restarts the recharge, a way out sets it two seconds
// short of ready, nothing shown leaves it full. The panel is drawn in the
// scene's space, so its button is clicked at a scene place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ChapterJourney.h"
#include "DisplayModes.h"
#include "Logic/EpisodInfo.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "WireJournal.h"

namespace {

namespace fs = std::filesystem;

// With the developer switch every recharge takes three seconds.
constexpr float kRecharge = 3.0f;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesAfterPress = 20;

// The panel's hint button (Data/Interface/GamePanel.xml) at the bottom of
// the view: the panel moves down by half of the layout's height above 768.
float HintButtonZ(const std::string& ini) {
  int width = wire::IniInt(ini, "Width", 0), height = wire::IniInt(ini, "Height", 0);
  float layoutW = 0.0f, layoutH = 0.0f;
  ComputeLayoutSize(width, height, wire::IniInt(ini, "FullScreen", 0), wire::IniInt(ini, "Wide", 0), width, height,
                    layoutW, layoutH);
  return -340.0f - (std::min(layoutH, 960.0f) - 768.0f) / 2.0f;
}

// Where the demo's art puts the hall's find objects: centred on x, z.
struct SHallFind {
  const wchar_t* name;
  float x, z;
};
const SHallFind kKey{L"key", 120.0f, -260.0f};
const SHallFind kCandle{L"candle", -480.0f, -60.0f};
const SHallFind kVase{L"vase", -300.0f, -120.0f};
const SHallFind kAmulet{L"amulet_1", 300.0f, -180.0f};

class HintScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(KEST_BINARY_DIR "/demo", mDemo, fs::copy_options::recursive);
    testsupport::WriteFile(mDemo / "DataLoc" / "CheatOn", "");
    testsupport::CGameSession probe(mDemo);
    testsupport::SGameRun run = probe.Run("frames 2\nclose\n");
    ASSERT_FALSE(run.timedOut) << run.output;
    mIni = probe.ReadUserFile("game.ini");
    mScreen = std::make_unique<wire::CScreen>(mIni);
    ASSERT_TRUE(mScreen->Valid());
  }

  // A new game into the hall, the given clicks on scene places, time for the
  // hint to recharge, one press of the hint button, a few frames, the close.
  std::string Journal(const std::vector<SHallFind>& clicks) const {
    std::string j = wire::IntoHall(*mScreen);
    for (const SHallFind& f : clicks) j += mScreen->ClickScene(f.x, f.z) + "frames 60\n";
    // The chapter's opening takes its time before the panel starts to recharge.
    j += "frames " + std::to_string(static_cast<int>(kRecharge / kFrame) + 600) + "\n";
    j += mScreen->ClickScene(430.0f, HintButtonZ(mIni));
    j += "frames " + std::to_string(kFramesAfterPress) + "\nclose\nframes 30\n";
    return j;
  }

  struct SResult {
    SUserInfo profile;
    std::string log;
  };
  SResult Play(const std::vector<SHallFind>& clicks) {
    testsupport::CGameSession game(mDemo);
    testsupport::SGameRun run = game.Run(Journal(clicks));
    EXPECT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, 0);
    SResult out;
    out.log = game.ReadUserFile("log.html");
    const auto entries = testsupport::LogEntries(out.log);
    EXPECT_TRUE(wire::HasEntry(game.TraceLines(), "episode Chapter1 started")) << out.log;
    for (const auto& e : entries)
      if (e.rfind("error|", 0) == 0) {
        EXPECT_EQ(e.rfind("error|Update game.|", 0), 0u) << e;
      }
    CUserManager users(game.UserDataFolder().wstring());
    users.Load();
    EXPECT_GE(users.Find(L"Nora", out.profile), 0) << out.log;
    return out;
  }

  testsupport::CTempDir mDir{"hint-scenario"};
  fs::path mDemo = mDir.Path() / "demo";
  std::string mIni;
  std::unique_ptr<wire::CScreen> mScreen;
};

}  // namespace

TEST_F(HintScenario, TheHintInTheHallPointsAtOneOfItsOpenObjects) {
  const SResult r = Play({});
  EXPECT_EQ(r.profile.Progress.CurrentBack, L"Back_1.xml");
  // The hall's find objects are all still open, so the hint had them to show.
  EXPECT_EQ(wire::TaskState(r.profile, L"find", L"key"), SADANIE_OPEN);
  EXPECT_EQ(wire::TaskState(r.profile, L"find", L"candle"), SADANIE_OPEN);
  // Shown in the hall: the recharge started again at the press.
  EXPECT_LT(r.profile.HintTimer, 1.0f) << "the hint was not shown in the hall";
  EXPECT_GT(r.profile.HintTimer, 0.0f);
}

TEST_F(HintScenario, WithItsObjectsTakenTheHallStillPointsIntoTheDesk) {
  const SResult r = Play({kKey, kCandle, kVase, kAmulet});
  EXPECT_EQ(wire::TaskState(r.profile, L"find", L"key"), SADANIE_DELETED);
  EXPECT_EQ(wire::TaskState(r.profile, L"find", L"candle"), SADANIE_DELETED);
  EXPECT_EQ(wire::TaskState(r.profile, L"free", L"vase"), SADANIE_DELETED);
  EXPECT_EQ(wire::TaskState(r.profile, L"find", L"amulet_1"), SADANIE_DELETED);
  // The letter in the desk's close-up is left: the hint shows the desk.
  EXPECT_EQ(wire::TaskState(r.profile, L"find", L"letter"), SADANIE_OPEN);
  EXPECT_LT(r.profile.HintTimer, 1.0f) << "the hint did not point into the desk";
  EXPECT_GT(r.profile.HintTimer, 0.0f);
}
