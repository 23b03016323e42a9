// The scene's action runner, executor, start, modes and sounds, on a scene
// whose script groups and sound managers are the test's own.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Levels/BaseBack.h"
#include "Logic/ActionStep.h"
#include "Logic/UserInfo.h"
#include "qvxcore/Log.h"
#include "qvxcore/Random.h"
#include "qvxgame/GManagerAmbientSound.h"
#include "qvxgame/GManagerSound.h"

namespace {

// A one-shot manager that records what it is asked to play.
class CRecordingSounds : public qvxgame::CGManagerSound {
 public:
  // The base gets no sound system. The cast gives the null its pointer type, and since Play and
  // Start are overridden here, the recording itself needs no backend.
  CRecordingSounds() : qvxgame::CGManagerSound(static_cast<qvxgame::CGameSoundSystem*>(nullptr)) {}
  // Name and volume are pushed together, so index i in Played and in Volumes describes the same
  // call. The answer is true, as if the sound had started.
  bool Play(const std::wstring& name, float volume, float, int) override {
    Played.push_back(name);
    Volumes.push_back(volume);
    return true;
  }
  // Counts the call without passing it to the base, so a test can tell how often a scene started
  // its sounds.
  void Start() override { ++Starts; }
  std::vector<std::wstring> Played;
  std::vector<float> Volumes;
  int Starts = 0;
};

// Works like CRecordingSounds. It is a separate class because the ambient manager's Play takes two
// more floats, and a separate record shows which of the two managers a sound went to.
class CRecordingAmbient : public qvxgame::CGManagerAmbientSound {
 public:
  CRecordingAmbient() : qvxgame::CGManagerAmbientSound(static_cast<qvxgame::CGameSoundSystem*>(nullptr)) {}
  bool Play(const std::wstring& name, float volume, float, int, float, float) override {
    Played.push_back(name);
    Volumes.push_back(volume);
    return true;
  }
  std::vector<std::wstring> Played;
  std::vector<float> Volumes;
};

// A scene with its own script groups. "Run GlobalAmbientSound" steps with a
// name mark the order in which steps run (they set a named float).
class CScriptBack : public CBaseBack {
 public:
  // The name matters: it is printed in the log's recursion error and is the key under which the
  // user's progress stores this back. The managers are members of this class, and the base reaches
  // them through plain pointers.
  CScriptBack() {
    SetName(L"Back_T.xml");
    SoundEffectManager = &Effects;
    AmbientManager = &Ambient;
  }
  // The members Effects and Ambient are destroyed before the base destructor runs, so the pointers
  // are cleared here. Without this the base would be left holding addresses of dead objects.
  ~CScriptBack() override {
    SoundEffectManager = nullptr;
    AmbientManager = nullptr;
  }
  // Hands out the address of the stored group, not a copy, so a counter spent by the runner can be
  // read back afterwards from Groups. An unknown name gives null and false.
  bool FindAction(const std::wstring& name, SActionGroup*& out) override {
    auto it = Groups.find(name);
    out = it == Groups.end() ? nullptr : &it->second;
    return out != nullptr;
  }
  // Notes the call as "name/mode", for example "a_x/8". A name missing from Answers is answered
  // with 1, so a test enters just the names whose answer matters to it.
  int OnAction(const std::wstring& name, int mode) override {
    Hooks.push_back(name + L"/" + std::to_wstring(mode));
    auto it = Answers.find(name);
    return it == Answers.end() ? 1 : it->second;
  }
  // Records the name first and then lets the base store the value, so a mark also works as a real
  // named float.
  void SetNamedFloat(const std::wstring& name, float value) override {
    Ran.push_back(name);
    CBaseBack::SetNamedFloat(name, value);
  }
  // Filled by the tests by name. Because FindAction returns pointers into this map, entries must
  // stay in place while an action runs.
  SActionGroupMap Groups;
  std::map<std::wstring, int> Answers;
  std::vector<std::wstring> Hooks;
  std::vector<std::wstring> Ran;
  // Owned by value; the base's manager pointers refer to these two, so a scene must not outlive or
  // share them.
  CRecordingSounds Effects;
  CRecordingAmbient Ambient;
};

// Fields that are not given keep the defaults of SActionStep; tests set par_i1, Delay and the
// others on the returned copy.
SActionStep Step(int verb, int type, const std::wstring& p1 = L"") {
  SActionStep s;
  s.Verb = verb;
  s.Type = type;
  s.par1 = p1;
  return s;
}

// Builds a step that leaves its name in Ran when executed. A time above 0 makes the executor queue
// it instead in the modes that queue delays.
SActionStep Mark(const std::wstring& name, float time = 0.0f) {
  SActionStep s = Step(AV_RUN, AT_GLOBAL_AMBIENT_SOUND, name);
  s.time = time;
  return s;
}

// Holds while the use counter of the group being run equals n, which lets a branch be chosen for
// one particular run of a counted action.
SActionCondition RefIs(int n) {
  SActionCondition c;
  c.Verb = CV_REF_QUAL;
  c.Type = CT_OBJ;
  c.par_i1 = n;
  return c;
}

// Ret is what the group answers after its own steps, and Ref is its use counter: each real run
// lowers it until it stands at 1, where it stays.
SActionGroup Group(const std::wstring& name, std::vector<SActionStep> steps, int ret = 1, int ref = 1) {
  SActionGroup g;
  g.Name = name;
  g.Steps = std::move(steps);
  g.Ret = ret;
  g.Ref = ref;
  return g;
}

class SceneActions : public ::testing::Test {
 protected:
  // The fixed seed makes random draws repeatable, the cleared log keeps entries of an earlier test
  // from matching, and the global user is reset because scenes write journal pages and progress
  // into it. mBack is already built at this point, since members are constructed before SetUp.
  void SetUp() override {
    qvxcore::SRand(7);
    qvxcore::ClearRecentLogEntries();
    mCurrentUser = SUserInfo();
  }
  CScriptBack mBack;
};

// ---- runner ------------------------------------------------------------------------

TEST_F(SceneActions, ReturnValuesOfTheRunner) {
  // A taken branch with Ret 0 answers 0 and runs neither the group's steps
  // nor the hook.
  SActionGroup g = Group(L"a_br0", {Mark(L"own")});
  // The branch has no conditions, so it is taken on the first run.
  SActionIf branch;
  branch.Ret = 0;
  branch.Steps = {Mark(L"branch")};
  g.Ifs = {branch};
  mBack.Groups[L"a_br0"] = g;
  mBack.Groups[L"a_ret0"] = Group(L"a_ret0", {Mark(L"r0")}, 0);
  mBack.Groups[L"a_ret1"] = Group(L"a_ret1", {Mark(L"r1")}, 1);
  // "a_refused" has no group, so the hook alone decides its answer. "a_ret1" has a group with Ret
  // 1, and the 0 entered for it shows that the hook can still turn a successful run into a
  // refusal.
  mBack.Answers[L"a_refused"] = 0;
  mBack.Answers[L"a_ret1"] = 0;

  // The two rows for "a_refused" differ just in mode: 0 asks the hook and gets 0, while the dry
  // run in mode 4 skips the hook and answers 1.
  struct {
    const wchar_t* name;
    int mode;
    int expected;
  } cases[] = {
      {L"a_br0", 0, 0},  {L"a_ret0", 0, 0},    {L"a_none", 0, 1}, {L"a_refused", 0, 0},
      {L"a_none", 4, 1}, {L"a_refused", 4, 1}, {L"a_ret1", 0, 0},
  };
  // A null filter with mask -1 means that no particular step is searched for. The cases share one
  // scene, so Ran and Hooks below list the calls of all rows in table order.
  for (const auto& c : cases) EXPECT_EQ(mBack.RunBackAction(c.name, c.mode, nullptr, -1), c.expected) << c.name;
  EXPECT_EQ(mBack.Ran, (std::vector<std::wstring>{L"branch", L"r0", L"r1"}));
  // The hook is asked after own steps and for names without a group, never
  // for a taken branch and never in a dry run of a scene.
  EXPECT_EQ(mBack.Hooks, (std::vector<std::wstring>{L"a_ret0/0", L"a_none/0", L"a_refused/0", L"a_ret1/0"}));
  // Whatever a run enters here must be gone when it returns, also on the path that leaves early
  // through a branch.
  EXPECT_TRUE(mBack.RunningActions.empty());
}

// Traces a counter of 3. The first run meets RefIs(3), runs "first" and leaves 2; the second meets
// RefIs(2), runs "second" and leaves 1; the third matches no branch, so the group's own steps run
// and the hook is asked for the first time.
TEST_F(SceneActions, CountedActionOverThreeRuns) {
  SActionGroup g = Group(L"a_count", {Mark(L"own")}, 1, 3);
  SActionIf first, second;
  first.Conditions = {RefIs(3)};
  first.Steps = {Mark(L"first")};
  second.Conditions = {RefIs(2)};
  second.Steps = {Mark(L"second")};
  g.Ifs = {first, second};
  mBack.Groups[L"a_count"] = g;

  EXPECT_EQ(mBack.RunBackAction(L"a_count", 0, nullptr, -1), 0);
  EXPECT_EQ(mBack.Groups[L"a_count"].Ref, 2);
  EXPECT_EQ(mBack.RunBackAction(L"a_count", 0, nullptr, -1), 0);
  EXPECT_EQ(mBack.Groups[L"a_count"].Ref, 1);
  EXPECT_EQ(mBack.RunBackAction(L"a_count", 0, nullptr, -1), 1);
  // The counter stops at 1 instead of reaching 0, so later runs keep using the group's own steps.
  EXPECT_EQ(mBack.Groups[L"a_count"].Ref, 1);
  EXPECT_EQ(mBack.Ran, (std::vector<std::wstring>{L"first", L"second", L"own"}));
  EXPECT_EQ(mBack.Hooks, (std::vector<std::wstring>{L"a_count/0"}));
}

// Modes 4 and 1 only ask what an action would do. If they spent uses, merely looking for a hint
// would move a counted action on to its next branch.
TEST_F(SceneActions, HintSearchAndTestRunsLeaveTheCountersAlone) {
  SActionGroup g = Group(L"a_count", {Mark(L"own")}, 1, 3);
  SActionIf first;
  first.Conditions = {RefIs(3)};
  first.Steps = {Step(AV_RUN, AT_REGION, L"Back_T_reg.xml")};
  g.Ifs = {first};
  mBack.Groups[L"a_count"] = g;
  mBack.Groups[L"a_plain"] = Group(L"a_plain", {Mark(L"own")}, 1, 2);

  // Two rounds over both modes make eight calls in all, so even one spent use would show in the
  // counters checked below.
  for (int round = 0; round < 2; ++round) {
    for (int mode : {4, 1}) {
      mBack.RunBackAction(L"a_count", mode, nullptr, -1);
      mBack.RunBackAction(L"a_plain", mode, nullptr, -1);
    }
  }
  EXPECT_EQ(mBack.Groups[L"a_count"].Ref, 3);
  EXPECT_EQ(mBack.Groups[L"a_plain"].Ref, 2);
  EXPECT_TRUE(mBack.Ran.empty());
  // A test with a filter still gets its answer.
  SActionStep filter = Step(AV_RUN, AT_REGION, L"Back_T_reg.xml");
  // The counter is still 3, so the branch for RefIs(3) is the one searched, and its region step
  // equals the filter in all masked fields.
  EXPECT_EQ(mBack.RunBackAction(L"a_count", 1, &filter, ASF_VERB | ASF_TYPE | ASF_PAR1), 1);
  EXPECT_EQ(mBack.Groups[L"a_count"].Ref, 3);
  // A real run spends a use.
  mBack.RunBackAction(L"a_count", 0, nullptr, -1);
  // Mode 0 takes the same branch as the test run above, but this time the counter goes from 3 to
  // 2.
  EXPECT_EQ(mBack.Groups[L"a_count"].Ref, 2);
}

// The group's second step calls the group itself. The inner call is refused, yet the outer one
// goes on and still answers 1, so "once" is recorded a single time.
TEST_F(SceneActions, SelfCallIsLoggedAsRecursiveAndRunsOnce) {
  SActionStep again = Step(AV_RUN, AT_ACTION_E, L"a_self");
  mBack.Groups[L"a_self"] = Group(L"a_self", {Mark(L"once"), again});
  EXPECT_EQ(mBack.RunBackAction(L"a_self", 0, nullptr, -1), 1);
  EXPECT_EQ(mBack.Ran, (std::vector<std::wstring>{L"once"}));
  EXPECT_TRUE(
      qvxcore::LogContains(qvxcore::ELogLevel::Error, L"Recursive action. BackName = Back_T.xml ActionName = a_self"));
  // In a flush the same self-call is refused silently.
  qvxcore::ClearRecentLogEntries();
  // Mode 2 is the flush. The log had to be cleared before this call, or the error of the first run
  // would still be found.
  mBack.RunBackAction(L"a_self", 2, nullptr, -1);
  EXPECT_FALSE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"Recursive action"));
}

// With a filter, mode 1 answers whether the action contains a step equal to it in the masked
// fields. "miss" differs in par1 alone. A name without a group answers 0 here, while an ordinary
// run of such a name leaves the answer to the hook.
TEST_F(SceneActions, FilteredTestFindsStepsWithoutRunningThem) {
  mBack.Groups[L"a_click"] = Group(L"a_click", {Step(AV_RUN, AT_REGION, L"R1"), Mark(L"m")});
  SActionStep hit = Step(AV_RUN, AT_REGION, L"R1");
  SActionStep miss = Step(AV_RUN, AT_REGION, L"R2");
  const int mask = ASF_VERB | ASF_TYPE | ASF_PAR1;
  EXPECT_EQ(mBack.RunBackAction(L"a_click", 1, &hit, mask), 1);
  EXPECT_EQ(mBack.RunBackAction(L"a_click", 1, &miss, mask), 0);
  EXPECT_EQ(mBack.RunBackAction(L"a_missing", 1, &hit, mask), 0);
  EXPECT_TRUE(mBack.Ran.empty());
  EXPECT_TRUE(mBack.Hooks.empty());
}

// ---- delayed steps ---------------------------------------------------------------------

TEST_F(SceneActions, DelayedStepsRunInOrderOfLatenessAndCarryIt) {
  // a_chain is 0.3 s late and queues "third" 0.2 s on: that is already due
  // and runs in the same frame, after "second" (0.1 s late).
  mBack.Groups[L"a_chain"] = Group(L"a_chain", {Mark(L"third", 0.2f)});
  // After an update of 1 s this step stands at 0.9 - 1.0 = -0.1.
  SActionStep second = Mark(L"second");
  second.Delay = 0.9f;  // -0.1 after 1 s
  // A call of another action leaves no mark of its own; that it ran shows in "third". The lateness
  // is handed on, so "third" is queued at 0.2 - 0.3 = -0.1 and is due at once.
  SActionStep chain = Step(AV_RUN, AT_ACTION_E, L"a_chain");
  chain.Delay = 0.7f;  // -0.3
  SActionStep later = Mark(L"later");
  later.Delay = 1.5f;
  mBack.DelayedSteps = {second, later, chain};
  mBack.UpdateDelayedActions(1.0f);
  EXPECT_EQ(mBack.Ran, (std::vector<std::wstring>{L"second", L"third"}));
  ASSERT_EQ(mBack.DelayedSteps.size(), 1u);
  // The step that is not yet due keeps the rest of its wait: 1.5 - 1.0 = 0.5.
  EXPECT_FLOAT_EQ(mBack.DelayedSteps[0].Delay, 0.5f);
}

// A flush does not wait for delays. The first call of "a_x" runs in mode 2, and the equal step
// after it runs in mode 8, which the hook sees as "a_x/2" and "a_x/8". The step 20000 s away is
// removed without running.
TEST_F(SceneActions, FlushRunsRepeatsInFlushRepeatModeAndDropsFarSteps) {
  mBack.Groups[L"a_x"] = Group(L"a_x", {Mark(L"x")});
  SActionStep a = Step(AV_RUN, AT_ACTION_E, L"a_x");
  a.Delay = 1.0f;
  // A copy that differs in Delay alone, so the flush counts it as a repeat of the same step.
  SActionStep b = a;
  b.Delay = 2.0f;
  SActionStep far = Mark(L"far");
  far.Delay = 20000.0f;
  mBack.DelayedSteps = {b, far, a};
  mBack.FlushDelayedActions();
  EXPECT_EQ(mBack.Ran, (std::vector<std::wstring>{L"x", L"x"}));
  EXPECT_EQ(mBack.Hooks, (std::vector<std::wstring>{L"a_x/2", L"a_x/8"}));
  EXPECT_TRUE(mBack.DelayedSteps.empty());
}

// ---- executor ----------------------------------------------------------------------------

TEST_F(SceneActions, DelaysAreQueuedByMode) {
  // Each row gives the expected sizes of DelayedSteps and Ran. Modes 0 and 2 queue a step with a
  // time, mode 8 runs it at once despite its 2 s, and modes 1 and 4 neither queue nor run
  // anything.
  struct {
    int mode;
    float time;
    size_t queued;
    size_t ran;
  } cases[] = {{0, 0.0f, 0, 1}, {2, 0.0f, 0, 1}, {1, 0.0f, 0, 0}, {4, 0.0f, 0, 0},
               {0, 2.0f, 1, 0}, {2, 2.0f, 1, 0}, {8, 2.0f, 0, 1}, {4, 2.0f, 0, 0}};
  for (const auto& c : cases) {
    // A new scene for each row, so that both counts start from 0.
    CScriptBack back;
    SActionStep s = Mark(L"m", c.time);
    back.ExecuteAction(&s, c.mode, true);
    EXPECT_EQ(back.DelayedSteps.size(), c.queued) << c.mode << " " << c.time;
    EXPECT_EQ(back.Ran.size(), c.ran) << c.mode << " " << c.time;
  }
}

TEST_F(SceneActions, RandomDelayUsesTheProgramGenerator) {
  SActionStep s = Mark(L"m", 1.0f);
  s.TimeRange = 2.0f;
  // Seeding twice with the same number replays the sequence: the first draw is taken here to work
  // out the expected value, the second by the executor. An additional draw in the executor before
  // this one would break the match.
  qvxcore::SRand(3);
  const float r = static_cast<float>(qvxcore::Rand()) / 32767.0f;
  qvxcore::SRand(3);
  mBack.ExecuteAction(&s, 0, true);
  // The drawn delay is written into the caller's step: time plus TimeRange times the draw, so a
  // draw of 0.5 would give 2.0 s.
  EXPECT_FLOAT_EQ(s.Delay, 1.0f + 2.0f * r);
}

// The kind is stored in lower case, and parameters the step leaves unset become scale 2, overlay
// scale 2 and speed 1. The move also enters mode 2, which starts the zoom, marks the scene busy
// and blocks input.
TEST_F(SceneActions, CameraMoveDefaultsAndCase) {
  SActionStep s = Step(AV_RUN, AT_CAMERA_MOVE, L"START");
  mBack.ExecuteAction(&s, 0, true);
  ASSERT_EQ(mBack.CameraMoves.size(), 1u);
  EXPECT_EQ(mBack.CameraMoves[0].Kind, L"start");
  EXPECT_FLOAT_EQ(mBack.CameraMoves[0].ZoomScale, 2.0f);
  EXPECT_FLOAT_EQ(mBack.CameraMoves[0].OverlayScale, 2.0f);
  EXPECT_FLOAT_EQ(mBack.CameraMoves[0].Speed, 1.0f);
  EXPECT_EQ(mBack.GetMode(), 2);
  EXPECT_EQ(mBack.ZoomState, 1);
  EXPECT_FLOAT_EQ(mBack.ZoomScale, 2.0f);
  EXPECT_EQ(mBack.Busy, 1);
  EXPECT_EQ(mBack.InputBlocked, 1);
}

// par_i1 is a percentage: 50 plays at 0.5, while 0 and negative values mean full volume. Modes 2
// and 8 play nothing, so skipped steps do not all sound together; the volume in those two rows is
// not used.
TEST_F(SceneActions, SoundVolumeFromParI1AndNoSoundInAFlush) {
  struct {
    int i1;
    int mode;
    size_t plays;
    float volume;
  } cases[] = {{50, 0, 1, 0.5f}, {0, 0, 1, 1.0f}, {-5, 0, 1, 1.0f}, {50, 2, 0, 0.0f}, {50, 8, 0, 0.0f}};
  for (const auto& c : cases) {
    CScriptBack back;
    SActionStep a = Step(AV_RUN, AT_AMBIENT_SOUND, L"amb");
    a.par_i1 = c.i1;
    SActionStep e = Step(AV_RUN, AT_SOUND, L"fx");
    e.par_i1 = c.i1;
    back.ExecuteAction(&a, c.mode, true);
    back.ExecuteAction(&e, c.mode, true);
    // This has to be an ASSERT: the checks below read Volumes[0], which exists only if the sound
    // was played.
    ASSERT_EQ(back.Ambient.Played.size(), c.plays) << c.i1 << " " << c.mode;
    ASSERT_EQ(back.Effects.Played.size(), c.plays);
    if (c.plays) {
      EXPECT_FLOAT_EQ(back.Ambient.Volumes[0], c.volume);
      EXPECT_FLOAT_EQ(back.Effects.Volumes[0], c.volume);
    }
  }
}

// Opening a page that is already in the journal adds nothing. The word "clear" empties the journal
// only in lower case; "Clear" is stored as an ordinary page name, unlike camera kinds, whose case
// does not matter.
TEST_F(SceneActions, OpenPageTwiceAndClearIsExact) {
  SActionStep page = Step(AV_OPEN, AT_PAGE, L"page_1");
  mBack.ExecuteAction(&page, 0, true);
  mBack.ExecuteAction(&page, 0, true);
  EXPECT_EQ(mCurrentUser.JournalPages, (std::vector<std::wstring>{L"page_1"}));
  EXPECT_EQ(mCurrentUser.JournalPage, 1);
  SActionStep upper = Step(AV_OPEN, AT_PAGE, L"Clear");
  mBack.ExecuteAction(&upper, 0, true);
  EXPECT_EQ(mCurrentUser.JournalPages.size(), 2u);
  SActionStep clear = Step(AV_OPEN, AT_PAGE, L"clear");
  mBack.ExecuteAction(&clear, 0, true);
  EXPECT_TRUE(mCurrentUser.JournalPages.empty());
}

TEST_F(SceneActions, AmbientGroupVolumeFloorAndRandomNames) {
  // Three variants, an interval between 0.5 and 1.0 s, and a volume of 0.005, which is so small
  // that it is replaced by 1.0. The step is executed twice to show that a name already present is
  // not added again.
  SActionStep add = Step(AV_ADD, AT_AMBIENT_SOUND_GROUP, L"bird");
  add.par_i1 = 3;
  add.par_f1 = 0.5f;
  add.par_f2 = 1.0f;
  add.par_f3 = 0.005f;
  mBack.ExecuteAction(&add, 0, true);
  mBack.ExecuteAction(&add, 0, true);
  ASSERT_EQ(mBack.RandomAmbientSounds.size(), 1u);
  EXPECT_FLOAT_EQ(mBack.RandomAmbientSounds[0].Volume, 1.0f);
  const SRandomAmbientSound& r = mBack.RandomAmbientSounds[0];
  EXPECT_GE(r.Interval, 0.5f);
  EXPECT_LE(r.Interval, 1.0f);
  EXPECT_LE(r.Timer, r.Interval);

  // This is 40 s in steps of 0.1 s. With intervals of at most 1 s that gives dozens of plays,
  // enough for each of the three variants to turn up, and the fixed seed keeps the outcome the
  // same in each run.
  for (int i = 0; i < 400; ++i) mBack.UpdateAmbientSounds(0.1f);
  ASSERT_FALSE(mBack.Effects.Played.empty());
  std::set<std::wstring> seen(mBack.Effects.Played.begin(), mBack.Effects.Played.end());
  // The variant number is appended with two digits, counting from 01, and the sounds go through
  // the one-shot manager, not the ambient one.
  EXPECT_EQ(seen, (std::set<std::wstring>{L"bird_01", L"bird_02", L"bird_03"}));

  // No variants: it never plays, but its interval is redrawn.
  CScriptBack quiet;
  SRandomAmbientSound silent;
  silent.Name = L"wind";
  // Equal bounds make the redrawn interval exactly 1.0, so the change from 0.5 shows that a new
  // one was drawn.
  silent.MinInterval = 1.0f;
  silent.MaxInterval = 1.0f;
  silent.Interval = 0.5f;
  silent.Timer = 0.5f;  // equal to the interval: not yet
  quiet.RandomAmbientSounds = {silent};
  quiet.UpdateAmbientSounds(0.0f);
  EXPECT_FLOAT_EQ(quiet.RandomAmbientSounds[0].Interval, 0.5f);
  // The timer reaches 0.51 and so passes the interval of 0.5.
  quiet.UpdateAmbientSounds(0.01f);
  EXPECT_FLOAT_EQ(quiet.RandomAmbientSounds[0].Interval, 1.0f);
  EXPECT_TRUE(quiet.Effects.Played.empty());

  SActionStep del = Step(AV_DELETE, AT_AMBIENT_SOUND_GROUP, L"bird");
  mBack.ExecuteAction(&del, 0, true);
  EXPECT_TRUE(mBack.RandomAmbientSounds.empty());
}

TEST_F(SceneActions, ACloseUpKeepsItsFirstCloseResult) {
  // Sends its steps through the executor for close-ups, which reports the close result through the
  // last argument.
  class CCloseUp : public CScriptBack {
   public:
    bool ExecuteAction(SActionStep* s, int mode, bool r) override { return ExecuteRegionAction(s, mode, r, Result); }
    int Result = 0;
  } region;
  SActionStep close = Step(AV_CLOSE, AT_REGION);
  region.ExecuteAction(&close, 0, true);
  EXPECT_EQ(region.Result, 1);
  // The first close, with par_i1 unset, gave 1. A Result that is already set is kept, so the 5 is
  // ignored.
  close.par_i1 = 5;
  region.ExecuteAction(&close, 0, true);
  EXPECT_EQ(region.Result, 1);
}

TEST_F(SceneActions, ALevelRecordsTheDryRunRegionAndAsksItsCloseUpsFirst) {
  // Routes actions and steps through the level's versions of the runner and the executor. Regions
  // holds plain pointers to close-ups that the test owns.
  class CLevelT : public CScriptBack {
   public:
    int RunAction(const std::wstring& n, int mode, const SActionStep* f, int mask) override {
      return RunActionWithRegions(n, mode, f, mask, Regions);
    }
    bool ExecuteAction(SActionStep* s, int mode, bool r) override { return ExecuteLevelAction(s, mode, r); }
    std::vector<CBaseBack*> Regions;
  } level;
  CScriptBack region;
  level.Regions = {&region};
  level.Groups[L"a_open"] = Group(L"a_open", {Step(AV_RUN, AT_REGION, L"Back_T_reg.xml")});
  // The dry run notes the region the action would open but does not open it, so the mode stays 0.
  // Unlike a plain scene, a level asks its hook in mode 4 as well.
  EXPECT_EQ(level.RunAction(L"a_open", 4, nullptr, -1), 1);
  EXPECT_EQ(level.DryRunRegion, L"Back_T_reg.xml");
  EXPECT_EQ(level.GetMode(), 0);
  EXPECT_EQ(level.Hooks, (std::vector<std::wstring>{L"a_open/4"}));

  // The close-up has no such group, so its hook gives the answer. Its 0 ends the action before the
  // level's own step can run.
  region.Answers[L"a_open"] = 0;
  level.Groups[L"a_open"].Steps = {Mark(L"level")};
  EXPECT_EQ(level.RunAction(L"a_open", 0, nullptr, -1), 0);
  EXPECT_TRUE(level.Ran.empty());
}

// ---- start -----------------------------------------------------------------------------------

TEST_F(SceneActions, StartOrderAndFirstVisitOnly) {
  mBack.Groups[L"a_global_ambient"] = Group(L"a_global_ambient", {Mark(L"ambient")});
  mBack.Groups[L"a_back_start"] = Group(L"a_back_start", {Mark(L"start")});
  mBack.Groups[L"a_back_beg"] = Group(L"a_back_beg", {Mark(L"beg")});
  SActionStep late = Mark(L"left over");
  late.Delay = 1.0f;
  mBack.DelayedSteps = {late};
  mBack.NamedFloats = {{L"old", 1.0f}};
  mBack.RandomAmbientSounds = {SRandomAmbientSound{}};

  // InitBack drops the random ambient sounds. They and the delayed step are put back below to see
  // what StartBack does with them.
  mBack.InitBack(nullptr, nullptr);
  EXPECT_TRUE(mBack.RandomAmbientSounds.empty());
  mBack.RandomAmbientSounds = {SRandomAmbientSound{}};
  mBack.DelayedSteps = {late};
  EXPECT_EQ(mBack.StartBack(1), 1);
  EXPECT_EQ(mBack.StartBack(1), 1);
  // Five seconds would be enough for the left-over step with its 1 s delay. It does not appear in
  // Ran, so StartBack has removed it.
  mBack.UpdateDelayedActions(5.0f);
  // "a_back_beg" counts as due for a back the progress state does not know
  // and stays due while it answers 1 here, since the state never holds it.
  EXPECT_EQ(mBack.Ran, (std::vector<std::wstring>{L"ambient", L"start", L"beg", L"ambient", L"start", L"beg"}));
  // StartBack keeps the random ambient sounds, which InitBack had cleared.
  EXPECT_EQ(mBack.RandomAmbientSounds.size(), 1u);
  EXPECT_FLOAT_EQ(mBack.GetNamedFloat(L"old"), -1.0f);
  // One start of the sound manager for each StartBack; InitBack adds none.
  EXPECT_EQ(mBack.Effects.Starts, 2);

  // With the argument 0 the scene asks for the global ambient action alone, not for the start or
  // first-visit action.
  CScriptBack bare;
  bare.StartBack(0);
  EXPECT_EQ(bare.Hooks, (std::vector<std::wstring>{L"a_global_ambient/0"}));
}

TEST_F(SceneActions, FirstVisitActionRunsOnceForAKnownBack) {
  SBackProgress progress;
  // Beg = 1 marks the first-visit action as still due. An answer of 1 clears it, so the second
  // StartBack skips the action.
  progress.Beg = 1;
  mCurrentUser.Progress.Backs[L"Back_T.xml"] = progress;
  mBack.Groups[L"a_back_beg"] = Group(L"a_back_beg", {Mark(L"beg")});
  mBack.StartBack(1);
  mBack.StartBack(1);
  EXPECT_EQ(mBack.Ran, (std::vector<std::wstring>{L"beg"}));

  // An answer of 0 keeps it due.
  CScriptBack refusing;
  // The first half of the test has changed the stored entry, so it is set back to due for the
  // second scene.
  mCurrentUser.Progress.Backs[L"Back_T.xml"] = progress;
  refusing.Groups[L"a_back_beg"] = Group(L"a_back_beg", {Mark(L"beg")}, 0);
  refusing.StartBack(1);
  refusing.StartBack(1);
  EXPECT_EQ(refusing.Ran, (std::vector<std::wstring>{L"beg", L"beg"}));
}

// ---- modes, zoom, dimmer -------------------------------------------------------------------------

TEST_F(SceneActions, TwoPausesRunInSequence) {
  mBack.Groups[L"a_two"] = Group(L"a_two", {});
  SActionStep p1 = Step(AV_RUN, AT_PAUSE, L"a_w1");
  p1.par_i1 = 500;
  SActionStep p2 = Step(AV_RUN, AT_PAUSE, L"a_w2");
  p2.par_i1 = 500;
  mBack.Groups[L"a_two"].Steps = {p1, p2};
  mBack.Groups[L"a_w1"] = Group(L"a_w1", {Mark(L"w1")});
  mBack.Groups[L"a_w2"] = Group(L"a_w2", {Mark(L"w2")});
  mBack.RunBackAction(L"a_two", 0, nullptr, -1);
  EXPECT_EQ(mBack.ModeQueue, (std::vector<int>{3, 3}));
  mBack.UpdateWaitAction(0.4f);
  EXPECT_TRUE(mBack.Ran.empty());
  mBack.UpdateWaitAction(0.2f);
  EXPECT_EQ(mBack.Ran, (std::vector<std::wstring>{L"w1"}));
  mBack.UpdateWaitAction(0.5f);
  EXPECT_EQ(mBack.Ran, (std::vector<std::wstring>{L"w1", L"w2"}));
  EXPECT_TRUE(mBack.IsIdle());
}

TEST_F(SceneActions, SkipClosesWaitAndHoldButStopsAtTheTutorial) {
  mBack.Groups[L"a_w"] = Group(L"a_w", {Mark(L"w")});
  mBack.WaitSteps.push_back({L"a_w", 1.0f});
  mBack.PushMode(3, 0);
  mBack.PushMode(8, 0);
  mBack.TutorialName = L"tut";
  mBack.PushMode(12, 0);
  // The skip drops modes 3 and 8 from the front of the queue and stops at 12. The waiting action
  // "a_w" is dropped too, without being run.
  mBack.PopMode(1);
  EXPECT_EQ(mBack.ModeQueue, (std::vector<int>{12}));
  EXPECT_EQ(mBack.Busy, 0);
  EXPECT_EQ(mBack.InputBlocked, 0);
  EXPECT_TRUE(mBack.Ran.empty());
}

TEST_F(SceneActions, ZoomClampsAndTimings) {
  // The target is clamped on entry: x from 600 to 512 and z from -300 to -284, while y is set to
  // 0.
  EXPECT_TRUE(mBack.StartZoom(qvxmath::Vec3(600.0f, 7.0f, -300.0f), 0.0f, 0.0f, 1.0f, 1));
  EXPECT_FLOAT_EQ(mBack.PanTo.x, 512.0f);
  EXPECT_FLOAT_EQ(mBack.PanTo.y, 0.0f);
  EXPECT_FLOAT_EQ(mBack.PanTo.z, -284.0f);
  // A zoom is already under way, so a second one is refused.
  EXPECT_FALSE(mBack.StartZoom(qvxmath::Vec3(), 2.0f, 2.0f, 1.0f, 1));

  // Zoom-in lasts 0.5 / (speed * k): 0.25 s at scale 1, 0.5 s at scale 3.
  struct {
    // Zooming out takes twice as long as zooming in at the same scale.
    float scale;
    float inTime;
    float outTime;
  } cases[] = {{1.0f, 0.25f, 0.5f}, {3.0f, 0.5f, 1.0f}};
  for (const auto& c : cases) {
    CScriptBack back;
    back.PushMode(2, 0);  // an empty move list ends at once; drive by hand
    back.ModeQueue = {2};
    back.StartZoom(qvxmath::Vec3(), c.scale, 2.0f, 1.0f, 1);
    // The two updates fall on either side of the end: at scale 1 they add up to 0.24 and then 0.26
    // s, against a duration of 0.25 s. ZoomState goes from 1 (moving in) to 2 (arrived).
    back.UpdateZoom(c.inTime - 0.01f, 0);
    EXPECT_EQ(back.ZoomState, 1) << c.scale;
    back.UpdateZoom(0.02f, 0);
    EXPECT_EQ(back.ZoomState, 2) << c.scale;
    EXPECT_TRUE(back.ModeQueue.empty());
    // Arriving took mode 2 off the queue, so it is put back by hand before the way out. State 3 is
    // moving out and 0 is no zoom.
    back.ModeQueue = {2};
    EXPECT_TRUE(back.StartZoomOut());
    back.UpdateZoom(c.outTime - 0.02f, 0);
    EXPECT_EQ(back.ZoomState, 3) << c.scale;
    back.UpdateZoom(0.04f, 0);
    EXPECT_EQ(back.ZoomState, 0) << c.scale;
  }
}

TEST_F(SceneActions, ViewIsClampedToWhatTheZoomCanShow) {
  mBack.ModeQueue = {2};
  mBack.StartZoom(qvxmath::Vec3(600.0f, 0.0f, -300.0f), 2.0f, 2.0f, 1.0f, 1);
  mBack.UpdateZoom(1.0f, 0);
  ASSERT_EQ(mBack.ZoomState, 2);
  // At scale 2 the view can move half way: x to 256, z to -135.
  EXPECT_FLOAT_EQ(mBack.PanNow.x, 256.0f);
  EXPECT_FLOAT_EQ(mBack.PanNow.z, -135.0f);
  // The overlay moves by what the view could not follow: the target was clamped to 512, the view
  // stops at 256, and the difference is multiplied by the overlay scale of 2.
  EXPECT_FLOAT_EQ(mBack.OverlayOffset.x, (512.0f - 256.0f) * 2.0f);
  EXPECT_FLOAT_EQ(mBack.SceneMatrix(0, 0), 2.0f);
  // The shift is the view's x times the scale, negated: -(256 * 2).
  EXPECT_FLOAT_EQ(mBack.SceneMatrix(3, 0), -512.0f);
  // Panning obeys the same limit, so a large step to the left ends at -256.
  mBack.PanZoom(qvxmath::Vec3(-1000.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(mBack.PanNow.x, -256.0f);
}

// Mode 8 marks the scene busy but leaves input open, unlike a camera move. ZoomHoldState goes from
// 1 (moving in) to 2 (holding), then -1 (moving out) and 0.
TEST_F(SceneActions, MagnifierHoldsFiveSeconds) {
  mBack.PushMode(8, 0);
  EXPECT_EQ(mBack.Busy, 1);
  EXPECT_EQ(mBack.InputBlocked, 0);
  mBack.StartZoom(qvxmath::Vec3(), 2.0f, 2.0f, 1.0f, 1);
  mBack.ZoomHoldState = 1;
  mBack.UpdateZoomHold(0.6f);  // zoomed in; the mode stays
  // An update of no length: the change of state is noticed in the update after the zoom has
  // arrived. The same is done at the end for the way out.
  mBack.UpdateZoomHold(0.0f);
  EXPECT_EQ(mBack.ZoomHoldState, 2);
  EXPECT_EQ(mBack.GetMode(), 8);
  mBack.UpdateZoomHold(4.9f);
  EXPECT_EQ(mBack.ZoomHoldState, 2);
  // The hold has now lasted 4.9 + 0.2 = 5.1 s, past the limit of 5 s.
  mBack.UpdateZoomHold(0.2f);
  EXPECT_EQ(mBack.ZoomHoldState, -1);
  mBack.UpdateZoomHold(1.1f);
  mBack.UpdateZoomHold(0.0f);
  EXPECT_EQ(mBack.ZoomHoldState, 0);
  EXPECT_EQ(mBack.GetMode(), 0);
  EXPECT_EQ(mBack.Busy, 0);
}

TEST_F(SceneActions, DimmerHoldThenFadeAndFadeScreenModes) {
  // Showing takes 0.25 s: at 0.24 s the state is still 1, at 0.26 s it is 2.
  mBack.ShowDimmer(0.8f);
  mBack.UpdateDimmer(0.24f);
  EXPECT_EQ(mBack.DimmerState, 1);
  mBack.UpdateDimmer(0.02f);
  EXPECT_EQ(mBack.DimmerState, 2);
  // The argument is a hold of 1 s before the fade of 0.25 s. The state is -1 during both, so it is
  // still -1 at 0.99 + 0.25 = 1.24 s and becomes 0 at 1.26 s.
  mBack.HideDimmer(1.0f);
  mBack.UpdateDimmer(0.99f);
  EXPECT_EQ(mBack.DimmerState, -1);
  EXPECT_GT(mBack.DimmerLevel, 1.0f);  // still fully shown
  mBack.UpdateDimmer(0.25f);
  EXPECT_EQ(mBack.DimmerState, -1);
  mBack.UpdateDimmer(0.02f);
  EXPECT_EQ(mBack.DimmerState, 0);

  // Both modes are queued before any update: 9 darkens the screen first and 10 waits behind it,
  // each taking about 0.25 s.
  mBack.PushMode(9, 0);
  mBack.PushMode(10, 0);
  EXPECT_EQ(mBack.FadeScreenState, 1);
  mBack.UpdateFadeScreen(0.26f);
  EXPECT_EQ(mBack.FadeScreenState, -1);  // dark reached, mode 10 fades back
  EXPECT_EQ(mBack.GetMode(), 10);
  mBack.UpdateFadeScreen(0.26f);
  EXPECT_EQ(mBack.FadeScreenState, 0);
  EXPECT_TRUE(mBack.IsIdle());
}

// An item whose name is already listed for the menu is refused, and the refusal must not add
// another mode to the queue.
TEST_F(SceneActions, ItemMenuRefusesAQueuedItem) {
  mBack.ItemMenuNames = {L"key"};
  mBack.ModeQueue = {6};
  EXPECT_FALSE(mBack.OpenItemMenu(L"key"));
  EXPECT_EQ(mBack.ModeQueue.size(), 1u);
}

TEST_F(SceneActions, NamedFloats) {
  EXPECT_FLOAT_EQ(mBack.GetNamedFloat(L"v"), -1.0f);
  // The qualified call goes past the recording override straight to the base. Setting a name again
  // replaces its value, and a name that is not stored reads as -1.
  mBack.CBaseBack::SetNamedFloat(L"v", 0.3f);
  mBack.CBaseBack::SetNamedFloat(L"v", 0.6f);
  EXPECT_EQ(mBack.NamedFloats.size(), 1u);
  EXPECT_FLOAT_EQ(mBack.GetNamedFloat(L"v"), 0.6f);
  mBack.RemoveNamedFloat(L"v");
  EXPECT_FLOAT_EQ(mBack.GetNamedFloat(L"v"), -1.0f);
}

// ---- alpha commands ---------------------------------------------------------------------------

TEST_F(SceneActions, AlphaCommandDurations) {
  // Direction 1 fades out and 0 fades in. The number after the underscore is the duration; without
  // it "alpha1-" takes 0.7 s and "alpha2-" 1.0 s, and a duration of 0 is replaced by 1.0. Another
  // word than alpha starts no fade.
  struct {
    const wchar_t* command;
    float duration;  // 0: no fade
    int direction;
  } cases[] = {{L"alpha-_0.3", 0.3f, 1}, {L"alpha1-", 0.7f, 1},    {L"alpha2-", 1.0f, 1},  {L"alpha+_0", 1.0f, 0},
               {L"alpha1+_2", 2.0f, 0},  {L"alpha-_1_2", 1.0f, 1}, {L"beta-_0.3", 0.0f, 0}};
  for (const auto& c : cases) {
    CScriptBack back;
    qvxgame::CBaseGeometryObject object(nullptr);
    SBackObject entry;
    entry.Object = &object;
    // The object lives on the stack, so the table must not delete it.
    entry.OwnsObject = 0;
    entry.NameModel = L"S_Obj";
    back.ObjectTable = {entry};
    back.ApplyAlphaCommand(0, c.command);
    if (c.duration == 0.0f) {
      EXPECT_TRUE(back.ObjectFades.empty()) << c.command;
      // The object is declared after the scene and is therefore destroyed first. Its pointer is
      // taken out of the table so that the scene's destructor does not meet a dead object.
      back.ObjectTable[0].Object = nullptr;
      continue;
    }
    ASSERT_EQ(back.ObjectFades.size(), 1u) << c.command;
    EXPECT_FLOAT_EQ(back.ObjectFades[0].Duration, c.duration) << c.command;
    EXPECT_EQ(back.ObjectFades[0].Direction, c.direction);
    back.UpdateObjectFades(c.duration - 0.01f, 1.0f);
    EXPECT_EQ(back.ObjectFades.size(), 1u) << c.command;
    back.UpdateObjectFades(0.02f, 1.0f);
    EXPECT_TRUE(back.ObjectFades.empty()) << c.command;
    // When a fade ends, Visible decides whether the object is shown. Its alpha goes back to 1.0
    // even after fading out, so it is opaque when it is made visible again.
    EXPECT_EQ(back.ObjectTable[0].Visible, c.direction == 1 ? 0 : 1) << c.command;
    EXPECT_FLOAT_EQ(object.GetAlpha(), 1.0f);
    back.ObjectTable[0].Object = nullptr;
  }
}

}  // namespace
