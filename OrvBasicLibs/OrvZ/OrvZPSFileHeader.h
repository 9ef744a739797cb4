// The 26-byte header at the start of a layered-image (".psd") file, kept exactly as stored (all
// numbers big-endian): signature "8BPS", version 1, six reserved bytes, channels, height, width,
// bits per channel and colour mode. The file reader keeps one and reads the colour mode byte pair
// at offset 24 itself.
#pragma once

#include <cstdint>

class OrvZStorage;

class OrvZPSFileHeader {
 public:
  static constexpr int32_t SIZE = 26;

  // All zero but the signature "8BPS" and version 1.
  OrvZPSFileHeader();

  // Reads the 26 bytes from the storage's position: the storage's status when it fails; -1 when
  // fewer bytes came, the signature is not "8BPS" or the version is not 1; else 0.
  int32_t Read(OrvZStorage* storage);

  int32_t GetChannels() const;  // offset 12, 16 bits
  int32_t GetHeight() const;    // offset 14, 32 bits
  int32_t GetWidth() const;     // offset 18, 32 bits
  int32_t GetDepth() const;     // offset 22, 16 bits

  uint8_t m_bytes[SIZE];
};
