// The fifth hall's puzzles played through the real game: each picture
// opens its level, the pieces are clicked by name, the trace shows the
// class's completion action and the way back to the hall, and the saved
// profile holds the level's solved flag.
#include <gtest/gtest.h>

#include <cstdio>

#include "GalleryJourney.h"

namespace {

// Each test writes a journal of clicks with a wrong move or an undone one before the solution.
// Play runs it in one game session and keeps the trace and the saved profile in the fixture, and
// ExpectSolvedOnce checks both. Play has to come first, because At, Flag and ExpectSolvedOnce read
// what it stored. The probed screen is shared by the suite, while the session, trace and profile
// are new for each test.
const std::string kDemo = KEST_BINARY_DIR "/demo";

// The format must hold exactly one int conversion: "T_Paz_%02d" with 7 gives "T_Paz_07". Results
// longer than 39 characters are cut.
std::string Numbered(const char* format, int n) {
  char buf[40];
  std::snprintf(buf, sizeof buf, format, n);
  return buf;
}

class GalleryCodes : public testing::Test {
 protected:
  // Probed once, since the fixture is built anew for each test; Play checks that the probe
  // succeeded.
  static void SetUpTestSuite() { sScreen = new wire::CScreen(wire::ProbeScreen(kDemo)); }
  static void TearDownTestSuite() {
    delete sScreen;
    sScreen = nullptr;
  }
  // From the first hall through the arch to the fifth, then into "level".
  static std::string IntoLevel(const std::string& level) {
    return wire::FromFirstHallTo(5) + wire::ClickObject("TPO_" + level, wire::kGalleryTravelSeconds);
  }
  // A failed ASSERT leaves only this method, so the tests wrap the call in
  // ASSERT_NO_FATAL_FAILURE; without it they would go on to check an empty trace or profile.
  void Play(const std::string& inGallery, int timeout = 240) {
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
  // A line that is not found gives the trace's size, so "less than size" means present and "equal
  // to size" means absent.
  size_t At(const std::string& line, size_t from = 0) const { return wire::TraceIndex(mTrace, line, from); }
  int Flag(const wchar_t* name) const { return wire::TaskState(mNora, L"find", name); }
  // The level was entered, its completion ran once, then the hall came back.
  void ExpectSolvedOnce(const std::string& level, const std::string& completion, const wchar_t* flag) {
    const size_t entered = At("scene " + level + ".xml");
    ASSERT_LT(entered, mTrace.size()) << mAll;
    const std::string done = "action " + level + ".xml " + completion + " 1";
    const size_t win = At(done, entered);
    EXPECT_LT(win, mTrace.size()) << mAll;
    // The search starts one past the first completion, so that it does not find the same line
    // again.
    EXPECT_EQ(At(done, win + 1), mTrace.size()) << "once\n" << mAll;
    EXPECT_LT(win, At("scene Back_Gallery_5.xml", win)) << mAll;
    EXPECT_EQ(Flag(flag), SADANIE_OPEN);
  }

  static wire::CScreen* sScreen;
  testsupport::CGameSession mGame{kDemo};
  std::vector<std::string> mTrace;
  std::string mAll;
  SUserInfo mNora;
};

wire::CScreen* GalleryCodes::sScreen = nullptr;

TEST_F(GalleryCodes, TheGridPathAlongItsTemplateAfterAWrongTile) {
  std::string j = IntoLevel("Back_10_MG");
  j += wire::ClickObject("T_Paz_01", 0.2) + wire::ClickObject("T_Paz_03", 0.6);  // 03 is not next to 01
  for (int n = 1; n <= 24; ++n) j += wire::ClickObject(Numbered("T_Paz_%02d", n), 0.1);
  // Play adds only ten frames before it closes the game, so the journal itself must leave time for
  // the completion and the way back to the hall.
  j += "wait " + std::to_string(1.5 + wire::kGalleryTravelSeconds) + "\n";
  ASSERT_NO_FATAL_FAILURE(Play(j));
  ExpectSolvedOnce("Back_10_MG", "Level_10_MG_Final_Effect", L"Back_10_MGCompleted");
}

TEST_F(GalleryCodes, TheMemoryTilesPairByPairAfterAWrongPair) {
  std::string j = IntoLevel("Back_24_MG11");
  // A1 belongs with B1, so A1 and B2 do not match; the loop then starts again from pair 1.
  j += wire::ClickObject("TM_MG11plitkaA1", 0.5) + wire::ClickObject("TM_MG11plitkaB2", 1.5);
  for (int pair = 1; pair <= 12; ++pair) {
    j += wire::ClickObject("TM_MG11plitkaA" + std::to_string(pair), 0.5);
    j += wire::ClickObject("TM_MG11plitkaB" + std::to_string(pair), 1.0);
  }
  j += "wait " + std::to_string(1.5 + wire::kGalleryTravelSeconds) + "\n";
  ASSERT_NO_FATAL_FAILURE(Play(j));
  ExpectSolvedOnce("Back_24_MG11", "a_Back_24_MG11_complete", L"Back_24_MG11Completed");
}

TEST_F(GalleryCodes, TheDifferencesOnBothPicturesAfterAWrongClick) {
  std::string j = IntoLevel("Back_39_MG");
  j += wire::ClickObject("T_PoleLeft", 0.8);  // between the differences
  // Odd numbers are clicked on the left picture and even ones on the right: T_PredmL01,
  // T_PredR_02, T_PredmL03. Only the right-hand names have an underscore before the number.
  for (int n = 1; n <= 15; ++n) j += wire::ClickObject(Numbered(n % 2 ? "T_PredmL%02d" : "T_PredR_%02d", n), 0.3);
  j += "wait " + std::to_string(1.5 + wire::kGalleryTravelSeconds) + "\n";
  ASSERT_NO_FATAL_FAILURE(Play(j));
  ExpectSolvedOnce("Back_39_MG", "b39_mg_finalEffect", L"Back_39_MGCompleted");
}

TEST_F(GalleryCodes, TheGrapesInThePlaquesPattern) {
  std::string j = IntoLevel("Back_42MG1");
  // Grape 06 is not in the pattern below, so it must be up again before the solution.
  j += wire::ClickObject("TM_B42Kn_06", 0.3) + wire::ClickObject("TM_B42Kn_06", 0.3);  // down and up again
  for (int n : {1, 2, 3, 4, 5, 7, 9}) j += wire::ClickObject(Numbered("TM_B42Kn_%02d", n), 0.3);
  j += "wait " + std::to_string(1.0 + wire::kGalleryTravelSeconds) + "\n";
  ASSERT_NO_FATAL_FAILURE(Play(j));
  ExpectSolvedOnce("Back_42MG1", "a_Back_42MG1_complete", L"Back_42MG1Completed");
  EXPECT_EQ(At("action Back_42MG1.xml a_show_text_b42mg 1"), mTrace.size()) << "the pattern is known\n" << mAll;
}

TEST_F(GalleryCodes, TheWiresEndToEndAfterADroppedSelection) {
  std::string j = IntoLevel("Back_47_MG_2");
  // The loop clicks both of these ends again, so it relies on the mismatch leaving nothing
  // selected.
  j += wire::ClickObject("T_Provod1-1", 0.3) + wire::ClickObject("T_Provod2-2", 0.3);  // another wire's end
  for (int n = 1; n <= 10; ++n)
    j += wire::ClickObject("T_Provod" + std::to_string(n) + "-1", 0.3) +
         wire::ClickObject("T_Provod" + std::to_string(n) + "-2", 0.6);
  j += "wait " + std::to_string(1.0 + wire::kGalleryTravelSeconds) + "\n";
  ASSERT_NO_FATAL_FAILURE(Play(j));
  ExpectSolvedOnce("Back_47_MG_2", "a_Back_47_MG_2_complete", L"Back_47_MG_2Completed");
  // Starts at a value other than 1, so a lookup that leaves it untouched fails the check.
  int whole = -1;
  mNora.SceneSaves[L"Back_47_MG_2.xml"].Objects.GetVisible(L"S_CeliyProvod7", L"", whole);
  EXPECT_EQ(whole, 1) << "the joined wires are saved whole";
}

}  // namespace
