// Spectral colour objects: sampling, integration, sums and products, the tables, the
// reconstruction of a spectrum from XYZ and the daylight spectrum.
#include "OrvBasicLibs/OrvZ/OrvZColorSpectreObject.h"

#include "OrvBasicLibs/OrvZ/OrvZBase.h"
#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"
#include "OrvBasicLibs/OrvZ/OrvZColorSpectreLight.h"
#include "OrvBasicLibs/OrvZ/OrvZMatrixN.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

std::vector<double> Ramp(int n, double from, double by) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(from + by * i);
  return v;
}

// The chromaticity of an illuminant's table integrated over 380..780 nm.
void IntegratedXY(int32_t code, double* xy) {
  std::vector<double> samples;
  for (int i = 0; i <= 80; ++i) {
    samples.push_back(OrvZColorSpectreBasicFunctions::GetIlluminantSpectre(380 + 5 * i, code, nullptr));
  }
  OrvZColorSpectreLight light;
  ASSERT_EQ(light.SetSpectre(380, 780, 5, samples.data()), 0);
  double xyz[3];
  light.CalcXYZ(xyz);
  OrvZColorCIE::XYZToXY(xy, xyz);
}

TEST(OrvZColorSpectreObjectTest, SetSpectreAddsZeroEndsAndInterpolates) {
  OrvZColorSpectreObject s;
  const std::vector<double> samples = Ramp(81, 1.0, 0.5);
  ASSERT_EQ(s.SetSpectre(380, 780, 5, samples.data()), 0);
  EXPECT_EQ(s.Start, 375);
  EXPECT_EQ(s.End, 785);
  ASSERT_EQ(s.Values.Count, 83);
  EXPECT_EQ(s.Values.Data[0], 0);
  EXPECT_EQ(s.Values.Data[82], 0);
  EXPECT_EQ(s.Values.Data[1], 1.0);
  EXPECT_EQ(s.Values.Data[81], samples[80]);
  EXPECT_EQ(s.GetValue(377.5), 0.5);
  EXPECT_EQ(s.GetValue(380), 1.0);
  EXPECT_EQ(s.GetValue(382.5), 1.25);
  EXPECT_EQ(s.GetValue(375), 0);
  EXPECT_EQ(s.GetValue(790), 0);
  EXPECT_EQ(s.SetSpectre(380, 780, 0, samples.data()), -1);
}

TEST(OrvZColorSpectreObjectTest, NewObjectIntegratesToZero) {
  OrvZColorSpectreObject s;
  EXPECT_EQ(s.Start, 375);
  EXPECT_EQ(s.End, 385);
  EXPECT_EQ(s.Step, 5);
  EXPECT_EQ(s.Values.Count, 3);
  double xyz[3] = {7, 7, 7};
  s.CalcXYZ(xyz);
  EXPECT_EQ(xyz[0], 0);
  EXPECT_EQ(xyz[1], 0);
  EXPECT_EQ(xyz[2], 0);
}

TEST(OrvZColorSpectreObjectTest, DisjointSpectraMultiplyToZeroAndAdd) {
  OrvZColorSpectreObject a;
  OrvZColorSpectreObject b;
  const std::vector<double> ones(21, 1.0);
  ASSERT_EQ(a.SetSpectre(400, 500, 5, ones.data()), 0);
  ASSERT_EQ(b.SetSpectre(600, 700, 5, ones.data()), 0);
  OrvZColorSpectreObject product;
  ASSERT_EQ(product.SetProduct(a, b), 0);
  EXPECT_EQ(product.Start, 395);
  EXPECT_EQ(product.End, 705);
  for (int32_t i = 0; i < product.Values.Count; ++i) EXPECT_EQ(product.Values.Data[i], 0) << i;
  OrvZColorSpectreObject sum;
  ASSERT_EQ(sum.SetSum(a, b), 0);
  EXPECT_EQ(sum.GetValue(450), 1);
  EXPECT_EQ(sum.GetValue(650), 1);
  EXPECT_EQ(sum.GetValue(550), 0);
  // The target may be an operand.
  ASSERT_EQ(a.SetSum(a, a), 0);
  EXPECT_EQ(a.GetValue(450), 2);
  ASSERT_EQ(a.SetScaled(a, 0.25), 0);
  EXPECT_EQ(a.GetValue(450), 0.5);
  EXPECT_EQ(a.Start, 395);
}

TEST(OrvZColorSpectreObjectTest, TablesHaveTheirRowsAndCharacteristicValues) {
  double cmf[3];
  OrvZColorSpectreBasicFunctions::GetColorMatchingFunction(555, cmf);
  EXPECT_EQ(cmf[1], 1.0);
  OrvZColorSpectreBasicFunctions::GetColorMatchingFunction(360, cmf);
  EXPECT_EQ(cmf[0], 0.0001299);
  OrvZColorSpectreBasicFunctions::GetColorMatchingFunction(830, cmf);
  EXPECT_EQ(cmf[1], 0.0000004519);
  OrvZColorSpectreBasicFunctions::GetColorMatchingFunction(831, cmf);  // 95 rows: 360 to 830
  EXPECT_EQ(cmf[0], 0);
  OrvZColorSpectreBasicFunctions::GetColorMatchingFunction(359, cmf);
  EXPECT_EQ(cmf[1], 0);

  const char* name = nullptr;
  EXPECT_EQ(OrvZColorSpectreBasicFunctions::GetIlluminantSpectre(380, 5, &name), 49.98);
  EXPECT_STREQ(name, "D65");
  EXPECT_EQ(OrvZColorSpectreBasicFunctions::GetIlluminantSpectre(380, 0, &name), 9.80);
  EXPECT_STREQ(name, "A");
  EXPECT_EQ(OrvZColorSpectreBasicFunctions::GetIlluminantSpectre(560, 2, nullptr), 105.30);
  for (int32_t code : {0, 3, 4, 5, 6}) {
    EXPECT_EQ(OrvZColorSpectreBasicFunctions::GetIlluminantSpectre(560, code, nullptr), 100.0) << code;
    // 81 rows: 380 to 780.
    EXPECT_GT(OrvZColorSpectreBasicFunctions::GetIlluminantSpectre(780, code, nullptr), 0) << code;
    EXPECT_EQ(OrvZColorSpectreBasicFunctions::GetIlluminantSpectre(781, code, nullptr), 0) << code;
    EXPECT_EQ(OrvZColorSpectreBasicFunctions::GetIlluminantSpectre(379, code, nullptr), 0) << code;
  }
  // Illuminant B has no table.
  for (double nm : {380.0, 560.0, 700.0}) {
    EXPECT_EQ(OrvZColorSpectreBasicFunctions::GetIlluminantSpectre(nm, 1, &name), 0);
    EXPECT_EQ(OrvZColorSpectreBasicFunctions::GetIlluminantSpectre(nm, 7, nullptr), 0);
  }

  struct ChartRow {
    double nm;
    double values[6];
  };
  const int32_t patches[6] = {0, 1, 2, 18, 21, 23};
  const ChartRow rows[] = {
      {380, {0.048, 0.103, 0.113, 0.153, 0.113, 0.032}}, {450, {0.053, 0.224, 0.331, 0.886, 0.205, 0.035}},
      {550, {0.079, 0.300, 0.191, 0.886, 0.203, 0.034}}, {650, {0.188, 0.590, 0.118, 0.889, 0.198, 0.033}},
      {780, {0.421, 0.734, 0.120, 0.879, 0.183, 0.032}},
  };
  for (const ChartRow& row : rows) {
    for (int p = 0; p < 6; ++p) {
      EXPECT_EQ(OrvZColorSpectreBasicFunctions::GetColorChartReflectance(row.nm, patches[p], nullptr), row.values[p])
          << row.nm << " " << patches[p];
    }
  }
  EXPECT_EQ(OrvZColorSpectreBasicFunctions::GetColorChartReflectance(550, 24, &name), 0);
  OrvZColorSpectreBasicFunctions::GetColorChartReflectance(550, 8, &name);
  EXPECT_STREQ(name, "moderate red");
}

TEST(OrvZColorSpectreObjectTest, IlluminantTablesIntegrateToTheirChromaticities) {
  // The chromaticities of the illuminant table of the colorimetry (D50 there is 0.345703,
  // 0.358538), and the CIE values for the others.
  struct Case {
    int32_t code;
    double x;
    double y;
  };
  const Case cases[] = {{0, 0.4476, 0.4074}, {2, 0.3101, 0.3162}, {3, 0.3457, 0.3585},
                        {4, 0.3324, 0.3474}, {5, 0.3127, 0.3290}, {6, 0.2990, 0.3149}};
  for (const Case& c : cases) {
    double xy[2];
    IntegratedXY(c.code, xy);
    EXPECT_NEAR(xy[0], c.x, 1e-3) << c.code;
    EXPECT_NEAR(xy[1], c.y, 1e-3) << c.code;
  }
}

TEST(OrvZColorSpectreObjectTest, D65IsBuiltAtStartUp) {
  ASSERT_EQ(OrvZBase::InitLibrary(), 0);
  EXPECT_EQ(OrvZColorSpectreBasicFunctions::InitD65(), 1);
  const OrvZColorSpectreLight* d65 = OrvZColorSpectreBasicFunctions::GetD65Light();
  ASSERT_NE(d65, nullptr);
  EXPECT_STREQ(d65->Name.GetString(), "D65");
  EXPECT_EQ(d65->Values.Count, 83);
  double xyz[3];
  OrvZColorSpectreBasicFunctions::GetD65XYZ(xyz);
  double xy[2];
  OrvZColorCIE::XYZToXY(xy, xyz);
  EXPECT_NEAR(xy[0], 0.3127, 1e-3);
  EXPECT_NEAR(xy[1], 0.3290, 1e-3);
}

TEST(OrvZColorSpectreObjectTest, MakeUpFromXYZReturnsTheTarget) {
  const double targets[][3] = {{20, 30, 40}, {95.05, 100, 108.9}, {50, 40, 10}};
  for (bool weighted : {false, true}) {
    for (const auto& target : targets) {
      OrvZColorSpectreObject s;
      OrvZMatrixN e;
      ASSERT_EQ(s.MakeUpFromXYZ(target, weighted, &e, 380, 780, 5), 0);
      EXPECT_EQ(e.Rows, 3);
      EXPECT_EQ(e.Columns(), 81);
      double xyz[3];
      s.CalcXYZ(xyz);
      // The weights widen the spread of the least-squares system, which costs some digits.
      const double tolerance = (weighted ? 1e-5 : 1e-9) * target[1];
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(xyz[k], target[k], tolerance) << weighted << " " << k;
    }
  }
}

TEST(OrvZColorSpectreObjectTest, WeightedReconstructionFavoursAMatchingBasis) {
  // The XYZ of the D65 table over the sample wavelengths: its chromaticity is that of the D65 basis
  // row, whose weight becomes 1e10, so the result has the shape of the D65 table. (Its level is
  // not exact: with one weight 1e10 the normal equations of the fit lose most of their digits.)
  OrvZColorSpectreLight d65;
  std::vector<double> samples;
  for (int i = 0; i <= 80; ++i) {
    samples.push_back(OrvZColorSpectreBasicFunctions::GetIlluminantSpectre(380 + 5 * i, 5, nullptr));
  }
  ASSERT_EQ(d65.SetSpectre(380, 780, 5, samples.data()), 0);
  double xyz[3];
  d65.CalcXYZ(xyz);
  OrvZColorSpectreObject s;
  ASSERT_EQ(s.MakeUpFromXYZ(xyz, true, nullptr, 380, 780, 5), 0);
  const double level = s.GetValue(560) / samples[36];
  for (int i = 0; i <= 80; i += 5) EXPECT_NEAR(s.GetValue(380 + 5 * i) / level, samples[i], 1e-6 * samples[i]) << i;
  // Unweighted, the same target mixes the bases into another shape.
  OrvZColorSpectreObject mixed;
  ASSERT_EQ(mixed.MakeUpFromXYZ(xyz, false, nullptr, 380, 780, 5), 0);
  double worst = 0;
  for (int i = 0; i <= 80; ++i) worst = std::fmax(worst, std::fabs(mixed.GetValue(380 + 5 * i) - samples[i]));
  EXPECT_GT(worst, 1e-3);
}

TEST(OrvZColorSpectreObjectTest, DaylightSpectrum) {
  ASSERT_EQ(OrvZBase::InitLibrary(), 0);
  OrvZColorSpectreObject s;
  ASSERT_EQ(s.MakeUpDaylight(6500, OrvZColorSpectreObject::NO_TINT, 380, 780, 5), 0);
  double xyz[3];
  s.CalcXYZ(xyz);
  double xy[2];
  OrvZColorCIE::XYZToXY(xy, xyz);
  double expected[2];
  ASSERT_EQ(OrvZColorCIE::DaylightToXY(expected, 6500), 0);
  EXPECT_NEAR(xy[0], expected[0], 1e-10);
  EXPECT_NEAR(xy[1], expected[1], 1e-10);
  EXPECT_NEAR(xyz[1], OrvZColorSpectreObject::DAYLIGHT_Y, 1e-6 * OrvZColorSpectreObject::DAYLIGHT_Y);
  EXPECT_STREQ(s.Name.GetString(), "Daylight - 6500.000K(DBB=0.003265)");
  ASSERT_EQ(s.MakeUpDaylight(5000, 0.01, 380, 780, 5), 0);
  EXPECT_STREQ(s.Name.GetString(), "Daylight - 5000.000K(DBB=0.010000)");
  EXPECT_EQ(s.MakeUpDaylight(2000, OrvZColorSpectreObject::NO_TINT, 380, 780, 5), -1);
  EXPECT_EQ(s.MakeUpDaylight(1500, 0.0, 380, 780, 5), -1);
}

TEST(OrvZColorSpectreObjectTest, ChartPatches) {
  OrvZColorSpectreObject s;
  ASSERT_EQ(s.MakeUpColorChart(18, 380, 780, 5), 0);
  EXPECT_STREQ(s.Name.GetString(), "white");
  EXPECT_EQ(s.GetValue(450), 0.886);
  EXPECT_EQ(s.MakeUpColorChart(24, 380, 780, 5), static_cast<int16_t>(0xffff));
  EXPECT_EQ(s.MakeUpColorChart(-1, 380, 780, 5), static_cast<int16_t>(0xffff));
}

TEST(OrvZColorSpectreObjectTest, WidePseudoInverse) {
  OrvZMatrixN a;
  ASSERT_EQ(a.SetSize(2, 3), 0);
  const double values[2][3] = {{1, 0, 1}, {0, 1, 1}};
  for (int i = 0; i < 2; ++i) std::memcpy(a.RowData[i].Data, values[i], sizeof(values[i]));
  OrvZMatrixN r;
  ASSERT_EQ(OrvZColorSpectreBasicFunctions::CalcPseudoInverseWide(a, r), 0);
  // A AT = [[2,1],[1,2]]; AT (A AT)^-1 = [[2,-1],[-1,2],[1,1]] / 3.
  const double expected[3][2] = {{2.0 / 3, -1.0 / 3}, {-1.0 / 3, 2.0 / 3}, {1.0 / 3, 1.0 / 3}};
  ASSERT_EQ(r.Rows, 3);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(r.RowData[i].Data[j], expected[i][j], 1e-15);
  }
}

}  // namespace
