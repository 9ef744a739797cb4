// Buffer of doubles: curves, coefficients and numeric tables.
// It adds no data and no behaviour of its own to OrvZBufferAligned; its constructor from a count
// allocates at once, for owners that size the buffer where they declare it.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferAligned.h"

#include <cstdint>

class OrvZBufferFLT64 : public OrvZBufferAligned<double, 128> {
 public:
  OrvZBufferFLT64() = default;
  // Allocates `count` elements at once (none when count <= 0), with the library default retry
  // limit; the result is in m_pData (null on a shortage).
  OrvZBufferFLT64(int32_t count, bool owned) { Alloc(count, owned); }
};
