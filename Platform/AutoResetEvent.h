#pragma once
// An event that releases one waiter per signal and then resets itself.
// Signals do not queue: Set on an already signalled event changes nothing,
// so two Sets before a Wait release that Wait and no second one.
// Starts unsignalled. Safe to use from any thread. This is a plain
// primitive: it waits on the wall clock whatever the time mode.
#include <condition_variable>
#include <mutex>

namespace platform {

class CAutoResetEvent {
 public:
  CAutoResetEvent() = default;
  CAutoResetEvent(const CAutoResetEvent&) = delete;
  CAutoResetEvent& operator=(const CAutoResetEvent&) = delete;

  void Set();
  // Waits until signalled and consumes the signal.
  void Wait();
  // Waits at most timeoutMs (0 = just look); true when a signal was consumed.
  bool Wait(int timeoutMs);

 private:
  std::mutex mMutex;
  std::condition_variable mCond;
  bool mSignalled = false;
};

}  // namespace platform
