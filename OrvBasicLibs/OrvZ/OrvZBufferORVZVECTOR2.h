// Buffer of two-dimensional double vectors (x, y): curve points and polygons.
// It adds no data and no behaviour of its own to OrvZBufferAligned; its constructor from a count
// allocates at once, for owners that size the buffer where they declare it.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferAligned.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"

#include <cstdint>

class OrvZBufferORVZVECTOR2 : public OrvZBufferAligned<_ORVZVECTOR2, 128> {
 public:
  OrvZBufferORVZVECTOR2() = default;
  // Allocates `count` elements at once (none when count <= 0), with the library default retry
  // limit; the result is in m_pData (null on a shortage).
  OrvZBufferORVZVECTOR2(int32_t count, bool owned) { Alloc(count, owned); }
};
