#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"
#include "tests/OrvBasicLibs/OrvZ/CurveTestPoints.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

void ExpectDefaults(const OrvZColorProfile& p) {
  EXPECT_EQ(p.m_dGamma, 1.0);
  EXPECT_EQ(p.m_dMaxValue, 255.0);
  EXPECT_DOUBLE_EQ(p.m_dInvMaxValue, 1.0 / 255.0);
  EXPECT_EQ(p.m_dExponent, 1.0);
  EXPECT_EQ(p.m_dEffectiveExponent, 1.0);
  EXPECT_EQ(p.m_lClipParam1, -1);
  EXPECT_EQ(p.m_lClipLimit, 0x7fffffff);
  EXPECT_EQ(p.m_dNonlinearParams[0], 100.0);
  EXPECT_TRUE(p.m_bLinearToe);
  EXPECT_EQ(p.m_lOversampling, 1);
  EXPECT_EQ(p.m_lOutputMax, -1);
  EXPECT_FALSE(p.m_bTablesValid);
  EXPECT_FALSE(p.m_bWhiteMatrixUsed);
  EXPECT_FALSE(p.m_bNonlinear1Used || p.m_bNonlinear2Used || p.m_bNonlinear3Used || p.m_bNonlinear4Used);
  EXPECT_FALSE(p.m_bAvgToneCurveUsed);
  EXPECT_EQ(p.m_AvgToneCurve.PointCount, 0);
  EXPECT_EQ(p.m_ToneResponse.PointCount, 0);
  for (const OrvZColorNonlinear* n : {&p.m_Nonlinear1, &p.m_Nonlinear2, &p.m_Nonlinear3, &p.m_Nonlinear4}) {
    for (const OrvZCnvPolyLine& curve : n->m_Curve) EXPECT_EQ(curve.PointCount, 0);
  }
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(p.m_dMatrix[r][c], r == c ? 1.0 : 0.0);
      EXPECT_EQ(p.m_dConvMatrix[r][c], r == c ? 1.0 : 0.0);
    }
  }
}

}  // namespace

TEST(OrvZColorProfileTest, ConstructionAndResetGiveTheDefaults) {
  OrvZColorProfile profile;
  ExpectDefaults(profile);
  profile.m_dMatrix[0][1] = 0.5;
  profile.UpdateWhiteMatrix();
  ASSERT_EQ(profile.SetToneResponse(2.2, 65535.0, nullptr, 100.0, 1.0, 1.0, 1.0), 0);
  profile.m_bNonlinear2Used = true;
  profile.m_Nonlinear2.m_Curve[0] = orvz_test::Curve({{0, 0}, {1, 0.5}});
  profile.m_bAvgToneCurveUsed = true;
  profile.m_AvgToneCurve = orvz_test::Curve({{0, 0}, {1, 0.5}});
  profile.Reset();
  ExpectDefaults(profile);
}

TEST(OrvZColorProfileTest, ToneResponseSetsGammaFullScaleAndParameters) {
  OrvZColorProfile profile;
  profile.m_bTablesValid = true;
  ASSERT_EQ(profile.SetToneResponse(2.2, 4095.0, nullptr, 90.0, 2.0, 3.0, 4.0), 0);
  EXPECT_EQ(profile.m_dGamma, 2.2);
  EXPECT_EQ(profile.m_dMaxValue, 4095.0);
  EXPECT_DOUBLE_EQ(profile.m_dInvMaxValue, 1.0 / 4095.0);
  EXPECT_DOUBLE_EQ(profile.m_dEffectiveExponent, 1.0 / 2.2);
  EXPECT_EQ(profile.m_dNonlinearParams[3], 4.0);
  EXPECT_FALSE(profile.m_bTablesValid);
  // The first, second and fourth conversion work on the profile's full scale.
  for (const OrvZColorNonlinear* n : {&profile.m_Nonlinear1, &profile.m_Nonlinear2, &profile.m_Nonlinear4}) {
    const double expected[5] = {90.0, 4095.0, 2.0, 3.0, 4.0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(n->m_dEnv[i], expected[i]);
  }
  EXPECT_EQ(profile.m_Nonlinear3.m_dEnv[1], 65535.0);
  EXPECT_EQ(profile.m_ToneResponse.PointCount, 0);
  EXPECT_EQ(profile.m_InverseToneResponse.PointCount, 0);
}

TEST(OrvZColorProfileTest, ToneResponseTakesACurveAndItsInverse) {
  OrvZColorProfile profile;
  OrvZCnvPolyLine curve = orvz_test::Curve({{0, 0}, {0.5, 0.75}, {1, 1}});
  curve.ContentKey.m_key1.m_ulKey = 17;
  ASSERT_EQ(profile.SetToneResponse(1.0, 255.0, &curve, 100.0, 1.0, 1.0, 1.0), 0);
  ASSERT_EQ(profile.m_ToneResponse.PointCount, 3);
  EXPECT_EQ(profile.m_ToneResponse.Points[1].y, 0.75);
  EXPECT_EQ(profile.m_ToneResponse.ContentKey.m_key1.m_ulKey, 17u);
  ASSERT_EQ(profile.m_InverseToneResponse.PointCount, 3);
  EXPECT_EQ(profile.m_InverseToneResponse.Points[1].x, 0.75);
  EXPECT_EQ(profile.m_InverseToneResponse.Points[1].y, 0.5);
  ASSERT_EQ(profile.SetToneResponse(1.0, 255.0, nullptr, 100.0, 1.0, 1.0, 1.0), 0);
  EXPECT_EQ(profile.m_ToneResponse.PointCount, 0);
  EXPECT_EQ(profile.m_InverseToneResponse.PointCount, 0);
}

TEST(OrvZColorProfileTest, WhiteMatrixScalesRowsByTheWhitePoint) {
  OrvZColorProfile profile;
  profile.m_dWhitePoint[2] = 1.0 + 1e-12;
  profile.UpdateWhiteMatrix();
  EXPECT_FALSE(profile.m_bWhiteMatrixUsed);

  const double m[3][3] = {{0.5, 0.25, 0.25}, {0.1, 0.8, 0.1}, {0, 0.2, 0.8}};
  std::memcpy(profile.m_dMatrix, m, sizeof m);
  profile.m_dWhitePoint[0] = 0.95;
  profile.m_dWhitePoint[1] = 1.0;
  profile.m_dWhitePoint[2] = 1.09;
  profile.UpdateWhiteMatrix();
  EXPECT_TRUE(profile.m_bWhiteMatrixUsed);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(profile.m_dWhiteMatrix[r][c], m[r][c] * profile.m_dWhitePoint[r]);
  }

  // A white point that alone makes the white matrix the identity.
  const double diagonal[3][3] = {{2, 0, 0}, {0, 4, 0}, {0, 0, 0.5}};
  std::memcpy(profile.m_dMatrix, diagonal, sizeof diagonal);
  profile.m_dWhitePoint[0] = 0.5;
  profile.m_dWhitePoint[1] = 0.25;
  profile.m_dWhitePoint[2] = 2.0;
  profile.UpdateWhiteMatrix();
  EXPECT_FALSE(profile.m_bWhiteMatrixUsed);
}

TEST(OrvZColorProfileTest, GetMatrixGivesTheWhitePointAsRatiosToY) {
  OrvZColorProfile profile;
  EXPECT_EQ(profile.GetMatrix(nullptr, nullptr, nullptr, nullptr), 0);
  profile.m_dMatrix[0][2] = 0.3;
  profile.m_dWhitePoint[0] = 0.95;
  profile.m_dWhitePoint[1] = 0.5;
  profile.m_dWhitePoint[2] = 1.09;
  double m[3][3] = {};
  double zy = 0;
  double xy = 0;
  double y = 0;
  EXPECT_EQ(profile.GetMatrix(m, &zy, &xy, &y), 0);
  EXPECT_EQ(m[0][2], 0.3);
  EXPECT_EQ(m[1][1], 1.0);
  EXPECT_DOUBLE_EQ(zy, 1.09 / 0.5);
  EXPECT_DOUBLE_EQ(xy, 0.95 / 0.5);
  EXPECT_EQ(y, 0.5);
}

TEST(OrvZColorProfileTest, ClearingDropsTheDirectTables) {
  OrvZColorProfile profile;
  ASSERT_NE(profile.m_DecodeTable.Alloc(256, true), nullptr);
  for (int c = 0; c < 3; ++c) {
    ASSERT_NE(profile.m_EncodeTable[c].Alloc(256, true), nullptr);
    ASSERT_NE(profile.m_Nonlinear1Table[c].Alloc(256, true), nullptr);
    ASSERT_NE(profile.m_Nonlinear2Table[c].Alloc(256, true), nullptr);
  }
  profile.m_bTablesValid = true;
  profile.ClearConvertCache();
  EXPECT_FALSE(profile.m_bTablesValid);
  EXPECT_EQ(profile.m_DecodeTable.m_pData, nullptr);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(profile.m_EncodeTable[c].m_pData, nullptr);
    EXPECT_EQ(profile.m_Nonlinear1Table[c].m_pData, nullptr);
    EXPECT_EQ(profile.m_Nonlinear2Table[c].m_pData, nullptr);
  }
}

TEST(OrvZColorProfileTest, ACopyTakesTheSettingsButNotTheTables) {
  OrvZColorProfile source;
  source.SetToneResponse(2.2, 1023.0, nullptr, 100.0, 1.0, 1.0, 1.0);
  source.m_dMatrix[2][0] = 0.25;
  source.m_bTablesValid = true;
  ASSERT_NE(source.m_DecodeTable.Alloc(1024, true), nullptr);
  ASSERT_NE(source.m_WorkPixels.Alloc(64, true), nullptr);
  source.m_bNonlinear3Used = true;
  source.m_Nonlinear3.m_Curve[1] = orvz_test::Curve({{0, 0}, {1, 0.5}});
  source.m_bAvgToneCurveUsed = true;
  source.m_AvgToneCurve = orvz_test::Curve({{0, 0}, {0.5, 0.6}, {1, 1}});
  OrvZColorProfile copy(source);
  EXPECT_TRUE(copy.m_bNonlinear3Used);
  EXPECT_TRUE(copy.m_Nonlinear3.m_Curve[1].IsEqual(source.m_Nonlinear3.m_Curve[1]));
  EXPECT_TRUE(copy.m_bAvgToneCurveUsed);
  EXPECT_TRUE(copy.m_AvgToneCurve.IsEqual(source.m_AvgToneCurve));
  EXPECT_EQ(copy.m_DecodeTable.m_pData, nullptr);
  EXPECT_EQ(copy.m_dMaxValue, 1023.0);
  EXPECT_EQ(copy.m_dMatrix[2][0], 0.25);
  EXPECT_FALSE(copy.m_bTablesValid);
  OrvZColorProfile assigned;
  ASSERT_NE(assigned.m_WorkPixels.Alloc(16, true), nullptr);
  assigned = source;
  EXPECT_EQ(assigned.m_dGamma, 2.2);
  EXPECT_FALSE(assigned.m_bTablesValid);
  EXPECT_EQ(assigned.m_WorkPixels.m_pData, nullptr);
  EXPECT_TRUE(assigned.m_ToneResponse.IsEqual(source.m_ToneResponse));
}
