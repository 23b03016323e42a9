/*
 * Checks presses against a fixed order; a wrong press, or one after completion, resets the
 * progress.
 */
#include "Levels/Pieces/OrderedInput.h"

#include <cstddef>

COrderedInput::EResult COrderedInput::Press(int piece) {
  const int next = mStep + 1;
  if (next >= static_cast<int>(mOrder.size()) || mOrder[static_cast<std::size_t>(next)] != piece) {
    Reset();
    return WRONG;
  }
  mStep = next;
  return IsComplete() ? COMPLETED : ACCEPTED;
}
