#include "OrvBasicLibs/OrvZ/OrvZArea.h"

_ORVZRECTW OrvZArea::GetBoundRect() const { return m_rect; }

int32_t OrvZArea::GetCrossPoints(double y, double* out, int32_t capacity) const {
  if (!(m_rect.top <= y && y < m_rect.bottom) || m_rect.left >= m_rect.right) return 0;
  if (capacity < 2 || out == nullptr) return -1;
  out[0] = m_rect.left;
  out[1] = m_rect.right;
  return 2;
}
