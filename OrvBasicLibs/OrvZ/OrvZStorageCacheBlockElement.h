// One cached block of OrvZStorageCacheBlock: the bytes of block m_lIndex of the source (fewer than
// a block size only for the last block of the source) in a list node.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferINT8U.h"
#include "OrvBasicLibs/OrvZ/OrvZListElement.h"

#include <cstdint>

class OrvZStorageCacheBlockElement : public OrvZListElement {
 public:
  OrvZBufferINT8U m_bytes;  // its count is the block's length
  int32_t m_lIndex = -1;    // -1: unset
};
