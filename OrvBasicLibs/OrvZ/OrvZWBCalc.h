// White-balance calculator of one camera: converts between the camera's red and blue multipliers
// (green fixed at 1) and the (colour temperature, tint) pair shown to the user, and between
// multipliers and chromaticity.
//
// A calculator is set up from the camera's RGB primaries and a reference pair of multipliers with
// the temperature and tint they stand for, plus limits. Optional calibration points (multipliers
// measured at nominal temperatures and tints) give correction curves in mired, so that the
// calculator's temperature scale follows the camera's nominal one; the curves run through (0, 0)
// and (640, 640) (temperature) and (0, 0) and (640, 0) (tint), so temperatures far from the points
// stay almost uncorrected.
//
// Set-up checks everything before it writes, so a failed set-up leaves the calculator as it was.
// After set-up several threads may convert at once: the curves are only read and the two matrices
// between camera RGB and XYZ are built once, under MatrixLock, on the first conversion that needs
// them; later conversions see them valid and take no lock. Set-up must not run while other threads
// convert with the same calculator.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

#include <atomic>
#include <cstdint>

class OrvZWBCalc : public OrvZObjContents {
 public:
  static constexpr int16_t STATUS_SINGULAR = -10101;
  // A calibration tint meaning "no tint given for this point".
  static constexpr double NO_TINT = -10.0;

  OrvZWBCalc();
  ~OrvZWBCalc() override;
  OrvZWBCalc(const OrvZWBCalc&) = delete;
  OrvZWBCalc& operator=(const OrvZWBCalc&) = delete;

  // Pairs are (red, blue). A null limit takes its default (0, 0 / 9.9, 9.9 / 2000 K / 90000 K /
  // -0.05 / 0.05). `calibrationCount` 0: no calibration; 1 or negative: -1; n >= 2: n points of
  // multipliers, nominal kelvin and nominal tints (null tints, or NO_TINT, for none). `reject`
  // refuses a reference white outside the primaries' triangle. 0 or -1 (-10101 for singular
  // primaries); on failure nothing changes.
  int16_t Setup(const double* referenceGain, double referenceTemperature, double referenceTint, const double* primaries,
                const double* minimumGain, const double* maximumGain, const double* minimumTemperature,
                const double* maximumTemperature, const double* minimumTint, const double* maximumTint,
                int32_t calibrationCount, const _ORVZVECTOR2* calibrationGains, const double* calibrationTemperatures,
                const double* calibrationTints, bool reject);
  // Setup with the other calculator's stored values; its calibration only when asked.
  int16_t SetupFrom(const OrvZWBCalc& other, bool withCalibration);

  // Outputs may be null. Multipliers must be positive (-1 otherwise).
  int16_t TemperatureToGain(double* red, double* blue, double kelvin, double tint) const;
  int16_t GainToTemperature(double* kelvin, double red, double blue, double* tint) const;
  int16_t GainToXY(double* xy, double red, double blue) const;
  // Multipliers outside the limits: -1, or with `clamp` each pulled into its channel's limits.
  int16_t XYToGain(double* red, double* blue, const double* xy, bool clamp) const;
  int16_t GainToUV60(double* uv, double red, double blue) const;
  int16_t UV60ToGain(double* red, double* blue, const double* uv, bool clamp) const;

  double ReferenceGain[2] = {0.0, 0.0};
  double ReferenceTemperature = 0.0;
  double ReferenceTint = 0.0;
  double ReferenceWhite[2] = {0.0, 0.0};
  double Primaries[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  double MinimumGain[2] = {0.0, 0.0};
  double MaximumGain[2] = {9.9, 9.9};
  double MinimumTemperature = 2000.0;
  double MaximumTemperature = 90000.0;
  double MinimumTint = -0.05;
  double MaximumTint = 0.05;
  // Points of the correction curves (calibration points + 2); 0 without calibration, -1 before
  // the first set-up.
  int32_t PointCount = -1;
  OrvZCnvPolyLine TemperatureCurve;  // nominal mired -> model mired
  OrvZCnvPolyLine InverseCurve;      // model mired -> nominal mired
  OrvZCnvPolyLine TintCurve;         // nominal mired -> model tint - nominal tint
  OrvZBuffer<_ORVZVECTOR2> CalibrationGains;
  OrvZBuffer<double> CalibrationTemperatures;
  OrvZBuffer<double> CalibrationTints;

  mutable OrvZSemaphoreX MatrixLock;
  // (X, Y, Z) = camera (R, G, B) times CameraToXYZ; (R, G, B) = (x, y, z) times XYZToCamera, the
  // reference white giving (1/3, 1/3, 1/3).
  mutable double CameraToXYZ[9] = {};
  mutable double XYZToCamera[9] = {};
  mutable std::atomic<bool> MatricesValid{false};

 private:
  int16_t EnsureMatrices() const;
  bool WithinLimits(double red, double blue) const;
};
