/*
 * Holds a row of on/off switches and compares it with a solution.
 */
#include "Levels/Pieces/ToggleSet.h"

void CToggleSet::Configure(int count, std::vector<int> solution) {
  mStates.assign(count > 0 ? static_cast<std::size_t>(count) : 0, 0);
  mSolution = std::move(solution);
  // A short solution is filled with 0 and a long one cut, so sizes always agree. States are only 0
  // or 1, so any other solution value can never match.
  mSolution.resize(mStates.size(), 0);
}

void CToggleSet::Reset() { mStates.assign(mStates.size(), 0); }

// Returns the state before the flip, or -1 for a bad index.
int CToggleSet::Flip(int i) {
  if (i < 0 || i >= Count()) return -1;
  const int before = mStates[static_cast<std::size_t>(i)];
  mStates[static_cast<std::size_t>(i)] = before ? 0 : 1;
  return before;
}

void CToggleSet::Set(int i, int state) {
  if (i >= 0 && i < Count()) mStates[static_cast<std::size_t>(i)] = state ? 1 : 0;
}

int CToggleSet::Get(int i) const { return i >= 0 && i < Count() ? mStates[static_cast<std::size_t>(i)] : 0; }

// An empty set never counts as solved.
bool CToggleSet::Matches() const { return !mStates.empty() && mStates == mSolution; }

void CToggleSet::ShowAll(const std::function<void(int, int)>& show) const {
  for (int i = 0; i < Count(); ++i) show(i, mStates[static_cast<std::size_t>(i)]);
}
