// The framework's file class, as far as the program uses it: a file handle of the layer's file
// functions (platform/File.h) with its name, opened by Open with the framework's mode flags, and
// the class functions that read a file's status and rename a file by path.
//
// GetStatus has no path-length limit (the framework's refuses 260 characters or more): a status
// is read for any path the file system takes.
#pragma once

#include "platform/CFileException.h"
#include "platform/CStringW.h"
#include "platform/CTime.h"
#include "platform/WinTypes.h"

// What GetStatus reports.
struct CFileStatus {
  CTime m_ctime;     // creation time
  CTime m_mtime;     // last-write time
  CTime m_atime;     // last-access time
  ULONGLONG m_size;  // 0 for a directory
  BYTE m_attribute;  // the low byte of the file attributes (platform/FileAttributes.h)
};

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };

  static const HANDLE hFileNull;

  CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Closes an open file when the object owns it.
  virtual ~CFile();
  // Opens `fileName` by the mode flags: modeCreate creates (and, without modeNoTruncate, empties)
  // the file; the share flags are handed on (advisory here). False, with the record filled when
  // given, on failure.
  virtual BOOL Open(const WCHAR* fileName, UINT openFlags, CFileException* error = nullptr);
  // Closes the file; nothing without one.
  virtual void Close();

  // The status of the file or directory at `fileName` (links followed); FALSE when there is none.
  static BOOL GetStatus(const WCHAR* fileName, CFileStatus& status);
  // Renames without replacing an existing target; throws a CFileException (by pointer) on failure.
  static void Rename(const WCHAR* oldName, const WCHAR* newName);

  HANDLE m_hFile;
  BOOL m_bCloseOnDelete = FALSE;
  CStringW m_strFileName;
};
