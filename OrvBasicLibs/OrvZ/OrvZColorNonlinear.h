// Per-channel non-linear colour conversion: each of the three components goes through a tone curve
// of its own, on values normalised by a full scale, a percentage, a common factor and a gain for
// components 0 and 2. Colour profiles hold four, RAW readers fill one from camera point lists, and
// the brightness develop setting stores one in its settings text under a prefix, so it has an ini
// form (P_Env, P_CnvB/P_NumB, P_CnvG/P_NumG, P_CnvR/P_NumR).
//
// Held by value and owning its members; no base class, no virtual operations. Conversion only
// reads, so one object may convert on many threads at once.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"

#include <cstdint>

class OrvZIniFileIOSection;

class OrvZColorNonlinear {
 public:
  // Three empty curves (identity) and the parameters 100, 65535, 1, 1, 1.
  OrvZColorNonlinear();
  OrvZColorNonlinear(const OrvZColorNonlinear& other);
  // Each curve takes the source's points (unsorted) and both its keys, then the parameters.
  OrvZColorNonlinear& operator=(const OrvZColorNonlinear& other);
  ~OrvZColorNonlinear();

  // out = the conversion of in (component i by its own curve on its own scale; a curve with fewer
  // than two points is the identity). Never fails: a zero scale gives non-finite values. out may be
  // in.
  void Convert(double out[3], const double in[3]) const;

  // Builds the curves from absolute (input, output) point lists, normalised so that the largest
  // input maps onto itself. -1 before any change for a count below 1 or a missing list; otherwise
  // the curves are stored in order 0, 1, 2 and the first failing store's status is answered (a
  // count of 1 gives -1), leaving the later curves as they were.
  int16_t SetCurves(const _ORVZVECTOR2* points0, int32_t count0, const _ORVZVECTOR2* points1, int32_t count1,
                    const _ORVZVECTOR2* points2, int32_t count2);

  // Text form in the caller's section under `prefix`. Read takes nothing unless "_Env" holds five
  // values and all three curves read; a failure is reported and its status answered. Write stops
  // at the first failing key (keys before it stay written).
  int16_t Read(const OrvZIniFileIOSection* section, const char* prefix);
  int16_t Write(OrvZIniFileIOSection* section, const char* prefix) const;

  // Equal when the three curves are equal point by point within 1e-10 (OrvZCnvPolyLine::IsEqual)
  // and the five parameters exactly (a parameter that is not a number equals nothing).
  bool operator==(const OrvZColorNonlinear& other) const;
  bool operator!=(const OrvZColorNonlinear& other) const { return !(*this == other); }

  // Parameters of a, curve i = a's curve i applied after b's curve i.
  static OrvZColorNonlinear Compose(const OrvZColorNonlinear& a, const OrvZColorNonlinear& b);

  // Component 0, 1, 2 (text names B, G, R).
  OrvZCnvPolyLine m_Curve[3];
  // 1 percentage, 2 full scale, 3 gain of component 2, 4 gain of component 0, 5 common factor.
  double m_dEnv[5];
};
