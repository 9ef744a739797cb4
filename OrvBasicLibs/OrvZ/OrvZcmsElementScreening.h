// An element for a screeningType tag. Its values are not read by the library; the element keeps the tag so that
// it can be copied and dumped (header line only).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"

class OrvZcmsProfile::OrvZcmsElementScreening : public OrvZcmsProfile::OrvZcmsElement {
 public:
  // Data above 28 bytes is taken; otherwise the element holds no data.
  explicit OrvZcmsElementScreening(uint8_t* data = nullptr, uint32_t size = 0) { TakeIf(size > 28, data, size); }
};
