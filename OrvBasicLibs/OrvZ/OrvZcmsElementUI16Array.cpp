#include "OrvBasicLibs/OrvZ/OrvZcmsElementUI16Array.h"

uint32_t OrvZcmsProfile::OrvZcmsElementUI16Array::GetValue(uint32_t index) const {
  return m_pData != nullptr && index < m_ulCount ? OrvZcmsReadUInt16(m_pData + 8 + 2 * static_cast<size_t>(index)) : 0;
}

// Rows of four: a line break before values 0, 4, 8 ..., each value "%3d:%04X ".
bool OrvZcmsProfile::OrvZcmsElementUI16Array::Dump(OrvZString* text) {
  std::string own;
  OrvZcmsAppendFormat(&own, "%d elems", static_cast<int32_t>(m_ulCount));
  for (uint32_t i = 0; i < m_ulCount; ++i) {
    if (i % 4 == 0) own.append("\r\n");
    OrvZcmsAppendFormat(&own, "%3d:%04X ", static_cast<int32_t>(i), GetValue(i));
  }
  return DumpWith(text, own);
}
