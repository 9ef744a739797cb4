#include "OrvBasicLibs/OrvZ/OrvZcmsElementCrdInfo.h"

OrvZcmsProfile::OrvZcmsElementCrdInfo::OrvZcmsElementCrdInfo(uint8_t* data, uint32_t size) {
  if (data == nullptr || size < 28) return;
  TakeIf(true, data, size);
  // Walk from the product name's count at byte 8: each field is a count and that many bytes.
  uint64_t position = 8;
  for (int32_t k = 0; k < 5; ++k) {
    if (position + 4 > size) break;
    const uint64_t count = OrvZcmsReadUInt32(m_pData + position);
    if (position + 4 + count > size) break;
    m_pPositions[k] = k == 0 ? m_pData + 12 : m_pData + position;
    position += 4 + count;
  }
}
