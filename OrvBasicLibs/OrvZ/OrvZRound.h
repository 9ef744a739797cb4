// Rounding of a computed coordinate to a pixel position. Halves go up (floor(x + 0.5)), values
// beyond the 32-bit range stop at its ends instead of wrapping or being undefined, and a NaN gives
// the lowest value, so a broken computation lands far off the page rather than on a plausible
// pixel.
#pragma once

#include <cstdint>

int32_t OrvZRound(double x);
// floor(x) with the same limits and NaN rule; the other roundings build on it.
int32_t OrvZFloorSaturated(double x);
