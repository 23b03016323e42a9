#include "Platform/FrameLimiter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/AutoResetEvent.h"
#include "Platform/Thread.h"
#include "Platform/VirtualTime.h"

using Clock = std::chrono::steady_clock;

namespace {

// Runs one test in the given time mode and puts the mode back afterwards.
class CTimeMode {
 public:
  explicit CTimeMode(bool virtualTime) : mOld(platform::IsVirtualTime()), mDt(platform::FixedFrameTime()) {
    platform::SetVirtualTimeForTesting(virtualTime);
  }
  ~CTimeMode() { platform::SetVirtualTimeForTesting(mOld, mDt); }

 private:
  bool mOld;
  double mDt;
};

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

}  // namespace

TEST(AutoResetEvent, SignalsDoNotQueue) {
  platform::CAutoResetEvent event;
  EXPECT_FALSE(event.Wait(0));  // starts unsignalled
  event.Set();
  event.Set();
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(0));  // the second Set was not kept
  event.Set();
  EXPECT_TRUE(event.Wait(0));
}

TEST(AutoResetEvent, WaitTimesOutAndWakesOnSetFromAnotherThread) {
  platform::CAutoResetEvent event;
  auto start = Clock::now();
  EXPECT_FALSE(event.Wait(30));
  EXPECT_GE(MsSince(start), 25);

  std::atomic<bool> released{false};
  std::thread waiter([&] {
    event.Wait();
    released = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(released.load());
  event.Set();
  waiter.join();
  EXPECT_TRUE(released.load());
  EXPECT_FALSE(event.Wait(0));  // the waiter consumed the signal
}

TEST(FrameLimiter, PeriodIsWholeMillisecondsOfTheRate) {
  CTimeMode mode(true);
  platform::CFrameLimiter limiter;
  struct SCase {
    unsigned fps;
    int period;
  };
  for (const SCase c : {SCase{60, 16}, SCase{30, 33}, SCase{1, 1000}, SCase{1000, 1}, SCase{2000, 0}, SCase{0, 0}}) {
    limiter.SetFps(c.fps);
    EXPECT_EQ(limiter.GetPeriodMs(), c.period) << c.fps << " fps";
  }
}

TEST(FrameLimiter, VirtualTimeNeverWaits) {
  CTimeMode mode(true);
  platform::CFrameLimiter limiter;
  limiter.SetFps(1);  // a real limiter would hold each frame for a second
  EXPECT_FALSE(limiter.IsRunning());
  const auto start = Clock::now();
  for (int i = 0; i < 100; ++i) limiter.WaitFrame();
  platform::SleepMs(1000);
  EXPECT_LT(MsSince(start), 500);
}

TEST(FrameLimiter, RealTimeSignalsEachPeriodAndStops) {
  CTimeMode mode(false);
  platform::CFrameLimiter limiter;
  limiter.WaitFrame();  // not started: returns at once
  limiter.SetFps(200);  // 5 ms
  ASSERT_TRUE(limiter.IsRunning());
  const auto start = Clock::now();
  for (int i = 0; i < 10; ++i) limiter.WaitFrame();
  const long long elapsed = MsSince(start);
  EXPECT_GE(elapsed, 45);    // ten periods of 5 ms, give or take the first
  EXPECT_LT(elapsed, 2000);  // generous for a loaded machine

  // A slow frame is followed by one immediate signal, not a burst: of the
  // next two waits, the second lasts at least a whole period.
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  limiter.WaitFrame();
  const auto afterSlow = Clock::now();
  limiter.WaitFrame();
  limiter.WaitFrame();
  EXPECT_GE(MsSince(afterSlow), 4);

  limiter.SetFps(0);
  EXPECT_FALSE(limiter.IsRunning());
  EXPECT_EQ(limiter.GetPeriodMs(), 0);
  limiter.WaitFrame();  // stopped: returns at once
}

TEST(FrameLimiter, StopDoesNotWaitOutALongPeriod) {
  CTimeMode mode(false);
  auto limiter = std::make_unique<platform::CFrameLimiter>();
  limiter->SetFps(1);
  limiter->SetFps(2);  // a running thread keeps going with the new period
  EXPECT_EQ(limiter->GetPeriodMs(), 500);
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto start = Clock::now();
  limiter.reset();  // the destructor stops and joins
  EXPECT_LT(MsSince(start), 250);
}
