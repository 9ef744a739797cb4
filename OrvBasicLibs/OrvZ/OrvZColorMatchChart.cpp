// Colour matching from a sampled chart (declared in OrvZColorMatch.h). Everything that ends in the
// profile (matrix, white point, both non-linear conversions) is built in locals first, so that no
// failure, including one of the black curve, can leave the profile half fitted.
#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZColorChart.h"
#include "OrvBasicLibs/OrvZ/OrvZColorMatch.h"
#include "OrvBasicLibs/OrvZ/OrvZColorMatrix.h"
#include "OrvBasicLibs/OrvZ/OrvZColorNonlinear.h"
#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int16_t kFailed = -1;
constexpr int16_t kNoRecords = static_cast<int16_t>(0xFFFF);
constexpr double kEpsilon = 1e-10;

bool HasCurves(const OrvZColorNonlinear& n) {
  return n.m_Curve[0].PointCount > 1 || n.m_Curve[1].PointCount > 1 || n.m_Curve[2].PointCount > 1;
}

void SetEnv(OrvZColorNonlinear& n, double e0, double e1, double e2, double e3, double e4) {
  n.m_dEnv[0] = e0;
  n.m_dEnv[1] = e1;
  n.m_dEnv[2] = e2;
  n.m_dEnv[3] = e3;
  n.m_dEnv[4] = e4;
}

// The profile's own parameters, as it gives them to its first and second conversion.
void TakeProfileEnv(OrvZColorNonlinear& n, const OrvZColorProfile& profile) {
  SetEnv(n, profile.m_dNonlinearParams[0], profile.m_dMaxValue, profile.m_dNonlinearParams[1],
         profile.m_dNonlinearParams[2], profile.m_dNonlinearParams[3]);
}

bool IsAllZero(const double* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (values[i] != 0.0) return false;
  }
  return true;
}

}  // namespace

int16_t MatchChartColors(OrvZColorMatchParam* param, OrvZColorProfile* profile, OrvZColorChart* chart, bool useCurves,
                         double fullScale, double percentScale, bool blackCorrection, int32_t estimateType) {
  if (param == nullptr || profile == nullptr || chart == nullptr || param->ColorMatrix == nullptr) return kFailed;
  const int32_t n = chart->GetScanCount();
  if (n < 1) return kNoRecords;
  OrvZColorPatchScan* records = chart->Scans.m_pData;

  // Patch colours, split into neutral and coloured entries.
  OrvZBuffer<_ORVZCOLORMATRIX_COLORS> neutralBuffer;
  OrvZBuffer<_ORVZCOLORMATRIX_COLORS> colourBuffer;
  _ORVZCOLORMATRIX_COLORS* neutral = neutralBuffer.Create(n, true, 0);
  _ORVZCOLORMATRIX_COLORS* colour = colourBuffer.Create(n, true, 0);
  if (neutral == nullptr || colour == nullptr) return kFailed;
  int32_t neutralCount = 0;
  int32_t colourCount = 0;
  for (int32_t i = 0; i < n; ++i) {
    const OrvZColorPatchScan& record = records[i];
    double measured[3];
    if (record.GetEstimate(estimateType, measured) != 0 || record.Weight <= 0.0) continue;
    _ORVZCOLORMATRIX_COLORS& entry = record.Gray ? neutral[neutralCount++] : colour[colourCount++];
    for (int c = 0; c < 3; ++c) {
      entry.Source[c] = measured[c];
      entry.Target[c] = record.Color[c];
    }
    entry.Weight = record.Weight;
  }

  // White: from H, the brightest neutral patch but the brightest one N.
  int32_t white = 0;
  if (neutralCount > 0) {
    int32_t brightest = 0;
    for (int32_t i = 1; i < neutralCount; ++i) {
      if (neutral[i].Source[1] > neutral[brightest].Source[1]) brightest = i;
    }
    int32_t second = -1;
    for (int32_t i = 0; i < neutralCount; ++i) {
      if (i == brightest || !(neutral[i].Source[1] > 0.0)) continue;
      if (second < 0 || neutral[i].Source[1] > neutral[second].Source[1]) second = i;
    }
    white = second < 0 ? 0 : second;
  }
  double k = 1.0, gain0 = 1.0, gain2 = 1.0, offset = 0.0;
  const _ORVZCOLORMATRIX_COLORS* h = neutralCount > 0 ? &neutral[white] : nullptr;
  if (h != nullptr && h->Source[0] >= 1.0 && h->Source[1] >= 1.0 && h->Source[2] >= 1.0) {
    k = h->Target[1] / h->Source[1];
    gain0 = (h->Target[0] / h->Source[0]) / k;
    gain2 = (h->Target[2] / h->Source[2]) / k;
  }

  // Black: the map x -> k x - offset takes the darkest neutral patch onto its reference and keeps
  // the white patch's component 1 on its reference.
  if (blackCorrection && !useCurves && h != nullptr) {
    int32_t darkest = 0;
    for (int32_t i = 1; i < neutralCount; ++i) {
      if (neutral[i].Source[1] < neutral[darkest].Source[1]) darkest = i;
    }
    const _ORVZCOLORMATRIX_COLORS& d = neutral[darkest];
    const double y = (d.Target[0] + d.Target[1] + d.Target[2]) / 3.0;
    const double z = (gain0 * d.Source[0] + d.Source[1] + gain2 * d.Source[2]) / 3.0;
    // With the darkest patch as bright as the white one the map is undefined (0 / 0 or a
    // division by zero); the white balance then stands alone.
    if (std::fabs(z - h->Source[1]) > kEpsilon) {
      k = (y - h->Target[1]) / (z - h->Source[1]);
      offset = k * z - y;
    }
  }

  // The curves' own conversion T on the samples' scale.
  const double percent = percentScale > 0.0 ? percentScale : 100.0;
  OrvZColorNonlinear curves;
  SetEnv(curves, percent, fullScale, 1.0, 1.0, 1.0);
  if (useCurves && neutralCount >= 2) {
    OrvZBuffer<_ORVZVECTOR2> pointBuffer;
    _ORVZVECTOR2* points = pointBuffer.Create(neutralCount + 1, true, 0);
    if (points == nullptr) return kFailed;
    for (int c = 0; c < 3; ++c) {
      points[0].x = 0.0;
      points[0].y = 0.0;
      const double whiteRatio = h->Source[c] / h->Target[c];
      for (int32_t i = 0; i < neutralCount; ++i) {
        points[i + 1].x = neutral[i].Source[c] / fullScale;
        points[i + 1].y = neutral[i].Target[c] * whiteRatio / fullScale;
      }
      const int16_t status = curves.m_Curve[c].SetPoints(points, neutralCount + 1, true);
      if (status != 0) return status;
    }
  }

  // Coloured patches through T and the white and black adjustment.
  double matrix[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
  double error = 0.0;
  if (colourCount >= 1 && colourCount <= 2) return kFailed;
  if (colourCount >= 3) {
    for (int32_t i = 0; i < colourCount; ++i) {
      double* m = colour[i].Source;
      curves.Convert(m, m);
      m[0] = gain0 * k * m[0] - offset;
      m[1] = k * m[1] - offset;
      m[2] = gain2 * k * m[2] - offset;
    }
    for (int32_t i = 0; i < n; ++i) {
      double measured[3];
      if (records[i].GetEstimate(estimateType, measured) != 0) continue;
      curves.Convert(records[i].CorrectedColor, measured);
    }

    OrvZColorMatrix* fitter = param->ColorMatrix;
    if (fitter->Colors.Create(colourCount, true, 0) == nullptr) return kFailed;
    std::memcpy(fitter->Colors.m_pData, colour, sizeof(_ORVZCOLORMATRIX_COLORS) * static_cast<size_t>(colourCount));
    fitter->Solved = false;
    const double* whiteXYZ = chart->CIEReference && !IsAllZero(chart->WhitePoint, 3) ? chart->WhitePoint : nullptr;
    const double* reference = IsAllZero(&chart->ReferenceMatrix[0][0], 9) ? nullptr : &chart->ReferenceMatrix[0][0];
    const double* primaries = param->PrimariesSet ? param->Primaries : nullptr;
    const double* whiteXY = std::hypot(param->WhiteXY[0], param->WhiteXY[1]) <= kEpsilon ? nullptr : param->WhiteXY;
    const int16_t status = fitter->GetResultMatrix(matrix, &error, whiteXYZ, reference, primaries, whiteXY);
    if (status != 0) return status;
  }

  // The black curve, built before anything of the profile changes.
  OrvZColorNonlinear black;
  const bool useBlack = offset > 0.0 && std::fabs(offset) > kEpsilon;
  if (useBlack) {
    SetEnv(black, percent, fullScale, 1.0, 1.0, 1.0);
    const _ORVZVECTOR2 points[3] = {{0.0, 0.0}, {offset, 0.0}, {fullScale, fullScale}};
    const int16_t status = black.SetCurves(points, 3, points, 3, points, 3);
    if (status != 0) return status;
    TakeProfileEnv(black, *profile);
  }
  TakeProfileEnv(curves, *profile);

  // Everything together.
  if (colourCount >= 3) param->EstimateVal = error;
  std::memcpy(profile->m_dMatrix, matrix, sizeof matrix);
  profile->m_dWhitePoint[0] = k * gain0;
  profile->m_dWhitePoint[1] = k;
  profile->m_dWhitePoint[2] = k * gain2;
  profile->UpdateWhiteMatrix();
  profile->m_Nonlinear1 = curves;
  profile->m_bNonlinear1Used = HasCurves(profile->m_Nonlinear1);
  if (useBlack) {
    profile->m_Nonlinear2 = black;
    profile->m_bNonlinear2Used = HasCurves(profile->m_Nonlinear2);
  }
  profile->ClearConvertCache();
  return 0;
}
