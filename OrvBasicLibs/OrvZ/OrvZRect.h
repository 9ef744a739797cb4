// The integer rectangle of the drawing, display and region code: left, top, right, bottom, right
// and bottom one past the last column and row inside. `_ORVZRECT` is the plain 16-byte record that
// files, element buffers and other records embed; `OrvZRect` is the same record with constructors,
// for code that makes rectangles as values.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZPoint.h"

#include <algorithm>
#include <cstdint>

struct _ORVZRECT {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

class OrvZRect : public _ORVZRECT {
 public:
  OrvZRect() : _ORVZRECT{0, 0, 0, 0} {}
  OrvZRect(int32_t l, int32_t t, int32_t r, int32_t b) : _ORVZRECT{l, t, r, b} {}
  // Not explicit: a record converts to the value wherever one is expected.
  OrvZRect(const _ORVZRECT& r) : _ORVZRECT(r) {}

  // No area: no column or no row inside.
  bool IsEmpty() const { return left >= right || top >= bottom; }

  bool operator==(const OrvZRect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
};

static_assert(sizeof(OrvZRect) == 16, "the record's layout is stored and embedded");

inline int32_t OrvZRectWidth(const _ORVZRECT& r) { return r.right - r.left; }
inline int32_t OrvZRectHeight(const _ORVZRECT& r) { return r.bottom - r.top; }
// True when the rectangle has no column or no row.
inline bool OrvZRectIsEmpty(const _ORVZRECT& r) { return OrvZRectWidth(r) <= 0 || OrvZRectHeight(r) <= 0; }
// The top-left corner into `out`; answers it.
inline _ORVZPOINT& OrvZRectGetTopLeft(const _ORVZRECT& r, _ORVZPOINT* out) {
  *out = {r.left, r.top};
  return *out;
}

// The intersection of a and b into `out` (which may be b). Rectangles that only touch count as
// overlapping, with an empty result: true when the intersection's width and height are both at
// least 0; otherwise `out` is zeroed and the answer is false.
inline bool OrvZRectGetOverlap(_ORVZRECT* out, const _ORVZRECT& a, const _ORVZRECT& b) {
  const _ORVZRECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
  if (r.right - r.left >= 0 && r.bottom - r.top >= 0) {
    *out = r;
    return true;
  }
  *out = {0, 0, 0, 0};
  return false;
}
