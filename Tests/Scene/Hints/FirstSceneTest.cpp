// The story's first scene: the difficulty offer shortly after each start for
// a profile that has not chosen, and the tutorial messages that let only
// their own object's actions through while they are up.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Interface/HintMenu.h"
#include "Interface/SelectDifficultyMenu.h"
#include "Levels/Level_1.h"
#include "Logic/SceneFactory.h"
#include "Logic/UserInfo.h"
#include "Support/TestSupport.h"
#include "qvxcore/GltfReader.h"
#include "qvxgame/GameCore.h"

namespace {

// SetUp writes this as Messages.xml for the box to load. The Text names are what the tests compare
// with TutorialName and GetSelectedName, so renaming an entry here breaks those checks.
const char kMessages[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<HintMenu>
  <MessageBox Name="Box" Section="k_hint">
    <Sprite Name="Frame0" Width="300" Height="200"/>
    <Label Name="Title" Z="80"/>
    <Label Name="Text" Z="20"/>
    <Button Name="BOk" X="-60" Z="-70" Width="80" Height="30"/>
  </MessageBox>
  <DefaultProperty ButtonOk="OK" SoundOpen="" SoundClose=""/>
  <Text Name="HintDialog_Tutorial" Title="The man" Value="Take his magnifier."/>
  <Text Name="HintDoor" Title="The door" Value="Open the door."/>
  <Text Name="HintRegion" Title="A close look" Value="Look closer here."/>
  <Text Name="HintHint" Title="Hints" Value="Use the hint."/>
</HintMenu>
)";

// Visible is 0 because Offered() reads visibility as the offer; a form that started visible would
// look offered before the timer had run.
const char kChoice[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Form Name="SelectDifficultyMenu" Visible="0" Width="500" Height="260">
  <Button Name="BCasual" Command="BCasualClick" X="-110" Z="-60" Width="180" Height="50" Text="Casual"/>
  <Button Name="BExpert" Command="BExpertClick" X="110" Z="-60" Width="180" Height="50" Text="Expert"/>
</Form>
)";

// Records the actions the scene runs of its own accord.
class CRecordingLevel : public CLevel_1 {
 public:
  // Names are kept whatever the mode, test runs included, and the base class still does the work
  // and gives the answer.
  int RunAction(const std::wstring& name, int mode, const SActionStep* filter, int mask) override {
    // The name goes in before the base runs, so an action that starts another one stands ahead of
    // it in the list.
    ran.push_back(name);
    return CLevel_1::RunAction(name, mode, filter, mask);
  }
  std::vector<std::wstring> ran;
};

// The scene talks to its surroundings through globals: the hint menu, the difficulty form and the
// current user. SetUp points them at objects of this test and TearDown takes them back, so no
// state passes from one test to the next. A test sends actions and frame times to mLevel and then
// looks at the form, the box or the recorded names.
class FirstScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temporary stream closes at the end of its statement, so the text is on disk before Load
    // reads it. The bare file names work because mCwd has made the temporary directory the current
    // one.
    std::ofstream(mDir.Path() / "Messages.xml") << kMessages;
    std::ofstream(mDir.Path() / "Choice.xml") << kChoice;
    mCore = std::make_unique<qvxgame::CGameCore>();
    mBox = std::make_unique<CHintMenu>(mCore.get());
    ASSERT_TRUE(mBox->Load(L"Messages.xml"));
    mHintMenu = mBox.get();
    // The global is the sole owner of this form, so TearDown has to delete it, unlike the box,
    // which mBox owns.
    mSelectDifficultyMenu = new CSelectDifficultyMenu(mCore.get(), nullptr);
    ASSERT_GE(mSelectDifficultyMenu->Load(L"Choice.xml", 9), 0);
    mCurrentUser = SUserInfo();
    // The messages open only with tips on; WithTipsOffNoMessageOpensAndNothingIsBlocked covers the
    // other setting.
    mCurrentUser.ShowTips = 1;
    mLevel.TutorialDialog = mBox.get();
  }
  void TearDown() override {
    delete mSelectDifficultyMenu, mSelectDifficultyMenu = nullptr;
    // TearDown runs before the members are destroyed, so the global is cleared while mBox still
    // lives and is never left pointing at a dead box.
    mHintMenu = nullptr;
    mCurrentUser = SUserInfo();
    qvxcore::ClearGltfCache();
  }
  bool Offered() const { return mSelectDifficultyMenu->GetVisible() != 0; }
  // Hides the form again, as a choice would once its closing has ended.
  void Dismiss() { mSelectDifficultyMenu->SetVisible(0); }

  // Members are destroyed in reverse order: the level goes before the box, the box before the
  // core, and the directory guard before the directory it stands in.
  testsupport::CTempDir mDir{"first_scene"};
  testsupport::CCurrentDirGuard mCwd{mDir.Path()};
  std::unique_ptr<qvxgame::CGameCore> mCore;
  std::unique_ptr<CHintMenu> mBox;
  CRecordingLevel mLevel;
};

TEST(FirstSceneFactory, TheFirstSceneFileMakesItsOwnClass) {
  // The second spelling shows that the factory matches the file name without regard to case.
  for (const wchar_t* file : {L"Back_1.xml", L"BACK_1.XML"}) {
    std::unique_ptr<CBaseLevel> level(CreateLevel(file));
    EXPECT_NE(dynamic_cast<CLevel_1*>(level.get()), nullptr) << std::wstring(file);
  }
  // A dynamic_cast of null gives null, so this holds whether the factory makes another class for
  // the name or nothing at all.
  std::unique_ptr<CBaseLevel> other(CreateLevel(L"Back_Garden.xml"));
  EXPECT_EQ(dynamic_cast<CLevel_1*>(other.get()), nullptr);
}

TEST_F(FirstScene, TheOfferComesOnceOnTheFirstFrameAfterATenthOfASecond) {
  mLevel.OnAction(L"a_back_start", 0);
  // The first two frames add up to 0.09 s, just short of the tenth; the third brings the sum to
  // 0.11 s and the offer appears.
  mLevel.OnUpdate(0.05f, nullptr);
  mLevel.OnUpdate(0.04f, nullptr);
  EXPECT_FALSE(Offered());
  mLevel.OnUpdate(0.02f, nullptr);
  EXPECT_TRUE(Offered());
  Dismiss();
  // Played on without a choice, this start makes no second offer.
  for (int i = 0; i < 600; ++i) mLevel.OnUpdate(1.0f / 60.0f, nullptr);
  EXPECT_FALSE(Offered());
  // Since the start 0.11 + 600/60 = 10.11 s have passed, so a value of exactly 10 shows that the
  // timer does not simply go on adding up frame times.
  EXPECT_FLOAT_EQ(mLevel.StartTimer, 10.0f);
  // The next start offers again while no difficulty is chosen.
  mLevel.OnAction(L"a_back_start", 0);
  mLevel.OnUpdate(0.2f, nullptr);
  EXPECT_TRUE(Offered());
}

TEST_F(FirstScene, AProfileWithADifficultyIsNotAsked) {
  for (int difficulty : {DIFFICULTY_CASUAL, DIFFICULTY_EXPERT}) {
    mCurrentUser.Difficulty = difficulty;
    mLevel.OnAction(L"a_back_start", 0);
    // Thirty frames are half a second, five times the delay after which an undecided profile gets
    // the offer.
    for (int i = 0; i < 30; ++i) mLevel.OnUpdate(1.0f / 60.0f, nullptr);
    EXPECT_FALSE(Offered()) << difficulty;
  }
}

TEST_F(FirstScene, TheChoiceSetsDifficultyAndTips) {
  struct SCase {
    const wchar_t* command;
    // tipsBefore is the opposite of the expected tips in both rows, so a handler that left
    // ShowTips alone would fail.
    int tipsBefore, difficulty, tips;
  } cases[] = {
      {L"BCasualClick", 0, DIFFICULTY_CASUAL, 1},
      {L"BExpertClick", 1, DIFFICULTY_EXPERT, 0},
  };
  for (const SCase& c : cases) {
    // The difficulty chosen in the previous row would suppress the offer, so each row starts from
    // a fresh profile.
    mCurrentUser = SUserInfo();
    mCurrentUser.ShowTips = c.tipsBefore;
    mLevel.OnAction(L"a_back_start", 0);
    mLevel.OnUpdate(0.2f, nullptr);
    ASSERT_TRUE(Offered());
    if (std::wstring(c.command) == L"BCasualClick")
      CSelectDifficultyMenu::CmdCasual(nullptr, 0);
    else
      CSelectDifficultyMenu::CmdExpert(nullptr, 0);
    EXPECT_EQ(mCurrentUser.Difficulty, c.difficulty) << std::wstring(c.command);
    EXPECT_EQ(mCurrentUser.ShowTips, c.tips) << std::wstring(c.command);
    // The form hides only when its closing animation has ended. The loop stops after four updates,
    // so an animation that never ends fails the next check instead of hanging the test.
    for (int i = 0; i < 4 && mSelectDifficultyMenu->IsAnimating(); ++i) mSelectDifficultyMenu->UpdateAnimation(10.0f);
    EXPECT_FALSE(Offered());
    mLevel.OnAction(L"a_back_start", 0);
    mLevel.OnUpdate(0.2f, nullptr);
    EXPECT_FALSE(Offered()) << "a chosen difficulty is not asked again";
  }
}

// Each gated message: opened by its action, it lets through only its
// object's actions, and the action that uses the object closes it.
TEST_F(FirstScene, AnOpenMessageLetsOnlyItsObjectThrough) {
  struct SCase {
    const wchar_t* opener;
    const wchar_t* message;
    // None of these closes the message, which is checked after they have all run. Their case
    // varies, as in MM_SIMPLE and mm_mouse_b1door, and they still pass.
    std::vector<const wchar_t*> allowed;
    const wchar_t* closer;
  } cases[] = {
      {L"a_hint_Man", L"HintDialog_Tutorial", {L"mc_TL_B1Man", L"mc_lupa_B1Man", L"MM_SIMPLE"}, L"del_lupa_B1Man"},
      {L"a_hint_Door", L"HintDoor", {L"mc_TM_B1Door", L"mc_mouse", L"mm_mouse_b1door"}, L"del_mouse_B1Door"},
      {L"a_hint_Region", L"HintRegion", {L"mm_TR_B1R1", L"mc_region"}, L"mc_region_B1R1"},
  };
  // mc_TM_Door2 resembles the door's own mc_TM_B1Door yet is refused, and a_hint_Hint shows that a
  // second message cannot replace the one that is up.
  const std::vector<const wchar_t*> others = {L"mc_find_Apple", L"a_go_garden", L"mc_TM_Door2", L"a_hint_Hint"};
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.message, c.message + wcslen(c.message)));
    mLevel.OnAction(c.opener, 0);
    ASSERT_TRUE(mLevel.IsTutorialOpen());
    EXPECT_EQ(mLevel.TutorialName, c.message);
    EXPECT_EQ(mBox->GetSelectedName(), c.message);
    for (const wchar_t* other : others) EXPECT_EQ(mLevel.OnAction(other, 0), 0) << std::wstring(other);
    // A test run is never blocked: the hint may still count the objects.
    EXPECT_EQ(mLevel.OnAction(L"mc_find_Apple", 1), 1);
    for (const wchar_t* ok : c.allowed) EXPECT_EQ(mLevel.OnAction(ok, 0), 1) << std::wstring(ok);
    EXPECT_TRUE(mLevel.IsTutorialOpen());
    // The closer must pass the gate itself: it answers 1 and ends the message. That also leaves
    // mLevel ungated for the next row, which uses the same level.
    EXPECT_EQ(mLevel.OnAction(c.closer, 0), 1);
    EXPECT_FALSE(mLevel.IsTutorialOpen());
    for (const wchar_t* other : {L"mc_find_Apple", L"a_go_garden"}) EXPECT_EQ(mLevel.OnAction(other, 0), 1);
  }
}

TEST_F(FirstScene, TheHintMessageBlocksEverythingUntilItsEnd) {
  mLevel.OnAction(L"a_hint_Hint", 0);
  ASSERT_TRUE(mLevel.IsTutorialOpen());
  ASSERT_FALSE(mBox->GetQueue().empty());
  // It points at the panel's hint button, which moves down on a taller
  // interface.
  EXPECT_FLOAT_EQ(mBox->GetQueue().front().Target.x, 390.0f);
  EXPECT_EQ(mBox->GetQueue().front().Side, 2);
  EXPECT_EQ(mBox->GetQueue().front().Vertical, 8);
  // Unlike the three messages above, this one exempts no object: mc_TL_B1Man, allowed while the
  // man's message is up, is refused here.
  for (const wchar_t* any : {L"mc_find_Apple", L"mc_TL_B1Man", L"a_go_garden"}) EXPECT_EQ(mLevel.OnAction(any, 0), 0);
  // Emptied so that the list compared below holds just what the end action sets off. The single
  // entry also shows that a_end_HintHint itself does not come through RunAction.
  mLevel.ran.clear();
  mLevel.OnAction(L"a_end_HintHint", 0);
  EXPECT_EQ(mLevel.ran, (std::vector<std::wstring>{L"a_done_HintHint"}));
  EXPECT_FALSE(mLevel.IsTutorialOpen());
  EXPECT_EQ(mLevel.OnAction(L"mc_find_Apple", 0), 1);
}

TEST_F(FirstScene, WithTipsOffNoMessageOpensAndNothingIsBlocked) {
  mCurrentUser.ShowTips = 0;
  for (const wchar_t* opener : {L"a_hint_Man", L"a_hint_Door", L"a_hint_Region", L"a_hint_Hint"}) {
    // The opener still answers 1, so a script that runs it goes on as if the message had been
    // shown.
    EXPECT_EQ(mLevel.OnAction(opener, 0), 1) << std::wstring(opener);
    EXPECT_FALSE(mLevel.IsTutorialOpen());
    EXPECT_TRUE(mLevel.TutorialName.empty());
    EXPECT_EQ(mLevel.OnAction(L"mc_find_Apple", 0), 1);
  }
  EXPECT_TRUE(mBox->GetQueue().empty());
}

TEST_F(FirstScene, WithoutAMessageBoxTheGatingStillHolds) {
  // Both routes to the box are cut, the global and the level's own pointer. The gate must work
  // from the level's state alone, or a scene without a box would let everything through.
  mHintMenu = nullptr;
  mLevel.TutorialDialog = nullptr;
  mLevel.OnAction(L"a_hint_Door", 0);
  ASSERT_TRUE(mLevel.IsTutorialOpen());
  EXPECT_EQ(mLevel.OnAction(L"mc_find_Apple", 0), 0);
  EXPECT_EQ(mLevel.OnAction(L"del_mouse_B1Door", 0), 1);
  EXPECT_FALSE(mLevel.IsTutorialOpen());
}

}  // namespace
