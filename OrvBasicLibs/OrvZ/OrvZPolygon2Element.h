// One point of a polygon (OrvZPolygon2): a list element holding a pair of doubles.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListElement.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"

class OrvZPolygon2Element : public OrvZListElement {
 public:
  OrvZPolygon2Element() = default;
  explicit OrvZPolygon2Element(const _ORVZVECTOR2& point) : m_Point(point) {}
  ~OrvZPolygon2Element() override = default;

  _ORVZVECTOR2 m_Point{0.0, 0.0};
};
