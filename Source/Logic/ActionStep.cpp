#include "Logic/ActionStep.h"

#include <algorithm>
#include <cstddef>

void SActionStep::Clear() {
  Verb = kUnknownKeyword;
  Type = kUnknownKeyword;
  par1.clear();
  par2.clear();
  par3.clear();
  par4.clear();
  par_i1 = par_i2 = par_i3 = par_i4 = 0;
  par_f1 = par_f2 = par_f3 = 0.0f;
  Delay = 0.0f;
  time = 0.0f;
  TimeRange = 0.0f;
  key_tips.clear();
}

bool SActionStep::Matches(const SActionStep& o, uint32_t mask) const {
  if ((mask & ASF_VERB) && Verb != o.Verb) return false;
  if ((mask & ASF_TYPE) && Type != o.Type) return false;
  if ((mask & ASF_PAR1) && par1 != o.par1) return false;
  if ((mask & ASF_PAR2) && par2 != o.par2) return false;
  if ((mask & ASF_PAR3) && par3 != o.par3) return false;
  if ((mask & ASF_PAR4) && par4 != o.par4) return false;
  if ((mask & ASF_PAR_I1) && par_i1 != o.par_i1) return false;
  if ((mask & ASF_PAR_I2) && par_i2 != o.par_i2) return false;
  if ((mask & ASF_PAR_I3) && par_i3 != o.par_i3) return false;
  if ((mask & ASF_PAR_I4) && par_i4 != o.par_i4) return false;
  if ((mask & ASF_PAR_F1) && par_f1 != o.par_f1) return false;
  if ((mask & ASF_PAR_F2) && par_f2 != o.par_f2) return false;
  if ((mask & ASF_PAR_F3) && par_f3 != o.par_f3) return false;
  if ((mask & ASF_TIME) && time != o.time) return false;
  if ((mask & ASF_TIME_RANGE) && TimeRange != o.TimeRange) return false;
  if ((mask & ASF_KEY_TIPS) && key_tips != o.key_tips) return false;
  return true;
}

std::wstring ActionBranchName(const std::wstring& group, size_t index) {
  const size_t number = index < 15 ? index + 1 : 15;
  return group + L"_if" + std::to_wstring(number);
}

std::vector<SActionStep> TakeDueSteps(std::vector<SActionStep>& queue, float dt) {
  std::vector<SActionStep> due;
  for (size_t i = 0; i < queue.size();) {
    queue[i].Delay -= dt;
    if (queue[i].Delay <= 0.0f) {
      auto at = std::upper_bound(due.begin(), due.end(), queue[i].Delay,
                                 [](float d, const SActionStep& s) { return d < s.Delay; });
      due.insert(at, queue[i]);
      queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  return due;
}

bool TakeStepToFlush(std::vector<SActionStep>& queue, std::vector<std::wstring>& ran, SActionStep& step, bool& repeat) {
  // A delay this long or longer means "never": a flush drops such steps.
  constexpr float kNeverDelay = 10000.0f;
  if (queue.empty()) return false;
  size_t pick = 0;
  for (size_t i = 1; i < queue.size(); ++i)
    if (queue[i].Delay < queue[pick].Delay) pick = i;
  if (!(queue[pick].Delay < kNeverDelay)) return false;
  step = queue[pick];
  queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(pick));
  step.Delay = step.time = step.TimeRange = 0.0f;
  repeat = false;
  if (step.Verb == AV_RUN && (step.Type == AT_ACTION || step.Type == AT_ACTION_E)) {
    if (std::find(ran.begin(), ran.end(), step.par1) != ran.end())
      repeat = true;
    else
      ran.push_back(step.par1);
  }
  return true;
}
