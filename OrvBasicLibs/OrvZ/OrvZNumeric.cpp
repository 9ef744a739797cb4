#include "OrvBasicLibs/OrvZ/OrvZNumeric.h"

bool OrvZDoubleIsZero(double value, double tolerance) {
  if (value == 0.0) return true;  // both zeros, whatever the tolerance
  if (tolerance < 0.0) tolerance = 1e-10;
  // Written as two comparisons so that a NaN, which compares false with everything, gives false.
  return -tolerance <= value && value <= tolerance;
}
