#include "OrvBasicLibs/OrvZ/OrvZcmsElementText.h"

#include <cstring>

OrvZcmsProfile::OrvZcmsElementText::OrvZcmsElementText(uint8_t* data, uint32_t size) {
  if (data == nullptr) {
    MakeDefault(12, OrvZcmsSig("text"));
  } else {
    TakeIf(size > 11, data, size);
  }
}

bool OrvZcmsProfile::OrvZcmsElementText::IsValid() {
  if (m_pData == nullptr || m_ulSize <= 8) return false;
  return std::memchr(m_pData + 8, 0, m_ulSize - 8) != nullptr;
}

const char* OrvZcmsProfile::OrvZcmsElementText::GetText() {
  return m_pData != nullptr && m_ulSize > 8 ? reinterpret_cast<const char*>(m_pData + 8) : nullptr;
}

bool OrvZcmsProfile::OrvZcmsElementText::Dump(OrvZString* text) {
  std::string own;
  if (m_pData != nullptr && m_ulSize > 8) {
    const char* start = reinterpret_cast<const char*>(m_pData + 8);
    own.assign(start, strnlen(start, m_ulSize - 8));
  }
  return DumpWith(text, own);
}

void OrvZcmsProfile::OrvZcmsElementText::SetText(const char* text) {
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  const uint32_t padded = static_cast<uint32_t>((length + 4) / 4 * 4);
  if (MakeDefault(padded + 8, OrvZcmsSig("text")) && length > 0) std::memcpy(m_pData + 8, text, length);
}
