// Free numeric routines of the library: the inverse error function and the normal distribution
// fitted through two quantiles (automatic tone analysis), the normal density, a table-driven power
// function for bases in [0, 1] (gamma curves, colour conversions, whole 65536-entry tables raised to
// one exponent), and the half width of an ellipse at a height (ellipse drawing objects).
//
// Process-wide state: the inverse error function's coefficients (computed once on first use) and
// eight power tables, each built for one exponent. The power tables are used only under their own
// lock, taken with a single attempt: a thread that finds it held computes the exact power instead,
// so FastPow never blocks and can be called per pixel from every worker thread.
#pragma once

#include <cstdint>

class OrvZCnvPolyLineHS;

class OrvZMath {
 public:
  // The domain error of these routines.
  static constexpr int16_t STATUS_DOMAIN = -10007;
  // Points of one power table.
  static constexpr int32_t POW_TABLE_POINTS = 512;
  static constexpr int32_t POW_TABLE_SLOTS = 8;

  // erf^-1(x) for -1 < x < 1 by its Maclaurin series: 0, or STATUS_DOMAIN for x <= -1, x >= 1 or
  // NaN. `terms` receives 1 plus the number of terms that changed the sum. Either output may be
  // null.
  static int16_t InverseErf(double* value, double x, int32_t* terms);
  // The normal distribution whose cumulative probability is q1 at x1 and q2 at x2. STATUS_DOMAIN
  // when the quantiles coincide; an inverse error function failure is passed on. Outputs optional.
  static int16_t NormalFromQuantiles(double* mean, double* sigma, double x1, double q1, double x2, double q2);
  static double NormalDensity(double x, double mean, double sigma);
  // base^exponent; from a cached 512-point table when 0 <= base <= 1 and the tables are free, so the
  // result then carries the table's interpolation error. Exponent 1 returns the base.
  static double FastPow(double base, double exponent);
  // The power curve of the exponent into the table: (t, t^e) for e >= 1, (t^(1/e), t) below, for
  // 512 values of t over 0..1 (dense where the curve is steep).
  static void MakeUpPowTable(OrvZCnvPolyLineHS& table, double exponent);
  // a * sqrt(1 - (|y|/b)^2); false when a < 0, b < 0 or |y| > b.
  static bool EllipseHalfWidth(double* width, double a, double b, double y);
};
