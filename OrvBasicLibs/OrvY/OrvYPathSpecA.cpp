// Setting, reading, comparing and storing complete paths.
#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"

#include "OrvBasicLibs/OrvY/OrvYPathSpecR.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "OrvBasicLibs/OrvY/OrvYshShellItemIDList.h"
#include "OrvBasicLibs/OrvZ/OrvZGetFullPathNameUTF8.h"
#include "platform/CodePage.h"

#include <cstring>
#include <new>
#include <string>

namespace {

std::string BytesOf(const OrvZString& text) { return std::string(text.GetString()); }

// `directory` + "/" + `name`, without doubling a separator the directory ends with.
std::string Join(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

OrvZString Labelled(const std::string& bytes, int32_t codePage) {
  return OrvZString(bytes.c_str(), OrvZString::WHOLE_TEXT, codePage);
}

}  // namespace

// ---- construction -------------------------------------------------------------------------------

OrvYPathSpecA::OrvYPathSpecA() = default;

OrvYPathSpecA::OrvYPathSpecA(const OrvYPathSpecA& other)
    : OrvYPathSpecBase(other),
      OrvZPathSpecA(other),
      m_dir(other.m_dir),
      m_file(other.m_file),
      m_creationTime(other.m_creationTime),
      m_lastWriteTime(other.m_lastWriteTime),
      m_lastAccessTime(other.m_lastAccessTime),
      m_sizeValues(other.m_sizeValues) {
  if (other.m_itemIDList.Get() != nullptr) {
    m_itemIDList.Attach(new (std::nothrow) OrvYshShellItemIDList(*other.m_itemIDList.Get()));
    if (m_itemIDList.Get() != nullptr) m_bItemIDListMatches = other.m_bItemIDListMatches;
  }
}

OrvYPathSpecA::OrvYPathSpecA(const OrvYPathSpecDirA& directory) {
  const OrvYshShellItemIDList* list = directory.GetItemIDList(false);
  if (list != nullptr) {
    SetItemIDList(*list);
  } else {
    SetPathW(directory.GetPathW(true, false));
  }
}

OrvYPathSpecA::OrvYPathSpecA(const OrvYPathSpecDirA& directory, const OrvYPathSpecFile& file)
    : m_dir(directory), m_file(file) {}

OrvYPathSpecA::OrvYPathSpecA(const OrvYPathSpecDirA& directory, const OrvYPathSpecR& relative)
    : m_dir(directory + relative.GetDir()), m_file(relative.GetFile()) {}

OrvYPathSpecA::~OrvYPathSpecA() = default;

void OrvYPathSpecA::EmptyCaches() const {
  m_strPathPtr.Empty();
  m_strPathLink.Empty();
  m_strPath.Empty();
  m_wstrPathLink = CStringW();
  m_wstrPath = CStringW();
}

void OrvYPathSpecA::Copy(const OrvYPathSpecA& other) {
  if (&other == this) return;
  CopyValues(other);
  EmptyCaches();
  m_dir.CopyFrom(other.m_dir);
  m_file.CopyFile(other.m_file);
  m_bItemIDListMatches = 0;
  m_itemIDList.Attach(nullptr);
  if (other.m_itemIDList.Get() != nullptr) {
    m_itemIDList.Attach(new (std::nothrow) OrvYshShellItemIDList(*other.m_itemIDList.Get()));
    if (m_itemIDList.Get() != nullptr) m_bItemIDListMatches = other.m_bItemIDListMatches;
  }
  m_creationTime = other.m_creationTime;
  m_lastWriteTime = other.m_lastWriteTime;
  m_lastAccessTime = other.m_lastAccessTime;
  m_sizeValues = other.m_sizeValues;
}

// ---- setting ------------------------------------------------------------------------------------

uint16_t OrvYPathSpecA::SetPathW(const CStringW& path) {
  EmptyCaches();
  if (path.IsEmpty()) {
    Clear();
    return STATUS_OK;
  }
  // The full path is worked out from the text in UTF-8, without any buffer of fixed size; a path
  // that cannot be converted or resolved is refused and the path keeps its parts.
  OrvZString utf8;
  OrvZString full;
  if (!OrvYPathSpecUtil::FromWide(path.GetString(), CODEPAGE_UTF8, utf8) ||
      OrvZGetFullPathNameUTF8(utf8, &full) == 0) {
    return STATUS_FAILED;
  }
  const int32_t codePage = GetCodePage();
  OrvZString text = full;
  if (codePage != CODEPAGE_UTF8 && !(codePage == CODEPAGE_SYSTEM && GetACP() == CP_UTF8)) {
    CStringW wide;
    if (!OrvYPathSpecUtil::ToWide(full.GetString(), CODEPAGE_UTF8, wide) ||
        !OrvYPathSpecUtil::FromWide(wide.GetString(), codePage, text)) {
      return STATUS_FAILED;
    }
  }
  text.SetCodePage(codePage);
  const std::string bytes = BytesOf(text);
  const int32_t slash = OrvYPathSpecUtil::FindLastSlash(bytes.c_str());
  if (slash < 0) return STATUS_FAILED;
  // The path's own text changes: an item ID list held no longer tells the same place for sure.
  m_bItemIDListMatches = 0;
  const uint16_t status = m_file.SetFileName(Labelled(bytes.substr(static_cast<size_t>(slash) + 1), codePage));
  if (status != STATUS_OK) return status;
  return m_dir.SetPath(Labelled(bytes.substr(0, static_cast<size_t>(slash) + 1), codePage));
}

uint16_t OrvYPathSpecA::SetPathW(const WCHAR* path) {
  if (path == nullptr) return STATUS_FAILED;
  return SetPathW(CStringW(path, static_cast<int>(std::char_traits<WCHAR>::length(path))));
}

uint16_t OrvYPathSpecA::SetPath(const char* path) {
  if (path == nullptr || path[0] == '\0') {
    EmptyCaches();
    Clear();
    return STATUS_OK;
  }
  CStringW wide;
  if (!OrvYPathSpecUtil::ToWide(path, GetCodePage(), wide)) return STATUS_FAILED;
  return SetPathW(wide);
}

uint16_t OrvYPathSpecA::SetPath(const OrvZString& path) {
  const OrvZString copy(path);
  if (copy.GetCodePage() == CODEPAGE_NONE) return STATUS_FAILED;
  CStringW wide;
  if (!OrvYPathSpecUtil::ToWide(copy.GetString(), copy.GetCodePage(), wide)) return STATUS_FAILED;
  return SetPathW(wide);
}

uint16_t OrvYPathSpecA::SetItemIDList(const OrvYshShellItemIDList& list) {
  EmptyCaches();
  m_bItemIDListMatches = 0;
  auto* copy = new (std::nothrow) OrvYshShellItemIDList(list);
  if (copy == nullptr || (list.GetIDList() != nullptr && copy->GetIDList() == nullptr)) {
    delete copy;
    return STATUS_FAILED;
  }
  m_itemIDList.Attach(copy);
  const CStringW path = list.GetPathW(false);
  if (path.IsEmpty()) return STATUS_OK;
  const uint16_t status = SetPathW(path);
  if (status == STATUS_OK) {
    m_bItemIDListMatches = 1;
  } else {
    m_itemIDList.Attach(nullptr);
  }
  return status;
}

void OrvYPathSpecA::Clear() {
  EmptyCaches();
  m_dir.Clear();
  m_file.Clear();
  m_itemIDList.Attach(nullptr);
}

uint16_t OrvYPathSpecA::SetFileName(const char* fileName) {
  EmptyCaches();
  m_bItemIDListMatches = 0;
  return m_file.SetFileName(fileName);
}

OrvZString& OrvYPathSpecA::GetFileName(OrvZString& out) const {
  out = m_file.GetName();
  return out;
}

OrvZString OrvYPathSpecA::GetFileNameValue() const {
  OrvZString name;
  GetFileName(name);
  return name;
}

uint16_t OrvYPathSpecA::SetNameString(const OrvZString& name) {
  EmptyCaches();
  m_bItemIDListMatches = 0;
  return m_file.SetNameString(name);
}

uint16_t OrvYPathSpecA::SetNameText(const char* name) {
  EmptyCaches();
  m_bItemIDListMatches = 0;
  return m_file.SetNameText(name);
}

uint16_t OrvYPathSpecA::SetFileKind(const OrvYPathSpecFileKind& kind) {
  EmptyCaches();
  m_bItemIDListMatches = 0;
  return m_file.SetKind(kind);
}

uint16_t OrvYPathSpecA::SetExtension(const char* extension) { return SetFileKind(OrvYPathSpecFileKind(extension)); }

OrvYPathSpecFileKind& OrvYPathSpecA::GetFileKind(OrvYPathSpecFileKind& out) const {
  out = m_file.GetKind();
  return out;
}

uint16_t OrvYPathSpecA::SetFileTypeCode(int32_t code) { return m_file.SetFileTypeCode(code); }

int32_t OrvYPathSpecA::GetFileTypeCode() const { return m_file.GetFileTypeCode(); }

void OrvYPathSpecA::MakeExtensionUpper() { m_file.MakeExtensionUpper(); }

void OrvYPathSpecA::MakeExtensionLower() { m_file.MakeExtensionLower(); }

void OrvYPathSpecA::SetFindData(const OrvYDateTime* creation, const OrvYDateTime* lastWrite,
                                const OrvYDateTime* lastAccess, uint64_t size) {
  m_creationTime.Attach(creation != nullptr ? new (std::nothrow) OrvYDateTime(*creation) : nullptr);
  m_lastWriteTime.Attach(lastWrite != nullptr ? new (std::nothrow) OrvYDateTime(*lastWrite) : nullptr);
  m_lastAccessTime.Attach(lastAccess != nullptr ? new (std::nothrow) OrvYDateTime(*lastAccess) : nullptr);
  if (m_sizeValues.Alloc(1, true) != nullptr) m_sizeValues.m_pData[0] = size;
}

// ---- reading ------------------------------------------------------------------------------------

OrvYPathSpecFile& OrvYPathSpecA::GetFile(OrvYPathSpecFile& out) const {
  out = m_file;
  return out;
}

OrvYPathSpecDirA& OrvYPathSpecA::GetDirectory(OrvYPathSpecDirA& out) const {
  if (m_itemIDList.Get() != nullptr && m_dir.GetItemIDList(false) == nullptr) UpdateDirectoryFromItemIDList();
  out.CopyFrom(m_dir);
  return out;
}

int32_t OrvYPathSpecA::GetDriveNumber() const { return m_dir.GetDriveNumber(); }

const OrvZString& OrvYPathSpecA::GetPath(bool followLinks, bool force) const {
  OrvZString& cache = followLinks ? m_strPathLink : m_strPath;
  if (!cache.IsEmpty() && !force) return cache;
  const std::string directory = BytesOf(m_dir.GetPath(followLinks, force));
  cache = Join(directory, BytesOf(m_file.GetName())).c_str();
  cache.SetCodePage(GetCodePage());
  return cache;
}

const char* OrvYPathSpecA::GetPathPtr() const {
  if (!m_strPathPtr.IsEmpty()) return m_strPathPtr.GetString();
  if (OrvYPathSpecUtil::s_bEncodedCache == 0) {
    m_strPathPtr = OrvYPathSpecUtil::ToNativeForm(GetPath(true, false)).GetString();
    m_strPathPtr.SetCodePage(GetCodePage());
    return m_strPathPtr.GetString();
  }
  m_strPathPtr.SetCodePage(CODEPAGE_ENCODED);
  if (!m_dir.IsSet()) return m_strPathPtr.GetString();
  const std::string directory = m_dir.GetPathText();
  const OrvZString name = m_file.GetName();
  std::string encodedName;
  if (name.GetCodePage() == CODEPAGE_ENCODED) {
    encodedName = BytesOf(name);
  } else {
    CStringW wide;
    OrvZString encoded;
    if (!OrvYPathSpecUtil::ToWide(name.GetString(), name.GetCodePage(), wide) ||
        encoded.SetFromWideEncoded(wide.GetString()) != RESULT_OK) {
      return m_strPathPtr.GetString();
    }
    encodedName = BytesOf(encoded);
  }
  // The directory's text has no trailing separator (the root excepted): one goes between.
  const std::string path = Join(directory, encodedName);
  m_strPathPtr = OrvYPathSpecUtil::ToNativeForm(Labelled(path, CODEPAGE_ENCODED)).GetString();
  return m_strPathPtr.GetString();
}

const CStringW& OrvYPathSpecA::GetPathW(bool followLinks, bool force) const {
  CStringW& cache = followLinks ? m_wstrPathLink : m_wstrPath;
  if (!cache.IsEmpty() && !force) return cache;
  if (OrvYPathSpecUtil::s_bEncodedCache == 0) {
    const OrvZString text = OrvYPathSpecUtil::ToNativeForm(GetPath(followLinks, force));
    return OrvYPathSpecUtil::StoreWidePath(cache, text.GetString(), GetCodePage());
  }
  return OrvYPathSpecUtil::StoreWidePath(cache, GetPathPtr(), CODEPAGE_ENCODED);
}

OrvZString& OrvYPathSpecA::GetText(OrvZString& out, int32_t maxLength) const {
  OrvZString file;
  OrvZString directory;
  if (maxLength < 0) {
    m_dir.GetText(directory, -1);
    m_file.GetText(file, -1);
  } else {
    m_file.GetText(file, maxLength);
    const int32_t room = maxLength - file.GetLength();
    if (room > 1) m_dir.GetText(directory, room - 1);
  }
  const std::string text = directory.IsEmpty() ? BytesOf(file) : Join(BytesOf(directory), BytesOf(file));
  out = Labelled(text, GetCodePage());
  return out;
}

CStringW OrvYPathSpecA::GetFileNameW() const {
  const OrvZString name = m_file.GetName();
  CStringW wide;
  if (!OrvYPathSpecUtil::ToWide(name.GetString(), m_file.GetCodePage(), wide)) return CStringW();
  return wide;
}

CStringW OrvYPathSpecA::GetBaseNameW(bool withDirectory) const {
  const OrvZString base = m_file.GetBaseName();
  CStringW wide;
  if (!OrvYPathSpecUtil::ToWide(base.GetString(), m_file.GetCodePage(), wide)) wide = CStringW();
  if (!withDirectory || !m_dir.IsSet()) return wide;
  std::u16string text(m_dir.GetPathW(true, false).GetString());
  if (text.empty() || text.back() != u'/') text += u'/';
  text += wide.GetString();
  return CStringW(text.data(), static_cast<int>(text.size()));
}

OrvZString& OrvYPathSpecA::GetFileNameString(OrvZString& out, bool withDirectory) const {
  const int32_t codePage = GetCodePage();
  std::string text = BytesOf(m_file.GetBaseName());
  if (withDirectory && m_dir.IsSet()) {
    std::string directory;
    if (codePage == CODEPAGE_ENCODED) {
      CStringW wide;
      OrvZString encoded;
      if (OrvYPathSpecUtil::s_bEncodedCache != 0) {
        directory = m_dir.GetPathText();
      } else if (OrvYPathSpecUtil::ToWide(m_dir.GetPathText(), m_dir.GetCodePage(), wide) &&
                 encoded.SetFromWideEncoded(wide.GetString()) == RESULT_OK) {
        directory = BytesOf(encoded);
      }
    } else {
      OrvZString converted;
      if (OrvYPathSpecUtil::FromWide(m_dir.GetPathW(true, false).GetString(), codePage, converted)) {
        directory = BytesOf(converted);
      }
    }
    text = Join(directory, text);
  }
  out = Labelled(text, codePage);
  return out;
}

OrvZString& OrvYPathSpecA::GetExtension(OrvZString& out) const {
  out = m_file.m_kind.GetText();
  return out;
}

// ---- comparison ---------------------------------------------------------------------------------

bool OrvYPathSpecA::IsValid() const { return m_file.IsSet() && m_dir.IsSet(); }

bool OrvYPathSpecA::IsEqual(const OrvYPathSpecA& other) const {
  if (!IsValid() && !other.IsValid()) return true;
  return m_file.IsEqualFile(other.m_file) && m_dir.IsSameDirectory(other.m_dir);
}

bool OrvYPathSpecA::IsNotEqual(const OrvYPathSpecA& other) const { return !IsEqual(other); }

int32_t OrvYPathSpecA::Compare(const OrvYPathSpecA& other) const {
  OrvZString mine;
  OrvZString theirs;
  GetFileNameString(mine, true);
  other.GetFileNameString(theirs, true);
  int32_t order = OrvYPathSpecUtil::CompareNoCase(mine.GetString(), theirs.GetString());
  if (order != 0) return order;
  // Two files that differ in their extension only are different files.
  const OrvZString kind = m_file.m_kind.GetText();
  const OrvZString otherKind = other.m_file.m_kind.GetText();
  order = OrvYPathSpecUtil::CompareNoCase(kind.GetString(), otherKind.GetString());
  if (order != 0) return order;
  // Names that differ in letter case only are different files on this system.
  const std::string a = BytesOf(GetPath(true, false));
  const std::string b = BytesOf(other.GetPath(true, false));
  return a < b ? -1 : (a > b ? 1 : 0);
}

bool OrvYPathSpecA::operator<(const OrvYPathSpecA& other) const {
  const CStringW& a = GetPathW(true, false);
  const CStringW& b = other.GetPathW(true, false);
  return std::u16string(a.GetString()) < std::u16string(b.GetString());
}

// ---- stored form --------------------------------------------------------------------------------

uint16_t OrvYPathSpecA::Serialize(OrvZString& out, bool tagged) const {
  const int32_t codePage = GetCodePage();
  const std::string directory = BytesOf(OrvYPathSpecUtil::AppendSlash(m_dir.GetPath(true, false)));
  const std::string path = directory + BytesOf(m_file.GetName());
  if (!tagged) {
    out = Labelled(path, codePage);
    return STATUS_OK;
  }
  std::string text = BytesOf(OrvYPathSpecUtil::MakeTaggedEntry('0', Labelled("\"" + path + "\"", codePage)));
  if (m_itemIDList.Get() != nullptr && m_bItemIDListMatches != 0) {
    text += BytesOf(OrvYPathSpecUtil::MakeTaggedEntry('1', m_itemIDList.Get()->ToHexText()));
  }
  out = Labelled(text, codePage);
  return STATUS_OK;
}

uint16_t OrvYPathSpecA::Deserialize(const char* text, bool tagged) {
  if (!tagged) return SetPath(text);
  Clear();
  m_bItemIDListMatches = 0;
  const std::string all = text != nullptr ? text : "";
  size_t position = 0;
  uint16_t status = STATUS_OK;
  while (status == STATUS_OK && position < all.size()) {
    const size_t remaining = all.size() - position;
    const char tag = all[position];
    if (tag != '0' && tag != '1') {
      status = STATUS_FAILED;
      break;
    }
    if (remaining < 4) {
      status = STATUS_TRUNCATED_ENTRY;
      break;
    }
    const auto length = static_cast<size_t>(OrvYPathSpecUtil::ReadTaggedLength(all.c_str() + position + 1));
    if (4 + length > remaining) {
      status = STATUS_TRUNCATED_ENTRY;
      break;
    }
    const std::string content = all.substr(position + 4, length);
    if (tag == '0') {
      OrvZString path(content.c_str(), OrvZString::WHOLE_TEXT, GetCodePage());
      path.RemoveQuotes();
      status = SetPath(OrvZString(path).GetString());
    } else {
      const OrvYshShellItemIDList list{OrvZString(content.c_str())};
      if (list.IsFileSystemFile()) {
        m_itemIDList.Attach(new (std::nothrow) OrvYshShellItemIDList(list));
        EmptyCaches();
      } else {
        status = STATUS_NOT_FILE_SYSTEM_FILE;
      }
    }
    position += 4 + length;
  }
  if (status != STATUS_OK) Clear();
  return status;
}
