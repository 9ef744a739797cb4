#include "OrvBasicLibs/OrvZ/OrvZMaskStamp.h"

#include "OrvBasicLibs/OrvZ/OrvZCoverage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Row y of a map when it holds at least `width` bytes, else null.
const uint8_t* Row(const OrvZBuffer2D<uint8_t>* map, int32_t y, int32_t width) {
  if (y < 0 || y >= map->m_lHeight || y >= map->m_rows.m_lCount) return nullptr;
  const OrvZBuffer<uint8_t>& row = map->m_rows.m_pData[y];
  return row.m_pData != nullptr && row.m_lCount >= width ? row.m_pData : nullptr;
}

}  // namespace

int16_t OrvZMaskStamp(const _ORVZPOINT& centre, const OrvZBuffer2D<uint8_t>* stamp, OrvZBuffer2D<uint8_t>* dest,
                      double scale, bool erase) {
  if (stamp == nullptr || dest == nullptr || stamp->m_rows.m_pData == nullptr || dest->m_rows.m_pData == nullptr ||
      stamp->m_lHeight <= 0 || dest->m_lHeight <= 0 || !(scale > 0.0))
    return -1;
  const int64_t left = static_cast<int64_t>(centre.x) - std::abs(static_cast<int64_t>(stamp->m_lWidth)) / 2;
  const int64_t top = static_cast<int64_t>(centre.y) - std::abs(static_cast<int64_t>(stamp->m_lHeight)) / 2;
  const int64_t right = left + stamp->m_lWidth, bottom = top + stamp->m_lHeight;
  if (left >= right || top >= bottom) return 0;
  const int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(right, dest->m_lWidth);
  const int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(bottom, dest->m_lHeight);
  if (x0 >= x1 || y0 >= y1) return 0;
  const int32_t width = static_cast<int32_t>(x1 - x0);
  OrvZBuffer<uint8_t> buffer;
  if (buffer.Create(width) == nullptr) return -1;
  for (int64_t y = y0; y < y1; ++y) {
    uint8_t* target = const_cast<uint8_t*>(Row(dest, static_cast<int32_t>(y), static_cast<int32_t>(x1)));
    const uint8_t* source = Row(stamp, static_cast<int32_t>(y - top), static_cast<int32_t>(x1 - left));
    if (target == nullptr || source == nullptr) return -1;
    std::memcpy(buffer.m_pData, target + x0, static_cast<size_t>(width));
    for (int32_t i = 0; i < width; ++i) {
      const uint8_t t = source[x0 - left + i];
      uint8_t& d = buffer.m_pData[i];
      if (t == 0 || (!erase && d == 255) || (erase && d == 0)) continue;
      d = OrvZCoverage::Combine(d, t, scale, erase);
    }
    std::memcpy(target + x0, buffer.m_pData, static_cast<size_t>(width));
  }
  return 0;
}
