#pragma once
// Paces the main loop: a second thread sleeps one period, then signals an
// auto-reset event that the loop waits on before each frame. A slow frame
// therefore gets the next signal at once, and signals never pile up.
//
// Under virtual time (IsVirtualTime) no thread is started and WaitFrame
// returns at once: the frame clock is fixed and nothing waits on the wall.
//
// SetFps, Stop and WaitFrame are called from one thread, the owner's.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Platform/AutoResetEvent.h"

namespace platform {

class CFrameLimiter {
 public:
  CFrameLimiter() = default;
  ~CFrameLimiter();  // Stop
  CFrameLimiter(const CFrameLimiter&) = delete;
  CFrameLimiter& operator=(const CFrameLimiter&) = delete;

  // Period := 1000 / fps whole milliseconds (60 gives 16). Non-zero starts
  // the thread when there is none (at a raised priority where allowed); a
  // running thread takes the new period on its next turn. 0 stops.
  void SetFps(unsigned fps);
  // Stops the thread and waits for it to end (at once: its sleep is cut
  // short).
  void Stop();
  // Waits for the next signal; returns at once when no thread runs or
  // under virtual time.
  void WaitFrame();

  int GetPeriodMs() const { return mPeriodMs.load(); }
  bool IsRunning() const { return mThread.joinable(); }

 private:
  void ThreadMain();

  std::atomic<int> mPeriodMs{0};
  CAutoResetEvent mEvent;
  std::thread mThread;
  // Lets Stop wake the thread in the middle of its sleep.
  std::mutex mSleepMutex;
  std::condition_variable mSleepCond;
};

}  // namespace platform
