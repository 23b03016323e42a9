// The scene's panel steps against the real game panel: a small level read
// from a fixture scene runs its scripted actions through its executor, and
// the panel, loaded from a fixture layout with its models and effects,
// shows what they asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../Panel/PanelTestSupport.h"
#include "Engine/Scene3D/GltfBuilder.h"
#include "Interface/GamePanelEpisodeLink.h"
#include "Levels/BaseLevel.h"
#include "Logic/ActionStep.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodeServices.h"
#include "ParticleEngine/ParticleEffect.h"
#include "Regions/BaseRegion.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxcore/Random.h"

namespace {

// A chapter that records what the level hands it.
class CWireEpisode : public CBaseEpisod {
 public:
  int RunAction(const std::wstring& name, int, const SActionStep*, int) override {
    // The calls share one log with a prefix for their kind, so a test can check the order between
    // actions and items as well.
    Log.push_back(L"action:" + name);
    return 1;
  }
  void AddPredmet(const std::wstring& item, const std::wstring& menu) override {
    Log.push_back(L"add:" + item + L"/" + menu);
  }
  void RememberPredmet(const std::wstring& item) override { Log.push_back(L"remember:" + item); }
  std::vector<std::wstring> Log;
};

// A level whose script groups are the test's; its steps go through the
// level's executor.
class CWireLevel : public CBaseLevel {
 public:
  bool ExecuteAction(SActionStep* step, int mode, bool randomize) override {
    // The real executor is called here, so the steps under test run the game's own code and only
    // the lookup of groups is replaced.
    return ExecuteLevelAction(step, mode, randomize);
  }
  bool FindAction(const std::wstring& name, SActionGroup*& out) override {
    auto it = Groups.find(name);
    // The caller gets a pointer into Groups and no copy, so the entry must stay in place while its
    // steps run. A miss gives null and false.
    out = it == Groups.end() ? nullptr : &it->second;
    return out != nullptr;
  }
  SActionGroupMap Groups;
};

// A talk script that records how the panel drives it.
class CRecordingDialog : public IGamePanelDialog {
 public:
  // The log is borrowed and must outlive the dialog. It is the log of the forms that made it, so
  // loading, finishing and clearing appear in one order.
  explicit CRecordingDialog(std::vector<std::wstring>* log) : mLog(log) {}
  void Update(float) override {}
  void Skip() override {}
  void Finish() override { mLog->push_back(L"finish"); }
  void Clear() override { mLog->push_back(L"clear"); }
  void ReLoadTexts() override {}
  void SetActive(bool) override {}
  std::wstring GetCurrentText() override { return {}; }
  float GetTextAlpha() override { return 0.0f; }
  bool TalkStarted() override { return false; }
  bool TalkStopped() override { return false; }
  bool Finished() override { return false; }

 private:
  std::vector<std::wstring>* mLog;
};

// The panel's forms: a talk script for every file but "broken.xml" and a
// found-item window whose answers the test queues.
class CWireForms : public IGamePanelForms {
 public:
  bool HintBoxExists(int) override { return false; }
  bool IsHintBoxOpen(int) override { return false; }
  std::wstring GetHintBoxName(int) override { return {}; }
  float GetJournalProgress() override { return 0.0f; }
  void SetJournalProgress(float) override {}
  float GetLibraryProgress() override { return -1.0f; }
  void ClearLibraryState() override {}
  bool HasFoundWindow() override { return FoundWindow; }
  bool ShowFoundItem(const std::wstring& item) override {
    Log.push_back(L"show:" + item);
    return true;
  }
  int UpdateFoundWindow(float, qvxgame::CMouseCursor*) override {
    // Each call uses up one queued answer from the front. Once the queue is empty the answer is 0,
    // which leaves the window open.
    if (Answers.empty()) return 0;
    const int answer = Answers.front();
    Answers.erase(Answers.begin());
    return answer;
  }
  void RenderFoundWindow() override { Log.push_back(L"render"); }
  qvxmath::Vec3 GetFoundItemPosition() override { return {}; }
  void ReInitFoundWindow() override {}
  void ReLoadFoundWindowTexts() override {}
  std::unique_ptr<IGamePanelDialog> CreateDialogScript(const std::wstring& file) override {
    Log.push_back(L"load:" + file);
    // The attempt is logged before the null is returned, so a test can tell a failed load from one
    // that was never asked for.
    if (file == L"broken.xml") return nullptr;
    return std::make_unique<CRecordingDialog>(&Log);
  }
  bool FoundWindow = true;
  std::vector<int> Answers;
  std::vector<std::wstring> Log;
};

class CRecordingDataWindow : public IEpisodeDataWindow {
 public:
  void Show(float x, float y, float z, bool fromPoint, int textNumber) override {
    Shown.push_back({qvxmath::Vec3(x, y, z), fromPoint, textNumber});
  }
  struct SShow {
    qvxmath::Vec3 At;
    bool FromPoint;
    int Text;
  };
  std::vector<SShow> Shown;
};

// Fields not named here keep the defaults of SActionStep; a test that needs a delay sets time on
// the result.
SActionStep Step(int verb, int type, const std::wstring& p1 = L"", const std::wstring& p2 = L"",
                 const std::wstring& p3 = L"") {
  SActionStep s;
  s.Verb = verb;
  s.Type = type;
  s.par1 = p1;
  s.par2 = p2;
  s.par3 = p3;
  return s;
}

// The step is taken by value, so a step can be built and extended in one expression.
SActionStep WithInt(SActionStep s, int i1) {
  s.par_i1 = i1;
  return s;
}

class PanelWire : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes random draws repeat from run to run.
    qvxcore::SRand(3);
    qvxcore::ClearRecentLogEntries();
    mCurrentUser = SUserInfo();
    // The files have to be on disk before the panel and the level load, since both read them from
    // the current directory.
    WriteData();

    mLogic = &mCatalogue;
    for (const wchar_t* name : {L"Key", L"Rope", L"Lamp"})
      mCatalogue.PushPredmets[name].TextPanel = std::wstring(name) + L"_text";
    mPanel = std::make_unique<CTestPanel>(mCore.get(), nullptr);
    ASSERT_EQ(mPanel->Load(L"Interface\\GamePanel.xml", 9), 0);
    mGamePanel = mPanel.get();
    mPanel->SetEpisodeHost(&mHost);
    mPanel->SetForms(&mForms);
    ASSERT_EQ(mEpisodePanel != nullptr, true);  // the panel registers itself for the scenes

    // The level reads its scene first, then gets its name and its chapter, and only then loads.
    ASSERT_TRUE(mLevel.LoadBack(L"Data\\Level\\Back_wire.xml"));
    mLevel.SetName(L"Back_wire.xml");
    mLevel.InitBack(&mEpisode, nullptr);
    mLevel.Load(1);
  }
  void TearDown() override {
    // The level is unloaded while the panel still exists, because after StartBack it holds
    // pointers to the panel's models.
    mLevel.UnLoad(3);
    mPanel.reset();
    mGamePanel = nullptr;
    // The window is a local of the test that sets it. A test that stops at a failed ASSERT would
    // otherwise leave this global pointing at a dead object.
    mEpisodeDataWindow = nullptr;
    mLogic = nullptr;
    mCurrentUser = SUserInfo();
    // Models cached from this test's directory must not carry over into the next test.
    qvxcore::ClearGltfCache();
  }

  void WriteData() {
    using namespace gltftest;
    // Each node is a quad of 20 by 20 around its own centre, moved to (x, 5, z). The distinct
    // positions let a test tell whose place was used.
    auto node = [](const char* name, float x, float z) {
      return SNode{name,
                   {QuadXZ(-10, -10, 10, 10, 0)},
                   {},
                   "\"translation\":[" + std::to_string(x) + ",5," + std::to_string(z) + "]"};
    };
    const std::filesystem::path root = mDir.Path();
    testsupport::WriteFile(root / "Data/Models/wire.qvxm",
                           Build({node("S_Scroll", -120, 80), node("S_Basket", 200, -40)}));
    testsupport::WriteFile(root / "Data/Models/wire.qvxt",
                           Build({node("T_Scroll", -120, 80), node("T_Basket", 200, -40)}));
    testsupport::WriteFile(root / "Q_GP.qvxm", Build({node("Alpha_ekran", 0, 0), node("Dirka", 0, 0)}));
    const std::string effect =
        "<Effect><Emiter Rate=\"10\" Count=\"4\" LifeMin=\"1\" LifeMax=\"1\" Duration=\"5\"/></Effect>";
    // The hint and glow tests depend on these effect files: an effect has to be there for
    // IsPlaying to be asked, and the journal glow does not start without its own.
    testsupport::WriteFile(root / "Data/Particles/HINT.xml", effect);
    testsupport::WriteFile(root / "Data/Particles/Q_GP_dnevnikEffect.xml", effect);
    std::filesystem::create_directories(root / "Interface");
    std::filesystem::create_directories(root / "Data/Level");
    const std::filesystem::path fixtures = KEST_FIXTURES;
    std::filesystem::copy_file(fixtures / "Panel/Interface/GamePanel.xml", root / "Interface/GamePanel.xml");
    std::filesystem::copy_file(fixtures / "PanelWire/Back_wire.xml", root / "Data/Level/Back_wire.xml");
  }

  // Runs the steps as the scene action "a_test" of the level.
  int Run(std::vector<SActionStep> steps, int mode = 0) {
    SActionGroup g;
    g.Name = L"a_test";
    g.Steps = std::move(steps);
    // The group is replaced on each call, so the steps of an earlier Run are not run again. The
    // result is that of RunBackAction, which the last tests expect to be 1 even when the steps
    // find no panel.
    mLevel.Groups[L"a_test"] = g;
    return mLevel.RunBackAction(L"a_test", mode, nullptr, -1);
  }
  // The object is used without a check, so the name must exist in the level.
  const qvxmath::Vec3& PositionOf(const wchar_t* name) { return mLevel.GetObjectByName(name)->GetPosition3D(); }

  testsupport::CTempDir mDir{"panelwire"};
  // Needs mDir to exist already and is destroyed before it, so the working directory is left
  // before the temporary one goes away.
  testsupport::CCurrentDirGuard mCwd{mDir.Path()};
  std::unique_ptr<qvxgame::CGameCore> mCore = std::make_unique<qvxgame::CGameCore>();
  CLogic mCatalogue;
  CScriptedEpisode mHost;
  CWireForms mForms;
  std::unique_ptr<CTestPanel> mPanel;
  CWireEpisode mEpisode;
  CWireLevel mLevel;
};

TEST_F(PanelWire, StepSetsThePanelModeByItsExactName) {
  // The row order matters: an unknown name leaves the mode as it was, so "no such mode" expects
  // the PM_HPUSH set by the row before it.
  const struct {
    const wchar_t* name;
    int mode;
  } cases[] = {{L"hog", PM_HOG},   {L"Hog", PM_HOG},     {L"minigame", PM_MINIGAME},  {L"dialog2", PM_DIALOG2},
               {L"push", PM_PUSH}, {L"hpush", PM_HPUSH}, {L"no such mode", PM_HPUSH}, {L"dialog", PM_DIALOG},
               {L"push", PM_PUSH}};
  for (const auto& c : cases) {
    Run({Step(AV_VISIBLE, AT_GAME_PANEL, c.name)});
    EXPECT_EQ(mPanel->GetMode(), c.mode) << c.name;
  }
  // A delayed step sets the mode only once it falls due.
  SActionStep late = Step(AV_VISIBLE, AT_GAME_PANEL, L"hog");
  // The loop ended in push mode, so the hog mode can only come from this step. It is due after 1
  // s, and the 1.5 s passed below are enough to run it.
  late.time = 1.0f;
  Run({late});
  EXPECT_EQ(mPanel->GetMode(), PM_PUSH);
  mLevel.UpdateDelayedActions(1.5f);
  EXPECT_EQ(mPanel->GetMode(), PM_HOG);
}

TEST_F(PanelWire, DialogScriptStartsAndEnds) {
  Run({Step(AV_ADD, AT_DIALOG, L"talk.xml")});
  EXPECT_TRUE(mPanel->HasDialogScript());
  // Running and stopping a dialog both finish the script. The two "finish" entries without a
  // "clear" show that it is not released by either.
  Run({Step(AV_RUN, AT_DIALOG)});
  Run({Step(AV_STOP, AT_DIALOG)});
  EXPECT_EQ(mForms.Log, (std::vector<std::wstring>{L"load:talk.xml", L"finish", L"finish"}));

  // A new talk releases the old script; one that does not load leaves none,
  // and ending it then does nothing.
  mForms.Log.clear();
  // The old script is cleared before the new file is asked for. The load then fails, so the run
  // step after it finds no script and adds no "finish".
  Run({Step(AV_ADD, AT_DIALOG, L"broken.xml"), Step(AV_RUN, AT_DIALOG)});
  EXPECT_FALSE(mPanel->HasDialogScript());
  EXPECT_EQ(mForms.Log, (std::vector<std::wstring>{L"clear", L"load:broken.xml"}));
}

TEST_F(PanelWire, StartTakesThePanelsDimmersAndHoleOverlay) {
  ASSERT_NE(mPanel->GetLevelDimmer(), nullptr);
  ASSERT_NE(mPanel->GetHoleOverlay(), nullptr);
  qvxgame::CStaticObject3D* hole = mPanel->GetHoleOverlay();
  // Set on purpose to the opposite of what the level needs, so the check below proves that
  // StartBack turned it off.
  hole->SetRender2D(true);
  mLevel.StartBack(1);
  // The level borrows the panel's models and does not own them: the pointers are the very same, so
  // a change through the level shows on the panel.
  EXPECT_EQ(mLevel.DimmerModel, mPanel->GetLevelDimmer());
  EXPECT_EQ(mLevel.FadeScreenModel, mPanel->GetBackDimmer());
  EXPECT_EQ(mLevel.ZoomOverlay, hole);
  EXPECT_FLOAT_EQ(hole->GetPosition3D().y, 250.0f);
  EXPECT_FLOAT_EQ(hole->GetPosition3D().x, 0.0f);
  EXPECT_FALSE(hole->GetRender2D());

  // The level's dimmer now fades the panel's quad.
  mLevel.ShowDimmer(0.7f);
  // One second is long enough for the fade to reach its target of 0.7.
  mLevel.UpdateDimmer(1.0f);
  EXPECT_NEAR(mPanel->GetLevelDimmer()->GetAlpha(), 0.7f, 1e-5f);

  // A close-up over the level takes the close-up dimmer.
  CBaseRegion region;
  region.InitBack(&mEpisode, &mLevel);
  // The qualified name calls the base version directly, so nothing an override in CBaseRegion
  // might add takes part.
  region.CBaseBack::StartBack(0);
  EXPECT_EQ(region.DimmerModel, mPanel->GetRegionDimmer());
  EXPECT_NE(region.DimmerModel, mLevel.DimmerModel);

  // Without a panel the scene keeps none of its models.
  mPanel.reset();
  mGamePanel = nullptr;
  ASSERT_EQ(mEpisodePanel, nullptr);
  // Starting again has to drop the borrowed pointers, as the models they led to went with the
  // panel.
  mLevel.StartBack(1);
  EXPECT_EQ(mLevel.DimmerModel, nullptr);
  EXPECT_EQ(mLevel.ZoomOverlay, nullptr);
  EXPECT_EQ(mLevel.FadeScreenModel, nullptr);
}

TEST_F(PanelWire, RunHintStopsTheRunningHintFlight) {
  mPanel->AddSimpleObject(L"Key", L"start");
  mPanel->ShowHintOnItem(L"Key");
  // The flight must be running first, or the checks that it stops would pass without proving
  // anything.
  ASSERT_TRUE(mPanel->IsItemHintActive());
  ASSERT_NE(mPanel->GetHintEffect(0), nullptr);
  ASSERT_TRUE(mPanel->GetHintEffect(0)->IsPlaying());

  // A hint at nothing in the scene only stops the running one.
  Run({Step(AV_RUN, AT_HINT, L"S_Nothing")});
  EXPECT_FALSE(mPanel->IsItemHintActive());
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(mPanel->GetHintEffect(i)->IsPlaying()) << i;

  // A hint at a scene object stops the old one and flies to the object.
  mPanel->ShowHintOnItem(L"Key");
  // The flight's target is compared with the object's own position, so the test holds wherever the
  // scene puts the basket.
  Run({Step(AV_RUN, AT_HINT, L"S_Basket")});
  EXPECT_FALSE(mPanel->IsItemHintActive());
  EXPECT_TRUE(mPanel->GetHintFlight(0).Active);
  EXPECT_FLOAT_EQ(mPanel->GetHintFlight(0).Target.x, PositionOf(L"S_Basket").x);
  EXPECT_FLOAT_EQ(mPanel->GetHintFlight(0).Target.z, PositionOf(L"S_Basket").z);
}

TEST_F(PanelWire, PickedUpScrollShowsThePlaqueAndTheDataWindow) {
  CRecordingDataWindow window;
  mEpisodeDataWindow = &window;
  // par_i1 is the number of the scroll, and the first parameter names the object it is taken from,
  // whose position the window is given.
  Run({WithInt(Step(AV_STOP, AT_MORF, L"S_Scroll"), 3)});
  EXPECT_EQ(mCurrentUser.LibraryScrolls, (std::vector<int32_t>{3}));
  EXPECT_TRUE(mPanel->IsPlaqueActive());
  EXPECT_EQ(mCurrentUser.GhostsFound, 1);
  ASSERT_EQ(window.Shown.size(), 1u);
  EXPECT_TRUE(window.Shown[0].FromPoint);
  EXPECT_EQ(window.Shown[0].Text, 3);
  EXPECT_FLOAT_EQ(window.Shown[0].At.x, PositionOf(L"S_Scroll").x);
  EXPECT_FLOAT_EQ(window.Shown[0].At.z, PositionOf(L"S_Scroll").z);
  // Rules out that the two positions agree merely because both are zero.
  EXPECT_NE(window.Shown[0].At.x, 0.0f);

  // The same scroll again, or a scroll whose object is missing: nothing.
  Run({WithInt(Step(AV_STOP, AT_MORF, L"S_Scroll"), 3), WithInt(Step(AV_STOP, AT_MORF, L"S_Gone"), 4)});
  EXPECT_EQ(mCurrentUser.LibraryScrolls, (std::vector<int32_t>{3}));
  EXPECT_EQ(mCurrentUser.GhostsFound, 1);
  EXPECT_EQ(window.Shown.size(), 1u);

  // Without the window the plaque still counts the scroll.
  mEpisodeDataWindow = nullptr;
  // Needs a number not yet in the list; the object may be any that the scene has, here the basket.
  Run({WithInt(Step(AV_STOP, AT_MORF, L"S_Basket"), 5)});
  EXPECT_EQ(mCurrentUser.GhostsFound, 2);
  EXPECT_EQ(mCurrentUser.LibraryScrolls, (std::vector<int32_t>{3, 5}));
}

TEST_F(PanelWire, NewJournalPageMakesTheJournalGlow) {
  Run({Step(AV_OPEN, AT_PAGE, L"page_1")});
  EXPECT_FLOAT_EQ(mPanel->GetJournalGlowTimer(), 5.0f);
  EXPECT_EQ(mPanel->CountSound(L"I_Otkrytie_dnevnika"), 1);

  // A page already there does not restart the glow.
  mPanel->UpdatePanel(2.0f, nullptr);
  Run({Step(AV_OPEN, AT_PAGE, L"page_1")});
  EXPECT_FLOAT_EQ(mPanel->GetJournalGlowTimer(), 3.0f);

  // par_i1 set: the glow runs without the opening sound.
  Run({WithInt(Step(AV_OPEN, AT_PAGE, L"page_2"), 1)});
  // The new page does restart the timer, from 3 back to 5; only the sound is left out, so its
  // count stays at 1.
  EXPECT_FLOAT_EQ(mPanel->GetJournalGlowTimer(), 5.0f);
  EXPECT_EQ(mPanel->CountSound(L"I_Otkrytie_dnevnika"), 1);
  EXPECT_EQ(mCurrentUser.JournalPage, 2);
}

TEST_F(PanelWire, ItemsGoToTheHiddenObjectPushLists) {
  // The second parameter chooses the list: "hog_panel" is the first one and "hog2_panel" the
  // second.
  Run({Step(AV_ADD, AT_PREDMET, L"Key", L"hog_panel")});
  ASSERT_EQ(mPanel->GetHogPushCount(), 1);
  EXPECT_EQ(mPanel->GetHogPushItem(0).Name, L"Key");

  // The second list: from a scene object the item flies in from there;
  // without one it is placed at once; a missing object adds nothing.
  Run({Step(AV_ADD, AT_PREDMET, L"Rope", L"hog2_panel", L"S_Basket"), Step(AV_ADD, AT_PREDMET, L"Lamp", L"hog2_panel"),
       Step(AV_ADD, AT_PREDMET, L"Key", L"hog2_panel", L"S_Gone")});
  // Three steps were run and two items arrived, as the object named for Key does not exist.
  ASSERT_EQ(mPanel->GetHog2PushCount(), 2);
  const SPanelItem& rope = mPanel->GetHog2PushItem(0);
  EXPECT_EQ(rope.Name, L"Rope");
  EXPECT_EQ(rope.State, PIS_FLYING);
  // The start of the flight is the basket's place in the scene, which shows that the third
  // parameter was looked up as an object.
  EXPECT_FLOAT_EQ(rope.FlightStart.x, PositionOf(L"S_Basket").x);
  EXPECT_FLOAT_EQ(rope.FlightStart.z, PositionOf(L"S_Basket").z);
  const SPanelItem& lamp = mPanel->GetHog2PushItem(1);
  EXPECT_EQ(lamp.Name, L"Lamp");
  EXPECT_EQ(lamp.State, PIS_PLACED);
  EXPECT_FALSE(mPanel->IsHog2PushItem(L"Key"));
  // Neither list's item reaches the chapter's inventory.
  EXPECT_TRUE(mEpisode.Log.empty());
}

TEST_F(PanelWire, FoundItemWindowRunsTheItemMenuMode) {
  // One answer is used up by each UpdateItemMenu call below. Mode 6 lasts through the first two
  // and ends with the third.
  mForms.Answers = {0, -1, -2};
  Run({Step(AV_ADD, AT_PREDMET, L"Key", L"predmet_menu")});
  EXPECT_EQ(mLevel.GetMode(), 6);
  EXPECT_EQ(mForms.Log, (std::vector<std::wstring>{L"show:Key"}));
  mLevel.RenderItemMenu();
  mLevel.UpdateItemMenu(0.1f, nullptr);  // 0: the window stays
  EXPECT_EQ(mLevel.GetMode(), 6);
  // Taking the item does not end the mode yet; the window is still there until it reports that it
  // has closed.
  mLevel.UpdateItemMenu(0.1f, nullptr);  // -1: the item is taken
  EXPECT_EQ(mLevel.GetMode(), 6);
  mLevel.UpdateItemMenu(0.1f, nullptr);  // -2: closed
  EXPECT_EQ(mLevel.GetMode(), 0);
  EXPECT_EQ(mForms.Log, (std::vector<std::wstring>{L"show:Key", L"render"}));
  // The order is part of the check: the item is remembered and added before the closing action
  // runs, and the action for the added item comes last.
  EXPECT_EQ(mEpisode.Log, (std::vector<std::wstring>{L"remember:Key", L"add:Key/p_menu", L"action:a_close_pmenu_Key",
                                                     L"action:a_add_predmet_Key"}));
  // The counts raised for the menu have to be back at 0, or the level would stay blocked after the
  // window is gone.
  EXPECT_EQ(mLevel.Busy, 0);
  EXPECT_EQ(mLevel.InputBlocked, 0);

  // Without a window the mode ends at once.
  mForms.FoundWindow = false;
  mEpisode.Log.clear();
  Run({Step(AV_ADD, AT_PREDMET, L"Rope", L"predmet_menu")});
  EXPECT_EQ(mLevel.GetMode(), 0);
  // The same calls as with a window, except for the "add" entry: with no window nobody takes the
  // item, so only the two actions follow.
  EXPECT_EQ(mEpisode.Log,
            (std::vector<std::wstring>{L"remember:Rope", L"action:a_close_pmenu_Rope", L"action:a_add_predmet_Rope"}));
}

TEST_F(PanelWire, StepsAreSkippedQuietlyWithoutAPanel) {
  mPanel.reset();
  mGamePanel = nullptr;
  ASSERT_EQ(mEpisodePanel, nullptr);
  mCurrentUser.LibraryScrolls.clear();
  // One action holds a step of each kind that talks to the panel. The result 1 says the action
  // went through to its end.
  EXPECT_EQ(
      Run({Step(AV_VISIBLE, AT_GAME_PANEL, L"hog"), Step(AV_ADD, AT_DIALOG, L"talk.xml"), Step(AV_RUN, AT_DIALOG),
           Step(AV_STOP, AT_DIALOG), Step(AV_OPEN, AT_PAGE, L"page_1"), Step(AV_ADD, AT_PREDMET, L"Key", L"hog_panel"),
           Step(AV_ADD, AT_PREDMET, L"Rope", L"hog2_panel", L"S_Basket"), Step(AV_RUN, AT_HINT, L"S_Basket"),
           WithInt(Step(AV_STOP, AT_MORF, L"S_Scroll"), 2)}),
      1);
  // What belongs to the profile still happens.
  EXPECT_EQ(mCurrentUser.JournalPages, (std::vector<std::wstring>{L"page_1"}));
  EXPECT_EQ(mCurrentUser.LibraryScrolls, (std::vector<int32_t>{2}));
  // The scroll is recorded but not counted, because the count is raised by the panel's plaque and
  // there is no panel to show it.
  EXPECT_EQ(mCurrentUser.GhostsFound, 0);
  EXPECT_TRUE(mForms.Log.empty());
}

TEST_F(PanelWire, PanelAsksTheChapterWhetherACloseUpIsOpen) {
  auto link = MakeGamePanelEpisodeLink(&mEpisode);
  // The link has to cope with a chapter that has no current level, and with a level that has no
  // close-up, before it can say yes.
  EXPECT_FALSE(link->HasRegionOpen());  // no level shown
  mEpisode.CurrentLevel = &mLevel;
  EXPECT_FALSE(link->HasRegionOpen());
  CBaseRegion region;
  mLevel.CurrentRegion = &region;
  EXPECT_TRUE(link->HasRegionOpen());
  // The region is a local and the level outlives it, so the pointer is taken back before the
  // region goes.
  mLevel.CurrentRegion = nullptr;
  mEpisode.CurrentLevel = nullptr;
}

}  // namespace
