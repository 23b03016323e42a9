// The demo's first chapter played headless from the first start with no
// profile to its end: the player's name, the opening clip, every task of
// the hall, the garden and the library, the lamp's lock in its mini-game
// frame, a pause, the journal, the map and the scrolls; the chapter's last
// task ends it and the story goes on to its next step, which closes the
// main story and brings back the main menu. The profile and "game.ini" are read afterwards. The same journal
// cut before its last task shows what the profile holds at that point:
// every other task done, the finished levels ended, the chapter not yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ChapterEnd.h"
#include "Logic/EpisodInfo.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

struct STask {
  const wchar_t* tag;
  const wchar_t* name;
};

// Every simple task the chapter opens, and each is done by the end.
const std::vector<STask> kSimpleTasks = {
    {L"find", L"key"},      {L"find", L"candle"},   {L"region", L"B1R1"}, {L"find", L"letter"}, {L"find", L"amulet_1"},
    {L"find", L"amulet_2"}, {L"find", L"amulet_3"}, {L"region", L"shed"}, {L"push", L"shears"}, {L"find", L"rose"},
    {L"push", L"amulet"},   {L"find", L"medal"},    {L"morph", L"scroll"}};

class WholeChapterScenario : public testing::Test {
 protected:
  static void SetUpTestSuite() { sScreen = new wire::CScreen(wire::ProbeScreen(kDemo)); }
  static void TearDownTestSuite() {
    delete sScreen;
    sScreen = nullptr;
  }
  const wire::CScreen& Screen() const { return *sScreen; }

  // Plays the journal, then the window's close; the log must hold no error
  // but the close's "Update game.".
  void Play(const std::string& journal) {
    ASSERT_TRUE(Screen().Valid());
    testsupport::SGameRun run = mGame.Run(journal + "close\nframes 30\n", 280);
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    mLog = mGame.ReadUserFile("log.html");
    mEntries = testsupport::LogEntries(mLog);
    mTrace = mGame.TraceLines();
    ASSERT_TRUE(wire::HasEntry(mTrace, "episode Chapter1 started")) << mLog;
    for (const auto& e : wire::UnexpectedErrors(mEntries)) ADD_FAILURE() << e;
    CUserManager users(mGame.UserDataFolder().wstring());
    users.Load();
    ASSERT_GE(users.Find(L"Nora", mNora), 0) << mLog;
  }

  // How often the chapter started running: once from the story, once more
  // each time the game came back to it from a menu.
  long StartedCount() const { return std::count(mTrace.begin(), mTrace.end(), "episode Chapter1 started"); }
  long Count(const char* text) const {
    return std::count_if(mTrace.begin(), mTrace.end(),
                         [&](const std::string& e) { return e.find(text) != std::string::npos; });
  }
  // The new player was asked for the difficulty once, in the first scene,
  // chose the casual game and kept it with the tips on, however often the
  // hall was entered again.
  void ExpectCasualChosenOnce() const {
    EXPECT_EQ(Count("difficulty offered"), 1) << mLog;
    EXPECT_LT(wire::IndexOf(mTrace, "episode Chapter1 started"), wire::IndexOf(mTrace, "difficulty offered"));
    EXPECT_EQ(mNora.Difficulty, DIFFICULTY_CASUAL);
    EXPECT_EQ(mNora.ShowTips, 1);
  }
  int Task(const STask& t) const {
    const SSadanieSimple* task = nullptr;
    if (!mNora.Progress.FindSadanieSimple(t.tag, t.name, task) || task == nullptr) return -1;
    return task->State;
  }
  int BackEnd(const wchar_t* back) const {
    const SBackProgress* p = nullptr;
    if (!mNora.Progress.FindBackProgress(back, p) || p == nullptr) return -100;
    return p->End;
  }
  // The shelf's pieces still to find, or -1 when the list is not there.
  int ShelfLeft(int& state) const {
    const SSadanieComplex* shelf = nullptr;
    state = SADANIE_NONE;
    if (!mNora.Progress.FindSadanieComplex(L"hog", L"shelf", shelf) || shelf == nullptr) return -1;
    state = shelf->State;
    int left = 0;
    for (const SSadanieKusok& k : shelf->Kusoks) left += k.Present ? 1 : 0;
    return left;
  }

  static wire::CScreen* sScreen;
  testsupport::CGameSession mGame{kDemo};
  std::string mLog;
  std::vector<std::string> mEntries;
  std::vector<std::string> mTrace;
  SUserInfo mNora;
};

wire::CScreen* WholeChapterScenario::sScreen = nullptr;

}  // namespace

// One task short of the end: everything else is done and saved, the hall
// and the garden are ended, the library and the chapter are not.
TEST_F(WholeChapterScenario, OneTaskShortTheLevelsDoneAreEndedAndTheChapterGoesOn) {
  ASSERT_NO_FATAL_FAILURE(Play(wire::WholeChapterButLast(Screen())));

  EXPECT_EQ(mNora.StepName, L"Step_003");
  ExpectCasualChosenOnce();
  // Paused in the Esc menu and back: the chapter went on from where it was.
  EXPECT_EQ(StartedCount(), 2) << mLog;
  EXPECT_EQ(mNora.Progress.CurrentBack, L"Back_Library.xml");
  for (const STask& t : kSimpleTasks) EXPECT_EQ(Task(t), SADANIE_DELETED) << Narrow(t.tag) << " " << Narrow(t.name);
  int state = SADANIE_NONE;
  EXPECT_EQ(ShelfLeft(state), 1);
  EXPECT_EQ(state, SADANIE_OPEN);
  // The amulet opened the chest and was used up.
  EXPECT_FALSE(mNora.HasPredmet(L"amulet"));
  // Each finished level was ended once; the library and the chapter wait.
  EXPECT_EQ(BackEnd(L"Back_1.xml"), 0);
  EXPECT_EQ(BackEnd(L"Back_Garden.xml"), 0);
  EXPECT_EQ(BackEnd(L"Back_Library.xml"), 1);
  EXPECT_EQ(mNora.Progress.End, 1);
  // The map, the journal's pages and the scroll the player went through.
  EXPECT_NE(mNora.MapOpened, 0);
  EXPECT_EQ(mNora.JournalPages, (std::vector<std::wstring>{L"p001", L"p002"}));
  EXPECT_EQ(mNora.LibraryScrolls, std::vector<int32_t>{1});
  EXPECT_EQ(mNora.MainStoryCompleted, 0);
  // The lamp's lock was opened in its frame: the lamp takes no more clicks.
  int lamp = -1;
  mNora.SceneSaves[L"Back_1.xml"].Objects.GetVisibleTri(L"S_Lamp", L"T_Lamp", lamp);
  EXPECT_EQ(lamp, 0);
}

// The whole chapter: its last task ends it, and the story's next step
// closes the main story: the player is back in the main menu, the bonus
// part unlocked, the chapter's progress cleared for a new round.
TEST_F(WholeChapterScenario, TheWholeChapterPlaysToItsEndAndTheStoryMovesOn) {
  ASSERT_NO_FATAL_FAILURE(Play(wire::WholeChapterJournal(Screen())));

  // The chapter ran twice: from its start, and again after the pause in
  // the Esc menu; the shelf's list was emptied.
  EXPECT_EQ(StartedCount(), 2) << mLog;
  ExpectCasualChosenOnce();
  EXPECT_TRUE(wire::HasEntry(mTrace, "hog shelf:  (0 left)")) << mLog;
  EXPECT_LT(wire::IndexOf(mTrace, "minigame Lock opened"), wire::IndexOf(mTrace, "minigame Lock skipped")) << mLog;
  EXPECT_LT(wire::IndexOf(mTrace, "minigame Lock skipped"), mTrace.size()) << mLog;
  // The main story is over: the main menu has shown its win message and
  // the play menu's bonus, which marks the story's end as seen (2).
  EXPECT_EQ(mNora.MainStoryCompleted, 2);
  EXPECT_EQ(mNora.BonusUnlocked, 1);
  EXPECT_EQ(mNora.BonusCompleted, 0);
  EXPECT_TRUE(mNora.StepName.empty()) << Narrow(mNora.StepName);
  EXPECT_TRUE(mNora.Progress.CurrentBack.empty()) << Narrow(mNora.Progress.CurrentBack);
  EXPECT_TRUE(mNora.SceneSaves.empty());
  EXPECT_TRUE(mNora.Predmets.empty());
  EXPECT_EQ(mNora.Name, L"Nora");

  // The settings: the window the game opened and the player it starts with.
  const std::string ini = mGame.ReadUserFile("game.ini");
  for (const char* key : {"[Video]", "[Game]", "PlayerName=Nora", "SoundVolume=", "MusikVolume="})
    EXPECT_NE(ini.find(key), std::string::npos) << key << "\n" << ini;
  EXPECT_GT(wire::IniInt(ini, "Width", 0), 0) << ini;
  EXPECT_GT(wire::IniInt(ini, "Height", 0), 0) << ini;
}

// The chapter ends with whichever level is finished last: here the library
// is done first, then the hall, and the garden's medal ends the chapter.
TEST_F(WholeChapterScenario, TheLevelFinishedLastEndsTheChapterInAnyOrder) {
  const wire::CScreen& s = Screen();
  std::string j = wire::IntoHall(s) + wire::HallToLibrary(s);
  j += wire::LibraryScroll(s) + wire::ShelfButLast(s) + wire::ShelfLastAndChapterEnd(s);
  j += wire::MapToHall(s) + wire::HallTasks(s);
  j += wire::HallToGarden(s) + wire::InGarden(s) + wire::Wait(wire::kChapterEndSeconds);
  ASSERT_NO_FATAL_FAILURE(Play(j));

  EXPECT_EQ(StartedCount(), 1) << mLog;
  EXPECT_EQ(mNora.MainStoryCompleted, 2);
  EXPECT_EQ(mNora.BonusUnlocked, 1);
  EXPECT_TRUE(mNora.StepName.empty()) << Narrow(mNora.StepName);
}
