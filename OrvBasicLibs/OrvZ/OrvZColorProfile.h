// How one device's colour values relate to the working colour space: colour-matching matrix with
// its white point, tone response (gamma, full-scale value, curve), the encoding exponent and the
// parameters of the non-linear conversions, and the validity of the conversion tables built from
// them.
//
// Held by value (the metadata document carries one for the file it describes) and never shared,
// so it has no base class and no virtual operations. Only the settings are kept here so far; the
// curve, non-linear conversion and table members join when the conversions that use them are
// built. Every change of a setting marks the tables for rebuilding (m_bTablesValid = false), under
// the profile's own lock.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

#include <cstdint>

class OrvZCnvPolyLine;

class OrvZColorProfile {
 public:
  // Settings at their defaults (see Reset); tables not built.
  OrvZColorProfile();
  // Setting by setting; the tables and the lock stay the target's own (tables rebuilt on use).
  OrvZColorProfile(const OrvZColorProfile& other);
  OrvZColorProfile& operator=(const OrvZColorProfile& other);
  ~OrvZColorProfile();

  // Back to the defaults: identity matrices, white point (1, 1, 1), exponent 1, gamma 1, full
  // scale 255 with its inverse 1/255, clipping off, no tone curve, non-linear parameters 100, 1, 1,
  // 1, linear toe on; the tables are marked for rebuilding.
  void Reset();

  // Tone response from the gamma and the full-scale value `maxValue`; p1, p3, p4, p5 become the
  // non-linear parameters. No curve is the identity response. A curve cannot be taken yet (the
  // curve type does not exist in the library): a non-null curve answers -1 and changes nothing.
  // 0 on success.
  int16_t SetToneResponse(double gamma, double maxValue, const OrvZCnvPolyLine* curve, double p1, double p3, double p4,
                          double p5);

  // Drops the built tables (they are rebuilt on first use).
  void ClearConvertCache();

  double m_dMatrix[3][3];       // colour-matching matrix, row-major
  double m_dWhitePoint[3];      // X, Y, Z
  bool m_bWhiteMatrixUsed;      // m_dWhiteMatrix differs from the identity
  double m_dWhiteMatrix[3][3];  // m_dMatrix with row i times white point component i
  bool m_bExponentUsed;         // m_dExponent differs from 1
  double m_dExponent;           // extra exponent of the encoding
  double m_dMaxValue;           // full-scale code value
  double m_dInvMaxValue;        // always 1 / m_dMaxValue
  double m_dGamma;              // gamma of the encoding
  int32_t m_lClipParam1;        // highlight clipping spread weight (1/256); negative: no clipping
  int32_t m_lClipParam2;        // highlight clipping compression weight (1/256)
  int32_t m_lClipLimit;         // upper value limit of the clipping
  bool m_bClipUsed;             // soft colour clipping instead of the highlight clipping
  int32_t m_lClipWeight1;
  int32_t m_lClipWeight2;
  bool m_bConvMatrixUsed;
  double m_dConvMatrix[3][3];  // matrix of the direct conversion
  bool m_bInvConvMatrixUsed;
  double m_dInvConvMatrix[3][3];  // inverse of m_dConvMatrix
  double m_dNonlinearParams[4];   // parameters 1, 3, 4, 5 of the non-linear conversions
  bool m_bLinearToe;              // encoding power with a linear toe
  int32_t m_lOversampling;        // 1 or 16 sub-steps per code value
  int32_t m_lOutputMax;           // full-scale output; below 1: m_dMaxValue
  double m_dEffectiveExponent;    // always m_dExponent / m_dGamma
  bool m_bDither;
  bool m_bTablesValid;    // the tables match the settings
  OrvZSemaphoreX m_lock;  // guards building and clearing of the tables

 private:
  void CopySettings(const OrvZColorProfile& other);
};
