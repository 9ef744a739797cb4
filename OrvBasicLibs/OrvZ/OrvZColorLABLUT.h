// The a-b look-up table of L*a*b* colour changes: builds the grid of an OrvZColor25DLUT from one
// of three kinds of colour change (a polar curve set, its colour-temperature form, or a 3D mesh
// transform whose third output is a logarithmic gain) and then its index tables.
//
// Each builder samples the change at every node: node (r, c) lies at
// (c * R1 / (N1 - 1) + first minimum, r * R2 / (N2 - 1) + second minimum), R the ranges, so the
// last node lies one spacing beyond the maximum; outputs are rounded and limited to the range, the
// gain to -Max .. Max. A build writes into a table its caller holds alone; a cancelled build or one
// ended by a converter status leaves the rows written so far, and the ranges and index tables as
// they were.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZColor25DLUT.h"
#include "OrvBasicLibs/OrvZ/OrvZVector3.h"

#include <cstdint>

class OrvZCnvPolarPolyLine25D;
class OrvZCnvPolarPolyLine25DforCCT;
class OrvZProgress;
template <class Point, int Dimensions>
class OrvZMeshTransformBase;

template <int N1, int N2>
class OrvZColorLABLUT : public OrvZColor25DLUT<short, N1, N2, 16384, 32767> {
 public:
  // Each returns 0; 1 when the progress object (asked before every row) cancels; the converter's
  // non-zero status; or -10003 when an index table cannot be allocated.
  int16_t MakeFromPolar(const OrvZCnvPolarPolyLine25D& polar, int16_t firstMin, int16_t firstMax, int16_t secondMin,
                        int16_t secondMax, OrvZProgress* progress);
  int16_t MakeFromPolarCCT(const OrvZCnvPolarPolyLine25DforCCT& polar, int16_t firstMin, int16_t firstMax,
                           int16_t secondMin, int16_t secondMax, OrvZProgress* progress);
  // The mesh maps (a, b, 0) to (a', b', z); the gain is exp(z).
  int16_t MakeFromMesh(const OrvZMeshTransformBase<OrvZVector3, 3>& mesh, int16_t firstMin, int16_t firstMax,
                       int16_t secondMin, int16_t secondMax, OrvZProgress* progress);

 private:
  template <class Change>
  int16_t Build(int16_t firstMin, int16_t firstMax, int16_t secondMin, int16_t secondMax, OrvZProgress* progress,
                Change change);
};

extern template class OrvZColorLABLUT<128, 128>;
