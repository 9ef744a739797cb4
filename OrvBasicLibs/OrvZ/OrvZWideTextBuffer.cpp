#include "OrvBasicLibs/OrvZ/OrvZWideTextBuffer.h"

#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/CodePage.h"

#include <cstring>
#include <string>

namespace {

using Types = OrvZStringTypeDefine;

constexpr WCHAR kEmptyText[1] = {0};

size_t WideLength(const WCHAR* wide) { return wide != nullptr ? std::char_traits<WCHAR>::length(wide) : 0; }

// Counts the units of an unmarked own-encoded text; -1 for a malformed group.
int64_t CountEncodedUnits(const unsigned char* p) {
  int64_t units = 0;
  while (*p != 0) {
    if (*p < 0x80) {
      ++p;
    } else {
      if ((p[0] & 0xF0) != 0x90 || (p[1] & 0xF0) != 0xA0 || (p[2] & 0xF0) != 0xE0 || (p[3] & 0xF0) != 0xB0) {
        return -1;  // the && order stops at a terminator inside the group
      }
      p += 4;
    }
    ++units;
  }
  return units;
}

}  // namespace

OrvZWideTextBuffer::OrvZWideTextBuffer(const WCHAR* wide) {
  const size_t n = WideLength(wide);
  if (n > 0 && n < UINT32_MAX) Hold(wide, static_cast<uint32_t>(n));
}

OrvZWideTextBuffer::OrvZWideTextBuffer(const OrvZWideTextBuffer& source) { *this = source; }

OrvZWideTextBuffer& OrvZWideTextBuffer::operator=(const OrvZWideTextBuffer& source) {
  if (this == &source) return *this;
  text.m_ulAlignment = source.text.m_ulAlignment;
  text.m_ulOffset = source.text.m_ulOffset;
  work.m_ulAlignment = source.work.m_ulAlignment;
  work.m_ulOffset = source.work.m_ulOffset;
  text = source.text;
  work = source.work;
  growthUnit = source.growthUnit;
  length = text.m_pData != nullptr ? source.length : 0;
  return *this;
}

uint32_t OrvZWideTextBuffer::RoundUp(uint64_t units) const {
  const uint64_t unit = growthUnit > 0 ? growthUnit : 1;
  const uint64_t rounded = (units + unit - 1) / unit * unit;
  return rounded > INT32_MAX ? 0 : static_cast<uint32_t>(rounded);
}

bool OrvZWideTextBuffer::Hold(const void* units, uint32_t count) {
  if (count == 0) {
    Empty();
    return true;
  }
  const uint32_t capacity = RoundUp(static_cast<uint64_t>(count) + 1);
  if (capacity == 0 || text.Create(static_cast<int32_t>(capacity)) == nullptr) {
    Empty();
    return false;
  }
  std::memcpy(text.m_pData, units, static_cast<size_t>(count) * sizeof(unsigned short));
  text.m_pData[count] = 0;
  length = count;
  return true;
}

void OrvZWideTextBuffer::Empty() {
  text.DeleteFunc();
  length = 0;
}

const WCHAR* OrvZWideTextBuffer::GetText() const {
  if (text.m_pData == nullptr || length == 0) return kEmptyText;
  return reinterpret_cast<const WCHAR*>(text.m_pData);
}

int16_t OrvZWideTextBuffer::SetFromMultiByte(const char* source, int32_t codePage) {
  if (source == nullptr) {
    Empty();
    return Types::RESULT_OK;
  }
  if (codePage == Types::CODEPAGE_SYSTEM && source[0] == Types::ENCODED_PATH_MARK) return SetFromEncodedPath(source);
  const size_t bytes = std::strlen(source);
  if (bytes == 0) {
    Empty();
    return Types::RESULT_OK;
  }
  if (codePage == Types::CODEPAGE_ENCODED) return SetFromEncoded(source);
  // One unit per byte and the terminator: no code page makes more units than bytes.
  if (bytes >= static_cast<size_t>(INT32_MAX)) return Types::RESULT_FAILED;
  OrvZBufferAligned<WCHAR, 520> converted;
  if (converted.Create(static_cast<int32_t>(bytes + 1)) == nullptr) return Types::RESULT_FAILED;
  const UINT windowsPage =
      codePage == Types::CODEPAGE_SYSTEM || codePage == Types::CODEPAGE_NONE ? CP_ACP : static_cast<UINT>(codePage);
  const int units = MultiByteToWideChar(windowsPage, 0, source, -1, converted.m_pData, converted.m_lCount);
  if (units <= 0) return Types::RESULT_FAILED;
  const uint32_t count = static_cast<uint32_t>(std::char_traits<WCHAR>::length(converted.m_pData));
  return Hold(converted.m_pData, count) ? Types::RESULT_OK : Types::RESULT_FAILED;
}

int16_t OrvZWideTextBuffer::SetFromEncoded(const char* source) {
  if (source == nullptr || source[0] == '\0') {
    Empty();
    return Types::RESULT_OK;
  }
  const unsigned char* p = reinterpret_cast<const unsigned char*>(source);
  const int64_t count = CountEncodedUnits(p);
  if (count < 0) return Types::RESULT_FAILED;
  const uint32_t workUnits = RoundUp(static_cast<uint64_t>(count) + 2);
  if (workUnits == 0 || work.Create(static_cast<int32_t>(workUnits)) == nullptr) return Types::RESULT_FAILED;
  unsigned short* out = work.m_pData;
  while (*p != 0) {
    if (*p < 0x80) {
      *out++ = *p++;
    } else {
      *out++ =
          static_cast<unsigned short>((p[0] & 0x0F) << 12 | (p[1] & 0x0F) << 8 | (p[2] & 0x0F) << 4 | (p[3] & 0x0F));
      p += 4;
    }
  }
  *out = 0;
  return Hold(work.m_pData, static_cast<uint32_t>(count)) ? Types::RESULT_OK : Types::RESULT_FAILED;
}

int16_t OrvZWideTextBuffer::SetFromEncodedPath(const char* source) {
  if (source == nullptr || source[0] == '\0') {
    Empty();
    return Types::RESULT_OK;
  }
  if (source[0] != Types::ENCODED_PATH_MARK) return Types::RESULT_NOT_ENCODED_PATH;
  return SetFromEncoded(source + 1);
}

size_t OrvZWideTextBuffer::EncodedLength(const WCHAR* wide) {
  size_t bytes = 0;
  if (wide == nullptr) return 0;
  for (; *wide != 0; ++wide) bytes += *wide < 0x80 ? 1 : 4;
  return bytes;
}

char* OrvZWideTextBuffer::Encode(const WCHAR* wide, char* out) {
  if (wide == nullptr) return out;
  for (; *wide != 0; ++wide) {
    const unsigned unit = *wide;
    if (unit < 0x80) {
      *out++ = static_cast<char>(unit);
    } else {
      *out++ = static_cast<char>(0x90 | (unit >> 12));
      *out++ = static_cast<char>(0xA0 | ((unit >> 8) & 0x0F));
      *out++ = static_cast<char>(0xE0 | ((unit >> 4) & 0x0F));
      *out++ = static_cast<char>(0xB0 | (unit & 0x0F));
    }
  }
  return out;
}

int16_t OrvZWideToMultiByte(const WCHAR* wide, char* out, int32_t outBytes, bool strict, int32_t codePage,
                            uint32_t flags) {
  if (wide == nullptr || out == nullptr || outBytes <= 0) return Types::RESULT_FAILED;
  if (codePage == Types::CODEPAGE_NONE) {
    codePage = OrvZString::GetDefaultCodePage();
    if (codePage == Types::CODEPAGE_NONE) return Types::RESULT_FAILED;
  }
  int64_t produced = 0;
  if (codePage == Types::CODEPAGE_ENCODED) {
    const size_t bytes = OrvZWideTextBuffer::EncodedLength(wide);
    // An empty text encodes to nothing, which is a success here like any other text that fits.
    if (bytes >= static_cast<size_t>(outBytes)) return Types::RESULT_FAILED;
    OrvZWideTextBuffer::Encode(wide, out);
    produced = static_cast<int64_t>(bytes);
  } else {
    const UINT windowsPage = codePage == Types::CODEPAGE_SYSTEM ? CP_ACP : static_cast<UINT>(codePage);
    if (codePage == Types::CODEPAGE_UTF7 || codePage == Types::CODEPAGE_UTF8) {
      // These pages take no default character; for UTF-8 a strict caller refuses lone surrogates
      // instead of letting them turn silently into U+FFFD.
      if (strict && codePage == Types::CODEPAGE_UTF8) flags |= WC_ERR_INVALID_CHARS;
      produced = WideCharToMultiByte(windowsPage, flags, wide, -1, out, outBytes, nullptr, nullptr);
    } else {
      BOOL usedDefault = FALSE;
      produced = WideCharToMultiByte(windowsPage, flags, wide, -1, out, outBytes, nullptr, &usedDefault);
      if (strict && usedDefault != FALSE) return Types::RESULT_FAILED;
    }
    if (produced <= 0) return Types::RESULT_FAILED;
  }
  if (produced >= outBytes) return Types::RESULT_FAILED;
  out[produced] = '\0';
  return Types::RESULT_OK;
}
