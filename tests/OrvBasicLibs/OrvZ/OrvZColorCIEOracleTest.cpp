// The daylight locus and the D65 -> D50 Bradford adaptation against LittleCMS.
#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"

#include <gtest/gtest.h>
#include <lcms2.h>

namespace {

TEST(OrvZColorCIEOracleTest, DaylightLocusMatchesLittleCMS) {
  for (double kelvin = 4000; kelvin <= 25000; kelvin += 250) {
    double xy[2];
    ASSERT_EQ(OrvZColorCIE::DaylightToXY(xy, kelvin), 0) << kelvin;
    cmsCIExyY reference;
    ASSERT_TRUE(cmsWhitePointFromTemp(&reference, kelvin)) << kelvin;
    // Both use the CIE formula; at exactly 7000 K the two pick different branches, which meet
    // there within 1e-4.
    const double tolerance = kelvin == 7000 ? 1e-4 : 1e-9;
    EXPECT_NEAR(xy[0], reference.x, tolerance) << kelvin;
    EXPECT_NEAR(xy[1], reference.y, tolerance) << kelvin;
  }
}

TEST(OrvZColorCIEOracleTest, BradfordAdaptationMatchesLittleCMS) {
  double d65[2];
  double d50[2];
  OrvZColorCIE::GetIlluminantXY(d65, OrvZColorCIE::ILLUMINANT_D65);
  OrvZColorCIE::GetIlluminantXY(d50, OrvZColorCIE::ILLUMINANT_D50);
  const cmsCIExyY source{d65[0], d65[1], 1.0};
  const cmsCIExyY target{d50[0], d50[1], 1.0};
  cmsCIEXYZ sourceXYZ;
  cmsCIEXYZ targetXYZ;
  cmsxyY2XYZ(&sourceXYZ, &source);
  cmsxyY2XYZ(&targetXYZ, &target);
  const double samples[][3] = {{0.9505, 1.0, 1.089},     {0.4124, 0.2126, 0.0193}, {0.3576, 0.7152, 0.1192},
                               {0.1805, 0.0722, 0.9505}, {0.2, 0.3, 0.4},          {0.05, 0.02, 0.6}};
  for (const auto& sample : samples) {
    double ours[3];
    ASSERT_EQ(OrvZColorCIE::AdaptD65ToD50(ours, sample), 0);
    const cmsCIEXYZ value{sample[0], sample[1], sample[2]};
    cmsCIEXYZ reference;
    ASSERT_TRUE(cmsAdaptToIlluminant(&reference, &sourceXYZ, &targetXYZ, &value));
    EXPECT_NEAR(ours[0], reference.X, 1e-4) << sample[0];
    EXPECT_NEAR(ours[1], reference.Y, 1e-4) << sample[0];
    EXPECT_NEAR(ours[2], reference.Z, 1e-4) << sample[0];
  }
}

}  // namespace
