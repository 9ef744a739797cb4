#include "OrvBasicLibs/OrvZ/OrvZColorSpectreObject.h"

#include "OrvBasicLibs/OrvZ/OrvZColorCIE.h"
#include "OrvBasicLibs/OrvZ/OrvZMatrixN.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int32_t kBasisCount = 12;
constexpr int32_t kIlluminantBasis[4] = {OrvZColorCIE::ILLUMINANT_D50, OrvZColorCIE::ILLUMINANT_D55,
                                         OrvZColorCIE::ILLUMINANT_D65, OrvZColorCIE::ILLUMINANT_D75};

int32_t CellCount(double first, double last, double step) {
  const double cells = std::ceil((last - first) / step - 1e-10);
  if (!(cells >= 0) || cells > 1e7) return -1;
  return static_cast<int32_t>(cells);
}

// Samples f(first + i * step), i = 0 .. cells, stored with SetSpectre.
template <class F>
int16_t SampleInto(OrvZColorSpectreBase& target, double first, double last, double step, F f) {
  if (!(step > 0)) return -1;
  const int32_t cells = CellCount(first, last, step);
  if (cells < 0) return -1;
  std::vector<double> samples(static_cast<size_t>(cells) + 1);
  for (int32_t i = 0; i <= cells; ++i) samples[i] = f(first + i * step);
  return target.SetSpectre(first, last, step, samples.data());
}

// The grid covering both spectra at the finer step.
void CommonGrid(const OrvZColorSpectreBase& a, const OrvZColorSpectreBase& b, double* first, double* last,
                double* step) {
  *first = std::min(a.Start + a.Step, b.Start + b.Step);
  *last = std::max(a.End - a.Step, b.End - b.Step);
  *step = std::min(a.Step, b.Step);
}

// The eight bell curves, evenly spaced in 1 / wavelength from 430 to 780 nm.
const OrvZColorSpectreObject& BellCurve(int32_t k) {
  struct Bells {
    OrvZColorSpectreObject curves[8];
    Bells() {
      for (int32_t c = 0; c < 8; ++c) {
        const double centre = 0.002325581395348837 - c * 0.0001490757304710793;
        double samples[81];
        for (int32_t i = 0; i < 81; ++i) {
          const double d = 333900.0 * (1.0 / (380.0 + 5.0 * i) - centre);
          samples[i] = std::exp(-0.0008 * d * d);
        }
        curves[c].SetSpectre(380.0, 780.0, 5.0, samples);
      }
    }
  };
  static const Bells bells;
  return bells.curves[k];
}

}  // namespace

OrvZColorSpectreObject::OrvZColorSpectreObject() = default;

OrvZColorSpectreObject::~OrvZColorSpectreObject() = default;

int16_t OrvZColorSpectreObject::SetSum(const OrvZColorSpectreBase& a, const OrvZColorSpectreBase& b) {
  double first, last, step;
  CommonGrid(a, b, &first, &last, &step);
  return SampleInto(*this, first, last, step, [&](double nm) { return a.GetValue(nm) + b.GetValue(nm); });
}

int16_t OrvZColorSpectreObject::SetProduct(const OrvZColorSpectreBase& a, const OrvZColorSpectreBase& b) {
  double first, last, step;
  CommonGrid(a, b, &first, &last, &step);
  return SampleInto(*this, first, last, step, [&](double nm) { return a.GetValue(nm) * b.GetValue(nm); });
}

int16_t OrvZColorSpectreObject::SetScaled(const OrvZColorSpectreBase& source, double factor) {
  return SampleInto(*this, source.Start + source.Step, source.End - source.Step, source.Step,
                    [&](double nm) { return source.GetValue(nm) * factor; });
}

int16_t OrvZColorSpectreObject::MakeUpColorChart(int32_t patch, double first, double last, double step) {
  if (patch < 0 || patch >= CHART_PATCH_COUNT || !HasColorChartData(patch)) return static_cast<int16_t>(0xffff);
  const char* name = nullptr;
  GetColorChartReflectance(first, patch, &name);
  const int16_t status =
      SampleInto(*this, first, last, step, [&](double nm) { return GetColorChartReflectance(nm, patch, nullptr); });
  if (status != 0) return status;
  SetName(name);
  return 0;
}

int16_t OrvZColorSpectreObject::MakeUpFromXYZ(const double* xyz, bool weighted, OrvZMatrixN* matrix, double first,
                                              double last, double step) {
  if (!(step > 0)) return -1;
  const int32_t cells = CellCount(first, last, step);
  if (cells < 0) return -1;
  const int32_t n = cells + 1;
  // A: the colour-matching functions at the sample wavelengths; B: the basis spectra.
  OrvZMatrixN a;
  OrvZMatrixN b;
  if (a.SetSize(n, 3) != 0 || b.SetSize(kBasisCount, n) != 0) return static_cast<int16_t>(0xffff);
  for (int32_t i = 0; i < n; ++i) {
    const double nm = first + i * step;
    GetColorMatchingFunction(nm, a.RowData[i].Data);
    for (int32_t m = 0; m < 4; ++m) b.RowData[m].Data[i] = GetIlluminantSpectre(nm, kIlluminantBasis[m], nullptr);
    for (int32_t k = 0; k < 8; ++k) b.RowData[4 + k].Data[i] = BellCurve(k).GetValue(nm);
  }
  OrvZMatrixN c;
  a.Multiply(c, b);  // B A: the XYZ of each basis spectrum
  if (c.Rows != kBasisCount || c.Columns() != 3) return static_cast<int16_t>(0xffff);
  double weights[kBasisCount];
  std::fill(weights, weights + kBasisCount, 1.0);
  if (weighted) {
    double target[2];
    OrvZColorCIE::XYZToXY(target, xyz);
    for (int32_t m = 0; m < kBasisCount; ++m) {
      double own[2];
      OrvZColorCIE::XYZToXY(own, c.RowData[m].Data);
      const double distance = std::hypot(own[0] - target[0], own[1] - target[1]);
      weights[m] = distance <= 1e-10 ? 1e10 : 1.0 / distance;
      for (int32_t j = 0; j < 3; ++j) c.RowData[m].Data[j] *= weights[m];
    }
  }
  OrvZMatrixN d;
  int16_t status = 0;
  if (c.Rows == c.Columns()) {
    status = c.Inverse(d);
  } else if (c.Rows > c.Columns()) {
    status = c.PseudoInverse(d);
  } else {
    status = CalcPseudoInverseWide(c, d);
  }
  if (status != 0) return status;
  if (weighted) {
    for (int32_t k = 0; k < d.Rows; ++k) {
      for (int32_t m = 0; m < kBasisCount && m < d.RowData[k].Count; ++m) d.RowData[k].Data[m] *= weights[m];
    }
  }
  OrvZMatrixN e;
  b.Multiply(e, d);  // D B: 3 x n
  if (e.Rows != 3 || e.Columns() != n) return static_cast<int16_t>(0xffff);
  if (matrix != nullptr && matrix->Assign(e) != 0) return static_cast<int16_t>(0xffff);
  std::vector<double> samples(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    samples[i] = n * (xyz[0] * e.RowData[0].Data[i] + xyz[1] * e.RowData[1].Data[i] + xyz[2] * e.RowData[2].Data[i]);
  }
  return SetSpectre(first, last, step, samples.data());
}

int16_t OrvZColorSpectreObject::MakeUpDaylight(double kelvin, double tint, double first, double last, double step) {
  double xy[2];
  double shownTint = tint;
  if (tint == NO_TINT) {
    const int16_t status = OrvZColorCIE::DaylightToXY(xy, kelvin);
    if (status != 0) return status;
    OrvZColorCIE::XYToTemperature(nullptr, xy, &shownTint);
  } else {
    const int16_t status = OrvZColorCIE::TemperatureToXY(xy, kelvin, tint);
    if (status != 0) return status;
  }
  const double xyY[3] = {xy[0], xy[1], DAYLIGHT_Y};
  double xyz[3];
  const int16_t converted = OrvZColorCIE::xyYToXYZ(xyz, xyY);
  if (converted != 0) return converted;
  const int16_t status = MakeUpFromXYZ(xyz, true, nullptr, first, last, step);
  if (status != 0) return status;
  char name[96];
  std::snprintf(name, sizeof(name), "Daylight - %8.3fK(DBB=%8.6f)", kelvin, shownTint);
  SetName(name);
  return 0;
}
