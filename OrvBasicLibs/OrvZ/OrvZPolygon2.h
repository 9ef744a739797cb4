// A polygon as a list of points (OrvZPolygon2Element), read by point count and index. The polygon
// owns its points: destroying it deletes every point whatever the list's delete-on-destroy flag
// says, since no one else can hold them.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZList.h"
#include "OrvBasicLibs/OrvZ/OrvZPolygon2Element.h"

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
};
