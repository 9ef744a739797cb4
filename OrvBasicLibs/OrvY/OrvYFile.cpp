#include "OrvBasicLibs/OrvY/OrvYFile.h"

#include "OrvBasicLibs/OrvY/OrvYFullPath.h"
#include "platform/FileFind.h"

#include <string>

OrvYFile::OrvYFile() = default;

OrvYFile::~OrvYFile() = default;

BOOL OrvYFile::Open(const WCHAR* fileName, UINT openFlags, CFileException* error) {
  const BOOL opened = CFile::Open(fileName, openFlags & ~static_cast<UINT>(typeBinary), error);
  // The file keeps its full path as its name, also when the open failed; the error record keeps the
  // name as given.
  WCHAR full[MAX_PATH];
  OrvYFullPath(full, fileName);
  m_strFileName = CStringW(full, static_cast<int>(std::char_traits<WCHAR>::length(full)));
  return opened;
}
