#include "OrvBasicLibs/OrvZ/OrvZCrc32.h"

#include <array>
#include <cstddef>

namespace {

// Built by the compiler, so that concurrent first calls need no guard.
constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

uint32_t Update(uint32_t crc, const unsigned char* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) crc = kTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace

uint32_t OrvZCrc32(const void* data, int32_t length) {
  if (data == nullptr || length <= 0) return 0;
  return ~Update(0xFFFFFFFFu, static_cast<const unsigned char*>(data), static_cast<size_t>(length));
}

uint32_t OrvZCrc32String(const char* text) {
  if (text == nullptr) return 0;
  size_t n = 0;
  while (text[n] != '\0') ++n;
  if (n == 0) return 0;
  return ~Update(0xFFFFFFFFu, reinterpret_cast<const unsigned char*>(text), n);
}
