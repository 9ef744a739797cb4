// Grids of the a-b look-up table from polar curve sets and mesh transforms, and its index tables.
#include "OrvBasicLibs/OrvZ/OrvZCnvPolarPolyLine25DforCCT.h"
#include "OrvBasicLibs/OrvZ/OrvZColorLABLUT.h"
#include "OrvBasicLibs/OrvZ/OrvZMeshTransform3D.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "tests/OrvBasicLibs/OrvZ/CurveTestPoints.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Table = OrvZColorLABLUT<128, 128>;

constexpr double kSpacing = 64000.0 / 127.0;

class Cancel : public OrvZProgress {
 public:
  bool IsCancel() override { return true; }
};

std::unique_ptr<Table> NewTable() { return std::make_unique<Table>(); }

double At(int i) { return i * 64000.0 / 127.0 - 32000.0; }

TEST(OrvZColorLABLUTTest, WithoutAChromaCurveTheGridIsTheIdentity) {
  auto table = NewTable();
  OrvZCnvPolarPolyLine25D polar;
  polar.m_GainCurve = orvz_test::Curve({{-4, 3}, {4, 3}});  // ignored without a chroma curve
  ASSERT_EQ(table->MakeFromPolar(polar, -32000, 32000, -32000, 32000, nullptr), 0);
  const struct {
    int r, c;
    short first, second;
  } nodes[] = {
      {0, 0, -32000, -32000},
      {0, 128, 32000, -32000},  // about 32503.9, limited to the range
      {5, 7, static_cast<short>(std::floor(At(7) + 0.5)), static_cast<short>(std::floor(At(5) + 0.5))},
      {127, 64, static_cast<short>(std::floor(At(64) + 0.5)), 32000},
  };
  for (const auto& n : nodes) {
    EXPECT_EQ(table->Node(n.r, n.c)[0], n.first) << n.r << "," << n.c;
    EXPECT_EQ(table->Node(n.r, n.c)[1], n.second) << n.r << "," << n.c;
    EXPECT_EQ(table->Node(n.r, n.c)[2], 16384) << n.r << "," << n.c;
  }
  EXPECT_EQ(table->m_lFirstRange, 64000);
  EXPECT_EQ(table->m_lSecondMin, -32000);
}

TEST(OrvZColorLABLUTTest, PolarCurvesTurnScaleAndGain) {
  auto table = NewTable();
  OrvZCnvPolarPolyLine25D polar;
  polar.m_dCentre[0] = At(10);  // exactly on node (r 20, c 10)
  polar.m_dCentre[1] = At(20);
  polar.m_ChromaCurve = orvz_test::Curve({{-4, 0.5}, {4, 0.5}});
  polar.m_HueCurve = orvz_test::Curve({{-4, 0.1}, {4, 0.1}});
  polar.m_GainCurve = orvz_test::Curve({{-4, 1.0001}, {4, 1.0001}});
  ASSERT_EQ(table->MakeFromPolar(polar, -32000, 32000, -32000, 32000, nullptr), 0);
  // The centre itself: angle 0, chroma 0, so the centre and a gain of exactly 1.
  const short* centre = table->Node(20, 10);
  EXPECT_EQ(centre[0], static_cast<short>(std::floor(At(10) + 0.5)));
  EXPECT_EQ(centre[1], static_cast<short>(std::floor(At(20) + 0.5)));
  EXPECT_EQ(centre[2], 16384);
  // Node (20, 30): 20 spacings to the right of the centre, angle 0; half the chroma at 0.1 rad.
  const short* right = table->Node(20, 30);
  const double c = 20 * kSpacing;
  EXPECT_EQ(right[0], static_cast<short>(std::floor(0.5 * c * std::cos(0.1) + At(10) + 0.5)));
  EXPECT_EQ(right[1], static_cast<short>(std::floor(0.5 * c * std::sin(0.1) + At(20) + 0.5)));
  EXPECT_EQ(right[2], static_cast<short>(std::floor((0.0001 * c + 1.0) * 16384 + 0.5)));
}

TEST(OrvZColorLABLUTTest, WithoutAHueCurveTheAngleDoubles) {
  auto table = NewTable();
  OrvZCnvPolarPolyLine25D polar;  // centre (0, 0)
  polar.m_ChromaCurve = orvz_test::Curve({{-4, 1}, {4, 1}});
  ASSERT_EQ(table->MakeFromPolar(polar, -32000, 32000, -32000, 32000, nullptr), 0);
  // Node (r 80, c 70): a = At(70), b = At(80), both small and positive.
  const double a = At(70);
  const double b = At(80);
  const double h = std::atan2(b, a);
  const double c = std::hypot(a, b);
  EXPECT_NEAR(table->Node(80, 70)[0], c * std::cos(2 * h), 0.5 + 1e-9);
  EXPECT_NEAR(table->Node(80, 70)[1], c * std::sin(2 * h), 0.5 + 1e-9);
  // Below the axis the angle is negative and doubles the other way.
  const double below = At(40);
  EXPECT_NEAR(table->Node(40, 70)[1], std::hypot(a, below) * std::sin(2 * std::atan2(below, a)), 0.5 + 1e-9);
}

TEST(OrvZColorLABLUTTest, GainsAreLimitedSymmetrically) {
  for (const double level : {3.0, -3.0}) {
    auto table = NewTable();
    OrvZCnvPolarPolyLine25D polar;
    polar.m_ChromaCurve = orvz_test::Curve({{-4, 1}, {4, 1}});
    polar.m_GainCurve = orvz_test::Curve({{-4, level}, {4, level}});
    ASSERT_EQ(table->MakeFromPolar(polar, -32000, 32000, -32000, 32000, nullptr), 0);
    EXPECT_EQ(table->Node(0, 0)[2], level > 0 ? 32767 : -32767);
  }
}

TEST(OrvZColorLABLUTTest, TheTemperatureFormAgreesWithThePolarBuilder) {
  OrvZCnvPolarPolyLine25DforCCT polar;
  polar.m_dCentre[0] = 1000;
  polar.m_dCentre[1] = -2000;
  polar.m_ChromaCurve = orvz_test::Curve({{-4, 0.8}, {4, 1.2}});
  polar.m_HueCurve = orvz_test::Curve({{-4, -0.2}, {4, 0.3}});
  polar.m_GainCurve = orvz_test::Curve({{-4, 1.00001}, {4, 0.99999}});
  auto cct = NewTable();
  auto plain = NewTable();
  ASSERT_EQ(cct->MakeFromPolarCCT(polar, -32000, 32000, -32000, 32000, nullptr), 0);
  ASSERT_EQ(plain->MakeFromPolar(polar, -32000, 32000, -32000, 32000, nullptr), 0);
  for (int r = 0; r < 129; r += 7) {
    for (int c = 0; c < 129; c += 5) {
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(cct->Node(r, c)[k], plain->Node(r, c)[k], 1) << r << "," << c;
    }
  }
}

TEST(OrvZColorLABLUTTest, MeshOutputsAndALogarithmicGain) {
  auto table = NewTable();
  OrvZMeshTransform3D empty;  // fewer than three points: the identity, z 0
  ASSERT_EQ(table->MakeFromMesh(empty, -32000, 32000, -32000, 32000, nullptr), 0);
  EXPECT_EQ(table->Node(64, 64)[0], static_cast<short>(std::floor(At(64) + 0.5)));
  EXPECT_EQ(table->Node(64, 64)[2], 16384);

  // A control point on node (0, 0) carries it exactly: z = ln 1.5 is a gain of 1.5.
  OrvZMeshTransform3D mesh;
  const OrvZVector3 sources[4] = {{-32000, -32000, 0}, {20000, 0, 9000}, {0, 20000, -7000}, {5000, 5000, 30000}};
  OrvZVector3 destinations[4] = {sources[0], sources[1], sources[2], sources[3]};
  destinations[0].x = -31000;
  destinations[0].z = std::log(1.5);
  ASSERT_EQ(mesh.SetPoints(OrvZVector3{}, sources, destinations, 4), 0);
  ASSERT_EQ(table->MakeFromMesh(mesh, -32000, 32000, -32000, 32000, nullptr), 0);
  EXPECT_EQ(table->Node(0, 0)[0], -31000);
  EXPECT_EQ(table->Node(0, 0)[1], -32000);
  EXPECT_EQ(table->Node(0, 0)[2], 24576);
}

TEST(OrvZColorLABLUTTest, CancelAndConverterFailureKeepTheRanges) {
  auto table = NewTable();
  OrvZCnvPolarPolyLine25D identity;
  ASSERT_EQ(table->MakeFromPolar(identity, -100, 100, -200, 200, nullptr), 0);
  table->Node(0, 0)[0] = 777;
  Cancel cancel;
  EXPECT_EQ(table->MakeFromPolar(identity, -32000, 32000, -32000, 32000, &cancel), 1);
  EXPECT_EQ(table->Node(0, 0)[0], 777);  // stopped before the first node
  EXPECT_EQ(table->m_lFirstRange, 200);

  // Sources in one plane through the origin: the mesh cannot solve, at the first node already.
  OrvZMeshTransform3D flat;
  const OrvZVector3 sources[3] = {{1000, 0, 0}, {0, 1000, 0}, {1000, 1000, 0}};
  ASSERT_EQ(flat.SetPoints(OrvZVector3{}, sources, sources, 3), 0);
  OrvZVector3 probe;
  OrvZVector3 moved;
  probe.x = -32000;
  probe.y = -32000;
  const int16_t expected = flat.Transform(probe, moved);
  ASSERT_NE(expected, 0);
  EXPECT_EQ(table->MakeFromMesh(flat, -32000, 32000, -32000, 32000, nullptr), expected);
  EXPECT_EQ(table->m_lFirstRange, 200);
  EXPECT_EQ(table->m_lSecondMax, 200);
}

TEST(OrvZColorLABLUTTest, IndexTablesGiveCellAndRemainder) {
  auto table = NewTable();
  OrvZCnvPolarPolyLine25D identity;
  ASSERT_EQ(table->MakeFromPolar(identity, -32000, 32000, -100, 100, nullptr), 0);
  ASSERT_EQ(table->m_FirstIndex.m_lCount, 64000);
  ASSERT_EQ(table->m_SecondIndex.m_lCount, 200);
  const struct {
    int32_t v;
    int16_t cell, remainder;
  } first[] = {{0, 0, 0}, {504, 1, 0}, {1000, 1, 252}, {63999, 126, 255}};
  for (const auto& e : first) {
    EXPECT_EQ(table->m_FirstIndex.m_pData[e.v].cell, e.cell) << e.v;
    EXPECT_EQ(table->m_FirstIndex.m_pData[e.v].remainder, e.remainder) << e.v;
  }
  // 199 * 127 = 25273 = 126 * 200 + 73
  EXPECT_EQ(table->m_SecondIndex.m_pData[199].cell, 126);
  EXPECT_EQ(table->m_SecondIndex.m_pData[199].remainder, 73 * 256 / 200);

  orvtest::FailingAllocator failing(-1);
  EXPECT_EQ(table->MakeIndexTables(), -10003);
  EXPECT_EQ(table->m_FirstIndex.m_lCount, 0);
}

}  // namespace
