#include "OrvBasicLibs/OrvZ/OrvZcmsElementCurve.h"

OrvZcmsProfile::OrvZcmsElementCurve::OrvZcmsElementCurve(uint8_t* data, uint32_t size) {
  if (data == nullptr) {
    MakeDefault(12, OrvZcmsSig("curv"));
    return;
  }
  if (size > 11 && static_cast<uint64_t>(size) == 12 + 2 * static_cast<uint64_t>(OrvZcmsReadUInt32(data + 8))) {
    TakeIf(true, data, size);
    m_ulCount = OrvZcmsReadUInt32(data + 8);
  }
}

bool OrvZcmsProfile::OrvZcmsElementCurve::Dump(OrvZString* text) {
  std::string own;
  OrvZcmsAppendFormat(&own, "total:%d", static_cast<int32_t>(m_ulCount));
  if (m_ulCount == 1) {
    OrvZcmsAppendFormat(&own, "\r\nGamma=%1.5f\r\n", GetGamma());
  } else {
    for (uint32_t i = 0; i < m_ulCount; ++i) {
      if (i % 5 == 0) OrvZcmsAppendFormat(&own, "\r\n[%5d]:", static_cast<int32_t>(i));
      OrvZcmsAppendFormat(&own, " %5d", GetEntry(i));
    }
  }
  return DumpWith(text, own);
}

uint16_t OrvZcmsProfile::OrvZcmsElementCurve::GetEntry(uint32_t index) {
  if (m_pData == nullptr || index >= m_ulCount) return 0;
  return OrvZcmsReadUInt16(m_pData + 12 + 2 * static_cast<size_t>(index));
}

void OrvZcmsProfile::OrvZcmsElementCurve::SetEntry(uint32_t index, uint16_t value) {
  if (m_pData == nullptr || index >= m_ulCount) return;
  OrvZcmsWriteUInt16(m_pData + 12 + 2 * static_cast<size_t>(index), value);
}

double OrvZcmsProfile::OrvZcmsElementCurve::GetGamma() {
  if (m_pData == nullptr || m_ulCount == 0) return 0.0;
  return OrvZcmsU8Fixed8ToDouble(m_pData + 12);
}

void OrvZcmsProfile::OrvZcmsElementCurve::SetGamma(double gamma) {
  if (m_ulCount != 1 || m_pData == nullptr) SetCount(1);
  if (m_pData != nullptr && m_ulCount == 1) OrvZcmsDoubleToU8Fixed8(gamma, m_pData + 12);
}

void OrvZcmsProfile::OrvZcmsElementCurve::SetCount(uint32_t count) {
  const uint64_t size = 12 + 2 * static_cast<uint64_t>(count);
  if (size > UINT32_MAX || !MakeDefault(static_cast<uint32_t>(size), OrvZcmsSig("curv"))) return;
  OrvZcmsWriteUInt32(m_pData + 8, count);
  m_ulCount = count;
}
