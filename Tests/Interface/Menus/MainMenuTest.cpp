// The main menu: start screen and intro timings, the skip rule, ambience and
// music, the menu fade and chain rule, the relayout, its commands and the
// damaged-profile flow, and its loading failures.
#include <vector>

#include "MenuTestSupport.h"

#include "AppConfig.h"
#include "Objects/ROListopad.h"
#include "Objects/ROLuchi.h"
#include "qvxgame/GameSoundSystem.h"

namespace menutest {
namespace {

class MainMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    MakeMenus();
    Make(mMainMenu, "MainMenu.xml", 3);
    mMainMenu->ResetStartScreen();
    mMainMenu->Open();
    // No sound device here: the first opening offered the no-sound notice.
    mNoSoundShown = mNoSoundMenu->GetVisible() != 0;
    mNoSoundMenu->SetVisible(0);
  }
  bool mNoSoundShown = false;
  // One idle frame of the start screen.
  int Step(float dt) {
    Idle();
    return mMainMenu->UpdateStartScreen(dt, &mMouse);
  }
  int ClickStep(float dt) {
    Frame(true, false);
    const int r = mMainMenu->UpdateStartScreen(dt, &mMouse);
    Frame(false, true);
    return r;
  }
  // From the start screen into the intro.
  void StartIntro() {
    Step(0.6f);
    ClickStep(0.0f);
    ASSERT_EQ(mMainMenu->GetStartPhase(), 2);
  }
};

TEST_F(MainMenuTest, LoadsDecorationAndHidesGuideAndMoreGames) {
  // Two of the three rays have a model; the one without still counts (it
  // draws nothing). The leaves take both leaf models.
  EXPECT_EQ(mMainMenu->GetLeafCount(), 1);
  EXPECT_EQ(mMainMenu->GetRayCount(), 3);
  EXPECT_EQ(mMainMenu->GetLeaves(0)->GetModelCount(), 2);
  EXPECT_EQ(mMainMenu->GetRays(2)->GetModel(), nullptr);
  EXPECT_FALSE(mMainMenu->GetChild(L"B_guide")->GetVisible());
  EXPECT_FALSE(mMainMenu->GetChild(L"B_guide")->GetEnable());
  EXPECT_FALSE(mMainMenu->GetChild(L"B_moregames")->GetVisible());
  EXPECT_EQ(mMainMenu->GetStartPhase(), 1);
  EXPECT_TRUE(mNoSoundShown);
  mMainMenu->Open();  // offered at the first opening only
  EXPECT_FALSE(mNoSoundMenu->GetVisible());
}

TEST_F(MainMenuTest, TheColumnIsLaidOutInTheWindowLayout) {
  // The buttons share the layout with their effects and chains; a column
  // drawn in the scene would sit elsewhere on any window not shaped 4:3.
  EXPECT_TRUE(mMainMenu->GetRender2D());
  for (const wchar_t* name : {L"Panel", L"B_play", L"B_options", L"B_changePlayer", L"B_quit", L"NameUser"})
    EXPECT_TRUE(mMainMenu->GetChild(name)->GetRender2D()) << name;
}

TEST_F(MainMenuTest, MissingLineTextureFailsTheLoad) {
  std::filesystem::remove(mTemp / "MM_Start_Screenline.tga");
  qvxgame::CGameCore core;  // a render system that has not loaded the texture yet
  CMainMenu menu(&core, nullptr);
  EXPECT_LT(menu.Load(L"Data\\Interface\\MainMenu.xml", 3), 0);
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"Start_Screen_line.tga"));
}

TEST_F(MainMenuTest, MissingDecorationFileStillLoads) {
  std::filesystem::remove(mTemp / "Data/Interface/main_menu_anim.xml");
  std::filesystem::remove(mTemp / "MM_Start_Screenline.tga");
  qvxgame::CGameCore core;
  CMainMenu menu(&core, nullptr);
  EXPECT_EQ(menu.Load(L"Data\\Interface\\MainMenu.xml", 3), 1);
  EXPECT_EQ(menu.GetLeafCount(), 0);
  EXPECT_EQ(menu.GetRayCount(), 0);
}

TEST_F(MainMenuTest, ClickDuringFirstHalfSecondDoesNothing) {
  Step(0.3f);
  EXPECT_EQ(ClickStep(0.1f), 1);
  EXPECT_EQ(mMainMenu->GetStartPhase(), 1);
  Step(0.2f);
  ClickStep(0.0f);
  EXPECT_EQ(mMainMenu->GetStartPhase(), 2);
}

TEST_F(MainMenuTest, StartScreenFadesForOneSecondThenTheMenuRuns) {
  StartIntro();
  EXPECT_EQ(Step(0.5f), 1);  // the first frame after the click runs with dt 0
  EXPECT_FLOAT_EQ(mMainMenu->GetFadeTimer(), 0.0f);
  EXPECT_EQ(Step(0.6f), 1);
  EXPECT_EQ(Step(0.6f), 1);  // 1.2 s > 1 s: the phase ends, but the intro holds the menu
  EXPECT_EQ(mMainMenu->GetStartPhase(), 0);
  EXPECT_NEAR(mMainMenu->GetVideoTime(), 0.6f, 1e-5);
}

TEST_F(MainMenuTest, IntroSkipNeedsAPlayer) {
  struct {
    const wchar_t* player;
    bool skips;
  } cases[] = {{L"", false}, {L"Anna", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skips);
    mMainMenu->ResetStartScreen();
    mCurrentUser.Name = c.player;
    StartIntro();
    Step(0.0f);
    Step(0.5f);
    Step(0.6f);  // start screen gone, intro at 0.6 s
    ClickStep(0.1f);
    if (c.skips) {
      // The skip jumps to 12.7 s and runs ten steps of 0.1 s at once.
      EXPECT_NEAR(mMainMenu->GetVideoTime(), 12.7f + 1.0f + 0.1f, 1e-4);
    } else {
      EXPECT_NEAR(mMainMenu->GetVideoTime(), 0.7f, 1e-4);
    }
  }
}

TEST_F(MainMenuTest, AmbienceThenMusicAfterTheIntroUnlessTheGameStarts) {
  StartIntro();
  Step(0.0f);
  Step(1.1f);  // the fade ends and the intro runs in the same frame: 1.1 s
  for (int i = 0; i < 10; ++i) Step(1.0f);
  EXPECT_NEAR(mMainMenu->GetVideoTime(), 11.1f, 1e-4);
  EXPECT_EQ(mMainMenu->GetAmbienceStage(), 0);
  Step(0.2f);
  EXPECT_EQ(mMainMenu->GetAmbienceStage(), 1);
  Step(0.1f);
  EXPECT_EQ(mMainMenu->GetAmbienceStage(), 2);

  // Reopening resets the stage; a pending game start keeps it silent.
  mMainMenu->Open();
  mNextGameState = GS_GAME;
  Step(0.1f);
  EXPECT_EQ(mMainMenu->GetAmbienceStage(), 0);
  mNextGameState = GS_MAIN_MENU;
  Step(0.1f);
  EXPECT_EQ(mMainMenu->GetAmbienceStage(), 1);
}

TEST_F(MainMenuTest, DecorationWaitsForTheIntroAndTheGlintRestarts) {
  StartIntro();
  Step(0.0f);
  Step(1.1f);
  const float age = mMainMenu->GetLeaves(0)->GetLeaves()[0].age;
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Step(1.0f), 1);  // 8.1 s < 8.7 s
  EXPECT_FLOAT_EQ(mMainMenu->GetLeaves(0)->GetLeaves()[0].age, age);
  EXPECT_FLOAT_EQ(mMainMenu->GetGlintTimer(), 1.5f);
  EXPECT_EQ(Step(1.0f), 0);
  EXPECT_NE(mMainMenu->GetLeaves(0)->GetLeaves()[0].age, age);
  EXPECT_FLOAT_EQ(mMainMenu->GetGlintTimer(), 1.3f);
  for (int i = 0; i < 7; ++i) Step(1.0f);  // 1.3 - 1.4 < 0: restarts in 1..2.2
  EXPECT_GE(mMainMenu->GetGlintTimer(), 1.0f);
  EXPECT_LE(mMainMenu->GetGlintTimer(), 2.2f);
}

TEST(MainMenuFade, RisesOverOneAndAHalfSecondsAfterTheIntro) {
  struct {
    float v, m;
  } cases[] = {{0.0f, 0.0f}, {12.7f, 0.0f}, {13.45f, 0.5f}, {14.2f, 1.0f}, {30.0f, 1.0f}};
  for (const auto& c : cases) EXPECT_NEAR(CMainMenu::MenuFade(c.v), c.m, 1e-5) << c.v;
}

TEST_F(MainMenuTest, ChainFollowsTheVisibleLowerButtons) {
  struct {
    int extras, more, guide, chain;
  } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 2}, {1, 1, 0, 2}, {1, 1, 1, 0}};
  for (const auto& c : cases) {
    mMainMenu->GetChild(L"B_extras")->SetVisible(c.extras);
    mMainMenu->GetChild(L"B_moregames")->SetVisible(c.more);
    mMainMenu->GetChild(L"B_guide")->SetVisible(c.guide);
    EXPECT_EQ(mMainMenu->ChainToDraw(), c.chain) << c.extras << c.more << c.guide;
  }
}

TEST_F(MainMenuTest, WideRelayoutMovesTheColumnByTheDifferenceOnly) {
  // The greeting moves with the name it greets.
  std::vector<qvxgame::CGUIBaseObject*> moved;
  for (const wchar_t* name : {L"B_play", L"NameUser", L"Privet"}) {
    moved.push_back(mMainMenu->GetChild(name));
    ASSERT_NE(moved.back(), nullptr) << name;
  }
  std::vector<float> z0;
  for (auto* c : moved) z0.push_back(c->GetPosition3D().z);
  const auto expectShift = [&](float shift) {
    for (size_t i = 0; i < moved.size(); ++i) EXPECT_FLOAT_EQ(moved[i]->GetPosition3D().z, z0[i] + shift) << i;
  };
  mHeight2D = 960.0f;
  mMainMenu->ReInit();
  EXPECT_FLOAT_EQ(mMainMenu->GetLayoutOffset(), -96.0f);
  expectShift(-96.0f);
  mMainMenu->ReInit();
  expectShift(-96.0f);
  mHeight2D = 768.0f;
  mMainMenu->ReInit();
  expectShift(0.0f);
}

TEST_F(MainMenuTest, CommandsChooseTheNextState) {
  struct {
    const wchar_t* command;
    const wchar_t* player;
    int next;
  } cases[] = {{L"MainBCPlay", L"", GS_USER_NAME_PLAY},
               {L"MainBCChange", L"", GS_USER_NAME_FIRST},
               {L"MainBCChange", L"Anna", GS_USER_MENU},
               {L"MainBCOptions", L"Anna", GS_OPTIONS}};
  for (const auto& c : cases) {
    mNextGameState = GS_MAIN_MENU;
    mReturnGameState = GS_ESC_MENU;
    mCurrentUser.Name = c.player;
    Call(c.command);
    EXPECT_EQ(mNextGameState, c.next) << c.command;
  }
  EXPECT_EQ(mReturnGameState, GS_MAIN_MENU);

  mNextGameState = GS_MAIN_MENU;
  Call(L"MainBCPlay");  // with a player: the play choice, no state change
  EXPECT_TRUE(mPlayMenu->GetVisible());
  EXPECT_EQ(mNextGameState, GS_MAIN_MENU);
  Call(L"MainBCExit");
  EXPECT_EQ(mExitRequest, 2);
  Call(L"MainBCMoreGames");
}

TEST_F(MainMenuTest, GuideOpensOnlyWebAddresses) {
  const std::wstring saved = ConfigApp.mGuideUrl;
  for (const wchar_t* bad : {L"file:///etc/passwd", L"javascript:alert(1)", L"http://x y; rm -rf ~"}) {
    qvxcore::ClearRecentLogEntries();
    ConfigApp.mGuideUrl = bad;
    Call(L"MainBCGuide");
    EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"not an http or https address")) << bad;
  }
  ConfigApp.mGuideUrl.clear();
  qvxcore::ClearRecentLogEntries();
  Call(L"MainBCGuide");
  EXPECT_TRUE(qvxcore::GetRecentLogEntries().empty());
  ConfigApp.mGuideUrl = saved;
}

TEST_F(MainMenuTest, DamagedProfileNoticeThenTheFileIsDeleted) {
  const auto users = mTemp.Path() / "user" / "Users";
  std::filesystem::create_directories(users);
  testsupport::WriteFile(users / "Broken.dat", "not a profile");
  delete mUserManager;
  mUserManager = new CUserManager(mUserDataFolder);
  mUserManager->LoadAll();
  ASSERT_TRUE(mUserManager->HasBadFiles());

  Idle();
  mMainMenu->Update(0.0f, &mMouse);
  ASSERT_TRUE(mUserDestroyMenu->GetVisible());
  EXPECT_EQ(mUserDestroyMenu->GetChild(L"Name")->GetText(), L"Broken");
  Finish(mUserDestroyMenu);
  mUserDestroyMenu->Close();
  // The closing ends inside the menu's update, which then deletes the file.
  mMainMenu->Update(10.0f, &mMouse);
  EXPECT_FALSE(mUserDestroyMenu->GetVisible());
  EXPECT_FALSE(std::filesystem::exists(users / "Broken.dat"));
  EXPECT_FALSE(mUserManager->HasBadFiles());
}

TEST_F(MainMenuTest, OverlaysTakeTheUpdateInOrder) {
  mCurrentUser.MainStoryCompleted = 1;
  mMainMenu->Open();  // win message and play choice together
  EXPECT_TRUE(mWinMenu->GetVisible());
  EXPECT_TRUE(mPlayMenu->GetVisible());
  EXPECT_EQ(mPlayMenu->GetShowSparkle(), 1);
  EXPECT_EQ(mCurrentUser.MainStoryCompleted, 2);
  // The win message is in front: the play choice does not move meanwhile.
  const float phase = mPlayMenu->GetAnimPhase();
  mMainMenu->Update(0.1f, &mMouse);
  EXPECT_FLOAT_EQ(mPlayMenu->GetAnimPhase(), phase);
  EXPECT_GT(mWinMenu->GetAnimPhase(), 0.0f);
}

}  // namespace
}  // namespace menutest
