#pragma once
// What the environment asks of this run, read once at first use and kept for
// the life of the process: which backend (KEST_BACKEND), a fixed frame time
// (KEST_FIXED_DT) and the audio driver (SDL_AUDIODRIVER, "dummy" for none).
#include <string>

namespace platform {

struct SRunEnvironment {
  std::string backend;      // empty when unset
  std::string fixedDt;      // empty when unset
  std::string audioDriver;  // empty when unset
};

const SRunEnvironment& RunEnvironment();

}  // namespace platform
