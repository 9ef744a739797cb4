// The integer point of the drawing, outline and brush code: x and y, signed 32-bit. `_ORVZPOINT`
// is the plain 8-byte record that files, buffers and other records embed; `OrvZPoint` is the same
// record with constructors and equality, for code that makes points as values. A default point is
// (0, 0), so buffers of points start zeroed.
#pragma once

#include <cstdint>

struct _ORVZPOINT {
  int32_t x;
  int32_t y;
};

class OrvZPoint : public _ORVZPOINT {
 public:
  OrvZPoint() : _ORVZPOINT{0, 0} {}
  OrvZPoint(int32_t px, int32_t py) : _ORVZPOINT{px, py} {}
  // Not explicit: a record converts to the value wherever one is expected.
  OrvZPoint(const _ORVZPOINT& p) : _ORVZPOINT(p) {}

  bool operator==(const OrvZPoint& other) const { return x == other.x && y == other.y; }
};

static_assert(sizeof(OrvZPoint) == 8, "the record's layout is stored and embedded");
