// The directory listings of OrvYPathSpecUtil: the fast file-system search, the search through the
// shell namespace, the sub-folders of a directory and the file-system roots.
#include "OrvBasicLibs/OrvY/OrvYDateTime.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecDirR.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecR.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "OrvBasicLibs/OrvY/OrvYshShellFolder.h"
#include "OrvBasicLibs/OrvY/OrvYshShellItemIDList.h"
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "platform/File.h"
#include "platform/FileFind.h"
#include "platform/LogicalDrives.h"

#include <memory>
#include <string>

namespace {

bool Accepted(const OrvYPathSpecFileKind* kinds, int32_t count, const OrvYPathSpecFileKind& kind) {
  if (kinds == nullptr || count < 1) return true;
  for (int32_t i = 0; i < count; ++i) {
    if (kinds[i].IsEqual(kind)) return true;
  }
  return false;
}

bool Stopped(OrvZProgress* cancel) { return cancel != nullptr && cancel->IsCancel(); }

void SetFindData(OrvYPathSpecA& path, const WIN32_FIND_DATAW& data) {
  OrvYDateTime creation;
  OrvYDateTime lastWrite;
  OrvYDateTime lastAccess;
  creation.SetFileTime(data.ftCreationTime);
  lastWrite.SetFileTime(data.ftLastWriteTime);
  lastAccess.SetFileTime(data.ftLastAccessTime);
  const uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  path.SetFindData(&creation, &lastWrite, &lastAccess, size);
}

// The item ID list of a directory: a copy of its own, else parsed from its path.
OrvYshShellItemIDList* ListOf(const OrvYPathSpecDirA& directory) {
  const OrvYshShellItemIDList* own = directory.GetItemIDList(false);
  if (own != nullptr) return new OrvYshShellItemIDList(*own);
  return OrvYshShellItemIDList::FromDisplayName(directory.GetPathW(true, false).GetString(), nullptr);
}

// One search call may meet many names that cannot be path texts; the first is logged.
struct SkipLog {
  bool logged = false;
  void Skipped(const CStringW& directory) {
    if (logged) return;
    logged = true;
    std::string native;
    OrvZString text;
    if (OrvYPathSpecUtil::FromWide(directory.GetString(), OrvZStringTypeDefine::CODEPAGE_UTF8, text)) {
      native = text.GetString();
    }
    OrvZDebug::AddTraceLog("File search in %s: skipped an entry whose name is not valid text\n", native.c_str());
  }
};

int16_t SearchFast(OrvZListTemplate<OrvYPathSpecA>& out, const OrvYPathSpecDirA& directory,
                   const OrvYPathSpecFileKind* kinds, int32_t count, int32_t depth, SkipLog& log) {
  const CStringW& path = directory.GetPathW(true, false);
  std::u16string pattern(path.GetString());
  if (pattern.empty() || pattern.back() != u'/') pattern += u'/';
  pattern += u"*.*";
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileW(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return -1;
  bool found = false;
  const int32_t codePage = OrvYPathSpecUnicode::s_nDefaultCodePage;
  do {
    const WCHAR* name = data.cFileName;
    if (name[0] == u'.' && (name[1] == 0 || (name[1] == u'.' && name[2] == 0))) continue;
    OrvZString converted;
    // A name that cannot be written as a path text (not UTF-8 on disk) is passed over; the rest
    // of the directory is still searched.
    if (!OrvYPathSpecUtil::FromWide(name, codePage, converted)) {
      log.Skipped(path);
      continue;
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      OrvYPathSpecR relative;
      if (relative.SetPath(converted.GetString()) != 0) continue;
      OrvYPathSpecA candidate = directory + relative;
      if (!Accepted(kinds, count, candidate.m_file.m_kind)) continue;
      SetFindData(candidate, data);
      out.AddTail(candidate);
      found = true;
    } else if (depth != 0) {
      OrvYPathSpecDirR relative;
      relative.SetPath(converted.GetString());
      const OrvYPathSpecDirA sub = directory + relative;
      if (SearchFast(out, sub, kinds, count, depth - 1, log) == 0) found = true;
    }
  } while (FindNextFileW(find, &data) != FALSE);
  FindClose(find);
  return found ? 0 : -1;
}

struct ShellSearch {
  OrvZListTemplate<OrvYPathSpecA>& out;
  const OrvYPathSpecFileKind* kinds;
  int32_t kindCount;
  OrvZListTemplate<OrvYPathSpecDirA>* folders;
  OrvZProgress* cancel;
  OrvYPathSpecUtil::SearchFilter filter;
  void* filterData;
  bool includeHidden;
  int32_t folderListMode;
  OrvZListTemplate<OrvYPathSpecDirR>* excluded;
  bool findData;

  bool IsExcluded(const OrvYPathSpecDirA& folder, const OrvYPathSpecDirA& searched) const {
    if (excluded == nullptr) return false;
    OrvYPathSpecDirR relative;
    if (folder.GetRelativeDir(searched, relative) != 0) return false;
    for (int32_t i = 0; i < excluded->GetCount(); ++i) {
      const OrvYPathSpecDirR* entry = excluded->GetAt(i);
      if (entry != nullptr && relative.IsEqual(*entry)) return true;
    }
    return false;
  }

  int16_t Run(const OrvYPathSpecDirA& directory, int32_t depth) {
    std::unique_ptr<OrvYshShellItemIDList> list(ListOf(directory));
    int16_t result = -1;
    if (list != nullptr) {
      DWORD flags = SHCONTF_NONFOLDERS;
      if (depth != 0) flags |= SHCONTF_FOLDERS;
      if (includeHidden) flags |= SHCONTF_INCLUDEHIDDEN;
      if (list->StartEnum(flags, nullptr)) result = Walk(*list, directory, depth);
    }
    if (Stopped(cancel)) return OrvYPathSpecUtil::SEARCH_STOPPED;
    return result;
  }

  int16_t Walk(OrvYshShellItemIDList& list, const OrvYPathSpecDirA& directory, int32_t depth) {
    std::unique_ptr<OrvYshShellFolder> folder;
    if (findData) {
      std::unique_ptr<OrvYshShellFolder> desktop(OrvYshShellFolder::NewDesktop());
      if (desktop != nullptr) folder.reset(desktop->BindToFolder(list));
    }
    int32_t appendedHere = 0;
    while (!Stopped(cancel)) {
      std::unique_ptr<OrvYshShellItemIDList> child(list.NextChild(true));
      if (child == nullptr) break;
      OrvYshShellItemIDList absolute(list);
      absolute.Append(*child);
      if (depth == 0 || !absolute.IsFileSystemFolder()) {
        OrvYPathSpecA candidate;
        candidate.SetItemIDList(absolute);
        WIN32_FIND_DATAW data;
        if (folder != nullptr && folder->GetFindData(*child, &data)) SetFindData(candidate, data);
        if (Accepted(kinds, kindCount, candidate.m_file.m_kind) &&
            (filter == nullptr || filter(candidate, filterData))) {
          out.AddTail(candidate);
          ++appendedHere;
        }
      } else if (depth == -2) {
        OrvYPathSpecA candidate;
        candidate.SetItemIDList(absolute);
        if (filter == nullptr || filter(candidate, filterData)) {
          out.AddTail(candidate);
          ++appendedHere;
        }
      } else {
        OrvYPathSpecDirA sub;
        sub.SetItemIDList(absolute, false);
        if (IsExcluded(sub, directory)) continue;
        if (folderListMode == 0 && folders != nullptr) folders->AddTail(sub);
        Run(sub, depth > 0 ? depth - 1 : depth);
      }
    }
    list.EndEnum();
    if (folderListMode == 1 && folders != nullptr && appendedHere > 0) folders->AddTail(directory);
    return out.GetCount() == 0 ? OrvYPathSpecUtil::SEARCH_EMPTY : OrvYPathSpecUtil::SEARCH_FOUND;
  }
};

}  // namespace

int16_t OrvYPathSpecUtil::SearchFilesFast(OrvZListTemplate<OrvYPathSpecA>& out, const OrvYPathSpecDirA& directory,
                                          const OrvYPathSpecFileKind* kinds, int32_t kindCount, int32_t depth) {
  SkipLog log;
  return SearchFast(out, directory, kinds, kindCount, depth, log);
}

int16_t OrvYPathSpecUtil::SearchFiles(OrvZListTemplate<OrvYPathSpecA>& out, const OrvYPathSpecDirA& directory,
                                      const OrvYPathSpecFileKind* kinds, int32_t kindCount, int32_t depth,
                                      OrvZListTemplate<OrvYPathSpecDirA>* folders, OrvZProgress* cancel,
                                      SearchFilter filter, void* filterData, bool includeHidden,
                                      int32_t folderListMode, OrvZListTemplate<OrvYPathSpecDirR>* excluded,
                                      bool findData) {
  ShellSearch search{out,          kinds,         kindCount,      folders,  cancel, filter,
                     filterData,   includeHidden, folderListMode, excluded, findData};
  return search.Run(directory, depth);
}

int16_t OrvYPathSpecUtil::SearchFolders(OrvZListTemplate<OrvYPathSpecDirA>& out, const OrvYPathSpecDirA& directory,
                                        OrvZProgress* cancel, bool includeHidden) {
  std::unique_ptr<OrvYshShellItemIDList> list(ListOf(directory));
  int16_t result = SEARCH_FAILED;
  const DWORD flags = SHCONTF_FOLDERS | (includeHidden ? SHCONTF_INCLUDEHIDDEN : 0);
  if (list != nullptr && list->StartEnum(flags, nullptr)) {
    while (!Stopped(cancel)) {
      std::unique_ptr<OrvYshShellItemIDList> child(list->NextChild(false));
      if (child == nullptr) break;
      if (!child->IsFileSystemFolder()) continue;
      OrvYPathSpecDirA folder;
      folder.SetItemIDList(*child, false);
      out.AddTail(folder);
    }
    list->EndEnum();
    result = out.GetCount() == 0 ? SEARCH_EMPTY : SEARCH_FOUND;
  }
  if (Stopped(cancel)) return SEARCH_STOPPED;
  return result;
}

int16_t OrvYPathSpecUtil::GetLogicalDrives(OrvZListTemplate<OrvYPathSpecDirA>& out, uint32_t mask, bool volume) {
  out.RemoveAll();
  const DWORD needed = GetLogicalDriveStringsW(0, nullptr);
  if (needed == 0) return SEARCH_FAILED;
  std::u16string roots(needed, u'\0');
  if (GetLogicalDriveStringsW(needed, roots.data()) == 0) return SEARCH_FAILED;
  for (const char16_t* root = roots.c_str(); *root != 0; root += std::char_traits<char16_t>::length(root) + 1) {
    const UINT kind = GetDriveTypeW(root);
    if (kind < DRIVE_NO_ROOT_DIR || kind > DRIVE_RAMDISK) continue;
    if ((mask & 0xFFu & (1u << (kind - 1))) == 0) continue;
    WCHAR name[MAX_PATH];
    if (volume &&
        GetVolumeInformationW(root, name, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0) == FALSE) {
      continue;
    }
    OrvYPathSpecDirA directory;
    directory.SetPathW(CStringW(root, static_cast<int>(std::char_traits<char16_t>::length(root))));
    out.AddTail(directory);
  }
  return SEARCH_FOUND;
}
