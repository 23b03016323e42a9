// The chapter: level entry and exit, the Esc request, the action runner's
// counters and run modes, delayed steps, the hidden-object list, the music
// restart and the dialog script.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/DialogScript.h"
#include "Logic/EpisodeServices.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "Support/TestSupport.h"
#include "qvxcore/Log.h"
#include "qvxcore/Random.h"

namespace {

// A level that records what the chapter asks of it.
class CStandInLevel : public CBaseLevel, public IEpisodeLevel {
 public:
  // The chapter looks levels up by name, so the name given here must match the one used in steps
  // and in Progress.Backs.
  explicit CStandInLevel(const wchar_t* name) { SetName(name); }
  // The scene's own overloads stay reachable beside the ones recorded here.
  using CBaseLevel::CloseRegion;
  using CBaseLevel::GetMode;
  using CBaseLevel::GetShowEpisodeOverlay;
  using CBaseLevel::InitBack;
  using CBaseLevel::IsIdle;
  using CBaseLevel::IsInteractive;
  using CBaseLevel::IsItemMenuOpen;
  using CBaseLevel::ResetBack;
  using CBaseLevel::RunAction;
  using CBaseLevel::SetObjectVisibleInRegion;
  using CBaseLevel::SetSeriesVisibleInRegion;
  // Calls are kept in the order they arrive, with the arguments that matter added to the name.
  // Tests search for exact strings such as "UnLoad3", so changing a format here breaks them.
  std::vector<std::wstring> Calls;
  std::vector<std::pair<std::wstring, int>> Updates;  // SetObjectUpdateEverywhere
  // Set to false to make StartBack return 0, as a level that cannot start would.
  bool StartOk = true;
  // The answer of HasActiveObjects, which the music test switches to show that a starting level
  // without work does not restart the track.
  bool Active = true;

  int Load(int) override {
    Calls.push_back(L"Load");
    return 1;
  }
  int UnLoad(int f) override {
    Calls.push_back(L"UnLoad" + std::to_wstring(f));
    return 1;
  }
  long Update(float, qvxgame::CMouseCursor*) override { return 1; }

  bool InitBack(CBaseEpisod*, CBaseLevel*) override {
    Calls.push_back(L"InitBack");
    return true;
  }
  bool ResetBack(CBaseEpisod*) override { return true; }
  int StartBack(int flags) override {
    Calls.push_back(L"StartBack" + std::to_wstring(flags));
    return StartOk ? 1 : 0;
  }
  void StopAll() override {}
  // The name serves as the path, as this level has no XML of its own.
  std::wstring GetXmlPath() const override { return GetName(); }
  int DebugCommand(const std::vector<std::wstring>&) override { return 0; }
  int RunAction(const std::wstring& n, int mode, const SActionStep*, int) override {
    Calls.push_back(L"RunAction " + n + L" " + std::to_wstring(mode));
    return 1;
  }
  int RunBackAction(const std::wstring& n, int, const SActionStep*, int) override {
    Calls.push_back(L"RunBackAction " + n);
    return 1;
  }
  int RunActionInRegion(const std::wstring&, const std::wstring&, int, const SActionStep*, int) override { return 1; }
  int RunBackActionInRegion(const std::wstring&, const std::wstring&, int, const SActionStep*, int) override {
    return 1;
  }
  bool HasAction(const std::wstring&) override { return false; }
  void UpdateLevelObjects(float) override {}
  void UpdatePassive(float, qvxgame::CMouseCursor*) override {}
  void RenderRegionExtra() override {}
  void RenderObjectsAndPanel() override {}
  void RenderWithoutPanel() override {}
  bool GetShowEpisodeOverlay() override { return false; }
  void CloseRegion(const std::wstring&) override { Calls.push_back(L"CloseRegion"); }
  void FadeOutAmbientSounds() override {}
  void FadeOutSceneMusic() override {}
  void StopAmbientSoundsNow() override {}
  void StopSceneMusicNow() override {}
  void RestartAmbientSounds() override {}
  void RestartSceneMusic() override {}
  void UpdateAmbientSounds(float) override {}
  void UpdateAmbience(float) override {}
  void PauseSoundEffects() override {}
  void ResumeSoundEffects() override {}
  void StopSoundEffects() override {}
  void PauseVideos() override {}
  void ResumeVideos() override {}
  float GetNamedFloat(const std::wstring&) override { return 0.0f; }
  void SetNamedFloat(const std::wstring&, float) override {}
  void RemoveNamedFloat(const std::wstring&) override {}
  void ShowObject(const std::wstring&, const std::wstring& n, const std::wstring&, int) override {
    Calls.push_back(L"ShowObject " + n);
  }
  void HideObject(const std::wstring&, const std::wstring&) override {}
  void HideComplexObject(const std::wstring&, const std::wstring&) override {}
  void SetSimpleObjectVisible(const std::wstring&, const std::wstring&, int, const std::wstring&, int) override {}
  void SetComplexObjectVisible(const std::wstring&, const std::wstring&, int, const std::wstring&, int) override {}
  bool CollectComplexPieces(const std::wstring&, SSadanieComplex&) override { return false; }
  void ActivateGroup(const std::wstring&, const std::wstring&, const std::wstring&, int) override {}
  void SetObjectUpdateEverywhere(const std::wstring& n, int on) override { Updates.emplace_back(n, on); }
  void SetObjectUpdateInRegion(const std::wstring&, const std::wstring&, int) override {}
  void SetObjectRender2DInRegion(const std::wstring&, const std::wstring&, int) override {}
  void SetObjectTopRenderInRegion(const std::wstring&, const std::wstring&, int) override {}
  // Only the object name and the on flag are logged, as "Visible first 1". Marks() cuts the name
  // out of this exact format.
  void SetObjectVisibleInRegion(const std::wstring&, const std::wstring& n, int on, const std::wstring&, int) override {
    Calls.push_back(L"Visible " + n + L" " + std::to_wstring(on));
  }
  void SetTriangleVisibleInRegion(const std::wstring&, const std::wstring&, int) override {}
  void SetSeriesVisibleInRegion(const std::wstring&, const std::wstring&, int, const std::wstring&, int, int,
                                int) override {}
  void SetSeriesTriangleVisibleInRegion(const std::wstring&, const std::wstring&, int, int, int) override {}
  bool IsObjectUpdateInRegion(const std::wstring&, const std::wstring&) override { return false; }
  bool IsObjectVisibleInRegion(const std::wstring&, const std::wstring&) override { return false; }
  bool IsTriangleVisibleInRegion(const std::wstring&, const std::wstring&) override { return false; }
  int IsTriangleVisibleAnywhere(const std::wstring&) override { return 0; }
  void DecrementRegionBeg(const std::wstring&) override {}
  void DecrementRegionEnd(const std::wstring&) override {}
  bool HasActiveObjects() override { return Active; }
  int ShowHint(int) override { return 0; }
  int IsIdle() override { return 1; }
  bool IsInteractive() override { return true; }
  bool PositionHeldItem(const std::wstring&, const qvxmath::Vec3&) override { return false; }
  int GetMode() override { return 0; }
  bool IsItemMenuOpen() override { return false; }
  bool OpenItemMenu(const std::wstring&) override { return false; }
  void OnPanelItemCleared(const std::wstring&) override {}
};

// Builds a step from the fields these tests need. For object steps par3 names the level, and time
// is the delay in seconds, which counts when ExecuteAction is told to queue the step.
SActionStep Step(int verb, int type, const wchar_t* p1, const wchar_t* p3 = L"", float time = 0.0f) {
  SActionStep s;
  s.Verb = verb;
  s.Type = type;
  s.par1 = p1;
  s.par3 = p3;
  s.time = time;
  return s;
}

// "Visible Obj" steps on level L1 name the order in which steps ran.
SActionStep Mark(const wchar_t* name, float time = 0.0f) { return Step(AV_VISIBLE, AT_OBJ, name, L"L1", time); }

// Sets up a chapter with two recording levels on top of the global user and level list. Tests put
// their action groups into the progress first and call Init afterwards.
class EpisodeTest : public ::testing::Test {
 protected:
  EpisodeTest() {
    // The log goes to the temporary folder and must be open before a test runs, because one test
    // searches it for an error.
    qvxcore::InitDebugSystem(mTemp.Path().wstring().c_str(), L"log.html");
    // A fixed seed makes whatever draws random numbers repeat from run to run.
    qvxcore::SRand(7);
    // The user is global and shared by the tests in this program, so progress left by an earlier
    // test has to be wiped before the entries below are added.
    mCurrentUser = SUserInfo();
    mLevels = {&mL1, &mL2};
    mCurrentUser.Progress.Name = L"Chapter";
    mCurrentUser.Progress.Backs[L"L1"].End = 1;
    mCurrentUser.Progress.Backs[L"L2"].End = 1;
  }
  // The global list points at members of this fixture. This body runs before the members are
  // destroyed, so clearing it here keeps it from pointing at dead levels.
  ~EpisodeTest() override {
    mLevels.clear();
    qvxcore::ReleaseDebugSystem();
  }
  // Fetches the group or creates an empty one in the saved progress. The name is stored in the
  // group as well as being its key.
  SActionGroup& Group(const wchar_t* name) {
    SActionGroup& g = mCurrentUser.Progress.Actions.Groups[name];
    g.Name = name;
    return g;
  }
  // Lists the marks in the order they ran. Only L1 is read, since Mark() addresses every step to
  // that level.
  std::vector<std::wstring> Marks() {
    std::vector<std::wstring> out;
    // A name is what remains after the eight characters of "Visible " and the two of the trailing
    // flag. "Visible first 1" has 15 characters, and 15 - 10 = 5 gives "first". The flag must stay
    // a single digit for this to work.
    for (const auto& c : mL1.Calls)
      if (c.rfind(L"Visible ", 0) == 0) out.push_back(c.substr(8, c.size() - 10));
    return out;
  }

  // Declared first, so it is destroyed last, after the levels and the chapter. The destructor body
  // has closed the log in this folder by then.
  testsupport::CTempDir mTemp{"episode"};
  CStandInLevel mL1{L"L1"};
  CStandInLevel mL2{L"L2"};
  CBaseEpisod mEpisode;
};

TEST_F(EpisodeTest, AChapterEntersALevelLeavesItAndEscapesToTheMenu) {
  SActionGroup& start = Group(L"a_episod_start");
  start.Steps.push_back(Step(AV_OPEN, AT_LEVEL, L"l1"));  // found ignoring case
  ASSERT_TRUE(mEpisode.Init());
  EXPECT_EQ(mEpisode.Levels.size(), 2u);
  EXPECT_TRUE(mEpisode.Start());
  EXPECT_EQ(mEpisode.State, ES_LEVEL_START);
  EXPECT_EQ(mEpisode.CurrentLevel, &mL1);
  EXPECT_EQ(mCurrentUser.Progress.CurrentBack, L"L1");
  EXPECT_NE(std::find(mL1.Calls.begin(), mL1.Calls.end(), L"StartBack1"), mL1.Calls.end());

  // The reveal lasts half a second, then the level plays.
  mEpisode.Update(0.3f, nullptr);
  EXPECT_EQ(mEpisode.RequestedState, ES_LEVEL_START);
  mEpisode.Update(0.3f, nullptr);
  // State is read after a Render here, as it is after the Esc request and the first open step,
  // because Update alone leaves the new state in RequestedState.
  mEpisode.Render();
  EXPECT_EQ(mEpisode.State, ES_LEVEL);

  // Esc: reported once, then the state before it.
  mEpisode.RequestEscMenu();
  mEpisode.Render();
  // The return value tells the caller what to do: 2 reports the Esc request, 0 means carry on, and
  // 1, at the end of this test, means the chapter is over.
  EXPECT_EQ(mEpisode.Update(0.01f, nullptr), 2);
  mEpisode.Render();
  EXPECT_EQ(mEpisode.State, ES_LEVEL);
  EXPECT_EQ(mEpisode.Update(0.01f, nullptr), 0);

  // Opening another level covers, unloads and starts it.
  SActionStep open = Step(AV_OPEN, AT_LEVEL, L"L2", L"", 0.0f);
  open.par2 = L"hog";
  // The last argument false runs the step at once, while true, as in the delayed step tests, puts
  // it in the queue.
  mEpisode.ExecuteAction(open, ARM_RUN, false);
  mEpisode.Render();
  EXPECT_EQ(mEpisode.State, ES_LEVEL_LEAVE);
  // One update of 0.6 s finishes the cover and also unloads L1 and starts L2, so no Render is
  // needed before State is read.
  mEpisode.Update(0.6f, nullptr);
  EXPECT_EQ(mEpisode.State, ES_LEVEL_START);
  EXPECT_EQ(mEpisode.CurrentLevel, &mL2);
  EXPECT_NE(std::find(mL1.Calls.begin(), mL1.Calls.end(), L"UnLoad3"), mL1.Calls.end());
  // The start flags differ from those of the chapter's first level, which was started with 1.
  EXPECT_NE(std::find(mL2.Calls.begin(), mL2.Calls.end(), L"StartBack9"), mL2.Calls.end());

  // A level that does not start ends the chapter at the next update.
  mL1.StartOk = false;
  SActionStep back = Step(AV_OPEN, AT_LEVEL, L"L1");
  mEpisode.ExecuteAction(back, ARM_RUN, false);
  mEpisode.Render();
  mEpisode.Update(0.6f, nullptr);
  // The failed start drops the state to ES_NONE within the same update, but the caller learns of
  // it only from the next one, which returns 1.
  EXPECT_EQ(mEpisode.State, ES_NONE);
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"Start level L1"));
  EXPECT_EQ(mEpisode.Update(0.01f, nullptr), 1);
}

TEST_F(EpisodeTest, ACountedActionTakesItsBranchesByTheCounterThenRunsWhole) {
  SActionGroup& g = Group(L"count");
  g.Ref = 3;
  // Each branch holds for one value of the counter. The first run finds Ref 3, marks "first" and
  // lowers it to 2. The second finds 2, marks "second" and lowers it to 1. The third matches
  // neither branch, so "whole" runs.
  for (int ref : {3, 2}) {
    SActionIf branch;
    SActionCondition c;
    c.Verb = CV_REF_QUAL;
    c.par_i1 = ref;
    branch.Conditions.push_back(c);
    branch.Steps.push_back(Mark(ref == 3 ? L"first" : L"second"));
    branch.Ret = 1;
    g.Ifs.push_back(branch);
  }
  g.Steps.push_back(Mark(L"whole"));
  ASSERT_TRUE(mEpisode.Init());

  // A test run changes nothing.
  EXPECT_EQ(mEpisode.RunAction(L"count", ARM_TEST, nullptr, -1), 1);
  EXPECT_EQ(mCurrentUser.Progress.Actions.Groups[L"count"].Ref, 3);
  EXPECT_TRUE(Marks().empty());

  EXPECT_EQ(mEpisode.RunAction(L"count", ARM_RUN, nullptr, -1), 1);
  EXPECT_EQ(mCurrentUser.Progress.Actions.Groups[L"count"].Ref, 2);
  EXPECT_EQ(mEpisode.RunAction(L"count", ARM_RUN, nullptr, -1), 1);
  EXPECT_EQ(mCurrentUser.Progress.Actions.Groups[L"count"].Ref, 1);
  // At Ref 1 the levels are asked, the branches tested as conditions (none
  // holds) and the group's own steps run.
  EXPECT_EQ(mEpisode.RunAction(L"count", ARM_RUN, nullptr, -1), 1);
  EXPECT_EQ(Marks(), (std::vector<std::wstring>{L"first", L"second", L"whole"}));
  EXPECT_NE(std::find(mL2.Calls.begin(), mL2.Calls.end(), L"RunAction count 0"), mL2.Calls.end());
}

TEST_F(EpisodeTest, TestAndDryRunsLeaveTheSavedProgressAlone) {
  SActionGroup& g = Group(L"counted");
  g.Ref = 2;
  ASSERT_TRUE(mEpisode.Init());
  // Both modes go through a counted group, an action name the chapter handles itself and a step
  // run directly, as each of these could change the progress by its own route.
  for (int mode : {ARM_TEST, ARM_DRY_RUN}) {
    mEpisode.RunAction(L"counted", mode, nullptr, -1);
    mEpisode.RunAction(L"a_OpenMap", mode, nullptr, -1);
    SActionStep end = Step(AV_RUN, AT_END, L"EPISODE");
    mEpisode.ExecuteAction(end, mode, false);
  }
  EXPECT_EQ(mCurrentUser.Progress.Actions.Groups[L"counted"].Ref, 2);
  EXPECT_EQ(mCurrentUser.MapOpened, 0);
  EXPECT_EQ(mCurrentUser.Progress.End, 1);
  // A real run of the same action does open the map, so the 0 above comes from the mode and not
  // from a name that does nothing.
  mEpisode.RunAction(L"a_OpenMap", ARM_RUN, nullptr, -1);
  EXPECT_EQ(mCurrentUser.MapOpened, 1);
}

TEST_F(EpisodeTest, DelayedStepsRunMostOverdueFirstAndCarryTheirLateness) {
  SActionGroup& chain = Group(L"chain");
  chain.Steps.push_back(Mark(L"chained", 0.5f));
  ASSERT_TRUE(mEpisode.Init());
  SActionStep late = Mark(L"late", 1.0f);
  SActionStep early = Mark(L"early", 0.2f);
  SActionStep run = Step(AV_RUN, AT_ACTION, L"chain", L"", 0.4f);
  // Queued out of order on purpose, with delays of 1.0, 0.2 and 0.4 s, so the order of the marks
  // cannot simply be the order of queueing.
  for (SActionStep* s : {&late, &early, &run}) mEpisode.ExecuteAction(*s, ARM_RUN, true);
  EXPECT_EQ(mEpisode.DelayedSteps.size(), 3u);
  // One long frame: the chained step is queued 0.6 s late and runs at once.
  mEpisode.UpdateDelayedActions(1.1f);
  // The chained step falls due at 0.4 + 0.5 = 0.9 s, inside the 1.1 s frame, so it must not wait
  // for another update. It still comes after "late", due at 1.0 s, because it joins the queue only
  // while the frame's steps are being run.
  EXPECT_EQ(Marks(), (std::vector<std::wstring>{L"early", L"late", L"chained"}));
  EXPECT_TRUE(mEpisode.DelayedSteps.empty());
}

TEST_F(EpisodeTest, AFlushRunsQueuedStepsAndDropsTheNeverOnes) {
  ASSERT_TRUE(mEpisode.Init());
  SActionStep soon = Mark(L"soon", 5.0f);
  SActionStep never = Mark(L"never", 10000.0f);
  mEpisode.ExecuteAction(never, ARM_RUN, true);
  // Queued behind the step that is dropped, so the flush has to get past that one to reach it.
  mEpisode.ExecuteAction(soon, ARM_RUN, true);
  // No update has run, so the 5 s have not passed. Saving runs the step early instead of losing
  // it.
  mEpisode.PrepareSave();
  EXPECT_EQ(Marks(), (std::vector<std::wstring>{L"soon"}));
  EXPECT_TRUE(mEpisode.DelayedSteps.empty());
}

TEST_F(EpisodeTest, AHiddenObjectListGivesEightLabelsToTenTextsAndRelabels) {
  SSadanieComplex hog;
  hog.Name = L"T";
  hog.State = SADANIE_OPEN;
  for (int id = 1; id <= 10; ++id) {
    SSadanieKusok k;
    k.Id = id;
    k.Present = 1;
    hog.Kusoks.push_back(k);
  }
  mCurrentUser.Progress.AddSadanieComplex(L"hog", hog);
  ASSERT_TRUE(mEpisode.Init());
  mEpisode.CurrentLevel = &mL1;
  mHogListSize = 8;
  std::vector<SHogListEntry> list;
  mEpisode.FillHogList(list, L"T");
  ASSERT_EQ(list.size(), 10u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(list[size_t(i)].Label, i + 1);
  EXPECT_EQ(list[8].Label, 0);
  EXPECT_EQ(list[9].Text, L"HK_T_10");  // no catalogue text: the key itself
  EXPECT_EQ(list[0].Text, L"HK_T_01");
  EXPECT_EQ(mL1.Updates, (std::vector<std::pair<std::wstring, int>>{{L"HK_T_09", 0}, {L"HK_T_10", 0}}));
  SSadanieComplex* task = nullptr;
  ASSERT_TRUE(mCurrentUser.Progress.FindSadanieComplex(L"hog", L"T", task));
  EXPECT_EQ(task->Kusoks[8].Present, 0);

  // Piece 3 found: its label goes to the first waiting entry.
  mCurrentUser.Progress.RemoveKusok(L"hog", L"T", 3);
  mL1.Updates.clear();
  list.clear();
  mEpisode.FillHogList(list, L"T");
  ASSERT_TRUE(mCurrentUser.Progress.FindSadanieComplex(L"hog", L"T", task));
  ASSERT_EQ(list.size(), 10u);
  // A found piece keeps its line, now without present ids, so the list stays at ten entries and
  // the later indices do not shift.
  EXPECT_TRUE(list[2].PresentIds.empty());
  EXPECT_EQ(list[8].Text, L"HK_T_09");  // the first waiting entry takes label 3
  EXPECT_EQ(list[8].Label, 3);
  EXPECT_FLOAT_EQ(list[8].Fade, -3.0f);
  EXPECT_EQ(list[9].Label, 0);
  EXPECT_EQ(task->Kusoks[8].Present, 1);
  EXPECT_EQ(task->Kusoks[8].Label, 3);
  EXPECT_EQ(task->Kusoks[9].Present, 0);
  // Both waiting pieces are switched off before piece 9 gets the free label and is switched on
  // again.
  EXPECT_EQ(mL1.Updates,
            (std::vector<std::pair<std::wstring, int>>{{L"HK_T_09", 0}, {L"HK_T_10", 0}, {L"HK_T_09", 1}}));
}

TEST_F(EpisodeTest, TheMusicRestartsOnlyAfterItsDelayWhileALevelStartsWithWork) {
  ASSERT_TRUE(mEpisode.Init());
  mEpisode.AddMusicTrack(L"Theme");
  mCurrentUser.MusicTrack = 0;
  mCurrentUser.MusicFadeTime = 1.0f;
  mEpisode.CurrentLevel = &mL1;
  mEpisode.State = ES_LEVEL;
  // The 2 s step is longer than the 1 s left, so the time falls below zero, which is where the
  // restart is waited for.
  mEpisode.UpdateMusic(2.0f);  // no sound system: the track counts as stopped
  EXPECT_LT(mCurrentUser.MusicFadeTime, 0.0f);
  mEpisode.State = ES_LEVEL_START;
  mL1.Active = false;
  mEpisode.UpdateMusic(0.1f);
  // The delay is over and a level is starting, but it has no active objects, so the track stays
  // stopped.
  EXPECT_LT(mCurrentUser.MusicFadeTime, 0.0f);
  mL1.Active = true;
  mEpisode.UpdateMusic(0.1f);
  // With work in the level the track restarts, and the time is set again to 210 for the next
  // round.
  EXPECT_FLOAT_EQ(mCurrentUser.MusicFadeTime, 210.0f);

  mEpisode.SetMusicVolume(0.5f, 0.0f);
  // A second argument of 0 ends up as 1 here. This is the chapter's own MusicFadeTime, not the
  // field of the same name in mCurrentUser that is checked above.
  EXPECT_FLOAT_EQ(mEpisode.MusicFadeTime, 1.0f);
}

class DialogScriptTest : public ::testing::Test {
 protected:
  void Write(const std::string& xml) { testsupport::WriteFile(mTemp / "d.xml", xml); }
  testsupport::CTempDir mTemp{"dialog"};
  // Load is given the bare name d.xml, so the temporary folder must be the current directory. The
  // guard comes after mTemp because it needs its path, and it is therefore destroyed before the
  // folder.
  testsupport::CCurrentDirGuard mCwd{mTemp.Path()};
};

TEST_F(DialogScriptTest, SubtitleAlphaAndSkipPoints) {
  Write(
      "<Dialog EndTime=\"12\"><Text Time1=\"2\" Time2=\"6\"/><SkipTime Time=\"5\"/><SkipTime Time=\"10\"/>"
      "<Talk Time1=\"0\" Time2=\"3\"/><Talk Time1=\"3\" Time2=\"6\"/></Dialog>");
  CDialogScript d;
  ASSERT_TRUE(d.Load(L"d.xml"));
  // The text is shown from 2 to 6 and fades over one second at each end. At 2.5 it is half way in,
  // at 4 it is full, and at 5.5 it is half way out.
  for (auto [t, alpha] : {std::pair{2.5f, 0.5f}, {4.0f, 1.0f}, {5.5f, 0.5f}}) {
    d.Time = t;
    EXPECT_NEAR(d.GetTextAlpha(), alpha, 1e-5) << t;
  }
  d.Time = 3.0f;
  d.Skip();
  // A skip lands 0.1 s before the next skip point, here 5 - 0.1.
  EXPECT_NEAR(d.Time, 4.9f, 1e-5);
  // The point at 5 is still ahead of 4.9, yet this skip must go on to the one at 10. Otherwise
  // repeated skips would stay in place.
  d.Skip();
  EXPECT_NEAR(d.Time, 9.9f, 1e-5);
  // No skip point is left after 10, so the dialog finishes.
  d.Skip();
  EXPECT_EQ(d.Finished, 1);
}

TEST_F(DialogScriptTest, AnEventOnAnUpdateBoundaryFiresOnce) {
  Write("<Dialog EndTime=\"5\"><Action Time=\"0\" Name=\"at_zero\"/><Action Time=\"1\" Name=\"at_one\"/></Dialog>");
  mCurrentUser = SUserInfo();
  SActionGroup& zero = mCurrentUser.Progress.Actions.Groups[L"at_zero"];
  // A counter lets the test count the runs without a level: one run leaves 99, two would leave 98
  // and none would leave 100.
  zero.Ref = 100;  // each run counts down once
  SActionGroup& one = mCurrentUser.Progress.Actions.Groups[L"at_one"];
  one.Ref = 100;
  CBaseEpisod episode;
  CDialogScript d;
  ASSERT_TRUE(d.Load(L"d.xml"));
  d.Update(0.5f, &episode);
  // 0.5 is exact in binary, so the two steps add up to exactly 1.0 and the event lies right on the
  // boundary. It must belong to one of the two updates that touch it, not to both or neither.
  d.Update(0.5f, &episode);  // ends exactly at 1.0
  d.Update(0.5f, &episode);  // starts exactly at 1.0
  EXPECT_EQ(mCurrentUser.Progress.Actions.Groups[L"at_zero"].Ref, 99);
  EXPECT_EQ(mCurrentUser.Progress.Actions.Groups[L"at_one"].Ref, 99);
  // An inactive dialog does not advance, so its time is compared exactly, without a tolerance.
  d.Active = 0;
  const float before = d.Time;
  d.Update(1.0f, &episode);
  EXPECT_EQ(d.Time, before);
}

}  // namespace
