// Stateless CIE colorimetry: L* and its inverse, L*a*b* and L*u*v*, chromaticity (x, y), the CIE
// 1960 (u, v; "UV60") and 1976 (u', v'; "UV") uniform chromaticity scales, tristimulus values, the
// standard illuminants, the sRGB transfer curve and a polar form of chromaticity offsets. Colour
// temperature, the RGB primaries, white balance and the L*a*b* and UCS stages build on it.
//
// The constants are the ones stored data and tuned stages were made with, not the latest standard
// values: L* uses 0.008856 with the slope 903.296295513077 that makes its two branches meet there,
// and the sRGB functions break at 0.0034 (so the encoded curve dips slightly just above it).
//
// Everything is a static function of doubles, safe on every thread. A status is 0 for success or
// -1 when a denominator is near zero (within 1e-10) or an index is out of range; outputs are then
// left as they were.
//
// Colour temperature and tint are read against a fixed Planckian locus that InitPlanckianLocus
// builds once at start-up (OrvZBase::InitLibrary); before that the temperature conversions fail.
// The matrices of the built-in RGB spaces and the D65 -> D50 adaptation are built once on first
// use. After that nothing here allocates or locks.
//
// Colour matrices are nine doubles, row by row, applied to row vectors: out j = sum over i of
// in i * M[i][j], so row i of an RGB-to-XYZ matrix is the XYZ of primary i. A primaries set is
// (xR, yR, xG, yG, xB, yB). The unnormalised RGB-to-XYZ matrix gives RGB (1, 1, 1) the XYZ
// 3 * (xW, yW, zW); the normalised one gives the white Y = 1.
#pragma once

#include <cstdint>

class OrvZColorCIE {
 public:
  static constexpr int32_t ILLUMINANT_A = 0;
  static constexpr int32_t ILLUMINANT_B = 1;
  static constexpr int32_t ILLUMINANT_C = 2;
  static constexpr int32_t ILLUMINANT_D50 = 3;
  static constexpr int32_t ILLUMINANT_D55 = 4;
  static constexpr int32_t ILLUMINANT_D65 = 5;
  static constexpr int32_t ILLUMINANT_D75 = 6;

  static double YToLstar(double t);
  static double LstarToY(double lstar);
  // Triples are (X, Y, Z), (L*, a*, b*), (L*, u*, v*); `white` is the reference (Xn, Yn, Zn).
  static int16_t XYZToLab(double* lab, const double* xyz, const double* white);
  static int16_t LabToXYZ(double* xyz, const double* lab, const double* white);
  static int16_t XYZToLuv(double* luv, const double* xyz, const double* white);
  static int16_t LuvToXYZ(double* xyz, const double* luv, const double* white);
  // A near-zero sum gives (1/3, 1/3).
  static int16_t XYZToXY(double* xy, const double* xyz);
  static int16_t XYZToxyY(double* xyY, const double* xyz);
  static int16_t XYZToUVY(double* uvY, const double* xyz);
  static int16_t xyYToXYZ(double* xyz, const double* xyY);
  static int16_t UVYToXYZ(double* xyz, const double* uvY);
  static int16_t xyToUV(double* uv, const double* xy);
  static int16_t xyToUV60(double* uv, const double* xy);
  static int16_t xyYToUVY(double* uvY, const double* xyY);
  static int16_t UVToXY(double* xy, const double* uv);
  static int16_t UV60ToXY(double* xy, const double* uv);
  // (radius, angle in [0, 2 pi)) of the point about the centre, and back.
  static int16_t XYToPolar(double* polar, const double* point, const double* centre);
  static int16_t PolarToXY(double* point, const double* polar, const double* centre);
  static double SRGBEncode(double v);
  static double SRGBDecode(double v);
  static void SRGBEncode3(double* out, const double* in);
  static void SRGBDecode3(double* out, const double* in);
  // (x, y) of A, B, C, D50, D55, D65, D75 (indexes 0 to 6).
  static int16_t GetIlluminantXY(double* xy, int32_t index);

  // --- colour temperature and tint -------------------------------------------------------------
  // Mired = 10^6 / kelvin. Tint is the signed CIE 1960 (u, v) distance from the Planckian locus
  // along the isotemperature line, positive towards green. The locus covers 0 to 640 mired
  // (1562.5 K and up).

  static constexpr int16_t STATUS_SINGULAR = -10101;

  // Builds the locus once; 0, or -10101 when two neighbouring isotemperature lines are parallel.
  static int16_t InitPlanckianLocus();
  // 10^6 / value (kelvin to mired and back); -1 for value <= 0.
  static int16_t TemperatureToMired(double* result, double value);
  static int16_t MiredToUV60(double* uv, double mired, double tint);
  static int16_t MiredToXY(double* xy, double mired, double tint);
  static int16_t TemperatureToUV60(double* uv, double kelvin, double tint);
  static int16_t TemperatureToXY(double* xy, double kelvin, double tint);
  // Either output may be null. -1 for a point outside every wedge of the table.
  static int16_t UV60ToMired(double* mired, const double* uv, double* tint);
  static int16_t XYToMired(double* mired, const double* xy, double* tint);
  // Without a kelvin output only the tint is written.
  static int16_t XYToTemperature(double* kelvin, const double* xy, double* tint);
  // (x, y) of the CIE daylight locus, 3000 to 25000 K.
  static int16_t DaylightToXY(double* xy, double kelvin);
  // Tint of the daylight locus point; 0 below 3000 K, -1 above 25000 K.
  static int16_t GetDaylightTint(double* tint, double kelvin);

  // --- water depth -----------------------------------------------------------------------------
  // Light under water is described by two more values besides temperature and tint: the water
  // depth WD in centimetres (0: no water) and a factor GF (with GF = 1 only u moves). The shift
  // adds 119.596295682795 / (WD + 938.816355140135) - 0.127390511496727 to u and subtracts
  // 1.5626e-5 * WD * (1 - GF) from v of CIE 1960.

  static int16_t ApplyWaterDepth(double* outXY, const double* xy, double waterDepth, double factor);
  // Temperature and tint when the point lies near enough to the locus (up to 10000 K, tint up to
  // 0.015); otherwise a search of at most `steps` steps along the daylight locus for the point that
  // the water-depth shift (WD up to 3000, GF -2 to 2) carries onto the sample. Each output may be
  // null; all are written on success only. 0 or -1.
  static int16_t UV60ToTemperatureWD(double* waterDepth, double* factor, double* kelvin, double* tint, const double* uv,
                                     int32_t steps);
  static int16_t XYToTemperatureWD(double* waterDepth, double* factor, double* kelvin, double* tint, const double* xy,
                                   int32_t steps);

  // --- RGB primaries and colour matrices -------------------------------------------------------

  // -10101 when the primaries' chromaticities are linearly dependent.
  static int16_t MakeRGBToXYZMatrix(double* matrix, const double* primaries, const double* white, bool normalise);
  static int16_t MakeXYZToRGBMatrix(double* matrix, const double* primaries, const double* white, bool normalise);
  // Source RGB to destination RGB (no chromatic adaptation between different whites).
  static int16_t MakeConvertMatrix(double* matrix, const double* sourcePrimaries, const double* sourceWhite,
                                   const double* destinationPrimaries, const double* destinationWhite);

  // The built-in sets; `white` may be null.
  static int16_t GetSRGBPrimaries(double* primaries, double* white);
  static int16_t GetAdobeRGBPrimaries(double* primaries, double* white);
  static int16_t GetWorkingPrimaries(double* primaries, double* white);
  // Cached matrices of the built-in sets, copied into `matrix` (nine doubles).
  static int16_t GetMatrixSRGBToXYZ(double* matrix, bool normalise);
  static int16_t GetMatrixAdobeRGBToXYZ(double* matrix, bool normalise);
  static int16_t GetMatrixWorkingToXYZ(double* matrix, bool normalise);
  static int16_t GetMatrixXYZToSRGB(double* matrix, bool normalise);
  static int16_t GetMatrixSRGBToWorking(double* matrix);
  static int16_t GetMatrixAdobeRGBToWorking(double* matrix);
  static int16_t GetMatrixWorkingToSRGB(double* matrix);
  static int16_t GetMatrixWorkingToROMM(double* matrix);
  static void GetLumaWeightsRGB(double* weights);
  static void GetLumaWeightsBGR(double* weights);

  // Bradford adaptation of an XYZ triple from D65 to D50; a null output only builds the matrix.
  static int16_t AdaptD65ToD50(double* out, const double* in);
  // The three consecutive triples of `in` (a matrix's rows) in turn; stops at the first failure.
  static int16_t AdaptD65ToD50x3(double* out, const double* in);

  // With `reject`, a colour outside the primaries' triangle (or a white outside it) gives -1 and
  // leaves the output unchanged. A triple whose X + Y + Z is 0 (black) has no chromaticity: -1.
  static int16_t RGBToXY(double* xy, const double* rgb, const double* primaries, const double* white, bool reject);
  static int16_t SRGBToXY(double* xy, const double* rgb);
  // Each of the three rows of `matrix` in turn, into three (x, y) pairs.
  static int16_t SRGBRowsToXY(double* xy, const double* matrix);
  static int16_t RGBToTemperature(double* kelvin, const double* rgb, const double* primaries, const double* white,
                                  double* tint);
  // The unnormalised RGB of the colour with X + Y + Z = 1 at (x, y): the white gives 1/3 each.
  static int16_t XYToRGB(double* rgb, const double* xy, const double* primaries, const double* white, bool reject);
  static int16_t XYToSRGB(double* rgb, const double* xy);
  static int16_t XYToAdobeRGB(double* rgb, const double* xy);
  static int16_t TemperatureToRGB(double* rgb, const double* primaries, const double* white, double kelvin,
                                  double tint);
  // sRGB (1, 1, 1) maps to `whiteXYZ`; with `decode` the components are gamma-encoded first.
  static double* SRGBToXYZWhite(double* xyz, const double* rgb, const double* whiteXYZ, bool decode);
  // Blue, green, red, 255 of an sRGB display pixel, `whiteXYZ` becoming (255, 255, 255).
  static uint8_t* XYZToDisplayBGRA(uint8_t* bgra, const double* xyz, const double* whiteXYZ);
};
