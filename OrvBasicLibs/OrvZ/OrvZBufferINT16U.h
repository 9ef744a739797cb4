// Buffer of unsigned 16-bit values: 16-bit image lines and look-up tables.
// It adds no data and no behaviour of its own to OrvZBufferAligned; its constructor from a count
// allocates at once, for owners that size the buffer where they declare it.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferAligned.h"

#include <cstdint>

class OrvZBufferINT16U : public OrvZBufferAligned<uint16_t, 128> {
 public:
  OrvZBufferINT16U() = default;
  // Allocates `count` elements at once (none when count <= 0), with the library default retry
  // limit; the result is in m_pData (null on a shortage).
  OrvZBufferINT16U(int32_t count, bool owned) { Alloc(count, owned); }
};
