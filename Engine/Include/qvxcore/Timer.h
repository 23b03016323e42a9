#pragma once
// The frame timer. With a fixed clock (headless, or KEST_FIXED_DT set) every
// frame lasts exactly the fixed frame time; otherwise it measures real time.

#pragma GCC visibility push(default)
namespace qvxcore {

class CTimer {
 public:
  CTimer();
  // Starts measuring from now.
  void Reset();
  // Seconds since the previous call (or Reset); the fixed frame time when fixed.
  float GetElapsedTime();
  // Seconds since Reset without ending the frame.
  double GetTime() const;

 private:
  double mStart = 0.0;
  double mLast = 0.0;
};

}  // namespace qvxcore

#pragma GCC visibility pop
