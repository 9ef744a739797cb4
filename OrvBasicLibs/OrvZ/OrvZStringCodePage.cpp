// The code-page half of OrvZString: conversions to and from wide text, the own encoding and its
// marked path form, and the path helpers built on them.
//
// Conversions run on temporaries; the string is locked only to read its text or to store a
// result, and a result is stored together with its code page under one lock, so no reader sees
// bytes labelled with a code page they are not in. A failed conversion leaves the string as it
// was, text and code page alike.
#include "OrvBasicLibs/OrvZ/OrvZBufferAligned.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZStringFunctions.h"
#include "OrvBasicLibs/OrvZ/OrvZWideTextBuffer.h"
#include "platform/CodePage.h"

#include <atomic>
#include <cstring>
#include <string>

namespace {

constexpr const char* kSourceFile = "OrvBasicLibs/OrvZ/OrvZString";

// Written by the application's start-up (and the debug output while still -2) before strings are
// shared between threads; atomic only so that a late reader is well defined.
std::atomic<int32_t> g_defaultCodePage{OrvZStringTypeDefine::CODEPAGE_NONE};

using Bytes = OrvZBufferAligned<char, 128>;

// Converts wide text into codePage in `out`: 6 bytes per unit and 6 more hold any code page's
// bytes and the own encoding's four-byte groups. A null or empty text gives an empty text.
int16_t ConvertWide(const WCHAR* wide, bool strict, int32_t codePage, Bytes& out) {
  const size_t units = wide != nullptr ? std::char_traits<WCHAR>::length(wide) : 0;
  if (units == 0) {
    if (out.Create(1) == nullptr) return OrvZStringTypeDefine::RESULT_FAILED;
    out.m_pData[0] = '\0';
    return OrvZStringTypeDefine::RESULT_OK;
  }
  if (units > (static_cast<size_t>(INT32_MAX) - 6) / 6) return OrvZStringTypeDefine::RESULT_FAILED;
  const int32_t size = static_cast<int32_t>(units * 6 + 6);
  if (out.Create(size) == nullptr) return OrvZStringTypeDefine::RESULT_FAILED;
  return OrvZWideToMultiByte(wide, out.m_pData, size, strict, codePage, 0);
}

}  // namespace

int32_t OrvZString::GetDefaultCodePage() { return g_defaultCodePage.load(std::memory_order_relaxed); }

void OrvZString::SetDefaultCodePage(int32_t cp) {
  if (cp == CODEPAGE_DEFAULT) return;  // -3 stands for the default; it cannot be one
  g_defaultCodePage.store(cp, std::memory_order_relaxed);
}

void OrvZString::AssignEncodedLocked(const WCHAR* wide, bool marked) {
  const size_t n = OrvZWideTextBuffer::EncodedLength(wide) + (marked ? 1 : 0);
  const bool inlined = n + 1 <= static_cast<size_t>(INLINE_BYTES);
  char* target = inlined ? inlineText : NewBlock(n + 1);
  char* p = target;
  if (marked) *p++ = ENCODED_PATH_MARK;
  *OrvZWideTextBuffer::Encode(wide, p) = '\0';
  if (inlined) {
    RetireLocked();
  } else {
    InstallLocked(target);
  }
}

int16_t OrvZString::SetFromWide(const WCHAR* wide, bool strict, int32_t cp) {
  Bytes bytes;
  const int16_t code = ConvertWide(wide, strict, cp, bytes);
  if (code != RESULT_OK) return code;
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  AssignLocked(bytes.m_pData, std::strlen(bytes.m_pData));
  return RESULT_OK;
}

int16_t OrvZString::SetFromWideEncoded(const WCHAR* wide) {
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  AssignEncodedLocked(wide, false);
  return RESULT_OK;
}

int16_t OrvZString::SetFromEncoded(const char* encoded, bool strict, int32_t cp) {
  OrvZWideTextBuffer wide;
  const int16_t code = wide.SetFromEncoded(encoded);
  if (code != RESULT_OK) return code;
  return SetFromWide(wide.GetText(), strict, cp);
}

int16_t OrvZString::SetFromEncodedPath(const char* marked, int32_t cp) {
  OrvZWideTextBuffer wide;
  const int16_t code = wide.SetFromEncodedPath(marked);
  if (code != RESULT_OK) return code;
  return StoreWideAs(wide.GetText(), true, cp);
}

int16_t OrvZString::StoreWideAs(const WCHAR* wide, bool strict, int32_t cp) {
  if (cp == CODEPAGE_ENCODED) {
    OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
    AssignEncodedLocked(wide, false);
    SetCodePage(CODEPAGE_ENCODED);
    return RESULT_OK;
  }
  Bytes bytes;
  const int16_t code = ConvertWide(wide, strict, cp, bytes);
  if (code != RESULT_OK) return code;
  OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
  AssignLocked(bytes.m_pData, std::strlen(bytes.m_pData));
  SetCodePage(cp);
  return RESULT_OK;
}

int16_t OrvZString::MakeEncodedPath(OrvZString* out, const WCHAR* wide) {
  if (out == nullptr) return RESULT_OK;
  OrvZSemaphoreXLocker locker(&out->lock, __LINE__, kSourceFile);
  out->AssignEncodedLocked(wide, true);
  out->SetCodePage(CODEPAGE_ENCODED);
  return RESULT_OK;
}

int16_t OrvZString::SetConverted(int32_t toCodePage, const char* source, int32_t fromCodePage, bool strict) {
  if (source == nullptr) source = "";
  if (toCodePage == fromCodePage || toCodePage == CODEPAGE_NONE || fromCodePage == CODEPAGE_NONE) {
    OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
    if (toCodePage == CODEPAGE_NONE && toCodePage != fromCodePage) SetCodePage(fromCodePage);
    AssignLocked(source, std::strlen(source));
    return RESULT_OK;
  }
  OrvZWideTextBuffer wide;
  const int16_t code = wide.SetFromMultiByte(source, fromCodePage);
  if (code != RESULT_OK) return code;
  return StoreWideAs(wide.GetText(), strict, toCodePage);
}

OrvZString OrvZString::ConvertCodePage(int32_t toCodePage, int32_t fromCodePage, int16_t* error) const {
  OrvZString result(*this);
  if (fromCodePage == CODEPAGE_NONE) fromCodePage = result.codePage;
  if (fromCodePage == CODEPAGE_NONE) fromCodePage = CODEPAGE_SYSTEM;
  int16_t code = RESULT_OK;
  if (toCodePage != fromCodePage && toCodePage != CODEPAGE_NONE) {
    OrvZWideTextBuffer wide;
    code = wide.SetFromMultiByte(result.text, fromCodePage);
    if (code == RESULT_OK) {
      if (toCodePage == CODEPAGE_ENCODED) {
        result.AssignEncodedLocked(wide.GetText(), false);
      } else {
        Bytes bytes;
        code = ConvertWide(wide.GetText(), true, toCodePage, bytes);
        if (code == RESULT_OK) result.AssignLocked(bytes.m_pData, std::strlen(bytes.m_pData));
      }
    }
    // Only converted bytes are labelled with the target; a failed copy keeps its own page.
    if (code == RESULT_OK) {
      result.codePage = toCodePage;
      result.codePageSet = true;
    }
  }
  if (error != nullptr) *error = code;
  return result;
}

CStringW OrvZString::ToCStringW(int32_t cp) const {
  OrvZWideTextBuffer wide;
  int16_t code = RESULT_OK;
  {
    OrvZSemaphoreXLocker locker(&lock, __LINE__, kSourceFile);
    if (cp == CODEPAGE_ENCODED) {
      code = IsEncodedPath(text) ? wide.SetFromEncodedPath(text) : wide.SetFromEncoded(text);
    } else {
      // -1 recognises the marked form here as well.
      code = wide.SetFromMultiByte(text, cp);
    }
  }
  if (code != RESULT_OK) return CStringW();
  return CStringW(wide.GetText(), static_cast<int>(wide.length));
}

OrvZString::OrvZString(const WCHAR* wide) {
  Init(GetDefaultCodePage());
  if (codePage == CODEPAGE_ENCODED) {
    AssignEncodedLocked(wide, false);
  } else {
    SetFromWide(wide, true, codePage);
  }
}

OrvZString::OrvZString(const CStringW& wide, int32_t cp) {
  // -3 is resolved here too: stored unresolved it would make every conversion of the string fail.
  Init(Resolve(cp));
  if (codePage == CODEPAGE_ENCODED) {
    AssignEncodedLocked(wide.GetString(), false);
  } else {
    SetFromWide(wide.GetString(), true, codePage);
  }
}

bool OrvZString::IsEncodedPath(const char* path) { return path != nullptr && path[0] == ENCODED_PATH_MARK; }

OrvZString OrvZString::FromPath(const char* path) {
  OrvZString result(path, WHOLE_TEXT, CODEPAGE_DEFAULT);
  if (IsEncodedPath(path)) result.SetCodePage(CODEPAGE_ENCODED);
  return result;
}

OrvZString OrvZString::MakeDirectoryPath(const char* path, int32_t cp) {
  // The last character is found on the own encoding of the path (marked input is that already),
  // where every character is one ASCII byte or Shift-JIS-shaped byte pairs, so a trail byte is
  // never taken for a separator. The separator is then added to the input's own bytes: decoding
  // and encoding a path again could change its bytes (invalid bytes, duplicate codes of a page)
  // and so name another file.
  OrvZString result(path, WHOLE_TEXT, cp);
  OrvZString work;
  if (IsEncodedPath(path)) {
    work.AssignLocked(path, std::strlen(path));
  } else {
    OrvZWideTextBuffer wide;
    if (wide.SetFromMultiByte(path, CODEPAGE_SYSTEM) != RESULT_OK) {
      result.AssignLocked("", 0);
      return result;
    }
    work.AssignEncodedLocked(wide.GetText(), false);
  }
  const size_t length = std::strlen(work.text);
  if (length < 2 || work.text[length - 1] == '/') return result;
  size_t last = 0;
  for (size_t i = 0; i < length;) {
    last = i;
    i += OrvZIsShiftJisLeadByte(static_cast<unsigned char>(work.text[i])) && i + 1 < length ? 2 : 1;
  }
  // A path that already ends in a backslash is stored data of another system: left as it is. The
  // separator added is the native one.
  if (!(last == length - 1 && work.text[last] == '\\')) result.AppendLocked("/", 1);
  return result;
}

const char* OrvZString::FindFileName(const char* path, int32_t cp) {
  if (path == nullptr) return nullptr;
  // The system page counts as Shift-JIS only when it is one: a UTF-8 system page (the default
  // here) has no trail bytes that could be taken for a separator, but its lead bytes overlap the
  // Shift-JIS lead bytes and would swallow real separators.
  const bool doubleByte =
      cp == CODEPAGE_NONE || cp == CODEPAGE_ENCODED || (cp == CODEPAGE_SYSTEM && GetACP() == 932);
  const char* name = path;
  for (const char* p = path; *p != '\0';) {
    const char c = *p;
    if (doubleByte && OrvZIsShiftJisLeadByte(static_cast<unsigned char>(c)) && p[1] != '\0') {
      p += 2;
      continue;
    }
    ++p;
    if (c == '\\' || c == '/') name = p;
  }
  return name;
}
