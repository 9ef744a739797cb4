// RGB spaces known by their primaries, the matrices between RGB and XYZ or between two RGB
// spaces, Bradford adaptation from D65 to D50, and conversions between RGB triples and
// chromaticity.
//
// The matrices of the built-in spaces and the adaptation matrix are process-wide: each is built
// on first use inside a function-local static (whose one-time construction the language
// serialises) and only read afterwards, so the many threads that convert colours neither lock nor
// allocate.
#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"

#include "OrvBasicLibs/OrvZ/OrvZNumeric.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kSRGB[6] = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
constexpr double kAdobeRGB[6] = {0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
constexpr double kWorkingRGB[6] = {0.71, 0.28, 0.07, 0.92, 0.12, 0.02};
constexpr double kROMMRGB[6] = {0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001};
constexpr double kD65White[2] = {0.3127, 0.3290};
constexpr double kROMMWhite[2] = {0.3457, 0.3585};

constexpr double kBradford[9] = {0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};
constexpr double kBradfordInverse[9] = {0.9869929054667121,    -0.1470542564209901, 0.1599626516637312,
                                        0.4323052697233945,    0.5183602715367774,  0.049291228212855594,
                                        -0.008528664575177326, 0.04004282165408486, 0.96848669578755};

bool NearZero(double v) { return OrvZDoubleIsZero(v); }

// Inverse by the adjugate; false for a determinant of exactly 0.
bool Invert3(const double* m, double* out) {
  const double c00 = m[4] * m[8] - m[5] * m[7];
  const double c01 = m[5] * m[6] - m[3] * m[8];
  const double c02 = m[3] * m[7] - m[4] * m[6];
  const double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
  if (det == 0.0) return false;
  double r[9];
  r[0] = c00 / det;
  r[1] = (m[2] * m[7] - m[1] * m[8]) / det;
  r[2] = (m[1] * m[5] - m[2] * m[4]) / det;
  r[3] = c01 / det;
  r[4] = (m[0] * m[8] - m[2] * m[6]) / det;
  r[5] = (m[2] * m[3] - m[0] * m[5]) / det;
  r[6] = c02 / det;
  r[7] = (m[1] * m[6] - m[0] * m[7]) / det;
  r[8] = (m[0] * m[4] - m[1] * m[3]) / det;
  std::memcpy(out, r, sizeof(r));
  return true;
}

// out = m times the column vector v.
void MulColumn(const double* m, const double* v, double* out) {
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = m[3 * i] * v[0] + m[3 * i + 1] * v[1] + m[3 * i + 2] * v[2];
  std::memcpy(out, r, sizeof(r));
}

// out = the row vector v times m.
void MulRow(const double* v, const double* m, double* out) {
  double r[3];
  for (int j = 0; j < 3; ++j) r[j] = v[0] * m[j] + v[1] * m[3 + j] + v[2] * m[6 + j];
  std::memcpy(out, r, sizeof(r));
}

void Mul3(const double* a, const double* b, double* out) {
  double r[9];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
  }
  std::memcpy(out, r, sizeof(r));
}

// P: columns (x, y, z) of the red, green and blue primaries. Its inverse; false when singular.
bool PrimariesInverse(const double* primaries, double* inverse) {
  double p[9];
  for (int i = 0; i < 3; ++i) {
    const double x = primaries[2 * i];
    const double y = primaries[2 * i + 1];
    p[i] = x;
    p[3 + i] = y;
    p[6 + i] = 1.0 - x - y;
  }
  return Invert3(p, inverse);
}

void WhiteXYZ(const double* white, double* w) {
  w[0] = white[0];
  w[1] = white[1];
  w[2] = 1.0 - white[0] - white[1];
}

// A process-wide matrix, built once by `make`.
struct CachedMatrix {
  double values[9] = {};
  template <class Make>
  explicit CachedMatrix(Make make) {
    make(values);
  }
};

int16_t Copy(double* matrix, const CachedMatrix& cached) {
  std::memcpy(matrix, cached.values, sizeof(cached.values));
  return 0;
}

}  // namespace

int16_t OrvZColorCIE::MakeRGBToXYZMatrix(double* matrix, const double* primaries, const double* white, bool normalise) {
  double inverse[9];
  if (!PrimariesInverse(primaries, inverse)) return STATUS_SINGULAR;
  double w[3];
  WhiteXYZ(white, w);
  double scale[3];
  MulColumn(inverse, w, scale);
  double result[9];
  double whiteY = 0.0;
  for (int i = 0; i < 3; ++i) {
    const double s = 3.0 * scale[i];
    const double x = primaries[2 * i];
    const double y = primaries[2 * i + 1];
    result[3 * i] = s * x;
    result[3 * i + 1] = s * y;
    result[3 * i + 2] = s * (1.0 - x - y);
    whiteY += s * y;
  }
  if (normalise) {
    for (double& v : result) v /= whiteY;
  }
  std::memcpy(matrix, result, sizeof(result));
  return 0;
}

int16_t OrvZColorCIE::MakeXYZToRGBMatrix(double* matrix, const double* primaries, const double* white, bool normalise) {
  double forward[9];
  const int16_t status = MakeRGBToXYZMatrix(forward, primaries, white, normalise);
  if (status != 0) return status;
  if (!Invert3(forward, matrix)) return STATUS_SINGULAR;
  return 0;
}

int16_t OrvZColorCIE::MakeConvertMatrix(double* matrix, const double* sourcePrimaries, const double* sourceWhite,
                                        const double* destinationPrimaries, const double* destinationWhite) {
  double source[9];
  int16_t status = MakeRGBToXYZMatrix(source, sourcePrimaries, sourceWhite, false);
  if (status != 0) return status;
  double destination[9];
  status = MakeXYZToRGBMatrix(destination, destinationPrimaries, destinationWhite, false);
  if (status != 0) return status;
  Mul3(source, destination, matrix);
  return 0;
}

namespace {

int16_t CopyPrimaries(const double* set, const double* setWhite, double* primaries, double* white) {
  std::memcpy(primaries, set, 6 * sizeof(double));
  if (white != nullptr) {
    white[0] = setWhite[0];
    white[1] = setWhite[1];
  }
  return 0;
}

template <const double* Set, const double* White>
const CachedMatrix& ToXYZ(bool normalise) {
  static const CachedMatrix plain([](double* m) { OrvZColorCIE::MakeRGBToXYZMatrix(m, Set, White, false); });
  static const CachedMatrix normalised([](double* m) { OrvZColorCIE::MakeRGBToXYZMatrix(m, Set, White, true); });
  return normalise ? normalised : plain;
}

template <const double* Source, const double* SourceWhite, const double* Destination, const double* DestinationWhite>
const CachedMatrix& Convert() {
  static const CachedMatrix matrix(
      [](double* m) { OrvZColorCIE::MakeConvertMatrix(m, Source, SourceWhite, Destination, DestinationWhite); });
  return matrix;
}

// (x/y, 1, z/y) of a white; false when y is near zero.
bool WhiteYIsOne(const double* xy, double* xyz) {
  if (NearZero(xy[1])) return false;
  xyz[0] = xy[0] / xy[1];
  xyz[1] = 1.0;
  xyz[2] = (1.0 - xy[0] - xy[1]) / xy[1];
  return true;
}

struct Adaptation {
  double matrix[9] = {};
  bool valid = false;
  Adaptation() {
    double d65[2];
    double d50[2];
    OrvZColorCIE::GetIlluminantXY(d65, OrvZColorCIE::ILLUMINANT_D65);
    OrvZColorCIE::GetIlluminantXY(d50, OrvZColorCIE::ILLUMINANT_D50);
    double w65[3];
    double w50[3];
    if (!WhiteYIsOne(d65, w65) || !WhiteYIsOne(d50, w50)) return;
    double rho65[3];
    double rho50[3];
    MulColumn(kBradford, w65, rho65);
    MulColumn(kBradford, w50, rho50);
    double scaled[9];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) scaled[3 * i + j] = rho50[i] / rho65[i] * kBradford[3 * i + j];
    }
    Mul3(kBradfordInverse, scaled, matrix);
    valid = true;
  }
};

const Adaptation& TheAdaptation() {
  static const Adaptation adaptation;
  return adaptation;
}

}  // namespace

int16_t OrvZColorCIE::GetSRGBPrimaries(double* primaries, double* white) {
  return CopyPrimaries(kSRGB, kD65White, primaries, white);
}

int16_t OrvZColorCIE::GetAdobeRGBPrimaries(double* primaries, double* white) {
  return CopyPrimaries(kAdobeRGB, kD65White, primaries, white);
}

int16_t OrvZColorCIE::GetWorkingPrimaries(double* primaries, double* white) {
  return CopyPrimaries(kWorkingRGB, kD65White, primaries, white);
}

int16_t OrvZColorCIE::GetMatrixSRGBToXYZ(double* matrix, bool normalise) {
  return Copy(matrix, ToXYZ<kSRGB, kD65White>(normalise));
}

int16_t OrvZColorCIE::GetMatrixAdobeRGBToXYZ(double* matrix, bool normalise) {
  return Copy(matrix, ToXYZ<kAdobeRGB, kD65White>(normalise));
}

int16_t OrvZColorCIE::GetMatrixWorkingToXYZ(double* matrix, bool normalise) {
  return Copy(matrix, ToXYZ<kWorkingRGB, kD65White>(normalise));
}

int16_t OrvZColorCIE::GetMatrixXYZToSRGB(double* matrix, bool normalise) {
  static const CachedMatrix plain([](double* m) { MakeXYZToRGBMatrix(m, kSRGB, kD65White, false); });
  static const CachedMatrix normalised([](double* m) { MakeXYZToRGBMatrix(m, kSRGB, kD65White, true); });
  return Copy(matrix, normalise ? normalised : plain);
}

int16_t OrvZColorCIE::GetMatrixSRGBToWorking(double* matrix) {
  return Copy(matrix, Convert<kSRGB, kD65White, kWorkingRGB, kD65White>());
}

int16_t OrvZColorCIE::GetMatrixAdobeRGBToWorking(double* matrix) {
  return Copy(matrix, Convert<kAdobeRGB, kD65White, kWorkingRGB, kD65White>());
}

int16_t OrvZColorCIE::GetMatrixWorkingToSRGB(double* matrix) {
  return Copy(matrix, Convert<kWorkingRGB, kD65White, kSRGB, kD65White>());
}

int16_t OrvZColorCIE::GetMatrixWorkingToROMM(double* matrix) {
  return Copy(matrix, Convert<kWorkingRGB, kD65White, kROMMRGB, kROMMWhite>());
}

void OrvZColorCIE::GetLumaWeightsRGB(double* weights) {
  weights[0] = 0.2126;
  weights[1] = 0.7152;
  weights[2] = 0.0722;
}

void OrvZColorCIE::GetLumaWeightsBGR(double* weights) {
  weights[0] = 0.0722;
  weights[1] = 0.7152;
  weights[2] = 0.2126;
}

int16_t OrvZColorCIE::AdaptD65ToD50(double* out, const double* in) {
  const Adaptation& adaptation = TheAdaptation();
  if (!adaptation.valid) return -1;
  if (out != nullptr) MulColumn(adaptation.matrix, in, out);
  return 0;
}

int16_t OrvZColorCIE::AdaptD65ToD50x3(double* out, const double* in) {
  for (int i = 0; i < 3; ++i) {
    const int16_t status = AdaptD65ToD50(out + 3 * i, in + 3 * i);
    if (status != 0) return status;
  }
  return 0;
}

int16_t OrvZColorCIE::RGBToXY(double* xy, const double* rgb, const double* primaries, const double* white,
                              bool reject) {
  double inverse[9];
  if (!PrimariesInverse(primaries, inverse)) return STATUS_SINGULAR;
  double w[3];
  WhiteXYZ(white, w);
  double scale[3];
  MulColumn(inverse, w, scale);
  double xyz[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < 3; ++i) {
    const double x = primaries[2 * i];
    const double y = primaries[2 * i + 1];
    const double f = rgb[i] * scale[i];
    xyz[0] += f * x;
    xyz[1] += f * y;
    xyz[2] += f * (1.0 - x - y);
  }
  if (reject) {
    for (int i = 0; i < 3; ++i) {
      if (scale[i] < 0 || xyz[i] < 0) return -1;
    }
  }
  const double sum = xyz[0] + xyz[1] + xyz[2];
  // Black (or a sum of 0 from mixed signs) has no chromaticity.
  if (NearZero(sum)) return -1;
  xy[0] = xyz[0] / sum;
  xy[1] = xyz[1] / sum;
  return 0;
}

int16_t OrvZColorCIE::SRGBToXY(double* xy, const double* rgb) { return RGBToXY(xy, rgb, kSRGB, kD65White, false); }

int16_t OrvZColorCIE::SRGBRowsToXY(double* xy, const double* matrix) {
  for (int i = 0; i < 3; ++i) {
    const int16_t status = SRGBToXY(xy + 2 * i, matrix + 3 * i);
    if (status != 0) return status;
  }
  return 0;
}

int16_t OrvZColorCIE::RGBToTemperature(double* kelvin, const double* rgb, const double* primaries, const double* white,
                                       double* tint) {
  double xy[2];
  const int16_t status = RGBToXY(xy, rgb, primaries, white, false);
  if (status != 0) return status;
  return XYToTemperature(kelvin, xy, tint);
}

int16_t OrvZColorCIE::XYToRGB(double* rgb, const double* xy, const double* primaries, const double* white,
                              bool reject) {
  double inverse[9];
  if (!PrimariesInverse(primaries, inverse)) return STATUS_SINGULAR;
  const double colour[3] = {xy[0], xy[1], 1.0 - xy[0] - xy[1]};
  double c[3];
  MulColumn(inverse, colour, c);
  double w[3];
  WhiteXYZ(white, w);
  MulColumn(inverse, w, w);
  for (double& v : w) v *= 3.0;
  if (reject) {
    for (int i = 0; i < 3; ++i) {
      if (c[i] < 0 || w[i] < 0) return -1;
    }
  }
  for (double v : w) {
    if (NearZero(v)) return -1;
  }
  for (int i = 0; i < 3; ++i) rgb[i] = c[i] / w[i];
  return 0;
}

int16_t OrvZColorCIE::XYToSRGB(double* rgb, const double* xy) { return XYToRGB(rgb, xy, kSRGB, kD65White, false); }

int16_t OrvZColorCIE::XYToAdobeRGB(double* rgb, const double* xy) {
  return XYToRGB(rgb, xy, kAdobeRGB, kD65White, false);
}

int16_t OrvZColorCIE::TemperatureToRGB(double* rgb, const double* primaries, const double* white, double kelvin,
                                       double tint) {
  if (kelvin <= 0) return -1;
  double uv[2];
  if (MiredToUV60(uv, 1e6 / kelvin, tint) != 0) return -1;
  double xy[2];
  if (UV60ToXY(xy, uv) != 0) return -1;
  return XYToRGB(rgb, xy, primaries, white, false);
}

double* OrvZColorCIE::SRGBToXYZWhite(double* xyz, const double* rgb, const double* whiteXYZ, bool decode) {
  double in[3] = {rgb[0], rgb[1], rgb[2]};
  xyz[0] = xyz[1] = xyz[2] = 0.0;
  if (decode) SRGBDecode3(in, in);
  const double* m = ToXYZ<kSRGB, kD65White>(false).values;
  double result[3];
  MulRow(in, m, result);
  for (int j = 0; j < 3; ++j) {
    const double srgbWhite = m[j] + m[3 + j] + m[6 + j];
    xyz[j] = result[j] * whiteXYZ[j] / srgbWhite;
  }
  return xyz;
}

uint8_t* OrvZColorCIE::XYZToDisplayBGRA(uint8_t* bgra, const double* xyz, const double* whiteXYZ) {
  static const CachedMatrix toSRGB([](double* m) { MakeXYZToRGBMatrix(m, kSRGB, kD65White, false); });
  double colour[3];
  double white[3];
  MulRow(xyz, toSRGB.values, colour);
  MulRow(whiteXYZ, toSRGB.values, white);
  uint8_t bytes[3];
  for (int j = 0; j < 3; ++j) {
    // A white with a zero channel cannot scale it: that channel stays dark.
    const double v = NearZero(white[j]) ? 0.0 : colour[j] / white[j];
    const double encoded = SRGBEncode(v);
    const double byte = std::floor(255.0 * encoded + 0.5);
    bytes[j] = static_cast<uint8_t>(std::clamp(byte, 0.0, 255.0));
  }
  bgra[0] = bytes[2];
  bgra[1] = bytes[1];
  bgra[2] = bytes[0];
  bgra[3] = 255;
  return bgra;
}
