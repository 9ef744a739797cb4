#include "OrvBasicLibs/OrvZ/OrvZWBCalc.h"

#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"
#include "OrvBasicLibs/OrvZ/OrvZNumeric.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"

#include <cmath>
#include <cstring>

namespace {

constexpr const char* kModuleFile = "OrvBasicLibs/OrvZ/OrvZWBCalc";
constexpr double kMaxMired = 640.0;

bool NearZero(double v) { return OrvZDoubleIsZero(v); }

double Value(const double* given, double fallback) { return given != nullptr ? *given : fallback; }

}  // namespace

OrvZWBCalc::OrvZWBCalc() = default;

OrvZWBCalc::~OrvZWBCalc() = default;

int16_t OrvZWBCalc::Setup(const double* referenceGain, double referenceTemperature, double referenceTint,
                          const double* primaries, const double* minimumGain, const double* maximumGain,
                          const double* minimumTemperature, const double* maximumTemperature, const double* minimumTint,
                          const double* maximumTint, int32_t calibrationCount, const _ORVZVECTOR2* calibrationGains,
                          const double* calibrationTemperatures, const double* calibrationTints, bool reject) {
  if (referenceGain == nullptr || primaries == nullptr) return -1;
  // 1. Multiplier limits.
  const double minGain[2] = {minimumGain != nullptr ? minimumGain[0] : 0.0,
                             minimumGain != nullptr ? minimumGain[1] : 0.0};
  const double maxGain[2] = {maximumGain != nullptr ? maximumGain[0] : 9.9,
                             maximumGain != nullptr ? maximumGain[1] : 9.9};
  if (!(std::hypot(minGain[0], minGain[1]) < std::hypot(maxGain[0], maxGain[1]))) return -1;
  // 2. Temperature and tint limits.
  const double minTemperature = Value(minimumTemperature, 2000.0);
  const double maxTemperature = Value(maximumTemperature, 90000.0);
  const double minTint = Value(minimumTint, -0.05);
  const double maxTint = Value(maximumTint, 0.05);
  if (minTemperature < 1600 || !(minTemperature < maxTemperature)) return -1;
  if (minTint < -0.15 || maxTint > 0.15 || !(minTint < maxTint)) return -1;
  // 3. The reference within the limits.
  for (int c = 0; c < 2; ++c) {
    if (!(referenceGain[c] >= minGain[c] && referenceGain[c] <= maxGain[c])) return -1;
  }
  if (!(referenceTemperature >= minTemperature && referenceTemperature <= maxTemperature)) return -1;
  if (!(referenceTint >= minTint && referenceTint <= maxTint)) return -1;
  // 4. Reference white.
  double white[2];
  if (OrvZColorCIE::TemperatureToXY(white, referenceTemperature, referenceTint) != 0) return -1;
  // 5. The primaries against that white.
  double rgb[3];
  const int16_t primariesStatus = OrvZColorCIE::XYToRGB(rgb, white, primaries, white, reject);
  if (primariesStatus != 0) return primariesStatus;
  // 6.-9. Calibration, built aside.
  if (calibrationCount == 1 || calibrationCount < 0) return -1;
  const int32_t n = calibrationCount;
  OrvZCnvPolyLine temperatureCurve;
  OrvZCnvPolyLine inverseCurve;
  OrvZCnvPolyLine tintCurve;
  OrvZBuffer<_ORVZVECTOR2> gains;
  OrvZBuffer<double> temperatures;
  OrvZBuffer<double> tints;
  if (n >= 2) {
    if (calibrationGains == nullptr || calibrationTemperatures == nullptr) return -1;
    if (calibrationGains == CalibrationGains.m_pData && CalibrationGains.m_lCount != n) return -1;
    OrvZBuffer<_ORVZVECTOR2> temperaturePoints;
    OrvZBuffer<_ORVZVECTOR2> tintPoints;
    if (temperaturePoints.Alloc(n + 2, true) == nullptr || tintPoints.Alloc(n + 2, true) == nullptr) return -1;
    for (int32_t j = 0; j < n; ++j) {
      if (!(calibrationGains[j].x > 0) || !(calibrationGains[j].y > 0)) return -1;
      const double camera[3] = {referenceGain[0] / calibrationGains[j].x, 1.0,
                                referenceGain[1] / calibrationGains[j].y};
      double modelKelvin = 0.0;
      double modelTint = 0.0;
      if (OrvZColorCIE::RGBToTemperature(&modelKelvin, camera, primaries, white, &modelTint) != 0) return -1;
      const double nominalKelvin = calibrationTemperatures[j];
      if (!(nominalKelvin > 0) || !(modelKelvin > 0)) return -1;
      const double nominalMired = 1e6 / nominalKelvin;
      temperaturePoints.m_pData[j] = {nominalMired, 1e6 / modelKelvin};
      const bool hasTint = calibrationTints != nullptr && calibrationTints[j] != NO_TINT;
      tintPoints.m_pData[j] = {nominalMired, hasTint ? modelTint - calibrationTints[j] : 0.0};
    }
    temperaturePoints.m_pData[n] = {0.0, 0.0};
    temperaturePoints.m_pData[n + 1] = {kMaxMired, kMaxMired};
    tintPoints.m_pData[n] = {0.0, 0.0};
    tintPoints.m_pData[n + 1] = {kMaxMired, 0.0};
    int16_t status = temperatureCurve.SetPoints(temperaturePoints.m_pData, n + 2, true);
    if (status != 0) return status;
    status = tintCurve.SetPoints(tintPoints.m_pData, n + 2, true);
    if (status != 0) return status;
    status = inverseCurve.SetInverse(temperatureCurve);
    if (status != 0) return status;
    if (gains.Alloc(n, true) == nullptr || temperatures.Alloc(n, true) == nullptr) return -1;
    std::memcpy(gains.m_pData, calibrationGains, sizeof(_ORVZVECTOR2) * static_cast<size_t>(n));
    std::memcpy(temperatures.m_pData, calibrationTemperatures, sizeof(double) * static_cast<size_t>(n));
    if (calibrationTints != nullptr) {
      if (tints.Alloc(n, true) == nullptr) return -1;
      std::memcpy(tints.m_pData, calibrationTints, sizeof(double) * static_cast<size_t>(n));
    }
  }

  // Everything checked: write.
  MinimumGain[0] = minGain[0];
  MinimumGain[1] = minGain[1];
  MaximumGain[0] = maxGain[0];
  MaximumGain[1] = maxGain[1];
  MinimumTemperature = minTemperature;
  MaximumTemperature = maxTemperature;
  MinimumTint = minTint;
  MaximumTint = maxTint;
  ReferenceGain[0] = referenceGain[0];
  ReferenceGain[1] = referenceGain[1];
  ReferenceTemperature = referenceTemperature;
  ReferenceTint = referenceTint;
  ReferenceWhite[0] = white[0];
  ReferenceWhite[1] = white[1];
  std::memcpy(Primaries, primaries, sizeof(Primaries));
  MatricesValid.store(false, std::memory_order_release);
  if (n == 0) {
    // The correction curves stay as they are; without points they are not used.
    PointCount = 0;
    CalibrationGains.Alloc(0, true);
    CalibrationTemperatures.Alloc(0, true);
    CalibrationTints.Alloc(0, true);
    return 0;
  }
  TemperatureCurve = temperatureCurve;
  TintCurve = tintCurve;
  InverseCurve = inverseCurve;
  CalibrationGains = gains;
  CalibrationTemperatures = temperatures;
  CalibrationTints = tints;
  PointCount = n + 2;
  return 0;
}

int16_t OrvZWBCalc::SetupFrom(const OrvZWBCalc& other, bool withCalibration) {
  const bool hasCalibration = withCalibration && other.PointCount > 0;
  const int32_t count = hasCalibration ? other.CalibrationGains.m_lCount : 0;
  const double* tints = other.CalibrationTints.m_lCount > 0 ? other.CalibrationTints.m_pData : nullptr;
  return Setup(other.ReferenceGain, other.ReferenceTemperature, other.ReferenceTint, other.Primaries, other.MinimumGain,
               other.MaximumGain, &other.MinimumTemperature, &other.MaximumTemperature, &other.MinimumTint,
               &other.MaximumTint, count, hasCalibration ? other.CalibrationGains.m_pData : nullptr,
               hasCalibration ? other.CalibrationTemperatures.m_pData : nullptr, hasCalibration ? tints : nullptr,
               false);
}

bool OrvZWBCalc::WithinLimits(double red, double blue) const {
  return red >= MinimumGain[0] && red <= MaximumGain[0] && blue >= MinimumGain[1] && blue <= MaximumGain[1];
}

int16_t OrvZWBCalc::TemperatureToGain(double* red, double* blue, double kelvin, double tint) const {
  double modelKelvin = kelvin;
  double modelTint = tint;
  if (PointCount > 0) {
    if (kelvin <= 0) return -1;
    const double mired = 1e6 / kelvin;
    const double modelMired = TemperatureCurve.GetLinear(mired, false);
    if (modelMired <= 0) return -1;
    modelKelvin = 1e6 / modelMired;
    modelTint = tint + TintCurve.GetLinear(mired, false);
  }
  double rgb[3];
  const int16_t status = OrvZColorCIE::TemperatureToRGB(rgb, Primaries, ReferenceWhite, modelKelvin, modelTint);
  if (status != 0) return status;
  if (NearZero(rgb[0]) || NearZero(rgb[2])) return -1;
  const double r = rgb[1] * ReferenceGain[0] / rgb[0];
  const double b = rgb[1] * ReferenceGain[1] / rgb[2];
  if (!WithinLimits(r, b)) return -1;
  if (red != nullptr) *red = r;
  if (blue != nullptr) *blue = b;
  return 0;
}

int16_t OrvZWBCalc::GainToTemperature(double* kelvin, double red, double blue, double* tint) const {
  // Zero or negative multipliers have no camera colour.
  if (!(red > 0) || !(blue > 0)) return -1;
  const double camera[3] = {ReferenceGain[0] / red, 1.0, ReferenceGain[1] / blue};
  double modelKelvin = 0.0;
  double modelTint = 0.0;
  const int16_t status = OrvZColorCIE::RGBToTemperature(&modelKelvin, camera, Primaries, ReferenceWhite, &modelTint);
  if (status != 0) return status;
  if (PointCount <= 0) {
    if (kelvin != nullptr) *kelvin = modelKelvin;
    if (tint != nullptr) *tint = modelTint;
    return 0;
  }
  const double mired = InverseCurve.GetLinear(1e6 / modelKelvin, false);
  if (kelvin != nullptr) {
    if (mired <= 0) return -1;
    *kelvin = 1e6 / mired;
  }
  if (tint != nullptr) *tint = modelTint - TintCurve.GetLinear(mired, false);
  return 0;
}

int16_t OrvZWBCalc::EnsureMatrices() const {
  if (MatricesValid.load(std::memory_order_acquire)) return 0;
  OrvZSemaphoreXLocker locker(&MatrixLock, __LINE__, kModuleFile);
  if (MatricesValid.load(std::memory_order_relaxed)) return 0;
  // The unnormalised RGB-to-XYZ matrix has rows 3 s(i) (x, y, z)(i); its inverse is the
  // XYZ-to-camera matrix whose column i is row i of the primaries' inverse divided by 3 s(i).
  double forward[9];
  double inverse[9];
  int16_t status = OrvZColorCIE::MakeRGBToXYZMatrix(forward, Primaries, ReferenceWhite, false);
  if (status != 0) return status;
  status = OrvZColorCIE::MakeXYZToRGBMatrix(inverse, Primaries, ReferenceWhite, false);
  if (status != 0) return status;
  for (int i = 0; i < 9; ++i) {
    CameraToXYZ[i] = forward[i] / 3.0;
    XYZToCamera[i] = inverse[i];
  }
  MatricesValid.store(true, std::memory_order_release);
  return 0;
}

int16_t OrvZWBCalc::GainToXY(double* xy, double red, double blue) const {
  if (!(red > 0) || !(blue > 0)) return -1;
  const int16_t status = EnsureMatrices();
  if (status != 0) return status;
  const double camera[3] = {ReferenceGain[0] / red, 1.0, ReferenceGain[1] / blue};
  double xyz[3];
  for (int j = 0; j < 3; ++j) {
    xyz[j] = camera[0] * CameraToXYZ[j] + camera[1] * CameraToXYZ[3 + j] + camera[2] * CameraToXYZ[6 + j];
  }
  const double sum = xyz[0] + xyz[1] + xyz[2];
  if (NearZero(sum)) return -1;
  xy[0] = xyz[0] / sum;
  xy[1] = xyz[1] / sum;
  return 0;
}

int16_t OrvZWBCalc::XYToGain(double* red, double* blue, const double* xy, bool clamp) const {
  const int16_t status = EnsureMatrices();
  if (status != 0) return status;
  const double colour[3] = {xy[0], xy[1], 1.0 - xy[0] - xy[1]};
  double rgb[3];
  for (int j = 0; j < 3; ++j) {
    rgb[j] = colour[0] * XYZToCamera[j] + colour[1] * XYZToCamera[3 + j] + colour[2] * XYZToCamera[6 + j];
    if (rgb[j] < 0) return -1;
  }
  if (NearZero(rgb[0]) || NearZero(rgb[2])) return -1;
  double r = rgb[1] * ReferenceGain[0] / rgb[0];
  double b = rgb[1] * ReferenceGain[1] / rgb[2];
  if (!WithinLimits(r, b)) {
    if (!clamp) return -1;
    r = std::fmax(MinimumGain[0], std::fmin(r, MaximumGain[0]));
    b = std::fmax(MinimumGain[1], std::fmin(b, MaximumGain[1]));
  }
  if (red != nullptr) *red = r;
  if (blue != nullptr) *blue = b;
  return 0;
}

int16_t OrvZWBCalc::GainToUV60(double* uv, double red, double blue) const {
  double xy[2];
  const int16_t status = GainToXY(xy, red, blue);
  if (status != 0) return status;
  return OrvZColorCIE::xyToUV60(uv, xy);
}

int16_t OrvZWBCalc::UV60ToGain(double* red, double* blue, const double* uv, bool clamp) const {
  double xy[2];
  if (OrvZColorCIE::UV60ToXY(xy, uv) != 0) return -1;
  return XYToGain(red, blue, xy, clamp);
}
