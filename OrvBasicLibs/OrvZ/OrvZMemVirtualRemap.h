// Told by a block merge which handle went into which (merged, survivor), so that a caller keeping
// handle numbers of its own can follow.
#pragma once

#include <cstdint>

class OrvZMemVirtualRemap {
 public:
  virtual ~OrvZMemVirtualRemap() = default;
  virtual void Remap(int32_t merged, int32_t survivor) = 0;
};
