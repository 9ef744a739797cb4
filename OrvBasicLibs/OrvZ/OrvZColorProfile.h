// How one device's colour values relate to the working colour space: colour-matching matrix with
// its white point, up to four per-channel non-linear conversions, tone response (gamma, full-scale
// value, curve), an average-luminance tone curve, the direct conversion matrix and its inverse,
// clipping settings, and the 16-bit look-up tables built from all of these so that whole lines can
// be converted by table look-up and fixed-point arithmetic.
//
// Held by value (the metadata document and the colour chart carry one) and never shared between
// owners, so it has no base class and no virtual operations. Every change of a setting drops the
// tables (ClearConvertCache), under the profile's own lock; they are rebuilt on first use.
//
// Threads: configure a profile before sharing it. Once set up, any number of threads may convert
// lines through it at once: the first conversion builds the tables under the profile's lock (copying
// them from the process-wide table cache when another profile with the same settings built them),
// and every conversion after that only reads them, with no lock and no allocation. Changing a
// setting while other threads convert through the profile is a caller error; debug builds count the
// conversions in progress and report such a change as a failed check.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferINT16U.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferTypes.h"
#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "OrvBasicLibs/OrvZ/OrvZColorNonlinear.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"

#include <atomic>
#include <cstdint>

class OrvZColorProfileCacheElement;
class OrvZProgress;
struct _ORVZPIXEL48;

class OrvZColorProfile {
 public:
  // Settings at their defaults (see Reset); tables not built.
  OrvZColorProfile();
  // Setting by setting; the tables and the lock stay the target's own (tables rebuilt on use).
  OrvZColorProfile(const OrvZColorProfile& other);
  OrvZColorProfile& operator=(const OrvZColorProfile& other);
  ~OrvZColorProfile();

  // Back to the defaults: identity matrices, white point (1, 1, 1), no non-linear conversions,
  // exponent 1, gamma 1, full scale 255 with its inverse 1/255, clipping off, no tone curves,
  // non-linear parameters 100, 1, 1, 1, linear toe on; the tables are dropped.
  void Reset();

  // Tone response from the gamma, the full-scale value `maxValue` and a normalised curve (points
  // taken unsorted with both keys; null is the identity response); the inverse curve follows. p1,
  // p3, p4, p5 become the non-linear parameters and, with the full scale as parameter 2, those of
  // the first, second and fourth conversion. 0.
  int16_t SetToneResponse(double gamma, double maxValue, const OrvZCnvPolyLine* curve, double p1, double p3, double p4,
                          double p5);

  // Setters; each keeps the invariants (inverse full scale, effective exponent, inverse tone curve,
  // the Used flags) and drops the tables. Configure a profile before sharing it: changing one that
  // other threads convert through is a caller error.
  // The tone curve alone (null: the identity), with its inverse.
  int16_t SetToneCurve(const OrvZCnvPolyLine* curve);
  // A new full scale (when it differs by more than 1e-10 relative); the first, second and fourth
  // conversion always take the profile's full scale as parameter 2.
  int16_t SetMaxValue(double maxValue);
  // -1 for a null pointer.
  int16_t SetGamma(const double* gamma);
  // -1, nothing changed, for a null pointer, a negative value or not a number; within 1e-10 of 1 is
  // exactly 1 (exponent off).
  int16_t SetExponent(const double* exponent);
  // The matrix (null: kept), then a new Y scales X and Z of the white point, then Z = Y * Z/Y and
  // X = Y * X/Y; each argument may be null. The argument order is that of GetMatrix.
  int16_t SetMatrixAndWhite(const double matrix[3][3], const double* zOverY, const double* xOverY, const double* y);
  // The direct conversion matrix and its inverse; the missing one is computed from the other.
  // -10101, nothing changed, when that one is singular; both null: identity.
  int16_t SetMatrix(const double forward[3][3], const double inverse[3][3]);
  int16_t SetConvMatrix(const double matrix[3][3]);
  int16_t SetInvConvMatrix(const double matrix[3][3]);
  // The third conversion works on 0..1 (parameters 100, 1, 1, 1, 1), the fourth on the profile's
  // full scale and non-linear parameters; a flag is set when a curve has two or more points. Null
  // empties the curves (parameters kept) and clears the flag.
  int16_t SetNonlinear3(const OrvZColorNonlinear* conversion);
  int16_t SetNonlinear4(const OrvZColorNonlinear* conversion);
  // The average-luminance curve (on whatever number of points); null clears it and its flag.
  int16_t SetAvgToneCurve(const OrvZCnvPolyLine* curve);
  // Linear values whose encoding is `target`, per component by bisection over 0..m_dMaxValue (at
  // most 32 steps, stopping within |target * tolerance|; a negative tolerance means 1e-10); values
  // beyond the encodable range give 0 or m_dMaxValue.
  void InverseEncode(double out[3], const double target[3], double tolerance) const;

  // Linear values whose encoding is `target`, with the inverse of m_dInvConvMatrix then applied
  // (when that matrix is used): 0, or -10101 with `out` unchanged when that matrix is singular.
  int16_t InverseConvert(const double target[3], double out[3]) const;

  // Drops the direct tables (they are rebuilt on first use); the oversampled ones are rebuilt with
  // them.
  void ClearConvertCache();

  // --- tables ----------------------------------------------------------------------------------

  // Makes the tables match the settings: the cache key, then the direct tables (one entry per code
  // value 0..K, K = m_dMaxValue - 1e-10 rounded up and clamped to 0..65535), the 1024-scale
  // matrices and, with oversampling 16, the oversampled encode tables, the dither offsets and the
  // output table; copied from the profile table cache when another profile with the same key built
  // them. 0 when the tables are valid (already or now); 1 when `progress` asked to cancel; -1 when
  // memory ran out or the oversampling is neither 1 nor 16; or the failure of inverting the
  // average-luminance curve. Unless `quiet`, an average-luminance curve without oversampling is
  // reported as a failed check (the tables are built all the same). Runs under the profile's lock.
  int16_t MakeUpConvertCacheInternal(OrvZProgress* progress, bool quiet);
  // The building step below the key: the same as MakeUpConvertCacheInternal with the cache looked
  // up under `lookupKey` (a key whose two values are 0 never touches the cache: the tables are then
  // built from the settings every time). m_CacheKey is left as it is. Under the profile's lock.
  int16_t BuildTables(OrvZProgress* progress, bool quiet, const OrvZCacheManKey& lookupKey);
  // A 3x3 matrix applied to row vectors in fixed point, scale 1024: out[3i + k] is the coefficient
  // of input k in output i. The middle coefficient takes up the rounding, so the three of an output
  // sum to the rounded scaled column sum (grey stays grey when the columns sum to 1).
  static void MakeFixedMatrix(int32_t out[9], const double in[3][3]);

  // --- line conversions ------------------------------------------------------------------------
  // Each converts `count` pixels in place through the direct tables: decode, then (matrix switch)
  // the 1024-scale direct matrix with its results clamped to the table, then (output switch) the
  // first non-linear table. The tables are built first when needed; when they cannot be built the
  // pixels are left as they are and the build's status (non-zero) is the answer. 0 otherwise.

  // Three 16-bit components per pixel; the switches follow the settings: with the direct matrix,
  // the matrix and (when the first conversion is used) the output table; without it, the output
  // table alone when the first conversion is used, else decoding only.
  int16_t Convert(uint16_t* pixels, int32_t count);
  // Three 16-bit components per pixel, switches given.
  int16_t ConvertSwitched(uint16_t* pixels, int32_t count, bool matrix, bool output);
  int16_t ConvertPixels48(_ORVZPIXEL48* pixels, int32_t count, bool matrix, bool output);
  // Four bytes per pixel: bytes 0, 1, 2 are converted (each result the low byte of the table
  // value), byte 3 is left alone.
  int16_t ConvertPixels32(uint8_t* pixels, int32_t count, bool matrix, bool output);
  // The entry of the engine's front-end filter; the same as ConvertSwitched.
  int16_t ConvertLine48(uint16_t* pixels, int32_t count, bool matrix, bool output);

  // Key of everything that shapes the tables (the tables are made up to date first), with
  // `withOptions` the linear toe, oversampling, output maximum and dithering added: the key under
  // which the profile table cache files them, and which the profile's users key their own caches
  // with. The key is given also when the tables cannot be built; the answer is the build's status.
  int16_t GetCacheManKey(OrvZCacheManKey& key, bool withOptions);

  // m_dWhiteMatrix = m_dMatrix with row i times white point component i; m_bWhiteMatrixUsed when
  // that is not the identity (row-wise relative test, 1e-10). Called after every change of either.
  void UpdateWhiteMatrix();

  // The matrix and the white point as Z/Y, X/Y and Y; each output may be null. 0.
  int16_t GetMatrix(double matrix[3][3], double* zOverY, double* xOverY, double* y) const;
  // Copies of the profile's first and second non-linear conversions (curves and parameters), as a
  // fitted profile hands them to its users. 0, or -1 for a null profile or output.
  static int16_t GetNonlinear1(const OrvZColorProfile* profile, OrvZColorNonlinear* out);
  static int16_t GetNonlinear2(const OrvZColorProfile* profile, OrvZColorNonlinear* out);

  // Each setting back to its default, the tables dropped.
  void ResetMatrixAndWhite();
  void ResetNonlinear1();
  void ResetNonlinear2();
  void ResetNonlinear3();
  void ResetNonlinear4();
  void ResetExponent();
  void ResetAvgToneCurve();
  void ResetToneResponse();
  void ResetConvMatrix();
  void ResetInvConvMatrix();

  // Single-value conversions through the settings, without tables. DecodeValue: code values to
  // linear values (gamma with or without the linear toe, then the inverse tone curve), each clamped
  // to 0..m_dMaxValue. EncodeValue: linear values to code values (tone curve, clamp to 0..1, the
  // third conversion when used, the effective exponent, then always the fourth conversion, which is
  // the identity without curves). Each output component depends only on its own input.
  void DecodeValue(double out[3], const double in[3]) const;
  void EncodeValue(double out[3], const double in[3]) const;
  // x^g with a linear toe of the given slope: for g > 1 the larger of x / slope and x^g, for g < 1
  // the smaller of slope * x and x^g, x itself for g = 1 (within 1e-10) and x >= 0.
  static double PowerWithToe(double x, double g, double slope = 16.0);

  // A row-major 3x3 matrix counts as the identity when every row r_i lies within 1e-10 |r_i| of
  // identity row i.
  static bool IsIdentity(const double m[3][3]);

  // Hue-preserving highlight clipping of one pixel: negative channels become 0; when a channel runs
  // above `limit`, the largest becomes the limit and the other two move towards it keeping the ratio
  // of their distances to it, while the channel sum follows the share `spread` (1/256) of the
  // excess; `compression` (1/256, 256 = none) first pulls the channels above the limit towards it.
  // All channels above the limit give (limit, limit, limit). Integer arithmetic, truncating.
  static void ClipHighlight(int32_t& c0, int32_t& c1, int32_t& c2, int32_t limit, int32_t spread, int32_t compression);

  double m_dMatrix[3][3];       // colour-matching matrix, row-major
  double m_dWhitePoint[3];      // X, Y, Z
  bool m_bWhiteMatrixUsed;      // m_dWhiteMatrix differs from the identity
  double m_dWhiteMatrix[3][3];  // m_dMatrix with row i times white point component i
  bool m_bNonlinear1Used;
  OrvZColorNonlinear m_Nonlinear1;  // source of m_Nonlinear1Table
  bool m_bNonlinear2Used;
  OrvZColorNonlinear m_Nonlinear2;  // source of m_Nonlinear2Table
  bool m_bNonlinear3Used;
  OrvZColorNonlinear m_Nonlinear3;  // forward conversion, after the tone response
  bool m_bExponentUsed;             // m_dExponent differs from 1
  double m_dExponent;               // extra exponent of the encoding
  bool m_bNonlinear4Used;
  OrvZColorNonlinear m_Nonlinear4;  // applied last in the forward conversion
  bool m_bAvgToneCurveUsed;
  OrvZCnvPolyLine m_AvgToneCurve;  // average-luminance tone adjustment, on 0..1
  double m_dMaxValue;              // full-scale code value
  double m_dInvMaxValue;           // always 1 / m_dMaxValue
  double m_dGamma;                 // gamma of the encoding
  int32_t m_lClipParam1;           // highlight clipping spread weight (1/256); negative: no clipping
  int32_t m_lClipParam2;           // highlight clipping compression weight (1/256)
  int32_t m_lClipLimit;            // upper value limit of the clipping
  bool m_bClipUsed;                // soft colour clipping instead of the highlight clipping
  int32_t m_lClipWeight1;
  int32_t m_lClipWeight2;
  OrvZCnvPolyLine m_ToneResponse;         // normalised tone response, 0..1 to 0..1
  OrvZCnvPolyLine m_InverseToneResponse;  // its inverse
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
  std::atomic<bool> m_bTablesValid{false};  // the tables match the settings; set last by a build

  // Tables (unsigned 16-bit entries), built from the settings above and never copied.
  OrvZBufferINT16U m_DecodeTable;                // code value -> linear value
  OrvZBufferINT16U m_Nonlinear1Table[3];         // per component: value -> m_Nonlinear1 output
  int32_t m_lConvMatrixFixed[9];                 // m_dConvMatrix, scale 1024, 3i..3i+2 from column i
  int32_t m_lWhiteMatrixFixed[9];                // m_dWhiteMatrix in the same form
  OrvZBufferINT16U m_Nonlinear2Table[3];         // per component: value -> m_Nonlinear2 output
  int32_t m_lInvConvMatrixFixed[9];              // m_dInvConvMatrix in the same form
  OrvZBufferINT16U m_EncodeTable[3];             // per component: linear value -> code value
  OrvZBufferINT16U m_OversampledEncodeTable[3];  // the same with m_lOversampling entries per value
  int32_t m_lTableStep;
  int32_t m_lTableSubSteps;
  OrvZBufferINT16U m_OutputTable;      // oversampled code value -> output value
  OrvZBufferORVZPIXEL48 m_WorkPixels;  // work lines of the profile's users; emptied on copy
  OrvZSemaphoreX m_lock;               // guards building and clearing of the tables
  int32_t m_lDitherOffsets[3][4][4];   // per channel, the 4x4 ordered-dither offsets
  OrvZCacheManKey m_CacheKey;          // all settings that shape the tables
  // Conversions running through the profile now; kept by debug builds only, to report a setting
  // changed under running conversions.
  std::atomic<int32_t> m_lConversionsInProgress{0};

 private:
  void CopySettings(const OrvZColorProfile& other);
  // The direct conversion of one pixel's three components through valid tables.
  void ConvertOne(uint16_t& c0, uint16_t& c1, uint16_t& c2, bool matrix, bool output) const;
  // Builds the tables when needed; 0 when they are valid.
  int16_t EnsureTables();
  // The oversampled part of a build; `element` is the cache element at hand or null.
  int16_t BuildOversampled(OrvZProgress* progress, const OrvZCnvPolyLine& inverseAvg,
                           OrvZColorProfileCacheElement* element);
};
