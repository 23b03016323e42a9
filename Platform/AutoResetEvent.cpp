/*
 * Hands each wake-up over through a flag guarded by a mutex and announced by a condition variable.
 */
#include "Platform/AutoResetEvent.h"

#include <chrono>

namespace platform {

void CAutoResetEvent::Set() {
  {
    std::lock_guard lock(mMutex);
    mSignalled = true;
  }
  mCond.notify_one();
}

void CAutoResetEvent::Wait() {
  std::unique_lock lock(mMutex);
  // The predicate absorbs spurious wake-ups and returns at once when Set came first.
  mCond.wait(lock, [this] { return mSignalled; });
  mSignalled = false;
}

bool CAutoResetEvent::Wait(int timeoutMs) {
  std::unique_lock lock(mMutex);
  if (timeoutMs < 0) timeoutMs = 0;
  if (!mCond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return mSignalled; })) return false;
  mSignalled = false;
  return true;
}

}  // namespace platform
