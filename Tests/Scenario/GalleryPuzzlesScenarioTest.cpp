// The gallery's first puzzles played through the real game: each picture
// opens its level, the pieces are clicked by name, the trace shows the
// class's completion action and the way back to the hall, and the saved
// profile holds the flags the scripts set.
#include <gtest/gtest.h>

#include "GalleryJourney.h"

namespace {

const std::string kDemo = KEST_BINARY_DIR "/demo";

class GalleryPuzzles : public testing::Test {
 protected:
  static void SetUpTestSuite() { sScreen = new wire::CScreen(wire::ProbeScreen(kDemo)); }
  static void TearDownTestSuite() {
    delete sScreen;
    sScreen = nullptr;
  }
  // Plays the journal from the first hall and reads the trace and profile.
  void Play(const std::string& inGallery) {
    ASSERT_TRUE(sScreen->Valid());
    wire::PrepareBonusPlayer(mGame);
    testsupport::SGameRun run =
        mGame.Run(wire::IntoGallery(*sScreen) + inGallery + "frames 10\nclose\nframes 30\n", 200);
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

  static wire::CScreen* sScreen;
  testsupport::CGameSession mGame{kDemo};
  std::vector<std::string> mTrace;
  std::string mAll;
  SUserInfo mNora;
};

wire::CScreen* GalleryPuzzles::sScreen = nullptr;

TEST_F(GalleryPuzzles, TheRopesInTheRingersOrderAfterAWrongStart) {
  std::string j = wire::ClickObject("TPO_Back_5", wire::kGalleryTravelSeconds);
  // 03 and 01 are right, 04 is wrong: all rise again.
  for (const char* rope : {"TM_Verevka_03", "TM_Verevka_01", "TM_Verevka_04"}) j += wire::ClickObject(rope, 0.4);
  j += "wait 0.5\n";
  for (const char* rope : {"TM_Verevka_03", "TM_Verevka_01", "TM_Verevka_05", "TM_Verevka_02", "TM_Verevka_04"})
    j += wire::ClickObject(rope, 0.4);
  j += "wait " + std::to_string(1.0 + wire::kGalleryTravelSeconds) + "\n";
  ASSERT_NO_FATAL_FAILURE(Play(j));

  const size_t level = At("scene Back_5.xml");
  ASSERT_LT(level, mTrace.size()) << mAll;
  const size_t win = At("action Back_5.xml a_win_mgverevka_b5 1", level);
  EXPECT_LT(win, mTrace.size()) << mAll;
  EXPECT_EQ(At("action Back_5.xml a_win_mgverevka_b5 1", win + 1), mTrace.size()) << "once\n" << mAll;
  EXPECT_LT(win, At("scene Back_Gallery_1.xml", win)) << mAll;
  EXPECT_EQ(Flag(L"Back_5Completed"), SADANIE_OPEN);
  EXPECT_EQ(Flag(L"open_game_mgverevka_b5fake"), SADANIE_OPEN);
}

TEST_F(GalleryPuzzles, TheStonesOnceThePatternIsLearnt) {
  std::string j = wire::ClickObject("TPO_Back_08_MG", wire::kGalleryTravelSeconds);
  j += wire::ClickObject("T_Kamen_02");  // not known yet: the scripts say so
  j += wire::ClickObject("T_Pattern");   // the scroll teaches it, and the stones start again
  for (const char* stone : {"T_Kamen_01", "T_Kamen_04", "T_Kamen_06", "T_Kamen_07", "T_Kamen_10", "T_Kamen_11"})
    j += wire::ClickObject(stone, 0.3);
  j += "wait " + std::to_string(1.0 + wire::kGalleryTravelSeconds) + "\n";
  ASSERT_NO_FATAL_FAILURE(Play(j));

  const size_t level = At("scene Back_08_MG.xml");
  ASSERT_LT(level, mTrace.size()) << mAll;
  const size_t dontKnow = At("action Back_08_MG.xml a_text_dont_know_b8mg 1", level);
  const size_t learnt = At("action Back_08_MG.xml mc_click_pattern 1", level);
  const size_t done = At("action Back_08_MG.xml a_Back_08_MG_complete 1", level);
  EXPECT_LT(dontKnow, learnt) << mAll;
  EXPECT_LT(learnt, done) << mAll;
  EXPECT_LT(done, mTrace.size()) << mAll;
  // Known, the stones say nothing more.
  EXPECT_EQ(At("action Back_08_MG.xml a_text_dont_know_b8mg 1", learnt), mTrace.size()) << mAll;
  EXPECT_LT(done, At("scene Back_Gallery_1.xml", done)) << mAll;
  EXPECT_EQ(Flag(L"B8MGKnowRight"), SADANIE_OPEN);
  EXPECT_EQ(Flag(L"Back_08_MGCompleted"), SADANIE_OPEN);
  // The stones' look is in the scene's saved object state: green where the
  // pattern is.
  int visible = -1;
  mNora.SceneSaves[L"Back_08_MG.xml"].Objects.GetVisible(L"S_Green_04", L"", visible);
  EXPECT_EQ(visible, 1);
}

TEST_F(GalleryPuzzles, TheStormStartsByItselfAndTheVaneEndsIt) {
  std::string j = wire::ClickObject("TPO_Back_4_MG2", wire::kGalleryTravelSeconds);
  j += "wait 1\n" + wire::ClickObject("T_Vane", 0.5 + wire::kGalleryTravelSeconds);
  ASSERT_NO_FATAL_FAILURE(Play(j));
  const size_t level = At("scene Back_4_MG2.xml");
  ASSERT_LT(level, mTrace.size()) << mAll;
  const size_t start = At("action Back_4_MG2.xml B4_MG2_start_molnii 1", level);
  const size_t final = At("action Back_4_MG2.xml a_final_L4MG2 1", level);
  EXPECT_LT(start, final) << mAll;
  EXPECT_LT(final, mTrace.size()) << mAll;
  EXPECT_LT(final, At("scene Back_Gallery_1.xml", final)) << mAll;
  EXPECT_EQ(Flag(L"Back_4_MG2Completed"), SADANIE_OPEN);
}

}  // namespace
