// A rectangle turned about its own centre: the area of a rotated text box, image frame or mask.
// Its outline is the turned rectangle's four corners; at 0 and 180 degrees it covers the same
// pixels as the plain rectangle and says it has no outline, so the fillers take their fast path.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZArea.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"

class OrvZAreaRectRotate : public OrvZArea {
 public:
  OrvZAreaRectRotate() = default;
  // `degrees` turns counter-clockwise as seen on the image (y grows downwards).
  OrvZAreaRectRotate(const _ORVZRECTW& rect, double degrees) : OrvZArea(rect), m_dAngle(degrees) {}

  _ORVZRECTW GetBoundRect() const override;
  int32_t GetCrossPoints(double y, double* out, int32_t capacity) const override;
  bool HasOutline() const override;

  // The four corners in the order top-left, top-right, bottom-right, bottom-left of the unturned
  // rectangle.
  void GetCorners(_ORVZVECTOR2 corners[4]) const;

  double m_dAngle = 0.0;
};
