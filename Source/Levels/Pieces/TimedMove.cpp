/*
 * Runs a timed move between two points; Advance returns true just once, on the call that ends it.
 */
#include "Levels/Pieces/TimedMove.h"

#include "Levels/Pieces/SceneMath.h"

void CTimedMove::Start(const qvxmath::Vec3& from, const qvxmath::Vec3& to, float rate, float head, EEasing easing,
                       EEnd end) {
  mFrom = from;
  mTo = to;
  mRate = rate;
  // A head above 0 starts the move part of the way along.
  mT = head;
  mRunning = true;
  mEasing = easing;
  mEnd = end;
}

bool CTimedMove::Advance(float dt) {
  if (!mRunning) return false;
  mT += mRate * dt;
  const bool ended = mEnd == EEnd::AtOne ? mT >= 1.0f : mT > 1.0f;
  if (!ended) return false;
  Stop();
  return true;
}

float CTimedMove::Eased() const { return mEasing == EEasing::EaseInOutCos ? EaseInOutCos(mT) : mT; }

// Once stopped it returns the exact target, so overshoot in mT does not show.
qvxmath::Vec3 CTimedMove::Position() const { return IsMoving() ? mFrom + (mTo - mFrom) * Eased() : mTo; }
