#pragma once
// Ordered input with a wrong-answer reset: the pieces must be used in one
// fixed order; a piece out of turn throws the whole sequence away and the
// next try starts at the first entry again.
#include <vector>

class COrderedInput {
 public:
  enum EResult { WRONG = 0, ACCEPTED = 1, COMPLETED = 2 };

  COrderedInput() = default;
  explicit COrderedInput(std::vector<int> order) : mOrder(std::move(order)) {}

  void SetOrder(std::vector<int> order) {
    mOrder = std::move(order);
    Reset();
  }
  // Back to before the first entry.
  void Reset() { mStep = -1; }
  // One piece used: the next position of the order is taken and compared.
  // WRONG resets; COMPLETED when the last entry of the order was matched.
  EResult Press(int piece);
  // The position of the last accepted entry; -1 before the first.
  int Step() const { return mStep; }
  // Whether the order has been matched to its end.
  bool IsComplete() const { return !mOrder.empty() && mStep + 1 == static_cast<int>(mOrder.size()); }
  const std::vector<int>& Order() const { return mOrder; }

 private:
  std::vector<int> mOrder;
  int mStep = -1;
};
