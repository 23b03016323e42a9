// The cycle and rotation puzzles of the gallery's second hall, played
// through the real game: each picture opens its level, the pieces are
// clicked by name, the trace shows the class's completion action once and
// the way back to the hall, and the saved profile holds the level's flag.
// Several puzzles share one game run (the hall is the way between them);
// the skips run on a copy of the demo with the developer switch, whose skip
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

struct SPuzzle {
  std::string level;       // the file name without ".xml"
  std::string completion;  // the action that marks it solved
};
const SPuzzle kFigures{"Back_4_MG", "a_Back_4_MG_complete"};
const SPuzzle kRubies{"Back_18_MG9", "B18_MG9_winning"};
const SPuzzle kCrosses{"Back_27_MG1", "B27_MG1_winning"};
const SPuzzle kSunRing{"Back_33_MG2", "a_Back_33_MG2_complete"};
const SPuzzle kSeaRing{"Back_32_MG2", "a_Back_32_MG2_complete"};
const SPuzzle kRings{"Back_36_MG", "a_Back_36_MG_complete"};
const SPuzzle kStrips{"Back_35_MG1", "a_Back_35_MG1_complete"};
const SPuzzle kColumns{"Back_25", "a_Back_25_complete"};

std::string Clicks(const std::vector<std::string>& names, double seconds) {
  std::string j;
  for (const auto& n : names) j += wire::ClickObject(n, seconds);
  return j;
}

// Into the puzzle from the second hall; after "inLevel", time for the
// completion's way back to the hall.
std::string Visit(const SPuzzle& p, const std::string& inLevel) {
  return wire::ClickObject("TPO_" + p.level, wire::kGalleryTravelSeconds) + inLevel + "wait " +
         std::to_string(1.5 + wire::kGalleryTravelSeconds) + "\n";
}

// The ring picture: swapping pair a is a click on part a (either part of a
// pair swaps the same two places); the centre button turns the ring.
const char* const kPairPart[4] = {"T_GolubSmall", "T_ChertBig", "T_CherepSmall", "T_angelSmall"};
std::string FiguresSolution() {
  std::vector<std::string> moves;
  for (int m : {4, 1, 2, 3, 4, 4, 0, 1, 2, 4}) moves.push_back(m == 4 ? "T_Centr" : kPairPart[m]);
  return Clicks(moves, 1.3);
}

// The sector rings undo their scramble pair by pair: each pair of pieces
// lies in the other's home place.
const char* const kSectorPairs[9][2] = {{"01", "10"}, {"03", "06"}, {"15", "04"}, {"07", "02"}, {"09", "12"},
                                        {"11", "14"}, {"13", "18"}, {"05", "16"}, {"17", "08"}};
std::string SectorSwaps(int from, int to) {
  std::string j;
  for (int i = from; i < to; ++i)
    j += wire::ClickObject(std::string("T_Pazl_") + kSectorPairs[i][0], 0.2) +
         wire::ClickObject(std::string("T_Pazl_") + kSectorPairs[i][1], 0.5);
  return j;
}

// The ring swap: the outer and middle rings undo their scramble pair by
// pair, the inner ring in two swaps.
std::string RingSwaps() {
  const char* const pairs[][2] = {{"11", "14"}, {"13", "16"}, {"15", "18"}, {"17", "12"}, {"07", "10"},
                                  {"09", "08"}, {"05", "06"}, {"02", "04"}, {"02", "03"}};
  std::string j;
  for (const auto& p : pairs)
    j += wire::ClickObject(std::string("T_Pazl_") + p[0], 0.2) + wire::ClickObject(std::string("T_Pazl_") + p[1], 0.7);
  return j;
}

// The columns' turned start: in column c, section s stands (s - c) quarter
// turns past frame 0, so it needs (c - s) mod 4 more.
std::string ColumnTurns() {
  std::string j;
  for (int round = 0; round < 3; ++round) {
    for (int c = 1; c <= 4; ++c)
      for (int s = 1; s <= 4; ++s)
        if (((c - s) % 4 + 4) % 4 > round)
          j += "click-object TM_ST" + std::to_string(c) + "_Sec_" + std::to_string(s) + "\nframes 2\n";
    j += "wait 0.5\n";
  }
  return j;
}

class GalleryCycles : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    sScreen = new wire::CScreen(wire::ProbeScreen(kDemo));
    sCheatDir = new testsupport::CTempDir("gallery-cycles");
    fs::copy(kDemo, sCheatDir->Path() / "demo", fs::copy_options::recursive);
    testsupport::WriteFile(sCheatDir->Path() / "demo" / "DataLoc" / "CheatOn", "");
  }
  static void TearDownTestSuite() {
    delete sScreen;
    sScreen = nullptr;
    delete sCheatDir;
    sCheatDir = nullptr;
  }

  // Plays the journal from the second hall and reads the trace and profile.
  void Play(const std::string& inHall, bool developer = false) {
    ASSERT_TRUE(sScreen->Valid());
    mGame = std::make_unique<testsupport::CGameSession>(developer ? sCheatDir->Path() / "demo" : kDemo);
    wire::PrepareBonusPlayer(*mGame);
    std::string j = wire::IntoGallery(*sScreen);
    j += wire::ClickObject("TPO_Back_Gallery_2", wire::kGalleryTravelSeconds);
    testsupport::SGameRun run = mGame->Run(j + inHall + "frames 10\nclose\nframes 30\n", 400);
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
  // The puzzle's level opened, its completion ran once, and the chapter went
  // back to the hall afterwards; the level is marked solved.
  size_t ExpectSolvedOnce(const SPuzzle& p) {
    SCOPED_TRACE(p.level);
    const size_t level = At("scene " + p.level + ".xml");
    EXPECT_LT(level, mTrace.size()) << mAll;
    const std::string done = "action " + p.level + ".xml " + p.completion + " 1";
    const size_t win = At(done, level);
    EXPECT_LT(win, mTrace.size()) << mAll;
    EXPECT_EQ(wire::TraceWith(mTrace, "action " + p.level + ".xml " + p.completion).size(), 1u) << mAll;
    EXPECT_LT(win, At("scene Back_Gallery_2.xml", win)) << mAll;
    EXPECT_EQ(Flag(p.level + "Completed"), SADANIE_OPEN);
    return win;
  }
  // The panel's skip button, once it has charged (three seconds with the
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

wire::CScreen* GalleryCycles::sScreen = nullptr;
testsupport::CTempDir* GalleryCycles::sCheatDir = nullptr;

TEST_F(GalleryCycles, TheFiguresAfterAFullTurnOfTheRingThenTheRubiesAndTheCrosses) {
  // Four turns of the ring bring it back to the start: nothing is solved.
  std::string figures = "wait 0.5\n" + Clicks({"T_Centr", "T_Centr", "T_Centr", "T_Centr"}, 1.3);
  figures += FiguresSolution() + wire::ClickObject("T_Centr", 0.5);  // taken by no one once solved
  // Three turns of one ruby come back to the start; then the known order.
  std::string rubies = "wait 0.5\n" + Clicks({"TM_MG9rubin2", "TM_MG9rubin2", "TM_MG9rubin2"}, 0.7);
  rubies +=
      Clicks({"TM_MG9rubin5", "TM_MG9rubin3", "TM_MG9rubin1", "TM_MG9rubin4", "TM_MG9rubin2", "TM_MG9rubin6"}, 0.7);
  // The crosses take turns half a second after their start.
  std::string crosses =
      "wait 1\n" + Clicks({"T_Shesternya_01", "T_Shesternya_01", "T_Shesternya_01", "T_Shesternya_01"}, 0.7);
  crosses += Clicks({"T_Shesternya_02", "T_Shesternya_03", "T_Shesternya_01", "T_Shesternya_01", "T_Shesternya_02",
                     "T_Shesternya_03"},
                    0.7);
  ASSERT_NO_FATAL_FAILURE(Play(Visit(kFigures, figures) + Visit(kRubies, rubies) + Visit(kCrosses, crosses)));

  const size_t win = ExpectSolvedOnce(kFigures);
  // Every part came home on its way to the solution, each with its own
  // action, the last of them just before the completion.
  const size_t level = At("scene Back_4_MG.xml");
  for (int n = 1; n <= 8; ++n)
    EXPECT_LT(At("action Back_4_MG.xml a_part_chage_B14MG4_0" + std::to_string(n) + " 1", level), win) << n << mAll;
  EXPECT_EQ(mTrace[win - 1].rfind("action Back_4_MG.xml a_part_chage_B14MG4_0", 0), 0u) << mAll;
  ExpectSolvedOnce(kRubies);
  ExpectSolvedOnce(kCrosses);
}

TEST_F(GalleryCycles, TheSectorRingsAndTheRingSwap) {
  // The sun ring after a wrong pair and its undoing.
  std::string sun = "wait 0.3\n" + wire::ClickObject("T_Pazl_01", 0.2) + wire::ClickObject("T_Pazl_02", 0.6) +
                    wire::ClickObject("T_Pazl_01", 0.2) + wire::ClickObject("T_Pazl_02", 0.6);
  sun += SectorSwaps(0, 9);
  const std::string sea = "wait 0.3\n" + SectorSwaps(0, 9) + wire::ClickObject("T_Pazl_01", 0.3);
  const std::string rings = "wait 0.3\n" + RingSwaps();
  ASSERT_NO_FATAL_FAILURE(Play(Visit(kSunRing, sun) + Visit(kSeaRing, sea) + Visit(kRings, rings)));
  ExpectSolvedOnce(kSunRing);
  ExpectSolvedOnce(kSeaRing);
  ExpectSolvedOnce(kRings);
  EXPECT_EQ(Flag("B33MG2ActiveNow"), SADANIE_OPEN);
  EXPECT_EQ(Flag("B36MGActiveNow"), SADANIE_OPEN);
}

TEST_F(GalleryCycles, TheStripsTheColumnsAndTheCabinet) {
  std::string strips = "wait 0.3\n";
  for (const auto& [button, times] : std::vector<std::pair<std::string, int>>{{"T_KnopkaS_01", 3},
                                                                              {"T_KnopkaB_01", 1},
                                                                              {"T_KnopkaB_03", 3},
                                                                              {"T_KnopkaS_03", 1},
                                                                              {"T_KnopkaB_02", 2},
                                                                              {"T_KnopkaB_04", 2}})
    for (int i = 0; i < times; ++i) strips += wire::ClickObject(button, 0.8);
  const std::string columns = "wait 0.3\n" + ColumnTurns();
  // The cabinet is a close-up of the hall itself: the presses 1, 2, 1, 2, 1
  // solve it, and it closes.
  std::string cabinet = wire::ClickObject("TPO_Back_35_reg_2", 2.0);
  for (int b : {1, 2, 1, 2, 1}) cabinet += wire::ClickObject("T_Knopka_0" + std::to_string(b), 0.8);
  // Closed, it leaves the hall's pictures to the player again.
  cabinet += "wait 2\n" + wire::ClickObject("TPO_Back_55_MG7", 1.0);
  ASSERT_NO_FATAL_FAILURE(Play(Visit(kStrips, strips) + Visit(kColumns, columns) + cabinet));
  ExpectSolvedOnce(kStrips);
  const size_t win = ExpectSolvedOnce(kColumns);
  // Each column reported itself solved once; the fourth one's lamp completes
  // the puzzle (the trace writes an action when it has run, after the
  // actions it ran).
  int before = 0;
  for (int c = 1; c <= 4; ++c) {
    const std::string column = "action Back_25.xml B25_win_column_" + std::to_string(c);
    EXPECT_EQ(wire::TraceWith(mTrace, column).size(), 1u) << mAll;
    if (At(column + " 1") < win) ++before;
  }
  EXPECT_EQ(before, 3) << mAll;
  ASSERT_LT(win + 2, mTrace.size());
  EXPECT_EQ(mTrace[win + 2].rfind("action Back_25.xml B25_win_column_", 0), 0u) << mAll;
  EXPECT_EQ(Flag("B25_MG_not_complite"), SADANIE_OPEN);
  EXPECT_EQ(wire::TraceWith(mTrace, "action Back_35_reg_2.xml a_final_b35r2_mg").size(), 1u) << mAll;
  EXPECT_EQ(Flag("Back_35_reg_2Completed"), SADANIE_OPEN);
  EXPECT_EQ(Flag("B35R2ActiveMG"), SADANIE_OPEN);
  const size_t solved = At("action Back_35_reg_2.xml a_final_b35r2_mg 1");
  EXPECT_LT(At("action Back_Gallery_2.xml mc_portal_Back_55_MG7 1", solved), mTrace.size()) << mAll;
}

// Every puzzle of the hall that its class (or its scripts) can skip: the
// skip button completes it without a move of the player.
TEST_F(GalleryCycles, TheSkipCompletesEachPuzzle) {
  const std::vector<SPuzzle> skipped = {kFigures, kRubies, kCrosses, kSunRing, kSeaRing, kRings, kStrips, kColumns};
  std::string j;
  for (const SPuzzle& p : skipped) j += Visit(p, Skip() + "wait 3\n");
  ASSERT_NO_FATAL_FAILURE(Play(j, true));
  for (const SPuzzle& p : skipped) {
    const size_t win = ExpectSolvedOnce(p);
    EXPECT_LT(At("action " + p.level + ".xml a_skip 1", At("scene " + p.level + ".xml")), win) << p.level << mAll;
  }
}

}  // namespace
