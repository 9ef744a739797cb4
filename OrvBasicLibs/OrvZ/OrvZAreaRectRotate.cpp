#include "OrvBasicLibs/OrvZ/OrvZAreaRectRotate.h"

#include "OrvBasicLibs/OrvZ/OrvZPolygon2.h"

#include <algorithm>
#include <cmath>
#include <numbers>

bool OrvZAreaRectRotate::HasOutline() const {
  const double turn = std::fmod(std::fabs(m_dAngle), 360.0);
  return turn != 0.0 && turn != 180.0;
}

void OrvZAreaRectRotate::GetCorners(_ORVZVECTOR2 corners[4]) const {
  const double cx = (m_rect.left + m_rect.right) * 0.5;
  const double cy = (m_rect.top + m_rect.bottom) * 0.5;
  const _ORVZVECTOR2 plain[4] = {{m_rect.left, m_rect.top},
                                 {m_rect.right, m_rect.top},
                                 {m_rect.right, m_rect.bottom},
                                 {m_rect.left, m_rect.bottom}};
  if (!HasOutline()) {
    // Exact corners where the turn changes nothing (180 degrees maps the rectangle onto itself).
    std::copy(plain, plain + 4, corners);
    return;
  }
  const double radians = m_dAngle * std::numbers::pi / 180.0;
  double c = std::cos(radians), s = std::sin(radians);
  if (std::fmod(m_dAngle, 90.0) == 0.0) {
    // Quarter turns exactly: a cosine of 6e-17 would tilt the edges and scatter the crossings of a
    // scan line that runs along one.
    c = std::round(c);
    s = std::round(s);
  }
  for (int i = 0; i < 4; ++i) {
    const double dx = plain[i].x - cx, dy = plain[i].y - cy;
    // Counter-clockwise on screen, where y points down.
    corners[i] = {cx + dx * c + dy * s, cy - dx * s + dy * c};
  }
}

_ORVZRECTW OrvZAreaRectRotate::GetBoundRect() const {
  _ORVZVECTOR2 corners[4];
  GetCorners(corners);
  _ORVZRECTW bound{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const _ORVZVECTOR2& p : corners) {
    bound.left = std::min(bound.left, p.x);
    bound.top = std::min(bound.top, p.y);
    bound.right = std::max(bound.right, p.x);
    bound.bottom = std::max(bound.bottom, p.y);
  }
  return bound;
}

int32_t OrvZAreaRectRotate::GetCrossPoints(double y, double* out, int32_t capacity) const {
  if (!HasOutline()) return OrvZArea::GetCrossPoints(y, out, capacity);
  _ORVZVECTOR2 corners[4];
  GetCorners(corners);
  return OrvZPolygon2::CrossPoints(corners, 4, y, false, out, capacity);
}
