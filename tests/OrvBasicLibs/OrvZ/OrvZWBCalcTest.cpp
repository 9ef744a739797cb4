// White-balance calculator: multipliers <-> temperature and tint, calibration, set-up checks and
// the clamping of multipliers found from chromaticity.
#include "OrvBasicLibs/OrvZ/OrvZWBCalc.h"

#include "tests/OrvBasicLibs/OrvZ/WBCalcTestSetup.h"

#include <gtest/gtest.h>

namespace {

using namespace wbcalc_test;

TEST(OrvZWBCalcTest, ReferenceMultipliersAndTemperatureMapToEachOther) {
  OrvZWBCalc calc;
  ASSERT_EQ(SetUpPlain(calc), 0);
  double red = 0;
  double blue = 0;
  ASSERT_EQ(calc.TemperatureToGain(&red, &blue, kReferenceTemperature, 0.0), 0);
  EXPECT_NEAR(red, kReferenceGain[0], 1e-12);
  EXPECT_NEAR(blue, kReferenceGain[1], 1e-12);
  double kelvin = 0;
  double tint = 1;
  ASSERT_EQ(calc.GainToTemperature(&kelvin, kReferenceGain[0], kReferenceGain[1], &tint), 0);
  EXPECT_NEAR(kelvin, kReferenceTemperature, 1e-6);
  EXPECT_NEAR(tint, 0.0, 1e-12);
  // And away from the reference the two directions agree.
  ASSERT_EQ(calc.TemperatureToGain(&red, &blue, 3200, 0.01), 0);
  ASSERT_EQ(calc.GainToTemperature(&kelvin, red, blue, &tint), 0);
  EXPECT_NEAR(kelvin, 3200, 1e-6);
  EXPECT_NEAR(tint, 0.01, 1e-10);
  // Chromaticity of the reference multipliers is the reference white.
  double xy[2];
  ASSERT_EQ(calc.GainToXY(xy, kReferenceGain[0], kReferenceGain[1]), 0);
  EXPECT_NEAR(xy[0], calc.ReferenceWhite[0], 1e-12);
  EXPECT_NEAR(xy[1], calc.ReferenceWhite[1], 1e-12);
  ASSERT_EQ(calc.XYToGain(&red, &blue, xy, false), 0);
  EXPECT_NEAR(red, kReferenceGain[0], 1e-12);
  EXPECT_NEAR(blue, kReferenceGain[1], 1e-12);
  double uv[2];
  ASSERT_EQ(calc.GainToUV60(uv, 2.5, 1.2), 0);
  ASSERT_EQ(calc.UV60ToGain(&red, &blue, uv, false), 0);
  EXPECT_NEAR(red, 2.5, 1e-12);
  EXPECT_NEAR(blue, 1.2, 1e-12);
}

TEST(OrvZWBCalcTest, CalibrationMakesTheNominalScaleHold) {
  OrvZWBCalc plain;
  ASSERT_EQ(SetUpPlain(plain), 0);
  // The camera's nominal 3000 K looks like the model's 3300 K, its nominal 5000 K like 5000 K with
  // tint 0.004, and nominal 7500 K like 7000 K.
  const double nominal[3] = {3000, 5000, 7500};
  const double model[3] = {3300, 5000, 7000};
  const double modelTint[3] = {0.0, 0.004, 0.0};
  _ORVZVECTOR2 gains[3];
  for (int j = 0; j < 3; ++j) ASSERT_EQ(plain.TemperatureToGain(&gains[j].x, &gains[j].y, model[j], modelTint[j]), 0);
  const double tints[3] = {OrvZWBCalc::NO_TINT, 0.0, OrvZWBCalc::NO_TINT};

  OrvZWBCalc calc;
  ASSERT_EQ(calc.Setup(kReferenceGain, kReferenceTemperature, 0.0, kPrimaries, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, 3, gains, nominal, tints, false),
            0);
  EXPECT_EQ(calc.PointCount, 5);
  ASSERT_EQ(calc.CalibrationGains.m_lCount, 3);
  EXPECT_EQ(calc.CalibrationTints.m_pData[0], OrvZWBCalc::NO_TINT);
  for (int j = 0; j < 3; ++j) {
    double red = 0;
    double blue = 0;
    ASSERT_EQ(calc.TemperatureToGain(&red, &blue, nominal[j], 0.0), 0) << j;
    EXPECT_NEAR(red, gains[j].x, 1e-9) << j;
    EXPECT_NEAR(blue, gains[j].y, 1e-9) << j;
    double kelvin = 0;
    double tint = 1;
    ASSERT_EQ(calc.GainToTemperature(&kelvin, gains[j].x, gains[j].y, &tint), 0) << j;
    EXPECT_NEAR(kelvin, nominal[j], 1e-6) << j;
    EXPECT_NEAR(tint, 0.0, 1e-9) << j;
  }
  // The curves run through the fixed end points.
  EXPECT_EQ(calc.TemperatureCurve.GetLinear(0.0, false), 0.0);
  EXPECT_EQ(calc.TemperatureCurve.GetLinear(640.0, false), 640.0);
  EXPECT_EQ(calc.TintCurve.GetLinear(0.0, false), 0.0);
  EXPECT_EQ(calc.TintCurve.GetLinear(640.0, false), 0.0);
  EXPECT_NEAR(calc.TintCurve.GetLinear(200.0, false), 0.004, 1e-9);

  // A copy of the set-up with and without the calibration.
  OrvZWBCalc copy;
  ASSERT_EQ(copy.SetupFrom(calc, true), 0);
  EXPECT_EQ(copy.PointCount, 5);
  EXPECT_TRUE(copy.TemperatureCurve.IsEqual(calc.TemperatureCurve));
  ASSERT_EQ(copy.SetupFrom(calc, false), 0);
  EXPECT_EQ(copy.PointCount, 0);
  EXPECT_EQ(copy.CalibrationGains.m_lCount, 0);
}

struct SetupCase {
  const char* name;
  int32_t calibrationCount;
  double minimumTemperature;
  double minimumGain[2];
  double maximumGain[2];
  int16_t status;
};

TEST(OrvZWBCalcTest, SetupChecks) {
  ASSERT_EQ(OrvZBase::InitLibrary(), 0);
  const SetupCase cases[] = {
      {"no calibration", 0, 2000, {0, 0}, {9.9, 9.9}, 0},
      {"one calibration point", 1, 2000, {0, 0}, {9.9, 9.9}, -1},
      {"negative calibration count", -3, 2000, {0, 0}, {9.9, 9.9}, -1},
      {"minimum 1599 K", 0, 1599, {0, 0}, {9.9, 9.9}, -1},
      {"minimum 1600 K", 0, 1600, {0, 0}, {9.9, 9.9}, 0},
      {"limits of equal length", 0, 2000, {0.2, 0.3}, {0.3, 0.2}, -1},
      {"reference above the maximum", 0, 2000, {0, 0}, {1.9, 9.9}, -1},
  };
  const _ORVZVECTOR2 gain = {2.0, 1.5};
  const double temperature = 5000;
  for (const SetupCase& c : cases) {
    OrvZWBCalc calc;
    EXPECT_EQ(calc.Setup(kReferenceGain, kReferenceTemperature, 0.0, kPrimaries, c.minimumGain, c.maximumGain,
                         &c.minimumTemperature, nullptr, nullptr, nullptr, c.calibrationCount, &gain, &temperature,
                         nullptr, false),
              c.status)
        << c.name;
  }
}

TEST(OrvZWBCalcTest, FailedSetupLeavesTheCalculatorAsItWas) {
  OrvZWBCalc calc;
  ASSERT_EQ(SetUpPlain(calc), 0);
  const double primaries[6] = {0.64, 0.33, 0.64, 0.33, 0.15, 0.06};  // two equal primaries
  const double gain[2] = {1.0, 1.0};
  const double minimum[2] = {0.1, 0.1};
  EXPECT_NE(calc.Setup(gain, 6500, 0.01, primaries, minimum, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                       nullptr, nullptr, false),
            0);
  const double tooLowTint = -0.2;
  EXPECT_EQ(calc.Setup(gain, 6500, 0.01, kPrimaries, minimum, nullptr, nullptr, nullptr, &tooLowTint, nullptr, 0,
                       nullptr, nullptr, nullptr, false),
            -1);
  EXPECT_EQ(calc.ReferenceGain[0], kReferenceGain[0]);
  EXPECT_EQ(calc.ReferenceTemperature, kReferenceTemperature);
  EXPECT_EQ(calc.MinimumGain[0], 0.0);
  EXPECT_EQ(calc.Primaries[0], kPrimaries[0]);
  EXPECT_EQ(calc.PointCount, 0);
  double red = 0;
  double blue = 0;
  ASSERT_EQ(calc.TemperatureToGain(&red, &blue, kReferenceTemperature, 0.0), 0);
  EXPECT_NEAR(red, kReferenceGain[0], 1e-12);
}

TEST(OrvZWBCalcTest, ZeroOrNegativeMultipliersFail) {
  OrvZWBCalc calc;
  ASSERT_EQ(SetUpPlain(calc), 0);
  for (const double bad : {0.0, -1.0}) {
    double kelvin = 7;
    double tint = 7;
    double xy[2] = {7, 7};
    EXPECT_EQ(calc.GainToTemperature(&kelvin, bad, 1.5, &tint), -1);
    EXPECT_EQ(calc.GainToTemperature(&kelvin, 2.0, bad, &tint), -1);
    EXPECT_EQ(calc.GainToXY(xy, bad, 1.5), -1);
    EXPECT_EQ(calc.GainToXY(xy, 2.0, bad), -1);
    EXPECT_EQ(kelvin, 7);
    EXPECT_EQ(tint, 7);
    EXPECT_EQ(xy[0], 7);
  }
}

TEST(OrvZWBCalcTest, MultipliersFromChromaticityAreClampedOnlyWhenAsked) {
  OrvZWBCalc wide;
  ASSERT_EQ(SetUpPlain(wide), 0);
  const double minimum[2] = {0.0, 1.0};
  const double maximum[2] = {3.0, 9.9};
  OrvZWBCalc limited;
  ASSERT_EQ(SetUpPlain(limited, minimum, maximum), 0);

  double highRed[2];
  ASSERT_EQ(wide.GainToXY(highRed, 4.0, 1.5), 0);
  double red = 7;
  double blue = 7;
  EXPECT_EQ(limited.XYToGain(&red, &blue, highRed, false), -1);
  EXPECT_EQ(red, 7);
  ASSERT_EQ(limited.XYToGain(&red, &blue, highRed, true), 0);
  EXPECT_EQ(red, 3.0);
  EXPECT_NEAR(blue, 1.5, 1e-12);

  double lowBlue[2];
  ASSERT_EQ(wide.GainToXY(lowBlue, 2.0, 0.5), 0);
  EXPECT_EQ(limited.XYToGain(&red, &blue, lowBlue, false), -1);
  ASSERT_EQ(limited.XYToGain(&red, &blue, lowBlue, true), 0);
  EXPECT_NEAR(red, 2.0, 1e-12);
  EXPECT_EQ(blue, 1.0);

  // Temperatures whose multipliers leave the limits fail on the way to multipliers.
  EXPECT_EQ(limited.TemperatureToGain(&red, &blue, 20000, 0.0), -1);
}

}  // namespace
