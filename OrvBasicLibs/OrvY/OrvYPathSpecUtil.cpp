// The text half of OrvYPathSpecUtil: switches, comparison, forms, conversions and tagged entries.
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"

#include "OrvBasicLibs/OrvY/OrvYPathSpecDirR.h"
#include "OrvBasicLibs/OrvY/OrvYStorageFactory.h"
#include "OrvBasicLibs/OrvZ/OrvZStringFunctions.h"
#include "OrvBasicLibs/OrvZ/OrvZWideTextBuffer.h"
#include "platform/CodePage.h"

#include <atomic>
#include <cstring>
#include <string>

uint8_t OrvYPathSpecUtil::s_bByteCompare = 0;
uint8_t OrvYPathSpecUtil::s_bStorageFile2 = 0;
uint8_t OrvYPathSpecUtil::s_bEncodedCache = 1;

namespace {

std::atomic<OrvYStorageFactory*> g_storageFactory{nullptr};

// The bytes of a string, copied under its lock.
std::string BytesOf(const OrvZString& text) { return std::string(text.GetString()); }

}  // namespace

bool OrvYPathSpecUtil::IsSamePathText(const OrvZString& a, const OrvZString& b) {
  return BytesOf(a) == BytesOf(b);
}

int32_t OrvYPathSpecUtil::CompareNoCase(const char* a, const char* b) { return OrvZStrNICmp(a, b, INT32_MAX); }

int32_t OrvYPathSpecUtil::FindLastDot(const char* text) {
  const char* dot = text != nullptr ? std::strrchr(text, '.') : nullptr;
  return dot != nullptr ? static_cast<int32_t>(dot - text) : -1;
}

int32_t OrvYPathSpecUtil::FindLastSlash(const char* text) {
  const char* slash = text != nullptr ? std::strrchr(text, '/') : nullptr;
  return slash != nullptr ? static_cast<int32_t>(slash - text) : -1;
}

OrvZString OrvYPathSpecUtil::AppendSlash(const OrvZString& text) {
  OrvZString result(text);
  const std::string bytes = BytesOf(result);
  if (!bytes.empty() && bytes.back() != '/') result += '/';
  return result;
}

OrvZString OrvYPathSpecUtil::ToNativeForm(const OrvZString& stored) {
  OrvZString result(stored);
  const std::string bytes = BytesOf(result);
  if (bytes.size() > 1 && bytes.back() == '/') result.Truncate(static_cast<int32_t>(bytes.size() - 1));
  return result;
}

void OrvYPathSpecUtil::StoreDirectoryText(OrvZString& target, const char* text) {
  target = text;  // null empties; the target keeps its code page
  const std::string bytes = text != nullptr ? std::string(text) : std::string();
  if (!bytes.empty() && bytes.back() != '/') target += '/';
}

bool OrvYPathSpecUtil::ToWide(const char* text, int32_t codePage, CStringW& out) {
  if (text == nullptr || text[0] == '\0') {
    out = CStringW();
    return true;
  }
  const bool marked = OrvZString::IsEncodedPath(text);
  if (codePage == OrvZStringTypeDefine::CODEPAGE_ENCODED || (marked && (codePage == OrvZStringTypeDefine::CODEPAGE_SYSTEM || codePage == OrvZStringTypeDefine::CODEPAGE_NONE))) {
    OrvZWideTextBuffer wide;
    const int16_t code = marked ? wide.SetFromEncodedPath(text) : wide.SetFromEncoded(text);
    if (code != OrvZStringTypeDefine::RESULT_OK) return false;
    out = CStringW(wide.GetText(), static_cast<int>(wide.length));
    return true;
  }
  UINT page = static_cast<UINT>(codePage);
  if (codePage == OrvZStringTypeDefine::CODEPAGE_SYSTEM || codePage == OrvZStringTypeDefine::CODEPAGE_NONE || codePage == OrvZStringTypeDefine::CODEPAGE_DEFAULT) page = CP_ACP;
  const size_t length = std::strlen(text);
  if (length > static_cast<size_t>(INT32_MAX)) return false;
  const int units = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, text, static_cast<int>(length), nullptr, 0);
  if (units <= 0) return false;
  std::u16string wide(static_cast<size_t>(units), u'\0');
  if (MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, text, static_cast<int>(length), wide.data(), units) != units) {
    return false;
  }
  out = CStringW(wide.data(), units);
  return true;
}

const CStringW& OrvYPathSpecUtil::StoreWidePath(CStringW& cache, const char* text, int32_t codePage) {
  CStringW wide;
  if (!ToWide(text, codePage, wide)) wide = CStringW();
  cache = wide;
  return cache;
}

bool OrvYPathSpecUtil::FromWide(const WCHAR* wide, int32_t codePage, OrvZString& out) {
  OrvZString result;
  if (codePage == OrvZStringTypeDefine::CODEPAGE_ENCODED) {
    if (result.SetFromWideEncoded(wide) != OrvZStringTypeDefine::RESULT_OK) return false;
  } else if (result.SetFromWide(wide, true, codePage) != OrvZStringTypeDefine::RESULT_OK) {
    return false;
  }
  result.SetCodePage(codePage);
  out = result;
  return true;
}

OrvZString OrvYPathSpecUtil::MakeTaggedEntry(char tag, const OrvZString& content) {
  OrvZString result("", OrvZString::WHOLE_TEXT, content.GetCodePage());
  const std::string bytes = BytesOf(content);
  const size_t n = bytes.size();
  if (n < 1 || n > static_cast<size_t>(MAX_TAGGED_CONTENT)) return result;
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const char head[5] = {tag, kDigits[n >> 8], kDigits[(n >> 4) & 15], kDigits[n & 15], '\0'};
  result = (std::string(head) + bytes).c_str();
  return result;
}

int32_t OrvYPathSpecUtil::ReadTaggedLength(const char* lengthCharacters) {
  auto value = [](char c) -> int32_t {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return 255;
  };
  return value(lengthCharacters[0]) * 256 + value(lengthCharacters[1]) * 16 + value(lengthCharacters[2]);
}

OrvYPathSpecDirR& OrvYPathSpecUtil::AssignText(OrvYPathSpecDirR& target, const OrvYPathSpecString& source) {
  const OrvZString text = source.GetStoredText();
  target.SetPath(text.GetString());
  return target;
}

OrvYStorageFactory* OrvYPathSpecUtil::SetStorageFactory(OrvYStorageFactory* factory) {
  return g_storageFactory.exchange(factory);
}

OrvYStorageFactory* OrvYPathSpecUtil::GetStorageFactory() { return g_storageFactory.load(); }
