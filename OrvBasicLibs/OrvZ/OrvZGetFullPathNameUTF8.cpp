#include "OrvBasicLibs/OrvZ/OrvZGetFullPathNameUTF8.h"

#include "OrvBasicLibs/OrvZ/OrvZWideTextBuffer.h"
#include "platform/CodePage.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <new>
#include <string>
#include <vector>

namespace {

bool IsUtf8(const std::string& text) {
  if (text.empty()) return true;
  if (text.size() > static_cast<size_t>(INT_MAX)) return false;
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0) > 0;
}

// The name as UTF-8 bytes; false when it is neither UTF-8 nor a marked text that decodes to a text
// UTF-8 can carry (a lone surrogate cannot be written).
bool NameAsUtf8(const char* name, std::string& utf8) {
  if (!OrvZString::IsEncodedPath(name)) {
    utf8 = name;
    return IsUtf8(utf8);
  }
  OrvZWideTextBuffer wide;
  if (wide.SetFromEncodedPath(name) != OrvZStringTypeDefine::RESULT_OK) return false;
  if (wide.length == 0) {
    utf8.clear();
    return true;
  }
  const int units = static_cast<int>(wide.length);
  const int bytes =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.GetText(), units, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return false;
  utf8.assign(static_cast<size_t>(bytes), '\0');
  return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.GetText(), units, utf8.data(), bytes, nullptr,
                             nullptr) == bytes;
}

bool CurrentDirectory(std::string& directory) {
  std::vector<char> buffer(512);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) {
      directory = buffer.data();
      return true;
    }
    // A directory that was removed, or one we may not read, has no usable path.
    if (errno != ERANGE) return false;
    buffer.resize(buffer.size() * 2);
  }
}

// Joins `base` (absolute) and `name` and resolves the result lexically.
std::string Resolve(const std::string& base, const std::string& name) {
  const std::string joined = !name.empty() && name[0] == '/' ? name : base + "/" + name;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= joined.size()) {
    size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    const std::string part = joined.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();  // the parent of the root is the root
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string full;
  for (const std::string& part : parts) full += "/" + part;
  if (full.empty() || name.back() == '/') full += "/";
  return full;
}

}  // namespace

int32_t OrvZGetFullPathNameUTF8(const OrvZString& name, OrvZString* out) {
  if (out == nullptr) return 0;
  try {
    std::string utf8;
    {
      // GetString's pointer lasts through one replacement only; the copy is taken at once.
      const char* text = name.GetString();
      if (text == nullptr || !NameAsUtf8(text, utf8)) return 0;
    }
    if (utf8.empty()) return 0;
    std::string directory;
    if (utf8[0] != '/' && (!CurrentDirectory(directory) || !IsUtf8(directory))) return 0;
    const std::string full = Resolve(directory, utf8);
    if (full.size() > static_cast<size_t>(INT32_MAX)) return 0;
    *out = full.c_str();
    out->SetCodePage(OrvZStringTypeDefine::CODEPAGE_UTF8);
    return static_cast<int32_t>(full.size());
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
