// The tutorial scenes: each opens its messages on the episode's actions and,
// while one is up, lets through only the actions of the object it talks
// about; the panel's item events close or step back their messages; the
// red-item message takes a press only after a second; the match carries the
// candle flame.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Interface/HintMenu.h"
#include "Levels/Level_1.h"
#include "Levels/Level_10_Hog.h"
#include "Levels/Level_2.h"
#include "Levels/Level_2_Hog.h"
#include "Levels/Level_37_Hog.h"
#include "Logic/SceneFactory.h"
#include "Regions/Region_1_1.h"
#include "Regions/Region_2_2.h"
#include "Scripts/ScriptTestSupport.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/StaticObject3D.h"

namespace {

using scripttest::CRecording;

// Each Text name here is a message that a step table or a test below may expect to be up. Play
// compares these names with the box's selected name, so renaming one here breaks the rows that
// name it.
const char kMessages[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<HintMenu>
  <MessageBox Name="Box" Section="k_hint">
    <Sprite Name="Frame0" Width="300" Height="200"/>
    <Label Name="Text" Z="20"/>
    <Button Name="BOk" X="-60" Z="-70" Width="80" Height="30"/>
  </MessageBox>
  <DefaultProperty ButtonOk="OK"/>
  <Text Name="HintKlik" Value="Click."/>
  <Text Name="HintDnevnik" Value="The journal."/>
  <Text Name="HintFind" Value="Find it."/>
  <Text Name="HintKeyPanel" Value="Take the key."/>
  <Text Name="HintKeyPush" Value="Use the key."/>
  <Text Name="HintHogScene" Value="A search."/>
  <Text Name="HintHogSpisok" Value="The list."/>
  <Text Name="HintRed" Value="Red items."/>
  <Text Name="HintNoj" Value="The knife."/>
  <Text Name="HintNojPush" Value="Use the knife."/>
  <Text Name="HintPredmPanel" Value="The weight."/>
  <Text Name="HintPredmPush" Value="Use the weight."/>
  <Text Name="HintMap" Value="The map."/>
</HintMenu>
)";

// One action and what the scene makes of it: its answer and the message up
// afterwards ("" for none).
struct SStep {
  // Passed to OnAction as a real run, that is, with 0 as the second argument.
  const wchar_t* action;
  // 1 lets the action through, 0 blocks it. The two tell nothing about whether a message opens:
  // a_hint_KeyPanel opens one and still answers 1.
  int answer;
  const wchar_t* open;
};

// Holds two message boxes, one for levels and one for close-ups, both made on the same core.
// Scenes borrow them through raw pointers, so a scene has to be gone before the fixture is.
class TutorialScenes : public scripttest::ScriptScene {
 protected:
  void SetUp() override {
    ScriptScene::SetUp();
    // The base SetUp has to run before this line, and the file has to exist before the loop below
    // loads it into both boxes.
    std::ofstream(mDir.Path() / "Messages.xml") << kMessages;
    mCore = std::make_unique<qvxgame::CGameCore>();
    for (auto* box : {&mLevelBox, &mRegionBox}) {
      *box = std::make_unique<CHintMenu>(mCore.get());
      ASSERT_TRUE((*box)->Load(L"Messages.xml"));
    }
    mHintMenu = mLevelBox.get();
    mRegionHintMenu = mRegionBox.get();
    // The height is saved because MessagesPointAtTheirPlaces changes it; TearDown puts it back so
    // that later tests don't inherit 960.
    mSavedHeight = mHeight2D;
    mHeight2D = 768.0f;
    // Tips have to be on for any message to open; the test with tips off sets this back to 0
    // before it makes its scenes.
    mCurrentUser.ShowTips = 1;
  }
  void TearDown() override {
    // The boxes die with the fixture's members, after TearDown, so the plain pointers to them are
    // cleared first.
    mHintMenu = mRegionHintMenu = nullptr;
    mHeight2D = mSavedHeight;
    ScriptScene::TearDown();
  }

  // A scene as the framework binds it: the level's or the close-up's box.
  template <class T>
  std::unique_ptr<CRecording<T>> Make(bool region) {
    // The caller owns the scene, while the box behind TutorialDialog stays with the fixture.
    // CRecording keeps the actions the scene runs in Ran, which the tests read back.
    auto scene = std::make_unique<CRecording<T>>();
    scene->TutorialDialog = region ? mRegionBox.get() : mLevelBox.get();
    return scene;
  }

  // Asks IsTutorialOpen first, so a name still held by a scene whose message is down reads as
  // empty.
  static std::wstring Open(const CBaseBack& scene) { return scene.IsTutorialOpen() ? scene.TutorialName : L""; }

  // Plays all the steps on one scene, so each row starts from the state the rows above it left.
  // Moving or removing a row can change what the later ones should expect.
  void Play(CBaseBack& scene, CHintMenu& box, const std::vector<SStep>& steps) {
    for (const SStep& s : steps) {
      // Copies the wide name character by character into a narrow string, which works because the
      // action names are plain ASCII. The trace tells which row failed.
      SCOPED_TRACE(std::string(s.action, s.action + wcslen(s.action)));
      EXPECT_EQ(scene.OnAction(s.action, 0), s.answer);
      EXPECT_EQ(Open(scene), s.open);
      // A test run is never blocked.
      EXPECT_EQ(scene.OnAction(L"mc_find_Apple", 1), 1);
      // The scene's name and the box's selection are kept apart, so both are checked. With no
      // message expected the box is left out, since its selection may be an old one.
      if (*s.open) EXPECT_EQ(box.GetSelectedName(), s.open);
    }
  }

  std::unique_ptr<qvxgame::CGameCore> mCore;
  std::unique_ptr<CHintMenu> mLevelBox, mRegionBox;
  float mSavedHeight = 0.0f;
};

// The first three messages block foreign actions, and each is closed by its own event: del_mouse,
// the journal button or del_find. Merely picking up or moving the clutch passes but leaves the
// message up. The last two let mc_find_Apple through, and HintKeyPush replaces HintKeyPanel
// without a close in between.
const std::vector<SStep> kRegion11 = {
    {L"a_hint_Klik", 0, L"HintKlik"},  // the opener is no action of the clutch
    {L"mc_find_Apple", 0, L"HintKlik"},
    {L"mc_TM_B1Klatch", 1, L"HintKlik"},
    {L"mm_mouse_B1Klatch", 1, L"HintKlik"},
    {L"del_mouse_B1Klatch", 1, L""},
    {L"mc_find_Apple", 1, L""},
    {L"a_hint_Dnevnik", 0, L"HintDnevnik"},
    {L"mc_TM_B1Klatch", 0, L"HintDnevnik"},
    {L"a_click_BDnevnik", 1, L""},  // closes before the block test
    {L"a_hint_Find", 0, L"HintFind"},
    {L"mc_TM_B1Klatch", 0, L"HintFind"},
    {L"mc_TF_B1KluchChemodana", 1, L"HintFind"},
    {L"del_find_B1KluchChemodana", 1, L""},
    {L"a_hint_KeyPanel", 1, L"HintKeyPanel"},  // ungated: the panel does the rest
    {L"mc_find_Apple", 1, L"HintKeyPanel"},
    {L"a_hint_KeyPush", 1, L"HintKeyPush"},
    {L"mc_find_Apple", 1, L"HintKeyPush"},
};

// a_go_back appears twice: blocked with 0 while the message is up, then let through with 1 once
// mc_hog_B2 has closed it. mc_TH_B2 passes but closes nothing.
const std::vector<SStep> kLevel2 = {
    {L"mc_find_Apple", 1, L""},
    {L"a_hint_HogScene", 0, L"HintHogScene"},
    {L"a_go_back", 0, L"HintHogScene"},
    {L"mc_TH_B2", 1, L"HintHogScene"},
    {L"mc_hog_B2", 1, L""},
    {L"a_go_back", 1, L""},
};

// The list message survives mc_hog_PlastikCard and goes only with del_THK_PlastikCard_03. The
// knife has a pair of messages: del_sfind_H2Noj steps from HintNoj to HintNojPush,
// a_rehint_panel_H2Noj steps back, and each lets through only its own area, mc_TSF or mc_TSP. The
// table ends with HintRed still up.
const std::vector<SStep> kLevel2Hog = {
    {L"a_back_start", 1, L""},
    {L"a_HintHogSpisok", 0, L"HintHogSpisok"},
    {L"mc_find_Apple", 0, L"HintHogSpisok"},
    {L"mc_THK_PlastikCard_03", 1, L"HintHogSpisok"},
    {L"mc_hog_PlastikCard", 1, L"HintHogSpisok"},
    {L"del_THK_PlastikCard_03", 1, L""},
    {L"a_HintNoj", 0, L"HintNoj"},
    {L"mc_TSP_H2Noj", 0, L"HintNoj"},  // the push area is not the find area
    {L"mc_TSF_H2Noj", 1, L"HintNoj"},
    {L"del_sfind_H2Noj", 1, L"HintNojPush"},
    {L"mc_TSF_H2Noj", 0, L"HintNojPush"},
    {L"a_rehint_panel_H2Noj", 0, L"HintNoj"},  // back to the first of the pair
    {L"del_sfind_H2Noj", 1, L"HintNojPush"},
    {L"mc_TSP_H2Noj", 1, L"HintNojPush"},
    {L"del_spush_H2Noj", 1, L""},
    {L"a_HintRed", 0, L"HintRed"},  // blocks everything until a press
    {L"mc_TSP_H2Noj", 0, L"HintRed"},
};

// The two messages gate in opposite ways. HintPredmPanel blocks just the H10R close-up and lets
// mc_find_Apple through; HintPredmPush blocks mc_find_Apple and lets the weight's own area
// through. The last row repeats the blocked mc_TR_H10R to show that closing the message frees it.
const std::vector<SStep> kLevel10Hog = {
    {L"a_HintPredmPanel", 1, L"HintPredmPanel"},
    {L"mc_TR_H10R", 0, L"HintPredmPanel"},  // the close-up stays shut
    {L"mc_region_H10R", 0, L"HintPredmPanel"},
    {L"mc_find_Apple", 1, L"HintPredmPanel"},
    {L"a_on_cursor_H10Girka", 0, L"HintPredmPush"},
    {L"mc_find_Apple", 0, L"HintPredmPush"},
    {L"mc_THP_H10Girka", 1, L"HintPredmPush"},
    {L"a_rehint_panel_H10Girka", 1, L"HintPredmPanel"},
    {L"a_on_cursor_H10Girka", 0, L"HintPredmPush"},
    {L"del_hpush_H10Girka", 1, L""},
    {L"mc_TR_H10R", 1, L""},
};

const std::vector<SStep> kRegion22 = {
    {L"mc_find_Apple", 1, L""}, {L"a_hint_Map", 0, L"HintMap"}, {L"mc_find_Apple", 0, L"HintMap"},
    {L"a_click_BMap", 1, L""},  {L"mc_find_Apple", 1, L""},
};

// The file names mix upper and lower case, so the lookup has to ignore case. A factory that
// returned null would fail here too, because dynamic_cast of a null pointer gives null.
TEST(TutorialFactory, EachTutorialSceneFileMakesItsClass) {
  std::unique_ptr<CBaseLevel> l2(CreateLevel(L"back_2.xml")), hog2(CreateLevel(L"Back_2_Hog.xml")),
      hog10(CreateLevel(L"Back_10_Hog.xml")), hog37(CreateLevel(L"BACK_37_HOG.XML"));
  EXPECT_NE(dynamic_cast<CLevel_2*>(l2.get()), nullptr);
  EXPECT_NE(dynamic_cast<CLevel_2_Hog*>(hog2.get()), nullptr);
  EXPECT_NE(dynamic_cast<CLevel_10_Hog*>(hog10.get()), nullptr);
  EXPECT_NE(dynamic_cast<CLevel_37_Hog*>(hog37.get()), nullptr);
  std::unique_ptr<CBaseRegion> r11(CreateRegion(L"Back_1_reg_1.xml")), r22(CreateRegion(L"back_2_1_reg_2.xml"));
  EXPECT_NE(dynamic_cast<CRegion_1_1*>(r11.get()), nullptr);
  EXPECT_NE(dynamic_cast<CRegion_2_2*>(r22.get()), nullptr);
}

// Every block makes a new scene, but the boxes are shared. kRegion11 ends with HintKeyPush up, and
// CRegion_2_2 then plays on that same region box, so a new scene has to show its own message
// whatever was shown before.
TEST_F(TutorialScenes, EachSceneGatesItsMessagesInOrder) {
  {
    SCOPED_TRACE("CRegion_1_1");
    Play(*Make<CRegion_1_1>(true), *mRegionBox, kRegion11);
  }
  {
    SCOPED_TRACE("CLevel_2");
    auto level = Make<CLevel_2>(false);
    Play(*level, *mLevelBox, kLevel2);
    // Ran holds what the scene itself started, not the actions Play handed to OnAction. Closing
    // the message is therefore expected to run this one action, once over the whole table.
    EXPECT_EQ(level->Ran, (std::vector<std::wstring>{L"a_hint_HogScene_done"}));
  }
  {
    SCOPED_TRACE("CLevel_2_Hog");
    Play(*Make<CLevel_2_Hog>(false), *mLevelBox, kLevel2Hog);
  }
  {
    SCOPED_TRACE("CLevel_10_Hog");
    Play(*Make<CLevel_10_Hog>(false), *mLevelBox, kLevel10Hog);
  }
  {
    SCOPED_TRACE("CRegion_2_2");
    Play(*Make<CRegion_2_2>(true), *mRegionBox, kRegion22);
  }
}

// Replays the same tables but uses only their action column: with ShowTips at 0 each action
// answers 1 and no row opens a message, whatever the table says.
TEST_F(TutorialScenes, WithTipsOffNoMessageOpensAndNothingIsBlocked) {
  mCurrentUser.ShowTips = 0;
  // Make returns a different type for each scene class; std::function turns them all into a
  // CBaseBack pointer, so one loop can drive them.
  const std::pair<std::function<std::unique_ptr<CBaseBack>()>, const std::vector<SStep>*> scenes[] = {
      {[&] { return Make<CRegion_1_1>(true); }, &kRegion11},
      {[&] { return Make<CLevel_2>(false); }, &kLevel2},
      {[&] { return Make<CLevel_2_Hog>(false); }, &kLevel2Hog},
      {[&] { return Make<CLevel_10_Hog>(false); }, &kLevel10Hog},
      {[&] { return Make<CRegion_2_2>(true); }, &kRegion22},
  };
  for (const auto& [make, steps] : scenes) {
    auto scene = make();
    for (const SStep& s : *steps) {
      EXPECT_EQ(scene->OnAction(s.action, 0), 1) << std::wstring(s.action);
      EXPECT_FALSE(scene->IsTutorialOpen()) << std::wstring(s.action);
    }
    EXPECT_TRUE(scene->TutorialName.empty());
  }
  // Looks at the boxes as well, since a message queued there without the scene holding its name
  // would slip past the checks above.
  EXPECT_TRUE(mLevelBox->GetQueue().empty());
  EXPECT_TRUE(mRegionBox->GetQueue().empty());
}

// Where each message points and on which side its box stands; targets near
// the panel line move down on a taller interface.
TEST_F(TutorialScenes, MessagesPointAtTheirPlaces) {
  struct SCase {
    std::function<std::unique_ptr<CBaseBack>()> make;
    CHintMenu* box;
    const wchar_t* opener;
    // Targets near the panel line drop by half the added height: (960 - 768) / 2 = 96, so -270
    // becomes -366 and -330 becomes -426. Targets higher up, such as z = 210, stay put, and x is
    // the same at both heights.
    float x, z, zTall;  // zTall: with a 960-unit interface
    int side, vertical;
  };
  const SCase cases[] = {
      {[&] { return Make<CRegion_1_1>(true); }, mRegionBox.get(), L"a_hint_Klik", -120, 210, 210, 0, 0},
      {[&] { return Make<CRegion_1_1>(true); }, mRegionBox.get(), L"a_hint_Dnevnik", -380, -270, -366, 0, 8},
      {[&] { return Make<CRegion_1_1>(true); }, mRegionBox.get(), L"a_hint_Find", -120, 210, 210, 0, 0},
      {[&] { return Make<CLevel_2>(false); }, mLevelBox.get(), L"a_hint_HogScene", -90, 10, 10, 0, 8},
      {[&] { return Make<CLevel_2_Hog>(false); }, mLevelBox.get(), L"a_HintHogSpisok", -270, 270, 270, 0, 0},
      {[&] { return Make<CLevel_2_Hog>(false); }, mLevelBox.get(), L"a_HintRed", -215, -330, -426, 0, 8},
      {[&] { return Make<CLevel_2_Hog>(false); }, mLevelBox.get(), L"a_HintNoj", -260, 90, 90, 0, 0},
      {[&] { return Make<CRegion_2_2>(true); }, mRegionBox.get(), L"a_hint_Map", 400, -250, -346, 2, 8},
  };
  for (float height : {768.0f, 960.0f})
    for (const SCase& c : cases) {
      SCOPED_TRACE(std::string(c.opener, c.opener + wcslen(c.opener)) + " " + std::to_string(height));
      // Set before the scene is made and its message opened, so the target is worked out with this
      // height.
      mHeight2D = height;
      auto scene = c.make();
      scene->OnAction(c.opener, 0);
      // Has to stop the test, as front() on an empty queue is undefined.
      ASSERT_FALSE(c.box->GetQueue().empty());
      const auto& shown = c.box->GetQueue().front();
      EXPECT_FLOAT_EQ(shown.Target.x, c.x);
      // Comparing floats with == is exact here because height is a copy of the same literal.
      EXPECT_FLOAT_EQ(shown.Target.z, height == 768.0f ? c.z : c.zTall);
      EXPECT_EQ(shown.Side, c.side);
      EXPECT_EQ(shown.Vertical, c.vertical);
      // Takes this message down so that the next case, which may use the same box, finds its own
      // at the front. It comes last because shown refers to the queued entry.
      c.box->Close(1, 0.0f);
    }
}

// a_end_hint_red_hog2 serves as the sign that the message was closed by a press: it has to stay at
// 0 through the early press and reach exactly 1 after the late one.
TEST_F(TutorialScenes, TheRedMessageTakesAPressOnlyAfterASecond) {
  auto level = Make<CLevel_2_Hog>(false);
  level->OnAction(L"a_HintRed", 0);
  ASSERT_EQ(Open(*level), L"HintRed");
  // A press in the first second is held back.
  Frames(*level, 30);
  PressLeft();
  Frame(*level);
  ReleaseLeft();
  Frame(*level);
  EXPECT_EQ(Open(*level), L"HintRed");
  EXPECT_EQ(level->Count(L"a_end_hint_red_hog2"), 0);
  // With the 30 frames before the early press and the two around it, these 40 take the message
  // past its second.
  Frames(*level, 40);
  EXPECT_EQ(Open(*level), L"HintRed") << "waiting alone closes nothing";
  // After it, a press closes it without the mouse moving.
  PressLeft();
  Frame(*level);
  EXPECT_EQ(Open(*level), L"");
  EXPECT_EQ(level->Count(L"a_end_hint_red_hog2"), 1);
  ReleaseLeft();
  Frames(*level, 5);
  // Releasing the button and running on must not fire the closing action a second time.
  EXPECT_EQ(level->Count(L"a_end_hint_red_hog2"), 1);
  // A new red message starts its second again.
  level->OnAction(L"a_HintRed", 0);
  // If the timer kept its old value, the new message would already count as a second old and the
  // next press would close it at once.
  EXPECT_FLOAT_EQ(level->RedHintTimer, 0.0f);
}

// The panel takes an item off the cursor: the scene's hook runs before the
// panel's own action.
TEST_F(TutorialScenes, AClearedItemClosesOrStepsBackItsMessage) {
  using Outcome = std::pair<std::vector<std::wstring>, std::wstring>;  // actions run, message up after
  // The first parameter only tells the compiler which scene class T is; its value is never used,
  // so the callers pass null pointers. Each call builds its own scene, and the returned Outcome
  // holds copies that outlive it.
  auto clear = [&]<class T>(T*, bool region, std::vector<const wchar_t*> openers, const wchar_t* item) {
    auto scene = Make<T>(region);
    for (const wchar_t* opener : openers) scene->OnAction(opener, 0);
    // Drops whatever the openers ran, so the outcome lists only what the hook itself started.
    scene->Ran.clear();
    scene->OnPanelItemCleared(item);
    return Outcome(scene->Ran, Open(*scene));
  };
  CRegion_1_1* region11 = nullptr;
  CLevel_2_Hog* hog2 = nullptr;
  CLevel_10_Hog* hog10 = nullptr;
  struct SCase {
    const char* what;
    Outcome got, expected;
  };
  // The clear calls all run while this table is being built; the loop below only compares. The
  // hook acts when both the item and the current message fit: the name is matched with its case,
  // and an item cleared too early or too late runs nothing. The weight runs its return action yet
  // leaves HintPredmPush up.
  const SCase cases[] = {
      {"key",
       clear(region11, true, {L"a_hint_KeyPanel", L"a_hint_KeyPush"}, L"B1KluchChemodana"),
       {{L"a_clear_Key_from_cursor"}, L""}},
      {"other item", clear(region11, true, {L"a_hint_KeyPanel", L"a_hint_KeyPush"}, L"H2Noj"), {{}, L"HintKeyPush"}},
      {"key before its message",
       clear(region11, true, {L"a_hint_KeyPanel"}, L"B1KluchChemodana"),
       {{}, L"HintKeyPanel"}},
      {"knife", clear(hog2, false, {L"a_HintNoj"}, L"H2Noj"), {{L"a_clear_Noj_from_cursor"}, L""}},
      {"knife by another case", clear(hog2, false, {L"a_HintNoj"}, L"h2noj"), {{}, L"HintNoj"}},
      {"knife while it is being used",
       clear(hog2, false, {L"a_HintNoj", L"del_sfind_H2Noj"}, L"H2Noj"),
       {{}, L"HintNojPush"}},
      {"weight",
       clear(hog10, false, {L"a_HintPredmPanel", L"a_on_cursor_H10Girka"}, L"H10Girka"),
       {{L"a_return_hfind_H10Girka_testing2"}, L"HintPredmPush"}},
      {"weight too early", clear(hog10, false, {L"a_HintPredmPanel"}, L"H10Girka"), {{}, L"HintPredmPanel"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got.first, c.expected.first);
    EXPECT_EQ(c.got.second, c.expected.second);
  }
}

TEST_F(TutorialScenes, TheKeyHookActsOnlyWhileItsMessageIsCurrent) {
  auto region = Make<CRegion_1_1>(true);
  region->OnAction(L"a_hint_KeyPush", 0);
  region->OnPanelItemCleared(L"B1KluchChemodana");
  EXPECT_FALSE(region->IsTutorialOpen());
  // Closing the tutorial mode forgets its name: a later clear does nothing.
  region->OnPanelItemCleared(L"B1KluchChemodana");
  // Two clears but one run: the second found no current message.
  EXPECT_EQ(region->Count(L"a_clear_Key_from_cursor"), 1);
  // Without the close-up's box the hook does nothing either.
  region->OnAction(L"a_hint_KeyPush", 0);
  // Only the shared pointer goes. The scene still has the box in TutorialDialog, which is why its
  // message is still up at the end.
  mRegionHintMenu = nullptr;
  region->OnPanelItemCleared(L"B1KluchChemodana");
  EXPECT_EQ(region->Count(L"a_clear_Key_from_cursor"), 1);
  EXPECT_TRUE(region->IsTutorialOpen());
}

TEST_F(TutorialScenes, AnotherModeInFrontHoldsTheGateBack) {
  auto level = Make<CLevel_2>(false);
  // Pushed before the message opens, so the magnifier is already in front when the tutorial mode
  // arrives. The name is still set, yet the foreign action gets 1, whereas in kLevel2 the same
  // message answers a_go_back with 0.
  level->PushMode(SM_MAGNIFIER, 0);
  level->OnAction(L"a_hint_HogScene", 0);
  EXPECT_EQ(level->TutorialName, L"HintHogScene");
  EXPECT_EQ(level->OnAction(L"mc_find_Apple", 0), 1) << "mode 12 waits behind the front mode";
}

// The match carries the candle flame once it is lit.
class MatchScene : public scripttest::ScriptScene {};

TEST_F(MatchScene, TheFlameRidesOnTheMatchUntilItIsPutBack) {
  auto level = Load<CLevel_37_Hog>(
      "Back_37_Hog.xml",
      {{"SF_H37Spichka", "", 100, -50}, {"O_OgonSvechi_01", "", -200, 0}, {"A_PuhLetaet_01", "", 0, 0}});
  // Match and Flame are looked up by Start, so they are checked for null before the test goes
  // through them.
  Start(*level);
  ASSERT_NE(level->Match, nullptr);
  ASSERT_NE(level->Flame, nullptr);
  EXPECT_FALSE(level->Following);
  Frame(*level);
  EXPECT_FLOAT_EQ(level->Flame->GetPosition3D().x, -200.0f) << "not lit yet";

  level->OnAction(L"a_spisha_hog37", 0);
  EXPECT_TRUE(level->Following);
  // The flame follows in the next frame, not at the move, and keeps an offset of 5 in x and 13 in
  // z: from a match at (30, 40) it goes to (35, 53).
  level->Match->SetPosition3D(qvxmath::Vec3(30, 1, 40));
  Frame(*level);
  EXPECT_FLOAT_EQ(level->Flame->GetPosition3D().x, 35.0f);
  EXPECT_FLOAT_EQ(level->Flame->GetPosition3D().z, 53.0f);

  EXPECT_EQ(level->OnAction(L"a_close_spicha_hog37", 0), 1);
  EXPECT_FALSE(level->Following);
  EXPECT_EQ(level->Flame->GetVisible(), 0);
  EXPECT_EQ(level->Count(L"A_Hog37_spicka_na_meste"), 1);
  // A flame still carried would land at x = -30 + 5 = -25, so staying at 35 proves that it was let
  // go.
  level->Match->SetPosition3D(qvxmath::Vec3(-30, 1, -40));
  Frame(*level);
  EXPECT_FLOAT_EQ(level->Flame->GetPosition3D().x, 35.0f) << "no longer carried";
}

TEST_F(MatchScene, ALitLampForgetsTheFlameUntilTheNextStart) {
  auto level =
      Load<CLevel_37_Hog>("Back_37_Hog.xml", {{"SF_H37Spichka", "", 100, -50}, {"O_OgonSvechi_01", "", -200, 0}});
  Start(*level);
  // The flag is set after Start, so the scene has to read it when the match is lit and not just
  // when it starts.
  SetFlag(L"find", L"H37_Spicka_lampada", 1);
  // Keeps the object reachable after the scene nulls its own pointer; the object itself stays
  // loaded and can still be asked whether it is visible.
  auto* flame = level->Flame;
  ASSERT_NE(flame, nullptr);
  level->OnAction(L"a_spisha_hog37", 0);
  EXPECT_FALSE(level->Following);
  EXPECT_EQ(level->Flame, nullptr);
  EXPECT_EQ(flame->GetVisible(), 0);
  // The skip does nothing of its own; the flame stays forgotten.
  EXPECT_EQ(level->OnAction(L"a_skip", 0), 1);
  EXPECT_EQ(level->Flame, nullptr);
  // The flag is still set here, and Start finds the flame all the same: only lighting the match
  // makes the scene forget it.
  Start(*level);
  EXPECT_EQ(level->Flame, flame);
}

}  // namespace
