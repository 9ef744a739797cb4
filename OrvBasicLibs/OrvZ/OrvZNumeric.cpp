#include "OrvBasicLibs/OrvZ/OrvZNumeric.h"

bool OrvZDoubleIsZero(double value, double tolerance) {
  if (value == 0.0) return true;  // both zeros, whatever the tolerance
  if (tolerance < 0.0) tolerance = 1e-10;
  // Written as two comparisons so that a NaN, which compares false with everything, gives false.
  return -tolerance <= value && value <= tolerance;
}

bool OrvZDoubleIsEqual(double a, double b, double tolerance) {
  if (a == b) return true;
  if (tolerance < 0.0) tolerance = 1e-10;
  const double magnitude = b < 0.0 ? -b : b;
  if (magnitude >= 1.0) tolerance *= magnitude;
  return b - tolerance <= a && a <= b + tolerance;
}
