// Texts, forms, comparison and combination of absolute directories.
#include "OrvBasicLibs/OrvY/OrvYPathSpecDirA.h"

#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecDirR.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecFile.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecFolder.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecR.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "OrvBasicLibs/OrvY/OrvYshShellItemIDList.h"
#include "OrvBasicLibs/OrvY/OrvYshShellLink.h"
#include "OrvBasicLibs/OrvZ/OrvZGetFullPathNameUTF8.h"
#include "OrvBasicLibs/OrvZ/OrvZWideTextBuffer.h"
#include "platform/ShellPath.h"

#include <memory>
#include <new>
#include <string>

namespace {

std::string BytesOf(const OrvZString& text) { return std::string(text.GetString()); }

OrvYshShellItemIDList* CopyOf(const OrvYshShellItemIDList& list) { return new (std::nothrow) OrvYshShellItemIDList(list); }

}  // namespace

OrvYPathSpecDirA::OrvYPathSpecDirA() = default;

OrvYPathSpecDirA::OrvYPathSpecDirA(const OrvYPathSpecDirA& other) : OrvYPathSpecString(other) {
  if (other.m_itemIDList.Get() != nullptr) m_itemIDList.Attach(CopyOf(*other.m_itemIDList.Get()));
}

OrvYPathSpecDirA::~OrvYPathSpecDirA() = default;

void OrvYPathSpecDirA::EmptyCaches() const {
  m_strPathText.Empty();
  m_strPathSlash.Empty();
  m_strPathLink.Empty();
  m_strPath.Empty();
  m_wstrPathLink = CStringW();
  m_wstrPath = CStringW();
}

// ---- setting ------------------------------------------------------------------------------------

void OrvYPathSpecDirA::CopyFrom(const OrvYPathSpecDirA& other) {
  if (&other == this) return;
  EmptyCaches();
  OrvYPathSpecString::Copy(other);
  m_itemIDList.Attach(other.m_itemIDList.Get() != nullptr ? CopyOf(*other.m_itemIDList.Get()) : nullptr);
}

void OrvYPathSpecDirA::Clear() {
  m_strText.Empty();
  EmptyCaches();
  m_itemIDList.Attach(nullptr);
}

uint16_t OrvYPathSpecDirA::SetPath(const OrvZString& path) {
  const int32_t codePage = GetCodePage();
  OrvZString text(path);
  if (text.GetCodePage() != codePage) {
    int16_t error = 0;
    // A failed conversion keeps what it produced: the bytes as they were.
    text = text.ConvertCodePage(codePage, text.GetCodePage(), &error);
  }
  EmptyCaches();
  if (text.IsEmpty()) {
    Clear();
    return STATUS_OK;
  }
  const std::string bytes = BytesOf(text);
  OrvYPathSpecUtil::StoreDirectoryText(m_strText, bytes.c_str());
  m_strText.SetCodePage(codePage);
  return STATUS_OK;
}

uint16_t OrvYPathSpecDirA::SetPath(const char* path) {
  return SetPath(OrvZString(path != nullptr ? path : "", OrvZString::WHOLE_TEXT, GetCodePage()));
}

uint16_t OrvYPathSpecDirA::SetPathW(const CStringW& path) {
  OrvZString converted;
  if (!OrvYPathSpecUtil::FromWide(path.GetString(), GetCodePage(), converted)) return STATUS_FAILED;
  return SetPath(converted);
}

uint16_t OrvYPathSpecDirA::SetPathEncoded(const char* path) {
  CStringW wide;
  if (OrvZString::IsEncodedPath(path)) {
    OrvZWideTextBuffer decoded;
    const int16_t code = decoded.SetFromEncodedPath(path);
    if (code != RESULT_OK) return static_cast<uint16_t>(code);
    wide = CStringW(decoded.GetText(), static_cast<int>(decoded.length));
  } else if (!OrvYPathSpecUtil::ToWide(path, GetCodePage(), wide)) {
    return STATUS_FAILED;
  }
  return SetPathW(wide);
}

uint16_t OrvYPathSpecDirA::SetPathEncodedText(const char* path) { return SetPathEncoded(path); }

uint16_t OrvYPathSpecDirA::SetItemIDList(const OrvYshShellItemIDList& list, bool keepText) {
  EmptyCaches();
  m_itemIDList.Attach(CopyOf(list));
  if (!keepText) m_strText.Empty();
  return STATUS_OK;
}

uint16_t OrvYPathSpecDirA::SetCurrentDirectory() {
  OrvZString full;
  CStringW wide;
  if (OrvZGetFullPathNameUTF8(OrvZString("."), &full) == 0 ||
      !OrvYPathSpecUtil::ToWide(full.GetString(), CODEPAGE_UTF8, wide)) {
    return STATUS_FAILED;
  }
  return SetPathW(wide);
}

// ---- reading ------------------------------------------------------------------------------------

bool OrvYPathSpecDirA::IsSet() const { return !m_strText.IsEmpty() || m_itemIDList.Get() != nullptr; }

const OrvZString& OrvYPathSpecDirA::GetPath(bool followLinks, bool force) const {
  OrvZString& cache = followLinks ? m_strPathLink : m_strPath;
  if (!cache.IsEmpty() && !force) return cache;
  const int32_t codePage = GetCodePage();
  if (m_strText.IsEmpty() && m_itemIDList.Get() != nullptr) {
    // The list's path becomes the directory's text, under this call's follow-links flag; later
    // calls with either flag use it.
    const OrvZString path = m_itemIDList.Get()->GetPathZ(codePage, followLinks);
    auto& text = const_cast<OrvZString&>(m_strText);
    text = path.GetString();
    text.SetCodePage(codePage);
  }
  cache = OrvYPathSpecUtil::ToNativeForm(m_strText).GetString();
  cache.SetCodePage(codePage);
  return cache;
}

const CStringW& OrvYPathSpecDirA::GetPathW(bool followLinks, bool force) const {
  CStringW& cache = followLinks ? m_wstrPathLink : m_wstrPath;
  if (!cache.IsEmpty() && !force) return cache;
  if (OrvYPathSpecUtil::s_bEncodedCache == 0) {
    const OrvZString text = OrvYPathSpecUtil::ToNativeForm(GetPath(followLinks, force));
    return OrvYPathSpecUtil::StoreWidePath(cache, text.GetString(), GetCodePage());
  }
  return OrvYPathSpecUtil::StoreWidePath(cache, GetPathText(), CODEPAGE_ENCODED);
}

const char* OrvYPathSpecDirA::GetPathText() const {
  if (!m_strPathText.IsEmpty()) return m_strPathText.GetString();
  const int32_t codePage = GetCodePage();
  if (OrvYPathSpecUtil::s_bEncodedCache == 0) {
    m_strPathText = OrvYPathSpecUtil::ToNativeForm(GetPath(true, false)).GetString();
    m_strPathText.SetCodePage(codePage);
    return m_strPathText.GetString();
  }
  m_strPathText.SetCodePage(CODEPAGE_ENCODED);
  if (m_strText.IsEmpty() && m_itemIDList.Get() != nullptr) {
    const OrvYshShellItemIDList& list = *m_itemIDList.Get();
    if ((list.GetAttributes() & SFGAO_LINK) != 0) {
      OrvYshShellLink link;
      const CStringW path = list.GetPathW(false);
      OrvZString marked;
      if (link.Load(path.GetString(), 0)) {
        const CStringW target = link.GetPath();
        if (!target.IsEmpty() && OrvZString::MakeEncodedPath(&marked, target.GetString()) == RESULT_OK) {
          m_strPathText = marked.GetString();
        }
      }
    } else {
      m_strPathText = list.GetPathEncoded(true).GetString();
    }
    return m_strPathText.GetString();
  }
  const OrvZString native = OrvYPathSpecUtil::ToNativeForm(m_strText);
  CStringW wide;
  OrvZString encoded;
  if (OrvYPathSpecUtil::ToWide(native.GetString(), codePage, wide) && encoded.SetFromWideEncoded(wide.GetString()) == 0) {
    m_strPathText = encoded.GetString();
  }
  return m_strPathText.GetString();
}

const char* OrvYPathSpecDirA::GetPathTextSlash() const {
  if (!m_strPathSlash.IsEmpty()) return m_strPathSlash.GetString();
  const int32_t codePage = GetCodePage();
  if (!m_strText.IsEmpty()) {
    m_strPathSlash = m_strText.GetString();
  } else if (m_itemIDList.Get() != nullptr) {
    const OrvYshShellItemIDList& list = *m_itemIDList.Get();
    CStringW path = list.GetPathW(false);
    if ((list.GetAttributes() & SFGAO_LINK) != 0) {
      OrvYshShellLink link;
      if (link.Load(path.GetString(), 0)) path = link.GetPath();
    }
    OrvZString converted;
    if (OrvYPathSpecUtil::FromWide(path.GetString(), codePage, converted)) m_strPathSlash = converted.GetString();
  }
  m_strPathSlash.SetCodePage(codePage);
  return m_strPathSlash.GetString();
}

OrvZString& OrvYPathSpecDirA::GetText(OrvZString& out, int32_t maxLength) const {
  if (m_strText.IsEmpty()) GetPathW(true, false);
  OrvZString result("", OrvZString::WHOLE_TEXT, GetCodePage());
  if (maxLength >= 3) {
    OrvYPathSpecString::GetText(result, -1);
    if (result.GetLength() > maxLength) {
      OrvZString shortened("...", OrvZString::WHOLE_TEXT, GetCodePage());
      shortened += result.Right(maxLength - 3).GetString();
      result = shortened;
    }
  } else if (maxLength < 0) {
    OrvYPathSpecString::GetText(result, maxLength);
  }
  out = result;
  return out;
}

int32_t OrvYPathSpecDirA::GetDriveNumber() const { return PathGetDriveNumberW(GetPathW(true, false).GetString()); }

OrvYshShellItemIDList* OrvYPathSpecDirA::GetItemIDList(bool create) const {
  if (!create || m_itemIDList.Get() != nullptr) return m_itemIDList.Get();
  if (!IsExist()) return nullptr;
  m_itemIDList.Attach(OrvYshShellItemIDList::FromDisplayName(GetPathW(true, false).GetString(), nullptr));
  return m_itemIDList.Get();
}

CStringW OrvYPathSpecDirA::GetDisplayName() const {
  const OrvYshShellItemIDList* list = m_itemIDList.Get();
  if (list != nullptr && (list->GetAttributes() & SFGAO_CANCOPY) == 0) {
    const CStringW name = list->GetDisplayName();
    if (!name.IsEmpty()) return name;
  }
  return GetPathW(true, false);
}

CStringW OrvYPathSpecDirA::GetAddressText() const {
  const OrvYshShellItemIDList* list = m_itemIDList.Get();
  if (list != nullptr) {
    const CStringW path = list->GetPathW(false);
    if (!path.IsEmpty()) return path;
  }
  return GetPathW(true, false);
}

// ---- comparison ---------------------------------------------------------------------------------

bool OrvYPathSpecDirA::IsEqual(const OrvYPathSpecString& other) const {
  if (!IsSet() && !other.IsSet()) return true;
  return OrvYPathSpecString::IsEqual(other);
}

bool OrvYPathSpecDirA::IsNotSameDirectory(const OrvYPathSpecDirA& other) const { return !IsSameDirectory(other); }

bool OrvYPathSpecDirA::IsSameDirectory(const OrvYPathSpecDirA& other) const {
  const bool mine = IsSet();
  const bool theirs = other.IsSet();
  if (!mine || !theirs) return mine == theirs;
  if (m_itemIDList.Get() != nullptr && other.m_itemIDList.Get() != nullptr) {
    return m_itemIDList.Get()->IsEqual(*other.m_itemIDList.Get());
  }
  if (OrvYPathSpecUtil::s_bByteCompare != 0) {
    return OrvYPathSpecUtil::IsSamePathText(GetPath(true, false), other.GetPath(true, false));
  }
  const std::string a = GetPathText();
  const std::string b = other.GetPathText();
  return OrvYPathSpecUtil::CompareNoCase(a.c_str(), b.c_str()) == 0;
}

// ---- combination --------------------------------------------------------------------------------

OrvYPathSpecDirA OrvYPathSpecDirA::operator+(const OrvYPathSpecDirR& relative) const {
  OrvZString base(m_strText);
  if (base.IsEmpty() && m_itemIDList.Get() != nullptr) {
    OrvYPathSpecDirA temporary;
    temporary.SetPathW(m_itemIDList.Get()->GetPathW(false));
    base = temporary.m_strText;
  } else {
    base = OrvYPathSpecUtil::AppendSlash(base);
  }
  base += OrvZString(relative.m_strText).GetString();
  OrvYPathSpecDirA result;
  result.SetPath(base);
  return result;
}

OrvYPathSpecA OrvYPathSpecDirA::operator+(const OrvYPathSpecFile& file) const { return OrvYPathSpecA(*this, file); }

OrvYPathSpecA OrvYPathSpecDirA::operator+(const OrvYPathSpecR& relative) const {
  return OrvYPathSpecA(*this, relative);
}

OrvYPathSpecDirA& OrvYPathSpecDirA::AppendRelative(const OrvYPathSpecDirR& relative) {
  const OrvYPathSpecDirA combined = *this + relative;
  CopyFrom(combined);
  return *this;
}

int32_t OrvYPathSpecDirA::GetRelativeDir(const OrvYPathSpecDirA& base, OrvYPathSpecDirR& out) const {
  if (base.IsSameDirectory(*this)) return 1;
  OrvYPathSpecDirA work(*this);
  OrvZString relative("", OrvZString::WHOLE_TEXT, GetCodePage());
  for (;;) {
    const CStringW path = work.GetPathW(true, false);
    if (path.IsEmpty() || PathIsRootW(path.GetString()) != FALSE) return -1;
    const OrvYPathSpecA asPath = work.ToPathSpecA();
    OrvZString name;
    asPath.GetFileName(name);
    OrvZString step(name);
    step += '/';
    step += relative.GetString();
    relative = step;
    OrvYPathSpecDirA parent;
    asPath.GetDirectory(parent);
    // A walk that makes no progress (a text that cannot be read as a path) ends here.
    if (!parent.IsSet() || parent.GetPathW(true, false).GetLength() >= path.GetLength()) return -1;
    work.CopyFrom(parent);
    if (work.IsSameDirectory(base)) {
      out.SetPath(relative);
      return 0;
    }
  }
}

OrvYPathSpecA OrvYPathSpecDirA::ToPathSpecA() const {
  OrvYPathSpecA path;
  if (m_itemIDList.Get() != nullptr) {
    path.SetItemIDList(*m_itemIDList.Get());
  } else {
    path.SetPathW(GetPathW(true, false));
  }
  return path;
}

OrvYPathSpecDirA OrvYPathSpecDirA::GetParent() const {
  OrvYPathSpecDirA parent;
  ToPathSpecA().GetDirectory(parent);
  return parent;
}

OrvZString& OrvYPathSpecDirA::GetName(OrvZString& out) const { return ToPathSpecA().GetFileName(out); }

OrvYPathSpecFolder OrvYPathSpecDirA::GetFolder() const {
  OrvYPathSpecA path;
  path.SetPathW(GetPathW(true, false));
  OrvZString name;
  path.GetFileName(name);
  OrvYPathSpecFolder folder;
  folder.SetFolderName(name);
  return folder;
}

// ---- tagged text form ---------------------------------------------------------------------------

uint16_t OrvYPathSpecDirA::CopyTextTo(OrvZString& out) const {
  const int32_t codePage = GetCodePage();
  OrvZString result("", OrvZString::WHOLE_TEXT, codePage);
  OrvZString content("\"", OrvZString::WHOLE_TEXT, codePage);
  content += OrvZString(m_strText).GetString();
  content += '"';
  result += OrvYPathSpecUtil::MakeTaggedEntry('0', content).GetString();
  if (m_itemIDList.Get() != nullptr) {
    result += OrvYPathSpecUtil::MakeTaggedEntry('1', m_itemIDList.Get()->ToHexText()).GetString();
  }
  out = result;
  return STATUS_OK;
}

uint16_t OrvYPathSpecDirA::SetText(const char* text) {
  Clear();
  const std::string all = text != nullptr ? text : "";
  if (all.empty()) return STATUS_FAILED;
  size_t position = 0;
  while (position < all.size()) {
    const size_t remaining = all.size() - position;
    const char tag = all[position];
    if (remaining < 4 || (tag != '0' && tag != '1')) {
      Clear();
      return STATUS_FAILED;
    }
    const auto length = static_cast<size_t>(OrvYPathSpecUtil::ReadTaggedLength(all.c_str() + position + 1));
    if (4 + length > remaining) {
      Clear();
      return STATUS_FAILED;
    }
    const std::string content = all.substr(position + 4, length);
    if (tag == '0') {
      OrvZString path(content.c_str(), OrvZString::WHOLE_TEXT, GetCodePage());
      path.RemoveQuotes();
      SetPath(path);
    } else {
      const OrvYshShellItemIDList list(OrvZString(content.c_str()));
      EmptyCaches();
      m_itemIDList.Attach(CopyOf(list));
    }
    position += 4 + length;
  }
  return STATUS_OK;
}
