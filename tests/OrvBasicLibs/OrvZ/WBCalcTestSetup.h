// A white-balance calculator of a made-up camera for the calculator's tests.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBase.h"
#include "OrvBasicLibs/OrvZ/OrvZWBCalc.h"

namespace wbcalc_test {

// Camera-like primaries (wider than sRGB) and multipliers at 5000 K, tint 0.
inline constexpr double kPrimaries[6] = {0.68, 0.31, 0.24, 0.70, 0.13, 0.05};
inline constexpr double kReferenceGain[2] = {2.0, 1.5};
inline constexpr double kReferenceTemperature = 5000.0;

inline int16_t SetUpPlain(OrvZWBCalc& calc, const double* minimumGain = nullptr, const double* maximumGain = nullptr) {
  OrvZBase::InitLibrary();
  return calc.Setup(kReferenceGain, kReferenceTemperature, 0.0, kPrimaries, minimumGain, maximumGain, nullptr, nullptr,
                    nullptr, nullptr, 0, nullptr, nullptr, nullptr, false);
}

}  // namespace wbcalc_test
