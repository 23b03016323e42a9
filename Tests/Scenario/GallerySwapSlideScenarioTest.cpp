// The fourth hall's swap, slide and order puzzles played through the real
// game: from the first hall through the arches to the fourth, a picture opens
// its level, the pieces are clicked by name (where a piece stands now is
// followed here, so the journal names the piece on each place), and the
// trace shows the class's completion action once and the way back to the
// hall; the saved profile holds the flags the scripts set.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "GalleryJourney.h"

namespace {

const std::string kDemo = KEST_BINARY_DIR "/demo";

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

class GallerySwapSlide : public testing::Test {
 protected:
  static void SetUpTestSuite() { sScreen = new wire::CScreen(wire::ProbeScreen(kDemo)); }
  static void TearDownTestSuite() {
    delete sScreen;
    sScreen = nullptr;
  }
  // From the first hall through the second and third into the fourth, and
  // through the level's picture.
  static std::string IntoLevel(const std::string& level) {
    return wire::ClickObject("TPO_Back_Gallery_2", wire::kGalleryTravelSeconds) +
           wire::ClickObject("TPO_Back_Gallery_3", wire::kGalleryTravelSeconds) +
           wire::ClickObject("TPO_Back_Gallery_4", wire::kGalleryTravelSeconds) +
           wire::ClickObject("TPO_" + level, wire::kGalleryTravelSeconds);
  }
  void Play(const std::string& inGallery) {
    ASSERT_TRUE(sScreen->Valid());
    wire::PrepareBonusPlayer(mGame);
    testsupport::SGameRun run =
        mGame.Run(wire::IntoGallery(*sScreen) + inGallery + "frames 10\nclose\nframes 30\n", 400);
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    mTrace = mGame.TraceLines();
    mAll = wire::TraceText(mTrace);
    for (const auto& e : wire::UnexpectedErrors(testsupport::LogEntries(mGame.ReadUserFile("log.html"))))
      ADD_FAILURE() << e;
    ASSERT_TRUE(wire::FindProfile(mGame, L"Nora", mNora));
  }
  size_t At(const std::string& line, size_t from = 0) const { return wire::TraceIndex(mTrace, line, from); }
  int Flag(const wchar_t* name) const { return wire::TaskState(mNora, L"find", name); }
  // The level was entered, its completion ran exactly once, and the hall
  // came back after it; the level is marked solved.
  void ExpectSolvedOnce(const std::string& level, const std::string& completion, const wchar_t* flag) {
    const size_t entered = At("scene " + level + ".xml");
    ASSERT_LT(entered, mTrace.size()) << mAll;
    const std::string done = "action " + level + ".xml " + completion + " 1";
    const size_t win = At(done, entered);
    ASSERT_LT(win, mTrace.size()) << mAll;
    EXPECT_EQ(At(done, win + 1), mTrace.size()) << "once\n" << mAll;
    EXPECT_LT(win, At("scene Back_Gallery_4.xml", win)) << mAll;
    EXPECT_EQ(Flag(flag), SADANIE_OPEN);
  }

  static wire::CScreen* sScreen;
  testsupport::CGameSession mGame{kDemo};
  std::vector<std::string> mTrace;
  std::string mAll;
  SUserInfo mNora;
};

wire::CScreen* GallerySwapSlide::sScreen = nullptr;

// Twelve swaps of ring places four apart bring every skull home; the skull
// standing on each place is followed so the journal clicks it by name.
TEST_F(GallerySwapSlide, TheSkullsComeHomeWithTheLastSwap) {
  int ring[10];
  for (int i = 0; i < 10; ++i) ring[i] = (i + 2) % 10;
  const int swaps[12][2] = {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {6, 0}, {7, 1},
                            {8, 2}, {2, 6}, {4, 8}, {9, 3}, {3, 7}, {5, 9}};
  std::string j = IntoLevel("Back_24_MG15");
  auto skull = [&](int place) { return "TM_MG15cherep" + std::to_string(ring[place] + 1); };
  for (const auto& s : swaps) {
    j += wire::ClickObject(skull(s[0]), 1.2);
    j += wire::ClickObject(skull(s[1]), 2.3);
    std::swap(ring[s[0]], ring[s[1]]);
  }
  for (int i = 0; i < 10; ++i) ASSERT_EQ(ring[i], (i + 4) % 10);
  j += "wait " + std::to_string(1.0 + wire::kGalleryTravelSeconds) + "\n";
  ASSERT_NO_FATAL_FAILURE(Play(j));
  ExpectSolvedOnce("Back_24_MG15", "a_Back_24_MG15_complete", L"Back_24_MG15Completed");
}

// A wrong step first (refused, nothing drawn), then the circuit from
// button 16 draws all 32 segments and the closing fade leads back.
TEST_F(GallerySwapSlide, TheOneStrokeCircuitDrawsEverySegment) {
  const int circuit[33] = {16, 4,  11, 8,  12, 4, 9, 3, 12, 7,  13, 3,  10, 2,  13, 6, 14,
                           2,  15, 1,  14, 5,  6, 7, 8, 5,  11, 1,  16, 15, 10, 9,  16};
  std::string j = IntoLevel("Back_17_MG");
  j += wire::ClickObject("T_Knopka_16", 0.3) + wire::ClickObject("T_Knopka_06", 0.3);  // not a neighbour
  j += wire::ClickObject("TM_B17MGResetSel", 0.3);
  for (int b : circuit) j += wire::ClickObject("T_Knopka_" + Two(b), 0.3);
  j += "wait " + std::to_string(3.5 + 1.0 + wire::kGalleryTravelSeconds) + "\n";
  ASSERT_NO_FATAL_FAILURE(Play(j));
  ExpectSolvedOnce("Back_17_MG", "Back_17_MG_a_start_final_effect", L"Back_17_MGCompleted");
}

// Each place in turn gets its own book: the book that belongs there swaps
// with the one standing there; a book that lands home locks.
TEST_F(GallerySwapSlide, TheBooksSwapIntoTheirPlaces) {
  const int start[12] = {6, 11, 10, 1, 4, 5, 12, 9, 8, 3, 2, 7};  // the place of each book
  int placeOf[13];
  for (int n = 1; n <= 12; ++n) placeOf[n] = start[n - 1];
  std::string j = IntoLevel("Back_28_MG1");
  int swaps = 0;
  for (int p = 1; p <= 12; ++p) {
    if (placeOf[p] == p) continue;
    const int there = static_cast<int>(std::find(placeOf + 1, placeOf + 13, p) - placeOf);
    j += wire::ClickObject("T_Book_" + Two(p), 0.4);
    j += wire::ClickObject("T_Book_" + Two(there), 1.7);
    std::swap(placeOf[p], placeOf[there]);
    ++swaps;
  }
  EXPECT_LT(swaps, 12);
  j += "wait " + std::to_string(1.0 + wire::kGalleryTravelSeconds) + "\n";
  ASSERT_NO_FATAL_FAILURE(Play(j));
  ExpectSolvedOnce("Back_28_MG1", "a_Back_28_MG1_complete", L"Back_28_MG1Completed");
}

// A shortest solution over the board's paths (found by a search): every
// animal ends at home, each home opening its door.
TEST_F(GallerySwapSlide, TheAnimalsSlideHome) {
  const char* const areas[8] = {"T_Orel", "T_Medved",  "T_Slon",     "T_Kenguru",
                                "T_Kit",  "T_Pingvin", "T_Verblyud", "T_Krokodil"};
  const int moves[29] = {3, 0, 1, 4, 2, 7, 1, 0, 3, 5, 6, 7, 1, 0, 4, 2, 1, 0, 4, 3, 5, 6, 7, 0, 1, 2, 3, 4, 6};
  std::string j = IntoLevel("Back_50_MG1");
  for (int m : moves) j += wire::ClickObject(areas[m], 0.45);
  j += "wait " + std::to_string(1.0 + wire::kGalleryTravelSeconds) + "\n";
  ASSERT_NO_FATAL_FAILURE(Play(j));
  ExpectSolvedOnce("Back_50_MG1", "a_Back_50_MG1_complete", L"Back_50_MG1Completed");
  const size_t entered = At("scene Back_50_MG1.xml");
  for (int id = 1; id <= 8; ++id)
    EXPECT_LT(At("action Back_50_MG1.xml a_open_door_b50mg_" + Two(id) + " 1", entered), mTrace.size()) << id;
}

// The close-up room: the spine's three clicks from the bottom up bring
// every vertebra home, and four forward slides bring every snake home;
// each close-up closes itself once solved, and the room's arch leads back.
TEST_F(GallerySwapSlide, TheSpineAndTheSnakesCloseUps) {
  std::string j = IntoLevel("Back_Closeups_4");
  j += wire::ClickObject("T_Spine", 1.5);
  for (int v : {3, 2, 1}) j += wire::ClickObject("TM_B37R1Pozvonok" + std::to_string(v), 1.2);
  j += "wait 2\n";
  j += wire::ClickObject("T_Snakes", 1.5);
  for (int n : {2, 1, 3, 2}) j += wire::ClickObject("T_Zmey_0" + std::to_string(n), 1.0);
  j += "wait 2\n" + wire::ClickObject("TPO_Back_Gallery_4", wire::kGalleryTravelSeconds);
  ASSERT_NO_FATAL_FAILURE(Play(j));
  const size_t room = At("scene Back_Closeups_4.xml");
  ASSERT_LT(room, mTrace.size()) << mAll;
  for (const auto& [region, done] :
       {std::pair<std::string, std::string>{"Back_37_reg_1", "a_final_b37r1"}, {"Back_35_reg_1", "a_final_b35r1_mg"}}) {
    const std::string line = "action " + region + ".xml " + done + " 1";
    const size_t win = At(line, room);
    EXPECT_LT(win, mTrace.size()) << line << "\n" << mAll;
    EXPECT_EQ(At(line, win + 1), mTrace.size()) << "once\n" << mAll;
  }
  EXPECT_LT(room, At("scene Back_Gallery_4.xml", room)) << mAll;
  EXPECT_EQ(Flag(L"Back_37_reg_1Completed"), SADANIE_OPEN);
  EXPECT_EQ(Flag(L"Back_35_reg_1Completed"), SADANIE_OPEN);
}

// The panel's skip, once it has charged: the one-stroke's scripts then draw
// the circuit step by step on their timer and it wins; the animals only
// stop, and the level's own skip marks them solved and leads back.
TEST_F(GallerySwapSlide, TheSkipSolvesTheOneStrokeAndEndsTheAnimals) {
  const std::string skip = "wait 92\n" + sScreen->Click(430.0f, -340.0f);  // the charged skip button
  ASSERT_NO_FATAL_FAILURE(Play(IntoLevel("Back_17_MG") + skip + "wait " +
                               std::to_string(34 * 0.15 + 3.5 + 1.0 + wire::kGalleryTravelSeconds) + "\n" +
                               wire::ClickObject("TPO_Back_50_MG1", wire::kGalleryTravelSeconds) + skip + "wait " +
                               std::to_string(1.0 + wire::kGalleryTravelSeconds) + "\n"));
  const size_t stroke = At("scene Back_17_MG.xml");
  const size_t skipped = At("action Back_17_MG.xml a_skip 1", stroke);
  ASSERT_LT(skipped, mTrace.size()) << mAll;
  // The scripts' timer came back for every step of the circuit.
  size_t steps = 0;
  for (size_t i = skipped; i < mTrace.size(); ++i) steps += mTrace[i] == "action Back_17_MG.xml Back_17_MG_put_win 1";
  EXPECT_EQ(steps, 34u) << mAll;
  ExpectSolvedOnce("Back_17_MG", "Back_17_MG_a_start_final_effect", L"Back_17_MGCompleted");
  const size_t animals = At("scene Back_50_MG1.xml", skipped);
  EXPECT_LT(At("action Back_50_MG1.xml a_skip 1", animals), At("scene Back_Gallery_4.xml", animals)) << mAll;
  EXPECT_EQ(At("action Back_50_MG1.xml a_Back_50_MG1_complete 1"), mTrace.size()) << mAll;
  EXPECT_EQ(Flag(L"Back_50_MG1Completed"), SADANIE_OPEN);
}

}  // namespace
