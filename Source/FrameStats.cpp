/*
 * Records clock readings at the start of each pass and writes them as a text table, but only when
 * the environment variable KEST_FRAME_STATS names a file. BeginFrame collects in memory, and Write
 * turns the readings into lines, at the latest from the destructor.
 */
#include "FrameStats.h"

#include <time.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "qvxcore/Log.h"

namespace {

// About four and a half hours at 60 frames a second; later passes are
// counted but not kept, so a forgotten variable cannot eat the memory.
constexpr size_t kMaxFrames = 1'000'000;

std::int64_t ClockNs(clockid_t clock) {
  timespec ts{};
  if (::clock_gettime(clock, &ts) != 0) return 0;
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

CFrameStats::CFrameStats() {
  const char* file = std::getenv("KEST_FRAME_STATS");
  if (file == nullptr || file[0] == '\0') return;
  mFile = file;
  mOn = true;
  mFrames.reserve(1 << 16);
}

CFrameStats::~CFrameStats() {
  if (mOn && !mWritten) Write();
}

void CFrameStats::BeginFrame(int state) {
  if (mFrames.size() >= kMaxFrames) {
    ++mDropped;
    // The early frames are the ones kept; from here on just the count grows.
    return;
  }
  mFrames.push_back(
      SFrame{ClockNs(CLOCK_THREAD_CPUTIME_ID), ClockNs(CLOCK_MONOTONIC), ClockNs(CLOCK_PROCESS_CPUTIME_ID), state});
}

bool CFrameStats::Write() {
  if (!mOn) return false;
  // Set before the file is opened, so the destructor does not try again after a failure.
  mWritten = true;
  // The last pass ends now.
  const SFrame end{ClockNs(CLOCK_THREAD_CPUTIME_ID), ClockNs(CLOCK_MONOTONIC), ClockNs(CLOCK_PROCESS_CPUTIME_ID), 0};
  FILE* out = std::fopen(mFile.c_str(), "wb");
  if (out == nullptr) {
    KEST_LOG_WARNING(L"Frame statistics: cannot write %hs", mFile.c_str());
    return false;
  }
  std::fprintf(out, "# frame cpu_us start_us process_cpu_us state\n");
  if (mDropped > 0) std::fprintf(out, "# %" PRId64 " later frames not kept\n", mDropped);
  for (size_t i = 0; i < mFrames.size(); ++i) {
    const SFrame& f = mFrames[i];
    const SFrame& next = i + 1 < mFrames.size() ? mFrames[i + 1] : end;
    // A frame's own time is the difference between its thread clock and that of the next one, so
    // 2,500,000 ns prints as 2500.0. The other two times are running totals.
    std::fprintf(out, "%zu %.1f %" PRId64 " %" PRId64 " %d\n", i, (next.threadCpuNs - f.threadCpuNs) / 1000.0,
                 f.monotonicNs / 1000, f.processCpuNs / 1000, f.state);
  }
  const bool ok = std::fclose(out) == 0;
  if (!ok) KEST_LOG_WARNING(L"Frame statistics: cannot write %hs", mFile.c_str());
  return ok;
}
