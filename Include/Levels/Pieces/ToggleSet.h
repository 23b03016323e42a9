#pragma once
// A row of two-state switches (stones, buttons) compared with one solution.
#include <cstddef>
#include <functional>
#include <vector>

class CToggleSet {
 public:
  CToggleSet() = default;
  // "count" switches, all 0; the solution is a list of 0/1 of the same length.
  CToggleSet(int count, std::vector<int> solution) { Configure(count, std::move(solution)); }

  void Configure(int count, std::vector<int> solution);
  // Every switch back to 0.
  void Reset();
  // Flips switch i; the state it had before (0 or 1). -1 for no such switch.
  int Flip(int i);
  void Set(int i, int state);
  int Get(int i) const;
  int Count() const { return static_cast<int>(mStates.size()); }
  // Whether every switch shows its state of the solution.
  bool Matches() const;
  const std::vector<int>& States() const { return mStates; }
  // Hands every switch with its state to "show", in order: a scene draws or
  // stores the look of its pieces from the states alone, so what the player
  // sees is always what Matches tests.
  void ShowAll(const std::function<void(int index, int state)>& show) const;

 private:
  std::vector<int> mStates;
  std::vector<int> mSolution;
};
