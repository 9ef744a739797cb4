#include "OrvBasicLibs/OrvZ/OrvZSpline.h"

#include "OrvBasicLibs/OrvZ/OrvZNumeric.h"
#include "platform/Memory.h"

#include <cmath>

namespace {

constexpr int32_t kTableCount = 8;  // h, d, w, t, zx, zy, x, y
constexpr int32_t kBisections = 100;

}  // namespace

OrvZSpline::~OrvZSpline() { Free(); }

void OrvZSpline::Free() {
  platform::HeapFree(m_pH);
  m_pH = m_pD = m_pW = m_pT = m_pZx = m_pZy = m_pX = m_pY = nullptr;
  m_lCount = 0;
  m_lMode = MODE_NONE;
}

bool OrvZSpline::Alloc(int32_t n) {
  if (n < 3) return false;
  if (n == m_lCount) return true;
  Free();
  const size_t each = static_cast<size_t>(n) + 1;
  double* block = static_cast<double*>(platform::HeapAllocate(each * kTableCount * sizeof(double)));
  if (block == nullptr) return false;
  m_pH = block;
  m_pD = m_pH + each;
  m_pW = m_pD + each;
  m_pT = m_pW + each;
  m_pZx = m_pT + each;
  m_pZy = m_pZx + each;
  m_pX = m_pZy + each;
  m_pY = m_pX + each;
  m_lCount = n;
  return true;
}

int32_t OrvZSpline::SetOpen(int32_t n, const double* xs, const double* ys, double step, int32_t count) {
  if (xs == nullptr || ys == nullptr) return 0;
  return Setup(n, xs, ys, nullptr, step, count, false);
}

int32_t OrvZSpline::SetOpen(const _ORVZVECTOR2* points, int32_t n, double step, int32_t count) {
  if (points == nullptr) return 0;
  return Setup(n, nullptr, nullptr, points, step, count, false);
}

int32_t OrvZSpline::SetClosed(const _ORVZVECTOR2* points, int32_t n, double step, int32_t count) {
  if (points == nullptr) return 0;
  return Setup(n, nullptr, nullptr, points, step, count, true);
}

int32_t OrvZSpline::Setup(int32_t n, const double* xs, const double* ys, const _ORVZVECTOR2* points, double step,
                          int32_t count, bool closed) {
  if (step < 0.0 || count < 0 || (step == 0.0 && count < 3)) return 0;
  if (!Alloc(n)) return 0;
  // From here on the tables change; until the build succeeds the spline counts as not built.
  m_lMode = MODE_NONE;
  m_lWalkCount = count;
  m_dStep = step;
  for (int32_t i = 0; i < n; ++i) {
    m_pX[i] = points != nullptr ? points[i].x : xs[i];
    m_pY[i] = points != nullptr ? points[i].y : ys[i];
  }
  if (closed) {
    m_pX[n] = m_pX[0];
    m_pY[n] = m_pY[0];
  }
  const int32_t last = closed ? n : n - 1;
  int32_t sides = 0;
  m_pT[0] = 0.0;
  for (int32_t i = 1; i <= last; ++i) {
    const double dx = m_pX[i] - m_pX[i - 1];
    const double dy = m_pY[i] - m_pY[i - 1];
    if (dx != 0.0 || dy != 0.0) ++sides;
    m_pT[i] = m_pT[i - 1] + std::sqrt(dx * dx + dy * dy);
  }
  m_dLength = m_pT[last];
  // A length that is not a finite number comes from coordinates that are not (read from a file).
  if (sides < (closed ? 3 : 2) || m_dLength == 0.0 || !std::isfinite(m_dLength)) return 0;
  for (int32_t i = 1; i <= last; ++i) m_pT[i] /= m_dLength;
  if (closed) {
    PeriodicTable(m_pX, m_pZx);
    PeriodicTable(m_pY, m_pZy);
  } else {
    NaturalTable(m_pX, m_pZx);
    NaturalTable(m_pY, m_pZy);
  }
  const double dt = step != 0.0 ? step / m_dLength : 1.0 / (count - 1);
  const double steps = std::ceil(1.0 / dt);
  if (!(steps >= 1.0 && steps < 2147483647.0)) return 0;  // a walk the count cannot hold
  m_dDt = dt;
  m_dPosition = -m_dDt;
  m_lWalkCount = closed ? static_cast<int32_t>(steps) : static_cast<int32_t>(steps) + 1;
  m_lMode = closed ? MODE_CLOSED : MODE_OPEN;
  return m_lWalkCount;
}

void OrvZSpline::NaturalTable(const double* p, double* z) {
  const int32_t m = m_lCount;
  double* h = m_pH;
  double* d = m_pD;
  const double* t = m_pT;
  z[0] = 0.0;
  z[m - 1] = 0.0;
  for (int32_t i = 0; i <= m - 2; ++i) {
    h[i] = t[i + 1] - t[i];
    d[i + 1] = (p[i + 1] - p[i]) / h[i];
  }
  z[1] = d[2] - d[1] - h[0] * z[0];
  d[1] = 2.0 * (t[2] - t[0]);
  for (int32_t i = 1; i <= m - 3; ++i) {
    const double q = h[i] / d[i];
    z[i + 1] = d[i + 2] - d[i + 1] - z[i] * q;
    d[i + 1] = 2.0 * (t[i + 2] - t[i]) - h[i] * q;
  }
  z[m - 2] -= h[m - 2] * z[m - 1];
  for (int32_t i = m - 2; i >= 1; --i) z[i] = (z[i] - h[i] * z[i + 1]) / d[i];
}

void OrvZSpline::PeriodicTable(const double* p, double* z) {
  const int32_t n = m_lCount;
  double* h = m_pH;
  double* d = m_pD;
  double* w = m_pW;
  const double* t = m_pT;
  for (int32_t i = 0; i < n; ++i) {
    h[i] = t[i + 1] - t[i];
    w[i] = (p[i + 1] - p[i]) / h[i];
  }
  w[n] = w[0];
  for (int32_t i = 1; i < n; ++i) d[i] = 2.0 * (t[i + 1] - t[i - 1]);
  d[n] = 2.0 * (h[n - 1] + h[0]);
  for (int32_t i = 1; i <= n; ++i) z[i] = w[i] - w[i - 1];
  w[1] = h[0];
  w[n - 1] = h[n - 1];
  w[n] = d[n];
  for (int32_t i = 2; i <= n - 2; ++i) w[i] = 0.0;
  for (int32_t i = 1; i <= n - 1; ++i) {
    const double q = h[i] / d[i];
    z[i + 1] -= z[i] * q;
    d[i + 1] -= h[i] * q;
    w[i + 1] -= w[i] * q;
  }
  w[0] = w[n];
  z[0] = z[n];
  for (int32_t i = n - 2; i >= 0; --i) {
    const double q = h[i] / d[i + 1];
    z[i] -= z[i + 1] * q;
    w[i] -= w[i + 1] * q;
  }
  const double q = z[0] / w[0];
  z[0] = q;
  z[n] = q;
  for (int32_t i = 1; i < n; ++i) z[i] = (z[i] - w[i] * q) / d[i];
}

int32_t OrvZSpline::Segment(double& s) const {
  const bool closed = m_lMode == MODE_CLOSED;
  const int32_t upper = closed ? m_lCount : m_lCount - 1;
  if (closed) {
    const double period = m_pT[upper] - m_pT[0];
    if (s < m_pT[0] || s > m_pT[upper]) {
      s = m_pT[0] + std::fmod(s - m_pT[0], period);
      if (s < m_pT[0]) s += period;
    }
  }
  // First index whose parameter is not below s (the upper end when none is).
  int32_t lo = 0;
  int32_t hi = upper;
  while (lo < hi) {
    const int32_t mid = (lo + hi) / 2;
    if (m_pT[mid] < s) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo > 0 ? lo - 1 : 0;
}

double OrvZSpline::Value(const double* p, const double* z, const double* t, int32_t i, double e, double* slope) {
  const double h = t[i + 1] - t[i];
  const double a = (z[i + 1] - z[i]) / h;
  const double c = (p[i + 1] - p[i]) / h - (2.0 * z[i] + z[i + 1]) * h;
  if (slope != nullptr) *slope = c + (3.0 * (z[i + 1] - z[i]) * e / h + 6.0 * z[i]) * e;
  return ((a * e + 3.0 * z[i]) * e + c) * e + p[i];
}

void OrvZSpline::Evaluate(double t, double* x, double* y, double* dxdt, double* dydt) const {
  if (m_lMode == MODE_NONE) {
    if (x != nullptr) *x = 0.0;
    if (y != nullptr) *y = 0.0;
    if (dxdt != nullptr) *dxdt = 0.0;
    if (dydt != nullptr) *dydt = 0.0;
    return;
  }
  double s = t;
  const int32_t i = Segment(s);
  const double e = s - m_pT[i];
  const bool open = m_lMode == MODE_OPEN;
  const double vx = Value(m_pX, m_pZx, m_pT, i, e, open ? dxdt : nullptr);
  const double vy = Value(m_pY, m_pZy, m_pT, i, e, open ? dydt : nullptr);
  if (!open) {
    if (dxdt != nullptr) *dxdt = 0.0;
    if (dydt != nullptr) *dydt = 0.0;
  }
  if (x != nullptr) *x = vx;
  if (y != nullptr) *y = vy;
}

bool OrvZSpline::GetAt(double t, double* x, double* y, double* dxdt, double* dydt) const {
  if (t < 0.0 || t > 1.0) return false;
  Evaluate(t, x, y, dxdt, dydt);
  return true;
}

bool OrvZSpline::GetFirst(_ORVZVECTOR2* point, double* dxdt, double* dydt) {
  if (m_lMode == MODE_NONE) return false;
  m_dPosition = 0.0;
  double x = 0.0;
  double y = 0.0;
  Evaluate(0.0, &x, &y, dxdt, dydt);
  if (point != nullptr) *point = {x, y};
  return true;
}

bool OrvZSpline::GetNext(_ORVZVECTOR2* point, double* dxdt, double* dydt) {
  double x = 0.0;
  double y = 0.0;
  if (!GetNext(&x, &y, dxdt, dydt)) return false;
  if (point != nullptr) *point = {x, y};
  return true;
}

bool OrvZSpline::GetNext(double* x, double* y, double* dxdt, double* dydt) {
  if (m_lMode == MODE_NONE || m_dPosition >= 1.0) return false;
  m_dPosition += m_dDt;
  if (m_dPosition > 1.0) m_dPosition = 1.0;
  Evaluate(m_dPosition, x, y, dxdt, dydt);
  return true;
}

double OrvZSpline::GetKnot(int32_t i) const {
  if (i < 0 || i >= m_lCount) return -1.0;
  return m_pT[i];
}

bool OrvZSpline::GetYFromX(double x, double* y, double* dxdt, double* dydt, _ORVZVECTOR2* a, _ORVZVECTOR2* b) const {
  if (m_lMode != MODE_OPEN) return false;
  const bool fallback = a != nullptr && b != nullptr;
  const int32_t n = m_lCount;
  const double step = m_dStep > 0.0 ? m_dStep : 0.01;
  if (x < m_pX[0]) {
    if (fallback) {
      *a = {m_pX[0], m_pY[0]};
      Evaluate(step, &b->x, &b->y, nullptr, nullptr);
    }
    return false;
  }
  if (x > m_pX[n - 1]) {
    if (fallback) {
      Evaluate(1.0 - step, &a->x, &a->y, nullptr, nullptr);
      *b = {m_pX[n - 1], m_pY[n - 1]};
    }
    return false;
  }
  // NaN passes both range tests; it finds no parameter below.
  int32_t lo = 0;
  int32_t hi = n - 1;
  while (lo < hi) {
    const int32_t mid = (lo + hi) / 2;
    if (m_pX[mid] < x) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  const int32_t i = lo > 0 ? lo - 1 : 0;
  double t = 0.0;
  bool found = false;
  if (OrvZDoubleIsNear(x, m_pX[i])) {
    t = m_pT[i];
    found = true;
  } else if (OrvZDoubleIsNear(x, m_pX[i + 1])) {
    t = m_pT[i + 1];
    found = true;
  } else {
    double low = m_pT[i];
    double high = m_pT[i + 1];
    for (int32_t k = 0; k < kBisections; ++k) {
      const double mid = (low + high) * 0.5;
      double px = 0.0;
      Evaluate(mid, &px, nullptr, nullptr, nullptr);
      if (OrvZDoubleIsNear(x, px)) {
        t = mid;
        found = true;
        break;
      }
      if (px < x) {
        low = mid;
      } else {
        high = mid;
      }
    }
  }
  if (!found) {
    if (fallback) {
      *a = {m_pX[i], m_pY[i]};
      *b = {m_pX[i + 1], m_pY[i + 1]};
    }
    return false;
  }
  double py = 0.0;
  Evaluate(t, nullptr, &py, dxdt, dydt);
  if (y != nullptr) *y = py;
  return true;
}

_ORVZRECTW OrvZSpline::GetBounds() const {
  _ORVZRECTW r = {2147483647.0, 2147483647.0, -2147483648.0, -2147483648.0};
  if (m_lMode == MODE_NONE) return r;
  const auto widen = [&r](double x, double y) {
    if (x < r.left) r.left = x;
    if (x > r.right) r.right = x;
    if (y < r.top) r.top = y;
    if (y > r.bottom) r.bottom = y;
  };
  const int32_t n = m_lCount;
  for (int32_t i = 0; i < n; ++i) {
    widen(m_pX[i], m_pY[i]);
    const double h = m_pT[i + 1] - m_pT[i];
    for (int32_t axis = 0; axis < 2; ++axis) {
      const double* p = axis == 0 ? m_pX : m_pY;
      const double* z = axis == 0 ? m_pZx : m_pZy;
      // Turning points: roots of the slope a e^2 + b e + c inside the segment.
      const double a = 3.0 * (z[i + 1] - z[i]) / h;
      const double b = 6.0 * z[i];
      const double c = (p[i + 1] - p[i]) / h - (2.0 * z[i] + z[i + 1]) * h;
      // Roots in the cancellation-free form: where the cubic term is small (equal curvature at both
      // ends of a segment) the textbook formula loses the root that matters, and where it is 0 the
      // slope is linear in e with its single root -c/b.
      double roots[2];
      int32_t rootCount = 0;
      if (a == 0.0) {
        if (b != 0.0) roots[rootCount++] = -c / b;
      } else {
        const double disc = b * b - 4.0 * a * c;
        if (disc >= 0.0) {
          const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
          roots[rootCount++] = q / a;
          if (q != 0.0 && disc > 0.0) roots[rootCount++] = c / q;
        }
      }
      for (int32_t k = 0; k < rootCount; ++k) {
        const double e = roots[k];
        if (e > 0.0 && e < h) {
          double x = 0.0;
          double y = 0.0;
          Evaluate(m_pT[i] + e, &x, &y, nullptr, nullptr);
          widen(x, y);
        }
      }
    }
  }
  return r;
}
