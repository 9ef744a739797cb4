#include "OrvBasicLibs/OrvZ/OrvZcmsElementTxtDesc.h"

#include <cstring>

OrvZcmsProfile::OrvZcmsElementTxtDesc::OrvZcmsElementTxtDesc(uint8_t* data, uint32_t size) {
  if (data != nullptr && size > 15) {
    TakeIf(true, data, size);
    m_body.Attach(m_pData + 8, m_ulSize - 8);
  }
}

uint32_t OrvZcmsProfile::OrvZcmsElementTxtDesc::GetSize() {
  if (m_body.IsOwned()) return static_cast<uint32_t>(m_body.GetBodySize() + 8);
  return m_ulSize;
}

bool OrvZcmsProfile::OrvZcmsElementTxtDesc::IsValid() {
  if (m_body.IsOwned()) return true;
  if (m_pData == nullptr || m_ulSize < 8) return false;
  const uint64_t bodySize = m_body.GetBodySize();  // UINT64_MAX when a count lies outside
  return bodySize <= m_ulSize - 8u;
}

bool OrvZcmsProfile::OrvZcmsElementTxtDesc::CopyTo(uint8_t* buffer, uint32_t bufferSize) {
  if (!m_body.IsOwned()) return OrvZcmsElement::CopyTo(buffer, bufferSize);
  const uint32_t size = GetSize();
  if (buffer == nullptr || bufferSize < size) return false;
  if (m_pData != nullptr && m_ulSize >= 8) {
    std::memcpy(buffer, m_pData, 8);
  } else {
    OrvZcmsWriteUInt32(buffer, OrvZcmsSig("desc"));
    OrvZcmsWriteUInt32(buffer + 4, 0);
  }
  std::memcpy(buffer + 8, m_body.GetBytes(), size - 8);
  return true;
}

bool OrvZcmsProfile::OrvZcmsElementTxtDesc::Dump(OrvZString* text) {
  const char* ascii = m_body.GetAscii();
  const uint64_t bodySize = m_body.IsAttached() ? m_body.GetBodySize() : 0;
  std::string own;
  OrvZcmsAppendFormat(
      &own, "%d bytes\r\n%s\r\nUnicode LangCode=%08lX length=%d\r\nScript code=%08lX length=%d\r\n",
      bodySize == UINT64_MAX ? -1 : static_cast<int32_t>(bodySize), ascii != nullptr ? ascii : "",
      static_cast<unsigned long>(m_body.GetUnicodeLanguage()), static_cast<int32_t>(m_body.GetUnicodeCount()),
      static_cast<unsigned long>(m_body.GetScriptCode()), static_cast<int32_t>(m_body.GetScriptCount()));
  return DumpWith(text, own);
}
