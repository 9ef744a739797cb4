#include "OrvBasicLibs/OrvZ/OrvZPolygon2.h"

#include "OrvBasicLibs/OrvZ/OrvZRound.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

OrvZPolygon2::~OrvZPolygon2() { RemoveAll(); }

int16_t OrvZPolygon2::AddPoint(const _ORVZVECTOR2& point) {
  OrvZPolygon2Element* element = new (std::nothrow) OrvZPolygon2Element(point);
  if (element == nullptr) return -1;
  AddTail(element);
  return 0;
}

const _ORVZVECTOR2* OrvZPolygon2::GetPoint(int32_t index) {
  OrvZListElement* element = GetAt(index);
  return element != nullptr ? &static_cast<OrvZPolygon2Element*>(element)->m_Point : nullptr;
}

namespace {

const double kEpsilon = 1e-10;

}  // namespace

int16_t OrvZPolygon2::GetBoundRect(_ORVZRECT* out, bool inclusive) {
  const int32_t count = GetPointCount();
  if (count <= 0 || out == nullptr) return -1;
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  for (int32_t i = 0; i < count; ++i) {
    const _ORVZVECTOR2* p = GetPoint(i);
    minX = std::min(minX, p->x);
    minY = std::min(minY, p->y);
    maxX = std::max(maxX, p->x);
    maxY = std::max(maxY, p->y);
  }
  const int32_t extra = inclusive ? 1 : 0;
  out->left = OrvZFloorSaturated(minX + kEpsilon);
  out->top = OrvZFloorSaturated(minY + kEpsilon);
  out->right = OrvZFloorSaturated(std::ceil(maxX - kEpsilon)) + extra;
  out->bottom = OrvZFloorSaturated(std::ceil(maxY - kEpsilon)) + extra;
  return 0;
}

int32_t OrvZPolygon2::GetCrossX(double y, double* out, int32_t capacity) { return Cross(y, false, out, capacity); }

int32_t OrvZPolygon2::GetCrossY(double x, double* out, int32_t capacity) { return Cross(x, true, out, capacity); }

int32_t OrvZPolygon2::Cross(double at, bool vertical, double* out, int32_t capacity) {
  const int32_t count = GetPointCount();
  if (count < 3) return 0;
  std::vector<_ORVZVECTOR2> points;
  points.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) points.push_back(*GetPoint(i));
  return CrossPoints(points.data(), count, at, vertical, out, capacity);
}

int32_t OrvZPolygon2::CrossPoints(const _ORVZVECTOR2* points, int32_t count, double at, bool vertical, double* out,
                                  int32_t capacity) {
  if (count < 3) return 0;
  int32_t found = 0;
  for (int32_t i = 0; i < count; ++i) {
    const _ORVZVECTOR2& p = points[i];
    const _ORVZVECTOR2& q = points[(i + 1) % count];
    // Along = the coordinate of the line's direction, across = the one the line fixes.
    const double pa = vertical ? p.x : p.y, qa = vertical ? q.x : q.y;
    const double pb = vertical ? p.y : p.x, qb = vertical ? q.y : q.x;
    const bool crosses = (pa <= at && at < qa) || (qa <= at && at < pa);
    if (!crosses) continue;
    if (found >= capacity || out == nullptr) return -1;
    out[found++] = pb + (at - pa) * (qb - pb) / (qa - pa);
  }
  std::sort(out, out + found);
  return found;
}
