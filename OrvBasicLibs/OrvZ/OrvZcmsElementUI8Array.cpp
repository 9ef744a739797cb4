#include "OrvBasicLibs/OrvZ/OrvZcmsElementUI8Array.h"

uint32_t OrvZcmsProfile::OrvZcmsElementUI8Array::GetValue(uint32_t index) const {
  return m_pData != nullptr && index < m_ulCount ? m_pData[8 + static_cast<size_t>(index)] : 0;
}

// Rows of sixteen, each headed "\r\n%08lX :" with the index of its first value; values " %02X".
bool OrvZcmsProfile::OrvZcmsElementUI8Array::Dump(OrvZString* text) {
  std::string own;
  OrvZcmsAppendFormat(&own, "%d elems", static_cast<int32_t>(m_ulCount));
  for (uint32_t i = 0; i < m_ulCount; ++i) {
    if (i % 16 == 0) OrvZcmsAppendFormat(&own, "\r\n%08lX :", static_cast<unsigned long>(i));
    OrvZcmsAppendFormat(&own, " %02X", GetValue(i));
  }
  return DumpWith(text, own);
}
