// The directory and file utilities of OrvYPathSpecUtil: unique names, the ".THM" companion, touch
// and modification times, the absolute-path test, the temporary and special folders.
#include "OrvBasicLibs/OrvY/OrvYDateTime.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "OrvBasicLibs/OrvY/OrvYshShellItemIDList.h"
#include "platform/CFile.h"
#include "platform/File.h"
#include "platform/SpecialFolders.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The candidate of step n (0: the plain name) in the numbering style.
std::string Candidate(const std::string& base, const std::string& extension, int32_t n, int32_t style) {
  if (n == 0) return base + extension;
  char number[32];
  if (style == 1) {
    std::snprintf(number, sizeof(number), n <= 100 ? "_%02d" : "_%d", n);
  } else {
    std::snprintf(number, sizeof(number), " (%d)", n + 1);
  }
  return base + number + extension;
}

bool IsTaken(const std::string& candidate, int32_t codePage) {
  CStringW wide;
  if (!OrvYPathSpecUtil::ToWide(candidate.c_str(), codePage, wide)) return false;
  CFileStatus status;
  return CFile::GetStatus(wide.GetString(), status) != FALSE;
}

// Base text (directory and base name) and extension of a path, as MakeUniquePath takes them.
void SplitForUniqueName(const OrvYPathSpecA& path, OrvZString& base, OrvZString& extension) {
  path.GetFileNameString(base, true);
  OrvYPathSpecFileKind kind;
  path.GetFileKind(kind);
  extension = kind.GetText();
}

}  // namespace

OrvZString OrvYPathSpecUtil::MakeUniqueName(OrvZString base, OrvZString extension, int32_t limit, int32_t& style) {
  const int32_t codePage = base.GetCodePage();
  const std::string b = base.GetString();
  const std::string e = extension.GetString();
  for (int32_t n = 0;; ++n) {
    if (n > 0 && limit >= 0 && n - 1 >= limit) return OrvZString("", OrvZString::WHOLE_TEXT, codePage);
    const std::string candidate = Candidate(b, e, n, style);
    if (!IsTaken(candidate, codePage)) return OrvZString(candidate.c_str(), OrvZString::WHOLE_TEXT, codePage);
  }
}

OrvYPathSpecA OrvYPathSpecUtil::MakeUniquePath(const OrvYPathSpecA& path, int32_t limit, int32_t& style) {
  OrvZString base;
  OrvZString extension;
  SplitForUniqueName(path, base, extension);
  const OrvZString name = MakeUniqueName(base, extension, limit, style);
  OrvYPathSpecA result;
  if (name.GetCodePage() != OrvZStringTypeDefine::CODEPAGE_NONE && !name.IsEmpty()) result.SetPath(name);
  return result;
}

OrvYPathSpecA OrvYPathSpecUtil::CreateUniqueFile(const OrvYPathSpecA& path, int32_t limit, int32_t& style) {
  OrvZString base;
  OrvZString extension;
  SplitForUniqueName(path, base, extension);
  const int32_t codePage = base.GetCodePage();
  const std::string b = base.GetString();
  const std::string e = extension.GetString();
  for (int32_t n = 0;; ++n) {
    if (n > 0 && limit >= 0 && n - 1 >= limit) return OrvYPathSpecA();
    const std::string candidate = Candidate(b, e, n, style);
    CStringW wide;
    if (!ToWide(candidate.c_str(), codePage, wide)) return OrvYPathSpecA();
    // Created exclusively: a name another caller took between test and creation is passed over.
    const HANDLE file =
        CreateFileW(wide.GetString(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      OrvYPathSpecA result;
      result.SetPathW(wide);
      return result;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED) {
      return OrvYPathSpecA();
    }
    // A directory of that name reports "access denied": it is taken too.
    if (error == ERROR_ACCESS_DENIED && !IsTaken(candidate, codePage)) return OrvYPathSpecA();
  }
}

OrvYPathSpecA OrvYPathSpecUtil::GetThmCompanion(const OrvYPathSpecA& path) {
  OrvYPathSpecA companion(path);
  companion.SetFileKind(OrvYPathSpecFileKind(".THM"));
  return companion;
}

uint16_t OrvYPathSpecUtil::TouchFile(const OrvYPathSpecA& path) {
  const OrvYDateTime now = OrvYDateTime::GetCurrentUtcTime();
  return now.WriteToFile(path, OrvYDateTime::FILE_LAST_WRITE, false) ? STATUS_OK : STATUS_FAILED;
}

int32_t OrvYPathSpecUtil::GetModifyTime(int32_t& out, const OrvYPathSpecA& path) {
  out = -1;
  CFileStatus status;
  if (CFile::GetStatus(path.GetPathW(true, false).GetString(), status) != FALSE) {
    out = static_cast<int32_t>(static_cast<uint32_t>(status.m_mtime.GetTime() & 0xFFFFFFFF));
  }
  return out;
}

bool OrvYPathSpecUtil::IsAbsolutePath(const char* text) {
  if (text == nullptr) return false;
  if (text[0] == '/' || text[0] == '\\') return true;
  const bool letter = (text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z');
  return letter && text[1] == ':' && (text[2] == '/' || text[2] == '\\');
}

uint16_t OrvYPathSpecUtil::GetTempDirectory(OrvYPathSpecDirA* directory) {
  if (directory == nullptr) return STATUS_FAILED;
  // Sized by the call itself: the folder may be longer than the classic 260 characters.
  const DWORD needed = GetTempPathW(0, nullptr);
  if (needed == 0) return STATUS_FAILED;
  std::u16string buffer(needed, u'\0');
  const DWORD length = GetTempPathW(needed, buffer.data());
  if (length == 0 || length >= needed) return STATUS_FAILED;
  return directory->SetPathW(CStringW(buffer.data(), static_cast<int>(length)));
}

uint16_t OrvYPathSpecUtil::GetSpecialFolder(int32_t csidl, OrvYPathSpecDirA& directory) {
  const std::unique_ptr<OrvYshShellItemIDList> list(OrvYshShellItemIDList::NewSpecialFolder(csidl, nullptr));
  if (list == nullptr) return STATUS_FAILED;
  directory.SetItemIDList(*list, false);
  return STATUS_OK;
}
