// An s15Fixed16ArrayType tag ("sf32"): signed fixed-point values.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElementFixed16Array.h"

class OrvZcmsProfile::OrvZcmsElementS15Fixed16Array : public OrvZcmsProfile::OrvZcmsElementFixed16Array {
 public:
  explicit OrvZcmsElementS15Fixed16Array(uint8_t* data = nullptr, uint32_t size = 0) { TakeValues(data, size); }
  double GetValue(uint32_t index) override {
    const uint8_t* bytes = ValueBytes(index);
    return bytes != nullptr ? OrvZcmsS15Fixed16ToDouble(bytes) : 0.0;
  }
};
