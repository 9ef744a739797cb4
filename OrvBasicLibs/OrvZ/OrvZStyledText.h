// One run of styled text: a byte text drawn in one style, with the encoder that says how its bytes
// form characters. Lines of a styled-text document are sequences of runs; routines that lay out or
// split a run read these three fields directly.
//
// The encoder is one of the shared instances of OrvZTextEncode::Get and is never owned. A run is
// not copied as a plain value (its text would take the source's code page), so copying is left
// out until a copy that keeps this run's code page is needed.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZTextEncode.h"
#include "OrvBasicLibs/OrvZ/OrvZTextStyle.h"

class OrvZStyledText {
 public:
  // Empty text in the library default code page, default style, the Shift-JIS encoder.
  OrvZStyledText();
  OrvZStyledText(const OrvZStyledText&) = delete;
  OrvZStyledText& operator=(const OrvZStyledText&) = delete;
  virtual ~OrvZStyledText();

  OrvZString m_strText;
  OrvZTextStyle m_style;
  OrvZTextEncode* m_pEncode;  // not owned
};
