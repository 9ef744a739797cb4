#include "OrvBasicLibs/OrvZ/OrvZIptcElem.h"

#include <cstring>

namespace {

// The fewest bytes that hold `length` (1 to 4).
int32_t LengthBytes(int32_t length) {
  int32_t n = 1;
  while (n < 4 && static_cast<uint32_t>(length) >= (1u << (8 * n))) ++n;
  return n;
}

}  // namespace

OrvZIptcElem::OrvZIptcElem(const OrvZIptcElem& other)
    : OrvZContainer(other), m_ucRecord(other.m_ucRecord), m_ucDataSet(other.m_ucDataSet) {}

OrvZIptcElem& OrvZIptcElem::operator=(const OrvZIptcElem& other) {
  OrvZContainer::operator=(other);
  m_ucRecord = other.m_ucRecord;
  m_ucDataSet = other.m_ucDataSet;
  return *this;
}

OrvZIptcElem::~OrvZIptcElem() = default;

int32_t OrvZIptcElem::GetSize() const {
  if (m_lLength < 0x8000) return m_lLength + 5;
  return m_lLength + 5 + LengthBytes(m_lLength);
}

int32_t OrvZIptcElem::ParseDataSet(const uint8_t* bytes, int32_t room) {
  if (bytes == nullptr || room < 5 || bytes[0] != 0x1C) return 0;
  const uint32_t field = (static_cast<uint32_t>(bytes[3]) << 8) | bytes[4];
  int64_t length = field;
  int32_t start = 5;
  if ((field & 0x8000u) != 0) {
    const int32_t n = static_cast<int32_t>(field & 0x7FFFu);
    if (n > 4 || 5 + n > room) return 0;
    length = 0;
    for (int32_t k = 0; k < n; ++k) length = (length << 8) | bytes[5 + k];
    start = 5 + n;
  }
  if (length > static_cast<int64_t>(room) - start) return 0;
  SetData(bytes + start, static_cast<int32_t>(length));
  if (m_lLength != length) return 0;  // no memory for the data
  m_ucRecord = bytes[1];
  m_ucDataSet = bytes[2];
  return start + static_cast<int32_t>(length);
}

void OrvZIptcElem::SetText(const char* text) {
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  SetData(text, length > 0x7FFFFFF0u ? 0 : static_cast<int32_t>(length));
}

int32_t OrvZIptcElem::WriteDataSet(uint8_t* out, int32_t room) const {
  const int32_t size = GetSize();
  if (out == nullptr || size > room) return -1;
  out[0] = 0x1C;
  out[1] = m_ucRecord;
  out[2] = m_ucDataSet;
  int32_t at = 5;
  if (m_lLength < 0x8000) {
    out[3] = static_cast<uint8_t>(m_lLength >> 8);
    out[4] = static_cast<uint8_t>(m_lLength);
  } else {
    const int32_t n = LengthBytes(m_lLength);
    out[3] = static_cast<uint8_t>(0x80 | (n >> 8));
    out[4] = static_cast<uint8_t>(n & 0xFF);
    for (int32_t k = 0; k < n; ++k) out[5 + k] = static_cast<uint8_t>(m_lLength >> (8 * (n - 1 - k)));
    at += n;
  }
  if (m_lLength > 0 && m_pData != nullptr) std::memcpy(out + at, m_pData, static_cast<size_t>(m_lLength));
  return size;
}
