#include "OrvBasicLibs/OrvZ/OrvZColorSpectreBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

OrvZColorSpectreBase::OrvZColorSpectreBase() { Values.SetSize(3); }

OrvZColorSpectreBase::~OrvZColorSpectreBase() = default;

int16_t OrvZColorSpectreBase::SetSpectre(double first, double last, double step, const double* samples) {
  if (!(step > 0) || !std::isfinite(first) || !std::isfinite(last)) return -1;
  const double start = first - step;
  const double end = last + step;
  const double cells = std::ceil((end - start) / step - 1e-10);
  if (!(cells >= 0) || cells > 1e7) return -1;
  const int32_t count = static_cast<int32_t>(cells);
  // The samples may be this spectrum's own values: keep them before re-sizing.
  std::vector<double> kept;
  if (samples != nullptr && count >= 2) kept.assign(samples, samples + (count - 1));
  Step = step;
  Start = start;
  End = end;
  if (Values.SetSize(count + 1) != 0) return static_cast<int16_t>(0xffff);
  if (!kept.empty()) std::copy(kept.begin(), kept.end(), Values.Data + 1);
  return 0;
}

void OrvZColorSpectreBase::SetName(const char* text) { Name = text != nullptr ? text : ""; }

double OrvZColorSpectreBase::GetValue(double nm) const {
  if (!(nm > Start && nm < End) || Values.Count == 0) return 0.0;
  const int32_t j = static_cast<int32_t>(std::floor((nm - Start) / Step));
  const double at = Start + j * Step;
  const double offset = nm - at;
  const auto sample = [this](int32_t i) { return i >= 0 && i < Values.Count ? Values.Data[i] : Values.Data[0]; };
  if (std::fabs(offset) <= std::fabs(nm * 1e-10)) return sample(j);
  return ((Step - offset) * sample(j) + offset * sample(j + 1)) / Step;
}

void OrvZColorSpectreBase::CalcXYZ(double* xyz) const {
  xyz[0] = xyz[1] = xyz[2] = 0.0;
  const double cells = std::ceil((End - Start - 2 * Step) / Step - 1e-10) + 1;
  if (!(cells >= 1)) return;
  const int32_t n = static_cast<int32_t>(cells);
  for (int32_t k = 1; k <= n; ++k) {
    const double nm = Start + k * Step;
    const double value = GetValue(nm);
    double cmf[3];
    GetColorMatchingFunction(nm, cmf);
    for (int c = 0; c < 3; ++c) xyz[c] += value * cmf[c];
  }
  for (int c = 0; c < 3; ++c) xyz[c] /= n;
}
