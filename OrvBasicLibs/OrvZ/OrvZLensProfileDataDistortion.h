// The distortion part of a lens profile: for each of the five distortion models (0 none, 1 PTLens,
// 2 Poly3, 3 Poly5, 4 Tamron) the coefficient sets measured at several focal lengths, in the order
// in which they were read, and the model the profile names as its default.
//
// Equality is what the parameter comparison of the RAW reader needs to tell whether the lens
// profile of a develop changed: focal lengths must be exactly equal, coefficients within a relative
// 1e-10 (an absolute 1e-10 below 1).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferFLT64.h"
#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"

#include <cstdint>

class OrvZLensProfileDataDistortion {
 public:
  static constexpr int32_t MODEL_COUNT = 5;

  // One coefficient set of one model.
  class OrvZLensProfileDataDistortionElm {
   public:
    OrvZLensProfileDataDistortionElm() = default;
    OrvZLensProfileDataDistortionElm(const OrvZLensProfileDataDistortionElm& other);
    OrvZLensProfileDataDistortionElm& operator=(const OrvZLensProfileDataDistortionElm& other);

    // Same model, exactly the same focal length, the same number of coefficients, and each of this
    // element's coefficients within the tolerance of the other's.
    bool IsEqual(const OrvZLensProfileDataDistortionElm& other) const;

    int32_t Model = -1;
    double FocalLength = 0.0;
    OrvZBufferFLT64 Coefficients;
  };

  // Same default model, and for each model the same number of elements, equal position by position.
  bool IsEqual(const OrvZLensProfileDataDistortion& other) const;

  OrvZListTemplate<OrvZLensProfileDataDistortionElm> Elements[MODEL_COUNT];
  int32_t DefaultDistModel = -1;
};
