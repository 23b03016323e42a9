/*
 * Sleeps, pins and prioritises the calling thread through the Linux thread interfaces. The
 * functions do not depend on one another; SleepMs alone consults the virtual clock.
 */
#include "Platform/Thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "Platform/VirtualTime.h"

namespace platform {

void SleepMs(int ms) {
  if (ms <= 0 || IsVirtualTime()) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool PinCurrentThreadToFirstProcessor() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (pthread_getaffinity_np(pthread_self(), sizeof allowed, &allowed) != 0) return false;
  // Searches the allowed set instead of taking processor 0, which may be excluded: a process
  // limited to 4 to 7 is pinned to 4.
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    return pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
  }
  return false;
}

bool RaiseCurrentThreadPriority() {
  // The thread this is meant for sleeps almost all the time, so the lowest
  // real-time priority is enough to be woken on time.
  sched_param param{};
  param.sched_priority = sched_get_priority_min(SCHED_FIFO);
  if (param.sched_priority >= 0 && pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) return true;
  // On Linux, setpriority given a thread id changes that thread alone.
  const auto tid = static_cast<id_t>(syscall(SYS_gettid));
  // -1 is also a valid nice value, so only errno tells it from a failure.
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, tid);
  if (nice == -1 && errno != 0) return false;
  // Tries the strongest step first and stays below the current value: from nice 0 it tries -10,
  // then -5.
  for (int target = -10; target < nice; target += 5) {
    if (setpriority(PRIO_PROCESS, tid, target) == 0) return true;
  }
  return false;
}

}  // namespace platform
