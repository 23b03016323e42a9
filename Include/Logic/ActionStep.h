#pragma once
// The records of the scripted actions: one step, one condition, one
// conditional branch and one named action group.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Logic/ActionKeywords.h"

// How an action is run.
enum EActionRunMode : int {
  ARM_RUN = 0,
  ARM_TEST = 1,          // nothing executes; the runner only answers
  ARM_FLUSH = 2,         // delayed steps are run at once
  ARM_DRY_RUN = 4,       // which close-up a click would open
  ARM_FLUSH_REPEAT = 8,  // a flush meets an action that already ran in it
};

struct SActionStep {
  int32_t Verb;  // EActionVerb
  int32_t Type;  // EActionType
  std::wstring par1, par2, par3, par4;
  int32_t par_i1, par_i2, par_i3, par_i4;
  float par_f1, par_f2, par_f3;
  float Delay;      // set by the executors when the step is queued
  float time;       // delay in seconds, never below 0
  float TimeRange;  // random spread of the delay
  std::wstring key_tips;

  SActionStep() { Clear(); }
  // Both codes unknown, every string empty, every number 0.
  void Clear();
  // True when every field selected by the low 16 bits of "mask" is equal in
  // both steps (see ActionStep.cpp for the bits). Delay is never compared.
  bool Matches(const SActionStep& other, uint32_t mask) const;
};

// Field bits for SActionStep::Matches.
enum EActionStepField : uint32_t {
  ASF_VERB = 0x1,
  ASF_TYPE = 0x2,
  ASF_PAR1 = 0x4,
  ASF_PAR2 = 0x8,
  ASF_PAR3 = 0x10,
  ASF_PAR4 = 0x20,
  ASF_PAR_I1 = 0x40,
  ASF_PAR_I2 = 0x80,
  ASF_PAR_I3 = 0x100,
  ASF_PAR_I4 = 0x200,
  ASF_PAR_F1 = 0x400,
  ASF_PAR_F2 = 0x800,
  ASF_PAR_F3 = 0x1000,
  ASF_TIME = 0x2000,
  ASF_TIME_RANGE = 0x4000,
  ASF_KEY_TIPS = 0x8000,
};

struct SActionCondition {
  int32_t Verb = kUnknownKeyword;  // EConditionVerb
  int32_t Type = kUnknownKeyword;  // EConditionType
  std::wstring par1, par2, par3, par4;
  int32_t par_i1 = 0;
};

struct SActionIf {
  std::vector<SActionCondition> Conditions;
  std::vector<SActionStep> Steps;
  int32_t Ret = 0;
};

struct SActionGroup {
  std::wstring Name;
  int32_t Ref = 1;  // run counter, at least 1 when read from a script
  int32_t Ret = 1;
  std::vector<SActionIf> Ifs;
  std::vector<SActionStep> Steps;
};

// Group name -> group, keyed by exact code-unit comparison.
using SActionGroupMap = std::map<std::wstring, SActionGroup>;

// The name the runners give the branch "index" (0-based) of "group":
// "_if1" to "_if15" after the group name; branches past the fifteenth
// share the last suffix.
std::wstring ActionBranchName(const std::wstring& group, size_t index);

// The delayed-step queues of scenes and chapters.
// Counts every queued step down by dt and takes out those now due, most
// overdue first; equal delays keep their queue order.
std::vector<SActionStep> TakeDueSteps(std::vector<SActionStep>& queue, float dt);
// Takes out the step due soonest, its delays cleared, for a flush; "repeat"
// tells whether it runs an action this flush already ran (kept in "ran").
// False when nothing left is ever due.
bool TakeStepToFlush(std::vector<SActionStep>& queue, std::vector<std::wstring>& ran, SActionStep& step, bool& repeat);
