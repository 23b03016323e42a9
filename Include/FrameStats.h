#pragma once
// An opt-in record of every main-loop pass, for measuring the game: set
// KEST_FRAME_STATS=FILE and each pass's main-thread CPU time, its start on
// the monotonic clock, the process's CPU time so far and the game state are
// written to FILE when the loop ends. Unset, it records nothing and costs
// one test a pass.
#include <cstdint>
#include <string>
#include <vector>

class CFrameStats final {
 public:
  // Reads KEST_FRAME_STATS.
  CFrameStats();
  // Writes the file when recording.
  ~CFrameStats();
  CFrameStats(const CFrameStats&) = delete;
  CFrameStats& operator=(const CFrameStats&) = delete;

  bool IsOn() const { return mOn; }
  // The start of a main-loop pass in game state `state`; it also ends the
  // pass before it.
  void BeginFrame(int state);
  // Writes the passes recorded so far; false when the file cannot be written.
  bool Write();

 private:
  struct SFrame {
    std::int64_t threadCpuNs;   // main-thread CPU at the pass's start
    std::int64_t monotonicNs;   // CLOCK_MONOTONIC at the pass's start
    std::int64_t processCpuNs;  // CPU of every thread of the process so far
    int state;
  };
  bool mOn = false;
  bool mWritten = false;
  std::string mFile;
  std::vector<SFrame> mFrames;
  std::int64_t mDropped = 0;
};
