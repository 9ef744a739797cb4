#include "OrvBasicLibs/OrvZ/OrvZPSFileHeader.h"

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"

#include <cstring>

namespace {

uint32_t Big16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t Big32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

}  // namespace

OrvZPSFileHeader::OrvZPSFileHeader() {
  std::memset(m_bytes, 0, sizeof(m_bytes));
  std::memcpy(m_bytes, "8BPS", 4);
  m_bytes[5] = 1;
}

int32_t OrvZPSFileHeader::Read(OrvZStorage* storage) {
  if (storage == nullptr) return OrvZStorage::STATUS_FAILED;
  int32_t length = SIZE;
  const int32_t status = storage->Read(m_bytes, &length);
  if (status != 0) return status;
  if (length != SIZE || std::memcmp(m_bytes, "8BPS", 4) != 0 || Big16(m_bytes + 4) != 1) {
    return OrvZStorage::STATUS_FAILED;
  }
  return 0;
}

int32_t OrvZPSFileHeader::GetChannels() const { return static_cast<int32_t>(Big16(m_bytes + 12)); }
int32_t OrvZPSFileHeader::GetHeight() const { return static_cast<int32_t>(Big32(m_bytes + 14)); }
int32_t OrvZPSFileHeader::GetWidth() const { return static_cast<int32_t>(Big32(m_bytes + 18)); }
int32_t OrvZPSFileHeader::GetDepth() const { return static_cast<int32_t>(Big16(m_bytes + 22)); }
