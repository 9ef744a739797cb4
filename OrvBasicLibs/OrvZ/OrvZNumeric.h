// Small numeric helpers shared by the library's maths.
#pragma once

#include <cstdint>

// True when `value` is zero or lies within `tolerance` of it. A negative tolerance stands for the
// library's usual 1e-10; a NaN is never zero.
bool OrvZDoubleIsZero(double value, double tolerance = -1.0);

// The library's tolerant comparisons. Both measure the allowance from the second argument, so they
// are not symmetric; a negative tolerance stands for 1e-10, and 0 makes them exact. A NaN is never
// equal to anything.
//
// Equal: within the tolerance itself when |b| < 1 (absolute near zero), within |b| * tolerance
// otherwise (relative).
bool OrvZDoubleIsEqual(double a, double b, double tolerance = -1.0);
// Near: within |b * tolerance| (purely relative, so only 0 is near 0).
bool OrvZDoubleIsNear(double a, double b, double tolerance = -1.0);

// floor(x + 1e-10) and ceil(x - 1e-10), saturated to the 32-bit range; a NaN gives the lowest
// value. A value that misses an integer by rounding noise counts as that integer.
int32_t OrvZFloorToInt(double x);
int32_t OrvZCeilToInt(double x);
