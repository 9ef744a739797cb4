// An element for a namedColor2Type tag. Its values are not read by the library; the element keeps the tag so that
// it can be copied and dumped (header line only).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"

class OrvZcmsProfile::OrvZcmsElementNamedColor2 : public OrvZcmsProfile::OrvZcmsElement {
 public:
  // Data above 88 bytes is taken; otherwise the element holds no data.
  explicit OrvZcmsElementNamedColor2(uint8_t* data = nullptr, uint32_t size = 0) { TakeIf(size > 88, data, size); }
};
