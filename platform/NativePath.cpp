#include "platform/NativePath.h"

#include "platform/FileError.h"

namespace platform {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Length of the valid UTF-8 sequence at p (at most `left` bytes), 0 when it is not one: overlong
// forms, encoded surrogates and values above U+10FFFF are invalid.
size_t ValidSequence(const unsigned char* p, size_t left, char32_t& value) {
  const unsigned char b = p[0];
  size_t n;
  char32_t c;
  if (b < 0x80) {
    value = b;
    return 1;
  } else if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
    c = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    c = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    c = b & 0x07;
  } else {
    return 0;
  }
  if (left < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    c = (c << 6) | (p[i] & 0x3F);
  }
  if ((n == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) || (n == 4 && (c < 0x10000 || c > 0x10FFFF))) {
    return 0;
  }
  value = c;
  return n;
}

}  // namespace

bool WideToNativePath(const WCHAR* wide, std::string& native) {
  native.clear();
  if (wide == nullptr) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  for (const WCHAR* p = wide; *p != 0; ++p) {
    const char16_t u = *p;
    if (u >= 0xD800 && u <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      AppendUtf8(native, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (p[1] - 0xDC00));
      ++p;
    } else if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
      native += static_cast<char>(u - kEscapeBase);
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      native.clear();
      SetLastError(ERROR_INVALID_NAME);
      return false;
    } else {
      AppendUtf8(native, u);
    }
  }
  return true;
}

std::u16string NativeToWidePath(const char* native, size_t length) {
  std::u16string wide;
  if (native == nullptr) return wide;
  const auto* p = reinterpret_cast<const unsigned char*>(native);
  size_t i = 0;
  while (i < length) {
    char32_t c = 0;
    const size_t n = ValidSequence(p + i, length - i, c);
    if (n == 0) {
      wide += static_cast<char16_t>(kEscapeBase + p[i]);
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      wide += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      wide += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      wide += static_cast<char16_t>(c);
    }
    i += n;
  }
  return wide;
}

}  // namespace platform
