/*
 * Collects two slots in order.
 */
#include "Levels/Pieces/PickPair.h"

bool CPickPair::Pick(int slot) {
  if (mFirst == -1) {
    mFirst = slot;
    return true;
  }
  if (mSecond == -1) {
    mSecond = slot;
    return true;
  }
  return false;
}

void CPickPair::Drop(int slot) {
  // The first pick can be taken back only while the second is empty.
  if (mFirst == slot && mSecond == -1) mFirst = -1;
}
