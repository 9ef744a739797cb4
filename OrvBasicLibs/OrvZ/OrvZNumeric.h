// Small numeric helpers shared by the library's maths.
#pragma once

// True when `value` is zero or lies within `tolerance` of it. A negative tolerance stands for the
// library's usual 1e-10; a NaN is never zero.
bool OrvZDoubleIsZero(double value, double tolerance = -1.0);

// True when a equals b, or lies within the tolerance of b; the tolerance (1e-10 when a negative
// one is given) is taken relative to |b| when |b| is at least 1. A NaN is never equal.
bool OrvZDoubleIsEqual(double a, double b, double tolerance = -1.0);
