// An XML value holding a rectangle as "left,right,top,bottom". The order is not the record's
// (left, top, right, bottom): stored layouts use it, and OrvZXmlObject::GetAttributeRect reads it
// back the same way. Its clone is a plain OrvZXmlValue.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZRect.h"
#include "OrvBasicLibs/OrvZ/OrvZXmlValue.h"

class OrvZXmlValueRect : public OrvZXmlValue {
 public:
  OrvZXmlValueRect(const OrvZString& name, const _ORVZRECT& rect) : OrvZXmlValue(name) {
    m_strValue.Format("%d,%d,%d,%d", rect.left, rect.right, rect.top, rect.bottom);
  }
};
