// The gallery's tutorial rooms (hall 6) and scene-effect rooms (hall 7)
// played through the real game: pictures and objects are clicked by name,
// and the trace shows the tutorial messages opening in order, the clicks
// their gates hold back, and the effect classes' actions running.
#include <gtest/gtest.h>

#include "GalleryJourney.h"

namespace {

const std::string kDemo = KEST_BINARY_DIR "/demo";

class GallerySceneScripts : public testing::Test {
 protected:
  static void SetUpTestSuite() { sScreen = new wire::CScreen(wire::ProbeScreen(kDemo)); }
  static void TearDownTestSuite() {
    delete sScreen;
    sScreen = nullptr;
  }
  // Plays the journal from the first hall, with tips on or off, and reads
  // the trace and the profile.
  void Play(const std::string& inGallery, bool tips) {
    ASSERT_TRUE(sScreen->Valid());
    wire::PrepareBonusPlayer(mGame);
    if (tips) {
      CUserManager users(mGame.UserDataFolder().wstring());
      users.Load();
      SUserInfo nora;
      ASSERT_GE(users.Find(L"Nora", nora), 0);
      nora.ShowTips = 1;
      users.Save(nora);
    }
    testsupport::SGameRun run =
        mGame.Run(wire::IntoGallery(*sScreen) + inGallery + "frames 10\nclose\nframes 30\n", 240);
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    mTrace = mGame.TraceLines();
    mAll = wire::TraceText(mTrace);
    for (const auto& e : wire::UnexpectedErrors(testsupport::LogEntries(mGame.ReadUserFile("log.html"))))
      ADD_FAILURE() << e;
    ASSERT_TRUE(wire::FindProfile(mGame, L"Nora", mNora));
  }
  size_t At(const std::string& line, size_t from = 0) const { return wire::TraceIndex(mTrace, line, from); }
  bool Has(const std::string& line, size_t from = 0) const { return At(line, from) < mTrace.size(); }
  int Flag(const wchar_t* name) const { return wire::TaskState(mNora, L"find", name); }

  static wire::CScreen* sScreen;
  testsupport::CGameSession mGame{kDemo};
  std::vector<std::string> mTrace;
  std::string mAll;
  SUserInfo mNora;
};

wire::CScreen* GallerySceneScripts::sScreen = nullptr;

// The garden gate and the parcel with tips on: each message opens in turn,
// and while one is up a click on anything else is held back.
TEST_F(GallerySceneScripts, TheTutorialRoomsGateTheirClicksMessageByMessage) {
  std::string j = wire::FromFirstHallTo(6) + wire::ClickObject("TPO_Back_2", wire::kGalleryTravelSeconds);
  j += "wait 0.5\n";
  j += wire::ClickObject("TM_B2Bench");  // held back: the message talks about the gate
  j += wire::ClickObject("TH_B2", wire::kGalleryTravelSeconds + 1.0);
  // The parcel: the red-item message takes no click in its first second.
  j += "wait 0.6\n";
  j += wire::ClickObject("TSF_H2Noj", 1.2);
  j += wire::ClickObject("TSP_H2Noj", 1.0);  // this press ends the red-item message
  j += wire::ClickObject("TSP_H2Noj", 0.5);  // the knife's message: only the knife
  j += wire::ClickObject("TSF_H2Noj", 0.8);
  j += wire::ClickObject("TSP_H2Noj", wire::kGalleryTravelSeconds + 1.5);
  ASSERT_NO_FATAL_FAILURE(Play(j, true));

  const size_t gate = At("scene Back_2.xml");
  ASSERT_LT(gate, mTrace.size()) << mAll;
  const size_t opened = At("action Back_2.xml a_hint_HogScene 0", gate);  // opened, then judged by its own gate
  // A held-back object does not even take the hover, so its click never runs.
  const size_t heldBack = At("action Back_2.xml mm_TM_B2Bench 0", gate);
  const size_t through = At("action Back_2.xml mc_hog_B2 1", gate);
  EXPECT_LT(opened, heldBack) << mAll;
  EXPECT_TRUE(Has("tutorial HintHogScene", gate)) << mAll;
  EXPECT_LT(heldBack, through) << mAll;
  EXPECT_FALSE(Has("action Back_2.xml mc_TM_B2Bench 1", gate)) << mAll;
  EXPECT_LT(through, At("action Back_2.xml a_hint_HogScene_done 1", through)) << mAll;
  EXPECT_EQ(Flag(L"Back_2Completed"), SADANIE_OPEN);
  EXPECT_EQ(wire::TaskState(mNora, L"mouse", L"B2Bench"), SADANIE_OPEN) << "the bench was never used";

  const size_t parcel = At("scene Back_2_Hog.xml", through);
  ASSERT_LT(parcel, mTrace.size()) << mAll;
  const size_t red = At("action Back_2_Hog.xml a_HintRed 0", parcel);
  const size_t early = At("action Back_2_Hog.xml mm_TSF_H2Noj 0", red);
  const size_t redEnd = At("action Back_2_Hog.xml a_end_hint_red_hog2 1", early);
  const size_t knife = At("action Back_2_Hog.xml a_HintNoj 0", redEnd);
  const size_t notYet = At("action Back_2_Hog.xml mm_TSP_H2Noj 0", knife);
  const size_t taken = At("action Back_2_Hog.xml del_sfind_H2Noj 1", notYet);
  const size_t cut = At("action Back_2_Hog.xml del_spush_H2Noj 1", taken);
  for (size_t step : {red, early, redEnd, knife, notYet, taken, cut}) EXPECT_LT(step, mTrace.size()) << mAll;
  // The messages in the order they were shown.
  const auto shown = wire::TraceWith(mTrace, "tutorial ");
  EXPECT_EQ(shown, (std::vector<std::string>{"tutorial HintHogScene", "tutorial HintRed", "tutorial HintNoj",
                                             "tutorial HintNojPush"}))
      << mAll;
  EXPECT_EQ(Flag(L"Back_2_HogCompleted"), SADANIE_OPEN);
  EXPECT_TRUE(Has("scene Back_Gallery_6.xml", cut)) << mAll;
}

TEST_F(GallerySceneScripts, WithTipsOffNothingIsHeldBack) {
  std::string j = wire::FromFirstHallTo(6) + wire::ClickObject("TPO_Back_2", wire::kGalleryTravelSeconds);
  j += "wait 0.5\n" + wire::ClickObject("TM_B2Bench", 1.0);
  ASSERT_NO_FATAL_FAILURE(Play(j, false));
  EXPECT_TRUE(Has("action Back_2.xml a_hint_HogScene 1")) << mAll;
  EXPECT_TRUE(Has("action Back_2.xml mc_TM_B2Bench 1")) << mAll;
  EXPECT_EQ(wire::TaskState(mNora, L"mouse", L"B2Bench"), SADANIE_DELETED);
  EXPECT_TRUE(wire::TraceWith(mTrace, "tutorial ").empty()) << mAll;
}

TEST_F(GallerySceneScripts, TheMatchCarriesItsFlameToTheLamp) {
  std::string j = wire::FromFirstHallTo(6) + wire::ClickObject("TPO_Back_37_Hog", wire::kGalleryTravelSeconds);
  j += wire::ClickObject("TSF_H37Spichka", 1.0);
  j += wire::ClickObject("TSP_H37Spichka", wire::kGalleryTravelSeconds + 1.5);
  ASSERT_NO_FATAL_FAILURE(Play(j, false));
  const size_t chapel = At("scene Back_37_Hog.xml");
  ASSERT_LT(chapel, mTrace.size()) << mAll;
  const size_t lit = At("action Back_37_Hog.xml a_spisha_hog37 1", chapel);
  const size_t back = At("action Back_37_Hog.xml a_close_spicha_hog37 1", lit);
  EXPECT_LT(lit, mTrace.size()) << mAll;
  EXPECT_LT(back, mTrace.size()) << mAll;
  EXPECT_TRUE(Has("action Back_37_Hog.xml A_Hog37_spicka_na_meste 1", lit)) << mAll;
  EXPECT_EQ(Flag(L"H37_Spicka_lampada"), SADANIE_OPEN);
  EXPECT_EQ(Flag(L"Back_37_HogCompleted"), SADANIE_OPEN);
}

// The lift and its ventilator, the trembling hall and the floating key: the
// buttons run the classes' actions, and the classes run theirs.
TEST_F(GallerySceneScripts, TheEffectRoomsRunTheirActions) {
  std::string j = wire::FromFirstHallTo(7) + wire::ClickObject("TPO_Back_7", wire::kGalleryTravelSeconds);
  j += wire::ClickObject("T_KnopkaPush1", 2.5);
  j += wire::ClickObject("TR_B7R4", 2.0);
  j += wire::ClickObject("T_Switch", 3.5);
  ASSERT_NO_FATAL_FAILURE(Play(j, false));

  const size_t lift = At("scene Back_7.xml");
  ASSERT_LT(lift, mTrace.size()) << mAll;
  const size_t start = At("action Back_7.xml B7_statr_jitter 1", lift);
  EXPECT_LT(start, At("action Back_7.xml B7_stop_jitter 1", start)) << mAll;
  const size_t dark = At("action Back_15_reg_4.xml B15_R4_start_dark_video 1", start);
  const size_t peak = At("action Back_15_reg_4.xml B15_R4_show_static 1", dark);
  const size_t end = At("action Back_15_reg_4.xml B15_R4_open_find 1", peak);
  EXPECT_LT(dark, mTrace.size()) << mAll;
  EXPECT_LT(peak, mTrace.size()) << mAll;
  EXPECT_LT(end, mTrace.size()) << mAll;
  EXPECT_FALSE(Has("action Back_15_reg_4.xml B15_R4_show_static 1", peak + 1)) << "once\n" << mAll;
}

TEST_F(GallerySceneScripts, TheTrembleTheKeyAndTheCamera) {
  std::string j = wire::FromFirstHallTo(7) + wire::ClickObject("TPO_Back_34", wire::kGalleryTravelSeconds);
  j += wire::ClickObject("T_Start", 1.5) + wire::ClickObject("T_Stop", 1.5);
  j += wire::ClickObject("TPO_Back_Gallery_7", wire::kGalleryTravelSeconds);
  j += wire::ClickObject("TPO_Back_6", wire::kGalleryTravelSeconds);
  j += wire::ClickObject("T_Call4", 1.0) + wire::ClickObject("T_Hide", 1.0);
  j += wire::ClickObject("TPO_Back_Gallery_7", wire::kGalleryTravelSeconds);
  j += wire::ClickObject("TPO_Back_19", wire::kGalleryTravelSeconds);
  ASSERT_NO_FATAL_FAILURE(Play(j, false));

  const size_t hall = At("scene Back_34.xml");
  ASSERT_LT(hall, mTrace.size()) << mAll;
  EXPECT_LT(At("action Back_34.xml a_start_up_b34 1", hall), At("action Back_34.xml a_stop_up_b34 1", hall)) << mAll;
  const size_t fire = At("scene Back_6.xml", hall);
  ASSERT_LT(fire, mTrace.size()) << mAll;
  // The jump in marked the second key found: it floats from the start. (An
  // action's line follows the lines of the actions it ran.)
  const size_t first = At("action Back_6.xml B6_start_particle_effect_keys 1", fire);
  const size_t again = At("action Back_6.xml B6_start_particle_effect_keys 1", first + 1);
  const size_t called = At("action Back_6.xml B6_show_key_4 1", again);
  const size_t away = At("action Back_6.xml B6_stop_particle_effect_keys 1", called);
  const size_t hidden = At("action Back_6.xml B6_hide_keys 1", away);
  for (size_t step : {first, again, called, away, hidden}) EXPECT_LT(step, mTrace.size()) << mAll;
  const size_t camera = At("scene Back_19.xml", fire);
  EXPECT_LT(camera, At("action Back_19.xml B19_camera_movement 1", camera)) << mAll;
}

}  // namespace
