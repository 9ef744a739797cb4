#include "OrvBasicLibs/OrvZ/OrvZColorMatch.h"

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

OrvZString FormatMatrix3x3(const double* m, const char* format) {
  static constexpr const char* kDefault = "| %8.3f %8.3f %8.3f |\n| %8.3f %8.3f %8.3f |\n| %8.3f %8.3f %8.3f |\n";
  OrvZString text;
  text.Format(format != nullptr ? format : kDefault, m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]);
  return text;
}

int16_t InterpolateMatrix3x3(double* out, const double* point, const double* matrices, const double* points,
                             int32_t count) {
  if (count < 1) return -1;
  if (count == 1) {
    std::memcpy(out, matrices, 9 * sizeof(double));
    return 0;
  }
  OrvZBuffer<double> weights;
  double* w = weights.Create(count);
  if (w == nullptr) return static_cast<int16_t>(0xFFFF);
  for (int32_t i = 0; i < count; ++i) {
    const double dx = points[2 * i] - point[0];
    const double dy = points[2 * i + 1] - point[1];
    const double d = dx * dx + dy * dy;
    if (std::fabs(d) <= 1e-10) {
      std::memcpy(out, matrices + 9 * static_cast<size_t>(i), 9 * sizeof(double));
      return 0;
    }
    w[i] = 1.0 / d;
  }
  double sum[9] = {};
  double total = 0.0;
  for (int32_t i = 0; i < count; ++i) {
    total += w[i];
    for (int k = 0; k < 9; ++k) sum[k] += w[i] * matrices[9 * static_cast<size_t>(i) + k];
  }
  for (int k = 0; k < 9; ++k) out[k] = sum[k] / total;
  return 0;
}

int16_t MakeSaturationMatrix(double* out, double s) {
  const double a = (1.0 - std::max(0.0, s)) / 3.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[3 * i + j] = i == j ? 1.0 - 2.0 * a : a;
  return 0;
}
