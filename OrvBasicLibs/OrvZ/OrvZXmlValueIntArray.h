// An XML value whose text is a list of 32-bit integers, "1,2,-3" (no blanks; an empty buffer
// leaves the text empty). It only formats the numbers; its clone is a plain OrvZXmlValue.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZXmlValue.h"

class OrvZXmlValueIntArray : public OrvZXmlValue {
 public:
  OrvZXmlValueIntArray(const OrvZString& name, const OrvZBufferINT32S& values) : OrvZXmlValue(name) {
    SetIntArray(values.m_pData, values.m_lCount);
  }
};
