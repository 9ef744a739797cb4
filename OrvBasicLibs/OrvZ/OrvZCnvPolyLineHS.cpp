#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLineHS.h"

#include "platform/Memory.h"

OrvZCnvPolyLineHS::~OrvZCnvPolyLineHS() { Free(); }

void OrvZCnvPolyLineHS::Free() {
  platform::HeapFree(m_pPoints);
  m_pPoints = nullptr;
  m_lCount = 0;
  m_lLastSegment.store(-1, std::memory_order_relaxed);
}

bool OrvZCnvPolyLineHS::Alloc(int32_t count) {
  Free();
  if (count <= 0) return true;
  m_pPoints = static_cast<OrvZCnvPolyLineHSPoint*>(
      platform::HeapAllocate(sizeof(OrvZCnvPolyLineHSPoint) * static_cast<size_t>(count)));
  if (m_pPoints == nullptr) return false;
  m_lCount = count;
  return true;
}

double OrvZCnvPolyLineHS::GetLinear(double x) const {
  const OrvZCnvPolyLineHSPoint* p = m_pPoints;
  if (p == nullptr || m_lCount < 2) return x;
  int32_t lo = 0;
  int32_t hi = m_lCount - 2;
  const int32_t hint = m_lLastSegment.load(std::memory_order_relaxed);
  int32_t d = hint;
  if (d < lo || d > hi) d = (m_lCount - 1) / 2;
  for (;;) {
    if (x < p[d].x) {
      if (d <= lo) break;
      hi = d - 1;
      d = (lo + hi) / 2;
    } else if (d < hi && x >= p[d + 1].x) {
      lo = d + 1;
      d = (lo + hi + 1) / 2;
    } else {
      break;
    }
  }
  if (d != hint) m_lLastSegment.store(d, std::memory_order_relaxed);
  return (x - p[d].x) * p[d].slope + p[d].y;
}
