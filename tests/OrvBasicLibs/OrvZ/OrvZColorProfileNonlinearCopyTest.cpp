#include "OrvBasicLibs/OrvZ/OrvZColorNonlinear.h"
#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"
#include "tests/OrvBasicLibs/OrvZ/CurveTestPoints.h"

#include <gtest/gtest.h>

namespace {

using orvz_test::Curve;

TEST(OrvZColorProfileNonlinearCopyTest, GivesIndependentCopiesOfTheFirstAndSecondConversion) {
  OrvZColorProfile profile;
  profile.m_Nonlinear1.m_Curve[1] = Curve({{0, 0}, {0.5, 0.7}, {1, 1}});
  profile.m_Nonlinear1.m_dEnv[1] = 65535.0;
  profile.m_Nonlinear2.m_Curve[0] = Curve({{0, 0}, {0.1, 0}, {1, 1}});

  OrvZColorNonlinear first, second;
  ASSERT_EQ(OrvZColorProfile::GetNonlinear1(&profile, &first), 0);
  ASSERT_EQ(OrvZColorProfile::GetNonlinear2(&profile, &second), 0);
  EXPECT_TRUE(first == profile.m_Nonlinear1);
  EXPECT_TRUE(second == profile.m_Nonlinear2);
  EXPECT_FALSE(first == second);
  EXPECT_EQ(first.m_Curve[1].PointCount, 3);
  EXPECT_EQ(first.m_dEnv[1], 65535.0);

  // The copies are the caller's own.
  first.m_Curve[1] = Curve({{0, 0}, {1, 1}});
  EXPECT_EQ(profile.m_Nonlinear1.m_Curve[1].PointCount, 3);

  EXPECT_EQ(OrvZColorProfile::GetNonlinear1(nullptr, &first), -1);
  EXPECT_EQ(OrvZColorProfile::GetNonlinear2(&profile, nullptr), -1);
}

}  // namespace
