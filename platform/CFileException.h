// The framework's file exception: the cause in the framework's terms, the operating-system error
// and the file name. Thrown by pointer (throw new CFileException(...)); the catcher calls Delete.
#pragma once

#include "platform/CStringW.h"
#include "platform/WinTypes.h"

class CFileException {
 public:
  enum {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
  };

  CFileException() = default;
  CFileException(int cause, LONG osError, const CStringW& fileName)
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}
  virtual ~CFileException() = default;

  // The cause the framework gives a Windows error code.
  static int OsErrorToException(LONG osError);
  // Throws a new exception for the error, as the framework's file functions do.
  [[noreturn]] static void ThrowOsError(LONG osError, const CStringW& fileName);

  // Deletes an exception that was thrown by pointer.
  void Delete() { delete this; }

  int m_cause = none;
  LONG m_lOsError = -1;
  CStringW m_strFileName;
};
