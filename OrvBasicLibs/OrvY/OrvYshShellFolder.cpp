#include "OrvBasicLibs/OrvY/OrvYshShellFolder.h"

#include "OrvBasicLibs/OrvY/OrvYGetShellVersion.h"
#include "OrvBasicLibs/OrvY/OrvYshEnumObject.h"
#include "OrvBasicLibs/OrvY/OrvYshFolderObject.h"
#include "OrvBasicLibs/OrvY/OrvYshShellEnumIDList.h"
#include "OrvBasicLibs/OrvY/OrvYshShellItemIDList.h"
#include "OrvBasicLibs/OrvZ/OrvZGetFullPathNameUTF8.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/File.h"
#include "platform/FileAttributes.h"
#include "platform/FileTime.h"
#include "platform/NativePath.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr uint32_t kVersionWithData = 0x40046;  // 4.70

std::u16string Wide(const std::string& native) { return platform::NativeToWidePath(native.data(), native.size()); }

CStringW ToCString(const std::u16string& text) { return CStringW(text.data(), static_cast<int>(text.size())); }

std::string LastComponent(const std::string& path) {
  if (path == "/") return path;
  return path.substr(path.rfind('/') + 1);
}

}  // namespace

OrvYshShellFolder::OrvYshShellFolder(OrvYshUnknown* object) : OrvYshBase(object) {}

OrvYshFolderObject* OrvYshShellFolder::Folder() const { return static_cast<OrvYshFolderObject*>(m_pInterface); }

bool OrvYshShellFolder::PathOf(const OrvYshShellItemIDList& relative, std::string& path) const {
  if (!IsValid()) return false;
  OrvYshShellItemIDList absolute(Folder()->m_list);
  absolute.Append(relative);
  return absolute.GetNativePath(path);
}

OrvYshShellFolder* OrvYshShellFolder::NewDesktop() {
  const OrvYshShellItemIDList root(nullptr, OrvYshShellItemIDList::AdoptTag{});
  if (root.GetIDList() == nullptr) return nullptr;
  auto* object = new (std::nothrow) OrvYshFolderObject(root);
  if (object == nullptr) return nullptr;
  auto* folder = new (std::nothrow) OrvYshShellFolder(object);
  if (folder == nullptr) object->Release();
  return folder;
}

OrvYshShellFolder* OrvYshShellFolder::Duplicate() {
  if (AddRef() <= 1) return nullptr;
  auto* copy = new (std::nothrow) OrvYshShellFolder(m_pInterface);
  if (copy == nullptr) m_pInterface->Release();
  return copy;
}

OrvYshShellFolder* OrvYshShellFolder::BindToFolder(const OrvYshShellItemIDList& relative) {
  if (!IsValid()) return nullptr;
  OrvYshShellItemIDList absolute(Folder()->m_list);
  absolute.Append(relative);
  std::string path;
  if (!absolute.GetNativePath(path)) return nullptr;
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return nullptr;
  auto* object = new (std::nothrow) OrvYshFolderObject(absolute);
  if (object == nullptr) return nullptr;
  auto* folder = new (std::nothrow) OrvYshShellFolder(object);
  if (folder == nullptr) object->Release();
  return folder;
}

int32_t OrvYshShellFolder::CompareIDs(const OrvYshShellItemIDList& first, const OrvYshShellItemIDList& second) {
  std::string a;
  std::string b;
  if (!IsValid() || !OrvYshShellItemIDList::NativePathOf(first.GetIDList(), a) ||
      !OrvYshShellItemIDList::NativePathOf(second.GetIDList(), b)) {
    return 0;
  }
  // Item by item: comparing the joined paths with "/" ranked below every other byte does the same.
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    if (a[i] == '/') return -1;
    if (b[i] == '/') return 1;
    return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

uint32_t OrvYshShellFolder::AttributesOfPath(const std::string& path, bool withSubFolders) {
  uint32_t result = SFGAO_FILESYSTEM;
  const std::u16string wide = Wide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  // A path that is gone keeps what a file-system item is.
  if (attributes == INVALID_FILE_ATTRIBUTES) return result;
  if (path != "/") result |= SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) result |= SFGAO_LINK;
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) result |= SFGAO_READONLY;
  if ((attributes & FILE_ATTRIBUTE_HIDDEN) != 0) result |= SFGAO_HIDDEN;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return result;
  result |= SFGAO_FOLDER;
  if (withSubFolders) {
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW((wide + (path == "/" ? u"*" : u"/*")).c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const WCHAR* name = data.cFileName;
        const bool dots = name[0] == u'.' && (name[1] == 0 || (name[1] == u'.' && name[2] == 0));
        if (!dots && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
          result |= SFGAO_HASSUBFOLDER;
          break;
        }
      } while (FindNextFileW(find, &data) != FALSE);
      FindClose(find);
    }
  }
  return result;
}

bool OrvYshShellFolder::GetAttributesOf(const OrvYshShellItemIDList& relative, uint32_t* mask) {
  std::string path;
  if (mask == nullptr || !PathOf(relative, path)) return false;
  *mask &= AttributesOfPath(path, (*mask & SFGAO_HASSUBFOLDER) != 0);
  return true;
}

CStringW OrvYshShellFolder::GetDisplayNameOf(const OrvYshShellItemIDList& relative, DWORD flags) {
  std::string path;
  if (!PathOf(relative, path)) return CStringW();
  const bool full = (flags & (SHGDN_FORPARSING | SHGDN_FORADDRESSBAR)) != 0 && (flags & SHGDN_INFOLDER) == 0;
  return ToCString(Wide(full ? path : LastComponent(path)));
}

OrvYshShellEnumIDList* OrvYshShellFolder::EnumObjects(DWORD flags, HWND /*owner*/) {
  if (!IsValid()) return nullptr;
  const std::string& path = Folder()->m_path;
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return nullptr;
  auto* object = new (std::nothrow) OrvYshEnumObject(path, flags);
  if (object == nullptr) return nullptr;
  auto* enumerator = new (std::nothrow) OrvYshShellEnumIDList(object);
  if (enumerator == nullptr) object->Release();
  return enumerator;
}

bool OrvYshShellFolder::GetDescriptionID(const OrvYshShellItemIDList& relative, DWORD* id) {
  std::string path;
  if (id == nullptr || OrvYGetShellVersion() < kVersionWithData || !PathOf(relative, path)) return false;
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  *id = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? SHDID_FS_DIRECTORY : SHDID_FS_FILE;
  return true;
}

bool OrvYshShellFolder::GetFindData(const OrvYshShellItemIDList& relative, WIN32_FIND_DATAW* data) {
  std::string path;
  if (data == nullptr || OrvYGetShellVersion() < kVersionWithData || !PathOf(relative, path)) return false;
  const std::u16string wide = Wide(path);
  WIN32_FILE_ATTRIBUTE_DATA attributes;
  if (GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &attributes) == FALSE) return false;
  std::memset(data, 0, sizeof(*data));
  data->dwFileAttributes = attributes.dwFileAttributes;
  data->ftLastAccessTime = attributes.ftLastAccessTime;
  data->ftLastWriteTime = attributes.ftLastWriteTime;
  data->ftCreationTime = attributes.ftCreationTime;
  platform::GetFileTimes(wide.c_str(), &data->ftCreationTime, nullptr, nullptr);
  if ((attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    data->nFileSizeHigh = attributes.nFileSizeHigh;
    data->nFileSizeLow = attributes.nFileSizeLow;
  }
  const std::u16string name = Wide(LastComponent(path));
  const size_t units = std::min<size_t>(name.size(), MAX_PATH - 1);
  std::memcpy(data->cFileName, name.data(), units * sizeof(WCHAR));
  data->cFileName[units] = 0;
  return true;
}

OrvYshShellItemIDList* OrvYshShellFolder::ParseDisplayName(const WCHAR* name, HWND /*owner*/) {
  std::string native;
  if (!IsValid() || name == nullptr || name[0] == 0 || !platform::WideToNativePath(name, native)) return nullptr;
  const bool atRoot = Folder()->m_path == "/";
  if (atRoot != (native[0] == '/')) return nullptr;
  if (!atRoot) native = Folder()->m_path + "/" + native;
  OrvZString full;
  if (OrvZGetFullPathNameUTF8(OrvZString(native.c_str()), &full) == 0) return nullptr;
  std::string path = full.GetString();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (GetFileAttributesW(Wide(path).c_str()) == INVALID_FILE_ATTRIBUTES) return nullptr;
  std::unique_ptr<OrvYshShellItemIDList> absolute(OrvYshShellItemIDList::FromNativePath(path));
  if (absolute == nullptr || atRoot) return absolute.release();
  // Relative to this folder: the items after the folder's own.
  const uint32_t skip = Folder()->m_list.GetSize() - 2;
  if (absolute->GetSize() < skip + 2 || std::memcmp(absolute->GetIDList(), Folder()->m_list.GetIDList(), skip) != 0) {
    return nullptr;
  }
  return new (std::nothrow) OrvYshShellItemIDList(absolute->GetIDList() + skip);
}

OrvYshShellItemIDList* OrvYshShellFolder::SetNameOf(const OrvYshShellItemIDList& relative, const WCHAR* name,
                                                    DWORD /*flags*/, HWND /*owner*/) {
  std::string from;
  std::string newName;
  if (!PathOf(relative, from) || from == "/" || name == nullptr || !platform::WideToNativePath(name, newName) ||
      newName.empty() || newName.find('/') != std::string::npos || newName == "." || newName == "..") {
    return nullptr;
  }
  const std::string to = from.substr(0, from.rfind('/') + 1) + newName;
  if (MoveFileW(Wide(from).c_str(), Wide(to).c_str()) == FALSE) return nullptr;
  std::unique_ptr<OrvYshShellItemIDList> parent(relative.GetParent());
  std::unique_ptr<OrvYshShellItemIDList> item(OrvYshShellItemIDList::FromNativePath("/" + newName));
  if (item == nullptr) return nullptr;
  if (parent == nullptr) return item.release();
  parent->Append(*item);
  return parent.release();
}
