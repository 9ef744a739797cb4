// One run of the width-run split of styled text: bytes of single-byte characters only, or of
// two-byte characters only, in the code page of the text they were cut from. Vertical text layout
// sets the two kinds differently (two-byte characters turned with the vertical font, single-byte
// ones as the style says), so it asks for the runs of each kind.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

class OrvZStyledTextWidthRun {
 public:
  int32_t m_lDoubleByte = 0;  // 1 when the run consists of two-byte characters, else 0
  OrvZString m_strText;
};
