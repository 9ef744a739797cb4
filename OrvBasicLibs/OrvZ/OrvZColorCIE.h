// Stateless CIE colorimetry: L* and its inverse, L*a*b* and L*u*v*, chromaticity (x, y), the CIE
// 1960 (u, v; "UV60") and 1976 (u', v'; "UV") uniform chromaticity scales, tristimulus values, the
// standard illuminants, the sRGB transfer curve and a polar form of chromaticity offsets. Colour
// temperature, the RGB primaries, white balance and the L*a*b* and UCS stages build on it.
//
// The constants are the ones stored data and tuned stages were made with, not the latest standard
// values: L* uses 0.008856 with the slope 903.296295513077 that makes its two branches meet there,
// and the sRGB functions break at 0.0034 (so the encoded curve dips slightly just above it).
//
// Everything is a static function of doubles: no state, no allocation, safe on every thread. A
// status is 0 for success or -1 when a denominator is near zero (within 1e-10) or an index is out
// of range; outputs are then left as they were.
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
};
