/*
 * Paces frames with a helper thread that sleeps for one period and then sets the event. The period
 * doubles as the stop flag: 0 makes the thread leave, and it changes under the sleep mutex so that
 * the thread cannot miss the wake-up.
 */
#include "Platform/FrameLimiter.h"

#include <chrono>

#include "Platform/Thread.h"
#include "Platform/VirtualTime.h"

namespace platform {

CFrameLimiter::~CFrameLimiter() { Stop(); }

void CFrameLimiter::SetFps(unsigned fps) {
  if (fps == 0) {
    Stop();
    return;
  }
  // Whole-number division: 60 gives 16 ms, 1001 gives 0.
  const int period = static_cast<int>(1000u / fps);
  {
    std::lock_guard lock(mSleepMutex);
    mPeriodMs.store(period);
  }
  // A period of 0 ms (fps above 1000) would stop the thread on its own;
  // keep it stopped consistently.
  if (period == 0) {
    Stop();
    return;
  }
  if (!mThread.joinable() && !IsVirtualTime()) mThread = std::thread(&CFrameLimiter::ThreadMain, this);
}

void CFrameLimiter::Stop() {
  {
    std::lock_guard lock(mSleepMutex);
    mPeriodMs.store(0);
  }
  mSleepCond.notify_all();
  if (mThread.joinable()) mThread.join();
}

void CFrameLimiter::WaitFrame() {
  if (IsVirtualTime() || !mThread.joinable()) return;
  mEvent.Wait();
}

void CFrameLimiter::ThreadMain() {
  RaiseCurrentThreadPriority();
  std::unique_lock lock(mSleepMutex);
  for (;;) {
    const int period = mPeriodMs.load();
    if (period <= 0) break;
    // True means the period became 0; a timeout gives false and leads to the signal. The mutex is
    // free during the sleep.
    if (mSleepCond.wait_for(lock, std::chrono::milliseconds(period), [this] { return mPeriodMs.load() <= 0; })) break;
    mEvent.Set();
  }
}

}  // namespace platform
