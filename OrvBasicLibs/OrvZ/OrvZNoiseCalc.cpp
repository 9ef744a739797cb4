#include "OrvBasicLibs/OrvZ/OrvZNoiseCalc.h"

#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);
constexpr double kStepL = 1e-4;

double ErrorOf(double l, double g, double M, const _ORVZVECTOR2* points, int32_t count) {
  double error = 0.0;
  OrvZNoiseCalc::CalcError(&error, l, g, M, points, count);
  return error;
}

}  // namespace

void OrvZNoiseCalc::Set(double readNoise, double shotNoise, double white, int32_t callerTag) {
  valid = 1;
  tag = callerTag;
  l = readNoise;
  g = shotNoise;
  M = white;
  Ml = M * l;
  Ml2 = Ml * Ml;
  Mg2 = M * g * g;
  const double denominator = std::sqrt(l * l + g * g) - l;
  norm = denominator > 0.0 ? 1.0 / denominator : 0.0;
}

int16_t OrvZNoiseCalc::CalcError(double* error, double l, double g, double M, const _ORVZVECTOR2* points,
                                 int32_t count) {
  const double e = (M * l) * (M * l);
  const double f = g * g * M;
  std::vector<double> contributions;
  contributions.reserve(count > 0 ? static_cast<size_t>(count) : 0);
  for (int32_t i = 0; i < count; ++i) {
    const double variance = f * points[i].x + e;
    const double d = points[i].y - std::sqrt(variance > 0.0 ? variance : 0.0);
    contributions.push_back(d * d);
  }
  if (contributions.size() > 8) {
    std::sort(contributions.begin(), contributions.end());
    contributions.resize(contributions.size() - 3);
  }
  double sum = 0.0;
  for (double c : contributions) sum += c;
  if (error != nullptr) *error = sum;
  return 0;
}

int16_t OrvZNoiseCalc::SetApproximate(OrvZNoiseCalc* model, const OrvZCnvPolyLine& curve, double white, int32_t tag) {
  if (model == nullptr || !(white > 0.0) || curve.PointCount < 1 || curve.Points == nullptr) return kFailed;
  const double M = white;
  const _ORVZVECTOR2* points = curve.Points;
  const int32_t count = curve.PointCount;

  const double c = curve.GetLinear(0.0, false);
  const double l0 = std::max(c / M, 0.0);
  const double d = l0 * M;

  double largest = 0.0;
  double smallest = 0.0;
  double sum = 0.0;
  int32_t found = 0;
  for (int32_t i = 0; i < count; ++i) {
    const double x = points[i].x;
    const double y = points[i].y;
    if (x < -1e-10) continue;
    double u = 0.0;
    if (y >= d) {
      // A point at level 0 says nothing about the shot noise (and would divide by zero).
      if (!(M * x > 0.0)) continue;
      u = std::sqrt((y * y - d * d) / (M * x));
    }
    largest = found == 0 ? u : std::max(largest, u);
    smallest = found == 0 ? u : std::min(smallest, u);
    sum += u;
    ++found;
  }
  if (found == 0 || largest <= smallest) return kFailed;
  const double g0 = sum / found;

  double bestL = l0;
  double bestG = g0;
  double bestError = ErrorOf(l0, g0, M, points, count);
  const double from = 0.5 * smallest;
  const double to = 1.5 * largest;
  for (int32_t step = 0; step <= 100; ++step) {
    const double g = from + (to - from) * step / 100.0;
    double l = bestL;
    double error = ErrorOf(l, g, M, points, count);
    double up = ErrorOf(l + kStepL, g, M, points, count);
    if (up < error) {
      do {
        l += kStepL;
        error = up;
        up = ErrorOf(l + kStepL, g, M, points, count);
      } while (up < error);
    } else {
      while (l - kStepL >= kStepL) {
        const double down = ErrorOf(l - kStepL, g, M, points, count);
        if (!(down < error)) break;
        l -= kStepL;
        error = down;
      }
    }
    if (error < bestError) {
      bestL = l;
      bestG = g;
      bestError = error;
    }
  }
  model->Set(bestL, bestG, M, tag);
  return 0;
}

int16_t OrvZNoiseCalc::SetFromISO(OrvZNoiseCalc* model, double white, double iso, double t) {
  if (model == nullptr) return 0;
  const double c = (iso < 0.0 ? 100.0 : iso) / 100.0;
  const double s = std::sqrt(c);
  const double g = (1.52404e-5 * c * c + 7.43075e-5 * c + 0.610766 * s + 0.136036) * (0.0164 - 0.0002 * t);
  const double l = (0.00100266 * c * c - 0.271313 * c + 4.68606 * s - 5.08847) * (0.0006 - 8e-8 * t);
  model->Set(std::clamp(l, 1e-5, 0.05), std::clamp(g, 0.0, 0.2), white, 0);
  return 0;
}
