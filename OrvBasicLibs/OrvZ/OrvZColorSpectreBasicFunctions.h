// The tabulated spectral data and the helpers of the spectral colour objects: the CIE 1931
// 2-degree colour-matching functions (360 to 830 nm), the relative spectral power of the CIE
// illuminants A, C, D50, D55, D65 and D75 (380 to 780 nm), reflectances of the 24-patch colour
// chart, and a right pseudo-inverse for wide matrices. Every table is read at 5 nm rows with
// linear interpolation between them (exact on a row within a relative 1e-10) and 0 outside.
//
// The D65 light and its XYZ are built once at start-up (InitD65, called by OrvZBase::InitLibrary)
// and only read afterwards.
#pragma once

#include <cstdint>

class OrvZMatrixN;
class OrvZColorSpectreLight;

class OrvZColorSpectreBasicFunctions {
 public:
  static constexpr int32_t CHART_PATCH_COUNT = 24;

  // x, y, z bar at `nm`.
  static void GetColorMatchingFunction(double nm, double* xyz);
  // Codes as OrvZColorCIE::GetIlluminantXY: 0 A, 2 C, 3 D50, 4 D55, 5 D65, 6 D75; 1 (B) and codes
  // above 6 read 0 with no name. `name` may be null.
  static double GetIlluminantSpectre(double nm, int32_t code, const char** name);
  // Reflectance of chart patch 0..23 ("dark skin" ... "black"); other indexes read 0 with no name.
  // Patches whose reflectances are not tabulated read 0 (see HasColorChartData).
  static double GetColorChartReflectance(double nm, int32_t patch, const char** name);
  static bool HasColorChartData(int32_t patch);
  // result = AT (A AT)^-1; the status of the inverse.
  static int16_t CalcPseudoInverseWide(const OrvZMatrixN& a, OrvZMatrixN& result);

  // Builds the D65 light once: 0 the first time, 1 afterwards.
  static int16_t InitD65();
  // The D65 light (null before InitD65) and its XYZ (zeros before InitD65).
  static const OrvZColorSpectreLight* GetD65Light();
  static void GetD65XYZ(double* xyz);
};
