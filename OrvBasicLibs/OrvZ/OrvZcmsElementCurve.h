// A curveType tag: an entry count at byte 8 and that many 16-bit entries from byte 12. One entry
// is a gamma in u8Fixed8; more entries are a sampled curve.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"

class OrvZcmsProfile::OrvZcmsElementCurve : public OrvZcmsProfile::OrvZcmsElement {
 public:
  // No data given: a 12-byte tag with count 0. Data is taken when it is above 11 bytes and exactly
  // 12 + 2 * count bytes long; otherwise the element holds no data (count 0).
  explicit OrvZcmsElementCurve(uint8_t* data = nullptr, uint32_t size = 0);

  // "total:%d", then "\r\nGamma=%1.5f\r\n" for one entry, or the entries in rows of five.
  bool Dump(OrvZString* text) override;

  uint32_t GetCount() const { return m_ulCount; }
  // Entry i; 0 (nothing written) for i not below the count.
  uint16_t GetEntry(uint32_t index);
  void SetEntry(uint32_t index, uint16_t value);
  // The first entry as u8Fixed8; 0 without entries.
  double GetGamma();
  // One entry (a new 14-byte tag unless the count is 1) holding the gamma as u8Fixed8.
  void SetGamma(double gamma);
  // A new zeroed tag of n entries.
  void SetCount(uint32_t count);

  uint32_t m_ulCount = 0;
};
