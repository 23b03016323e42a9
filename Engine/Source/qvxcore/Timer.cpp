#include "qvxcore/Timer.h"

#include <chrono>

#include "Backend/Backend.h"
#include "Platform/VirtualTime.h"

namespace qvxcore {
namespace {
// On a fixed clock the backend's clock is the time: it moves by one frame
// time per frame, so timings in a scripted run do not depend on the machine.
double WallSeconds() {
  if (platform::IsVirtualTime()) return kest::backend::GetBackend().Now();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

CTimer::CTimer() { Reset(); }

void CTimer::Reset() {
  mStart = WallSeconds();
  mLast = mStart;
}

float CTimer::GetElapsedTime() {
  double now = WallSeconds();
  double dt = now - mLast;
  mLast = now;
  if (platform::IsVirtualTime()) return static_cast<float>(platform::FixedFrameTime());
  return static_cast<float>(dt);
}

double CTimer::GetTime() const { return WallSeconds() - mStart; }

}  // namespace qvxcore
