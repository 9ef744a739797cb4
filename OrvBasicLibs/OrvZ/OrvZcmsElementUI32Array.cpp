#include "OrvBasicLibs/OrvZ/OrvZcmsElementUI32Array.h"

uint32_t OrvZcmsProfile::OrvZcmsElementUI32Array::GetValue(uint32_t index) const {
  return m_pData != nullptr && index < m_ulCount ? OrvZcmsReadUInt32(m_pData + 8 + 4 * static_cast<size_t>(index)) : 0;
}

// Rows of four: a line break before values 0, 4, 8 ..., each value "%3d:%08lX ".
bool OrvZcmsProfile::OrvZcmsElementUI32Array::Dump(OrvZString* text) {
  std::string own;
  OrvZcmsAppendFormat(&own, "%d elems", static_cast<int32_t>(m_ulCount));
  for (uint32_t i = 0; i < m_ulCount; ++i) {
    if (i % 4 == 0) own.append("\r\n");
    OrvZcmsAppendFormat(&own, "%3d:%08lX ", static_cast<int32_t>(i), static_cast<unsigned long>(GetValue(i)));
  }
  return DumpWith(text, own);
}
