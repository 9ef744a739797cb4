// A polygon as a list of points (OrvZPolygon2Element), read by point count and index. The polygon
// owns its points: destroying it deletes every point whatever the list's delete-on-destroy flag
// says, since no one else can hold them.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZList.h"
#include "OrvBasicLibs/OrvZ/OrvZPolygon2Element.h"
#include "OrvBasicLibs/OrvZ/OrvZRect.h"

#include <cstdint>

class OrvZPolygon2 : public OrvZList {
 public:
  OrvZPolygon2() = default;
  ~OrvZPolygon2() override;

  // Appends a point: 0, or -1 when memory is short.
  int16_t AddPoint(const _ORVZVECTOR2& point);
  int32_t GetPointCount() const { return GetCount(); }
  // The point at `index`, or null outside 0 .. count - 1.
  const _ORVZVECTOR2* GetPoint(int32_t index);

  // The integer rectangle around the points: left and top floor(min + 1e-10), right and bottom
  // ceil(max - 1e-10), the last two one further with `inclusive`. -1 (and `out` untouched) without
  // points, else 0.
  int16_t GetBoundRect(_ORVZRECT* out, bool inclusive);
  // Where the closed outline crosses the horizontal line at `y`: x values sorted ascending, read
  // in (start, end) pairs of inside spans. An edge counts from its lower end up to but not
  // including its upper end, so a vertex on the line is met once by each edge pair and horizontal
  // edges are never met. Answers the number written, 0 for fewer than 3 points, or -1 (nothing
  // usable in `out`) when more than `capacity` values would be needed.
  int32_t GetCrossX(double y, double* out, int32_t capacity);
  // The same for the vertical line at `x` (y values).
  int32_t GetCrossY(double x, double* out, int32_t capacity);

  // The crossing rule above over a plain array of `count` points, for outlines that are not lists.
  static int32_t CrossPoints(const _ORVZVECTOR2* points, int32_t count, double at, bool vertical, double* out,
                             int32_t capacity);

 private:
  int32_t Cross(double at, bool vertical, double* out, int32_t capacity);
};
