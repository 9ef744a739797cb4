// The operations of a complete path on the file it names: status queries, storages, moves and
// copies.
#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "OrvBasicLibs/OrvY/OrvYStorageFactory.h"
#include "OrvBasicLibs/OrvY/OrvYshShellItemIDList.h"
#include "platform/CFile.h"
#include "platform/Clock.h"
#include "platform/CopyFile.h"
#include "platform/File.h"
#include "platform/FileAttributes.h"
#include "platform/FileTime.h"

bool OrvYPathSpecA::IsExist() const {
  CFileStatus status;
  return CFile::GetStatus(GetPathW(true, false).GetString(), status) != FALSE;
}

uint32_t OrvYPathSpecA::GetAttributeFlags() const {
  if (m_itemIDList.Get() != nullptr) {
    const uint32_t attributes = m_itemIDList.Get()->GetAttributes();
    uint32_t flags = 0;
    if ((attributes & SFGAO_READONLY) != 0) flags |= 1;
    if ((attributes & SFGAO_HIDDEN) != 0) flags |= 2;
    if ((attributes & (SFGAO_FOLDER | SFGAO_FILESYSTEM)) == (SFGAO_FOLDER | SFGAO_FILESYSTEM)) flags |= 8;
    return flags;
  }
  const DWORD attributes = GetFileAttributesW(GetPathW(true, false).GetString());
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  uint32_t flags = 0;
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) flags |= 1;
  if ((attributes & FILE_ATTRIBUTE_HIDDEN) != 0) flags |= 2;
  if ((attributes & FILE_ATTRIBUTE_SYSTEM) != 0) flags |= 4;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) flags |= 8;
  return flags;
}

bool OrvYPathSpecA::IsDirectory() const { return (GetAttributeFlags() & 8) != 0; }

bool OrvYPathSpecA::GetAsDirectory(OrvYPathSpecDirA& out) const {
  if (!IsDirectory()) return false;
  if (m_itemIDList.Get() != nullptr) {
    out.SetItemIDList(*m_itemIDList.Get(), false);
  } else {
    out.SetPath(OrvZString(GetPathPtr(), OrvZString::WHOLE_TEXT,
                           OrvYPathSpecUtil::s_bEncodedCache != 0 ? CODEPAGE_ENCODED : GetCodePage()));
  }
  return true;
}

int32_t& OrvYPathSpecA::GetModifyTime(int32_t& out) const {
  out = -1;
  CFileStatus status;
  if (IsValid() && CFile::GetStatus(GetPathW(true, false).GetString(), status) != FALSE) {
    out = static_cast<int32_t>(static_cast<uint32_t>(status.m_mtime.GetTime() & 0xFFFFFFFF));
  }
  return out;
}

uint64_t OrvYPathSpecA::GetFileSize() const {
  CFileStatus status;
  if (CFile::GetStatus(GetPathW(true, false).GetString(), status) == FALSE) return UINT64_MAX;
  return status.m_size;
}

int32_t OrvYPathSpecA::GetFileSize32() const {
  const uint64_t size = GetFileSize();
  return size < 0x80000000ull ? static_cast<int32_t>(size) : -1;
}

OrvZCacheManKey OrvYPathSpecA::GetCacheManKey() const {
  OrvZCacheManKey key;
  key.AddString(GetPathPtr());
  return key;
}

OrvZStorage* OrvYPathSpecA::NewStorageFile() const {
  OrvYStorageFactory* factory = OrvYPathSpecUtil::GetStorageFactory();
  return factory != nullptr ? factory->NewStorageFile(*this, OrvYPathSpecUtil::s_bStorageFile2 != 0) : nullptr;
}

uint16_t OrvYPathSpecA::OpenStorage(OrvZObjContainer<OrvZStorage>& holder) const {
  OrvYStorageFactory* factory = OrvYPathSpecUtil::GetStorageFactory();
  OrvZStorage* storage = NewStorageFile();
  if (factory == nullptr || storage == nullptr) return STATUS_FAILED;
  factory->HoldStorage(holder, storage);
  return STATUS_OK;
}

uint16_t OrvYPathSpecA::MoveTo(const OrvYPathSpecA& target) const {
  try {
    CFile::Rename(GetPathW(true, false).GetString(), target.GetPathW(true, false).GetString());
  } catch (CFileException* error) {
    error->Delete();
    return STATUS_FAILED;
  }
  return STATUS_OK;
}

uint16_t OrvYPathSpecA::CopyOrMoveTo(const OrvYPathSpecA& target, bool copy) const {
  const WCHAR* from = GetPathW(true, false).GetString();
  const WCHAR* to = target.GetPathW(true, false).GetString();
  const BOOL done = copy ? CopyFileW(from, to, FALSE) : MoveFileW(from, to);
  return done != FALSE ? STATUS_OK : STATUS_FAILED;
}

int32_t OrvYPathSpecA::MoveToWithTimes(const OrvYPathSpecA& target, int32_t timeMode, bool retry) const {
  const CStringW from = GetPathW(true, false);
  const CStringW to = target.GetPathW(true, false);
  FILETIME creation{};
  FILETIME access{};
  FILETIME write{};
  if (timeMode == 1) {
    // The times as they are before the move; a file whose times cannot be read keeps its own.
    if (!platform::GetFileTimes(from.GetString(), &creation, &access, &write)) timeMode = 0;
  } else if (timeMode == 2) {
    SYSTEMTIME now{};
    FILETIME local{};
    GetLocalTime(&now);
    if (SystemTimeToFileTime(&now, &local) != FALSE && LocalFileTimeToFileTime(&local, &write) != FALSE) {
      creation = write;
      access = write;
    } else {
      timeMode = 0;
    }
  } else {
    timeMode = 0;
  }
  BOOL moved = MoveFileW(from.GetString(), to.GetString());
  if (moved == FALSE && retry) {
    platform::GetClock().SleepMilliseconds(10);
    moved = MoveFileW(from.GetString(), to.GetString());
  }
  if (moved == FALSE) return -1;
  // The creation time is the file system's own here; the other two are stamped.
  if (timeMode != 0) platform::SetFileTimes(to.GetString(), &creation, &access, &write);
  return 0;
}
