// An element for an ucrbgType tag (under-colour removal and black generation curves). Its values are not read by the
// library; the element keeps the tag so that it can be copied and dumped (header line only).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"

class OrvZcmsProfile::OrvZcmsElementUcrBg : public OrvZcmsProfile::OrvZcmsElement {
 public:
  // Data above 16 bytes is taken; otherwise the element holds no data.
  explicit OrvZcmsElementUcrBg(uint8_t* data = nullptr, uint32_t size = 0) { TakeIf(size > 16, data, size); }
};
