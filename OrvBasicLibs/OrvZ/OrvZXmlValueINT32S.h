// An XML value whose text is a signed 32-bit number ("%d"). It only formats the number; the value
// is a plain OrvZXmlValue from then on (its clone is one).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZXmlValue.h"

#include <cstdint>

class OrvZXmlValueINT32S : public OrvZXmlValue {
 public:
  OrvZXmlValueINT32S(const OrvZString& name, int32_t value) : OrvZXmlValue(name) { m_strValue.Format("%d", value); }
};
