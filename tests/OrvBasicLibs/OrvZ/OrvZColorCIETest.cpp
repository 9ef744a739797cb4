#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kD65[3] = {0.95047, 1.0, 1.08883};

TEST(OrvZColorCIETest, Lightness) {
  EXPECT_NEAR(OrvZColorCIE::YToLstar(0.008856), 7.9995919930638, 1e-12);
  EXPECT_EQ(OrvZColorCIE::YToLstar(0.008856), 903.296295513077 * 0.008856);  // the linear branch
  EXPECT_NEAR(OrvZColorCIE::LstarToY(OrvZColorCIE::YToLstar(0.008856)), 0.008856, 1e-15);
  EXPECT_EQ(OrvZColorCIE::YToLstar(1.0), 100.0);
  for (double t : {0.001, 0.02, 0.18, 0.5, 0.9}) {
    EXPECT_NEAR(OrvZColorCIE::LstarToY(OrvZColorCIE::YToLstar(t)), t, 1e-12) << t;
  }
}

TEST(OrvZColorCIETest, LabAndLuvRoundTrips) {
  double xyz[3];
  const double white[3] = {0.9642, 1.0, 0.8249};
  const double lab100[3] = {100.0, 0.0, 0.0};
  ASSERT_EQ(OrvZColorCIE::LabToXYZ(xyz, lab100, white), 0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(xyz[i], white[i], 1e-12);
  const double samples[][3] = {{0.2, 0.3, 0.4}, {0.001, 0.002, 0.0005}, {0.9, 0.5, 0.1}};
  for (const auto& s : samples) {
    double lab[3], luv[3], back[3];
    ASSERT_EQ(OrvZColorCIE::XYZToLab(lab, s, kD65), 0);
    ASSERT_EQ(OrvZColorCIE::LabToXYZ(back, lab, kD65), 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], s[i], 1e-9);
    ASSERT_EQ(OrvZColorCIE::XYZToLuv(luv, s, kD65), 0);
    ASSERT_EQ(OrvZColorCIE::LuvToXYZ(back, luv, kD65), 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], s[i], 1e-9);
  }
  const double dark[3] = {-5.0, 1.0, 1.0};
  double out[3] = {9, 9, 9};
  ASSERT_EQ(OrvZColorCIE::LuvToXYZ(out, dark, kD65), 0);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[2], 0.0);
}

TEST(OrvZColorCIETest, Chromaticities) {
  const double black[3] = {0, 0, 0};
  double xy[2], uvY[3];
  ASSERT_EQ(OrvZColorCIE::XYZToXY(xy, black), 0);
  EXPECT_DOUBLE_EQ(xy[0], 1.0 / 3);
  ASSERT_EQ(OrvZColorCIE::XYZToUVY(uvY, black), 0);
  EXPECT_NEAR(uvY[0], 4.0 / 19, 1e-15);
  EXPECT_NEAR(uvY[1], 9.0 / 19, 1e-15);
  EXPECT_EQ(uvY[2], 0.0);
  const double d65[2] = {0.3127, 0.3290};
  double uv[2], back[2];
  ASSERT_EQ(OrvZColorCIE::xyToUV60(uv, d65), 0);
  EXPECT_NEAR(uv[0], 0.19783, 1e-5);
  EXPECT_NEAR(uv[1], 0.31221, 1e-5);
  ASSERT_EQ(OrvZColorCIE::UV60ToXY(back, uv), 0);
  EXPECT_NEAR(back[0], 0.3127, 1e-15);
  EXPECT_NEAR(back[1], 0.3290, 1e-15);
  ASSERT_EQ(OrvZColorCIE::xyToUV(uv, d65), 0);
  ASSERT_EQ(OrvZColorCIE::UVToXY(back, uv), 0);
  EXPECT_NEAR(back[0], 0.3127, 1e-15);
  double xyz[3] = {7, 7, 7};
  const double flat[3] = {0.3, 0.0, 0.0};
  ASSERT_EQ(OrvZColorCIE::xyYToXYZ(xyz, flat), 0);
  EXPECT_EQ(xyz[1], 0.0);
  const double bad[3] = {0.3, 0.0, 1.0};
  xyz[0] = 7;
  EXPECT_EQ(OrvZColorCIE::xyYToXYZ(xyz, bad), -1);
  EXPECT_EQ(xyz[0], 7.0);
}

TEST(OrvZColorCIETest, PolarAndIlluminants) {
  const double centre[2] = {0.3, 0.3};
  double polar[2];
  ASSERT_EQ(OrvZColorCIE::XYToPolar(polar, centre, centre), 0);
  EXPECT_EQ(polar[0], 0.0);
  EXPECT_EQ(polar[1], 0.0);
  const double below[2] = {0.3, 0.2};
  ASSERT_EQ(OrvZColorCIE::XYToPolar(polar, below, centre), 0);
  EXPECT_NEAR(polar[1], 3 * M_PI / 2, 1e-15);
  double point[2];
  ASSERT_EQ(OrvZColorCIE::PolarToXY(point, polar, centre), 0);
  EXPECT_NEAR(point[0], 0.3, 1e-15);
  EXPECT_NEAR(point[1], 0.2, 1e-15);
  double xy[2] = {5, 5};
  ASSERT_EQ(OrvZColorCIE::GetIlluminantXY(xy, OrvZColorCIE::ILLUMINANT_D50), 0);
  EXPECT_EQ(xy[0], 0.345703);
  EXPECT_EQ(xy[1], 0.358538);
  xy[0] = 5;
  EXPECT_EQ(OrvZColorCIE::GetIlluminantXY(xy, 7), -1);
  EXPECT_EQ(OrvZColorCIE::GetIlluminantXY(xy, -1), -1);
  EXPECT_EQ(xy[0], 5.0);
}

TEST(OrvZColorCIETest, SRGBTransfer) {
  EXPECT_NEAR(OrvZColorCIE::SRGBEncode(0.0034), 0.043928, 1e-15);
  EXPECT_NEAR(OrvZColorCIE::SRGBEncode(0.00341), 0.0439085, 1e-7);
  EXPECT_LT(OrvZColorCIE::SRGBEncode(0.00341), OrvZColorCIE::SRGBEncode(0.0034));  // the dip
  for (double v : {0.0, 0.001, 0.2, 0.5, 1.0}) {
    EXPECT_NEAR(OrvZColorCIE::SRGBDecode(OrvZColorCIE::SRGBEncode(v)), v, 1e-12) << v;
  }
  const double in[3] = {0.1, 0.5, 0.9};
  double out[3];
  OrvZColorCIE::SRGBEncode3(out, in);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], OrvZColorCIE::SRGBEncode(in[i]));
}

}  // namespace
