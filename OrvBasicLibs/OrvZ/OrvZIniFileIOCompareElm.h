// The sort key of a section among the sections of an ini file (OrvZIniFileIO::SortSections,
// FindSortedPosition, InsertSorted). Owners derive from it with keys of their own (the image-
// information cache compares a 64-bit key); the base compares every pair as equal. Copies of a
// section share one element.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>

class OrvZIniFileIOCompareElm : public OrvZObjContents {
 public:
  explicit OrvZIniFileIOCompareElm(bool flag = false) : m_flag(flag) {}
  ~OrvZIniFileIOCompareElm() override = default;

  // A new copy (of the same class), flag included; the caller owns it.
  virtual OrvZIniFileIOCompareElm* Clone() const { return new OrvZIniFileIOCompareElm(m_flag); }
  // Negative, zero or positive as this element sorts before, with or after `other`.
  virtual int32_t Compare(const OrvZIniFileIOCompareElm& /*other*/) const { return 0; }

  bool m_flag;
};
