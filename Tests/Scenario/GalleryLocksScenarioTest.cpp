// The fifth hall's close-up room played through the real game: the keypad,
// the button lock and the key lock open from the room, are solved with the
// mouse (after a wrong try each) or with the panel's skip, and close once
// solved; the trace shows each completion action once and the room again
// after it, and the saved profile holds each close-up's solved flag. The
// skips run on a copy of the demo with the developer switch, whose skip
// button charges in three seconds.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GalleryJourney.h"

namespace {

namespace fs = std::filesystem;
const fs::path kDemo = KEST_BINARY_DIR "/demo";

struct SLock {
  std::string area;        // the room's object that opens it
  std::string region;      // its scene file without ".xml"
  std::string completion;  // the action its class runs once solved
};
const SLock kKeypad{"T_Keypad", "Back_55_reg_2", "a_b55r2_mg_completed"};
const SLock kButtons{"T_Buttons", "Back_30_reg_2", "a_win_game_b30r2"};
const SLock kKeys{"T_Keyboard", "Back_45_reg_1", "a_win_game_b45r1"};

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The keypad's key of a digit (the zero is key 11), delete 10, OK 12.
std::string Key(int digit) { return "TM_B55Kn_" + Two(digit == 0 ? 11 : digit); }

std::string Clicks(const std::vector<std::string>& names, double seconds) {
  std::string j;
  for (const auto& n : names) j += wire::ClickObject(n, seconds);
  return j;
}

// Into the close-up from the room, then "inside"; time for its closing after.
std::string Visit(const SLock& lock, const std::string& inside) {
  return wire::ClickObject(lock.area, 1.5) + inside + "wait 2.5\n";
}

class GalleryLocks : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    sScreen = new wire::CScreen(wire::ProbeScreen(kDemo.string()));
    sCheatDir = new testsupport::CTempDir("gallery-locks");
    fs::copy(kDemo, sCheatDir->Path() / "demo", fs::copy_options::recursive);
    testsupport::WriteFile(sCheatDir->Path() / "demo" / "DataLoc" / "CheatOn", "");
  }
  static void TearDownTestSuite() {
    delete sScreen;
    sScreen = nullptr;
    delete sCheatDir;
    sCheatDir = nullptr;
  }

  // From the first hall along the arches to the fifth and into the room,
  // then "inRoom"; the trace and the profile are read.
  void Play(const std::string& inRoom, bool developer = false) {
    ASSERT_TRUE(sScreen->Valid());
    mGame = std::make_unique<testsupport::CGameSession>(developer ? sCheatDir->Path() / "demo" : kDemo);
    wire::PrepareBonusPlayer(*mGame);
    const std::string j = wire::IntoGallery(*sScreen) + wire::FromFirstHallTo(5) +
                          wire::ClickObject("TPO_Back_Closeups_5", wire::kGalleryTravelSeconds) + inRoom;
    testsupport::SGameRun run = mGame->Run(j + "frames 10\nclose\nframes 30\n", 400);
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    mTrace = mGame->TraceLines();
    mAll = wire::TraceText(mTrace);
    for (const auto& e : wire::UnexpectedErrors(testsupport::LogEntries(mGame->ReadUserFile("log.html"))))
      ADD_FAILURE() << e;
    ASSERT_TRUE(wire::FindProfile(*mGame, L"Nora", mNora));
  }
  size_t At(const std::string& line, size_t from = 0) const { return wire::TraceIndex(mTrace, line, from); }
  int Flag(const std::string& name) const {
    const std::wstring wide(name.begin(), name.end());
    return wire::TaskState(mNora, L"find", wide.c_str());
  }
  // The close-up's completion ran once, after "from", and the close-up
  // closed (its closing action ran after it); it is marked solved.
  size_t ExpectSolvedOnce(const SLock& lock, size_t from) {
    SCOPED_TRACE(lock.region);
    const std::string scene = lock.region + ".xml";
    const size_t win = At("action " + scene + " " + lock.completion + " 1", from);
    EXPECT_LT(win, mTrace.size()) << mAll;
    EXPECT_EQ(wire::TraceWith(mTrace, "action " + scene + " " + lock.completion + " ").size(), 1u) << mAll;
    EXPECT_LT(win, At("action " + scene + " close_region 1", win)) << mAll;
    EXPECT_EQ(Flag(lock.region + "Completed"), SADANIE_OPEN);
    return win;
  }
  // The panel's skip button once it has charged (three seconds with the
  // developer switch).
  std::string Skip() const {
    const float z = -340.0f - (std::min(sScreen->LayoutHeight(), 960.0f) - 768.0f) / 2.0f;
    return "wait 3.5\n" + sScreen->ClickScene(430.0f, z) + "wait 0.2\n";
  }

  static wire::CScreen* sScreen;
  static testsupport::CTempDir* sCheatDir;
  std::unique_ptr<testsupport::CGameSession> mGame;
  std::vector<std::string> mTrace;
  std::string mAll;
  SUserInfo mNora;
};

wire::CScreen* GalleryLocks::sScreen = nullptr;
testsupport::CTempDir* GalleryLocks::sCheatDir = nullptr;

// The keypad after a wrong code (its display blinks for a second and takes
// no key meanwhile), the buttons after a wrong first press (they reset half
// a second later), and the keys in the note's order; the arch leads back.
TEST_F(GalleryLocks, EachCloseUpIsSolvedWithTheMouseAfterAWrongTry) {
  std::string keypad = Clicks({Key(1), Key(2), Key(3), "TM_B55Kn_12"}, 0.3) + "wait 1.2\n";
  for (int d : {9, 4, 9, 2, 3, 7}) keypad += wire::ClickObject(Key(d), 0.3);
  keypad += wire::ClickObject("TM_B55Kn_12", 0.5);
  const std::string buttons =
      wire::ClickObject("T_Knopka1", 0.9) + Clicks({"T_Knopka2", "T_Knopka3", "T_Knopka1", "T_Knopka4"}, 0.4);
  std::string keys;
  for (int k : {2, 3, 1, 4, 6, 5, 7}) keys += wire::ClickObject("T_Klavisha_" + Two(k), 0.4);
  ASSERT_NO_FATAL_FAILURE(Play(Visit(kKeypad, keypad) + Visit(kButtons, buttons) + Visit(kKeys, keys) +
                               wire::ClickObject("TPO_Back_Gallery_5", wire::kGalleryTravelSeconds)));
  const size_t room = At("scene Back_Closeups_5.xml");
  ASSERT_LT(room, mTrace.size()) << mAll;
  size_t from = room;
  for (const SLock* lock : {&kKeypad, &kButtons, &kKeys}) from = ExpectSolvedOnce(*lock, from);
  EXPECT_LT(from, At("scene Back_Gallery_5.xml", from)) << mAll;
  // The locks found their notes read and are marked opened.
  EXPECT_EQ(Flag("test_dont_win_game_b30r2"), SADANIE_DELETED);
  EXPECT_EQ(Flag("test_dont_win_game_b45r1"), SADANIE_DELETED);
  // Nothing of the skip ran: each completion came from the class.
  for (const SLock* lock : {&kKeypad, &kButtons, &kKeys})
    EXPECT_EQ(At("action " + lock->region + ".xml a_skip 1"), mTrace.size()) << mAll;
}

// A lock left half entered by the close button stays unsolved, and the
// next opening starts it afresh: the full order then opens it once.
TEST_F(GalleryLocks, AHalfEntryIsForgottenOnTheNextOpening) {
  const std::string close = sScreen->ClickScene(370.0f, 320.0f) + "wait 1.5\n";  // the frame's close button
  const std::string half = Clicks({"T_Knopka2", "T_Knopka3"}, 0.4);
  const std::string full = Clicks({"T_Knopka1", "T_Knopka4"}, 0.4);
  ASSERT_NO_FATAL_FAILURE(Play(wire::ClickObject(kButtons.area, 1.5) + half + close + Visit(kButtons, half + full)));
  const size_t closed = At("action Back_30_reg_2.xml close_region 1");
  ASSERT_LT(closed, mTrace.size()) << mAll;
  EXPECT_LT(closed, At("action Back_Closeups_5.xml mc_region_buttons 1", closed)) << "opened again\n" << mAll;
  ExpectSolvedOnce(kButtons, closed);
}

// The panel's skip in each close-up in turn: the keypad's scripts complete
// it, the locks play their solution by themselves and win. Only the open
// close-up answers the skip; the others stay unsolved until their turn.
TEST_F(GalleryLocks, TheSkipSolvesEachCloseUpAndOnlyTheOpenOne) {
  ASSERT_NO_FATAL_FAILURE(
      Play(Visit(kButtons, Skip() + "wait 1\n") + Visit(kKeypad, Skip()) + Visit(kKeys, Skip() + "wait 2\n"), true));
  const size_t room = At("scene Back_Closeups_5.xml");
  ASSERT_LT(room, mTrace.size()) << mAll;
  const size_t buttons = ExpectSolvedOnce(kButtons, room);
  EXPECT_LT(At("action Back_30_reg_2.xml a_skip_buttons_b30_reg2 1", room), buttons) << mAll;
  const size_t keypad = ExpectSolvedOnce(kKeypad, buttons);
  const size_t keys = ExpectSolvedOnce(kKeys, keypad);
  EXPECT_LT(At("action Back_45_reg_1.xml a_skip_buttons_b45_reg1 1", keypad), keys) << mAll;
  // Each lock played its solution only when its own skip came.
  EXPECT_EQ(wire::TraceWith(mTrace, "action Back_30_reg_2.xml a_skip_buttons_b30_reg2").size(), 1u) << mAll;
  EXPECT_EQ(wire::TraceWith(mTrace, "action Back_45_reg_1.xml a_skip_buttons_b45_reg1").size(), 1u) << mAll;
}

}  // namespace
