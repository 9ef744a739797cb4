#include "OrvBasicLibs/OrvY/OrvYFullPath.h"

#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "OrvBasicLibs/OrvZ/OrvZGetFullPathNameUTF8.h"
#include "platform/FileFind.h"
#include "platform/LogicalDrives.h"

#include <cstring>
#include <string>

bool OrvYFullPath(WCHAR* buffer, const WCHAR* name) {
  if (buffer == nullptr) return false;
  buffer[0] = 0;
  if (name == nullptr) return false;
  OrvZString utf8;
  OrvZString full;
  CStringW wide;
  const bool made = OrvYPathSpecUtil::FromWide(name, OrvZStringTypeDefine::CODEPAGE_UTF8, utf8) &&
                    OrvZGetFullPathNameUTF8(utf8, &full) != 0 &&
                    OrvYPathSpecUtil::ToWide(full.GetString(), OrvZStringTypeDefine::CODEPAGE_UTF8, wide);
  if (!made || wide.GetLength() + 1 > MAX_PATH) {
    const size_t length = std::char_traits<WCHAR>::length(name);
    const size_t units = length < MAX_PATH - 1 ? length : MAX_PATH - 1;
    std::memcpy(buffer, name, units * sizeof(WCHAR));
    buffer[units] = 0;
    return false;
  }
  std::memcpy(buffer, wide.GetString(), (static_cast<size_t>(wide.GetLength()) + 1) * sizeof(WCHAR));
  DWORD flags = 0;
  return GetVolumeInformationW(u"/", nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) != FALSE;
}
