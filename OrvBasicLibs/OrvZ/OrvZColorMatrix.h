// Fitting of the 3 x 3 matrix that best maps measured device colours of chart patches onto their
// reference colours. The patches, the colour-difference measure with its three weights and the
// settings of an evolutionary search are public fields, filled by the colour matching from a chart
// and by the engine's per-file chart matching, which then read the result and its error.
//
// The search starts from every exact solution through three patches and then breeds the best few:
// the weaker half of the survivors is mutated, and the means of all pairs are added. The random
// generator is seeded with 0 at every Solve, so equal input always gives an equal result. Every
// candidate is normalised (by default so that grey maps onto grey).
//
// Matrices are nine doubles row by row applied to row vectors (output j = sum over i of
// input i * M[i][j]). An object is used by one thread at a time.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"

#include <cstdint>

// One patch: the measured (source) colour, its reference (target) colour and its weight.
struct _ORVZCOLORMATRIX_COLORS {
  double Source[3];
  double Target[3];
  double Weight;
};

// One candidate of the search.
struct _ORVZCOLORMATRIX_CELL {
  double Matrix[9];
  double Error;
};

class OrvZColorMatrix {
 public:
  // Colour-difference measures (EstimateMethod); the names are those of the result text.
  static constexpr int32_t METHOD_RGB = 0;
  static constexpr int32_t METHOD_HUEDIFF = 1;
  static constexpr int32_t METHOD_EQUAL_ENERGY = 2;
  static constexpr int32_t METHOD_CIE_UV = 3;
  static constexpr int32_t METHOD_CIE_LUV = 4;
  static constexpr int32_t METHOD_CIE_LUV_LCH = 5;
  static constexpr int32_t METHOD_CIE_LAB = 6;
  static constexpr int32_t METHOD_CIE_LAB_LCH = 7;
  static constexpr int32_t METHOD_LSTAR_UV = 8;
  static constexpr int32_t METHOD_LSTAR_UV_POLAR = 9;
  // "RGB", "HUEDIFF", ... for 0 to 7; null for the others.
  static const char* GetMethodName(int32_t method);

  OrvZColorMatrix();
  OrvZColorMatrix(const OrvZColorMatrix&) = delete;
  OrvZColorMatrix& operator=(const OrvZColorMatrix&) = delete;

  // The difference of the chosen measure between a converted source colour and a target colour;
  // `reference` converts device values to XYZ and `whiteXYZ` is the white of the CIE measures
  // (null: the sRGB matrix and D65). 0 for a measure outside 0 to 9.
  virtual double CalcError(const double* source, const double* target, const double* whiteXYZ,
                           const double* reference) const;
  // Every field including the patches and the result. False (this unchanged) when memory runs out.
  virtual bool Copy(const OrvZColorMatrix& other);
  // A new object with the same contents, owned by the caller; null when memory runs out.
  virtual OrvZColorMatrix* Clone() const;
  virtual ~OrvZColorMatrix();

  // Stores the method and weights (null: 1, 1, 1); anything changed clears Solved. 0.
  int16_t SetEstimateMethod(int32_t method, const double* weights);

  // Runs the search. 0; 0xffff with fewer than 3 patches, no usable triple or short memory
  // (Result then keeps its contents).
  int16_t Solve(const double* whiteXYZ, const double* reference);

  // Solves when not Solved. Without `reference` the result matrix; with it the result composed with
  // the conversion from XYZ into the RGB of `primaries` (default sRGB) with white `whiteXY` (default
  // the chromaticity of `whiteXYZ`, or D65), output components in reverse order. `error` receives
  // the square root of the weighted mean error. 0, the failure of Solve, or -10101 for singular
  // primaries (out unset).
  int16_t GetResultMatrix(double* out, double* error, const double* whiteXYZ, const double* reference,
                          const double* primaries, const double* whiteXY);

  // The exact matrix through three patches (S^-1 T), normalised: 0, -10101 for a zero
  // determinant, -1 when normalisation fails.
  int16_t SolveTriple(_ORVZCOLORMATRIX_CELL* out, const _ORVZCOLORMATRIX_COLORS* a, const _ORVZCOLORMATRIX_COLORS* b,
                      const _ORVZCOLORMATRIX_COLORS* c) const;
  // Weighted mean error of a candidate over the patches (NaN without patches); the sum of the
  // weights into `weightSum` when given.
  double CalcTotalError(const double* matrix, const double* whiteXYZ, const double* reference,
                        double* weightSum = nullptr) const;
  // Normalises by NormalizeMode: 3 divides each column by its sum, 2 every element by the mean of
  // the column sums, 1 scales each column to the mean sum, others copy. -1 (out unset) for a column
  // sum that is not positive in modes 1 to 3; else 0. out may be matrix.
  int16_t Normalize(double* out, const double* matrix) const;

  int32_t EstimateMethod = 0;
  double Weights[3] = {1.0 / 3, 0.3333333333333334, 1.0 / 3};
  OrvZBuffer<_ORVZCOLORMATRIX_COLORS> Colors;
  int32_t NormalizeMode = 3;
  double ClampValue = 255.0;
  double MutationScale = 0.004;
  int32_t MaxGenerations = 20000;
  int32_t PopulationSize = 7;
  int32_t TimeLimit = -1;
  double Result[9] = {};
  double ResultError = 0.0;
  bool Solved = false;
  int32_t BestGeneration = 0;
};
