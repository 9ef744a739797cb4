// The file operations of OrvYPathSpecUtil: deleting a file, opening a raw handle, and handing lists
// of paths to the shell's copy, move and delete.
#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "platform/CrtWideFile.h"
#include "platform/File.h"
#include "platform/FileAttributes.h"
#include "platform/FileError.h"
#include "platform/ShellFileOperation.h"

#include <cstring>
#include <string>

namespace {

constexpr DWORD kDeleteOnClose = 0x04000000u;  // FILE_FLAG_DELETE_ON_CLOSE

CStringW WideTitle(const OrvZString& title, int32_t codePage) {
  CStringW wide;
  if (!OrvYPathSpecUtil::ToWide(OrvZString(title).GetString(), codePage, wide)) return CStringW();
  return wide;
}

}  // namespace

uint16_t OrvYPathSpecUtil::DeleteFile(const OrvYPathSpecA& path) {
  const CStringW wide = path.GetPathW(true, false);
  const DWORD attributes = GetFileAttributesW(wide.GetString());
  const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (readOnly) SetFileAttributesW(wide.GetString(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (_wremove(wide.GetString()) == 0) return STATUS_OK;
  // The file stays: it keeps the protection it had.
  if (readOnly) SetFileAttributesW(wide.GetString(), attributes);
  return STATUS_FAILED;
}

int32_t OrvYPathSpecUtil::OpenFileHandle(const OrvYPathSpecA& path, int32_t mode, DWORD flags, HANDLE* out) {
  DWORD disposition = 0;
  if (mode == 1) disposition = CREATE_NEW;
  if (mode == 2) disposition = CREATE_ALWAYS;
  if (mode == 4) disposition = OPEN_ALWAYS;
  const CStringW wide = path.GetPathW(true, false);
  // The file layer opens files for reading or writing only; reading is the least a handle can ask
  // for. Removing the name on close is done here: the name goes at once, the file lives as long
  // as the handle.
  const HANDLE handle =
      CreateFileW(wide.GetString(), GENERIC_READ, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out != nullptr) *out = handle;
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // Windows reports an existing file to CREATE_NEW as ERROR_FILE_EXISTS; both mean the same.
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return OPEN_HANDLE_EXISTS;
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return OPEN_HANDLE_SHARING;
    return -1;
  }
  if ((flags & kDeleteOnClose) != 0) DeleteFileW(wide.GetString());
  return 0;
}

uint16_t OrvYPathSpecUtil::BuildPathList(OrvZListTemplate<OrvYPathSpecA>& paths, OrvZBuffer<WCHAR>& out) {
  const int32_t count = paths.GetCount();
  if (count == 0) return STATUS_FAILED;
  std::u16string list;
  for (int32_t i = 0; i < count; ++i) {
    const OrvYPathSpecA* path = paths.GetAt(i);
    if (path == nullptr) continue;
    const CStringW& wide = path->GetPathW(true, false);
    if (wide.IsEmpty()) continue;
    list.append(wide.GetString(), static_cast<size_t>(wide.GetLength()));
    list += u'\0';
  }
  if (list.empty()) return STATUS_FAILED;
  list += u'\0';
  if (out.Alloc(static_cast<int32_t>(list.size()), true) == nullptr) return STATUS_FAILED;
  std::memcpy(out.m_pData, list.data(), list.size() * sizeof(WCHAR));
  return STATUS_OK;
}

uint16_t OrvYPathSpecUtil::ShellCopyMove(OrvZListTemplate<OrvYPathSpecA>& sources,
                                         OrvZListTemplate<OrvYPathSpecA>& targets, HWND owner, OrvZString title,
                                         bool copy, bool showProgress, bool confirm) {
  if (sources.GetCount() != targets.GetCount()) return STATUS_FAILED;
  OrvZBuffer<WCHAR> from;
  OrvZBuffer<WCHAR> to;
  uint16_t status = BuildPathList(sources, from);
  if (status != STATUS_OK) return status;
  status = BuildPathList(targets, to);
  if (status != STATUS_OK) return status;
  const CStringW wideTitle = WideTitle(title, title.GetCodePage());
  SHFILEOPSTRUCTW operation{};
  operation.hwnd = owner;
  operation.wFunc = copy ? FO_COPY : FO_MOVE;
  operation.pFrom = from.m_pData;
  operation.pTo = to.m_pData;
  operation.fFlags = static_cast<FILEOP_FLAGS>(FOF_NOCONFIRMMKDIR | FOF_ALLOWUNDO | FOF_MULTIDESTFILES |
                                               (showProgress ? 0 : FOF_SILENT) | (confirm ? 0 : FOF_NOCONFIRMATION));
  operation.fAnyOperationsAborted = TRUE;
  operation.hNameMappings = nullptr;
  operation.lpszProgressTitle = wideTitle.GetString();
  const int result = SHFileOperationW(&operation);
  if (operation.fAnyOperationsAborted != FALSE) return STATUS_CANCELLED;
  return result == 0 ? STATUS_OK : STATUS_FAILED;
}

uint16_t OrvYPathSpecUtil::ShellDelete(OrvZListTemplate<OrvYPathSpecA>& paths, HWND owner, OrvZString title,
                                       WORD flags) {
  OrvZBuffer<WCHAR> from;
  const uint16_t status = BuildPathList(paths, from);
  if (status != STATUS_OK) return status;
  const CStringW wideTitle = WideTitle(title, OrvZStringTypeDefine::CODEPAGE_UTF8);
  SHFILEOPSTRUCTW operation{};
  operation.hwnd = owner;
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.m_pData;
  operation.pTo = nullptr;
  operation.fFlags = flags;
  operation.fAnyOperationsAborted = TRUE;
  operation.lpszProgressTitle = wideTitle.GetString();
  if (SHFileOperationW(&operation) != 0) return STATUS_FAILED;
  return operation.fAnyOperationsAborted != FALSE ? STATUS_CANCELLED : STATUS_OK;
}
