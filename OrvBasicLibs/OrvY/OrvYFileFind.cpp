#include "OrvBasicLibs/OrvY/OrvYFileFind.h"

#include "platform/FileError.h"

#include <string>

OrvYFileFind::OrvYFileFind() = default;

OrvYFileFind::~OrvYFileFind() = default;

CStringW OrvYFileFind::GetRoot() const {
  std::u16string root(CFileFind::GetRoot().GetString());
  if (root.empty() || root.back() != u'/') root += u'/';
  return CStringW(root.data(), static_cast<int>(root.size()));
}

CStringW OrvYFileFind::GetFilePath() const {
  const std::u16string path = std::u16string(GetRoot().GetString()) + GetFileName().GetString();
  return CStringW(path.data(), static_cast<int>(path.size()));
}

BOOL OrvYFileFind::FindFile(const WCHAR* name, DWORD unused) {
  m_failedSteps = 0;
  return CFileFind::FindFile(name, unused);
}

BOOL OrvYFileFind::FindNextFile() {
  if (CFileFind::FindNextFile() != FALSE) {
    m_failedSteps = 0;
    return TRUE;
  }
  if (GetLastError() == ERROR_NO_MORE_FILES) return FALSE;
  // One unreadable entry is stepped over; a second failure in a row is a listing that cannot go on.
  return ++m_failedSteps < 2 ? TRUE : FALSE;
}
