#include "OrvBasicLibs/OrvZ/OrvZLineSegment.h"

#include <cmath>

namespace {

double PointDistance(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

}  // namespace

double OrvZLineSegment::GetDistance(double x, double y, _ORVZVECTOR2* nearest, double* overshoot) {
  if (endMode != kEndsMatter && endMode != kInfiniteLine) return 2147483647.0;
  const double dx = x0 - x1;
  const double dy = y0 - y1;
  // A segment shorter than the precision of its own coordinates has no direction.
  if ((x0 * x0 + y0 * y0) * 1e-20 >= dx * dx + dy * dy) {
    if (nearest != nullptr) *nearest = {x0, y0};
    if (overshoot != nullptr) *overshoot = 0.0;
    return PointDistance(x, y, x0, y0);
  }
  const bool vertical = x0 == x1;
  const bool horizontal = !vertical && slope == 0.0;
  if (!vertical && norm == 0.0) norm = std::sqrt(slope * slope + 1.0);
  if (!vertical && !horizontal && normalSlope == 0.0) normalSlope = -1.0 / slope;

  double lineDistance = 0.0;
  double fx = 0.0;
  double fy = 0.0;
  if (vertical) {
    lineDistance = std::fabs(x - x0);
    fx = x0;
    fy = y;
  } else {
    lineDistance = std::fabs(y - slope * x - intercept) / norm;
    if (horizontal) {
      fx = x;
      fy = y0;
    } else {
      const double c = y - normalSlope * x;
      fx = (c - intercept) / (slope - normalSlope);
      fy = slope * fx + intercept;
    }
  }

  if (endMode == kInfiniteLine) {
    if (nearest != nullptr) *nearest = {fx, fy};
    if (overshoot != nullptr) *overshoot = 0.0;
    return lineDistance;
  }

  // Position of the foot along the segment, measured on x (on y for a vertical segment).
  const double foot = vertical ? fy : fx;
  const double start = vertical ? y0 : x0;
  const double end = vertical ? y1 : x1;
  const double low = start < end ? start : end;
  const double high = start < end ? end : start;
  if (foot >= low && foot <= high) {
    if (nearest != nullptr) *nearest = {fx, fy};
    if (overshoot != nullptr) *overshoot = 0.0;
    return lineDistance;
  }
  // Beyond the end that lies on the foot's side.
  const bool beyondStart = start < end ? foot < start : foot > start;
  const double ex = beyondStart ? x0 : x1;
  const double ey = beyondStart ? y0 : y1;
  if (nearest != nullptr) *nearest = {ex, ey};
  if (overshoot != nullptr) {
    if (vertical)
      *overshoot = std::fabs(ey - fy);
    else if (horizontal)
      *overshoot = std::fabs(ex - fx);
    else
      *overshoot = std::fabs(ex - fx) * norm;
  }
  return PointDistance(x, y, ex, ey);
}
