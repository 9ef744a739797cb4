// Listing a directory by a wide pattern: FindFirstFileW, FindNextFileW and FindClose over opendir.
//
// The pattern is a directory, "/" and a last component. A last component with "*" or "?" is
// matched against every entry (case-sensitively, "*" any run of characters, "?" one character;
// "*.*" and "*" match every name, "." and ".." included, as on Windows); one without wildcards
// finds that one entry. Entries come in the order the directory gives them.
//
// Each entry is described from its status (links followed; a dangling link or an entry that cannot
// be examined is reported with what its directory entry tells, without times or size). A name that
// is not valid UTF-8 is reported in the escaped form of platform/NativePath.h. A failure to read
// the directory is reported as such (ERROR_READ_FAULT and the like), not as the end of the listing.
#pragma once

#include "platform/File.h"
#include "platform/FileTime.h"
#include "platform/WinTypes.h"

inline constexpr int MAX_PATH = 260;

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
};

// A find handle and the first matching entry, or INVALID_HANDLE_VALUE: ERROR_FILE_NOT_FOUND when
// nothing matches, ERROR_PATH_NOT_FOUND when the directory does not exist.
HANDLE FindFirstFileW(const WCHAR* fileName, WIN32_FIND_DATAW* findData);
// FALSE with ERROR_NO_MORE_FILES at the end; ERROR_INVALID_HANDLE for a value that is no find
// handle.
BOOL FindNextFileW(HANDLE findFile, WIN32_FIND_DATAW* findData);
BOOL FindClose(HANDLE findFile);
