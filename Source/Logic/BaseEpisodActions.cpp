// The chapter's action runtime: the executor of one step, the queue of
// delayed steps and its flush, the runner of named actions with their
// branches, run counters and recursion guard, and the condition tests.
#include <algorithm>

#include "Helpers.h"
#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/EpisodInfo.h"
#include "Logic/EpisodeServices.h"
#include "Logic/UserInfo.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"

namespace {

// Test and dry runs pass through the same functions as a real run; this check is what stops them
// before a step acts.
bool Executes(int mode) { return mode != ARM_TEST && mode != ARM_DRY_RUN; }
bool IsFlushMode(int mode) { return mode == ARM_FLUSH || mode == ARM_FLUSH_REPEAT; }
// Test and dry runs only ask; they must leave the saved progress alone.
bool ChangesProgress(int mode) { return mode != ARM_TEST && mode != ARM_DRY_RUN; }

// The volume is a percentage in par_i1, so 50 gives 0.5. Zero or a negative number means full
// volume, so a step cannot ask for silence this way.
float StepVolume(const SActionStep& step) { return step.par_i1 > 0 ? step.par_i1 / 100.0f : 1.0f; }

// Keeps a name on the running stack for the length of a scope, so every return path takes it off
// again. The destructor pops the last entry without looking at it, so guards must be nested and
// destroyed in reverse order. Copying is deleted because a second copy would pop someone else's
// name.
class CRunningGuard {
 public:
  CRunningGuard(std::vector<std::wstring>& stack, const std::wstring& name) : mStack(stack) { mStack.push_back(name); }
  ~CRunningGuard() { mStack.pop_back(); }
  CRunningGuard(const CRunningGuard&) = delete;
  CRunningGuard& operator=(const CRunningGuard&) = delete;

 private:
  // A reference to the caller's stack, which must outlive the guard.
  std::vector<std::wstring>& mStack;
};

void LogRecursion(const std::wstring& episode, const std::wstring& action) {
  KEST_LOG_ERROR(L"Recursive action. EpisodName = %s ActionName = %s", episode.c_str(), action.c_str());
}

}  // namespace

// The stack holds plain action names as well as the branch names built by ActionBranchName. The
// comparison is exact and case-sensitive, unlike the SameNameNoCase tests used for level names.
bool CBaseEpisod::IsActionRunning(const std::wstring& name) const {
  return std::find(RunningActions.begin(), RunningActions.end(), name) != RunningActions.end();
}

// ---- one step ------------------------------------------------------------------

int CBaseEpisod::ExecuteAction(SActionStep& step, int mode, bool randomize) {
  // A test or dry run reports success without queueing or running the step.
  if (!Executes(mode)) return 1;
  // The delay is rolled once, when the action starts: time 2, TimeRange 3 and a random 0.5 give
  // 3.5. This writes into the step, so the action runners pass copies and the stored group keeps
  // its own values. Steps coming back from the queue pass randomize as false, otherwise they would
  // get a new delay.
  if (randomize) step.Delay = step.time + RandomUnit() * step.TimeRange;
  // ARM_FLUSH_REPEAT is left out on purpose of the rule: in that mode a step with a delay runs at
  // once and cannot refill the queue that is being emptied.
  if ((mode == ARM_RUN || mode == ARM_FLUSH) && step.Delay > 0.0f) {
    DelayedSteps.push_back(step);
    return 1;
  }
  RunStep(step, mode);
  return 1;
}

void CBaseEpisod::OpenLevelStep(const SActionStep& step) {
  // Hog mode is cleared before the lookup, so it is off on the early returns too and comes back
  // only if the level opens with "hog".
  HogMode = 0;
  NextLevel = FindLevel(step.par1);
  const auto& backs = EpisodeProgress().Backs;
  const bool chapterHasIt = std::any_of(
      backs.begin(), backs.end(), [&](const auto& back) { return qvxcore::SameNameNoCase(back.first, step.par1); });
  // This needs a level to stay on. Without a CurrentLevel, a listed but unloaded level falls
  // through to the next test and ends the chapter.
  if (!NextLevel && CurrentLevel && chapterHasIt) {
    // A level of this chapter whose scene could not be loaded: the player
    // stays where they are rather than losing the rest of the chapter.
    KEST_LOG_ERROR(L"Level %s cannot be opened: its scene was not loaded", step.par1.c_str());
    return;
  }
  if (!NextLevel) {
    RequestedState = ES_NONE;  // the chapter ends at the next state change
    return;
  }
  ReturnState = ES_LEVEL_START;
  // With a level on screen the leave state comes first; the very first level has nothing to leave
  // and goes straight to its start.
  RequestedState = CurrentLevel ? ES_LEVEL_LEAVE : ES_LEVEL_START;
  SEpisodInfo& progress = EpisodeProgress();
  progress.CurrentBack = NextLevel->GetName();
  // The flag is written to the saved progress and to the live member together, so the two agree.
  // The word must match exactly, in lower case.
  HogMode = progress.HogMode = (step.par2 == L"hog") ? 1 : 0;
  if (mEpisodePanel) mEpisodePanel->ReturnItem(0);
  // Runs on the level about to open, before the state changes, and with ARM_RUN whatever mode the
  // opening step had.
  EpisodeLevelOf(NextLevel).RunBackAction(L"a_global_ambient", ARM_RUN, nullptr, -1);
}

// Dispatches on the verb first and the type second; a pair not listed does nothing. The par slots
// have no fixed meaning: for AV_VISIBLE an AT_OBJ step passes par3 and par4 first, while for
// AV_UPDATE the same type passes par2 and par3. Check the slots for each pair before reusing a
// call.
void CBaseEpisod::RunStep(SActionStep& s, int mode) {
  // A flush runs the remaining steps in one go, so the sound cases are skipped to keep them from
  // all starting together. Stopping music and changing its volume are not behind this flag and
  // still happen.
  const bool sounds = !IsFlushMode(mode);
  switch (s.Verb) {
    case AV_VISIBLE:
      if (s.Type == AT_OBJ_TRI)
        SetTriVisible(s.par2, s.par3, s.par1, s.par_i1);
      else if (s.Type == AT_OBJ)
        SetObjectVisible(s.par3, s.par4, s.par1, s.par_i1, s.par2, s.par_i2);
      else if (s.Type == AT_SADANIE_SIMPLE)
        SetSadanieSimpleVisible(s.par1, s.par2, s.par_i1, s.par3, s.par_i2);
      else if (s.Type == AT_SADANIE_COMPLEX)
        SetSadanieComplexVisible(s.par1, s.par2, s.par_i1, s.par3, s.par_i2);
      break;
    case AV_OPEN:
    case AV_OPEN_ALWAYS_PICK: {
      // Both opening verbs share this case and differ only in this flag. Levels accept plain
      // AV_OPEN alone.
      const int alwaysPick = s.Verb == AV_OPEN_ALWAYS_PICK ? 1 : 0;
      if (s.Type == AT_SADANIE_SIMPLE)
        OpenSadanieSimple(s.par1, s.par2, s.key_tips, s.par3, alwaysPick);
      else if (s.Type == AT_SADANIE_COMPLEX)
        AddComplexObject(s.par1, s.par2, s.key_tips, s.par3, alwaysPick);
      else if (s.Type == AT_LEVEL && s.Verb == AV_OPEN)
        OpenLevelStep(s);
      break;
    }
    case AV_ADD:
      if (s.Type == AT_PREDMET)
        AddPredmet(s.par1, s.par2);
      else if (s.Type == AT_MUSIC)
        AddMusicTrack(s.par1);
      else if (s.Type == AT_GLOBAL_AMBIENT_SOUND)
        AddGlobalAmbientSound(s.par1);
      break;
    case AV_DELETE:
      if (s.Type == AT_SADANIE_SIMPLE)
        DeleteSadanieSimple(s.par1, s.par2);
      else if (s.Type == AT_SADANIE_COMPLEX)
        DeleteSadanieComplex(s.par1, s.par2);
      else if (s.Type == AT_PREDMET && mEpisodePanel)
        mEpisodePanel->DeleteSimpleObject(s.par1);
      break;
    case AV_RUN:
      switch (s.Type) {
        case AT_MINI_GAME:
          if (!StartMiniGame(s.par1)) KEST_LOG_ERROR(L"Find mini game %s", s.par1.c_str());
          break;
        case AT_END:
          // An empty name means the episode itself, as does "Episode" in any letter case. That
          // lowers the saved End counter by one, while any other name is passed on as a level with
          // par2 beside it.
          if (s.par1.empty() || qvxcore::SameNameNoCase(s.par1, L"Episode")) {
            if (ChangesProgress(mode)) EpisodeProgress().End -= 1;
          } else {
            RunLevelEnd(s.par1, s.par2);
          }
          break;
        case AT_BEG:
          if (!s.par1.empty()) RunLevelBeg(s.par1, s.par2);
          break;
        case AT_ACTION:
          // The mode is handed down, so an action started during a flush is flushed as well and
          // its sounds stay quiet. The null filter and the mask of -1 mark an ordinary run, which
          // keeps the recursion check active.
          RunLevelAction(s.par2, s.par3, s.par1, mode, nullptr, -1);
          break;
        case AT_ACTION_E:
          RunLevelActionE(s.par2, s.par3, s.par1, mode, nullptr, -1);
          break;
        case AT_ROLIK:
          StartRolik(SRolikStart{s.par1, 0, 0});
          break;
        case AT_AMBIENT_SOUND:
          if (sounds) PlayAmbientSound(s.par1, StepVolume(s), s.par_f1, s.par_i2, s.par_f2, s.par_f3);
          break;
        case AT_SOUND:
          // Here par_f1 is a start delay and par_i2 equal to 1 asks for looping, whereas the
          // ambient and musik cases use the same slots for the fade-in and the repeat value.
          if (sounds) PlaySound(s.par1, StepVolume(s), s.par_f1, s.par_i2 == 1);
          break;
        case AT_MUSIK:
          if (sounds) PlayMusikSound(s.par1, StepVolume(s), s.par_f1, s.par_i2, s.par_f2, s.par_f3);
          break;
        case AT_MUSIC:
          if (sounds) PlayMusic(s.par1);
          break;
        default:
          break;
      }
      break;
    case AV_CURSOR:
      // The cursor lives in the panel, so without one all cursor steps are dropped.
      if (!mEpisodePanel) break;
      if (s.Type == AT_PREDMET) {
        if (qvxcore::SameNameNoCase(s.par1, L"Clear")) mEpisodePanel->ReturnItem(s.par_i1);
      } else if (s.Type == AT_SET_TYPE) {
        mEpisodePanel->SetCursorByName(s.par1);
      } else if (s.Type == AT_SET_PREDMET) {
        // An empty name puts the held item back instead of taking a new one.
        if (s.par1.empty())
          mEpisodePanel->ReturnItem(0);
        else
          mEpisodePanel->TakeItem(s.par1);
      }
      break;
    case AV_UPDATE:
      if (s.Type == AT_OBJ)
        SetObjectUpdate(s.par2, s.par3, s.par1, s.par_i1);
      else if (s.Type == AT_MUSIC)
        SetMusicVolume(s.par_f1, s.par_f2);
      break;
    case AV_VISIBLE_MASK:
      if (s.Type == AT_OBJ_TRI)
        SetTriVisibleMask(s.par2, s.par3, s.par1, s.par_i1, s.par_i2, s.par_i3);
      else if (s.Type == AT_OBJ)
        SetObjectVisibleMask(s.par3, s.par4, s.par1, s.par_i1, s.par2, s.par_i2, s.par_i3, s.par_i4);
      break;
    case AV_STOP:
      if (s.Type == AT_AMBIENT_SOUND && sounds)
        StopAmbientSound(s.par1, s.par_f1);
      else if (s.Type == AT_MUSIK && sounds)
        StopMusikSound(s.par1, s.par_f1);
      else if (s.Type == AT_MUSIC)
        StopMusic(s.par_f1, true);
      break;
    case AV_RENDER_2D:
      if (s.Type == AT_OBJ) SetObjectRender2D(s.par2, s.par3, s.par1, s.par_i1);
      break;
    case AV_TOP_RENDER:
      if (s.Type == AT_OBJ) SetObjectTopRender(s.par2, s.par3, s.par1, s.par_i1);
      break;
    case AV_SET_TEXT_TIPS:
      if (s.Type == AT_SADANIE_SIMPLE)
        SetSadanieSimpleText(s.par1, s.par2, s.key_tips);
      else if (s.Type == AT_SADANIE_COMPLEX)
        SetSadanieComplexText(s.par1, s.par2, s.key_tips);
      else if (s.Type == AT_SADANIE_COMPLEX_KUSOK)
        SetKusokText(s.par1, s.par2, s.par_i1, s.key_tips);
      break;
    default:
      break;  // Close, Sinhronize, LoadTexture and unknown verbs do nothing here
  }
}

// ---- the delayed-step queue -----------------------------------------------------------

void CBaseEpisod::UpdateDelayedActions(float dt) {
  // Due steps are moved to a separate list first, because running them can push new steps into
  // DelayedSteps. They must arrive with Delay at or below zero, or ExecuteAction would queue them
  // again.
  std::vector<SActionStep> due = TakeDueSteps(DelayedSteps, dt);
  bool appended = false;
  for (SActionStep& step : due) {
    const size_t n = DelayedSteps.size();
    // Delay now holds the overshoot as a negative number. A step that is 0.1 late and queues
    // another with a delay of 2 leaves that one at 1.9, so chains of delayed steps do not drift
    // with the frame rate.
    const float lateness = step.Delay;
    ExecuteAction(step, ARM_RUN, false);
    // Steps queued by a late step start late by as much.
    for (size_t i = n; i < DelayedSteps.size(); ++i) DelayedSteps[i].Delay += lateness;
    if (DelayedSteps.size() > n) appended = true;
  }
  // The correction may have brought a new step to zero or below. Another pass with no elapsed time
  // runs it in this same frame, and the recursion ends when a pass queues nothing.
  if (appended) UpdateDelayedActions(0.0f);
}

void CBaseEpisod::FlushDelayedActions() {
  std::vector<std::wstring> ran;
  SActionStep step;
  bool repeat = false;
  // The queue is read again on each turn, so steps queued by a flushed step are picked up too. The
  // list of names in ran lasts for the whole flush, and repeat selects the mode in which nothing
  // is queued again.
  while (TakeStepToFlush(DelayedSteps, ran, step, repeat))
    ExecuteAction(step, repeat ? ARM_FLUSH_REPEAT : ARM_FLUSH, false);
  DelayedSteps.clear();
}

// ---- named actions ---------------------------------------------------------------------

// A group that no counted branch answered: its plain branches, then its
// steps (or, in a test with a filter, whether one of them matches), and the
// episode's own answer. Shared by both runners.
int CBaseEpisod::RunGroupBody(const std::wstring& name, SActionGroup& group, int mode, const SActionStep* filter,
                              int mask) {
  const bool testFilter = mode == ARM_TEST && filter;
  // Minus one means no branch has answered. A branch whose own Ret is -1 therefore looks the same
  // as no match, and the group's steps run after it.
  int result = -1;
  // The loop walks a copy, so it does not depend on the stored list staying unchanged while branch
  // steps run.
  const std::vector<SActionIf> branches = group.Ifs;
  for (size_t i = 0; i < branches.size(); ++i)
    if (RunActionBranch(branches[i], group, ActionBranchName(name, i), result, mode, filter, mask)) break;
  if (testFilter && result != -1) return result == 1 ? 1 : 0;
  // A branch that answered replaces the group's own steps, and neither those steps nor OnAction
  // run. Its Ret of 0 refuses; other values count as 1.
  if (result == 0) return 0;
  if (result != -1) return 1;
  if (testFilter) {
    for (const SActionStep& step : group.Steps)
      if (step.Matches(*filter, static_cast<uint32_t>(mask))) return 1;
    return 0;
  }
  // Ret and the steps are copied before anything runs, and the group is not touched afterwards, so
  // a step that alters the saved actions cannot disturb the rest of this call.
  const int ret = group.Ret;
  if (mode != ARM_TEST) {
    std::vector<SActionStep> steps = group.Steps;
    // This guard covers the steps only and ends with the block; a second one then covers OnAction.
    // While either is alive, starting the same name again is refused.
    CRunningGuard guard(RunningActions, name);
    for (SActionStep& step : steps) ExecuteAction(step, mode, true);
  }
  CRunningGuard guard(RunningActions, name);
  const int r = OnAction(name, mode);
  // Either side can refuse: with Ret 0 the answer is 0 even though the steps have already run.
  return (r == 0 || ret == 0) ? 0 : 1;
}

// Runs or tests a named action across the chapter. While the run counter is above 1 only the
// counted branches are used; otherwise the levels are asked first and the episode's own group
// comes last. Zero means refused, and callers compare against it.
int CBaseEpisod::RunAction(const std::wstring& name, int mode, const SActionStep* filter, int mask) {
  // Tests may ask about an action that is already running, so they skip this check. In a flush the
  // refusal is silent.
  if (!filter && mode != ARM_TEST && IsActionRunning(name)) {
    if (!IsFlushMode(mode)) LogRecursion(Name, name);
    return 0;
  }
  const bool testFilter = mode == ARM_TEST && filter;
  // In a normal run each loaded level takes its turn until one returns 0, which ends the whole
  // action before the episode's group runs. In a filtered test the first loaded level settles the
  // answer, whichever way it goes. Null entries in Levels are skipped.
  auto askLevels = [&](int& answer) -> bool {
    for (CBaseLevel* level : Levels) {
      if (!level) continue;
      const int r = EpisodeLevelOf(level).RunAction(name, mode, filter, mask);
      if (r == 0) {
        answer = 0;
        return true;
      }
      if (testFilter) {
        answer = 1;
        return true;
      }
    }
    return false;
  };
  auto onAction = [&] {
    CRunningGuard guard(RunningActions, name);
    return OnAction(name, mode);
  };

  SActionGroup* group = nullptr;
  // The episode has no group of this name, but a level may, and OnAction still gets its say if no
  // level ended the action.
  if (!EpisodeProgress().Actions.FindGroup(name, group)) {
    int answer = 0;
    if (askLevels(answer)) return answer;
    return onAction();
  }

  int result = -1;
  // Ref counts down to 1 and stays there. With Ref 3, the first two runs see 3 and 2 and use the
  // counted branches, and from the third run on the normal body is used. The levels are not asked
  // during the counted runs.
  if (group->Ref > 1) {
    const std::vector<SActionIf> branches = group->Ifs;
    for (size_t i = 0; i < branches.size(); ++i)
      if (RunActionBranchEx(branches[i], *group, ActionBranchName(name, i), result, mode, filter, mask)) break;
    if (testFilter && result != -1) return result == 1 ? 1 : 0;
    // The count drops after the branches have been tested, so a condition sees the value from
    // before this run. A run in which no branch matches uses up a count as well, and the answer is
    // 1 whatever the branch's Ret was.
    if (ChangesProgress(mode)) --group->Ref;
    return 1;
  }

  int answer = 0;
  if (askLevels(answer)) return answer;
  return RunGroupBody(name, *group, mode, filter, mask);
}

// Like RunAction, but it does not ask the levels and it tests before it runs.
int CBaseEpisod::RunActionE(const std::wstring& name, int mode, const SActionStep* filter, int mask) {
  // The whole action is asked first in test mode, and a 0 stops it before any step runs. In
  // RunAction a Ret of 0 is only reported once the steps are done. The inner call is itself a
  // test, so it does not test again.
  if (mode != ARM_TEST && RunActionE(name, ARM_TEST, nullptr, -1) == 0) return 0;
  if (!filter && mode != ARM_TEST && IsActionRunning(name)) {
    if (!IsFlushMode(mode)) LogRecursion(Name, name);
    return 0;
  }
  const bool testFilter = mode == ARM_TEST && filter;
  auto onAction = [&] {
    CRunningGuard guard(RunningActions, name);
    return OnAction(name, mode);
  };
  SActionGroup* group = nullptr;
  if (!EpisodeProgress().Actions.FindGroup(name, group)) return onAction();

  int result = -1;
  if (group->Ref > 1) {
    const std::vector<SActionIf> branches = group->Ifs;
    for (size_t i = 0; i < branches.size(); ++i)
      if (RunActionBranchEx(branches[i], *group, ActionBranchName(name, i), result, mode, nullptr, -1)) break;
    if (testFilter && result != -1) return result == 1 ? 1 : 0;
    if (ChangesProgress(mode)) --group->Ref;
    return 1;
  }
  return RunGroupBody(name, *group, mode, filter, mask);
}

// Branches of an uncounted action can test the full set of conditions, including visibility, items
// and the cursor.
bool CBaseEpisod::RunActionBranch(const SActionIf& branch, SActionGroup& group, const std::wstring& branchName,
                                  int& result, int mode, const SActionStep* filter, int mask) {
  return RunBranchIf(&CBaseEpisod::EvaluateCondition, branch, group, branchName, result, mode, filter, mask);
}

// A counted action's branch tests only the counter.
bool CBaseEpisod::RunActionBranchEx(const SActionIf& branch, SActionGroup& group, const std::wstring& branchName,
                                    int& result, int mode, const SActionStep* filter, int mask) {
  return RunBranchIf(&CBaseEpisod::CompareObjectCondition, branch, group, branchName, result, mode, filter, mask);
}

// Returns true when the branch applied, which makes the caller stop, so the first matching branch
// wins. The pointer to a member function lets counted and plain branches share this body with
// different condition tests.
bool CBaseEpisod::RunBranchIf(BranchTest holds, const SActionIf& branch, SActionGroup& group,
                              const std::wstring& branchName, int& result, int mode, const SActionStep* filter,
                              int mask) {
  // All conditions must hold, and a branch with none always applies, which makes it usable as a
  // final "else".
  for (const SActionCondition& condition : branch.Conditions)
    if (!(this->*holds)(condition, group)) return false;
  result = branch.Ret;
  // A branch already on the stack is not entered again, yet it still counts as the match, so later
  // branches are not tried and its Ret stands.
  if (IsActionRunning(branchName)) {
    if (!IsFlushMode(mode)) LogRecursion(Name, branchName);
    return true;
  }
  if (mode != ARM_TEST) {
    std::vector<SActionStep> steps = branch.Steps;
    CRunningGuard guard(RunningActions, branchName);
    for (SActionStep& step : steps) ExecuteAction(step, mode, true);
  } else if (filter) {
    // In a filtered test the branch's Ret is replaced by whether one of its steps matches the
    // filter.
    result = 0;
    for (const SActionStep& step : branch.Steps)
      if (step.Matches(*filter, static_cast<uint32_t>(mask))) result = 1;
  }
  return true;
}

bool CBaseEpisod::CompareObjectCondition(const SActionCondition& c, const SActionGroup& group) {
  if (c.Verb == CV_REF_QUAL) return group.Ref == c.par_i1;
  if (c.Verb == CV_REF_NO_QUAL) return group.Ref != c.par_i1;
  // Any other verb fails here, so a counted branch with, say, a visibility condition never
  // applies. EvaluateCondition treats what it does not know the opposite way.
  return false;
}

bool CBaseEpisod::EvaluateCondition(const SActionCondition& c, const SActionGroup& group) {
  bool negate = false;
  // Negative verbs are turned into their positive form plus a flag, so each test below is written
  // once and inverted at the end.
  const int verb = PositiveConditionVerb(c.Verb, negate);
  bool known = true;
  bool positive = true;
  switch (verb) {
    case CV_VISIBLE:
      if (c.Type == CT_OBJ_TRI)
        positive = IsTriVisible(c.par2, c.par3, c.par1);
      else if (c.Type == CT_OBJ)
        positive = IsObjectVisible(c.par2, c.par3, c.par1);
      else if (c.Type == CT_SADANIE_SIMPLE)
        positive = IsSadanieSimpleVisible(c.par1, c.par2);
      else if (c.Type == CT_SADANIE_COMPLEX)
        positive = IsSadanieComplexVisible(c.par1, c.par2);
      else
        known = false;
      break;
    case CV_OPEN:
      if (c.Type == CT_SADANIE_SIMPLE)
        positive = IsSadanieSimpleOpen(c.par1, c.par2);
      else if (c.Type == CT_SADANIE_COMPLEX)
        positive = IsSadanieComplexOpen(c.par1, c.par2);
      else
        known = false;
      break;
    case CV_DELETE:
      if (c.Type == CT_SADANIE_SIMPLE)
        positive = IsSadanieSimpleDeleted(c.par1, c.par2);
      else if (c.Type == CT_SADANIE_COMPLEX)
        positive = IsSadanieComplexDeleted(c.par1, c.par2);
      else
        known = false;
      break;
    case CV_EXIST:
      if (c.Type == CT_PREDMET)
        positive = mCurrentUser.HasPredmet(c.par1);
      else
        known = false;
      break;
    case CV_UPDATE:
      if (c.Type == CT_OBJ)
        positive = IsObjectUpdate(c.par2, c.par3, c.par1);
      else
        known = false;
      break;
    case CV_COUNT_REST_KUS:
      if (c.Type == CT_SADANIE_COMPLEX)
        positive = IsCountRestKus(c.par1, c.par2, c.par_i1);
      else
        known = false;
      break;
    case CV_CURSOR:
      if (c.Type != CT_PREDMET) {
        known = false;
      } else if (mEpisodePanel) {
        if (!c.par1.empty() && !qvxcore::SameNameNoCase(c.par1, L"Empty"))
          positive = mEpisodePanel->IsCursorItem(c.par1);
        else
          positive = mEpisodePanel->IsCursorEmpty();
      }
      break;
    case CV_REF_QUAL:
      // The counter tests return directly and skip the negation step, because equal and not equal
      // are separate verbs here.
      return group.Ref == c.par_i1;
    case CV_REF_NO_QUAL:
      return group.Ref != c.par_i1;
    default:
      known = false;
      break;
  }
  // A verb and type pair that is not handled is ignored rather than blocking the branch, and
  // negation does not turn it into a failure.
  if (!known) return true;
  return negate ? !positive : positive;
}

int CBaseEpisod::OnAction(const std::wstring& name, int mode) {
  // The map flag is saved progress: a test or dry run only asks.
  if (name == L"a_OpenMap" && ChangesProgress(mode)) mCurrentUser.MapOpened = 1;
  return 1;
}

// ---- routing to levels --------------------------------------------------------------------

int CBaseEpisod::RunLevelAction(const std::wstring& level, const std::wstring& region, const std::wstring& name,
                                int mode, const SActionStep* filter, int mask) {
  // An empty level name addresses the episode itself. A name that FindLevel cannot resolve gives
  // 0, the same answer as a refusal.
  if (level.empty()) return RunAction(name, mode, filter, mask);
  CBaseLevel* found = FindLevel(level);
  if (!found) return 0;
  return EpisodeLevelOf(found).RunActionInRegion(region, name, mode, filter, mask);
}

int CBaseEpisod::RunLevelActionE(const std::wstring& level, const std::wstring& region, const std::wstring& name,
                                 int mode, const SActionStep* filter, int mask) {
  if (level.empty()) return RunActionE(name, mode, filter, mask);
  CBaseLevel* found = FindLevel(level);
  if (!found) return 0;
  return EpisodeLevelOf(found).RunBackActionInRegion(region, name, mode, filter, mask);
}

int CBaseEpisod::RunCurrentLevelAction(const std::wstring& name, int mode, const SActionStep* filter, int mask) {
  // With no level on screen nothing can refuse, so the answer is 1. Otherwise the level's answer
  // is narrowed to 0 or 1.
  if (!CurrentLevel) return 1;
  return EpisodeLevelOf(CurrentLevel).RunAction(name, mode, filter, mask) == 0 ? 0 : 1;
}

// Looks in the same two places as RunAction, but it does not run or count anything. A name handled
// by OnAction alone is not found here.
bool CBaseEpisod::HasAction(const std::wstring& name) const {
  SActionGroup* group = nullptr;
  if (EpisodeProgress().Actions.FindGroup(name, group)) return true;
  for (CBaseLevel* level : Levels)
    if (level && EpisodeLevelOf(level).HasAction(name)) return true;
  return false;
}
