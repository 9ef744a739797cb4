#include "OrvBasicLibs/OrvZ/OrvZcmsElementMultiUnicode.h"

OrvZcmsProfile::OrvZcmsElementMultiUnicode::OrvZcmsElementMultiUnicode(uint8_t* data, uint32_t size) {
  if (data == nullptr) {
    MakeDefault(16, OrvZcmsSig("mluc"));
  } else {
    TakeIf(size > 15, data, size);
  }
}

uint32_t OrvZcmsProfile::OrvZcmsElementMultiUnicode::GetRecordCount() {
  return m_pData != nullptr && m_ulSize >= 12 ? OrvZcmsReadUInt32(m_pData + 8) : 0;
}

bool OrvZcmsProfile::OrvZcmsElementMultiUnicode::IsValid() {
  if (m_pData == nullptr || m_ulSize < 16) return false;
  const uint64_t n = OrvZcmsReadUInt32(m_pData + 8);
  const uint64_t tableEnd = 16 + 12 * n;
  if (m_ulSize < tableEnd) return false;
  for (uint64_t i = 0; i < n; ++i) {
    const uint8_t* record = m_pData + 16 + 12 * i;
    const uint64_t length = OrvZcmsReadUInt32(record + 4);
    const uint64_t offset = OrvZcmsReadUInt32(record + 8);
    if (offset < tableEnd || offset >= m_ulSize) return false;
    if (offset + length < tableEnd || offset + length > m_ulSize) return false;
  }
  return true;
}

std::optional<std::u16string> OrvZcmsProfile::OrvZcmsElementMultiUnicode::GetRecordText(uint32_t index) {
  const uint32_t n = GetRecordCount();
  if (index >= n || 16 + 12 * static_cast<uint64_t>(index + 1) > m_ulSize) return std::nullopt;
  const uint8_t* record = m_pData + 16 + 12 * static_cast<size_t>(index);
  const uint64_t length = OrvZcmsReadUInt32(record + 4);
  const uint64_t offset = OrvZcmsReadUInt32(record + 8);
  if (length == 0 || offset + length > m_ulSize) return std::nullopt;
  std::u16string text(static_cast<size_t>(length / 2), u'\0');
  for (size_t j = 0; j < text.size(); ++j) text[j] = static_cast<char16_t>(OrvZcmsReadUInt16(m_pData + offset + 2 * j));
  return text;
}

std::optional<std::u16string> OrvZcmsProfile::OrvZcmsElementMultiUnicode::GetTextByLanguage(uint16_t language,
                                                                                            uint32_t* length) {
  const uint32_t n = GetRecordCount();
  for (uint32_t i = 0; i < n && 16 + 12 * static_cast<uint64_t>(i + 1) <= m_ulSize; ++i) {
    const uint8_t* record = m_pData + 16 + 12 * static_cast<size_t>(i);
    if (OrvZcmsReadUInt16(record) != language) continue;
    if (length != nullptr) *length = OrvZcmsReadUInt32(record + 4);
    return GetRecordText(i);
  }
  return std::nullopt;
}

bool OrvZcmsProfile::OrvZcmsElementMultiUnicode::Dump(OrvZString* text) {
  const uint32_t n = GetRecordCount();
  std::string own;
  OrvZcmsAppendFormat(&own, "total %d Language\r\n", static_cast<int32_t>(n));
  for (uint32_t i = 0; i < n && 16 + 12 * static_cast<uint64_t>(i + 1) <= m_ulSize; ++i) {
    const uint8_t* r = m_pData + 16 + 12 * static_cast<size_t>(i);
    OrvZcmsAppendFormat(&own, "%d: %c%c / %c%c (%d bytes)\r\n", static_cast<int32_t>(i + 1), static_cast<char>(r[0]),
                        static_cast<char>(r[1]), static_cast<char>(r[2]), static_cast<char>(r[3]),
                        static_cast<int32_t>(OrvZcmsReadUInt32(r + 4)));
    const std::optional<std::u16string> recordText = GetRecordText(i);
    if (recordText.has_value() && !recordText->empty()) {
      OrvZString converted;
      const int32_t codePage = text->GetCodePage() == OrvZString::CODEPAGE_NONE ? 65001 : text->GetCodePage();
      converted.SetFromWide(recordText->c_str(), false, codePage);
      own.append(converted.GetString());
      own.append("\r\n");
    }
  }
  return DumpWith(text, own);
}
