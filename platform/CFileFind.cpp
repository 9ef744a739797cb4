#include "platform/CFileFind.h"

#include "platform/NativePath.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

CStringW FromString(const std::u16string& text) { return CStringW(text.data(), static_cast<int>(text.size())); }

std::u16string ToString(const CStringW& text) {
  return std::u16string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// The current directory as wide text ("" when it cannot be read).
std::u16string CurrentDirectory() {
  char* cwd = getcwd(nullptr, 0);
  if (cwd == nullptr) return std::u16string();
  std::u16string wide = platform::NativeToWidePath(cwd, std::char_traits<char>::length(cwd));
  free(cwd);
  return wide;
}

}  // namespace

CFileFind::CFileFind() = default;

CFileFind::~CFileFind() { Close(); }

CStringW CFileFind::GetRoot() const { return m_strRoot; }

CStringW CFileFind::GetFilePath() const {
  std::u16string path = ToString(GetRoot());
  if (!path.empty() && path.back() != m_chDirSeparator) path += m_chDirSeparator;
  return FromString(path + ToString(GetFileName()));
}

BOOL CFileFind::FindFile(const WCHAR* name, DWORD /*unused*/) {
  Close();
  const std::u16string pattern = name != nullptr ? std::u16string(name) : std::u16string(u"*.*");
  m_pNextInfo = new WIN32_FIND_DATAW();
  m_hContext = FindFirstFileW(pattern.c_str(), m_pNextInfo);
  if (m_hContext == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    Close();
    SetLastError(error);
    return FALSE;
  }
  const size_t slash = pattern.rfind(u'/');
  std::u16string root = slash == std::u16string::npos ? std::u16string() : pattern.substr(0, slash == 0 ? 1 : slash);
  if (root.empty() || root[0] != u'/') {
    const std::u16string current = CurrentDirectory();
    root = root.empty() ? current : current + (current == u"/" ? u"" : u"/") + root;
  }
  m_strRoot = FromString(root);
  return TRUE;
}

BOOL CFileFind::FindNextFile() {
  if (m_hContext == nullptr) return FALSE;
  if (m_pFoundInfo == nullptr) m_pFoundInfo = new WIN32_FIND_DATAW();
  std::swap(m_pFoundInfo, m_pNextInfo);
  return FindNextFileW(m_hContext, m_pNextInfo);
}

CStringW CFileFind::GetFileName() const {
  if (m_pFoundInfo == nullptr) return CStringW();
  return CStringW(m_pFoundInfo->cFileName, static_cast<int>(std::char_traits<WCHAR>::length(m_pFoundInfo->cFileName)));
}

BOOL CFileFind::IsDirectory() const {
  return m_pFoundInfo != nullptr && (m_pFoundInfo->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

BOOL CFileFind::IsDots() const {
  if (m_pFoundInfo == nullptr) return FALSE;
  const WCHAR* name = m_pFoundInfo->cFileName;
  return name[0] == u'.' && (name[1] == 0 || (name[1] == u'.' && name[2] == 0));
}

ULONGLONG CFileFind::GetLength() const {
  if (m_pFoundInfo == nullptr) return 0;
  return (static_cast<ULONGLONG>(m_pFoundInfo->nFileSizeHigh) << 32) | m_pFoundInfo->nFileSizeLow;
}

void CFileFind::Close() {
  delete m_pFoundInfo;
  m_pFoundInfo = nullptr;
  delete m_pNextInfo;
  m_pNextInfo = nullptr;
  if (m_hContext != nullptr && m_hContext != INVALID_HANDLE_VALUE) FindClose(m_hContext);
  m_hContext = nullptr;
  m_strRoot = CStringW();
}
