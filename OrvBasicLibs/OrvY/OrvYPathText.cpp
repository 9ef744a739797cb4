#include "OrvBasicLibs/OrvY/OrvYPathText.h"

#include "OrvBasicLibs/OrvY/OrvYPathComponents.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "platform/CFile.h"
#include "platform/FileAttributes.h"
#include "platform/ShellPath.h"

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <string>

namespace {

std::u16string Text(const CStringW& text) { return std::u16string(text.GetString(), static_cast<size_t>(text.GetLength())); }

CStringW Wide(const std::u16string& text) { return CStringW(text.data(), static_cast<int>(text.size())); }

}  // namespace

CStringW OrvYGetPathRootText(const CStringW& /*path*/, bool trailingSeparator) {
  return trailingSeparator ? CStringW(u"/", 1) : CStringW();
}

CStringW OrvYGetParentDirText(const CStringW& path, bool keepSeparator) {
  OrvYPathComponents components(path.GetString(), true);
  const CStringW directory = components.GetDirectory(-1);
  return keepSeparator ? directory : OrvYRemoveBackslash(directory);
}

CStringW OrvYRemoveBackslash(const CStringW& path) {
  std::u16string text = Text(path);
  text += u'\0';
  PathRemoveBackslashW(text.data());
  return Wide(std::u16string(text.c_str()));
}

CStringW OrvYGetFileNameText(const CStringW& path, bool withoutExtension) {
  const std::u16string text = Text(OrvYRemoveBackslash(path));
  std::u16string name = PathFindFileNameW(text.c_str());
  if (withoutExtension) {
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos && dot + 1 != name.size()) name.resize(dot);
  }
  return Wide(name);
}

CStringW OrvYGetExtensionText(const CStringW& path, bool withDot) {
  const std::u16string name = Text(OrvYGetFileNameText(path, false));
  const size_t dot = name.rfind(u'.');
  if (dot == std::u16string::npos || dot + 1 == name.size()) return CStringW();
  return Wide((withDot ? u"." : u"") + name.substr(dot + 1));
}

bool OrvYIsDirectory(const CStringW& path) {
  CFileStatus status;
  return CFile::GetStatus(path.GetString(), status) != FALSE && (status.m_attribute & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

CStringW OrvYTrimSpaces(const CStringW& text) {
  const std::u16string t = Text(text);
  if (t.empty()) return CStringW();
  const size_t first = t.find_first_not_of(u' ');
  if (first == std::u16string::npos) return CStringW(u" ", 1);
  const size_t last = t.find_last_not_of(u' ');
  return Wide(t.substr(first, last - first + 1));
}

CStringW OrvYToLowerCopy(const CStringW& text) {
  std::u16string t = Text(text);
  for (char16_t& c : t) {
    if (c < 256) c = static_cast<char16_t>(std::tolower(c));
  }
  return Wide(t);
}

CStringW OrvYToUpperCopy(const CStringW& text) {
  std::u16string t = Text(text);
  for (char16_t& c : t) {
    if (c < 256) c = static_cast<char16_t>(std::toupper(c));
  }
  return Wide(t);
}

void OrvYToLowerInPlace(WCHAR* text) {
  if (text == nullptr) return;
  for (WCHAR* p = text; *p != 0; ++p) {
    if (*p < 256) *p = static_cast<WCHAR>(std::tolower(*p));
  }
}

bool OrvYHasExtensionIn(const char* name, ...) {
  const char* dot = name != nullptr ? std::strrchr(name, '.') : nullptr;
  if (dot == nullptr) return false;
  va_list extensions;
  va_start(extensions, name);
  bool found = false;
  for (const char* extension = va_arg(extensions, const char*); extension != nullptr;
       extension = va_arg(extensions, const char*)) {
    if (OrvYPathSpecUtil::CompareNoCase(dot, extension) == 0) {
      found = true;
      break;
    }
  }
  va_end(extensions);
  return found;
}

uint64_t OrvYParseHexText(const CStringW& text) {
  const std::u16string t = Text(OrvYToUpperCopy(text));
  if (t.size() < 2 || t[0] != u'0' || t[1] != u'X') return 0;
  uint64_t value = 0;
  for (size_t i = 2; i < t.size(); ++i) {
    const char16_t c = t[i];
    uint64_t digit = 0;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    } else {
      return 0;
    }
    value = value * 16 + digit;
  }
  return value;
}

CStringW OrvYFormatHexText(uint64_t value) {
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string digits;
  do {
    digits.insert(digits.begin(), kDigits[value & 15]);
    value >>= 4;
  } while (value != 0);
  return Wide(u"0X" + digits);
}
