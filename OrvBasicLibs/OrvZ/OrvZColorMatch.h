// Colour matching from a photographed chart, and small operations on 3 x 3 colour matrices used
// around it: a text form for the chart calibration report, interpolation of a matrix at a point of
// a plane from matrices placed at other points (colour-matrix settings that vary over a plane), and
// the saturation matrix of the develop parameters.
//
// Matrices are nine doubles row by row, applied to row vectors (output j = sum over i of
// input i * M[i][j]). Everything here is stateless and safe on every thread.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

class OrvZColorChart;
class OrvZColorMatrix;
class OrvZColorProfile;

// The caller's settings of MatchChartColors.
struct OrvZColorMatchParam {
  OrvZColorMatrix* ColorMatrix;  // the fitter with its measure and weights; owned by the caller
  double EstimateVal;            // out: square root of the fitted matrix's weighted mean error
  double Primaries[6];           // working-space primaries x, y of components 0, 1, 2
  bool PrimariesSet;             // Primaries is valid (else sRGB)
  double WhiteXY[2];             // working-space white chromaticity; (0, 0) means none
};

// Fits a colour profile to a placed and sampled chart. Every record's colour is estimated by
// `estimateType` (OrvZColorPatchScan::GetEstimate); records without a usable estimate or with a
// weight <= 0 take no part. The neutral patches give the white balance (from the brightest but one,
// so that a clipped white does not set it), with `blackCorrection` (and no curves) a black offset,
// and with `useCurves` per-channel tone curves through the origin. The coloured patches, after the
// curves and the white and black adjustment, fit the matrix through param->ColorMatrix; without
// coloured patches the matrix is the identity. `fullScale` is the value range of the samples,
// `percentScale` the percentage parameter of the curves (100 when not positive).
//
// On success the profile's matrix, white point and first non-linear conversion (the tone curves)
// are replaced, and a positive black offset becomes the second non-linear conversion; every record
// with a usable estimate gets its curve-corrected colour as CorrectedColor (also when the fit then
// fails). 0; 0xffff for a chart without records; -1 for one or two usable coloured patches or
// short memory; or the failure of storing a curve or of the fit. On any failure the profile is
// exactly as it was: all of it is built aside and applied together at the end.
//
// A black offset is computed only when the darkest neutral patch and the white patch differ in
// brightness after the white balance; otherwise the offset map is undefined and none is applied.
int16_t MatchChartColors(OrvZColorMatchParam* param, OrvZColorProfile* profile, OrvZColorChart* chart, bool useCurves,
                         double fullScale, double percentScale, bool blackCorrection, int32_t estimateType);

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
