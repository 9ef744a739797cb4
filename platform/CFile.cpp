#include "platform/CFile.h"

#include "platform/File.h"
#include "platform/FileTime.h"
#include "platform/NativePath.h"

#include <string>

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

int64_t Seconds(const FILETIME& time) { return platform::UnixFromFileTime(time).tv_sec; }

CStringW Copy(const WCHAR* text) {
  return text == nullptr ? CStringW() : CStringW(text, static_cast<int>(std::char_traits<WCHAR>::length(text)));
}

}  // namespace

CFile::CFile() : m_hFile(hFileNull) {}

CFile::~CFile() {
  if (m_hFile != hFileNull && m_bCloseOnDelete) Close();
}

BOOL CFile::Open(const WCHAR* fileName, UINT openFlags, CFileException* error) {
  m_bCloseOnDelete = FALSE;
  m_hFile = hFileNull;
  m_strFileName = Copy(fileName);
  DWORD access = 0;
  switch (openFlags & 3) {
    case modeRead:
      access = GENERIC_READ;
      break;
    case modeWrite:
      access = GENERIC_WRITE;
      break;
    case modeReadWrite:
      access = GENERIC_READ | GENERIC_WRITE;
      break;
    default:
      break;
  }
  DWORD share = 0;
  switch (openFlags & 0x70) {
    case shareDenyWrite:
      share = FILE_SHARE_READ;
      break;
    case shareDenyRead:
      share = FILE_SHARE_WRITE;
      break;
    case shareDenyNone:
      share = FILE_SHARE_READ | FILE_SHARE_WRITE;
      break;
    default:
      break;
  }
  DWORD creation = OPEN_EXISTING;
  if ((openFlags & modeCreate) != 0) creation = (openFlags & modeNoTruncate) != 0 ? OPEN_ALWAYS : CREATE_ALWAYS;
  const HANDLE file = CreateFileW(fileName, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    if (error != nullptr) {
      const DWORD code = GetLastError();
      error->m_lOsError = static_cast<LONG>(code);
      error->m_cause = CFileException::OsErrorToException(static_cast<LONG>(code));
      error->m_strFileName = Copy(fileName);
    }
    return FALSE;
  }
  m_hFile = file;
  m_bCloseOnDelete = TRUE;
  return TRUE;
}

void CFile::Close() {
  if (m_hFile != hFileNull) CloseHandle(m_hFile);
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName = CStringW();
}

BOOL CFile::GetStatus(const WCHAR* fileName, CFileStatus& status) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  FILETIME creation;
  if (GetFileAttributesExW(fileName, GetFileExInfoStandard, &data) == FALSE ||
      !platform::GetFileTimes(fileName, &creation, nullptr, nullptr)) {
    return FALSE;
  }
  status.m_ctime = CTime(Seconds(creation));
  status.m_mtime = CTime(Seconds(data.ftLastWriteTime));
  status.m_atime = CTime(Seconds(data.ftLastAccessTime));
  status.m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) status.m_size = 0;
  status.m_attribute = static_cast<BYTE>(data.dwFileAttributes & 0xFF);
  return TRUE;
}

void CFile::Rename(const WCHAR* oldName, const WCHAR* newName) {
  if (MoveFileW(oldName, newName) == FALSE) {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), Copy(oldName));
  }
}
