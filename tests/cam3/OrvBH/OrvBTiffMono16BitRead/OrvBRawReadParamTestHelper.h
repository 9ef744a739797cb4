// Shared fixtures of the parameter-set tests: the table of every scalar member with the default it
// must have and whether the comparison looks at it, and a "full set" in which every member differs
// from its default.
#pragma once

#include "cam3/OrvBH/OrvBTiffMono16BitRead/OrvBRawReadParam.h"

#include <vector>

namespace orvbtest {

struct ScalarMember {
  const char* name;
  double (*get)(const OrvBRawReadParam&);
  // Stores a value (bools and chars: flips them, whatever the value).
  void (*set)(OrvBRawReadParam&, double);
  double defaultValue;
  bool compared;
};

// In declaration order.
const std::vector<ScalarMember>& ScalarMembers();

// A value of the member different from `p`'s (for numbers: far beyond every tolerance).
double OtherValue(const ScalarMember& member, const OrvBRawReadParam& p);

// Changes every member of `p` from its default: scalars, arrays, curves, nonlinear sets, colour
// maps, tone tables, strings, buffers, lists, matrices, and the shared containers (lens profile,
// pixel copy, multi-image data).
void FillFullSet(OrvBRawReadParam& p);

// A curve through `n` points (x = i, y = i * scale + offset).
void MakeCurve(OrvZCnvPolyLine& curve, int n, double scale, double offset);

// A colour-map list of one map with one element of `points` point pairs.
void MakeMapList(OrvBRawReadParam::MapDataList& list, int points, double shift);

}  // namespace orvbtest
