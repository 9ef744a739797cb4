// Moves a point by a set of control-point pairs: each source point goes exactly to its
// destination, and any other point p by the linear map L (about Origin) that best carries the
// sources to their destinations with the control points near p counting most: L minimises
// sum of w_i^2 |L s_i - d_i|^2 with w_i = Weight(p, s_i) = 1 / |p - s_i|^2. L changes with p, so the
// mapping is smooth but not linear.
//
// Point is a type of Dimensions doubles read with operator[]. Transform only reads the control
// points and allocates its own temporaries, so several threads may transform with one object once
// SetPoints has finished.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZMatrixN.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>

template <class Point, int Dimensions>
class OrvZMeshTransformBase : public OrvZObjContents {
 public:
  static constexpr double COINCIDENT_WEIGHT = 1e10;

  OrvZMeshTransformBase() = default;
  ~OrvZMeshTransformBase() override = default;
  OrvZMeshTransformBase(const OrvZMeshTransformBase&) = delete;
  OrvZMeshTransformBase& operator=(const OrvZMeshTransformBase&) = delete;

  // n = 0 empties the transform (Origin back to 0). 1 or 2 points, a negative count or a missing
  // array: 0xffff and nothing changes. Otherwise the pairs are stored relative to `origin`.
  int16_t SetPoints(const Point& origin, const Point* sources, const Point* destinations, int32_t n) {
    if (n == 0) {
      Sources.Alloc(0, true);
      Destinations.Alloc(0, true);
      Origin = Point();
      return 0;
    }
    if (n < 3 || sources == nullptr || destinations == nullptr) return static_cast<int16_t>(0xffff);
    OrvZBuffer<Point> newSources;
    OrvZBuffer<Point> newDestinations;
    if (newSources.Alloc(n, true) == nullptr || newDestinations.Alloc(n, true) == nullptr) {
      return static_cast<int16_t>(0xffff);
    }
    for (int32_t i = 0; i < n; ++i) {
      for (int k = 0; k < Dimensions; ++k) {
        newSources.m_pData[i][k] = sources[i][k] - origin[k];
        newDestinations.m_pData[i][k] = destinations[i][k] - origin[k];
      }
    }
    Sources = newSources;
    Destinations = newDestinations;
    if (Sources.m_lCount != n || Destinations.m_lCount != n) return static_cast<int16_t>(0xffff);
    Origin = origin;
    return 0;
  }

  // Fewer than three control points: out = in. 0xffff when storage runs short, the status of the
  // least-squares solution (-1 or -10101, for instance when every source lies in one plane through
  // Origin) otherwise; out is written only on success.
  int16_t Transform(const Point& in, Point& out) const {
    const int32_t n = Sources.m_lCount;
    if (n < 3) {
      out = in;
      return 0;
    }
    OrvZBuffer<double> weights;
    if (weights.Alloc(n, true) == nullptr || Sources.m_pData == nullptr || Destinations.m_pData == nullptr ||
        Destinations.m_lCount != n) {
      return static_cast<int16_t>(0xffff);
    }
    Point p;
    for (int k = 0; k < Dimensions; ++k) p[k] = in[k] - Origin[k];
    for (int32_t i = 0; i < n; ++i) {
      weights.m_pData[i] = Weight(p, Sources.m_pData[i]);
      if (weights.m_pData[i] >= COINCIDENT_WEIGHT) {
        for (int k = 0; k < Dimensions; ++k) out[k] = Destinations.m_pData[i][k] + Origin[k];
        return 0;
      }
    }
    OrvZMatrixN a;
    if (a.SetSize(n, Dimensions) != 0) return static_cast<int16_t>(0xffff);
    for (int32_t i = 0; i < n; ++i) {
      for (int k = 0; k < Dimensions; ++k) a.RowData[i].Data[k] = weights.m_pData[i] * Sources.m_pData[i][k];
    }
    OrvZMatrixN q;
    const int16_t status = a.PseudoInverse(q);
    if (status != 0) return status;
    if (q.Rows != Dimensions || q.Columns() != n) return static_cast<int16_t>(0xffff);
    double result[Dimensions] = {};
    for (int32_t i = 0; i < n; ++i) {
      double c = 0.0;
      for (int k = 0; k < Dimensions; ++k) c += q.RowData[k].Data[i] * p[k];
      const double factor = c * weights.m_pData[i];
      for (int k = 0; k < Dimensions; ++k) result[k] += factor * Destinations.m_pData[i][k];
    }
    for (int k = 0; k < Dimensions; ++k) out[k] = result[k] + Origin[k];
    return 0;
  }

  // 1 / |p - s|^2, or COINCIDENT_WEIGHT when the two are within 1e-10 (squared) of each other.
  virtual double Weight(const Point& p, const Point& s) const {
    double q = 0.0;
    for (int k = 0; k < Dimensions; ++k) q += (p[k] - s[k]) * (p[k] - s[k]);
    if (q <= 1e-10) return COINCIDENT_WEIGHT;
    return 1.0 / q;
  }

  Point Origin{};
  OrvZBuffer<Point> Sources;       // source points minus Origin
  OrvZBuffer<Point> Destinations;  // destination points minus Origin
};
