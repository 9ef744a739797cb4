#include "platform/CodePage.h"

#include "platform/LastError.h"

#include <iconv.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <string>

namespace {

std::atomic<UINT> g_ansiCodePage{CP_UTF8};

constexpr const char* kWideName = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kReplacement = 0xFFFD;
constexpr const char kUtf8Replacement[] = "\xEF\xBF\xBD";

// Pages the Windows functions name but this layer does not map to any converter.
bool IsUnsupportedPseudoPage(UINT codePage) {
  switch (codePage) {
    case 1:     // CP_OEMCP
    case 2:     // CP_MACCP
    case 3:     // CP_THREAD_ACP
    case 42:    // CP_SYMBOL
    case 1200:  // UTF-16 and UTF-32 are not byte code pages for these functions
    case 1201:
    case 12000:
    case 12001:
      return true;
    default:
      return false;
  }
}

struct Target {
  UINT codePage;
  bool viaAnsi;  // reached through CP_ACP
};

bool Resolve(UINT requested, Target* target) {
  if (requested == CP_ACP) {
    *target = {g_ansiCodePage.load(std::memory_order_relaxed), true};
    return true;
  }
  if (IsUnsupportedPseudoPage(requested)) return false;
  *target = {requested, false};
  return true;
}

std::string IconvName(UINT codePage) {
  if (codePage == CP_UTF7) return "UTF-7";
  return "CP" + std::to_string(codePage);
}

class IconvHandle {
 public:
  IconvHandle(const std::string& to, const std::string& from) : m_cd(iconv_open(to.c_str(), from.c_str())) {}
  ~IconvHandle() {
    if (IsOpen()) iconv_close(m_cd);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;

  bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

  // Converts as much of the input as it can, appending the output. Answers 0 when all of it went,
  // otherwise the errno of the stop (EILSEQ, EINVAL) with the input at the offending place.
  int Pump(char*& in, size_t& left, std::string& out) {
    char buffer[512];
    while (left > 0) {
      char* o = buffer;
      size_t room = sizeof buffer;
      const size_t r = iconv(m_cd, &in, &left, &o, &room);
      out.append(buffer, static_cast<size_t>(o - buffer));
      if (r == static_cast<size_t>(-1) && errno != E2BIG) return errno;
    }
    return 0;
  }

  // Writes what a stateful encoding needs to return to its initial state.
  void Flush(std::string& out) {
    char buffer[64];
    for (;;) {
      char* o = buffer;
      size_t room = sizeof buffer;
      const size_t r = iconv(m_cd, nullptr, nullptr, &o, &room);
      out.append(buffer, static_cast<size_t>(o - buffer));
      if (r != static_cast<size_t>(-1) || errno != E2BIG) return;
    }
  }

  void Reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

 private:
  iconv_t m_cd;
};

void AppendUnit(std::u16string& out, uint32_t codePoint) {
  if (codePoint < 0x10000) {
    out.push_back(static_cast<char16_t>(codePoint));
  } else {
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
  }
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// UTF-8 to UTF-16; an invalid sequence is replaced by one U+FFFD for its longest valid start.
DWORD DecodeUtf8(const unsigned char* s, size_t n, bool strict, std::u16string& out) {
  size_t i = 0;
  while (i < n) {
    const unsigned lead = s[i];
    if (lead < 0x80) {
      out.push_back(static_cast<char16_t>(lead));
      ++i;
      continue;
    }
    int need = 0;
    uint32_t codePoint = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1;
      codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      need = 2;
      codePoint = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;   // no overlong forms
      if (lead == 0xED) high = 0x9F;  // no encoded surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      need = 3;
      codePoint = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    }
    size_t j = i + 1;
    bool ok = need > 0;
    for (int k = 0; ok && k < need; ++k, ++j) {
      if (j >= n) {
        ok = false;
        break;
      }
      const unsigned c = s[j];
      if (c < (k == 0 ? low : 0x80u) || c > (k == 0 ? high : 0xBFu)) {
        ok = false;
        break;
      }
      codePoint = (codePoint << 6) | (c & 0x3F);
    }
    if (!ok) {
      if (strict) return ERROR_NO_UNICODE_TRANSLATION;
      out.push_back(kReplacement);
      i = need > 0 ? j : i + 1;  // the offending byte starts the next attempt
      continue;
    }
    AppendUnit(out, codePoint);
    i = j;
  }
  return ERROR_SUCCESS;
}

DWORD DecodeIconv(UINT codePage, const char* s, size_t n, bool strict, std::u16string& out) {
  IconvHandle cd(kWideName, IconvName(codePage));
  if (!cd.IsOpen()) return ERROR_INVALID_PARAMETER;
  std::string bytes;
  char* in = const_cast<char*>(s);
  size_t left = n;
  while (left > 0) {
    const int stop = cd.Pump(in, left, bytes);
    if (stop == 0) break;
    if (stop != EILSEQ && stop != EINVAL) return ERROR_NO_UNICODE_TRANSLATION;
    if (strict) return ERROR_NO_UNICODE_TRANSLATION;
    bytes.append(reinterpret_cast<const char*>(&kReplacement), sizeof kReplacement);
    ++in;
    --left;
    cd.Reset();
  }
  cd.Flush(bytes);
  const size_t start = out.size();
  out.resize(start + bytes.size() / 2);
  std::memcpy(out.data() + start, bytes.data(), bytes.size() / 2 * 2);
  return ERROR_SUCCESS;
}

// UTF-16 to UTF-8. A lone surrogate fails under `strict`, otherwise it becomes `replacement`.
DWORD EncodeUtf8(const char16_t* w, size_t n, bool strict, const std::string& replacement, bool* used,
                 std::string& out) {
  for (size_t i = 0; i < n; ++i) {
    uint32_t u = w[i];
    if (IsHighSurrogate(w[i]) && i + 1 < n && IsLowSurrogate(w[i + 1])) {
      u = 0x10000 + ((u - 0xD800) << 10) + (static_cast<uint32_t>(w[i + 1]) - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(w[i]) || IsLowSurrogate(w[i])) {
      if (strict) return ERROR_NO_UNICODE_TRANSLATION;
      out += replacement;
      *used = true;
      continue;
    }
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else if (u < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (u >> 12)));
      out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (u >> 18)));
      out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return ERROR_SUCCESS;
}

// UTF-16 to a page of iconv. A character the page lacks (or a lone surrogate) becomes the
// default bytes; with none (UTF-7) it is written as U+FFFD.
DWORD EncodeIconv(UINT codePage, const char16_t* w, size_t n, const std::string* defaultBytes, bool* used,
                  std::string& out) {
  IconvHandle cd(IconvName(codePage), kWideName);
  if (!cd.IsOpen()) return ERROR_INVALID_PARAMETER;
  char* const start = reinterpret_cast<char*>(const_cast<char16_t*>(w));
  char* in = start;
  size_t left = n * sizeof(char16_t);
  while (left > 0) {
    const int stop = cd.Pump(in, left, out);
    if (stop == 0) break;
    if (stop != EILSEQ && stop != EINVAL) return ERROR_NO_UNICODE_TRANSLATION;
    const size_t unit = static_cast<size_t>(in - start) / sizeof(char16_t);
    const size_t skip = IsHighSurrogate(w[unit]) && unit + 1 < n && IsLowSurrogate(w[unit + 1]) ? 2 : 1;
    *used = true;
    if (defaultBytes != nullptr) {
      cd.Flush(out);
      out += *defaultBytes;
    } else {
      char* r = reinterpret_cast<char*>(const_cast<char16_t*>(&kReplacement));
      size_t rLeft = sizeof kReplacement;
      if (cd.Pump(r, rLeft, out) != 0) return ERROR_NO_UNICODE_TRANSLATION;
    }
    in += skip * sizeof(char16_t);
    left -= skip * sizeof(char16_t);
  }
  cd.Flush(out);
  return ERROR_SUCCESS;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* multiByte, int multiByteCount, WCHAR* wide,
                        int wideCount) {
  Target target{};
  if (multiByte == nullptr || multiByteCount == 0 || multiByteCount < -1 || wideCount < 0 ||
      (wide == nullptr && wideCount > 0) || !Resolve(codePage, &target)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DWORD allowed = MB_PRECOMPOSED | MB_ERR_INVALID_CHARS;
  if (target.codePage == CP_UTF8 && !target.viaAnsi) allowed = MB_ERR_INVALID_CHARS;
  if (target.codePage == CP_UTF7) allowed = 0;
  if ((flags & ~allowed) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  const bool terminated = multiByteCount == -1;
  const size_t n = terminated ? std::strlen(multiByte) : static_cast<size_t>(multiByteCount);
  try {
    std::u16string out;
    const DWORD error = target.codePage == CP_UTF8
                            ? DecodeUtf8(reinterpret_cast<const unsigned char*>(multiByte), n, strict, out)
                            : DecodeIconv(target.codePage, multiByte, n, strict, out);
    if (error != ERROR_SUCCESS) {
      SetLastError(error);
      return 0;
    }
    if (terminated) out.push_back(u'\0');
    if (out.empty()) {  // nothing came of the input (an empty shift sequence)
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
    if (out.size() > static_cast<size_t>(INT_MAX) || (wideCount > 0 && out.size() > static_cast<size_t>(wideCount))) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    if (wideCount > 0) std::memcpy(wide, out.data(), out.size() * sizeof(WCHAR));
    return static_cast<int>(out.size());
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
}

int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* wide, int wideCount, char* multiByte,
                        int multiByteCount, const char* defaultChar, BOOL* usedDefaultChar) {
  Target target{};
  if (wide == nullptr || wideCount == 0 || wideCount < -1 || multiByteCount < 0 ||
      (multiByte == nullptr && multiByteCount > 0) || !Resolve(codePage, &target)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool unicodePage = target.codePage == CP_UTF8 || target.codePage == CP_UTF7;
  if (unicodePage && !target.viaAnsi && (defaultChar != nullptr || usedDefaultChar != nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DWORD allowed = WC_NO_BEST_FIT_CHARS;
  if (target.codePage == CP_UTF8) allowed = WC_ERR_INVALID_CHARS | (target.viaAnsi ? WC_NO_BEST_FIT_CHARS : 0);
  if (target.codePage == CP_UTF7) allowed = 0;
  if ((flags & ~allowed) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  const bool terminated = wideCount == -1;
  size_t n = static_cast<size_t>(wideCount);
  if (terminated) n = std::char_traits<char16_t>::length(wide);
  try {
    std::string defaultBytes = target.codePage == CP_UTF8 ? kUtf8Replacement : "?";
    if (defaultChar != nullptr) defaultBytes.assign(defaultChar, defaultChar[0] == '\0' ? 1 : strnlen(defaultChar, 2));
    bool used = false;
    std::string out;
    const DWORD error =
        target.codePage == CP_UTF8
            ? EncodeUtf8(wide, n, (flags & WC_ERR_INVALID_CHARS) != 0, defaultBytes, &used, out)
            : EncodeIconv(target.codePage, wide, n, target.codePage == CP_UTF7 ? nullptr : &defaultBytes, &used, out);
    if (error != ERROR_SUCCESS) {
      SetLastError(error);
      return 0;
    }
    if (terminated) out.push_back('\0');
    if (usedDefaultChar != nullptr) *usedDefaultChar = used ? TRUE : FALSE;
    if (out.empty()) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
    if (out.size() > static_cast<size_t>(INT_MAX) ||
        (multiByteCount > 0 && out.size() > static_cast<size_t>(multiByteCount))) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    if (multiByteCount > 0) std::memcpy(multiByte, out.data(), out.size());
    return static_cast<int>(out.size());
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
}

UINT GetACP() { return g_ansiCodePage.load(std::memory_order_relaxed); }

namespace platform {

bool SetAnsiCodePage(UINT codePage) {
  if (codePage == CP_ACP || codePage == CP_UTF7 || IsUnsupportedPseudoPage(codePage)) return false;
  if (codePage != CP_UTF8) {
    const IconvHandle decoder(kWideName, IconvName(codePage));
    const IconvHandle encoder(IconvName(codePage), kWideName);
    if (!decoder.IsOpen() || !encoder.IsOpen()) return false;
  }
  g_ansiCodePage.store(codePage, std::memory_order_relaxed);
  return true;
}

}  // namespace platform
