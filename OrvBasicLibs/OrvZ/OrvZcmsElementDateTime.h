// An element for a dateTimeType tag (20 bytes: the date and time numbers at byte 8). Its values are not read by the
// library; the element keeps the tag so that it can be copied and dumped (header line only).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"

class OrvZcmsProfile::OrvZcmsElementDateTime : public OrvZcmsProfile::OrvZcmsElement {
 public:
  // Data of exactly 20 bytes is taken; otherwise 20 zero bytes without a type signature.
  explicit OrvZcmsElementDateTime(uint8_t* data = nullptr, uint32_t size = 0) {
    if (data != nullptr && size == 20) {
      TakeIf(true, data, size);
    } else {
      MakeDefault(20, 0);
    }
  }
};
