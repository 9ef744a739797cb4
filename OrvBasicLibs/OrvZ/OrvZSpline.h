// Cubic spline through a sequence of points in the plane, parameterised by normalised chord length
// (t runs from 0 at the first point to 1 at the last, or at the closing point), so it can pass
// through points whose x values do not rise. Open splines have natural ends (no curvature at the
// first and last point); closed ones are periodic and return smoothly to the first point.
//
// Tone curves evaluate their spline form through it (GetYFromX), curve generators sample it, and
// drawing code walks it in small parameter steps (GetFirst/GetNext) or asks a closed outline for its
// bounding rectangle.
//
// All tables are n+1 doubles each, allocated in one heap block and reused while the point count
// stays the same, so rebuilding a curve's spline after an edit allocates nothing. A set-up that
// fails leaves the spline not built (mode 0): half-written tables are never evaluated.
//
// No lock: the owner serialises set-up and walks. Evaluation (Evaluate, GetAt, GetYFromX, GetKnot,
// GetBounds) only reads, so a built spline may be evaluated by several threads at once.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"
#include "OrvBasicLibs/OrvZ/OrvZRectW.h"

#include <cstdint>

class OrvZSpline {
 public:
  static constexpr int32_t MODE_NONE = 0;
  static constexpr int32_t MODE_OPEN = 1;
  static constexpr int32_t MODE_CLOSED = 2;

  OrvZSpline() = default;
  virtual ~OrvZSpline();
  OrvZSpline(const OrvZSpline&) = delete;
  OrvZSpline& operator=(const OrvZSpline&) = delete;

  // Frees the tables; the spline is empty and not built.
  void Free();
  // Tables for n points: false when n < 3 or memory is short (then empty); true at once when the
  // tables already have that size.
  bool Alloc(int32_t n);

  // Build an open or closed spline through the points. `step` is the walking step in units of chord
  // length (0: `count` walk positions decide it). The result is the number of walk positions, or 0
  // for a negative step or count, a step of 0 with a count below 3, fewer than 3 points, too few
  // sides of non-zero length (open 2, closed 3 counting the closing side) or zero total length.
  int32_t SetOpen(int32_t n, const double* xs, const double* ys, double step, int32_t count);
  int32_t SetOpen(const _ORVZVECTOR2* points, int32_t n, double step, int32_t count);
  int32_t SetClosed(const _ORVZVECTOR2* points, int32_t n, double step, int32_t count);

  // The point at parameter t (x = y = 0 when not built). Open splines extrapolate their end cubics
  // outside [0, 1] and give the slopes dx/dt, dy/dt when asked; closed splines wrap t into their
  // period and report slopes of 0.
  void Evaluate(double t, double* x, double* y, double* dxdt, double* dydt) const;
  // Evaluate for 0 <= t <= 1; false outside.
  bool GetAt(double t, double* x, double* y, double* dxdt, double* dydt) const;

  // The walk: GetFirst gives t = 0, each GetNext advances by the walk increment up to t = 1. False
  // when not built, and GetNext once the walk has reached 1.
  bool GetFirst(_ORVZVECTOR2* point, double* dxdt, double* dydt);
  bool GetNext(_ORVZVECTOR2* point, double* dxdt, double* dydt);
  bool GetNext(double* x, double* y, double* dxdt, double* dydt);

  // Parameter of point i, or -1.0 when i is outside 0..n-1.
  double GetKnot(int32_t i) const;

  // y at the given x on an open spline whose x values rise. False when x lies outside the points'
  // x range or no parameter is found; then, when both `a` and `b` are given, they receive two points
  // for a straight-line estimate (the end chord outside the range, the segment's points inside).
  bool GetYFromX(double x, double* y, double* dxdt, double* dydt, _ORVZVECTOR2* a, _ORVZVECTOR2* b) const;

  // Smallest rectangle holding a closed spline: its points and every turning point of x(t) and y(t)
  // inside a segment. Not meaningful for an open spline.
  _ORVZRECTW GetBounds() const;

  int32_t GetMode() const { return m_lMode; }
  int32_t GetCount() const { return m_lCount; }
  double GetLength() const { return m_dLength; }
  double GetDt() const { return m_dDt; }
  int32_t GetWalkCount() const { return m_lWalkCount; }

 private:
  int32_t Setup(int32_t n, const double* xs, const double* ys, const _ORVZVECTOR2* points, double step, int32_t count,
                bool closed);
  void NaturalTable(const double* p, double* z);
  void PeriodicTable(const double* p, double* z);
  // Segment i and offset e of parameter s; closed splines first wrap s into the period.
  int32_t Segment(double& s) const;
  static double Value(const double* p, const double* z, const double* t, int32_t i, double e, double* slope);

  int32_t m_lCount = 0;
  double* m_pH = nullptr;
  double* m_pD = nullptr;
  double* m_pW = nullptr;
  double* m_pT = nullptr;
  double* m_pZx = nullptr;
  double* m_pZy = nullptr;
  double* m_pX = nullptr;
  double* m_pY = nullptr;
  double m_dStep = 0.0;
  double m_dLength = 0.0;
  double m_dDt = 0.0;
  double m_dPosition = 0.0;
  int32_t m_lWalkCount = 0;
  int32_t m_lMode = MODE_NONE;
};
