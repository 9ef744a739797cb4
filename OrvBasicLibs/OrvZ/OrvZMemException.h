// The one exception of the library: a memory copy met a page of a mapped file that could not be
// brought in (the file was cut short or its device failed). Everything else in the library reports
// failure by its result; this fault happens in the middle of a plain copy, where there is no result
// to carry it, so the copy throws and the readers of mapped files catch it.
#pragma once

#include "platform/WinTypes.h"

class OrvZMemException {
 public:
  explicit OrvZMemException(DWORD code = EXCEPTION_IN_PAGE_ERROR) : m_ulCode(code) {}

  DWORD GetCode() const { return m_ulCode; }

  // The structured-exception code of the fault; always EXCEPTION_IN_PAGE_ERROR.
  DWORD m_ulCode;
};
