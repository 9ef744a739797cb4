// Small numeric helpers shared by the library's maths.
#pragma once

// True when `value` is zero or lies within `tolerance` of it. A negative tolerance stands for the
// library's usual 1e-10; a NaN is never zero.
bool OrvZDoubleIsZero(double value, double tolerance = -1.0);
