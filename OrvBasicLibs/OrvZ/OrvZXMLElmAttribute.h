// A name and a value, the attribute of an element of the second XML model. The owning element's
// list destroys it directly: it has no virtual destructor, and nothing derives from it.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"

class OrvZXMLElmAttribute final {
 public:
  OrvZXMLElmAttribute(const OrvZString& name, const OrvZString& value) : m_strName(name), m_strValue(value) {}

  // A new heap copy of both strings (code pages included); the caller owns it.
  virtual OrvZXMLElmAttribute* Clone() const { return new OrvZXMLElmAttribute(m_strName, m_strValue); }

  OrvZString m_strName;
  OrvZString m_strValue;
};
