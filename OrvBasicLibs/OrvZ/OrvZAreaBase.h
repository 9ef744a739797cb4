// The area base that the rectangle filters (zoom, rotate) embed: it owns one real-valued zoom,
// whose arrays it releases when the filter ends.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZRealZoom.h"

class OrvZAreaBase {
 public:
  OrvZAreaBase() = default;
  virtual ~OrvZAreaBase();

  OrvZAreaBase(const OrvZAreaBase&) = delete;
  OrvZAreaBase& operator=(const OrvZAreaBase&) = delete;

  OrvZRealZoom m_zoom;
};
