/*
 * Holds the process-wide choice between wall clock and fixed frame clock. The environment is read
 * once, at the first call of any function here, and later changes to it go unnoticed.
 */
#include "Platform/VirtualTime.h"

#include <cstdlib>

#include "Platform/Environment.h"

namespace platform {
namespace {

struct SState {
  bool virtualTime = false;
  double frameTime = 1.0 / 60.0;
};

SState& State() {
  static SState state = [] {
    SState s;
    const SRunEnvironment& env = RunEnvironment();
    if (!env.fixedDt.empty()) {
      const char* dt = env.fixedDt.c_str();
      char* end = nullptr;
      double v = std::strtod(dt, &end);
      // Text without a number, or a value outside 0 to 10, keeps 1/60 but still turns virtual time
      // on below.
      if (end != dt && v > 0.0 && v < 10.0) s.frameTime = v;
      s.virtualTime = true;
    }
    if (env.backend == "null") s.virtualTime = true;
    return s;
  }();
  return state;
}

}  // namespace

bool IsVirtualTime() { return State().virtualTime; }
double FixedFrameTime() { return State().frameTime; }
// Replaces both values as given, without the range test applied to the environment.
void SetVirtualTimeForTesting(bool on, double frameTime) {
  State().virtualTime = on;
  State().frameTime = frameTime;
}

}  // namespace platform
