#pragma once
// The clock of a piece's move from one point to another: progress runs from
// a small head start (so that a started move already reads as moving) at a
// fixed rate per second, straight or eased at both ends, and the move ends
// exactly on its target in the frame the progress reaches 1 (or, for moves
// that end only past it, goes beyond 1). A piece that needs a path of its
// own (an arc, a turn) reads the progress and keeps only the clock.
#include "qvxmath/Vec3.h"

class CTimedMove {
 public:
  enum class EEasing { Linear, EaseInOutCos };
  enum class EEnd { AtOne, PastOne };

  // A move from "from" to "to"; "rate" is progress per second (2 takes half
  // a second), "head" the progress it starts with.
  void Start(const qvxmath::Vec3& from, const qvxmath::Vec3& to, float rate, float head = 0.0f,
             EEasing easing = EEasing::Linear, EEnd end = EEnd::AtOne);
  // The clock alone, for pieces that draw their own path.
  void StartClock(float rate, float head = 0.0f, EEasing easing = EEasing::Linear, EEnd end = EEnd::AtOne) {
    Start(mFrom, mTo, rate, head, easing, end);
  }
  // One frame. True in the frame the move ends; the move is then still.
  bool Advance(float dt);
  void Stop() {
    mT = 0.0f;
    mRunning = false;
  }

  bool IsMoving() const { return mRunning; }
  // The raw progress (0 when still) and the progress after easing.
  float Progress() const { return mT; }
  float Eased() const;
  // Where the piece stands: on the way while moving, on the target once the
  // move has ended.
  qvxmath::Vec3 Position() const;
  const qvxmath::Vec3& From() const { return mFrom; }
  const qvxmath::Vec3& To() const { return mTo; }

 private:
  qvxmath::Vec3 mFrom, mTo;
  float mT = 0.0f;
  bool mRunning = false;
  float mRate = 1.0f;
  EEasing mEasing = EEasing::Linear;
  EEnd mEnd = EEnd::AtOne;
};
