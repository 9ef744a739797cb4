#include "OrvE/PlaneProjection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

bool NearlyEqual(double a, double b) {
  const double scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) <= 1e-10 * std::max(scale, 1.0);
}

// Solves the 8 x 8 system a·h = b by elimination with partial pivoting; false when singular.
bool Solve8(double a[8][9], double h[8]) {
  for (int c = 0; c < 8; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 8; ++r) {
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    }
    if (!(std::fabs(a[pivot][c]) > 1e-12)) return false;
    if (pivot != c) std::swap(a[pivot], a[c]);
    for (int r = c + 1; r < 8; ++r) {
      const double f = a[r][c] / a[c][c];
      for (int k = c; k < 9; ++k) a[r][k] -= f * a[c][k];
    }
  }
  for (int r = 7; r >= 0; --r) {
    double s = a[r][8];
    for (int k = r + 1; k < 8; ++k) s -= a[r][k] * h[k];
    h[r] = s / a[r][r];
  }
  for (int i = 0; i < 8; ++i) {
    if (!std::isfinite(h[i])) return false;
  }
  return true;
}

bool Invert3(const double m[3][3], double out[3][3]) {
  const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  if (!(std::fabs(det) > 0.0) || !std::isfinite(det)) return false;
  out[0][0] = c00 / det;
  out[1][0] = c01 / det;
  out[2][0] = c02 / det;
  out[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
  out[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
  out[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
  out[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
  out[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
  out[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
  return true;
}

void Apply(const double m[3][3], double s, double x, double y, double* outX, double* outY) {
  const double d = x * m[0][2] + y * m[1][2] + m[2][2];
  *outX = (x * m[0][0] + y * m[1][0] + m[2][0]) * s / d;
  *outY = (x * m[0][1] + y * m[1][1] + m[2][1]) * s / d;
}

}  // namespace

void PlaneProjection::SetIdentity() {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m_forward[i][j] = m_inverse[i][j] = i == j ? 1.0 : 0.0;
  }
  m_dScale = 1.0;
  m_dScale2 = 1.0;
  m_bNotIdentity = false;
}

int16_t PlaneProjection::Set(const double source[4][2], const double destination[4][2]) {
  // u = (x h0 + y h1 + h2) / (x h6 + y h7 + 1), v = (x h3 + y h4 + h5) / (x h6 + y h7 + 1).
  double a[8][9];
  for (int i = 0; i < 4; ++i) {
    const double x = source[i][0], y = source[i][1], u = destination[i][0], v = destination[i][1];
    const double rowU[9] = {x, y, 1, 0, 0, 0, -x * u, -y * u, u};
    const double rowV[9] = {0, 0, 0, x, y, 1, -x * v, -y * v, v};
    std::memcpy(a[2 * i], rowU, sizeof rowU);
    std::memcpy(a[2 * i + 1], rowV, sizeof rowV);
  }
  double h[8];
  if (!Solve8(a, h)) return ERR_DEGENERATE;
  // Row-vector form: column 0 gives u's numerator, column 1 v's, column 2 the denominator.
  const double forward[3][3] = {{h[0], h[3], h[6]}, {h[1], h[4], h[7]}, {h[2], h[5], 1.0}};
  double inverse[3][3];
  if (!Invert3(forward, inverse)) return ERR_DEGENERATE;
  std::memcpy(m_forward, forward, sizeof forward);
  std::memcpy(m_inverse, inverse, sizeof inverse);
  m_dScale = 1.0;
  m_dScale2 = 1.0;
  m_bNotIdentity = false;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (!NearlyEqual(m_forward[i][j], i == j ? 1.0 : 0.0)) m_bNotIdentity = true;
    }
  }
  return 0;
}

void PlaneProjection::Map(double x, double y, double* outX, double* outY) const {
  if (!m_bNotIdentity) {
    *outX = x;
    *outY = y;
    return;
  }
  Apply(m_forward, m_dScale, x, y, outX, outY);
}
