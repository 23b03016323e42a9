/*
 * A function-local static runs the lambda once, even with concurrent first callers, so later
 * changes to the environment go unseen.
 */
#include "Platform/Environment.h"

#include <cstdlib>

namespace platform {

const SRunEnvironment& RunEnvironment() {
  static const SRunEnvironment env = [] {
    auto read = [](const char* name) {
      const char* v = std::getenv(name);
      return std::string(v ? v : "");
    };
    return SRunEnvironment{read("KEST_BACKEND"), read("KEST_FIXED_DT"), read("SDL_AUDIODRIVER")};
  }();
  return env;
}

}  // namespace platform
