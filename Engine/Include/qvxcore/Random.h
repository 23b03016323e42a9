#pragma once
// The program's one random generator: the classic 15-bit linear congruential
// rule x = x * 214013 + 2531011, giving (x >> 16) & 0x7FFF. Every random draw
// of the engine and the game comes from here (never from the C library's
// rand(), whose range and sequence differ between platforms), so a seeded run
// repeats exactly. The state is process-wide and belongs to the main thread.

#pragma GCC visibility push(default)

namespace qvxcore {

// The largest value Rand() gives.
inline constexpr int kRandMax = 32767;

// Restarts the sequence. Before any call the generator behaves as if seeded
// with 1.
void SRand(unsigned int seed);

// The next value, 0..kRandMax.
int Rand();

}  // namespace qvxcore

#pragma GCC visibility pop
