#include "OrvBasicLibs/OrvY/OrvYshShellItemIDList.h"

#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "OrvBasicLibs/OrvY/OrvYshFolderObject.h"
#include "OrvBasicLibs/OrvY/OrvYshMalloc.h"
#include "OrvBasicLibs/OrvY/OrvYshShellEnumIDList.h"
#include "OrvBasicLibs/OrvY/OrvYshShellFolder.h"
#include "OrvBasicLibs/OrvY/OrvYshShellLink.h"
#include "OrvBasicLibs/OrvZ/OrvZStringFunctions.h"
#include "platform/CodePage.h"
#include "platform/NativePath.h"
#include "platform/SpecialFolders.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

uint16_t ItemCount(const uint8_t* item) { return static_cast<uint16_t>(item[0] | (item[1] << 8)); }

// A path component as an item may hold it: not empty, not "." or "..", no "/", valid UTF-8.
bool IsComponent(const uint8_t* bytes, size_t length) {
  if (length == 0 || std::memchr(bytes, '/', length) != nullptr || std::memchr(bytes, 0, length) != nullptr) {
    return false;
  }
  if ((length == 1 && bytes[0] == '.') || (length == 2 && bytes[0] == '.' && bytes[1] == '.')) return false;
  if (length > static_cast<size_t>(INT32_MAX)) return false;
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes),
                             static_cast<int>(length), nullptr, 0) > 0;
}

std::u16string Wide(const std::string& native) { return platform::NativeToWidePath(native.data(), native.size()); }

CStringW ToCString(const std::u16string& text) { return CStringW(text.data(), static_cast<int>(text.size())); }

// The text of a path in a code page (65530: the own encoding); empty when it cannot be written.
OrvZString TextIn(const std::string& path, int32_t codePage) {
  OrvZString result("", OrvZString::WHOLE_TEXT, codePage);
  const std::u16string wide = Wide(path);
  OrvZString converted;
  if (OrvYPathSpecUtil::FromWide(wide.c_str(), codePage, converted)) result = converted;
  return result;
}

}  // namespace

// ---- construction -------------------------------------------------------------------------------

OrvYshShellItemIDList::OrvYshShellItemIDList() = default;

OrvYshShellItemIDList::OrvYshShellItemIDList(const uint8_t* raw) { SetIDList(raw); }

OrvYshShellItemIDList::OrvYshShellItemIDList(uint8_t* raw, AdoptTag) : m_pList(raw) {
  if (m_pList == nullptr) Allocate(2);
}

OrvYshShellItemIDList::OrvYshShellItemIDList(const OrvZString& hexText) {
  Allocate(2);
  const OrvZString copy(hexText);
  const char* text = copy.GetString();
  const size_t n = std::strlen(text);
  if (n <= 2 || n % 2 != 0) return;
  std::vector<uint8_t> bytes(n / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char high = OrvZHexDigitValue(text + 2 * i);
    const unsigned char low = OrvZHexDigitValue(text + 2 * i + 1);
    if (high > 15 || low > 15) return;
    bytes[i] = static_cast<uint8_t>((high << 4) | low);
  }
  EndEnum();
  // The size is measured by walking the item counts, within the decoded bytes only.
  size_t size = 0;
  for (;;) {
    if (size + 2 > bytes.size()) return;
    const uint16_t count = ItemCount(bytes.data() + size);
    if (count == 0) {
      size += 2;
      break;
    }
    if (count < 2) return;
    size += count;
  }
  if (Allocate(static_cast<uint32_t>(size)) != nullptr) std::memcpy(m_pList, bytes.data(), size);
}

OrvYshShellItemIDList::OrvYshShellItemIDList(const OrvYshShellItemIDList& other) {
  const uint32_t size = other.GetSize();
  if (size > 0 && Allocate(size) != nullptr) std::memcpy(m_pList, other.m_pList, size);
}

OrvYshShellItemIDList& OrvYshShellItemIDList::operator=(const OrvYshShellItemIDList& other) {
  if (&other == this) return *this;
  const uint32_t size = other.GetSize();
  if (size == 0) {
    Free();
  } else if (Allocate(size) != nullptr) {
    std::memcpy(m_pList, other.m_pList, size);
  }
  return *this;
}

OrvYshShellItemIDList::~OrvYshShellItemIDList() {
  EndEnum();
  Free();
}

OrvYshShellItemIDList* OrvYshShellItemIDList::NewSpecialFolder(int32_t csidl, HWND /*owner*/) {
  if (csidl == CSIDL_DESKTOP) return new (std::nothrow) OrvYshShellItemIDList(nullptr, AdoptTag{});
  std::string path;
  if (!platform::GetSpecialFolderPath(csidl, path)) return nullptr;
  return FromNativePath(path);
}

OrvYshShellItemIDList* OrvYshShellItemIDList::FromDisplayName(const WCHAR* name, HWND owner) {
  if (name == nullptr) return nullptr;
  std::unique_ptr<OrvYshShellFolder> desktop(OrvYshShellFolder::NewDesktop());
  return desktop != nullptr ? desktop->ParseDisplayName(name, owner) : nullptr;
}

OrvYshShellItemIDList* OrvYshShellItemIDList::FromNativePath(const std::string& path) {
  if (path.empty() || path[0] != '/') return nullptr;
  std::vector<uint8_t> bytes;
  size_t start = 1;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const size_t length = end - start;
    if (length > 0) {
      if (length + 2 > 0xFFFF) return nullptr;
      const auto count = static_cast<uint16_t>(length + 2);
      bytes.push_back(static_cast<uint8_t>(count & 0xFF));
      bytes.push_back(static_cast<uint8_t>(count >> 8));
      bytes.insert(bytes.end(), path.begin() + static_cast<std::ptrdiff_t>(start),
                   path.begin() + static_cast<std::ptrdiff_t>(end));
    }
    start = end + 1;
  }
  bytes.push_back(0);
  bytes.push_back(0);
  auto* list = new (std::nothrow) OrvYshShellItemIDList();
  if (list == nullptr) return nullptr;
  if (list->Allocate(static_cast<uint32_t>(bytes.size())) == nullptr) {
    delete list;
    return nullptr;
  }
  std::memcpy(list->m_pList, bytes.data(), bytes.size());
  return list;
}

// ---- comparison and combination -----------------------------------------------------------------

bool OrvYshShellItemIDList::IsEqual(const OrvYshShellItemIDList& other) const {
  if (m_pList == nullptr || other.m_pList == nullptr) return m_pList == other.m_pList;
  const bool empty = GetSize() == 2;
  const bool otherEmpty = other.GetSize() == 2;
  if (empty || otherEmpty) return empty && otherEmpty;
  std::unique_ptr<OrvYshShellFolder> desktop(OrvYshShellFolder::NewDesktop());
  if (desktop == nullptr) return false;
  // Lists without a path are told apart by their bytes.
  std::string a;
  std::string b;
  if (!GetNativePath(a) || !other.GetNativePath(b)) {
    return GetSize() == other.GetSize() && std::memcmp(m_pList, other.m_pList, GetSize()) == 0;
  }
  return desktop->CompareIDs(*this, other) == 0;
}

int32_t OrvYshShellItemIDList::Compare(const OrvYshShellItemIDList& other) const {
  if (m_pList == nullptr || other.m_pList == nullptr) return 0;
  if (GetSize() == 2 && other.GetSize() == 2) return 0;
  std::unique_ptr<OrvYshShellFolder> desktop(OrvYshShellFolder::NewDesktop());
  return desktop != nullptr ? desktop->CompareIDs(*this, other) : 0;
}

void OrvYshShellItemIDList::Append(const OrvYshShellItemIDList& other) {
  const uint32_t otherSize = other.GetSize();
  if (m_pList == nullptr || otherSize < 1) return;
  const uint32_t size = GetSize();
  auto* block = static_cast<uint8_t*>(OrvYshMalloc::Alloc(size + otherSize - 2));
  if (block == nullptr) return;
  std::memcpy(block, m_pList, size - 2);
  std::memcpy(block + size - 2, other.m_pList, otherSize);
  OrvYshMalloc::Free(m_pList);
  m_pList = block;
}

OrvYshShellItemIDList* OrvYshShellItemIDList::DetachFirst() {
  if (m_pList == nullptr || GetSize() == 2) return nullptr;
  const uint16_t first = ItemCount(m_pList);
  auto* head = new (std::nothrow) OrvYshShellItemIDList();
  if (head == nullptr || head->Allocate(first + 2u) == nullptr) {
    delete head;
    return nullptr;
  }
  std::memcpy(head->m_pList, m_pList, first);
  const uint32_t rest = GetSize() - first;
  auto* remaining = static_cast<uint8_t*>(OrvYshMalloc::Alloc(rest));
  if (remaining == nullptr) {
    delete head;
    return nullptr;
  }
  std::memcpy(remaining, m_pList + first, rest);
  OrvYshMalloc::Free(m_pList);
  m_pList = remaining;
  return head;
}

// ---- the list -------------------------------------------------------------------------------------

bool OrvYshShellItemIDList::SetIDList(const uint8_t* raw) {
  EndEnum();
  const uint32_t size = SizeOf(raw);
  if (size == 0 || Allocate(size) == nullptr) return false;
  std::memcpy(m_pList, raw, size);
  return true;
}

const uint8_t* OrvYshShellItemIDList::GetIDList() const { return m_pList; }

OrvYshShellItemIDList* OrvYshShellItemIDList::GetParent() const {
  const uint32_t size = ParentSizeOf(m_pList);
  if (size == 0) return nullptr;
  auto* parent = new (std::nothrow) OrvYshShellItemIDList();
  if (parent == nullptr || parent->Allocate(size) == nullptr) {
    delete parent;
    return nullptr;
  }
  // The block is zero-filled, so its last two bytes are the terminator.
  std::memcpy(parent->m_pList, m_pList, size - 2);
  return parent;
}

OrvYshShellItemIDList* OrvYshShellItemIDList::GetParentByPath() const {
  const CStringW path = GetPathW(false);
  if (path.IsEmpty()) return nullptr;
  std::unique_ptr<OrvYshShellItemIDList> parsed(FromDisplayName(path.GetString(), nullptr));
  if (parsed == nullptr || parsed->GetSize() == 2) return nullptr;
  return parsed->GetParent();
}

OrvYshShellItemIDList* OrvYshShellItemIDList::GetLastItem() const {
  if (m_pList == nullptr) return nullptr;
  if (GetSize() == 2) return new (std::nothrow) OrvYshShellItemIDList(*this);
  const uint8_t* last = m_pList;
  for (const uint8_t* p = m_pList; ItemCount(p) != 0; p += ItemCount(p)) last = p;
  return new (std::nothrow) OrvYshShellItemIDList(last);
}

OrvYshShellItemIDList* OrvYshShellItemIDList::GetFileSystemTop() const {
  std::unique_ptr<OrvYshShellItemIDList> candidate;
  if (IsFileSystemFolder()) candidate.reset(new (std::nothrow) OrvYshShellItemIDList(*this));
  std::unique_ptr<OrvYshShellItemIDList> parent(GetParent());
  while (parent != nullptr) {
    if (parent->IsFileSystemFolder()) {
      candidate.reset(new (std::nothrow) OrvYshShellItemIDList(*parent));
    } else if (candidate != nullptr) {
      break;
    }
    parent.reset(parent->GetParent());
  }
  return candidate.release();
}

bool OrvYshShellItemIDList::GetDescriptionID(DWORD* id) const {
  std::unique_ptr<OrvYshShellFolder> folder(GetParentFolder());
  std::unique_ptr<OrvYshShellItemIDList> item(GetLastItem());
  if (folder == nullptr || item == nullptr) return false;
  return folder->GetDescriptionID(*item, id);
}

int32_t OrvYshShellItemIDList::GetCount() const {
  if (m_pList == nullptr) return 0;
  int32_t count = 0;
  for (const uint8_t* p = m_pList; ItemCount(p) != 0; p += ItemCount(p)) ++count;
  return count;
}

uint32_t OrvYshShellItemIDList::GetSize() const { return SizeOf(m_pList); }

// ---- paths and names ----------------------------------------------------------------------------

bool OrvYshShellItemIDList::NativePathOf(const uint8_t* raw, std::string& path) {
  path.clear();
  if (raw == nullptr) return false;
  for (const uint8_t* p = raw; ItemCount(p) != 0; p += ItemCount(p)) {
    const uint16_t count = ItemCount(p);
    if (count < 2 || !IsComponent(p + 2, count - 2u)) {
      path.clear();
      return false;
    }
    path += '/';
    path.append(reinterpret_cast<const char*>(p + 2), count - 2u);
  }
  if (path.empty()) path.push_back('/');
  return true;
}

OrvZString OrvYshShellItemIDList::GetPathZ(int32_t codePage, bool followLinks) const {
  if (followLinks && (GetAttributes() & SFGAO_LINK) != 0) return GetLinkTargetZ(codePage, true);
  std::string path;
  if (!GetNativePath(path)) return OrvZString("", OrvZString::WHOLE_TEXT, codePage);
  return TextIn(path, codePage);
}

CStringW OrvYshShellItemIDList::GetPathW(bool preferDisplayName) const {
  std::string path;
  if (!GetNativePath(path)) path.clear();
  const CStringW full = ToCString(Wide(path));
  if (!preferDisplayName) return full;
  const CStringW display = GetDisplayName();
  // The display name of a file-system item here is always its last component, so the path stays
  // whenever it can be renamed by that name.
  if (GetSize() > 2 && path.size() >= 2 && (GetAttributes() & SFGAO_CANRENAME) != 0) {
    const std::string name = path.substr(path.rfind('/') + 1);
    if (ToCString(Wide(name)).GetLength() == display.GetLength() &&
        std::u16string(display.GetString()) == Wide(name)) {
      return full;
    }
  }
  return display;
}

OrvZString OrvYshShellItemIDList::GetLinkTargetZ(int32_t codePage, bool force) const {
  OrvZString empty("", OrvZString::WHOLE_TEXT, codePage);
  if (!force && (GetAttributes() & SFGAO_LINK) == 0) return empty;
  const CStringW path = GetPathW(false);
  if (path.IsEmpty()) return empty;
  OrvYshShellLink link;
  if (!link.Load(path.GetString(), 0)) return empty;
  const CStringW target = link.GetPath();
  std::string native;
  if (target.IsEmpty() || !platform::WideToNativePath(target.GetString(), native)) return empty;
  return TextIn(native, codePage);
}

OrvZString OrvYshShellItemIDList::GetPathEncoded(bool marked) const {
  OrvZString result("", OrvZString::WHOLE_TEXT, OrvZString::CODEPAGE_ENCODED);
  std::string path;
  if (!GetNativePath(path)) return result;
  const std::u16string wide = Wide(path);
  OrvZString encoded;
  const int16_t code = marked ? OrvZString::MakeEncodedPath(&encoded, wide.c_str()) : encoded.SetFromWideEncoded(wide.c_str());
  if (code == OrvZString::RESULT_OK) {
    result = encoded.GetString();
  }
  return result;
}

CStringW OrvYshShellItemIDList::GetDisplayName() const {
  SHFILEINFOW info;
  if (!GetFileInfo(&info, SHGFI_DISPLAYNAME)) return CStringW();
  return CStringW(info.szDisplayName, static_cast<int>(std::char_traits<WCHAR>::length(info.szDisplayName)));
}

CStringW OrvYshShellItemIDList::GetTypeName() const { return CStringW(); }

uint32_t OrvYshShellItemIDList::GetAttributes() const {
  SHFILEINFOW info;
  if (!GetFileInfo(&info, SHGFI_ATTRIBUTES) || (info.dwAttributes & SFGAO_VALIDATE) != 0) return 0;
  return info.dwAttributes;
}

bool OrvYshShellItemIDList::GetAttributesOf(uint32_t* mask) const {
  if (m_pList == nullptr) return false;
  std::unique_ptr<OrvYshShellFolder> desktop(OrvYshShellFolder::NewDesktop());
  return desktop != nullptr && desktop->GetAttributesOf(*this, mask);
}

int32_t OrvYshShellItemIDList::GetSysIconIndex(UINT /*flags*/) const { return 0; }

bool OrvYshShellItemIDList::HasSubFolder() const {
  uint32_t mask = SFGAO_HASSUBFOLDER;
  return GetAttributesOf(&mask) && (mask & SFGAO_HASSUBFOLDER) != 0;
}

bool OrvYshShellItemIDList::IsFileSystem() const { return (GetAttributes() & SFGAO_FILESYSTEM) != 0; }

bool OrvYshShellItemIDList::IsFileSystemFolder() const {
  const uint32_t attributes = GetAttributes();
  return (attributes & SFGAO_FILESYSTEM) != 0 && (attributes & SFGAO_FOLDER) != 0;
}

bool OrvYshShellItemIDList::IsFileSystemFile() const {
  const uint32_t attributes = GetAttributes();
  return (attributes & SFGAO_FILESYSTEM) != 0 && (attributes & SFGAO_FOLDER) == 0;
}

bool OrvYshShellItemIDList::IsFileSystemLink() const {
  return (GetAttributes() & (SFGAO_FILESYSTEM | SFGAO_LINK)) == (SFGAO_FILESYSTEM | SFGAO_LINK);
}

OrvYshShellItemIDList* OrvYshShellItemIDList::ResolveLink() const {
  if (!IsFileSystemLink()) return nullptr;
  OrvYshShellLink link;
  const CStringW path = GetPathW(false);
  if (!link.Load(path.GetString(), 0) || !link.Resolve(1, SLR_NO_UI, nullptr)) return nullptr;
  return link.GetIDList();
}

OrvYshShellFolder* OrvYshShellItemIDList::GetFolder() const {
  std::unique_ptr<OrvYshShellFolder> desktop(OrvYshShellFolder::NewDesktop());
  if (desktop == nullptr) return nullptr;
  if (GetCount() >= 1) return desktop->BindToFolder(*this);
  return desktop->Duplicate();
}

OrvYshShellFolder* OrvYshShellItemIDList::GetParentFolder() const {
  std::unique_ptr<OrvYshShellItemIDList> parent(GetParent());
  if (parent == nullptr) return OrvYshShellFolder::NewDesktop();
  return parent->GetFolder();
}

// ---- stored forms -------------------------------------------------------------------------------

OrvZString OrvYshShellItemIDList::ToHexText() const {
  OrvZString result("", OrvZString::WHOLE_TEXT, OrvZString::CODEPAGE_UTF8);
  const uint32_t size = GetSize();
  if (size == 0) return result;
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(size * 2);
  for (uint32_t i = 0; i < size; ++i) {
    text += kHex[m_pList[i] >> 4];
    text += kHex[m_pList[i] & 15];
  }
  result = text.c_str();
  return result;
}

OrvZCacheManKey OrvYshShellItemIDList::GetCacheKey() const {
  OrvZCacheManKey key;
  const uint32_t size = GetSize();
  for (uint32_t i = 0; i < size; ++i) key.AddShort(m_pList[i]);
  return key;
}

// ---- enumeration --------------------------------------------------------------------------------

bool OrvYshShellItemIDList::StartEnum(DWORD flags, HWND owner) {
  EndEnum();
  std::unique_ptr<OrvYshShellFolder> folder(GetFolder());
  if (folder == nullptr) return false;
  m_pEnum = folder->EnumObjects(flags, owner);
  return m_pEnum != nullptr;
}

OrvYshShellItemIDList* OrvYshShellItemIDList::NextChild(bool relative) {
  if (m_pEnum == nullptr) return nullptr;
  OrvYshShellItemIDList* child = m_pEnum->Next(relative ? nullptr : this);
  if (child == nullptr) EndEnum();
  return child;
}

void OrvYshShellItemIDList::EndEnum() {
  delete m_pEnum;
  m_pEnum = nullptr;
}

// ---- buffers and blocks -------------------------------------------------------------------------

bool OrvYshShellItemIDList::GetPathSimple(WCHAR* buffer) const { return GetPath(buffer, MAX_PATH); }

bool OrvYshShellItemIDList::GetPath(WCHAR* buffer, int32_t capacity) const {
  if (buffer == nullptr || capacity < 1) return false;
  buffer[0] = 0;
  std::string path;
  if (!GetNativePath(path)) return false;
  const std::u16string wide = Wide(path);
  if (wide.size() + 1 > static_cast<size_t>(capacity)) return false;
  std::memcpy(buffer, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
  return true;
}

uint8_t* OrvYshShellItemIDList::Allocate(uint32_t size) {
  Free();
  if (size == 0) return nullptr;
  m_pList = static_cast<uint8_t*>(OrvYshMalloc::Alloc(size));
  return m_pList;
}

void OrvYshShellItemIDList::Free() {
  OrvYshMalloc::Free(m_pList);
  m_pList = nullptr;
}

bool OrvYshShellItemIDList::GetFileInfo(SHFILEINFOW* info, UINT flags) const {
  if (info == nullptr || m_pList == nullptr) return false;
  std::memset(info, 0, sizeof(*info));
  std::string path;
  if (!GetNativePath(path)) return false;
  if ((flags & SHGFI_ATTRIBUTES) != 0) info->dwAttributes = OrvYshShellFolder::AttributesOfPath(path, false);
  if ((flags & SHGFI_DISPLAYNAME) != 0) {
    const std::u16string name = Wide(path == "/" ? path : path.substr(path.rfind('/') + 1));
    const size_t units = name.size() < MAX_PATH - 1 ? name.size() : MAX_PATH - 1;
    std::memcpy(info->szDisplayName, name.data(), units * sizeof(WCHAR));
    info->szDisplayName[units] = 0;
  }
  return true;
}

uint32_t OrvYshShellItemIDList::SizeOf(const uint8_t* raw) {
  if (raw == nullptr) return 0;
  uint32_t size = 2;
  for (const uint8_t* p = raw; ItemCount(p) != 0; p += ItemCount(p)) size += ItemCount(p);
  return size;
}

uint32_t OrvYshShellItemIDList::ParentSizeOf(const uint8_t* raw) {
  if (raw == nullptr || ItemCount(raw) == 0) return 0;
  uint32_t size = 2;
  for (const uint8_t* p = raw; ItemCount(p + ItemCount(p)) != 0; p += ItemCount(p)) size += ItemCount(p);
  return size;
}
