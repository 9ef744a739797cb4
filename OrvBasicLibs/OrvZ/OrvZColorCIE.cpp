#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"

#include "OrvBasicLibs/OrvZ/OrvZNumeric.h"

#include <cmath>

namespace {

constexpr double kEpsilon = 0.008856;
constexpr double kKappa = 903.296295513077;             // (116 * 0.008856^(1/3) - 16) / 0.008856
constexpr double kLstarAtEpsilon = 7.9995919930638095;  // L* of 0.008856
constexpr double kSlope = 7.78703703028514;             // kKappa / 116
constexpr double kOffset = 0.13793103448275862;         // 16 / 116
constexpr double kCubeRootEpsilon = 0.2068930344229638;
constexpr double kTwoPi = 6.283185307179586;

constexpr double kIlluminants[7][2] = {
    {0.4476, 0.4074}, {0.3484, 0.3516}, {0.3101, 0.3163}, {0.345703, 0.358538},
    {0.3324, 0.3474}, {0.3127, 0.3290}, {0.2990, 0.3149},
};

bool NearZero(double v) { return OrvZDoubleIsZero(v); }

double LabF(double t) { return t > kEpsilon ? std::cbrt(t) : kSlope * t + kOffset; }

double LabG(double f) { return f > kCubeRootEpsilon ? f * f * f : (f - kOffset) / kSlope; }

void Chromaticity(const double* xyz, double* x, double* y) {
  const double s = xyz[0] + xyz[1] + xyz[2];
  if (NearZero(s)) {
    *x = 1.0 / 3.0;
    *y = 1.0 / 3.0;
  } else {
    *x = xyz[0] / s;
    *y = xyz[1] / s;
  }
}

}  // namespace

double OrvZColorCIE::YToLstar(double t) { return t > kEpsilon ? 116.0 * std::cbrt(t) - 16.0 : kKappa * t; }

double OrvZColorCIE::LstarToY(double lstar) {
  if (lstar > kLstarAtEpsilon) {
    const double f = (lstar + 16.0) / 116.0;
    return f * f * f;
  }
  return lstar / kKappa;
}

int16_t OrvZColorCIE::XYZToLab(double* lab, const double* xyz, const double* white) {
  const double fx = LabF(xyz[0] / white[0]);
  const double fy = LabF(xyz[1] / white[1]);
  const double fz = LabF(xyz[2] / white[2]);
  lab[0] = YToLstar(xyz[1] / white[1]);
  lab[1] = 500.0 * (fx - fy);
  lab[2] = 200.0 * (fy - fz);
  return 0;
}

int16_t OrvZColorCIE::LabToXYZ(double* xyz, const double* lab, const double* white) {
  const double fy = (lab[0] + 16.0) / 116.0;
  const double y = lab[0] > kLstarAtEpsilon ? fy * fy * fy : lab[0] / kKappa;
  const double fx = fy + lab[1] / 500.0;
  const double fz = fy - lab[2] / 200.0;
  xyz[0] = white[0] * LabG(fx);
  xyz[1] = white[1] * y;
  xyz[2] = white[2] * LabG(fz);
  return 0;
}

int16_t OrvZColorCIE::XYZToLuv(double* luv, const double* xyz, const double* white) {
  double sample[3];
  double reference[3];
  if (XYZToUVY(sample, xyz) != 0 || XYZToUVY(reference, white) != 0) return -1;
  const double l = YToLstar(xyz[1] / white[1]);
  luv[0] = l;
  luv[1] = 13.0 * l * (sample[0] - reference[0]);
  luv[2] = 13.0 * l * (sample[1] - reference[1]);
  return 0;
}

int16_t OrvZColorCIE::LuvToXYZ(double* xyz, const double* luv, const double* white) {
  const double l = luv[0];
  if (NearZero(l) || !(l > 0.0)) {
    xyz[0] = xyz[1] = xyz[2] = 0.0;
    return 0;
  }
  double reference[3];
  if (XYZToUVY(reference, white) != 0) return -1;
  const double uvY[3] = {luv[1] / (13.0 * l) + reference[0], luv[2] / (13.0 * l) + reference[1],
                         white[1] * LstarToY(l)};
  return UVYToXYZ(xyz, uvY);
}

int16_t OrvZColorCIE::XYZToXY(double* xy, const double* xyz) {
  Chromaticity(xyz, &xy[0], &xy[1]);
  return 0;
}

int16_t OrvZColorCIE::XYZToxyY(double* xyY, const double* xyz) {
  const double y = xyz[1];
  Chromaticity(xyz, &xyY[0], &xyY[1]);
  xyY[2] = y;
  return 0;
}

int16_t OrvZColorCIE::XYZToUVY(double* uvY, const double* xyz) {
  double x = 0.0;
  double y = 0.0;
  Chromaticity(xyz, &x, &y);
  const double d = -2.0 * x + 12.0 * y + 3.0;
  if (NearZero(d)) return -1;
  const double luminance = xyz[1];
  uvY[0] = 4.0 * x / d;
  uvY[1] = 9.0 * y / d;
  uvY[2] = luminance;
  return 0;
}

int16_t OrvZColorCIE::xyYToXYZ(double* xyz, const double* xyY) {
  const double x = xyY[0];
  const double y = xyY[1];
  const double luminance = xyY[2];
  if (NearZero(y)) {
    if (!NearZero(luminance)) return -1;
    xyz[0] = xyz[1] = xyz[2] = 0.0;
    return 0;
  }
  xyz[0] = x * luminance / y;
  xyz[1] = luminance;
  xyz[2] = (1.0 - x - y) * luminance / y;
  return 0;
}

int16_t OrvZColorCIE::UVYToXYZ(double* xyz, const double* uvY) {
  double xy[2];
  if (UVToXY(xy, uvY) != 0) return -1;
  const double xyY[3] = {xy[0], xy[1], uvY[2]};
  return xyYToXYZ(xyz, xyY);
}

int16_t OrvZColorCIE::xyToUV(double* uv, const double* xy) {
  const double d = -2.0 * xy[0] + 12.0 * xy[1] + 3.0;
  if (NearZero(d)) return -1;
  const double u = 4.0 * xy[0] / d;
  const double v = 9.0 * xy[1] / d;
  uv[0] = u;
  uv[1] = v;
  return 0;
}

int16_t OrvZColorCIE::xyToUV60(double* uv, const double* xy) {
  const double d = -2.0 * xy[0] + 12.0 * xy[1] + 3.0;
  if (NearZero(d)) return -1;
  const double u = 4.0 * xy[0] / d;
  const double v = 6.0 * xy[1] / d;
  uv[0] = u;
  uv[1] = v;
  return 0;
}

int16_t OrvZColorCIE::xyYToUVY(double* uvY, const double* xyY) {
  const double luminance = xyY[2];
  if (xyToUV(uvY, xyY) != 0) return -1;
  uvY[2] = luminance;
  return 0;
}

int16_t OrvZColorCIE::UVToXY(double* xy, const double* uv) {
  const double d = 3.0 * uv[0] - 8.0 * uv[1] + 6.0;
  if (NearZero(d)) return -1;
  const double x = 4.5 * uv[0] / d;
  const double y = 2.0 * uv[1] / d;
  xy[0] = x;
  xy[1] = y;
  return 0;
}

int16_t OrvZColorCIE::UV60ToXY(double* xy, const double* uv) {
  const double d = uv[0] - 4.0 * uv[1] + 2.0;
  if (NearZero(d)) return -1;
  const double x = 1.5 * uv[0] / d;
  const double y = uv[1] / d;
  xy[0] = x;
  xy[1] = y;
  return 0;
}

int16_t OrvZColorCIE::XYToPolar(double* polar, const double* point, const double* centre) {
  const double dx = point[0] - centre[0];
  const double dy = point[1] - centre[1];
  double angle = dx == 0.0 && dy == 0.0 ? 0.0 : std::atan2(dy, dx);
  if (angle < 0.0) angle += kTwoPi;
  polar[0] = std::sqrt(dx * dx + dy * dy);
  polar[1] = angle;
  return 0;
}

int16_t OrvZColorCIE::PolarToXY(double* point, const double* polar, const double* centre) {
  const double x = centre[0] + polar[0] * std::cos(polar[1]);
  const double y = centre[1] + polar[0] * std::sin(polar[1]);
  point[0] = x;
  point[1] = y;
  return 0;
}

double OrvZColorCIE::SRGBEncode(double v) { return v <= 0.0034 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055; }

double OrvZColorCIE::SRGBDecode(double v) {
  return v <= 0.043927999999999995 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

void OrvZColorCIE::SRGBEncode3(double* out, const double* in) {
  for (int i = 0; i < 3; ++i) out[i] = SRGBEncode(in[i]);
}

void OrvZColorCIE::SRGBDecode3(double* out, const double* in) {
  for (int i = 0; i < 3; ++i) out[i] = SRGBDecode(in[i]);
}

int16_t OrvZColorCIE::GetIlluminantXY(double* xy, int32_t index) {
  if (index < 0 || index > 6) return -1;
  xy[0] = kIlluminants[index][0];
  xy[1] = kIlluminants[index][1];
  return 0;
}
