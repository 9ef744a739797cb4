// A block handle of a tiled image (OrvZTccb): which block is locked, for reading or writing, and
// where its bytes are while it is locked. Kept in arrays by the line accessors, so it stays a
// plain record.
#pragma once

#include <cstdint>

struct OrvZTccbPixelBlock {
  int32_t handle = -1;      // virtual-memory handle of the locked block; -1 = nothing locked
  uint8_t* data = nullptr;  // the block's bytes while locked
  int32_t column = 0;
  int32_t row = 0;
  bool write = false;
  bool fresh = false;  // made from the fill block by this lock: no block existed at the position
};
