#include "OrvE/PlaneProjection.h"

#include <gtest/gtest.h>

namespace {

// A perspective view with a vanishing term, written as a row-vector matrix.
constexpr double kView[3][3] = {{1.2, 0.1, 0.0004}, {-0.2, 0.9, 0.0002}, {35.0, 12.0, 1.0}};

void ByMatrix(double x, double y, double* u, double* v) {
  const double d = x * kView[0][2] + y * kView[1][2] + kView[2][2];
  *u = (x * kView[0][0] + y * kView[1][0] + kView[2][0]) / d;
  *v = (x * kView[0][1] + y * kView[1][1] + kView[2][1]) / d;
}

TEST(PlaneProjectionTest, FourPointsRecoverAPerspectiveView) {
  const double source[4][2] = {{0, 0}, {600, 0}, {600, 400}, {0, 400}};
  double destination[4][2];
  for (int i = 0; i < 4; ++i) ByMatrix(source[i][0], source[i][1], &destination[i][0], &destination[i][1]);
  PlaneProjection t;
  ASSERT_EQ(t.Set(source, destination), 0);
  EXPECT_FALSE(t.IsIdentity());
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(t.m_forward[i][j], kView[i][j], 1e-9) << i << j;
  }
  const double points[][2] = {{300, 200}, {17, 380}, {599, 1}, {-50, 700}};
  for (const auto& p : points) {
    double u, v, eu, ev;
    t.Map(p[0], p[1], &u, &v);
    ByMatrix(p[0], p[1], &eu, &ev);
    EXPECT_NEAR(u, eu, 1e-7);
    EXPECT_NEAR(v, ev, 1e-7);
  }
  // The inverse undoes the forward matrix.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += t.m_forward[i][k] * t.m_inverse[k][j];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-9);
    }
  }
  EXPECT_EQ(t.m_dScale, 1.0);
  EXPECT_EQ(t.m_dScale2, 1.0);
}

TEST(PlaneProjectionTest, SameQuadrilateralIsTheIdentity) {
  const double quad[4][2] = {{10, 20}, {110, 25}, {105, 90}, {12, 80}};
  PlaneProjection t;
  ASSERT_EQ(t.Set(quad, quad), 0);
  EXPECT_TRUE(t.IsIdentity());
  double u, v;
  t.Map(1e6, -3.5, &u, &v);
  EXPECT_EQ(u, 1e6);
  EXPECT_EQ(v, -3.5);
}

TEST(PlaneProjectionTest, DegeneratePointsFailAndKeepTheMapping) {
  const double square[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const double shifted[4][2] = {{5, 5}, {6, 5}, {6, 6}, {5, 6}};
  PlaneProjection t;
  ASSERT_EQ(t.Set(square, shifted), 0);
  const double line[4][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  EXPECT_EQ(t.Set(square, line), PlaneProjection::ERR_DEGENERATE);
  EXPECT_EQ(t.Set(line, square), PlaneProjection::ERR_DEGENERATE);
  double u, v;
  t.Map(0.5, 0.5, &u, &v);
  EXPECT_NEAR(u, 5.5, 1e-12);
  EXPECT_NEAR(v, 5.5, 1e-12);
}

}  // namespace
