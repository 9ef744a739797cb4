// Buffer of unsigned bytes: image lines, encoded data, masks and texts in raw form.
// It adds no data and no behaviour of its own to OrvZBufferAligned; its constructor from a count
// allocates at once, for owners that size the buffer where they declare it.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferAligned.h"

#include <cstdint>

class OrvZBufferINT8U : public OrvZBufferAligned<unsigned char, 128> {
 public:
  OrvZBufferINT8U() = default;
  // Allocates `count` elements at once (none when count <= 0), with the library default retry
  // limit; the result is in m_pData (null on a shortage).
  OrvZBufferINT8U(int32_t count, bool owned) { Alloc(count, owned); }
};
