// A "ui16" (uInt16ArrayType) tag: unsigned 2-byte integers from byte 8, big-endian.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"

class OrvZcmsProfile::OrvZcmsElementUI16Array : public OrvZcmsProfile::OrvZcmsElement {
 public:
  // Data above 7 bytes is taken; otherwise the element holds no data (count 0).
  explicit OrvZcmsElementUI16Array(uint8_t* data = nullptr, uint32_t size = 0) {
    TakeIf(size > 7, data, size);
    if (m_pData != nullptr) m_ulCount = (m_ulSize - 8) / 2;
  }

  // "%d elems", then the values in rows (see the .cpp for the row forms).
  bool Dump(OrvZString* text) override;

  uint32_t GetCount() const { return m_ulCount; }
  // 0 for an index not below the count.
  uint32_t GetValue(uint32_t index) const;

  uint32_t m_ulCount = 0;
};
