// A sampled spectrum (a spectral power distribution or a reflectance) over wavelength in nm.
//
// Sample i lies at Start + i * Step for i = 0 .. Count, and the two outer samples are 0 after a
// set, so the spectrum falls to 0 at Start and End, both of which are outside it. Between samples
// the value is interpolated linearly.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZColorSpectreBasicFunctions.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZVectorN.h"

#include <cstdint>

class OrvZColorSpectreBase : public OrvZObjContents, public OrvZColorSpectreBasicFunctions {
 public:
  // Step 5 nm, Start 375, End 385, three zero samples, no name.
  OrvZColorSpectreBase();
  ~OrvZColorSpectreBase() override;
  OrvZColorSpectreBase(const OrvZColorSpectreBase&) = delete;
  OrvZColorSpectreBase& operator=(const OrvZColorSpectreBase&) = delete;

  // Samples from `first` to `last` every `step`: Start = first - step, End = last + step, the
  // given samples inside and a 0 at each end. Without samples (or with fewer than two cells) only
  // the zero-filled sizing happens. 0; -1 for a step that is not positive; 0xffff when memory
  // runs short.
  int16_t SetSpectre(double first, double last, double step, const double* samples);
  // A null text empties the name.
  void SetName(const char* text);

  // 0 unless Start < nm < End.
  double GetValue(double nm) const;
  // X, Y, Z: the mean of value times the colour-matching functions over the inner samples.
  void CalcXYZ(double* xyz) const;

  double Start = 375.0;
  double End = 385.0;
  double Step = 5.0;
  OrvZVectorN Values;
  OrvZString Name;
};
