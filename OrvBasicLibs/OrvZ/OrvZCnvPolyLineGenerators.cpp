// Curves filled from a formula (contrast, gamma with toe, Rec. 709, sRGB, L*, highlight
// compression), the two simple fillers, and the composite tone curves built from them. The formula
// generators share their results through the curve cache; every intermediate curve of a composite
// carries a content key, so each step is served from the cache after its first construction.
#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLineCache.h"
#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"
#include "OrvBasicLibs/OrvZ/OrvZMath.h"
#include "OrvBasicLibs/OrvZ/OrvZNumeric.h"

#include "platform/Memory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int32_t kMinimumCount = 16;
constexpr int32_t kMinimumContrastCount = 4;
constexpr double kSimplifyPerMaximum = 0.0001;

bool NearOne(double e) { return std::fabs(e - 1.0) <= 1e-10; }

// Power of the gamma curve: table-driven, and the identity for an exponent of 1.
double GammaPower(double t, double e) { return NearOne(e) ? t : OrvZMath::FastPow(t, e); }

}  // namespace

template <class Fill>
int16_t OrvZCnvPolyLine::Generate(int32_t n, int32_t minimum, const double* keyDoubles, int32_t keyDoubleCount,
                                  uint32_t code, double maximum, Fill fill) {
  const bool defaulted = n < 1;
  if (defaulted) n = DEFAULT_SAMPLE_COUNT;
  if (n < minimum) return -1;
  OrvZCacheManKey key;
  key.Add(static_cast<uint32_t>(n));
  for (int32_t i = 0; i < keyDoubleCount; ++i) key.AddDouble(keyDoubles[i]);
  key.Add(code);
  OrvZCnvPolyLineCacheUse cache(key);
  if (cache.TakeHit(*this)) return 0;
  _ORVZVECTOR2* work = static_cast<_ORVZVECTOR2*>(platform::HeapAllocate(sizeof(_ORVZVECTOR2) * n));
  if (work == nullptr) return -1;
  int32_t count = n;
  int16_t status = fill(work, count);
  if (status == 0) status = SetPoints(work, count, false);
  platform::HeapFree(work);
  if (status != 0) return status;
  if (defaulted) {
    status = Simplify(maximum * kSimplifyPerMaximum);
    if (status != 0) return status;
  }
  cache.Store(*this);
  return 0;
}

int16_t OrvZCnvPolyLine::MakeUpContrastCurve(int32_t n, double g, double p, double m) {
  const double keys[] = {g, p, m};
  return Generate(n, kMinimumContrastCount, keys, 3, KEY_CONTRAST, m, [&](_ORVZVECTOR2* out, int32_t& count) {
    for (int32_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / (count - 1);
      double y;
      if (OrvZDoubleIsNear(t, p)) {
        y = t;
      } else if (t < p) {
        y = p * std::pow(t / p, g);
      } else {
        y = 1.0 - (1.0 - p) * std::pow((1.0 - t) / (1.0 - p), g);
      }
      out[i] = {t * m, y * m};
    }
    return static_cast<int16_t>(0);
  });
}

int16_t OrvZCnvPolyLine::MakeUpGammaCurve(int32_t n, double w, double b, double m) {
  const double keys[] = {w, b, m};
  return Generate(n, kMinimumCount, keys, 3, KEY_GAMMA, m, [&](_ORVZVECTOR2* out, int32_t& count) {
    const double step = 1.0 / (count - 1);
    // Exponents below 1 are sampled on the output axis, which puts many points where the curve is
    // steep near black.
    const bool inverse = w < 1.0 && !NearOne(w);
    for (int32_t i = 0; i < count; ++i) {
      const double t = i * step;
      if (b > 0.0) {
        if (NearOne(w)) {
          out[i] = {t * m, std::min(b * t, t) * m};
        } else if (inverse) {
          out[i] = {std::max(t / b, GammaPower(t, 1.0 / w)) * m, t * m};
        } else {
          out[i] = {t * m, std::max(t / b, GammaPower(t, w)) * m};
        }
      } else if (inverse) {
        out[i] = {GammaPower(t, 1.0 / w) * m, t * m};
      } else {
        out[i] = {t * m, GammaPower(t, w) * m};
      }
    }
    return static_cast<int16_t>(0);
  });
}

int16_t OrvZCnvPolyLine::MakeUpRec709Gamma(int32_t n, double m) {
  const double keys[] = {m};
  return Generate(n, kMinimumCount, keys, 1, KEY_REC709, m, [&](_ORVZVECTOR2* out, int32_t& count) {
    for (int32_t i = 0; i < count; ++i) {
      const double v = static_cast<double>(i) / (count - 1);
      const double w = v < 0.018 ? 4.5 * v : 1.099 * std::pow(v, 0.45) - 0.099;
      out[i] = {v * m, w * m};
    }
    return static_cast<int16_t>(0);
  });
}

int16_t OrvZCnvPolyLine::MakeUpSRGBGamma(int32_t n, double m) {
  const double keys[] = {m};
  return Generate(n, kMinimumCount, keys, 1, KEY_SRGB, m, [&](_ORVZVECTOR2* out, int32_t& count) {
    for (int32_t i = 0; i < count; ++i) {
      const double v = static_cast<double>(i) / (count - 1);
      const double w = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 0.4166666666666667) - 0.055;
      out[i] = {v * m, w * m};
    }
    return static_cast<int16_t>(0);
  });
}

int16_t OrvZCnvPolyLine::MakeUpLstarCurve(int32_t n, double m) {
  const double keys[] = {m};
  return Generate(n, kMinimumCount, keys, 1, KEY_LSTAR, m, [&](_ORVZVECTOR2* out, int32_t& count) {
    for (int32_t i = 0; i < count; ++i) {
      const double v = static_cast<double>(i) / (count - 1) * m;
      out[i] = {v, OrvZColorCIE::YToLstar(v) / 100.0};
    }
    return static_cast<int16_t>(0);
  });
}

int16_t OrvZCnvPolyLine::MakeUpNonlinearCurve(int32_t n, double s, double* kneeFactor, double* kneePosition, double m) {
  const double e = 0.2292558824 * std::pow(s - 1.0, 0.15) + 1.0;
  const double g = 0.5 / e;
  if (kneeFactor != nullptr) *kneeFactor = e;
  if (kneePosition != nullptr) *kneePosition = g * m;
  const int32_t effective = n < 1 ? DEFAULT_SAMPLE_COUNT : n;
  if (effective < kMinimumCount) return kneeFactor != nullptr || kneePosition != nullptr ? 1 : -1;
  const bool identity = std::fabs(s - 1.0) <= 1e-10;
  // Below 1 the strength has no curve (its knee factor is not a number).
  if (!identity && !(s > 1.0)) return -1;
  const double keys[] = {s, m};
  return Generate(n, kMinimumCount, keys, 2, KEY_NONLINEAR, m, [&](_ORVZVECTOR2* out, int32_t& count) {
    if (identity) {
      out[0] = {0.0, 0.0};
      out[1] = {1.0, 1.0};
      count = 2;
      return static_cast<int16_t>(0);
    }
    const double xp = s * e;
    const double g6 = std::pow(g, 6.0);
    const double g7 = std::pow(g, 7.0);
    const double big = (g - 1.0) * 7.0 * g6 - (g7 - 1.0);
    if (big == 0.0) return STATUS_DEGENERATE;
    const double a = 1.0 / big;
    const double c7 = -a * (0.5 - xp) + a * (g - 1.0) * e;
    const double c1 = (0.5 - xp) * a * 7.0 * g6 - (g7 - 1.0) * a * e;
    const double c0 = xp - c7 - c1;
    for (int32_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / (count - 1);
      const double f = t <= g ? t : (c7 * std::pow(t, 7.0) + c1 * t + c0) / e;
      out[i] = {f * m, t * m};
    }
    return static_cast<int16_t>(0);
  });
}

int16_t OrvZCnvPolyLine::SetSlope(double k) {
  const _ORVZVECTOR2 points[2] = {{0.0, 0.0}, {1.0, k}};
  return SetPoints(points, 2, false);
}

int16_t OrvZCnvPolyLine::MakeUpFromSpline(int32_t n, const double* xs, const double* ys, int32_t c, double m) {
  if (n <= 0) n = DEFAULT_SAMPLE_COUNT;
  if (n < 3) return -1;
  OrvZSpline spline;
  if (spline.SetOpen(c, xs, ys, m / n, 0) <= 0) return -1;
  _ORVZVECTOR2* work = static_cast<_ORVZVECTOR2*>(platform::HeapAllocate(sizeof(_ORVZVECTOR2) * n));
  if (work == nullptr) return -1;
  int16_t status = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double x = i * m / (n - 1);
    double y = 0.0;
    if (!spline.GetYFromX(x, &y, nullptr, nullptr, nullptr, nullptr)) {
      status = -1;
      break;
    }
    work[i] = {x, y};
  }
  if (status == 0) status = SetPoints(work, n, false);
  platform::HeapFree(work);
  return status;
}

int16_t OrvZCnvPolyLine::MakeUpContrastGammaCurve(int32_t n, double gamma, double exponent, double pivot,
                                                  double toeSlope, double maximum) {
  OrvZCnvPolyLine contrast;
  int16_t status = contrast.MakeUpContrastCurve(n, exponent, pivot, maximum);
  if (status != 0) return status;
  if (NearOne(gamma)) {
    *this = contrast;
    return 0;
  }
  OrvZCnvPolyLine power;
  status = power.MakeUpGammaCurve(n, 1.0 / gamma, toeSlope, maximum);
  if (status != 0) return status;
  *this = contrast.Compose(power);
  return 0;
}

int16_t OrvZCnvPolyLine::MakeUpContrastGamma22Curve(double gammaFactor, double exponent, double pivot) {
  OrvZCnvPolyLine contrast;
  int16_t status = contrast.MakeUpContrastCurve(0, exponent, pivot, 1.0);
  if (status != 0) return status;
  OrvZCnvPolyLine power;
  status = power.MakeUpGammaCurve(0, 1.0 / (gammaFactor * 2.2), 0.0, 1.0);
  if (status != 0) return status;
  *this = contrast.Compose(power);
  return 0;
}

int16_t OrvZCnvPolyLine::MakeUpContrastGammaSRGBCurve(double gammaFactor, double exponent, double pivot) {
  OrvZCnvPolyLine contrast;
  int16_t status = contrast.MakeUpContrastCurve(0, exponent, pivot, 1.0);
  if (status != 0) return status;
  OrvZCnvPolyLine srgb;
  status = srgb.MakeUpSRGBGamma(0, 1.0);
  if (status != 0) return status;
  OrvZCnvPolyLine power;
  status = power.MakeUpGammaCurve(0, 1.0 / gammaFactor, 0.0, 1.0);
  if (status != 0) return status;
  *this = contrast.Compose(power).Compose(srgb);
  return 0;
}

int16_t OrvZCnvPolyLine::MakeUpInverseContrastGammaSRGBCurve(double gammaFactor, double exponent, double pivot) {
  OrvZCnvPolyLine forward;
  const int16_t status = forward.MakeUpContrastGammaSRGBCurve(gammaFactor, exponent, pivot);
  if (status != 0) return status;
  return SetInverse(forward);
}

int16_t OrvZCnvPolyLine::MakeUpContrastGammaRemap(const double& exponent1, const double& pivot1, const double& gamma1,
                                                  double exponent2, double pivot2, double gamma2) {
  if (OrvZDoubleIsNear(exponent1, exponent2) && OrvZDoubleIsNear(pivot1, pivot2) && OrvZDoubleIsNear(gamma1, gamma2)) {
    return Clear();
  }
  OrvZCnvPolyLine first;
  int16_t status = first.MakeUpContrastGammaCurve(0, gamma1, exponent1, pivot1, 0.0, 1.0);
  if (status != 0) return status;
  OrvZCnvPolyLine second;
  status = second.MakeUpContrastGammaCurve(0, gamma2, exponent2, pivot2, 0.0, 1.0);
  if (status != 0) return status;
  OrvZCnvPolyLine inverse;
  status = inverse.SetInverse(second);
  if (status != 0) return status;
  *this = first.Compose(inverse);
  return 0;
}
