#include "OrvBasicLibs/OrvZ/OrvZSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// An independent cubic spline over normalised chord length: second derivatives M from the textbook
// equations h[i-1] M[i-1] + 2 (h[i-1] + h[i]) M[i] + h[i] M[i+1] = 6 (slope[i] - slope[i-1]),
// solved by dense Gaussian elimination, with natural ends (M = 0) or periodic wrap-around.
class ReferenceSpline {
 public:
  ReferenceSpline(std::vector<double> xs, std::vector<double> ys, bool closed) : m_closed(closed) {
    if (closed) {
      xs.push_back(xs[0]);
      ys.push_back(ys[0]);
    }
    m_x = xs;
    m_y = ys;
    const size_t count = xs.size();
    m_t.assign(count, 0.0);
    for (size_t i = 1; i < count; ++i) m_t[i] = m_t[i - 1] + std::hypot(xs[i] - xs[i - 1], ys[i] - ys[i - 1]);
    const double length = m_t.back();
    for (double& t : m_t) t /= length;
    m_mx = Solve(m_x);
    m_my = Solve(m_y);
  }

  void At(double t, double* x, double* y) const {
    size_t i = 0;
    while (i + 2 < m_t.size() && t > m_t[i + 1]) ++i;
    *x = Value(m_x, m_mx, i, t);
    *y = Value(m_y, m_my, i, t);
  }

  // y where x(t) = x, by bisection on t (x rising).
  double YAtX(double x) const {
    double lo = 0.0;
    double hi = 1.0;
    for (int k = 0; k < 200; ++k) {
      const double mid = (lo + hi) / 2;
      double px, py;
      At(mid, &px, &py);
      if (px < x) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    double px, py;
    At((lo + hi) / 2, &px, &py);
    return py;
  }

 private:
  std::vector<double> Solve(const std::vector<double>& p) const {
    const size_t points = p.size();
    const size_t n = m_closed ? points - 1 : points;  // unknowns
    std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
    auto h = [&](size_t i) { return m_t[i + 1] - m_t[i]; };
    auto slope = [&](size_t i) { return (p[i + 1] - p[i]) / h(i); };
    for (size_t i = 0; i < n; ++i) {
      if (!m_closed && (i == 0 || i == n - 1)) {
        a[i][i] = 1.0;
        continue;
      }
      const size_t prev = i == 0 ? n - 1 : i - 1;
      const size_t next = i + 1 == n ? 0 : i + 1;
      const double hp = h(prev);
      const double hi = h(i);
      a[i][prev] += hp;
      a[i][i] += 2.0 * (hp + hi);
      a[i][next] += hi;
      a[i][n] = 6.0 * (slope(i) - slope(prev));
    }
    for (size_t c = 0; c < n; ++c) {
      size_t pivot = c;
      for (size_t r = c + 1; r < n; ++r) {
        if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
      }
      std::swap(a[c], a[pivot]);
      for (size_t r = 0; r < n; ++r) {
        if (r == c) continue;
        const double f = a[r][c] / a[c][c];
        for (size_t k = c; k <= n; ++k) a[r][k] -= f * a[c][k];
      }
    }
    std::vector<double> m(points);
    for (size_t i = 0; i < n; ++i) m[i] = a[i][n] / a[i][i];
    if (m_closed) m[n] = m[0];
    return m;
  }

  double Value(const std::vector<double>& p, const std::vector<double>& m, size_t i, double t) const {
    const double h = m_t[i + 1] - m_t[i];
    const double a = m_t[i + 1] - t;
    const double b = t - m_t[i];
    return m[i] * a * a * a / (6 * h) + m[i + 1] * b * b * b / (6 * h) + (p[i] / h - m[i] * h / 6) * a +
           (p[i + 1] / h - m[i + 1] * h / 6) * b;
  }

  bool m_closed;
  std::vector<double> m_x, m_y, m_t, m_mx, m_my;
};

std::vector<_ORVZVECTOR2> Points(const std::vector<double>& xs, const std::vector<double>& ys) {
  std::vector<_ORVZVECTOR2> points;
  for (size_t i = 0; i < xs.size(); ++i) points.push_back({xs[i], ys[i]});
  return points;
}

TEST(OrvZSplineTest, OpenSplineMatchesAnIndependentNaturalSpline) {
  const std::vector<double> xs = {0.0, 0.1, 0.35, 0.5, 0.8, 1.0};
  const std::vector<double> ys = {0.0, 0.3, 0.2, 0.7, 0.75, 1.0};
  OrvZSpline spline;
  ASSERT_GT(spline.SetOpen(static_cast<int32_t>(xs.size()), xs.data(), ys.data(), 0.01, 0), 0);
  const ReferenceSpline reference(xs, ys, false);
  for (double t = 0.0; t <= 1.0; t += 0.0625) {
    double x, y, rx, ry;
    spline.Evaluate(t, &x, &y, nullptr, nullptr);
    reference.At(t, &rx, &ry);
    EXPECT_NEAR(x, rx, 1e-12) << t;
    EXPECT_NEAR(y, ry, 1e-12) << t;
  }
  for (double x = 0.0; x <= 1.0; x += 0.05) {
    double y = 0.0;
    ASSERT_TRUE(spline.GetYFromX(x, &y, nullptr, nullptr, nullptr, nullptr)) << x;
    EXPECT_NEAR(y, reference.YAtX(x), 1e-8) << x;
  }
}

TEST(OrvZSplineTest, ClosedSplineMatchesAnIndependentPeriodicSpline) {
  const std::vector<double> xs = {0.0, 2.0, 2.5, 1.0, -0.5};
  const std::vector<double> ys = {0.0, 0.2, 1.5, 2.0, 1.0};
  OrvZSpline spline;
  ASSERT_GT(spline.SetClosed(Points(xs, ys).data(), 5, 0.01, 0), 0);
  const ReferenceSpline reference(xs, ys, true);
  for (double t = 0.0; t <= 1.0; t += 0.03125) {
    double x, y, rx, ry;
    spline.Evaluate(t, &x, &y, nullptr, nullptr);
    reference.At(t, &rx, &ry);
    EXPECT_NEAR(x, rx, 1e-10) << t;
    EXPECT_NEAR(y, ry, 1e-10) << t;
  }
  // The period wraps.
  double x0, y0, x1, y1;
  spline.Evaluate(0.25, &x0, &y0, nullptr, nullptr);
  spline.Evaluate(1.25, &x1, &y1, nullptr, nullptr);
  EXPECT_NEAR(x0, x1, 1e-12);
  EXPECT_NEAR(y0, y1, 1e-12);
}

TEST(OrvZSplineTest, ToneCurveValuesThroughThreePoints) {
  const double xs[] = {0.0, 0.5, 1.0};
  const double ys[] = {0.0, 0.25, 1.0};
  OrvZSpline spline;
  ASSERT_GT(spline.SetOpen(3, xs, ys, 0.01, 0), 0);
  double y = -1.0;
  ASSERT_TRUE(spline.GetYFromX(0.25, &y, nullptr, nullptr, nullptr, nullptr));
  EXPECT_NEAR(y, 0.10320, 5e-6);
  ASSERT_TRUE(spline.GetYFromX(0.75, &y, nullptr, nullptr, nullptr, nullptr));
  EXPECT_NEAR(y, 0.52924, 5e-6);
  ASSERT_TRUE(spline.GetYFromX(0.0, &y, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(y, 0.0);
  ASSERT_TRUE(spline.GetYFromX(0.5, &y, nullptr, nullptr, nullptr, nullptr));
  EXPECT_NEAR(y, 0.25, 1e-12);
  // Below the first point: the chord to the spline point at parameter 0.01.
  _ORVZVECTOR2 a = {9, 9};
  _ORVZVECTOR2 b = {9, 9};
  EXPECT_FALSE(spline.GetYFromX(-0.01, &y, nullptr, nullptr, &a, &b));
  EXPECT_EQ(a.x, 0.0);
  EXPECT_EQ(a.y, 0.0);
  double bx, by;
  spline.Evaluate(0.01, &bx, &by, nullptr, nullptr);
  EXPECT_EQ(b.x, bx);
  EXPECT_EQ(b.y, by);
}

TEST(OrvZSplineTest, WalkCountsAndPositions) {
  const double xs[] = {0.0, 1.0, 1.0};
  const double ys[] = {0.0, 0.0, 1.0};
  OrvZSpline spline;
  EXPECT_EQ(spline.SetOpen(3, xs, ys, 0.0, 5), 5);
  EXPECT_DOUBLE_EQ(spline.GetDt(), 0.25);
  double x, y;
  const double expected[] = {0.0, 0.25, 0.5, 0.75, 1.0};
  for (double t : expected) {
    ASSERT_TRUE(spline.GetNext(&x, &y, nullptr, nullptr));
    double ex, ey;
    spline.Evaluate(t, &ex, &ey, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(x, ex);
    EXPECT_DOUBLE_EQ(y, ey);
  }
  EXPECT_NEAR(x, 1.0, 1e-12);
  EXPECT_NEAR(y, 1.0, 1e-12);
  EXPECT_FALSE(spline.GetNext(&x, &y, nullptr, nullptr));

  EXPECT_EQ(spline.SetOpen(3, xs, ys, 0.1, 0), 21);
  EXPECT_DOUBLE_EQ(spline.GetLength(), 2.0);
  EXPECT_DOUBLE_EQ(spline.GetDt(), 0.05);
  EXPECT_EQ(spline.GetKnot(-1), -1.0);
  EXPECT_EQ(spline.GetKnot(3), -1.0);
  EXPECT_DOUBLE_EQ(spline.GetKnot(1), 0.5);
}

TEST(OrvZSplineTest, RejectedSetUps) {
  OrvZSpline spline;
  const double two[] = {0.0, 1.0};
  EXPECT_EQ(spline.SetOpen(2, two, two, 0.01, 0), 0);
  const double xs[] = {0.0, 0.0, 1.0};
  EXPECT_EQ(spline.SetOpen(3, xs, xs, 0.01, 0), 0);  // one side of non-zero length
  const double good[] = {0.0, 0.5, 1.0};
  EXPECT_EQ(spline.SetOpen(3, good, good, -1.0, 0), 0);
  EXPECT_EQ(spline.SetOpen(3, good, good, 0.0, 2), 0);
  const _ORVZVECTOR2 line[] = {{0, 0}, {1, 0}, {2, 0}};
  EXPECT_GT(spline.SetClosed(line, 3, 0.01, 0), 0);
  const _ORVZVECTOR2 back[] = {{0, 0}, {1, 0}, {0, 0}};
  EXPECT_EQ(spline.SetClosed(back, 3, 0.01, 0), 0);
}

// A set-up that fails after it has started writing the tables leaves the spline not built, rather
// than evaluating half-written tables as the old spline.
TEST(OrvZSplineTest, AFailedSetUpLeavesTheSplineNotBuilt) {
  OrvZSpline spline;
  const double xs[] = {0.0, 0.5, 1.0};
  const double ys[] = {0.0, 0.25, 1.0};
  ASSERT_GT(spline.SetOpen(3, xs, ys, 0.01, 0), 0);
  ASSERT_EQ(spline.GetMode(), OrvZSpline::MODE_OPEN);
  const double same[] = {0.0, 0.0, 0.0};
  EXPECT_EQ(spline.SetOpen(3, same, same, 0.01, 0), 0);
  EXPECT_EQ(spline.GetMode(), OrvZSpline::MODE_NONE);
  double y = -1.0;
  EXPECT_FALSE(spline.GetYFromX(0.5, &y, nullptr, nullptr, nullptr, nullptr));
  _ORVZVECTOR2 p;
  EXPECT_FALSE(spline.GetFirst(&p, nullptr, nullptr));
}

TEST(OrvZSplineTest, BoundsOfAClosedSplineReachBeyondItsPoints) {
  const _ORVZVECTOR2 triangle[] = {{0, 0}, {2, 0}, {1, 1}};
  OrvZSpline spline;
  ASSERT_GT(spline.SetClosed(triangle, 3, 0.01, 0), 0);
  const _ORVZRECTW r = spline.GetBounds();
  EXPECT_LT(r.top, 0.0);
  EXPECT_LT(r.left, 0.0);
  EXPECT_GT(r.right, 2.0);
  // Against a dense walk of the curve.
  double lowest = 1e9;
  for (double t = 0.0; t <= 1.0; t += 1e-5) {
    double x, y;
    spline.Evaluate(t, &x, &y, nullptr, nullptr);
    lowest = std::min(lowest, y);
  }
  EXPECT_NEAR(r.top, lowest, 1e-8);
}

// A segment whose cubic coefficient vanishes has a slope linear in the parameter; its single
// turning point still counts. Four points symmetric about a diagonal make z equal at both ends of
// a segment.
TEST(OrvZSplineTest, BoundsIncludeTheTurningPointOfASegmentWithoutCubicTerm) {
  const _ORVZVECTOR2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  OrvZSpline spline;
  ASSERT_GT(spline.SetClosed(square, 4, 0.01, 0), 0);
  const _ORVZRECTW r = spline.GetBounds();
  double lowest = 1e9;
  double highest = -1e9;
  for (double t = 0.0; t <= 1.0; t += 1e-5) {
    double x, y;
    spline.Evaluate(t, &x, &y, nullptr, nullptr);
    lowest = std::min(lowest, y);
    highest = std::max(highest, x);
  }
  EXPECT_NEAR(r.top, lowest, 1e-8);
  EXPECT_NEAR(r.right, highest, 1e-8);
  EXPECT_LT(r.top, 0.0);
}

}  // namespace
