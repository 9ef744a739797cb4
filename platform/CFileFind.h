// The framework's file finder over FindFirstFileW / FindNextFileW (platform/FileFind.h).
//
// As in the framework, the finder reads one entry ahead: FindFile loads the first entry, and each
// FindNextFile makes the loaded entry the current one and loads the next; it answers FALSE when
// there was no next entry, the current one still being valid. So a listing runs
//   BOOL more = find.FindFile(pattern); while (more) { more = find.FindNextFile(); ... }
// The root is the folder of the pattern, absolute (the current directory in front of a relative
// pattern; "." and ".." are not resolved), without a trailing separator except for "/".
#pragma once

#include "platform/CStringW.h"
#include "platform/FileFind.h"
#include "platform/WinTypes.h"

class CFileFind {
 public:
  CFileFind();
  CFileFind(const CFileFind&) = delete;
  CFileFind& operator=(const CFileFind&) = delete;

  virtual ~CFileFind();
  virtual CStringW GetFilePath() const;
  virtual CStringW GetRoot() const;
  // Starts a search for `name` ("*.*" in the current directory when null); FALSE when nothing
  // matches, with the reason in GetLastError.
  virtual BOOL FindFile(const WCHAR* name = nullptr, DWORD unused = 0);
  virtual BOOL FindNextFile();

  // Of the current entry.
  CStringW GetFileName() const;
  BOOL IsDirectory() const;
  // "." or "..".
  BOOL IsDots() const;
  ULONGLONG GetLength() const;
  void Close();

 protected:
  WIN32_FIND_DATAW* m_pFoundInfo = nullptr;
  WIN32_FIND_DATAW* m_pNextInfo = nullptr;
  HANDLE m_hContext = nullptr;
  CStringW m_strRoot;
  WCHAR m_chDirSeparator = u'/';
};
