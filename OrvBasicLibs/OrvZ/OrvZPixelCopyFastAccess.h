// The pixel-copy set of one image: all copy-brush pixel copies compiled into groups per block of a
// 48 x 85 pixel grid. Develop parameters hold it through an OrvZPixelCopyParam and decide whether
// it changed by its set key (a hash over every group) and its present flag alone, so two sets are
// compared without looking at their pixels.
//
// Here is the part of the record that holders and comparisons read: grid, counts, key, the
// changed-rectangle cache and the present flag. The group buffer and block table, and the
// operations that build, reduce, merge and store sets, come with the pixel-copy stages.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelCopyMgr.h"

#include <cstdint>

class OrvZPixelCopyMgr::OrvZPixelCopyFastAccess : public OrvZObjContents {
 public:
  explicit OrvZPixelCopyFastAccess(bool present = false) : m_bPresent(present) {}
  ~OrvZPixelCopyFastAccess() override = default;

  // 0 when both words of both set keys and both present flags are equal, else -1.
  int16_t Compare(const OrvZPixelCopyFastAccess& other) const;

  int32_t m_nCols = 0;
  int32_t m_nRows = 0;
  int32_t m_nFirstCol = 0;
  int32_t m_nFirstRow = 0;
  int32_t m_nGroupCount = 0;
  int32_t m_nEntryCount = 0;
  OrvZCacheManKey m_Key;
  int32_t m_ChangedRect[4] = {0, 0, 0, 0};  // left, top, right, bottom
  OrvZCacheManKey m_ChangedRectKey;
  bool m_bPresent = false;  // the set counts as present even without groups
};
