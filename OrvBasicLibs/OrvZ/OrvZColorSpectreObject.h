// A spectrum with the operations on spectra: sum, product and scaling on a common grid, chart
// reflectances, and the reconstruction of a smooth spectrum from a target XYZ (with a daylight
// spectrum for a colour temperature built on it). Every set replaces the whole sampling of this
// object, which may be one of the operands.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZColorSpectreBase.h"

class OrvZMatrixN;

class OrvZColorSpectreObject : public OrvZColorSpectreBase {
 public:
  static constexpr double NO_TINT = -10.0;
  // Y of the target XYZ of MakeUpDaylight.
  static constexpr double DAYLIGHT_Y = 2115.35460460248;

  OrvZColorSpectreObject();
  ~OrvZColorSpectreObject() override;

  // On the common grid of the two (the wider range, the finer step).
  int16_t SetSum(const OrvZColorSpectreBase& a, const OrvZColorSpectreBase& b);
  int16_t SetProduct(const OrvZColorSpectreBase& a, const OrvZColorSpectreBase& b);
  int16_t SetScaled(const OrvZColorSpectreBase& source, double factor);
  // The smooth spectrum over first..last (every `step`) whose XYZ is `xyz`, as a mix of four
  // daylight illuminants and eight bell curves. `weighted` favours the basis spectra whose
  // chromaticity is near the target's. `matrix` (3 x n) receives the map from XYZ to samples.
  int16_t MakeUpFromXYZ(const double* xyz, bool weighted, OrvZMatrixN* matrix, double first, double last, double step);
  // A daylight-like spectrum: the daylight locus at `kelvin` for tint NO_TINT, otherwise the
  // Planckian locus offset by the tint.
  int16_t MakeUpDaylight(double kelvin, double tint, double first, double last, double step);
  // Chart patch 0..23; 0xffff above 23 or for a patch whose reflectances are not tabulated.
  int16_t MakeUpColorChart(int32_t patch, double first, double last, double step);
};
