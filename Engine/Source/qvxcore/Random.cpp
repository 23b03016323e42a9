#include "qvxcore/Random.h"

#include <cstdint>

namespace qvxcore {

namespace {
std::uint32_t gRandState = 1;
}  // namespace

void SRand(unsigned int seed) { gRandState = static_cast<std::uint32_t>(seed); }

int Rand() {
  // Unsigned arithmetic wraps modulo 2^32, as the rule requires.
  gRandState = gRandState * 214013u + 2531011u;
  return static_cast<int>((gRandState >> 16) & 0x7FFFu);
}

}  // namespace qvxcore
