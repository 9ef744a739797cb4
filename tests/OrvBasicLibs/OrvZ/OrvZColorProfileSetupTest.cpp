#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"
#include "tests/OrvBasicLibs/OrvZ/CurveTestPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(OrvZColorProfileSetupTest, MaxValueClearsOnlyOnAChangeAndAlwaysFeedsTheConversions) {
  OrvZColorProfile profile;
  ASSERT_EQ(profile.SetMaxValue(4095.0), 0);
  EXPECT_EQ(profile.m_dMaxValue, 4095.0);
  EXPECT_DOUBLE_EQ(profile.m_dInvMaxValue, 1.0 / 4095.0);
  EXPECT_EQ(profile.m_Nonlinear1.m_dEnv[1], 4095.0);
  EXPECT_EQ(profile.m_Nonlinear2.m_dEnv[1], 4095.0);
  EXPECT_EQ(profile.m_Nonlinear4.m_dEnv[1], 4095.0);
  profile.m_bTablesValid = true;
  profile.m_Nonlinear4.m_dEnv[1] = 1.0;
  ASSERT_EQ(profile.SetMaxValue(4095.0 * (1 + 1e-12)), 0);
  EXPECT_TRUE(profile.m_bTablesValid);
  EXPECT_EQ(profile.m_dMaxValue, 4095.0);
  EXPECT_EQ(profile.m_Nonlinear4.m_dEnv[1], 4095.0);
}

TEST(OrvZColorProfileSetupTest, Exponent) {
  OrvZColorProfile profile;
  const double gamma = 2.0;
  ASSERT_EQ(profile.SetGamma(&gamma), 0);
  const double nearOne = 1.0 + 1e-12;
  ASSERT_EQ(profile.SetExponent(&nearOne), 0);
  EXPECT_EQ(profile.m_dExponent, 1.0);
  EXPECT_FALSE(profile.m_bExponentUsed);
  EXPECT_EQ(profile.m_dEffectiveExponent, 0.5);
  const double three = 3.0;
  ASSERT_EQ(profile.SetExponent(&three), 0);
  EXPECT_TRUE(profile.m_bExponentUsed);
  EXPECT_EQ(profile.m_dEffectiveExponent, 1.5);
  profile.m_bTablesValid = true;
  const double refused[] = {-0.5, std::numeric_limits<double>::quiet_NaN()};
  for (double x : refused) {
    EXPECT_EQ(profile.SetExponent(&x), -1);
    EXPECT_EQ(profile.m_dExponent, 3.0);
    EXPECT_TRUE(profile.m_bTablesValid);
  }
  EXPECT_EQ(profile.SetExponent(nullptr), -1);
}

TEST(OrvZColorProfileSetupTest, MatrixPairComputesTheMissingInverse) {
  OrvZColorProfile profile;
  const double forward[3][3] = {{2, 0, 0}, {0.5, 1, 0}, {0, 0, 4}};
  ASSERT_EQ(profile.SetMatrix(forward, nullptr), 0);
  EXPECT_TRUE(profile.m_bConvMatrixUsed);
  EXPECT_TRUE(profile.m_bInvConvMatrixUsed);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += forward[r][k] * profile.m_dInvConvMatrix[k][c];
      EXPECT_NEAR(sum, r == c ? 1.0 : 0.0, 1e-15);
    }
  }
  const double inverse[3][3] = {{1, 0, 0}, {0, 0.5, 0}, {0, 0, 0.25}};
  ASSERT_EQ(profile.SetMatrix(nullptr, inverse), 0);
  EXPECT_EQ(profile.m_dConvMatrix[1][1], 2.0);
  EXPECT_EQ(profile.m_dConvMatrix[2][2], 4.0);

  const double singular[3][3] = {{1, 2, 3}, {2, 4, 6}, {0, 0, 1}};
  EXPECT_EQ(profile.SetMatrix(singular, nullptr), -10101);
  EXPECT_EQ(profile.m_dConvMatrix[1][1], 2.0);
  EXPECT_EQ(profile.m_dInvConvMatrix[1][1], 0.5);
  // Both given: taken as they are, even when they do not match.
  ASSERT_EQ(profile.SetMatrix(singular, forward), 0);
  EXPECT_EQ(profile.m_dConvMatrix[1][0], 2.0);
  ASSERT_EQ(profile.SetMatrix(nullptr, nullptr), 0);
  EXPECT_FALSE(profile.m_bConvMatrixUsed);
  EXPECT_FALSE(profile.m_bInvConvMatrixUsed);
  EXPECT_EQ(profile.m_dConvMatrix[1][0], 0.0);
}

TEST(OrvZColorProfileSetupTest, MatrixAndWhiteInTheOrderOfGetMatrix) {
  OrvZColorProfile profile;
  const double m[3][3] = {{0.5, 0.5, 0}, {0, 1, 0}, {0, 0, 1}};
  const double y = 2.0;
  ASSERT_EQ(profile.SetMatrixAndWhite(m, nullptr, nullptr, &y), 0);
  EXPECT_EQ(profile.m_dWhitePoint[0], 2.0);
  EXPECT_EQ(profile.m_dWhitePoint[1], 2.0);
  EXPECT_EQ(profile.m_dWhitePoint[2], 2.0);
  EXPECT_TRUE(profile.m_bWhiteMatrixUsed);
  EXPECT_EQ(profile.m_dWhiteMatrix[0][1], 1.0);
  const double zy = 1.09;
  const double xy = 0.95;
  ASSERT_EQ(profile.SetMatrixAndWhite(nullptr, &zy, &xy, nullptr), 0);
  double back[3][3];
  double gotZy = 0;
  double gotXy = 0;
  double gotY = 0;
  ASSERT_EQ(profile.GetMatrix(back, &gotZy, &gotXy, &gotY), 0);
  EXPECT_EQ(back[0][1], 0.5);
  EXPECT_DOUBLE_EQ(gotZy, zy);
  EXPECT_DOUBLE_EQ(gotXy, xy);
  EXPECT_EQ(gotY, 2.0);
}

TEST(OrvZColorProfileSetupTest, InverseEncodeFindsTheLinearValues) {
  OrvZColorProfile profile;
  ASSERT_EQ(profile.SetToneResponse(2.2, 255.0, nullptr, 100.0, 1.0, 1.0, 1.0), 0);
  const double target[3] = {100, 50, 0};
  double linear[3];
  profile.InverseEncode(linear, target, 1e-7);
  double encoded[3];
  profile.EncodeValue(encoded, linear);
  EXPECT_NEAR(encoded[0], 100.0, 1e-5);
  EXPECT_NEAR(encoded[1], 50.0, 5e-6);
  EXPECT_EQ(linear[2], 0.0);

  const double outside[3] = {-5, 300, 255};
  profile.InverseEncode(linear, outside, -1);
  EXPECT_EQ(linear[0], 0.0);
  EXPECT_EQ(linear[1], 255.0);
  EXPECT_EQ(linear[2], 255.0);
}

TEST(OrvZColorProfileSetupTest, ConversionsAndTheAverageCurve) {
  OrvZColorProfile profile;
  ASSERT_EQ(profile.SetToneResponse(1.0, 4095.0, nullptr, 90.0, 2.0, 3.0, 4.0), 0);
  OrvZColorNonlinear conversion;
  conversion.m_Curve[2] = orvz_test::Curve({{0, 0}, {1, 0.5}});
  ASSERT_EQ(profile.SetNonlinear3(&conversion), 0);
  EXPECT_TRUE(profile.m_bNonlinear3Used);
  const double third[5] = {100, 1, 1, 1, 1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(profile.m_Nonlinear3.m_dEnv[i], third[i]);
  ASSERT_EQ(profile.SetNonlinear4(&conversion), 0);
  EXPECT_TRUE(profile.m_bNonlinear4Used);
  const double fourth[5] = {90, 4095, 2, 3, 4};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(profile.m_Nonlinear4.m_dEnv[i], fourth[i]);
  ASSERT_EQ(profile.SetNonlinear4(nullptr), 0);
  EXPECT_FALSE(profile.m_bNonlinear4Used);
  EXPECT_EQ(profile.m_Nonlinear4.m_Curve[2].PointCount, 0);
  EXPECT_EQ(profile.m_Nonlinear4.m_dEnv[0], 90.0);  // parameters kept
  const OrvZColorNonlinear plain;
  ASSERT_EQ(profile.SetNonlinear3(&plain), 0);  // no curves: not used
  EXPECT_FALSE(profile.m_bNonlinear3Used);

  const OrvZCnvPolyLine empty;
  ASSERT_EQ(profile.SetAvgToneCurve(&empty), 0);
  EXPECT_TRUE(profile.m_bAvgToneCurveUsed);  // whatever the point count
  ASSERT_EQ(profile.SetAvgToneCurve(nullptr), 0);
  EXPECT_FALSE(profile.m_bAvgToneCurveUsed);
}

}  // namespace
