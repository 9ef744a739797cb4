// What absolute directories do in the file system: existence, creation, emptiness, deletion
// through the shell, free space and the writability probe.
#include "OrvBasicLibs/OrvY/OrvYCreateDirectoryTree.h"
#include "OrvBasicLibs/OrvY/OrvYDirectoryProbeGate.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecDirA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecFile.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "OrvBasicLibs/OrvY/OrvYStorageFactory.h"
#include "platform/CFile.h"
#include "platform/CFileFind.h"
#include "platform/CrtWideFile.h"
#include "platform/Directory.h"
#include "platform/DiskSpace.h"
#include "platform/FileAttributes.h"
#include "platform/NativePath.h"
#include "platform/ShellFileOperation.h"

#include <string>

namespace {

std::u16string WideOf(const CStringW& text) {
  return std::u16string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// Below a directory's native path: "/" needs no second separator.
std::u16string Child(const CStringW& directory, const char16_t* name) {
  std::u16string path = WideOf(directory);
  if (path.empty() || path.back() != u'/') path += u'/';
  return path + name;
}

// Removes a left-over probe file as DeleteFile does (clearing the read-only attribute first);
// failures do not matter here.
void RemoveProbeFile(const OrvYPathSpecA& path) { OrvYPathSpecUtil::DeleteFile(path); }

bool Exists(const CStringW& path) {
  struct _stat64 status;
  return _wstat64(path.GetString(), &status) == 0;
}

}  // namespace

bool OrvYPathSpecDirA::IsExist() const {
  CFileStatus status;
  return CFile::GetStatus(GetPathW(true, false).GetString(), status) != FALSE;
}

bool OrvYPathSpecDirA::CreateDirectoryTree() const {
  return OrvYCreateDirectoryTree(GetPathW(true, false).GetString());
}

bool OrvYPathSpecDirA::IsEmpty() const {
  const std::u16string pattern = Child(GetPathW(true, false), u"*.*");
  CFileFind find;
  BOOL more = find.FindFile(pattern.c_str());
  while (more != FALSE) {
    more = find.FindNextFile();
    if (find.IsDots() == FALSE) return false;
  }
  return true;
}

bool OrvYPathSpecDirA::RemoveIfEmpty() const {
  return IsEmpty() && RemoveDirectoryW(GetPathW(true, false).GetString()) != FALSE;
}

uint16_t OrvYPathSpecDirA::DeleteByShell(bool& permanent, bool& withDirectory) const {
  std::u16string source = withDirectory ? WideOf(GetPathW(true, false)) : Child(GetPathW(true, false), u"*");
  source += u'\0';
  source += u'\0';
  SHFILEOPSTRUCTW operation{};
  operation.hwnd = nullptr;
  operation.wFunc = FO_DELETE;
  operation.pFrom = source.c_str();
  operation.pTo = nullptr;
  operation.fFlags = permanent ? 0x414 : 0x454;
  operation.fAnyOperationsAborted = TRUE;
  if (SHFileOperationW(&operation) != 0) return STATUS_FAILED;
  // A stopped delete did not do what was asked; it must not read as done.
  return operation.fAnyOperationsAborted != FALSE ? STATUS_CANCELLED : STATUS_OK;
}

bool OrvYPathSpecDirA::Delete(bool& permanent, bool& withDirectory) const {
  return DeleteByShell(permanent, withDirectory) == STATUS_OK;
}

int64_t OrvYPathSpecDirA::GetFreeSpace() const {
  ULARGE_INTEGER available{};
  if (GetDiskFreeSpaceExW(GetPathW(true, false).GetString(), &available, nullptr, nullptr) == FALSE) return -1;
  return static_cast<int64_t>(available.QuadPart);
}

int16_t OrvYPathSpecDirA::CheckWritable() const {
  GetCodePage();
  const OrvYDirectoryProbeGate gate{std::string(GetPathTextSlash())};
  OrvZString name;
  OrvYPathSpecUtil::FromWide(u"$$$ORV_WrChk00.$$$", GetCodePage(), name);
  const OrvYPathSpecFile file(name);
  const OrvYPathSpecA first(*this, file);
  OrvYPathSpecA second(first);
  OrvZString secondBase;
  OrvYPathSpecUtil::FromWide(u"$$$ORV_WrChk01", second.GetCodePage(), secondBase);
  second.SetNameString(secondBase);
  RemoveProbeFile(first);
  RemoveProbeFile(second);

  OrvYStorageFactory* factory = OrvYPathSpecUtil::GetStorageFactory();
  OrvZStorage* storage =
      factory != nullptr ? factory->NewStorageFile(first, OrvYPathSpecUtil::s_bStorageFile2 != 0) : nullptr;
  if (storage == nullptr) return -1;
  int16_t result = 0;
  static const char kProbeBytes[] = "ABCDEFGHIJ";
  int32_t length = 10;
  if (factory->CreateFile(storage, 2) != 0) {
    result = -2;
  } else {
    if (factory->Write(storage, kProbeBytes, &length) != 0) result = -3;
    factory->CloseFile(storage);
  }
  if (result == 0) {
    const CStringW firstPath = first.GetPathW(true, false);
    const CStringW secondPath = second.GetPathW(true, false);
    CFileStatus status;
    if (!Exists(firstPath)) {
      result = -4;
    } else if (CFile::GetStatus(firstPath.GetString(), status) == FALSE || status.m_size != 10) {
      result = -5;
    } else if (first.MoveTo(second) != 0) {
      result = -6;
    } else if (!Exists(secondPath)) {
      result = -7;
    } else if (Exists(firstPath)) {
      result = -8;
    } else {
      const DWORD attributes = GetFileAttributesW(secondPath.GetString());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        SetFileAttributesW(secondPath.GetString(), attributes & ~FILE_ATTRIBUTE_READONLY);
      }
      if (_wremove(secondPath.GetString()) != 0) result = -9;
    }
  }
  factory->DeleteStorage(storage);
  return result;
}
