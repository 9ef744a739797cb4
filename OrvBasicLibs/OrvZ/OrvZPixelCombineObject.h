// The operation that combine code 85 of the tiled-image writers hands its pixels to: the caller
// supplies how a source line is merged into a destination line.
#pragma once

#include <cstdint>

class OrvZPixelCombineObject {
 public:
  virtual ~OrvZPixelCombineObject() = default;
  // Writes the combined pixels into `destination` and answers whether anything changed; false
  // when either pointer is null.
  virtual bool Combine(const void* source, void* destination, int32_t count) = 0;
};
