// A u16Fixed16ArrayType tag ("uf32"): unsigned fixed-point values.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElementFixed16Array.h"

class OrvZcmsProfile::OrvZcmsElementU16Fixed16Array : public OrvZcmsProfile::OrvZcmsElementFixed16Array {
 public:
  explicit OrvZcmsElementU16Fixed16Array(uint8_t* data = nullptr, uint32_t size = 0) { TakeValues(data, size); }
  double GetValue(uint32_t index) override {
    const uint8_t* bytes = ValueBytes(index);
    return bytes != nullptr ? OrvZcmsU16Fixed16ToDouble(bytes) : 0.0;
  }
};
