// The ninth hall's puzzles played through the real game with the mouse:
// each picture opens its level; marbles are dragged along their grooves,
// litter and stones flicked aside, coins picked up and set, mirrors turned;
// the trace shows the class's completion action once and the way back to
// the hall, and the saved profile holds the level's solved flag.
#include <gtest/gtest.h>

#include "Hall9Moves.h"

namespace {

const std::string kDemo = KEST_BINARY_DIR "/demo";

class GalleryHall9 : public testing::Test {
 protected:
  static void SetUpTestSuite() { sScreen = new wire::CScreen(wire::ProbeScreen(kDemo)); }
  static void TearDownTestSuite() {
    delete sScreen;
    sScreen = nullptr;
  }
  static std::string IntoLevel(const std::string& level) {
    return wire::FromFirstHallTo(9) + wire::ClickObject("TPO_" + level, wire::kGalleryTravelSeconds);
  }
  static std::string BackToHall(double seconds = 1.5) {
    return "wait " + std::to_string(seconds + wire::kGalleryTravelSeconds) + "\n";
  }
  void Play(const std::string& inGallery, int timeout = 300) {
    ASSERT_TRUE(sScreen->Valid());
    wire::PrepareBonusPlayer(mGame);
    testsupport::SGameRun run =
        mGame.Run(wire::IntoGallery(*sScreen) + inGallery + "frames 10\nclose\nframes 30\n", timeout);
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    mTrace = mGame.TraceLines();
    mAll = wire::TraceText(mTrace);
    for (const auto& e : wire::UnexpectedErrors(testsupport::LogEntries(mGame.ReadUserFile("log.html"))))
      ADD_FAILURE() << e;
    ASSERT_TRUE(wire::FindProfile(mGame, L"Nora", mNora));
  }
  size_t At(const std::string& line, size_t from = 0) const { return wire::TraceIndex(mTrace, line, from); }
  // The level was entered, its completion ran once, then the hall came back.
  void ExpectSolvedOnce(const std::string& level, const std::string& completion) {
    const size_t entered = At("scene " + level + ".xml");
    ASSERT_LT(entered, mTrace.size()) << mAll;
    const std::string done = "action " + level + ".xml " + completion + " 1";
    const size_t win = At(done, entered);
    EXPECT_LT(win, mTrace.size()) << mAll;
    EXPECT_EQ(At(done, win + 1), mTrace.size()) << "once\n" << mAll;
    EXPECT_LT(win, At("scene Back_Gallery_9.xml", win)) << mAll;
    const std::wstring flag = std::wstring(level.begin(), level.end()) + L"Completed";
    EXPECT_EQ(wire::TaskState(mNora, L"find", flag.c_str()), SADANIE_OPEN) << level;
  }

  static wire::CScreen* sScreen;
  testsupport::CGameSession mGame{kDemo};
  std::vector<std::string> mTrace;
  std::string mAll;
  SUserInfo mNora;
};

wire::CScreen* GalleryHall9::sScreen = nullptr;

TEST_F(GalleryHall9, TheMarblesDraggedAlongTheirGroovesOntoTheRings) {
  // A click without a pull first: nothing moves, nothing is solved.
  std::string j = IntoLevel("Back_9_MG") + wire::ClickObject("T_Podsvetka_03", 0.3);
  j += wire::TrackChipsSolved(*sScreen) + BackToHall();
  ASSERT_NO_FATAL_FAILURE(Play(j));
  ExpectSolvedOnce("Back_9_MG", "Level_9_MG_Final_Effect");
}

TEST_F(GalleryHall9, TheLilyPondsCoinsUncoveredAndSetAfterOneDroppedBack) {
  // Coin 1 is picked and dropped back with the right button before it is set.
  std::string j = IntoLevel("Back_32_MG1") + wire::Flick(*sScreen, "T_Predmet_01", wire::PondCoinX(1), -60, 0, 30);
  j += wire::ClickObject("TSF_B32Moneta1", 0.3) + "move-object T_MonetaSlot_04\nframes 3\n" +
       "down right\nframes 2\nup right\nwait 0.5\n";
  j += wire::ClickObject("TSF_B32Moneta1", 0.3) + wire::ClickObject("T_MonetaSlot_01", 0.4);
  j += wire::PondCoinsSet(*sScreen, "TSF_B32Moneta%d", -60, 2) + BackToHall();
  ASSERT_NO_FATAL_FAILURE(Play(j));
  ExpectSolvedOnce("Back_32_MG1", "a_Back_32_MG1_complete");
}

TEST_F(GalleryHall9, TheDuskPondsCoinsUncoveredAndSet) {
  std::string j = IntoLevel("Back_33_MG1") + wire::PondCoinsSet(*sScreen, "TSF_B33MGMoneta%d", -100) + BackToHall();
  ASSERT_NO_FATAL_FAILURE(Play(j));
  ExpectSolvedOnce("Back_33_MG1", "a_Back_33_MG1_complete");
}

TEST_F(GalleryHall9, TheKeyUncoveredByFlickingItsStonesSideways) {
  std::string j = IntoLevel("Back_48_1") + wire::KeyUncovered(*sScreen) + BackToHall();
  ASSERT_NO_FATAL_FAILURE(Play(j));
  ExpectSolvedOnce("Back_48_1", "a_Back_48_1_complete");
}

TEST_F(GalleryHall9, TheMirrorsTurnedTillTheBeamLightsTheCrystal) {
  std::string j = IntoLevel("Back_26_MG2") + "wait 1\n" + wire::MirrorsTurned() + BackToHall(3.0);
  ASSERT_NO_FATAL_FAILURE(Play(j));
  ExpectSolvedOnce("Back_26_MG2", "a_Back_26_MG2_complete");
}

}  // namespace
