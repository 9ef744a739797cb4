// A crdInfoType tag: the PostScript product name and the four rendering-intent CRD names, each a
// count followed by its text. The element remembers where each lies inside the tag; a name whose
// count or text would reach past the tag, and every name after it, stays null.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZcmsElement.h"

class OrvZcmsProfile::OrvZcmsElementCrdInfo : public OrvZcmsProfile::OrvZcmsElement {
 public:
  // Data of 28 bytes or more is taken; otherwise no data and all positions null.
  explicit OrvZcmsElementCrdInfo(uint8_t* data = nullptr, uint32_t size = 0);

  // Position 0: the product name text (byte 12); 1 to 4: the count fields of the CRD names.
  const uint8_t* GetPosition(int32_t index) const { return index >= 0 && index < 5 ? m_pPositions[index] : nullptr; }

  const uint8_t* m_pPositions[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
};
