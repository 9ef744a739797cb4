#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"

#include <gtest/gtest.h>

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
  ASSERT_EQ(profile.SetToneResponse(2.2, 65535.0, nullptr, 100.0, 1.0, 1.0, 1.0), 0);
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

  // A curve cannot be taken yet: refused, nothing changed.
  const auto* curve = reinterpret_cast<const OrvZCnvPolyLine*>(&profile);
  EXPECT_EQ(profile.SetToneResponse(1.0, 255.0, curve, 100.0, 1.0, 1.0, 1.0), -1);
  EXPECT_EQ(profile.m_dMaxValue, 4095.0);
}

TEST(OrvZColorProfileTest, ACopyTakesTheSettingsButNotTheTables) {
  OrvZColorProfile source;
  source.SetToneResponse(2.2, 1023.0, nullptr, 100.0, 1.0, 1.0, 1.0);
  source.m_dMatrix[2][0] = 0.25;
  source.m_bTablesValid = true;
  OrvZColorProfile copy(source);
  EXPECT_EQ(copy.m_dMaxValue, 1023.0);
  EXPECT_EQ(copy.m_dMatrix[2][0], 0.25);
  EXPECT_FALSE(copy.m_bTablesValid);
  OrvZColorProfile assigned;
  assigned = source;
  EXPECT_EQ(assigned.m_dGamma, 2.2);
  EXPECT_FALSE(assigned.m_bTablesValid);
}
