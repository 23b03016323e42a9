// The eighth hall's drag puzzles played through the real game: each
// picture opens its level, the pieces are taken, carried and let go by the
// mouse through the journal, the trace shows the class's completion once
// and the way back to the hall, and the saved profile holds the level's
// flag. The skips run on a copy of the demo with the developer switch,
// whose skip button charges in three seconds.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DragJournal.h"

namespace {

namespace fs = std::filesystem;
const fs::path kDemo = KEST_BINARY_DIR "/demo";

struct SPuzzle {
  std::string level;       // the file name without ".xml"
  std::string completion;  // the action that marks it solved
};
const SPuzzle kNotes{"Back_2_MG", "a_Back_2_MG_complete"};
const SPuzzle kMagnet{"Back_14_MG", "a_Back_14_MG_complete"};
const SPuzzle kPlanes{"Back_26_MG", "a_Back_26_MG_complete"};
const SPuzzle kBalance{"Back_41_MG25", "a_Back_41_MG25_complete"};
const SPuzzle kParchment{"Back_12_MG17", "a_Back_12_MG17_complete"};

// Into the puzzle from the eighth hall; after "inLevel", time for the
// completion's way back to the hall.
std::string Visit(const SPuzzle& p, const std::string& inLevel) {
  return wire::ClickObject("TPO_" + p.level, wire::kGalleryTravelSeconds) + "wait 0.5\n" + inLevel + "wait " +
         std::to_string(2.0 + wire::kGalleryTravelSeconds) + "\n";
}

class GalleryDrag : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    sScreen = new wire::CScreen(wire::ProbeScreen(kDemo));
    sCheatDir = new testsupport::CTempDir("gallery-drag");
    fs::copy(kDemo, sCheatDir->Path() / "demo", fs::copy_options::recursive);
    testsupport::WriteFile(sCheatDir->Path() / "demo" / "DataLoc" / "CheatOn", "");
  }
  static void TearDownTestSuite() {
    delete sScreen;
    sScreen = nullptr;
    delete sCheatDir;
    sCheatDir = nullptr;
  }

  // Plays the journal from the eighth hall and reads the trace and profile.
  void Play(const std::string& inHall, bool developer = false) {
    ASSERT_TRUE(sScreen->Valid());
    mGame = std::make_unique<testsupport::CGameSession>(developer ? sCheatDir->Path() / "demo" : kDemo);
    wire::PrepareBonusPlayer(*mGame);
    const std::string j = wire::IntoGallery(*sScreen) + wire::FromFirstHallTo(8);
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
  size_t Count(const std::string& prefix) const { return wire::TraceWith(mTrace, prefix).size(); }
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
    const size_t win = At("action " + p.level + ".xml " + p.completion + " 1", level);
    EXPECT_LT(win, mTrace.size()) << mAll;
    EXPECT_EQ(Count("action " + p.level + ".xml " + p.completion), 1u) << mAll;
    EXPECT_LT(win, At("scene Back_Gallery_8.xml", win)) << mAll;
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

wire::CScreen* GalleryDrag::sScreen = nullptr;
testsupport::CTempDir* GalleryDrag::sCheatDir = nullptr;

TEST_F(GalleryDrag, TheNotesOnTheirLinesAfterAWrongRoundOfTheLever) {
  const wire::CScreen& s = *sScreen;
  // Five notes dragged home, the last one a line too high; the lever shows
  // it orange and locks the others.
  std::string j;
  for (int i = 0; i < 5; ++i) j += drag::MoveNote(s, i, drag::kNoteStart[i], drag::kNoteRight[i]);
  j += drag::MoveNote(s, 5, drag::kNoteStart[5], -25);
  j += wire::ClickObject("T_B2Dergalka", 5.5);
  // A locked note does not move; the wrong one does.
  j += drag::MoveNote(s, 0, drag::kNoteRight[0], -125);
  j += drag::MoveNote(s, 5, -25, drag::kNoteRight[5]);
  j += wire::ClickObject("T_B2Dergalka", 2.0);
  ASSERT_NO_FATAL_FAILURE(Play(Visit(kNotes, j)));
  const size_t win = ExpectSolvedOnce(kNotes);
  const size_t first = At("action Back_2_MG.xml a_start_molotochegi_from_cpp 1");
  EXPECT_LT(first, win) << mAll;
  EXPECT_EQ(Count("action Back_2_MG.xml a_start_molotochegi_from_cpp"), 1u) << "no hammers when right\n" << mAll;
  EXPECT_EQ(Count("action Back_2_MG.xml a_nota_06_orange 1"), 3u) << mAll;
  for (int n = 1; n <= 5; ++n)
    EXPECT_EQ(Count("action Back_2_MG.xml a_nota_0" + std::to_string(n) + "_green 1"), 3u) << n << mAll;
  EXPECT_LT(At("action Back_2_MG.xml a_open_richag_from_cpp 1", first), win) << mAll;
}

TEST_F(GalleryDrag, TheMagnetOverTheNailThenThePlanesAlongTheChain) {
  const wire::CScreen& s = *sScreen;
  // The magnet taken by a click, carried by the pointer, dropped by a
  // right click, taken again and carried over the nail.
  std::string magnet = wire::ClickObject("T_Magnit", 0.3) + drag::MoveTo(s, 0, 100) + "frames 5\n";
  magnet += "click-object T_Magnit right\nwait 0.3\n" + drag::MoveTo(s, 300, 300) + "frames 5\n";
  magnet += wire::ClickObject("T_Magnit", 0.3) + "move-object T_Gvozd_01\nframes 3\n";
  // The planes from the last in the chain to the first; a first drag of
  // the first plane past its upper stop moves nothing.
  std::string planes = "move-object TM_Samolet_04\nframes 2\ndown left\nframes 2\n" +
                       drag::MoveTo(s, drag::TrackX(4), 260) + "frames 2\nup left\nwait 0.3\n";
  for (const auto& [plane, from] : drag::kPlaneOrder)
    planes += drag::Carry(s, "TM_Samolet_0" + std::to_string(plane), drag::TrackX(plane), static_cast<float>(from),
                          drag::TrackX(plane), drag::kPlaneMark[plane - 1]);
  ASSERT_NO_FATAL_FAILURE(Play(Visit(kMagnet, magnet) + Visit(kPlanes, planes)));
  ExpectSolvedOnce(kMagnet);
  ExpectSolvedOnce(kPlanes);
}

TEST_F(GalleryDrag, TheBalanceAtThirtySevenThenTheParchmentPieceByPiece) {
  const wire::CScreen& s = *sScreen;
  // A stone weighed and taken back, then the answer.
  std::string balance = wire::ClickObject("T_Kamen_02", 0.5) + wire::ClickObject("T_KamenChasha_02", 0.5);
  for (const char* n :
       {"T_Girya2", "T_Girya5", "T_Girya10", "T_Girya20", "T_Kamen_01", "T_Kamen_04", "T_Kamen_05", "T_Kamen_09"})
    balance += wire::ClickObject(n, 0.4);
  balance += "wait 8\n";
  // The first piece put down out of place and taken again; piece 13 lies
  // on piece 2, so it goes first.
  std::string parchment = drag::CarryPiece(s, 0, 0, -300, drag::kScatter[0][0], drag::kScatter[0][1]);
  parchment += drag::CarryPiece(s, 0, drag::PieceX(0), drag::PieceZ(0), 0, -300);
  for (int k : {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17})
    parchment += drag::CarryPiece(s, k, drag::PieceX(k), drag::PieceZ(k), drag::kScatter[k][0], drag::kScatter[k][1]);
  ASSERT_NO_FATAL_FAILURE(Play(Visit(kBalance, balance) + Visit(kParchment, parchment)));
  ExpectSolvedOnce(kBalance);
  ExpectSolvedOnce(kParchment);
}

// Each drag puzzle skipped by the panel's button: the class (or, for the
// parchment, its scripts) completes it without a move of the player.
TEST_F(GalleryDrag, TheSkipCompletesEachPuzzle) {
  const std::vector<SPuzzle> skipped = {kNotes, kMagnet, kPlanes, kBalance, kParchment};
  std::string j;
  for (const SPuzzle& p : skipped) j += Visit(p, Skip() + "wait 3\n");
  ASSERT_NO_FATAL_FAILURE(Play(j, true));
  for (const SPuzzle& p : skipped) {
    const size_t win = ExpectSolvedOnce(p);
    // The trace writes an action once it has run: the balance with empty
    // pans completes inside its skip.
    const size_t skip = At("action " + p.level + ".xml a_skip 1", At("scene " + p.level + ".xml"));
    EXPECT_LE(skip, win + 1) << p.level << mAll;
  }
  EXPECT_LT(At("action Back_2_MG.xml a_richag_for_skip 1"), mTrace.size()) << mAll;
}

}  // namespace
