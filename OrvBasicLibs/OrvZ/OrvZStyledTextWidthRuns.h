// Splits a piece of styled text into maximal runs of single-byte and of two-byte characters, in
// text order, for the vertical layout of styled text. The runs' texts put together give the split
// text again, byte for byte; a lead byte at the very end, with no byte after it, counts as a
// one-byte character.
//
// The object owns its runs (held in an untyped pointer array) and keeps a copy of the split text's
// style. It belongs to the one routine that made it and has no lock.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZPtrArray.h"
#include "OrvBasicLibs/OrvZ/OrvZStyledText.h"
#include "OrvBasicLibs/OrvZ/OrvZStyledTextWidthRun.h"
#include "OrvBasicLibs/OrvZ/OrvZTextStyle.h"

#include <cstdint>

class OrvZStyledTextWidthRuns {
 public:
  OrvZStyledTextWidthRuns() = default;
  OrvZStyledTextWidthRuns(const OrvZStyledTextWidthRuns&) = delete;
  OrvZStyledTextWidthRuns& operator=(const OrvZStyledTextWidthRuns&) = delete;
  ~OrvZStyledTextWidthRuns();

  // Replaces the runs by those of `styled` and copies its style. Characters are told apart by the
  // text's encoder; a text without one is split as single-byte text.
  void Split(const OrvZStyledText& styled);

  int32_t GetCount() const;
  // The run at `index`, or null out of range.
  OrvZStyledTextWidthRun* GetRun(int32_t index) const;
  // Appends a copy of `run`: its index, or -1 when there is no memory for it.
  int32_t AddRun(const OrvZStyledTextWidthRun& run);
  // Deletes every run.
  void RemoveAllRuns();

  OrvZPtrArray m_arrRuns;  // of OrvZStyledTextWidthRun, owned
  OrvZTextStyle m_style;   // the style of the split text
};
