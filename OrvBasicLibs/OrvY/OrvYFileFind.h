// The platform's file finder with three changes: the root of a search always ends with a
// separator, the full path of an entry is that root followed by the entry's name, and a failed
// step that is not the end of the listing counts as a step to a further entry, so that one entry
// that cannot be read does not end a caller's listing loop. A step that fails again right after a
// failed step is a lasting error (a broken listing), which ends the loop instead of repeating it
// for ever. The media import lists folders with it.
#pragma once

#include "platform/CFileFind.h"

class OrvYFileFind : public CFileFind {
 public:
  OrvYFileFind();
  ~OrvYFileFind() override;

  CStringW GetFilePath() const override;
  // The platform's root with "/" appended when it does not end with one ("" gives "/").
  CStringW GetRoot() const override;
  BOOL FindFile(const WCHAR* name = nullptr, DWORD unused = 0) override;
  BOOL FindNextFile() override;

 private:
  int m_failedSteps = 0;  // failed steps in a row
};
