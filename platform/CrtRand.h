// The C run-time's random generator as the program expects it: values 0 to 32767 from the classic
// linear congruential step (seed * 214013 + 2531011, bits 16 to 30), with one state per thread that
// starts at seed 1. Code that dithers or mutates with rand() and the start-up seeding rely on these
// exact sequences and ranges, which glibc's rand (31-bit values, one shared state) does not give.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int CRT_RAND_MAX = 32767;

// Sets the calling thread's state.
void CrtSrand(uint32_t seed);
// The next value of the calling thread's sequence, 0 to CRT_RAND_MAX.
int CrtRand();

}  // namespace platform
