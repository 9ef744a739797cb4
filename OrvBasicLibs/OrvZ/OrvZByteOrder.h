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

// The byte order of one file as a one-byte record (nonzero: big-endian), for readers of formats
// that say which order they were written in (TIFF, ICC). Values are read and stored byte by byte.
struct OrvZByteOrder {
  uint8_t bigEndian = 0;

  uint32_t ReadUInt32(const uint8_t* bytes) const {
    if (!bigEndian) return static_cast<uint32_t>(OrvZGetInt32LE(bytes));
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
  }
  uint16_t ReadUInt16(const uint8_t* bytes) const {
    return static_cast<uint16_t>(bigEndian ? (bytes[0] << 8) | bytes[1] : (bytes[1] << 8) | bytes[0]);
  }
  void WriteUInt32(uint8_t* bytes, uint32_t value) const {
    if (!bigEndian) {
      OrvZPutInt32LE(bytes, static_cast<int32_t>(value));
      return;
    }
    for (int k = 0; k < 4; ++k) bytes[k] = static_cast<uint8_t>(value >> (24 - 8 * k));
  }
  void WriteUInt16(uint8_t* bytes, uint16_t value) const {
    const uint8_t high = static_cast<uint8_t>(value >> 8);
    const uint8_t low = static_cast<uint8_t>(value);
    bytes[0] = bigEndian ? high : low;
    bytes[1] = bigEndian ? low : high;
  }
};

static_assert(sizeof(OrvZByteOrder) == 1, "a one-byte record");
