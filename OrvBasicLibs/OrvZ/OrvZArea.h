// A region of the drawing plane that the scan-line fillers paint: they ask its bounding rectangle
// and, row by row, where a horizontal line enters and leaves it. The plain area is an axis-aligned
// rectangle of doubles, whose inside the fillers can write without asking row by row; areas with a
// general outline (rotated rectangles and others) say so and answer their crossings.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZRectW.h"

#include <cstdint>

class OrvZArea {
 public:
  OrvZArea() = default;
  explicit OrvZArea(const _ORVZRECTW& rect) : m_rect(rect) {}
  virtual ~OrvZArea() = default;

  // The rectangle around the area, in area coordinates.
  virtual _ORVZRECTW GetBoundRect() const;
  // The x values where the horizontal line at `y` enters and leaves the area, as (start, end)
  // pairs: the rectangle answers its left and right edge for top <= y < bottom and 0 elsewhere.
  // -1 (nothing usable in `out`) when more than `capacity` values would be needed.
  virtual int32_t GetCrossPoints(double y, double* out, int32_t capacity) const;
  // Whether the area is more than an axis-aligned rectangle.
  virtual bool HasOutline() const { return false; }

  _ORVZRECTW m_rect{0.0, 0.0, 0.0, 0.0};
};
