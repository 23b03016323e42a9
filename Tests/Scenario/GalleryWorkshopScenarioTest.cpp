// The sixth hall's workshop with its map close-up, and the seventh hall's
// lift, played through the real game. In the workshop (tips on) the
// messages walk the player from the panel's weight to the scales and, in
// the map close-up, to the panel's map button; the trace shows the
// messages in order and the clicks their gates hold back. In the lift the
// panel's hint (charged in three seconds with the developer switch) is
// sent from each closed door to the button that opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GalleryJourney.h"

namespace {

namespace fs = std::filesystem;
const fs::path kDemo = KEST_BINARY_DIR "/demo";

class GalleryWorkshop : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    sScreen = new wire::CScreen(wire::ProbeScreen(kDemo.string()));
    sCheatDir = new testsupport::CTempDir("gallery-workshop");
    fs::copy(kDemo, sCheatDir->Path() / "demo", fs::copy_options::recursive);
    testsupport::WriteFile(sCheatDir->Path() / "demo" / "DataLoc" / "CheatOn", "");
  }
  static void TearDownTestSuite() {
    delete sScreen;
    sScreen = nullptr;
    delete sCheatDir;
    sCheatDir = nullptr;
  }
  // Plays the journal from the first hall, with tips on or off, and reads
  // the trace and the profile.
  void Play(const std::string& inGallery, bool tips, bool developer = false) {
    ASSERT_TRUE(sScreen->Valid());
    mGame = std::make_unique<testsupport::CGameSession>(developer ? sCheatDir->Path() / "demo" : kDemo);
    wire::PrepareBonusPlayer(*mGame);
    if (tips) {
      CUserManager users(mGame->UserDataFolder().wstring());
      users.Load();
      SUserInfo nora;
      ASSERT_GE(users.Find(L"Nora", nora), 0);
      nora.ShowTips = 1;
      users.Save(nora);
    }
    testsupport::SGameRun run =
        mGame->Run(wire::IntoGallery(*sScreen) + inGallery + "frames 10\nclose\nframes 30\n", 300);
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    mTrace = mGame->TraceLines();
    mAll = wire::TraceText(mTrace);
    for (const auto& e : wire::UnexpectedErrors(testsupport::LogEntries(mGame->ReadUserFile("log.html"))))
      ADD_FAILURE() << e;
    ASSERT_TRUE(wire::FindProfile(*mGame, L"Nora", mNora));
  }
  size_t At(const std::string& line, size_t from = 0) const { return wire::TraceIndex(mTrace, line, from); }
  bool Has(const std::string& line, size_t from = 0) const { return At(line, from) < mTrace.size(); }
  int Flag(const wchar_t* name) const { return wire::TaskState(mNora, L"find", name); }

  // The panel sits lower by half of the layout's height above 768.
  static float PanelZ(float z) { return z - (std::min(sScreen->LayoutHeight(), 960.0f) - 768.0f) / 2.0f; }
  // A press on a place of the panel, the cursor resting there first.
  static std::string PressPanel(float x, float z, const std::string& button = "left", double seconds = 1.0) {
    const std::string click = sScreen->ClickScene(x, PanelZ(z));  // "click X Y\n"
    const std::string at = click.substr(6, click.size() - 7);
    return "move " + at + "\nframes 20\nclick " + at + " " + button + "\nwait " + std::to_string(seconds) + "\n";
  }

  static wire::CScreen* sScreen;
  static testsupport::CTempDir* sCheatDir;
  std::unique_ptr<testsupport::CGameSession> mGame;
  std::vector<std::string> mTrace;
  std::string mAll;
  SUserInfo mNora;
};

wire::CScreen* GalleryWorkshop::sScreen = nullptr;
testsupport::CTempDir* GalleryWorkshop::sCheatDir = nullptr;

// The weight's first slot on the panel's hidden-object list, the panel's
// map button.
constexpr float kWeightX = -252.0f, kWeightZ = -342.0f;
constexpr float kMapX = -350.0f, kMapZ = -310.0f;

// The workshop with tips on: the map is held back while the first message
// points at the panel; taking the weight moves the message to the scales,
// dropping it back brings the first one again, and set on the scales it
// ends them. In the map close-up its message holds every click back until
// the panel's map button is pressed.
TEST_F(GalleryWorkshop, TheWeightAndTheMapMessagesGateTheirClicks) {
  std::string j = wire::FromFirstHallTo(6) + wire::ClickObject("TPO_Back_10_Hog", wire::kGalleryTravelSeconds);
  j += "wait 0.5\n" + wire::ClickObject("TR_H10R", 1.0);  // held back: the message talks about the panel
  j += PressPanel(kWeightX, kWeightZ);                    // the weight onto the cursor
  j += PressPanel(0.0f, 100.0f, "right");                 // and back to the panel
  j += PressPanel(kWeightX, kWeightZ);
  j += wire::ClickObject("THP_H10Girka", 1.0);                                         // set on the scales
  j += wire::ClickObject("TR_H10R", 2.0);                                              // the map close-up opens
  j += wire::ClickObject("TM_R2Chart", 0.5);                                           // held back until the map button
  j += PressPanel(kMapX, kMapZ, "left", 1.5) + PressPanel(kMapX, kMapZ, "left", 1.5);  // the map, open and shut
  j += wire::ClickObject("TM_R2Chart", 0.5);
  j += sScreen->ClickScene(370.0f, 320.0f) + "wait 1.5\n";  // the close-up frame's close button
  ASSERT_NO_FATAL_FAILURE(Play(j, true));

  const size_t shop = At("scene Back_10_Hog.xml");
  ASSERT_LT(shop, mTrace.size()) << mAll;
  const size_t panel = At("action Back_10_Hog.xml a_HintPredmPanel 1", shop);
  const size_t heldBack = At("action Back_10_Hog.xml mm_TR_H10R 0", panel);
  // The action that moves the message on is itself judged by the message it
  // opened (it is no action of the scales), so it answers 0.
  const size_t taken = At("action Back_10_Hog.xml a_on_cursor_H10Girka 0", heldBack);
  const size_t dropped = At("action Back_10_Hog.xml a_rehint_panel_H10Girka 1", taken);
  const size_t again = At("action Back_10_Hog.xml a_on_cursor_H10Girka 0", dropped);
  const size_t used = At("action Back_10_Hog.xml del_hpush_H10Girka 1", again);
  const size_t opened = At("action Back_10_Hog.xml mc_region_H10R 1", used);
  for (size_t step : {panel, heldBack, taken, dropped, again, used, opened}) EXPECT_LT(step, mTrace.size()) << mAll;
  EXPECT_EQ(Flag(L"Back_10_HogCompleted"), SADANIE_OPEN);
  // The weight used up, its first message does not come back.
  EXPECT_EQ(wire::TraceWith(mTrace, "action Back_10_Hog.xml a_rehint_panel_H10Girka").size(), 1u) << mAll;

  const size_t map = At("action Back_2_1_reg_2.xml a_hint_Map 0", opened);
  const size_t mapHeld = At("action Back_2_1_reg_2.xml mc_empty 0", map);
  const size_t mapFree = At("action Back_2_1_reg_2.xml mc_empty 1", mapHeld);
  for (size_t step : {map, mapHeld, mapFree}) EXPECT_LT(step, mTrace.size()) << mAll;
  EXPECT_EQ(Flag(L"Back_2_1_reg_2Completed"), SADANIE_OPEN);
  const auto shown = wire::TraceWith(mTrace, "tutorial ");
  EXPECT_EQ(shown, (std::vector<std::string>{"tutorial HintPredmPanel", "tutorial HintPredmPush",
                                             "tutorial HintPredmPanel", "tutorial HintPredmPush", "tutorial HintMap"}))
      << mAll;
}

// With tips off nothing is held back: the map opens at once.
TEST_F(GalleryWorkshop, WithTipsOffTheMapOpensAtOnce) {
  std::string j = wire::FromFirstHallTo(6) + wire::ClickObject("TPO_Back_10_Hog", wire::kGalleryTravelSeconds);
  j += "wait 0.5\n" + wire::ClickObject("TR_H10R", 2.0) + wire::ClickObject("TM_R2Chart", 0.5);
  ASSERT_NO_FATAL_FAILURE(Play(j, false));
  EXPECT_TRUE(Has("action Back_10_Hog.xml mc_region_H10R 1")) << mAll;
  EXPECT_TRUE(Has("action Back_2_1_reg_2.xml mc_empty 1")) << mAll;
  EXPECT_TRUE(wire::TraceWith(mTrace, "tutorial ").empty()) << mAll;
}

// The lift's hint after the panel's own: while the eighth floor's door is
// closed it points at the up button; once the ride up has opened it, at
// the down button for the closed fourth floor's door; once both are open,
// at that door itself.
TEST_F(GalleryWorkshop, TheLiftsHintAtAClosedDoorPointsAtItsButton) {
  const std::string hint = "wait 3.5\n" + sScreen->ClickScene(430.0f, PanelZ(-340.0f)) + "wait 0.5\n";
  std::string j = wire::FromFirstHallTo(7) + wire::ClickObject("TPO_Back_7", wire::kGalleryTravelSeconds);
  j += hint + wire::ClickObject("T_KnopkaPush1", 2.5) + hint + wire::ClickObject("T_KnopkaPush2", 2.5) + hint;
  ASSERT_NO_FATAL_FAILURE(Play(j, false, true));
  const size_t lift = At("scene Back_7.xml");
  ASSERT_LT(lift, mTrace.size()) << mAll;
  // Where each press of the hint ended: the hint line just before the
  // scripts' hint action reports.
  std::vector<std::string> pointed;
  for (size_t i = lift; i < mTrace.size(); ++i) {
    if (mTrace[i] != "action Back_7.xml a_click_hint 1") continue;
    ASSERT_GT(i, 0u);
    pointed.push_back(mTrace[i - 1]);
  }
  EXPECT_EQ(pointed, (std::vector<std::string>{"hint Back_7.xml S_KnopkaPush1", "hint Back_7.xml S_KnopkaPush2",
                                               "hint Back_7.xml PO_B7Back4"}))
      << mAll;
  EXPECT_EQ(wire::TaskState(mNora, L"portal", L"B7Back8"), SADANIE_OPEN);
  EXPECT_EQ(wire::TaskState(mNora, L"portal", L"B7Back4"), SADANIE_OPEN);
}

}  // namespace
