// The scene's action runner: named actions with their branches, counted
// actions, the recursion guard, the scene class's hook and the delayed steps.
#include <algorithm>

#include "Levels/BaseBack.h"
#include "Logic/ActionStep.h"
#include "qvxcore/Log.h"
#include "qvxcore/Trace.h"

namespace {

// Keeps a name on the running stack for the length of a scope.
class CRunningName {
 public:
  CRunningName(std::vector<std::wstring>& stack, const std::wstring& name) : mStack(stack) { mStack.push_back(name); }
  ~CRunningName() { mStack.pop_back(); }
  CRunningName(const CRunningName&) = delete;
  CRunningName& operator=(const CRunningName&) = delete;

 private:
  std::vector<std::wstring>& mStack;
};

bool AnyStepMatches(const std::vector<SActionStep>& steps, const SActionStep& filter, int mask) {
  for (const SActionStep& s : steps)
    if (s.Matches(filter, static_cast<uint32_t>(mask))) return true;
  return false;
}

// Set while a level asks its close-ups about an action it does not define:
// a close-up that does not define it either only answers, and that answer
// is not one of its actions (so it is not traced).
bool gNextIsRegionQuery = false;

}  // namespace

int CBaseBack::RunAction(const std::wstring& name, int mode, const SActionStep* filter, int mask) {
  return RunBackAction(name, mode, filter, mask);
}

int CBaseBack::RunBackAction(const std::wstring& name, int mode, const SActionStep* filter, int mask) {
  return RunBackActionBody(name, mode, filter, mask, nullptr);
}

int CBaseBack::RunActionWithRegions(const std::wstring& name, int mode, const SActionStep* filter, int mask,
                                    const std::vector<CBaseBack*>& regions) {
  return RunBackActionBody(name, mode, filter, mask, &regions);
}

int CBaseBack::RunActionInRegion(const std::wstring& region, const std::wstring& name, int mode,
                                 const SActionStep* filter, int mask) {
  return Parent ? Parent->RunActionInRegion(region, name, mode, filter, mask) : 0;
}

int CBaseBack::RunBackActionInRegion(const std::wstring& region, const std::wstring& name, int mode,
                                     const SActionStep* filter, int mask) {
  return Parent ? Parent->RunBackActionInRegion(region, name, mode, filter, mask) : 0;
}

bool CBaseBack::FindAction(const std::wstring&, SActionGroup*& out) {
  out = nullptr;
  return false;
}

bool CBaseBack::HasAction(const std::wstring& name) {
  SActionGroup* group = nullptr;
  return FindAction(name, group);
}

bool CBaseBack::IsActionRunning(const std::wstring& name) const {
  return std::find(RunningActions.begin(), RunningActions.end(), name) != RunningActions.end();
}

int CBaseBack::OnAction(const std::wstring&, int) { return 1; }

int CBaseBack::CallOnAction(const std::wstring& name, int mode) {
  CRunningName running(RunningActions, name);
  return OnAction(name, mode);
}

// "regions" is set for a level: its close-ups are asked first (for actions
// that are not counted), and the scene class is asked in a dry run too.
int CBaseBack::RunBackActionBody(const std::wstring& name, int mode, const SActionStep* filter, int mask,
                                 const std::vector<CBaseBack*>* regions) {
  const bool query = gNextIsRegionQuery;
  gNextIsRegionQuery = false;
  const int result = RunBackActionSteps(name, mode, filter, mask, regions);
  if (mode == ARM_RUN && qvxcore::IsTraceOn() && (!query || HasAction(name)))
    qvxcore::TraceFormat(L"action %s %s %i", mName.c_str(), name.c_str(), result);
  return result;
}

int CBaseBack::RunBackActionSteps(const std::wstring& name, int mode, const SActionStep* filter, int mask,
                                  const std::vector<CBaseBack*>* regions) {
  const bool testFilter = mode == ARM_TEST && filter != nullptr;
  if (filter == nullptr && mode != ARM_TEST && IsActionRunning(name)) {
    if (mode != ARM_FLUSH && mode != ARM_FLUSH_REPEAT)
      KEST_LOG_ERROR(L"Recursive action. BackName = %s ActionName = %s", mName.c_str(), name.c_str());
    return 0;
  }

  // The close-ups of a level; -1 when they leave the answer to the level.
  auto askRegions = [&]() -> int {
    if (regions == nullptr) return -1;
    for (CBaseBack* region : *regions) {
      if (region == nullptr) continue;
      gNextIsRegionQuery = true;
      const int r = region->RunAction(name, mode, filter, mask);
      gNextIsRegionQuery = false;
      if (r == 0) return 0;
      if (testFilter) return 1;
    }
    return -1;
  };

  SActionGroup* group = nullptr;
  if (!FindAction(name, group) || group == nullptr) {
    if (regions != nullptr) {
      const int r = askRegions();
      if (r >= 0) return r;
      return CallOnAction(name, mode);
    }
    if (testFilter) return 0;
    if (mode == ARM_DRY_RUN) return 1;
    return CallOnAction(name, mode);
  }

  if (group->Ref > 1) {
    // A counted action: its branches can only test the counter.
    int result = -1;
    for (size_t i = 0; i < group->Ifs.size(); ++i)
      if (RunActionBranchEx(group->Ifs[i], *group, ActionBranchName(name, i), result, mode, filter, mask)) break;
    if (testFilter && result != -1) return result == 1 ? 1 : 0;
    // A use is spent only when the action really ran: a test, a hint search
    // or a map query (dry run) leaves the counter as it was.
    if (mode != ARM_TEST && mode != ARM_DRY_RUN) --group->Ref;
    return 0;
  }

  {
    const int r = askRegions();
    if (r >= 0) return r;
  }

  int result = -1;
  for (size_t i = 0; i < group->Ifs.size(); ++i)
    if (RunActionBranch(group->Ifs[i], *group, ActionBranchName(name, i), result, mode, filter, mask)) break;
  if (testFilter && result != -1) return result == 1 ? 1 : 0;
  if (result == 0) return 0;
  if (result != -1) return 1;

  if (testFilter) return AnyStepMatches(group->Steps, *filter, mask) ? 1 : 0;
  if (mode != ARM_TEST) {
    CRunningName running(RunningActions, name);
    // The steps are copied: a step may change the script's groups.
    std::vector<SActionStep> steps = group->Steps;
    for (SActionStep& step : steps) ExecuteAction(&step, mode, true);
  }
  const int ret = group->Ret;
  if (mode != ARM_DRY_RUN || regions != nullptr) {
    if (CallOnAction(name, mode) == 0) return 0;
  }
  return ret != 0 ? 1 : 0;
}

bool CBaseBack::RunActionBranch(const SActionIf& branch, SActionGroup& group, const std::wstring& branchName,
                                int& result, int mode, const SActionStep* filter, int mask) {
  return RunBranchIf(&CBaseBack::CheckCondition, true, branch, group, branchName, result, mode, filter, mask);
}

// A counted action's branch tests only the counter and leaves the result
// untouched when its name is already running.
bool CBaseBack::RunActionBranchEx(const SActionIf& branch, SActionGroup& group, const std::wstring& branchName,
                                  int& result, int mode, const SActionStep* filter, int mask) {
  return RunBranchIf(&CBaseBack::CheckObjectCondition, false, branch, group, branchName, result, mode, filter, mask);
}

bool CBaseBack::RunBranchIf(BranchTest holds, bool resultWhenRunning, const SActionIf& branch, SActionGroup& group,
                            const std::wstring& branchName, int& result, int mode, const SActionStep* filter,
                            int mask) {
  for (const SActionCondition& c : branch.Conditions)
    if (!(this->*holds)(c, group)) return false;
  if (resultWhenRunning) result = branch.Ret;
  if (IsActionRunning(branchName)) {
    if (mode != ARM_FLUSH && mode != ARM_FLUSH_REPEAT)
      KEST_LOG_ERROR(L"Recursive action. BackName = %s ActionName = %s", mName.c_str(), branchName.c_str());
    return true;
  }
  result = branch.Ret;
  if (mode != ARM_TEST) {
    CRunningName running(RunningActions, branchName);
    std::vector<SActionStep> steps = branch.Steps;
    for (SActionStep& step : steps) ExecuteAction(&step, mode, true);
  }
  if (mode == ARM_TEST && filter != nullptr) result = AnyStepMatches(branch.Steps, *filter, mask) ? 1 : 0;
  return true;
}

// ---- conditions -------------------------------------------------------------------

bool CBaseBack::CheckObjectCondition(const SActionCondition& c, const SActionGroup& group) {
  if (c.Verb == CV_REF_QUAL) return group.Ref == c.par_i1;
  if (c.Verb == CV_REF_NO_QUAL) return group.Ref != c.par_i1;
  return false;
}

bool CBaseBack::CheckCondition(const SActionCondition& c, const SActionGroup& group) {
  if (c.Verb == CV_REF_QUAL || c.Verb == CV_REF_NO_QUAL) return CheckObjectCondition(c, group);
  bool negate = false;
  const int verb = PositiveConditionVerb(c.Verb, negate);
  SActionCondition positive = c;
  positive.Verb = verb;

  bool value = true;
  bool known = true;
  if (verb == CV_VISIBLE && c.Type == CT_OBJ_TRI && c.par2.empty()) {
    value = !c.par3.empty() ? IsTriangleVisibleInRegion(c.par3, c.par1) : IsTriangleVisible(c.par1);
  } else if (verb == CV_VISIBLE && c.Type == CT_OBJ && c.par2.empty()) {
    value = !c.par3.empty() ? IsObjectVisibleInRegion(c.par3, c.par1) : IsObjectVisible(c.par1);
  } else if (verb == CV_UPDATE && c.Type == CT_OBJ && c.par2.empty()) {
    value = !c.par3.empty() ? IsObjectUpdateInRegion(c.par3, c.par1) : IsObjectUpdate(c.par1);
  } else {
    known = CheckOutsideCondition(positive, value);
  }
  if (!known) return true;
  return negate ? !value : value;
}

// ---- delayed steps ------------------------------------------------------------------

void CBaseBack::UpdateDelayedActions(float dt) {
  std::vector<SActionStep> due = TakeDueSteps(DelayedSteps, dt);
  bool appended = false;
  for (SActionStep& step : due) {
    const size_t n = DelayedSteps.size();
    ExecuteAction(&step, 0, false);
    // The lateness of the due step counts against what it queued.
    for (size_t i = n; i < DelayedSteps.size(); ++i) DelayedSteps[i].Delay += step.Delay;
    if (DelayedSteps.size() > n) appended = true;
  }
  if (appended) UpdateDelayedActions(0.0f);
}

void CBaseBack::FlushDelayedActions() {
  std::vector<std::wstring> ran;
  SActionStep step;
  bool repeat = false;
  // Mode 2 runs a step at once; 8 when the flush already ran its action.
  while (TakeStepToFlush(DelayedSteps, ran, step, repeat)) ExecuteAction(&step, repeat ? 8 : 2, false);
  DelayedSteps.clear();
}

void CBaseBack::SkipRunningActions() {
  PopMode(1);
  FinishPathGroups(true);
  FlushDelayedActions();
  PopMode(1);
}
