// RGB primaries, colour matrices, adaptation and RGB <-> chromaticity conversions.
#include "OrvBasicLibs/OrvZ/OrvZBase.h"
#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Matrix = std::array<double, 9>;

void ExpectMatrixNear(const Matrix& m, const Matrix& expected, double tolerance) {
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], expected[i], tolerance) << "element " << i;
}

std::array<double, 3> Apply(const double* rgb, const Matrix& m) {
  return {rgb[0] * m[0] + rgb[1] * m[3] + rgb[2] * m[6], rgb[0] * m[1] + rgb[1] * m[4] + rgb[2] * m[7],
          rgb[0] * m[2] + rgb[1] * m[5] + rgb[2] * m[8]};
}

TEST(OrvZColorCIEPrimariesTest, NormalisedSRGBToXYZRowsAreThePrimaries) {
  Matrix m{};
  ASSERT_EQ(OrvZColorCIE::GetMatrixSRGBToXYZ(m.data(), true), 0);
  ExpectMatrixNear(m, {0.412391, 0.212639, 0.019331, 0.357584, 0.715169, 0.119195, 0.180481, 0.072192, 0.950532}, 1e-6);
}

TEST(OrvZColorCIEPrimariesTest, UnnormalisedColumnSumsAreThreeTimesTheWhite) {
  Matrix m{};
  ASSERT_EQ(OrvZColorCIE::GetMatrixSRGBToXYZ(m.data(), false), 0);
  const double one[3] = {1, 1, 1};
  const auto sums = Apply(one, m);
  EXPECT_NEAR(sums[0], 0.9381, 1e-12);
  EXPECT_NEAR(sums[1], 0.987, 1e-12);
  EXPECT_NEAR(sums[2], 1.0749, 1e-12);
  // The cached matrix is the one built from the set.
  double primaries[6];
  double white[2];
  ASSERT_EQ(OrvZColorCIE::GetSRGBPrimaries(primaries, white), 0);
  Matrix built{};
  ASSERT_EQ(OrvZColorCIE::MakeRGBToXYZMatrix(built.data(), primaries, white, false), 0);
  EXPECT_EQ(built, m);
  // And its inverse is the cached XYZ-to-sRGB matrix.
  Matrix inverse{};
  ASSERT_EQ(OrvZColorCIE::GetMatrixXYZToSRGB(inverse.data(), false), 0);
  const auto back = Apply(sums.data(), inverse);
  for (double v : back) EXPECT_NEAR(v, 1.0, 1e-12);
}

TEST(OrvZColorCIEPrimariesTest, WorkingToSRGBMapsWhiteToWhite) {
  Matrix m{};
  ASSERT_EQ(OrvZColorCIE::GetMatrixWorkingToSRGB(m.data()), 0);
  EXPECT_NEAR(m[0], 1.968874, 1e-6);
  EXPECT_NEAR(m[1], -0.171467, 1e-6);
  EXPECT_NEAR(m[2], -0.007436, 1e-6);
  const double one[3] = {1, 1, 1};
  for (double v : Apply(one, m)) EXPECT_NEAR(v, 1.0, 1e-12);
  Matrix back{};
  ASSERT_EQ(OrvZColorCIE::GetMatrixSRGBToWorking(back.data()), 0);
  const double rgb[3] = {0.2, 0.5, 0.9};
  const auto there = Apply(rgb, back);
  const auto again = Apply(there.data(), m);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(again[i], rgb[i], 1e-12);
  ASSERT_EQ(OrvZColorCIE::GetMatrixAdobeRGBToWorking(m.data()), 0);
  for (double v : Apply(one, m)) EXPECT_NEAR(v, 1.0, 1e-12);
}

TEST(OrvZColorCIEPrimariesTest, XYToSRGBOfD65IsAThirdEach) {
  const double d65[2] = {0.3127, 0.3290};
  double rgb[3];
  ASSERT_EQ(OrvZColorCIE::XYToSRGB(rgb, d65), 0);
  for (double v : rgb) EXPECT_NEAR(v, 1.0 / 3, 1e-14);
  ASSERT_EQ(OrvZColorCIE::XYToAdobeRGB(rgb, d65), 0);
  for (double v : rgb) EXPECT_NEAR(v, 1.0 / 3, 1e-14);
  // And back.
  double xy[2];
  ASSERT_EQ(OrvZColorCIE::SRGBToXY(xy, rgb), 0);
  EXPECT_NEAR(xy[0], 0.3127, 1e-14);
  EXPECT_NEAR(xy[1], 0.3290, 1e-14);
}

TEST(OrvZColorCIEPrimariesTest, RejectFlags) {
  double primaries[6];
  double white[2];
  OrvZColorCIE::GetSRGBPrimaries(primaries, white);
  double xy[2] = {7, 7};
  // A negative component that still gives positive X, Y and Z passes.
  const double slightlyNegative[3] = {1.0, 1.0, -0.05};
  EXPECT_EQ(OrvZColorCIE::RGBToXY(xy, slightlyNegative, primaries, white, true), 0);
  const double negativeZ[3] = {0.0, 0.0, -1.0};
  xy[0] = xy[1] = 7;
  EXPECT_EQ(OrvZColorCIE::RGBToXY(xy, negativeZ, primaries, white, true), -1);
  EXPECT_EQ(xy[0], 7);
  EXPECT_EQ(OrvZColorCIE::RGBToXY(xy, negativeZ, primaries, white, false), 0);
  // A chromaticity outside the triangle.
  const double outside[2] = {0.1, 0.8};
  double rgb[3] = {7, 7, 7};
  EXPECT_EQ(OrvZColorCIE::XYToRGB(rgb, outside, primaries, white, true), -1);
  EXPECT_EQ(rgb[0], 7);
  EXPECT_EQ(OrvZColorCIE::XYToRGB(rgb, outside, primaries, white, false), 0);
  EXPECT_LT(rgb[0], 0);
  // A white outside the triangle.
  const double badWhite[2] = {0.1, 0.8};
  const double d65[2] = {0.3127, 0.3290};
  EXPECT_EQ(OrvZColorCIE::XYToRGB(rgb, d65, primaries, badWhite, true), -1);
}

TEST(OrvZColorCIEPrimariesTest, BlackHasNoChromaticity) {
  double primaries[6];
  double white[2];
  OrvZColorCIE::GetSRGBPrimaries(primaries, white);
  const double black[3] = {0, 0, 0};
  double xy[2] = {7, 7};
  EXPECT_EQ(OrvZColorCIE::RGBToXY(xy, black, primaries, white, false), -1);
  EXPECT_EQ(OrvZColorCIE::RGBToXY(xy, black, primaries, white, true), -1);
  EXPECT_EQ(OrvZColorCIE::SRGBToXY(xy, black), -1);
  EXPECT_EQ(xy[0], 7);
  EXPECT_EQ(xy[1], 7);
  double kelvin = 7;
  EXPECT_EQ(OrvZColorCIE::RGBToTemperature(&kelvin, black, primaries, white, nullptr), -1);
  EXPECT_EQ(kelvin, 7);
}

TEST(OrvZColorCIEPrimariesTest, DisplayBytesOfWhiteAndBlack) {
  const double white[3] = {0.9505, 1.0, 1.089};
  uint8_t bgra[4] = {1, 2, 3, 4};
  OrvZColorCIE::XYZToDisplayBGRA(bgra, white, white);
  EXPECT_EQ(bgra[0], 255);
  EXPECT_EQ(bgra[1], 255);
  EXPECT_EQ(bgra[2], 255);
  EXPECT_EQ(bgra[3], 255);
  const double black[3] = {0, 0, 0};
  OrvZColorCIE::XYZToDisplayBGRA(bgra, black, white);
  EXPECT_EQ(bgra[0], 0);
  EXPECT_EQ(bgra[1], 0);
  EXPECT_EQ(bgra[2], 0);
  EXPECT_EQ(bgra[3], 255);
  // Pure sRGB red of that white is red only, in the third byte.
  Matrix toXYZ{};
  OrvZColorCIE::GetMatrixSRGBToXYZ(toXYZ.data(), false);
  double xyz[3];
  const double red[3] = {1, 0, 0};
  OrvZColorCIE::SRGBToXYZWhite(xyz, red, white, false);
  OrvZColorCIE::XYZToDisplayBGRA(bgra, xyz, white);
  EXPECT_EQ(bgra[0], 0);
  EXPECT_EQ(bgra[1], 0);
  EXPECT_EQ(bgra[2], 255);
}

TEST(OrvZColorCIEPrimariesTest, SRGBOneMapsToTheGivenWhite) {
  const double white[3] = {0.9642, 1.0, 0.8249};
  const double one[3] = {1, 1, 1};
  double xyz[3];
  EXPECT_EQ(OrvZColorCIE::SRGBToXYZWhite(xyz, one, white, true), xyz);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(xyz[i], white[i], 1e-12);
}

TEST(OrvZColorCIEPrimariesTest, EqualPrimariesAreSingular) {
  const double primaries[6] = {0.64, 0.33, 0.64, 0.33, 0.15, 0.06};
  const double white[2] = {0.3127, 0.3290};
  Matrix m{};
  m.fill(7);
  EXPECT_EQ(OrvZColorCIE::MakeRGBToXYZMatrix(m.data(), primaries, white, false), -10101);
  EXPECT_EQ(OrvZColorCIE::MakeXYZToRGBMatrix(m.data(), primaries, white, true), -10101);
  double srgb[6];
  OrvZColorCIE::GetSRGBPrimaries(srgb, nullptr);
  EXPECT_EQ(OrvZColorCIE::MakeConvertMatrix(m.data(), srgb, white, primaries, white), -10101);
  EXPECT_EQ(m[0], 7);
  double xy[2];
  const double rgb[3] = {1, 1, 1};
  EXPECT_EQ(OrvZColorCIE::RGBToXY(xy, rgb, primaries, white, false), -10101);
  EXPECT_EQ(OrvZColorCIE::XYToRGB(xy, white, primaries, white, false), -10101);
}

TEST(OrvZColorCIEPrimariesTest, AdaptationMapsD65ToD50) {
  double d65[2];
  double d50[2];
  OrvZColorCIE::GetIlluminantXY(d65, OrvZColorCIE::ILLUMINANT_D65);
  OrvZColorCIE::GetIlluminantXY(d50, OrvZColorCIE::ILLUMINANT_D50);
  const double in[3] = {d65[0] / d65[1], 1.0, (1 - d65[0] - d65[1]) / d65[1]};
  double out[3];
  ASSERT_EQ(OrvZColorCIE::AdaptD65ToD50(out, in), 0);
  EXPECT_NEAR(out[0], d50[0] / d50[1], 1e-12);
  EXPECT_NEAR(out[1], 1.0, 1e-12);
  EXPECT_NEAR(out[2], (1 - d50[0] - d50[1]) / d50[1], 1e-12);
  EXPECT_EQ(OrvZColorCIE::AdaptD65ToD50(nullptr, in), 0);
  // The three rows of a matrix in turn.
  Matrix rows{};
  OrvZColorCIE::GetMatrixSRGBToXYZ(rows.data(), true);
  Matrix adapted{};
  ASSERT_EQ(OrvZColorCIE::AdaptD65ToD50x3(adapted.data(), rows.data()), 0);
  for (int i = 0; i < 3; ++i) {
    double one[3];
    OrvZColorCIE::AdaptD65ToD50(one, rows.data() + 3 * i);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(adapted[3 * i + j], one[j]);
  }
}

TEST(OrvZColorCIEPrimariesTest, TemperatureToRGBAndBack) {
  ASSERT_EQ(OrvZBase::InitLibrary(), 0);
  double primaries[6];
  double white[2];
  OrvZColorCIE::GetWorkingPrimaries(primaries, white);
  double rgb[3];
  EXPECT_EQ(OrvZColorCIE::TemperatureToRGB(rgb, primaries, white, 0, 0), -1);
  ASSERT_EQ(OrvZColorCIE::TemperatureToRGB(rgb, primaries, white, 4200, 0.004), 0);
  double kelvin = 0;
  double tint = 0;
  ASSERT_EQ(OrvZColorCIE::RGBToTemperature(&kelvin, rgb, primaries, white, &tint), 0);
  EXPECT_NEAR(kelvin, 4200, 1e-6);
  EXPECT_NEAR(tint, 0.004, 1e-10);
}

TEST(OrvZColorCIEPrimariesTest, LumaWeights) {
  double rgb[3];
  double bgr[3];
  OrvZColorCIE::GetLumaWeightsRGB(rgb);
  OrvZColorCIE::GetLumaWeightsBGR(bgr);
  EXPECT_EQ(rgb[0], 0.2126);
  EXPECT_EQ(rgb[1], 0.7152);
  EXPECT_EQ(rgb[2], 0.0722);
  EXPECT_EQ(bgr[0], 0.0722);
  EXPECT_EQ(bgr[2], 0.2126);
}

}  // namespace
