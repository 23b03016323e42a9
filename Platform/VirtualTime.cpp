#include "Platform/VirtualTime.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

struct SState {
  bool virtualTime = false;
  double frameTime = 1.0 / 60.0;
};

SState& State() {
  static SState state = [] {
    SState s;
    const char* backend = std::getenv("KEST_BACKEND");
    const char* dt = std::getenv("KEST_FIXED_DT");
    if (dt && *dt) {
      char* end = nullptr;
      double v = std::strtod(dt, &end);
      if (end != dt && v > 0.0 && v < 10.0) s.frameTime = v;
      s.virtualTime = true;
    }
    if (backend && std::strcmp(backend, "null") == 0) s.virtualTime = true;
    return s;
  }();
  return state;
}

}  // namespace

bool IsVirtualTime() { return State().virtualTime; }
double FixedFrameTime() { return State().frameTime; }
void SetVirtualTimeForTesting(bool on, double frameTime) {
  State().virtualTime = on;
  State().frameTime = frameTime;
}

}  // namespace platform
