// 32-bit integers in the byte order of the library's files: stored little-endian byte by byte (so
// the code does not depend on the machine's order or on alignment), and swapped when a file says
// it was written big-endian.
#pragma once

#include <cstdint>

inline uint32_t OrvZSwap32(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

inline void OrvZPutInt32LE(uint8_t* bytes, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int k = 0; k < 4; ++k) bytes[k] = static_cast<uint8_t>(v >> (8 * k));
}

inline int32_t OrvZGetInt32LE(const uint8_t* bytes) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | bytes[k];
  return static_cast<int32_t>(v);
}
