// One Photoshop image-resource block ("8BIM", 16-bit id, Pascal name padded to even, 32-bit data
// size, data padded to even), numbers big-endian. The data are the container's bytes.
//
// Blocks come from files (JPEG APP13 segments, Photoshop files): parsing takes the room left and
// reads nothing past it.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

class OrvZPSImageResourceElem : public OrvZContainer {
 public:
  OrvZPSImageResourceElem() = default;
  OrvZPSImageResourceElem(const OrvZPSImageResourceElem& other);
  OrvZPSImageResourceElem& operator=(const OrvZPSImageResourceElem& other);
  ~OrvZPSImageResourceElem() override;

  // The block size: 10 + the even name field + the data size, rounded up to even.
  int32_t GetSize() const override;
  // Reads a block from at most `room` bytes: the block size rounded up to even, or 0 when a check
  // fails or the data do not fit.
  int32_t ParseBlock(const uint8_t* bytes, int32_t room);
  // Clears the block and writes it: 0, or -1 when `room` is smaller than GetSize.
  int32_t WriteBlock(uint8_t* out, int32_t room) const;

  uint16_t m_usResourceID = 0;
  OrvZString m_name;
};
