// Playing the demo's first chapter through its scenes: the desk close-up
// opens, closes by its button and closes by itself once its letter is
// found; the garden's shears cut the hedge open for the rose; the amulet's
// three pieces (hall, garden, shed close-up) come together into the whole
// amulet, which opens the shed's chest; portals lead between the levels.
// The profile saved at the end tells what was found, used and where the
// player stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ChapterJourney.h"
#include "Logic/EpisodInfo.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";

struct STask {
  const wchar_t* tag;
  const wchar_t* name;
};

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

class ChapterItemsScenario : public testing::Test {
 protected:
  static void SetUpTestSuite() { sScreen = new wire::CScreen(wire::ProbeScreen(kDemo)); }
  static void TearDownTestSuite() {
    delete sScreen;
    sScreen = nullptr;
  }
  const wire::CScreen& Screen() const { return *sScreen; }

  // Plays the journal to its end and the normal close, then reads Nora's
  // profile; the log must hold no error but the close's "Update game.".
  void Play(const std::string& journal) {
    ASSERT_TRUE(Screen().Valid());
    testsupport::SGameRun run = mGame.Run(journal + "close\nframes 30\n", 240);
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, 0);
    mLog = mGame.ReadUserFile("log.html");
    const auto entries = testsupport::LogEntries(mLog);
    ASSERT_TRUE(wire::HasEntry(mGame.TraceLines(), "episode Chapter1 started")) << mLog;
    for (const auto& e : wire::UnexpectedErrors(entries)) ADD_FAILURE() << e;
    CUserManager users(mGame.UserDataFolder().wstring());
    users.Load();
    ASSERT_GE(users.Find(L"Nora", mNora), 0) << mLog;
  }

  int Task(const STask& t) const {
    const SSadanieSimple* task = nullptr;
    if (!mNora.Progress.FindSadanieSimple(t.tag, t.name, task) || task == nullptr) return -1;
    return task->State;
  }
  void ExpectTasks(const std::vector<STask>& tasks, int state) const {
    for (const STask& t : tasks) EXPECT_EQ(Task(t), state) << Narrow(t.tag) << " " << Narrow(t.name);
  }
  int RegionEnd(const wchar_t* back, const wchar_t* region) const {
    const SBackProgress* p = nullptr;
    if (!mNora.Progress.FindBackProgress(back, p) || p == nullptr) return -100;
    auto it = p->RegionEnd.find(region);
    return it == p->RegionEnd.end() ? -100 : it->second;
  }
  // The state a scene keeps for one of its objects (3: taken or used); a
  // close-up's objects are kept with its level.
  int SavedState(const wchar_t* back, const wchar_t* region, const wchar_t* model, const wchar_t* clickMesh) {
    int state = -1;
    auto scene = mNora.SceneSaves.find(back);
    if (scene == mNora.SceneSaves.end()) return -2;
    if (region == nullptr) {
      scene->second.Objects.GetState(model, clickMesh, state);
    } else if (auto r = scene->second.Regions.find(region); r != scene->second.Regions.end()) {
      r->second.GetState(model, clickMesh, state);
    }
    return state;
  }

  static wire::CScreen* sScreen;
  testsupport::CGameSession mGame{kDemo};
  std::string mLog;
  SUserInfo mNora;
};

wire::CScreen* ChapterItemsScenario::sScreen = nullptr;

const STask kLetter{L"find", L"letter"}, kDesk{L"region", L"B1R1"}, kKey{L"find", L"key"}, kCandle{L"find", L"candle"};

}  // namespace

// While the desk's close-up is open the hall takes no clicks; its close
// button closes it and leaves the desk to be opened again; once the letter
// is found the close-up closes by itself and the desk is done.
TEST_F(ChapterItemsScenario, TheDeskCloseUpOpensClosesAndIsDoneWithItsLetter) {
  const wire::CScreen& s = Screen();
  std::string j = wire::IntoHall(s);
  j += wire::OpenDesk(s);
  j += wire::ClickAt(s, 120.0f, -260.0f);  // the key, under the open close-up's edge
  j += wire::CloseCloseUp(s);
  j += wire::ClickAt(s, -480.0f, -60.0f);  // the candle: the hall plays again
  j += wire::OpenDesk(s);
  j += wire::TakeLetter(s);
  ASSERT_NO_FATAL_FAILURE(Play(j));

  EXPECT_EQ(mNora.Progress.CurrentBack, L"Back_1.xml");
  EXPECT_EQ(Task(kKey), SADANIE_OPEN);
  EXPECT_EQ(Task(kCandle), SADANIE_DELETED);
  EXPECT_EQ(Task(kLetter), SADANIE_DELETED);
  EXPECT_EQ(SavedState(L"Back_1.xml", L"Back_1_reg_1.xml", L"S_Letter", L"T_Letter"), 3);
  // Done by itself: the close-up counted its one task and its desk is done.
  EXPECT_EQ(RegionEnd(L"Back_1.xml", L"Back_1_reg_1.xml"), 0);
  EXPECT_EQ(Task(kDesk), SADANIE_DELETED);
  EXPECT_EQ(SavedState(L"Back_1.xml", nullptr, L"S_Desk", L"TR_B1R1"), 3);
  // The candle and the letter are kept: they went into the inventory.
  EXPECT_TRUE(mNora.HasPredmet(L"candle"));
  EXPECT_TRUE(mNora.HasPredmet(L"letter"));
  EXPECT_FALSE(mNora.HasPredmet(L"key"));
}

// Closed by its button before its letter is found, the close-up is not done.
TEST_F(ChapterItemsScenario, TheCloseButtonLeavesTheCloseUpToBeFinished) {
  const wire::CScreen& s = Screen();
  ASSERT_NO_FATAL_FAILURE(Play(wire::IntoHall(s) + wire::OpenDesk(s) + wire::CloseCloseUp(s)));
  EXPECT_EQ(Task(kLetter), SADANIE_OPEN);
  EXPECT_EQ(Task(kDesk), SADANIE_OPEN);
  EXPECT_EQ(RegionEnd(L"Back_1.xml", L"Back_1_reg_1.xml"), 1);
}

// The last of the amulet's three pieces makes it whole: the player holds
// it and the profile keeps it; the chest it opens is still closed.
TEST_F(ChapterItemsScenario, ThreePiecesMakeTheWholeAmulet) {
  ASSERT_NO_FATAL_FAILURE(Play(wire::ToWholeAmulet(Screen())));
  EXPECT_EQ(mNora.Progress.CurrentBack, L"Back_Garden.xml");
  ExpectTasks({{L"find", L"amulet_1"}, {L"find", L"amulet_2"}, {L"find", L"amulet_3"}}, SADANIE_DELETED);
  EXPECT_TRUE(mNora.HasPredmet(L"amulet"));
  EXPECT_EQ(Task({L"push", L"amulet"}), SADANIE_OPEN);
  EXPECT_EQ(Task({L"find", L"medal"}), -1);
  // The shed counted its piece; the chest and the medal are still to do.
  EXPECT_EQ(RegionEnd(L"Back_Garden.xml", L"Back_Garden_reg_1.xml"), 2);
  EXPECT_EQ(Task({L"region", L"shed"}), SADANIE_OPEN);
}

// The whole round: the amulet opens the chest and is used up, the medal is
// found and the shed closes by itself; then back through the hall into the
// library.
TEST_F(ChapterItemsScenario, TheChapterScenesPlayFromTheHallToTheLibrary) {
  const wire::CScreen& s = Screen();
  std::string j = wire::ToWholeAmulet(s) + wire::OpenChestAndTakeMedal(s);
  j += wire::GardenToHall(s);
  j += wire::HallToLibrary(s);
  ASSERT_NO_FATAL_FAILURE(Play(j));

  EXPECT_EQ(mNora.Progress.CurrentBack, L"Back_Library.xml");
  ExpectTasks({kLetter,
               kDesk,
               {L"find", L"amulet_1"},
               {L"find", L"amulet_2"},
               {L"find", L"amulet_3"},
               {L"push", L"shears"},
               {L"find", L"rose"},
               {L"push", L"amulet"},
               {L"find", L"medal"},
               {L"region", L"shed"}},
              SADANIE_DELETED);
  // Used on the hedge, the shears left the hand; the hedge stays, cut open.
  EXPECT_EQ(SavedState(L"Back_Garden.xml", nullptr, L"S_Hedge", L"T_Hedge"), 3);
  EXPECT_EQ(SavedState(L"Back_Garden.xml", nullptr, L"S_Rose", L"T_Rose"), 3);
  // The amulet was used up in the chest; the rose and the medal are kept.
  EXPECT_FALSE(mNora.HasPredmet(L"amulet"));
  EXPECT_TRUE(mNora.HasPredmet(L"rose"));
  EXPECT_TRUE(mNora.HasPredmet(L"medal"));
  EXPECT_EQ(SavedState(L"Back_Garden.xml", L"Back_Garden_reg_1.xml", L"S_Chest", L"T_Chest"), 3);
  EXPECT_EQ(RegionEnd(L"Back_Garden.xml", L"Back_Garden_reg_1.xml"), 0);
  // The rest of the chapter is still to play.
  EXPECT_EQ(Task(kKey), SADANIE_OPEN);
  EXPECT_EQ(Task(kCandle), SADANIE_OPEN);
}
