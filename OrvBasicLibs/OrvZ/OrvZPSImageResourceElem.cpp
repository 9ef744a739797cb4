#include "OrvBasicLibs/OrvZ/OrvZPSImageResourceElem.h"

#include <cstring>

namespace {

// Bytes of the Pascal name field: length byte and characters, padded to even.
int32_t NameField(int32_t nameLength) { return (1 + nameLength + 1) & ~1; }

}  // namespace

OrvZPSImageResourceElem::OrvZPSImageResourceElem(const OrvZPSImageResourceElem& other)
    : OrvZContainer(other), m_usResourceID(other.m_usResourceID), m_name(other.m_name) {}

OrvZPSImageResourceElem& OrvZPSImageResourceElem::operator=(const OrvZPSImageResourceElem& other) {
  OrvZContainer::operator=(other);
  m_usResourceID = other.m_usResourceID;
  m_name = other.m_name;
  return *this;
}

OrvZPSImageResourceElem::~OrvZPSImageResourceElem() = default;

int32_t OrvZPSImageResourceElem::GetSize() const {
  int32_t nameLength = m_name.GetLength();
  if (nameLength > 255) nameLength = 255;
  const int64_t size = 10 + static_cast<int64_t>(NameField(nameLength)) + m_lLength;
  const int64_t even = (size + 1) & ~static_cast<int64_t>(1);
  return even > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(even);
}

int32_t OrvZPSImageResourceElem::ParseBlock(const uint8_t* bytes, int32_t room) {
  if (bytes == nullptr || room <= 6) return 0;
  const int32_t nameLength = bytes[6];
  if (room < nameLength + 10) return 0;
  if (std::memcmp(bytes, "8BIM", 4) != 0) return 0;
  const int32_t field = NameField(nameLength);
  if (6 + field + 4 > room) return 0;
  const uint8_t* sizeBytes = bytes + 6 + field;
  const uint32_t size = (static_cast<uint32_t>(sizeBytes[0]) << 24) | (static_cast<uint32_t>(sizeBytes[1]) << 16) |
                        (static_cast<uint32_t>(sizeBytes[2]) << 8) | sizeBytes[3];
  const int64_t end = 10 + static_cast<int64_t>(field) + size;
  if (end > room) return 0;
  SetData(sizeBytes + 4, static_cast<int32_t>(size));
  if (static_cast<uint32_t>(m_lLength) != size) return 0;  // no memory for the data
  m_usResourceID = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
  m_name.SetString(reinterpret_cast<const char*>(bytes + 7), nameLength);
  return static_cast<int32_t>((end + 1) & ~static_cast<int64_t>(1));
}

int32_t OrvZPSImageResourceElem::WriteBlock(uint8_t* out, int32_t room) const {
  const int32_t size = GetSize();
  if (out == nullptr || room < size) return -1;
  std::memset(out, 0, static_cast<size_t>(size));
  std::memcpy(out, "8BIM", 4);
  out[4] = static_cast<uint8_t>(m_usResourceID >> 8);
  out[5] = static_cast<uint8_t>(m_usResourceID);
  int32_t nameLength = m_name.GetLength();
  if (nameLength > 255) nameLength = 255;
  out[6] = static_cast<uint8_t>(nameLength);
  if (nameLength > 0) std::memcpy(out + 7, m_name.GetString(), static_cast<size_t>(nameLength));
  uint8_t* sizeBytes = out + 6 + NameField(nameLength);
  const uint32_t dataSize = static_cast<uint32_t>(m_lLength);
  for (int k = 0; k < 4; ++k) sizeBytes[k] = static_cast<uint8_t>(dataSize >> (8 * (3 - k)));
  if (m_lLength > 0 && m_pData != nullptr) std::memcpy(sizeBytes + 4, m_pData, static_cast<size_t>(m_lLength));
  return 0;
}
