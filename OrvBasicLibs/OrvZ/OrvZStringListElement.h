// Element of OrvZStringList: a list node that owns a copy of one string (its text and code page).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListElement.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

class OrvZStringListElement : public OrvZListElement {
 public:
  explicit OrvZStringListElement(const OrvZString& source) : text(source) {}
  ~OrvZStringListElement() override = default;

  OrvZString text;
};
