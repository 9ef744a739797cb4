// Small operations on 3 x 3 colour matrices used around colour matching: a text form for the chart
// calibration report, interpolation of a matrix at a point of a plane from matrices placed at other
// points (colour-matrix settings that vary over a plane), and the saturation matrix of the develop
// parameters.
//
// Matrices are nine doubles row by row, applied to row vectors (output j = sum over i of
// input i * M[i][j]). Everything here is stateless and safe on every thread.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

// The matrix as text in the library default code page. Without a format each printed line is one
// column of the stored matrix (the coefficients of one output component): "| %8.3f %8.3f %8.3f |\n"
// three times. A given format receives the same nine values in the same order.
OrvZString FormatMatrix3x3(const double* matrix, const char* format);

// The matrix at `point` (x, y) by inverse squared distance from `points` (count pairs) over
// `matrices` (count matrices). A point within 1e-10 (squared distance) of a matrix point gives that
// matrix (the first such). 0; -1 when count < 1; 0xFFFF when memory for the weights runs out.
int16_t InterpolateMatrix3x3(double* out, const double* point, const double* matrices, const double* points,
                             int32_t count);

// Rows (1 - 2a, a, a), (a, 1 - 2a, a), (a, a, 1 - 2a) with a = (1 - max(0, s)) / 3: every row sums
// to 1, so greys stay grey; 1 is the identity, 0 the mean of the components. 0.
int16_t MakeSaturationMatrix(double* out, double s);
