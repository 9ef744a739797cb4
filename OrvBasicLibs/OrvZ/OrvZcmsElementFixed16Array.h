// Common base of the s15Fixed16ArrayType ("sf32") and u16Fixed16ArrayType ("uf32") tags: (size - 8)
// / 4 fixed-point values from byte 8. The kinds differ only in how a value is read.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"

class OrvZcmsProfile::OrvZcmsElementFixed16Array : public OrvZcmsProfile::OrvZcmsElement {
 public:
  // "count:%d" and one "\r\n%3d:%f" line per value.
  bool Dump(OrvZString* text) override {
    std::string own;
    OrvZcmsAppendFormat(&own, "count:%d", static_cast<int32_t>(GetCount()));
    for (uint32_t i = 0; i < GetCount(); ++i)
      OrvZcmsAppendFormat(&own, "\r\n%3d:%f", static_cast<int32_t>(i), GetValue(i));
    return DumpWith(text, own);
  }

  virtual uint32_t GetCount() { return m_ulCount; }
  // 0 for an index not below the count.
  virtual double GetValue(uint32_t index) = 0;

  uint32_t m_ulCount = 0;

 protected:
  // Data above 7 bytes is taken; otherwise the element holds no data.
  void TakeValues(uint8_t* data, uint32_t size) {
    TakeIf(size > 7, data, size);
    if (m_pData != nullptr) m_ulCount = (m_ulSize - 8) / 4;
  }
  const uint8_t* ValueBytes(uint32_t index) const {
    return m_pData != nullptr && index < m_ulCount ? m_pData + 8 + 4 * static_cast<size_t>(index) : nullptr;
  }
};
