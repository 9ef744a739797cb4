#include "OrvBasicLibs/OrvZ/OrvZMath.h"

#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLineHS.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXSpin.h"

#include <cmath>

namespace {

constexpr int32_t kErfTerms = 1024;
constexpr double kSqrtPi = 1.7724538509055159;
constexpr double kSqrt2 = 1.4142135623730951;

// c[k] of the series erf^-1(x) = sum c[k] / (2k + 1) * (sqrt(pi) x / 2)^(2k + 1).
struct ErfCoefficients {
  double c[kErfTerms];
  ErfCoefficients() {
    c[0] = 1.0;
    c[1] = 1.0;
    for (int32_t k = 2; k < kErfTerms; ++k) {
      double sum = 0.0;
      for (int32_t m = 0; m < k; ++m) sum += c[m] * c[k - 1 - m] / ((m + 1.0) * (2.0 * m + 1.0));
      c[k] = sum;
    }
  }
};

const ErfCoefficients& Coefficients() {
  static const ErfCoefficients coefficients;  // computed once, by the first caller
  return coefficients;
}

struct PowTables {
  OrvZCnvPolyLineHS table[OrvZMath::POW_TABLE_SLOTS];
  double exponent[OrvZMath::POW_TABLE_SLOTS] = {};
  int32_t last = 0;
  OrvZSemaphoreXSpin lock;
};

PowTables& Tables() {
  static PowTables tables;  // lives until the process ends
  return tables;
}

}  // namespace

int16_t OrvZMath::InverseErf(double* value, double x, int32_t* terms) {
  if (!(x > -1.0 && x < 1.0)) return STATUS_DOMAIN;
  const double* c = Coefficients().c;
  const double z = kSqrtPi * x / 2.0;
  const double z2 = z * z;
  double power = z;
  double sum = z;
  int32_t count = 1;
  for (int32_t k = 1; k < kErfTerms; ++k) {
    power *= z2;
    const double next = sum + c[k] * power / (2.0 * k + 1.0);
    if (next == sum) break;
    sum = next;
    ++count;
  }
  if (value != nullptr) *value = sum;
  if (terms != nullptr) *terms = count;
  return 0;
}

int16_t OrvZMath::NormalFromQuantiles(double* mean, double* sigma, double x1, double q1, double x2, double q2) {
  double a = 0.0;
  double b = 0.0;
  int16_t status = InverseErf(&a, 2.0 * q1 - 1.0, nullptr);
  if (status != 0) return status;
  status = InverseErf(&b, 2.0 * q2 - 1.0, nullptr);
  if (status != 0) return status;
  const double d = a - b;
  if (d == 0.0 || std::fabs(d) <= 1e-10) return STATUS_DOMAIN;
  const double s = (x1 - x2) / (d * kSqrt2);
  if (sigma != nullptr) *sigma = s;
  if (mean != nullptr) *mean = x1 - a * kSqrt2 * s;
  return 0;
}

double OrvZMath::NormalDensity(double x, double mean, double sigma) {
  const double u = (x - mean) / sigma;
  return std::exp(-(u * u) / 2.0) / (2.5066282746310002 * sigma);
}

void OrvZMath::MakeUpPowTable(OrvZCnvPolyLineHS& table, double exponent) {
  _ORVZVECTOR2 points[POW_TABLE_POINTS];
  for (int32_t i = 0; i < POW_TABLE_POINTS; ++i) {
    const double t = static_cast<double>(i) / (POW_TABLE_POINTS - 1);
    points[i] = exponent >= 1.0 ? _ORVZVECTOR2{t, std::pow(t, exponent)} : _ORVZVECTOR2{std::pow(t, 1.0 / exponent), t};
  }
  OrvZCnvPolyLine curve;
  curve.SetPoints(points, POW_TABLE_POINTS, false);
  const int32_t n = curve.PointCount;
  if (n < 2 || !table.Alloc(n)) {
    table.Free();
    return;
  }
  OrvZCnvPolyLineHSPoint* out = table.GetPoints();
  const _ORVZVECTOR2* p = curve.Points;
  for (int32_t i = 0; i + 1 < n; ++i) {
    const double dx = p[i + 1].x - p[i].x;
    out[i] = {p[i].x, p[i].y, dx == 0.0 ? 0.0 : (p[i + 1].y - p[i].y) / dx};
  }
  // The last point closes the last segment for the search.
  out[n - 1] = {p[n - 1].x, p[n - 1].y, 0.0};
}

double OrvZMath::FastPow(double base, double exponent) {
  if (std::fabs(exponent - 1.0) <= 1e-10) return base;
  if (!(base >= 0.0 && base <= 1.0)) return std::pow(base, exponent);
  PowTables& tables = Tables();
  if (!OrvZSemaphoreXSpin::Try(tables.lock.m_lWord)) return std::pow(base, exponent);
  int32_t slot = tables.last;
  bool found = false;
  for (int32_t i = 0; i < POW_TABLE_SLOTS; ++i) {
    slot = (tables.last + i) % POW_TABLE_SLOTS;
    if (tables.table[slot].GetCount() < 2) continue;
    const double built = tables.exponent[slot];
    if (built == exponent || std::fabs(built - exponent) <= 1e-10 * std::fabs(exponent)) {
      found = true;
      break;
    }
  }
  if (!found) {
    // The slot examined last, the one before the last used: over turns of distinct exponents it
    // is the table built longest ago.
    slot = (tables.last + POW_TABLE_SLOTS - 1) % POW_TABLE_SLOTS;
    MakeUpPowTable(tables.table[slot], exponent);
    tables.exponent[slot] = exponent;
  }
  tables.last = slot;
  // A table that could not be built (memory short) answers exactly.
  const double result =
      tables.table[slot].GetCount() >= 2 ? tables.table[slot].GetLinear(base) : std::pow(base, exponent);
  tables.lock.Unlock();
  return result;
}

bool OrvZMath::EllipseHalfWidth(double* width, double a, double b, double y) {
  if (a < 0.0 || b < 0.0 || std::fabs(y) > b) return false;
  const double r = std::fabs(y) / b;
  if (width != nullptr) *width = a * std::sqrt(1.0 - r * r);
  return true;
}
