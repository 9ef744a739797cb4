// The tone curve of the whole system: a function of one variable held as (x, y) points sorted by x,
// evaluated by straight lines (GetLinear) or on a parametric cubic spline through the points
// (GetSpline). Develop stages, colour profiles, non-linear tables, RAW inputs and curve editors all
// map values through it.
//
// Besides its points a curve carries two cache keys: ContentKey names the recipe that built it (a
// generator, an inversion, a composition with their parameters) and is set only by operations that
// go through the process-wide curve cache (OrvZCnvPolyLineCache); PointsKey is computed from the
// coordinates on demand. Other caches key their tables by either (OrvZCacheManKey::AddCnvPolyLine).
// Every store of points clears both keys, the segment hint and the spline.
//
// Why it is shaped as it is:
// - Up to 16 points live inside the object, so hand-edited curves and two-point lines need no heap
//   memory; larger curves hold one heap array of exactly their point count.
// - Curves are evaluated per pixel from many threads at once. GetLinear allocates nothing and its
//   only write is the segment hint, a relaxed atomic: any valid hint leads to the same segment, so
//   concurrent evaluations never change one another's results. The hint makes rising or repeated x
//   nearly constant-time.
// - The spline is built on the first GetSpline after a change, without a lock: a curve is not
//   spline-evaluated from several threads before its spline exists.
// - The curve has no lock of its own (the one of its OrvZObjContents base serves the cache); its
//   owner serialises changes.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"
#include "OrvBasicLibs/OrvZ/OrvZSpline.h"

#include <atomic>
#include <cstdint>

class OrvZIniFileIO;
class OrvZIniFileIOSection;

class OrvZCnvPolyLine : public OrvZObjContents {
 public:
  static constexpr int32_t INLINE_POINT_COUNT = 16;
  // Samples of a generated curve when no count is given.
  static constexpr int32_t DEFAULT_SAMPLE_COUNT = 1024;
  // Status of a degenerate parameter combination.
  static constexpr int16_t STATUS_DEGENERATE = -10101;

  // Key codes of the recipes that go through the curve cache.
  static constexpr uint32_t KEY_CONTRAST = 1;
  static constexpr uint32_t KEY_REC709 = 2;
  static constexpr uint32_t KEY_LSTAR = 3;
  static constexpr uint32_t KEY_GAMMA = 4;
  static constexpr uint32_t KEY_NONLINEAR = 5;
  static constexpr uint32_t KEY_SRGB = 6;
  static constexpr uint32_t KEY_INVERSE = 100;
  static constexpr uint32_t KEY_SIMPLIFY = 101;
  static constexpr uint32_t KEY_SMOOTH = 102;
  static constexpr uint32_t KEY_COMPOSE = 200;
  static constexpr uint32_t KEY_COMPOSE_GAIN = 201;

  // An empty curve without keys.
  OrvZCnvPolyLine();
  // The source's points (stored without sorting) and both keys; not the spline. A source with a
  // single point, which SetPoints refuses, gives an empty copy without keys.
  OrvZCnvPolyLine(const OrvZCnvPolyLine& other);
  OrvZCnvPolyLine& operator=(const OrvZCnvPolyLine& other);
  ~OrvZCnvPolyLine() override;

  // --- the virtual operations, in this order ------------------------------------------------

  // A copy of the points key, computed first when there is none: every point's x, then its y, with
  // OrvZCacheManKey::AddDouble. An empty curve has no key. Computing writes PointsKey, so it is not
  // called from several threads at once on one curve.
  virtual OrvZCacheManKey GetCacheKeys() const;
  // Stores count points (sorted by x when asked, see SetPointsInternal). A negative count or a
  // single point: -1, nothing changes.
  virtual int16_t SetPoints(const _ORVZVECTOR2* points, int32_t count, bool sort);
  // SetPoints(none, 0): the curve becomes empty.
  virtual int16_t Clear();

  // --- points and evaluation ------------------------------------------------------------------

  // The store under SetPoints; it also accepts one point. A negative count clears both keys and
  // gives -1. With sort, points out of order are sorted by x (quick sort from 16 points on, else an
  // exchange sort that never swaps equal x). Then the runs of equal x at the ends are settled: the
  // points after the first that share its x take the lowest y of the run (the first keeps its own),
  // those before the last that share its x the highest (the last keeps its own). -1 when memory is
  // short (the curve unchanged). Clears the hint, the spline and both keys.
  int16_t SetPointsInternal(const _ORVZVECTOR2* points, int32_t count, bool sort);

  // Sort order for the quick sort: 1 when p.x > q.x, else -1.
  static int ComparePointX(const void* p, const void* q);

  // y at x on the straight lines between the points; outside the points the end segments are
  // extrapolated. With clamp, x outside the points gives the end y as it is, and any other result
  // is clamped to 0..1. A curve with fewer than two points returns x.
  double GetLinear(const double& x, bool clamp) const;
  // y at x on the spline through the points (built with step 0.01 on first use; `step` is
  // accepted for callers and has no effect). Outside the points the spline's end chords continue
  // it. Fewer than two points: x. While no spline can be built (fewer than three distinct points):
  // 0. With clamp, x outside the points gives the end y, and the result is clamped to 0..1.
  double GetSpline(const double& x, double step, bool clamp);

  // Same count, every point within a relative 1e-10 of the other's (measured from this curve's
  // point, so a point at the origin must match exactly).
  bool IsEqual(const OrvZCnvPolyLine& other) const;
  // Strictly rising, or never rising (true for fewer than two points).
  bool IsMonotone() const;

  // True when a key is set (not both words 0).
  static bool HasKey(const OrvZCacheManKey& key) { return key.m_key1.m_ulKey != 0 || key.m_key2.m_ulKey != 0; }

  // --- derived curves ---------------------------------------------------------------------------

  // Every point of the source scaled (x by fx, y by fy); with fx <= 0 in reverse order.
  int16_t SetScaled(const OrvZCnvPolyLine& source, double fx, double fy);
  // Every y replaced by 1 / ((1 / y - 1) * k + 1).
  int16_t SetOddsScaled(const OrvZCnvPolyLine& source, double k);
  // x and y of every source point swapped, then sorted (cached by the source's content key).
  int16_t SetInverse(const OrvZCnvPolyLine& source);
  // Removes points within `tolerance` of the line between the points kept around them; the first
  // two and last two points always stay. Needs at least 5 points and a positive tolerance.
  int16_t Simplify(double tolerance);
  // A moving average over `window`, sampled every `step`, then simplified.
  int16_t Smooth(double window, double step, double tolerance);

  // --- composition ------------------------------------------------------------------------------

  // p(x) = this(s(x)): s first. Its points are the break points of s and the preimages of this
  // curve's break points, so straight-line evaluation equals the chain. Empty when s cannot be
  // inverted.
  OrvZCnvPolyLine Compose(const OrvZCnvPolyLine& s) const;
  // result = the gain curve that applies b, then a (gain g at x maps x to x * (1 + g)). -1 for a
  // missing result, or when the composed curve does not start at x = 0 or has fewer than 2 points.
  static int16_t ComposeGain(OrvZCnvPolyLine* result, const OrvZCnvPolyLine& a, const OrvZCnvPolyLine& b);
  // destination = a^-1(b(x)).
  static int16_t SetComposedWithInverse(OrvZCnvPolyLine* destination, const OrvZCnvPolyLine& b,
                                        const OrvZCnvPolyLine& a);

  // --- generators -------------------------------------------------------------------------------
  // A count below 1 means DEFAULT_SAMPLE_COUNT samples followed by simplification (tolerance
  // maximum * 0.0001); m scales both axes (the L* curve only its input). -1 below the minimum count
  // (4 for contrast, 16 for the others). The formula generators go through the curve cache.

  int16_t MakeUpContrastCurve(int32_t n, double exponent, double pivot, double maximum);
  int16_t MakeUpGammaCurve(int32_t n, double exponent, double toeSlope, double maximum);
  int16_t MakeUpRec709Gamma(int32_t n, double maximum);
  int16_t MakeUpLstarCurve(int32_t n, double maximum);
  int16_t MakeUpSRGBGamma(int32_t n, double maximum);
  // Highlight compression of inputs 0..s*m onto 0..m above the knee. The knee factor and position
  // are reported when asked; with a count below 16 only they are: 1 when one was asked, else -1.
  int16_t MakeUpNonlinearCurve(int32_t n, double strength, double* kneeFactor, double* kneePosition, double maximum);
  // (0, 0) and (1, k).
  int16_t SetSlope(double k);
  // n samples over 0..m of an open spline through c control points; no cache, no key.
  int16_t MakeUpFromSpline(int32_t n, const double* xs, const double* ys, int32_t c, double maximum);

  // --- composite tone curves ------------------------------------------------------------------

  // contrast(gamma(x)), the gamma curve with exponent 1/gamma; the contrast curve alone for gamma 1.
  int16_t MakeUpContrastGammaCurve(int32_t n, double gamma, double exponent, double pivot, double toeSlope,
                                   double maximum);
  int16_t MakeUpContrastGamma22Curve(double gammaFactor, double exponent, double pivot);
  int16_t MakeUpContrastGammaSRGBCurve(double gammaFactor, double exponent, double pivot);
  int16_t MakeUpInverseContrastGammaSRGBCurve(double gammaFactor, double exponent, double pivot);
  // A(B^-1(x)) for the contrast-gamma descriptions A = (g1, p1, gamma1) and B = (g2, p2, gamma2);
  // empty when the two are equal.
  int16_t MakeUpContrastGammaRemap(const double& exponent1, const double& pivot1, const double& gamma1,
                                   double exponent2, double pivot2, double gamma2);

  // --- ini sections -----------------------------------------------------------------------------
  // A curve is two keys of a section: the point count ("%d") and the flat list x0,y0,x1,y1,...
  // ("%.15g" each). A count of 0 is an empty curve: writing one removes the points key, reading one
  // empties the curve.

  static int16_t ReadIni(OrvZCnvPolyLine* curve, OrvZIniFileIO* file, const char* section, const char* countKey,
                         const char* pointsKey);
  static int16_t ReadIniSection(OrvZCnvPolyLine* curve, const OrvZIniFileIOSection* section, const char* countKey,
                                const char* pointsKey);
  static int16_t WriteIni(const OrvZCnvPolyLine* curve, OrvZIniFileIO* file, const char* section, const char* countKey,
                          const char* pointsKey);
  static int16_t WriteIniSection(const OrvZCnvPolyLine* curve, OrvZIniFileIOSection* section, const char* countKey,
                                 const char* pointsKey);

  // --- members --------------------------------------------------------------------------------

  int32_t PointCount = 0;
  _ORVZVECTOR2* Points = nullptr;  // InlinePoints, a heap array of PointCount points, or null
  _ORVZVECTOR2 InlinePoints[INLINE_POINT_COUNT];
  mutable std::atomic<int32_t> LastSegment{-1};
  bool SplineBuilt = false;
  OrvZSpline Spline;
  mutable OrvZCacheManKey PointsKey;
  OrvZCacheManKey ContentKey;

 private:
  void FreeHeapPoints();
  void ResetDerivedState();
  // The generators' shared steps: key, cache, work array, store, simplification.
  template <class Fill>
  int16_t Generate(int32_t n, int32_t minimum, const double* keyDoubles, int32_t keyDoubleCount, uint32_t code,
                   double maximum, Fill fill);
};
