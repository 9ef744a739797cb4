#include "cam3/OrvBH/OrvBTiffMono16BitRead/OrvBRawReadParam.h"

#include "tests/cam3/OrvBH/OrvBTiffMono16BitRead/OrvBRawReadParamTestHelper.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <vector>

namespace {

using P = OrvBRawReadParam;

const double kIdentity[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
const double kSome[9] = {0.9, 0.1, 0.0, 0.05, 0.8, 0.15, 0.0, 0.2, 0.8};

P MakeFull() {
  P p;
  orvbtest::FillFullSet(p);
  return p;
}

bool SameMatrix(const double* a, const double* b) { return std::memcmp(a, b, 9 * sizeof(double)) == 0; }

// ---- white balance ---------------------------------------------------------------------------------

struct WhiteBalanceCase {
  int32_t before;
  int32_t type;
  int32_t stored;
  double gain;  // the red and blue gains afterwards
};

void PrintTo(const WhiteBalanceCase& c, std::ostream* os) { *os << c.before << " then " << c.type; }

class OrvBRawReadParamWhiteBalanceTest : public ::testing::TestWithParam<WhiteBalanceCase> {};

}  // namespace

TEST_P(OrvBRawReadParamWhiteBalanceTest, StoresTheTypeAndTakesTheGainsOnlyForGainTypes) {
  const WhiteBalanceCase& c = GetParam();
  P p;
  p.m_WBMethod = c.before;
  p.m_ColorTemp = 6500.0;
  const double r = 1.8;
  const double b = 1.8;
  const double temperature = 4000.0;
  const double delta = 0.01;
  EXPECT_EQ(p.SetWhiteBalance(c.type, &r, &b, &temperature, &delta), 0);
  EXPECT_EQ(p.m_WBMethod, c.stored);
  EXPECT_EQ(p.m_WBR, c.gain);
  EXPECT_EQ(p.m_WBB, c.gain);
  EXPECT_EQ(p.m_ColorTemp, c.stored == 6 ? 4000.0 : 0.0);
  EXPECT_EQ(p.m_DeltaBlackBody, c.stored == 6 ? 0.01 : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Table, OrvBRawReadParamWhiteBalanceTest,
                         ::testing::Values(WhiteBalanceCase{1, 1000, 3, 1.8}, WhiteBalanceCase{3, 1000, 3, 1.8},
                                           WhiteBalanceCase{2, 1000, 2, 1.8}, WhiteBalanceCase{6, 1000, 2, 1.8},
                                           WhiteBalanceCase{0, 1000, 2, 1.8}, WhiteBalanceCase{1, 7, 7, 1.0},
                                           WhiteBalanceCase{1, 9, 9, 1.0}, WhiteBalanceCase{1, 25, 25, 1.8},
                                           WhiteBalanceCase{1, 6, 6, 1.0}, WhiteBalanceCase{2, 1, 1, 1.0}));

TEST(OrvBRawReadParamAccessorsTest, WhiteBalanceGainsThatAreNotGivenStayAtOne) {
  P p;
  p.m_WBR = 2.0;
  const double r = 1.5;
  EXPECT_EQ(p.SetWhiteBalance(2, &r, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(p.m_WBR, 1.5);
  EXPECT_EQ(p.m_WBB, 1.0);
}

// ---- develop method --------------------------------------------------------------------------------

namespace {

struct DevelopCase {
  int32_t method;
  bool giveRD;
  bool giveFlag;
  bool giveAvg;
  int32_t stored;
  bool takesRD;
  bool takesAll;  // the later values (levels, rates, modes, NsdFact)
};

void PrintTo(const DevelopCase& c, std::ostream* os) {
  *os << c.method << (c.giveRD ? " rd" : "") << (c.giveFlag ? " flag" : "") << (c.giveAvg ? " avg" : "");
}

class OrvBRawReadParamDevelopMethodTest : public ::testing::TestWithParam<DevelopCase> {};

}  // namespace

TEST_P(OrvBRawReadParamDevelopMethodTest, FallsBackToTheFormWithoutValuesWhenTheyAreMissing) {
  const DevelopCase& c = GetParam();
  P p;
  const int32_t rd = 77;
  const bool flag = true;
  const int32_t avg = 88;
  EXPECT_EQ(
      p.SetDevelopMethod(c.method, c.giveRD ? &rd : nullptr, c.giveFlag ? &flag : nullptr, c.giveAvg ? &avg : nullptr,
                         11, 12, 13, 14, true, 15, true, 16, 17, 18, 19, 20, 21, 22, 1.25),
      0);
  EXPECT_EQ(p.m_DevelopMethod, c.stored);
  EXPECT_EQ(p.m_RDUseLevel, c.takesRD ? 77 : 100);
  EXPECT_EQ(p.m_CromaLPFLevel, c.takesAll ? 12 : 0);
  EXPECT_EQ(p.m_AddNoiseFineness, c.takesAll ? 22 : 0);
  EXPECT_EQ(p.m_bCromaNRVer5Mode, c.takesAll);
  EXPECT_EQ(p.m_NRNsdFact, c.takesAll ? 1.25 : 1.0);
}

INSTANTIATE_TEST_SUITE_P(Table, OrvBRawReadParamDevelopMethodTest,
                         ::testing::Values(DevelopCase{101, false, true, true, 100, false, false},
                                           DevelopCase{101, true, true, false, 101, true, false},
                                           DevelopCase{201, true, false, false, 200, false, false},
                                           DevelopCase{201, true, false, true, 201, true, false},
                                           DevelopCase{203, true, false, false, 202, false, false},
                                           DevelopCase{205, false, false, true, 204, false, false},
                                           DevelopCase{207, true, true, true, 207, true, true},
                                           DevelopCase{400, true, false, false, 400, false, false},
                                           DevelopCase{400, true, false, true, 400, true, true},
                                           DevelopCase{5, true, true, true, 5, false, false}));

TEST(OrvBRawReadParamAccessorsTest, Method101TakesTheColourDifferenceFlagAnd201TheNoiseLevel) {
  P p;
  const int32_t rd = 60;
  const bool flag = true;
  const int32_t avg = 70;
  p.SetDevelopMethod(101, &rd, &flag, nullptr, 5, 0, 0, 0, false, 0, false, 0, 0, 0, 0, 0, 0, 0, 1.0);
  EXPECT_TRUE(p.m_bColorDiffScale);
  EXPECT_EQ(p.m_DevelopNRLevel, 0);
  p.SetDevelopMethod(201, &rd, nullptr, &avg, 5, 6, 0, 0, false, 0, false, 0, 0, 0, 0, 0, 0, 0, 1.0);
  EXPECT_EQ(p.m_AvgUseLevel, 70);
  EXPECT_EQ(p.m_DevelopNRLevel, 5);
  EXPECT_EQ(p.m_CromaLPFLevel, 0);
}

// ---- saturation, colour matrix, mixer, sensor matrix --------------------------------------------------

TEST(OrvBRawReadParamAccessorsTest, ANegativeSaturationLevelIsRefusedAndTheResetStays) {
  P p;
  p.m_SatMethod = 3;
  p.m_Saturation = 150;
  p.m_SatMatrix[1] = 0.5;
  EXPECT_EQ(p.SetSaturation(2, -1, nullptr, 0), -1);
  EXPECT_EQ(p.m_SatMethod, 3);
  EXPECT_EQ(p.m_Saturation, 100);
  EXPECT_TRUE(SameMatrix(p.m_SatMatrix, kIdentity));
}

TEST(OrvBRawReadParamAccessorsTest, SaturationMethodsTakeTheirOwnValues) {
  P p;
  EXPECT_EQ(p.SetSaturation(101, 130, kSome, 4), 0);
  EXPECT_EQ(p.m_SatMethod, 101);
  EXPECT_EQ(p.m_Saturation, 130);
  EXPECT_TRUE(SameMatrix(p.m_SatMatrix, kIdentity));
  EXPECT_EQ(p.SetSaturation(3, 130, kSome, 4), 0);
  EXPECT_EQ(p.m_Saturation, 100);
  EXPECT_TRUE(SameMatrix(p.m_SatMatrix, kSome));
  EXPECT_EQ(p.m_SatStep, 0);
  EXPECT_EQ(p.SetSaturation(40, 130, kSome, 4), 0);
  EXPECT_EQ(p.m_SatStep, 4);
  EXPECT_TRUE(SameMatrix(p.m_SatMatrix, kIdentity));
}

TEST(OrvBRawReadParamAccessorsTest, ColourMatrixModes) {
  struct Case {
    int32_t mode;
    bool takesMatrix;
    double gamma;
  };
  const double gamma = 1.8;
  const int32_t cs = 3;
  const bool camera = true;
  for (const Case& c : {Case{0, false, 1.0}, Case{1, false, 1.8}, Case{2, true, 1.8}, Case{100, false, 1.8},
                        Case{101, true, 1.8}, Case{199, true, 1.8}, Case{200, false, 1.8}}) {
    P p;
    EXPECT_EQ(p.SetColorMatrix(c.mode, kSome, &gamma, &cs, &cs, &camera), 0);
    EXPECT_EQ(p.m_ColorSpace, c.mode);
    EXPECT_TRUE(SameMatrix(p.m_Matrix, c.takesMatrix ? kSome : kIdentity)) << c.mode;
    EXPECT_EQ(p.m_Gamma, c.gamma) << c.mode;
    EXPECT_EQ(p.m_CS, 3);
    EXPECT_TRUE(p.m_bUseCameraMatrix);
  }
  P p;
  p.m_CS = 7;
  p.m_bUseCameraMatrix = true;
  p.SetColorMatrix(101, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(SameMatrix(p.m_Matrix, kIdentity));
  EXPECT_EQ(p.m_Gamma, 2.2);
  EXPECT_EQ(p.m_CS, -1);
  EXPECT_EQ(p.m_InputCS, -1);
  EXPECT_FALSE(p.m_bUseCameraMatrix);
}

TEST(OrvBRawReadParamAccessorsTest, TheMixerMatrixIsReportedOnlyWhenItIsNotTheIdentity) {
  P p;
  double out[9] = {};
  EXPECT_EQ(p.GetMixerMatrix(out), -1);
  p.m_MixerMatrix[0] = 1.0 + 1e-12;  // within the tolerance of the identity
  EXPECT_EQ(p.GetMixerMatrix(out), -1);
  EXPECT_EQ(p.SetMixerMatrix(nullptr), -1);
  EXPECT_EQ(p.SetMixerMatrix(kSome), 0);
  EXPECT_EQ(p.GetMixerMatrix(nullptr), -1);
  EXPECT_EQ(p.GetMixerMatrix(out), 0);
  EXPECT_TRUE(SameMatrix(out, kSome));
}

TEST(OrvBRawReadParamAccessorsTest, TheSensorMatrixIsReportedOnlyWhenOneIsSet) {
  P p;
  double out[9] = {};
  EXPECT_EQ(p.SetSensor2sRGB(kSome), 0);
  EXPECT_EQ(p.GetSensor2sRGB(out), 0);
  EXPECT_TRUE(SameMatrix(out, kSome));
  EXPECT_EQ(p.SetSensor2sRGB(nullptr), 0);
  EXPECT_EQ(p.GetSensor2sRGB(out), -1);
  const double zeros[9] = {};
  EXPECT_TRUE(SameMatrix(p.m_Sensor2sRGB, zeros));
}

// ---- sharpening ------------------------------------------------------------------------------------

TEST(OrvBRawReadParamAccessorsTest, GetSharpRoundsTheLowerLevelHalfUp) {
  struct Case {
    double stored;
    int32_t delivered;
  };
  const Case cases[] = {{2.5, 3},
                        {-2.5, -2},
                        {2.4999, 2},
                        {32.0, 32},
                        {1e300, INT32_MAX},
                        {-1e300, INT32_MIN},
                        {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const Case& c : cases) {
    P p;
    p.m_SharpMinLevel = c.stored;
    int32_t level = 12345;
    p.GetSharp(nullptr, nullptr, &level, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(level, c.delivered) << c.stored;
  }
}

TEST(OrvBRawReadParamAccessorsTest, SetSharpResetsTheGroupAndTakesWhatTheMethodUses) {
  P p = MakeFull();
  const int32_t factor = 40;
  const int32_t size = 5;
  const int32_t minLevel = 20;
  const int32_t maxLevel = 90;
  const int32_t usm = 33;
  const double sigma = 1.5;
  // Method 2 takes the amount and the filter size only.
  p.SetSharp(2, &factor, &size, &minLevel, &maxLevel, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr, &usm, &sigma, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(p.m_SharpMethod, 2);
  EXPECT_EQ(p.m_SharpFactor, 40);
  EXPECT_EQ(p.m_SharpFilterSize, 5);
  EXPECT_EQ(p.m_SharpMinLevel, 32.0);
  EXPECT_EQ(p.m_SharpMaxLevel, 112);
  EXPECT_EQ(p.m_Factor_NR, 128);
  EXPECT_EQ(p.m_DotRemoveLevel, 200);
  EXPECT_EQ(p.m_SharpFactorForMinus, -1);
  EXPECT_TRUE(p.m_bSharpDotRemove);
  EXPECT_EQ(p.m_SharpUSMFactor, 0);
  EXPECT_EQ(p.m_SharpUSMSigma, 0.0);
  // Method 10 takes the levels as well; the lower level arrives as an integer.
  p.SetSharp(10, nullptr, nullptr, &minLevel, &maxLevel, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr, &usm, &sigma, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(p.m_SharpMinLevel, 20.0);
  EXPECT_EQ(p.m_SharpMaxLevel, 90);
  EXPECT_EQ(p.m_SharpFilterSize, 3);
  EXPECT_EQ(p.m_SharpUSMFactor, 0);
  // Method 25 takes the unsharp mask.
  p.SetSharp(25, &factor, nullptr, &minLevel, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr, &usm, &sigma, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(p.m_SharpUSMFactor, 33);
  EXPECT_EQ(p.m_SharpUSMSigma, 1.5);
  EXPECT_EQ(p.m_SharpFactor, 0);
  EXPECT_EQ(p.m_SharpMinLevel, 32.0);
}

TEST(OrvBRawReadParamAccessorsTest, SetSharpExTakesItsExtraValuesForEveryMethod) {
  P p;
  const double minLevel = 24.5;
  const int32_t avgMode = 2;
  const bool fromUI = false;
  const double gi = 0.9;
  const int32_t macro = 7;
  p.SetSharpEx(0, nullptr, nullptr, &minLevel, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr, nullptr, nullptr, nullptr, &avgMode, &fromUI, &gi, &macro, nullptr, nullptr);
  EXPECT_EQ(p.m_SharpMethod, 0);
  EXPECT_EQ(p.m_SharpMinLevel, 24.5);
  EXPECT_EQ(p.m_AvgSharpMode, 2);
  EXPECT_FALSE(p.m_bSharpNRFromUI);
  EXPECT_EQ(p.m_SharpGIUSMSigma, 0.9);
  EXPECT_EQ(p.m_MacroFactor, 7);
  double level = 0.0;
  bool nr = true;
  EXPECT_EQ(p.GetSharpEx(nullptr, nullptr, &level, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nr, nullptr, nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(level, 24.5);
  EXPECT_FALSE(nr);
}

// ---- other setters with rules ----------------------------------------------------------------------

TEST(OrvBRawReadParamAccessorsTest, TheZoomFactorMustLieBetween00001And40) {
  struct Case {
    double zoom;
    int16_t result;
  };
  const Case cases[] = {{0.0001, 0},   {40.0, 0}, {1.0, 0},   {40.5, -1},
                        {0.00009, -1}, {0.0, -1}, {-1.0, -1}, {std::numeric_limits<double>::quiet_NaN(), -1}};
  for (const Case& c : cases) {
    P p;
    p.m_ZoomFact = 2.0;
    EXPECT_EQ(p.SetZoomFact(c.zoom), c.result) << c.zoom;
    EXPECT_EQ(p.GetZoomFact(), c.result == 0 ? c.zoom : 2.0) << c.zoom;
  }
}

TEST(OrvBRawReadParamAccessorsTest, SetTMCTakesTheValuesOnlyForMethodTwo) {
  const int32_t dir = 5;
  const int32_t fact = 6;
  P p = MakeFull();
  p.SetTMC(1, &dir, &fact, &fact);
  EXPECT_EQ(p.m_TMCDir, 2);
  EXPECT_EQ(p.m_TMCFact, 0);
  EXPECT_EQ(p.m_TMCFactGb, 0);
  p.SetTMC(2, &dir, nullptr, &fact);
  EXPECT_EQ(p.m_TMCDir, 5);
  EXPECT_EQ(p.m_TMCFact, 0);
  EXPECT_EQ(p.m_TMCFactGb, 6);
}

TEST(OrvBRawReadParamAccessorsTest, ShadingMethods) {
  OrvZCnvPolyLine curve;
  orvbtest::MakeCurve(curve, 3, 0.5, 1.0);
  const double factor = 0.7;
  const double angle = 30.0;
  const double width = 0.4;
  struct Case {
    int32_t method;
    int32_t stored;
    double factor;
    int curvePoints;  // of curve 0 afterwards; -1: untouched
    double angle;
  };
  for (const Case& c :
       {Case{0, 0, 1.0, 0, 9.0}, Case{1, 1, 0.7, 0, 9.0}, Case{3, 3, 0.7, 0, 9.0}, Case{4, 4, 0.7, 0, 30.0},
        Case{2, 2, 0.7, 3, 9.0}, Case{10, 10, 0.7, -1, 9.0}, Case{7, 0, 1.0, 0, 9.0}}) {
    P p;
    orvbtest::MakeCurve(p.m_ShadingCurve[0], 5, 1.0, 0.0);
    p.m_ShadingAng = 9.0;
    EXPECT_EQ(p.SetShading(c.method, &factor, &curve, nullptr, nullptr, &angle, &width, nullptr, nullptr), 0);
    EXPECT_EQ(p.m_ShadingMethod, c.stored) << c.method;
    EXPECT_EQ(p.m_ShadingFactor, c.factor) << c.method;
    EXPECT_EQ(p.m_ShadingCurve[0].PointCount, c.curvePoints < 0 ? 5 : c.curvePoints) << c.method;
    EXPECT_EQ(p.m_ShadingAng, c.angle) << c.method;
    EXPECT_EQ(p.m_ShadingCenterFactWidth, 0.4) << c.method;
    EXPECT_EQ(p.m_ShadingCenterFactHeight, 0.5) << c.method;
  }
  P p;
  p.SetShading(4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(p.m_ShadingFactor, 1.0);
  EXPECT_EQ(p.m_ShadingAng, 0.0);
}

TEST(OrvBRawReadParamAccessorsTest, SetBrightnessTakesTheGainOnlyForMethodsTwoAndThree) {
  const double gain = 1.4;
  const double pipec = 0.3;
  const double hilight = 0.2;
  for (int32_t method : {1, 2, 3, 4}) {
    P p;
    p.m_Brightness = 5.0;
    p.SetBrightness(method, &gain, &pipec, 6, &pipec, 7, &hilight, nullptr);
    const bool takes = method == 2 || method == 3;
    EXPECT_EQ(p.m_Brightness, takes ? 1.4 : 1.0) << method;
    EXPECT_EQ(p.m_FactPIPEC, takes ? 0.3 : 0.0) << method;
    EXPECT_EQ(p.m_MethodPIPEC, 6) << method;
    EXPECT_EQ(p.m_ModePIPEC, 7) << method;
    EXPECT_EQ(p.m_FactHilight, 0.2) << method;
    EXPECT_EQ(p.m_FactShadow, 0.0) << method;
  }
}

TEST(OrvBRawReadParamAccessorsTest, SetEffectResetsAndTakesTheValuesOnlyForMethodOne) {
  const double angle = 60.0;
  const int32_t range = 10;
  P p = MakeFull();
  p.SetEffect(0, &angle, nullptr, nullptr, nullptr, nullptr, nullptr, &range);
  EXPECT_EQ(p.m_EffectLensSharpAngle, 85.0);
  EXPECT_EQ(p.m_EffectLensSharpRange, 50);
  EXPECT_EQ(p.m_EffectLensSharpCenterFactorWidth, 0.5);
  p.SetEffect(1, &angle, nullptr, nullptr, nullptr, nullptr, nullptr, &range);
  EXPECT_EQ(p.m_EffectLensSharpAngle, 60.0);
  EXPECT_EQ(p.m_EffectLensSharpRange, 10);
}

TEST(OrvBRawReadParamAccessorsTest, MethodZeroSettersStoreOnlyTheMethod) {
  P p = MakeFull();
  const P before(p);
  const double value = 0.125;
  const int32_t number = 9;
  OrvZBuffer<_ORVZVECTOR3> points;
  points.Create(1);
  points.m_pData[0] = {0.1, 0.2, 0.3};
  p.SetHP(0, &value, &value, &value);
  p.SetRotAffine(0, &value, &value, &value, &value);
  p.SetPersCorrection(0, &number, nullptr, nullptr, &value);
  p.SetUSM(0, &number, &value, &value);
  p.SetFineColorControl(0, &points, &points, nullptr);
  p.SetColorConversionTool(0, &points, &points);
  p.SetLuminanceEqualizer(0, &points, &points);
  EXPECT_EQ(p.m_HPMethod, 0);
  EXPECT_EQ(p.m_HP_WtTh, before.m_HP_WtTh);
  EXPECT_EQ(p.m_RA_RotateAng, before.m_RA_RotateAng);
  EXPECT_EQ(p.m_RA_PersCorrType, before.m_RA_PersCorrType);
  EXPECT_EQ(p.m_USMRadius, before.m_USMRadius);
  EXPECT_EQ(p.m_FCCSrc.m_lCount, before.m_FCCSrc.m_lCount);
  EXPECT_EQ(p.m_CCTDst.m_lCount, before.m_CCTDst.m_lCount);
  EXPECT_EQ(p.m_LESrc.m_lCount, before.m_LESrc.m_lCount);
  p.SetHP(1, &value, nullptr, &value);
  EXPECT_EQ(p.m_HP_WtTh, 0.125);
  EXPECT_EQ(p.m_HPFact1, before.m_HPFact1);
  p.SetColorConversionTool(2, &points, nullptr);
  EXPECT_EQ(p.m_CCTSrc.m_lCount, 1);
  EXPECT_EQ(p.m_CCTDst.m_lCount, before.m_CCTDst.m_lCount);
}

TEST(OrvBRawReadParamAccessorsTest, ContrastValuesFollowTheirMethod) {
  const double contrast = 1.3;
  const int32_t step = 4;
  const int32_t dehaze = 20;
  P p;
  p.SetContrast(10, &contrast, nullptr, nullptr, &step, nullptr, &dehaze);
  EXPECT_EQ(p.m_ContrastMethod, 10);
  EXPECT_EQ(p.m_ContrastStep, 4);
  EXPECT_EQ(p.m_Contrast, 1.0);
  EXPECT_EQ(p.m_nDehaze, 0);
  p.SetContrast(2, &contrast, nullptr, nullptr, &step, nullptr, &dehaze);
  EXPECT_EQ(p.m_Contrast, 1.3);
  EXPECT_EQ(p.m_nDehaze, 20);
  EXPECT_EQ(p.m_ContrastCenter, 0.461);
}

TEST(OrvBRawReadParamAccessorsTest, ToneCurveAndNonlinearSetAreTakenForTheirMethodsOnly) {
  OrvZCnvPolyLine curve;
  orvbtest::MakeCurve(curve, 4, 0.9, 0.0);
  OrvZColorNonlinear nonlinear;
  nonlinear.m_dEnv[1] = 4095.0;
  P p;
  p.SetToneCurve(13, &curve, &nonlinear, nullptr, nullptr, nullptr);
  EXPECT_EQ(p.m_ToneCurve.PointCount, 0);
  EXPECT_EQ(p.m_ToneNonlinear.m_dEnv[1], 4095.0);
  nonlinear.m_dEnv[1] = 1023.0;
  p.SetToneCurve(2, &curve, &nonlinear, nullptr, nullptr, nullptr);
  EXPECT_EQ(p.m_ToneCurve.PointCount, 4);
  EXPECT_EQ(p.m_ToneNonlinear.m_dEnv[1], 4095.0);
  OrvZCnvPolyLine out;
  EXPECT_EQ(p.GetToneCurve(&out, nullptr, nullptr, nullptr, nullptr), 2);
  EXPECT_TRUE(out.IsEqual(curve));
}

TEST(OrvBRawReadParamAccessorsTest, CurvesCopiedOutCarryTheirCacheKeys) {
  P p;
  orvbtest::MakeCurve(p.m_DistortionCurve, 5, 0.01, 1.0);
  p.m_DistortionCurve.ContentKey.Add(31);
  p.m_DistortionCurve.GetCacheKeys();
  OrvZCnvPolyLine out;
  p.GetDistortion(nullptr, &out, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(out.IsEqual(p.m_DistortionCurve));
  EXPECT_TRUE(out.ContentKey == p.m_DistortionCurve.ContentKey);
  EXPECT_TRUE(out.PointsKey == p.m_DistortionCurve.PointsKey);
}

TEST(OrvBRawReadParamAccessorsTest, GetToneTableCopiesEveryEntryOfEachTable) {
  P p = MakeFull();
  std::vector<uint16_t> first(4088, 0xFFFF);
  std::vector<uint16_t> third(4088, 0xFFFF);
  EXPECT_EQ(p.GetToneTable(first.data(), nullptr, third.data()), static_cast<int16_t>(p.m_ToneMethod));
  EXPECT_EQ(std::memcmp(first.data(), p.m_ToneTable[0].m_pData, 2 * 4088), 0);
  EXPECT_EQ(std::memcmp(third.data(), p.m_ToneTable[2].m_pData, 2 * 4088), 0);
}

TEST(OrvBRawReadParamAccessorsTest, NullSourcesEmptyTheirMembers) {
  P p = MakeFull();
  EXPECT_EQ(p.SetMapData(nullptr), 0);
  EXPECT_EQ(p.m_MapData.GetCount(), 0);
  EXPECT_TRUE(p.m_MapData.Key == OrvZCacheManKey());
  EXPECT_EQ(p.SetNonLinear(nullptr), 0);
  EXPECT_EQ(p.SetBrightnessNonlinear(nullptr), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p.m_NonLinear.m_Curve[i].PointCount, 0);
    EXPECT_EQ(p.m_BrightnessNonlinear.m_Curve[i].PointCount, 0);
  }
  EXPECT_EQ(p.SetSensorRangeData(nullptr), 0);
  EXPECT_EQ(p.m_SensorRangeData.m_pData, nullptr);
  EXPECT_EQ(p.SetLensName(nullptr), -1);
  EXPECT_STREQ(p.m_LensName.GetString(), "Test Lens 50mm");
}

TEST(OrvBRawReadParamAccessorsTest, SetGPInfoNeedsTheChannelLevelsAndZeroesAMissingArea) {
  P p = MakeFull();
  const int16_t levels[4] = {1, 2, 3, 4};
  EXPECT_EQ(p.SetGPInfo(16, 100, 200, 4098, 1, nullptr, 1023, nullptr, 256, 1.0, 2.0, 3.0), -1);
  EXPECT_NE(p.m_GPWidth, 100);
  EXPECT_EQ(p.SetGPInfo(16, 100, 200, 4098, 1, levels, 1023, nullptr, 256, 1.0, 2.0, 3.0), 0);
  EXPECT_EQ(p.m_GPWidth, 100);
  EXPECT_EQ(p.m_GPChannelLevel[3], 4);
  for (int32_t value : p.m_GPArea) EXPECT_EQ(value, 0);
  EXPECT_EQ(p.m_GPFocalLength35, 3.0);
}

TEST(OrvBRawReadParamAccessorsTest, ContainerAccessorsShareTheirContents) {
  P p = MakeFull();
  OrvZObjContainer<OrvZObjContents> multi;
  EXPECT_EQ(p.GetMultiISData(&multi), &multi);
  EXPECT_EQ(multi.m_pContents.load(), p.m_MultiISData.m_pContents.load());
  OrvZObjContainer<OrvZLensProfile> profile;
  EXPECT_EQ(p.GetLensProfileData(&profile), 0);
  EXPECT_EQ(profile.m_pContents.load(), p.m_LensProfileData.m_pContents.load());
  P q;
  q.SetLensProfileData(profile);
  EXPECT_EQ(q.m_LensProfileData.m_pContents.load(), p.m_LensProfileData.m_pContents.load());
}

// ---- getters with null out-pointers ----------------------------------------------------------------

namespace {

struct NullGetterCase {
  const char* name;
  int32_t (*call)(const P&);
  int32_t (*expected)(const P&);
};

void PrintTo(const NullGetterCase& c, std::ostream* os) { *os << c.name; }

int32_t M16(int32_t method) { return static_cast<int16_t>(method); }

const NullGetterCase kNullGetters[] = {
    {"GetTMC", [](const P& p) -> int32_t { return p.GetTMC(nullptr, nullptr, nullptr); },
     [](const P& p) { return M16(p.m_TMCMethod); }},
    {"GetShading",
     [](const P& p) -> int32_t {
       return p.GetShading(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
     },
     [](const P& p) { return M16(p.m_ShadingMethod); }},
    {"GetShadingApply", [](const P& p) -> int32_t { return p.GetShadingApply(nullptr); }, [](const P&) { return -1; }},
    {"GetDevelopMethod",
     [](const P& p) -> int32_t {
       return p.GetDevelopMethod(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
     },
     [](const P& p) { return M16(p.m_DevelopMethod); }},
    {"GetDefaultNRLevels",
     [](const P& p) -> int32_t {
       p.GetDefaultNRLevels(nullptr, nullptr, nullptr, nullptr);
       return 0;
     },
     [](const P&) { return 0; }},
    {"GetWhiteBalance", [](const P& p) -> int32_t { return p.GetWhiteBalance(nullptr, nullptr, nullptr, nullptr); },
     [](const P& p) { return M16(p.m_WBMethod); }},
    {"GetBrightnessNonlinear", [](const P& p) -> int32_t { return p.GetBrightnessNonlinear(nullptr); },
     [](const P&) { return -1; }},
    {"GetBrightness",
     [](const P& p) -> int32_t {
       return p.GetBrightness(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
     },
     [](const P& p) { return M16(p.m_BrightnessMethod); }},
    {"GetColorMatrix",
     [](const P& p) -> int32_t { return p.GetColorMatrix(nullptr, nullptr, nullptr, nullptr, nullptr); },
     [](const P& p) { return M16(p.m_ColorSpace); }},
    {"GetMapData", [](const P& p) -> int32_t { return p.GetMapData(nullptr); }, [](const P&) { return -1; }},
    {"GetNonLinear", [](const P& p) -> int32_t { return p.GetNonLinear(nullptr) == nullptr ? 0 : 1; },
     [](const P&) { return 0; }},
    {"GetSaturation", [](const P& p) -> int32_t { return p.GetSaturation(nullptr, nullptr, nullptr); },
     [](const P& p) { return M16(p.m_SatMethod); }},
    {"GetMixerMatrix", [](const P& p) -> int32_t { return p.GetMixerMatrix(nullptr); }, [](const P&) { return -1; }},
    {"GetNegPos", [](const P& p) -> int32_t { return p.GetNegPos(nullptr, nullptr, nullptr); },
     [](const P&) { return -1; }},
    {"GetEffect",
     [](const P& p) -> int32_t { return p.GetEffect(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); },
     [](const P& p) { return M16(p.m_EffectMethod); }},
    {"GetSharp",
     [](const P& p) -> int32_t {
       return p.GetSharp(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
     },
     [](const P& p) { return M16(p.m_SharpMethod); }},
    {"GetSharpEx",
     [](const P& p) -> int32_t {
       return p.GetSharpEx(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr);
     },
     [](const P& p) { return M16(p.m_SharpMethod); }},
    {"GetSharpnessAfter4PENTAX",
     [](const P& p) -> int32_t {
       return p.GetSharpnessAfter4PENTAX(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
     },
     [](const P&) { return -1; }},
    {"GetToneTable", [](const P& p) -> int32_t { return p.GetToneTable(nullptr, nullptr, nullptr); },
     [](const P& p) { return M16(p.m_ToneMethod); }},
    {"GetToneCurve", [](const P& p) -> int32_t { return p.GetToneCurve(nullptr, nullptr, nullptr, nullptr, nullptr); },
     [](const P& p) { return M16(p.m_Tone2Method); }},
    {"GetContrast",
     [](const P& p) -> int32_t { return p.GetContrast(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); },
     [](const P& p) { return M16(p.m_ContrastMethod); }},
    {"GetDistortion",
     [](const P& p) -> int32_t {
       return p.GetDistortion(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
     },
     [](const P& p) { return M16(p.m_DistortionMethod); }},
    {"GetDistortionOption1", [](const P& p) -> int32_t { return p.GetDistortionOption1(nullptr); },
     [](const P&) { return -1; }},
    {"GetDistortionOption2", [](const P& p) -> int32_t { return p.GetDistortionOption2(nullptr); },
     [](const P&) { return -1; }},
    {"GetColorLimit",
     [](const P& p) -> int32_t {
       return p.GetColorLimit(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
     },
     [](const P& p) { return M16(p.m_ColorLimitMethod); }},
    {"GetRB",
     [](const P& p) -> int32_t {
       return p.GetRB(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
     },
     [](const P& p) { return M16(p.m_RBMethod); }},
    {"GetRBApply", [](const P& p) -> int32_t { return p.GetRBApply(nullptr); }, [](const P&) { return -1; }},
    {"GetLensName", [](const P& p) -> int32_t { return p.GetLensName(nullptr); }, [](const P&) { return -1; }},
    {"GetLensInfoValue", [](const P& p) -> int32_t { return p.GetLensInfoValue(nullptr); }, [](const P&) { return 0; }},
    {"GetLensProfileFact1", [](const P& p) -> int32_t { return p.GetLensProfileFact1(nullptr); },
     [](const P&) { return 0; }},
    {"GetLensProfileFact2", [](const P& p) -> int32_t { return p.GetLensProfileFact2(nullptr); },
     [](const P&) { return 0; }},
    {"GetLensProfileIndex", [](const P& p) -> int32_t { return p.GetLensProfileIndex(nullptr); },
     [](const P&) { return 0; }},
    {"GetLensProfileFact4", [](const P& p) -> int32_t { return p.GetLensProfileFact4(nullptr); },
     [](const P&) { return 0; }},
    {"GetLensProfileFact6", [](const P& p) -> int32_t { return p.GetLensProfileFact6(nullptr); },
     [](const P&) { return 0; }},
    {"GetLensProfileData", [](const P& p) -> int32_t { return p.GetLensProfileData(nullptr); },
     [](const P&) { return 0; }},
    {"GetCShad", [](const P& p) -> int32_t { return p.GetCShad(nullptr, nullptr); },
     [](const P& p) { return M16(p.m_CShadMethod); }},
    {"GetUTone",
     [](const P& p) -> int32_t {
       return p.GetUTone(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr);
     },
     [](const P& p) { return M16(p.m_UToneMethod); }},
    {"GetSurfaceColorClip", [](const P& p) -> int32_t { return p.GetSurfaceColorClip(nullptr, nullptr); },
     [](const P& p) { return p.m_bSurfaceColorClipEX ? 1 : 0; }},
    {"GetHP", [](const P& p) -> int32_t { return p.GetHP(nullptr, nullptr, nullptr); },
     [](const P& p) { return M16(p.m_HPMethod); }},
    {"GetOB", [](const P& p) -> int32_t { return p.GetOB(nullptr); }, [](const P& p) { return M16(p.m_OBMethod); }},
    {"GetRotAffine", [](const P& p) -> int32_t { return p.GetRotAffine(nullptr, nullptr, nullptr, nullptr); },
     [](const P& p) { return M16(p.m_RotAffineMethod); }},
    {"GetPersCorrection", [](const P& p) -> int32_t { return p.GetPersCorrection(nullptr, nullptr, nullptr, nullptr); },
     [](const P& p) { return M16(p.m_PersCorrectionMethod); }},
    {"GetFineColorControl", [](const P& p) -> int32_t { return p.GetFineColorControl(nullptr, nullptr, nullptr); },
     [](const P& p) { return M16(p.m_FineColorControlMethod); }},
    {"GetColorConversionTool", [](const P& p) -> int32_t { return p.GetColorConversionTool(nullptr, nullptr); },
     [](const P& p) { return M16(p.m_ColorConversionToolMethod); }},
    {"GetLuminanceEqualizer", [](const P& p) -> int32_t { return p.GetLuminanceEqualizer(nullptr, nullptr); },
     [](const P& p) { return M16(p.m_LuminanceEqualizerMethod); }},
    {"GetUSM", [](const P& p) -> int32_t { return p.GetUSM(nullptr, nullptr, nullptr); },
     [](const P& p) { return M16(p.m_USMMethod); }},
    {"GetSensor2sRGB", [](const P& p) -> int32_t { return p.GetSensor2sRGB(nullptr); }, [](const P&) { return 0; }},
    {"GetRectList", [](const P& p) -> int32_t { return p.GetRectList(nullptr); }, [](const P&) { return -1; }},
    {"GetSDC", [](const P& p) -> int32_t { return p.GetSDC(nullptr, nullptr); },
     [](const P& p) { return M16(p.m_SDCMethodMethod); }},
    {"GetPENTAXContrast", [](const P& p) -> int32_t { return p.GetPENTAXContrast(nullptr, nullptr, nullptr, nullptr); },
     [](const P&) { return 0; }},
    {"GetOF", [](const P& p) -> int32_t { return p.GetOF(nullptr); }, [](const P& p) { return M16(p.m_OFMethod); }},
    {"GetMultiAreaWB", [](const P& p) -> int32_t { return p.GetMultiAreaWB(nullptr, nullptr); },
     [](const P&) { return 0; }},
    {"GetMultiISData", [](const P& p) -> int32_t { return p.GetMultiISData(nullptr) == nullptr ? 0 : 1; },
     [](const P&) { return 0; }},
    {"GetSensorSize", [](const P& p) -> int32_t { return p.GetSensorSize(nullptr); }, [](const P&) { return -1; }},
    {"GetSensorRangeType", [](const P& p) -> int32_t { return p.GetSensorRangeType(nullptr); },
     [](const P&) { return -1; }},
    {"GetSensorRangeData", [](const P& p) -> int32_t { return p.GetSensorRangeData(nullptr); },
     [](const P&) { return -1; }},
    {"GetPCParamList", [](const P& p) -> int32_t { return p.GetPCParamList(nullptr); }, [](const P&) { return -1; }},
    {"GetPCParamList2", [](const P& p) -> int32_t { return p.GetPCParamList2(nullptr); }, [](const P&) { return -1; }},
};

class OrvBRawReadParamNullGetterTest : public ::testing::TestWithParam<NullGetterCase> {};

}  // namespace

TEST_P(OrvBRawReadParamNullGetterTest, ChangesNothingAndAnswersAsTheTableSays) {
  const P full = MakeFull();
  P p(full);
  p.m_MultiISData = full.m_MultiISData;
  EXPECT_EQ(GetParam().call(p), GetParam().expected(p));
  EXPECT_TRUE(p == full);
  for (const orvbtest::ScalarMember& member : orvbtest::ScalarMembers()) {
    if (std::strcmp(member.name, "m_bPCParamListFlag") == 0) continue;
    EXPECT_EQ(member.get(p), member.get(full)) << member.name;
  }
  EXPECT_EQ(p.m_MultiISData.m_pContents.load(), full.m_MultiISData.m_pContents.load());
}

INSTANTIATE_TEST_SUITE_P(Getters, OrvBRawReadParamNullGetterTest, ::testing::ValuesIn(kNullGetters));

TEST(OrvBRawReadParamAccessorsTest, GettersDeliverTheMembersInTheirOrder) {
  const P p = MakeFull();
  int32_t rd = 0;
  bool flag = false;
  int32_t avg = 0;
  int32_t fineness = 0;
  double nsd = 0.0;
  EXPECT_EQ(p.GetDevelopMethod(&rd, &flag, &avg, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, &fineness, &nsd),
            M16(p.m_DevelopMethod));
  EXPECT_EQ(rd, p.m_RDUseLevel);
  EXPECT_EQ(flag, p.m_bColorDiffScale);
  EXPECT_EQ(avg, p.m_AvgUseLevel);
  EXPECT_EQ(fineness, p.m_AddNoiseFineness);
  EXPECT_EQ(nsd, p.m_NRNsdFact);
  double pair[2] = {};
  p.GetLensProfileFact2(pair);
  EXPECT_EQ(pair[0], p.m_LensProfileFact2);
  EXPECT_EQ(pair[1], p.m_LensProfileFact3);
  int16_t ob[4] = {};
  EXPECT_EQ(p.GetOB(ob), M16(p.m_OBMethod));
  EXPECT_EQ(ob[3], p.m_OBValue[3]);
  double hv[8] = {};
  int32_t type = 0;
  p.GetPersCorrection(&type, nullptr, hv, nullptr);
  EXPECT_EQ(type, p.m_RA_PersCorrType);
  EXPECT_EQ(hv[7], p.m_RA_PersCorrHVPoint[7]);
  OrvZMatrixN r;
  OrvZMatrixN b;
  EXPECT_EQ(p.GetMultiAreaWB(&r, &b), 0);
  EXPECT_EQ(r.Rows, 2);
  EXPECT_EQ(b.Rows, 3);
  EXPECT_EQ(b.RowData[2].Data[1], p.m_MultiAreaWBB.RowData[2].Data[1]);
  EXPECT_EQ(p.GetCameraParam(), static_cast<int32_t>(p.m_CameraParam));
  P q;
  EXPECT_EQ(q.GetCameraParam(), -1);
  EXPECT_EQ(q.GetCameraParam2(), -1);
}
