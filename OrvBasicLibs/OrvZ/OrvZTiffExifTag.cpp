#include "OrvBasicLibs/OrvZ/OrvZTiffExifTag.h"

#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);

// Sizes `out` for `count` elements with the default retry limit; false when that fails.
template <class Buffer>
bool AllocFor(Buffer* out, uint32_t count) {
  if (out == nullptr || count > 0x7FFFFFFFu) return false;
  out->m_lRetryCount = OrvZBufferDefaultRetryCount;
  return out->Alloc(static_cast<int32_t>(count), true) != nullptr || count == 0;
}

// Element i of the value bytes as T (the bytes are in host order).
template <class T>
T Element(const uint8_t* bytes, uint32_t i) {
  T value;
  std::memcpy(&value, bytes + static_cast<size_t>(i) * sizeof(T), sizeof(T));
  return value;
}

// Copies the tag's elements into `out` when the type is one of the accepted ones.
template <class Buffer>
int16_t CopyElements(const OrvZTiffExifTag& tag, Buffer* out, std::initializer_list<uint32_t> types) {
  if (!tag.HasData()) return kFailed;
  bool accepted = false;
  for (uint32_t type : types) accepted = accepted || type == tag.m_ulType;
  if (!accepted) return kFailed;
  const int32_t bytes = tag.GetValueByteSize();
  if (bytes < 0 || bytes > tag.m_value.m_lCount || tag.m_ulCount == 0) return kFailed;
  if (!AllocFor(out, tag.m_ulCount)) return kFailed;
  std::memcpy(out->m_pData, tag.m_value.m_pData, static_cast<size_t>(bytes));
  return kOk;
}

void AppendFormat(OrvZString* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendFormat(OrvZString* text, const char* format, ...) {
  char piece[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(piece, sizeof piece, format, args);
  va_end(args);
  *text += piece;
}

}  // namespace

OrvZTiffExifTag::OrvZTiffExifTag(const OrvZTiffExifTag& other) { Copy(other); }

OrvZTiffExifTag& OrvZTiffExifTag::operator=(const OrvZTiffExifTag& other) {
  if (this != &other) Copy(other);
  return *this;
}

OrvZTiffExifTag::~OrvZTiffExifTag() = default;

int16_t OrvZTiffExifTag::Copy(const OrvZTiffExifTag& other) {
  if (this == &other) return kOk;
  m_usTagID = other.m_usTagID;
  m_ulType = other.m_ulType;
  m_ulCount = other.m_ulCount;
  m_ulValueOffset = other.m_ulValueOffset;
  m_lEntryIndex = other.m_lEntryIndex;
  if (!other.HasData()) {
    m_value.Alloc(0, true);
    return kOk;
  }
  m_value = other.m_value;
  return m_value.m_pData != nullptr ? kOk : kFailed;
}

void OrvZTiffExifTag::Reset(uint16_t id, uint32_t type, uint32_t count) {
  m_value.Alloc(0, true);
  m_usTagID = id;
  m_ulType = type;
  m_ulCount = count;
}

int16_t OrvZTiffExifTag::SetValue(uint16_t id, uint32_t type, uint32_t count, const void* bytes) {
  Reset(id, type, count);
  if (count == 0) return kOk;
  if (bytes == nullptr) {
    m_ulCount = 0;
    return -1;
  }
  const int32_t size = ValueByteSize(type, count);
  if (size <= 0 || !AllocFor(&m_value, static_cast<uint32_t>(size))) {
    m_value.Alloc(0, true);
    m_ulCount = 0;
    return kFailed;
  }
  std::memcpy(m_value.m_pData, bytes, static_cast<size_t>(size));
  return kOk;
}

int16_t OrvZTiffExifTag::SetAscii(uint16_t id, const char* text) {
  if (text == nullptr) return -1;
  const size_t length = std::strlen(text);
  if (length >= 0x7FFFFFFFu) return kFailed;
  return SetValue(id, TYPE_ASCII, static_cast<uint32_t>(length + 1), text);
}
int16_t OrvZTiffExifTag::SetByte(uint16_t id, uint8_t value) { return SetValue(id, TYPE_BYTE, 1, &value); }
int16_t OrvZTiffExifTag::SetBytes(uint16_t id, const uint8_t* values, uint32_t n) {
  return SetValue(id, TYPE_BYTE, n, values);
}
int16_t OrvZTiffExifTag::SetShort(uint16_t id, uint16_t value) { return SetValue(id, TYPE_SHORT, 1, &value); }
int16_t OrvZTiffExifTag::SetShorts(uint16_t id, const uint16_t* values, uint32_t n) {
  return SetValue(id, TYPE_SHORT, n, values);
}
int16_t OrvZTiffExifTag::SetLong(uint16_t id, uint32_t value) { return SetValue(id, TYPE_LONG, 1, &value); }
int16_t OrvZTiffExifTag::SetLongs(uint16_t id, const uint32_t* values, uint32_t n) {
  return SetValue(id, TYPE_LONG, n, values);
}
int16_t OrvZTiffExifTag::SetRational(uint16_t id, uint32_t numerator, uint32_t denominator) {
  const OrvZTiffExifRational value{numerator, denominator};
  return SetValue(id, TYPE_RATIONAL, 1, &value);
}
int16_t OrvZTiffExifTag::SetRationals(uint16_t id, const OrvZTiffExifRational* values, uint32_t n) {
  return SetValue(id, TYPE_RATIONAL, n, values);
}
int16_t OrvZTiffExifTag::SetSRational(uint16_t id, int32_t numerator, int32_t denominator) {
  const OrvZTiffExifSrational value{numerator, denominator};
  return SetValue(id, TYPE_SRATIONAL, 1, &value);
}
int16_t OrvZTiffExifTag::SetSRationals(uint16_t id, const OrvZTiffExifSrational* values, uint32_t n) {
  return SetValue(id, TYPE_SRATIONAL, n, values);
}
int16_t OrvZTiffExifTag::SetUndefined(uint16_t id, const uint8_t* bytes, uint32_t n) {
  return SetValue(id, TYPE_UNDEFINED, n, bytes);
}

int16_t OrvZTiffExifTag::GetBytes(OrvZBufferINT8U* out) const { return CopyElements(*this, out, {TYPE_BYTE}); }
int16_t OrvZTiffExifTag::GetSBytes(OrvZBufferINT8S* out) const { return CopyElements(*this, out, {TYPE_SBYTE}); }
int16_t OrvZTiffExifTag::GetUndefined(OrvZBufferINT8U* out) const { return CopyElements(*this, out, {TYPE_UNDEFINED}); }
int16_t OrvZTiffExifTag::GetShorts(OrvZBufferINT16U* out) const { return CopyElements(*this, out, {TYPE_SHORT}); }
int16_t OrvZTiffExifTag::GetSShorts(OrvZBufferINT16S* out) const { return CopyElements(*this, out, {TYPE_SSHORT}); }
int16_t OrvZTiffExifTag::GetLongs(OrvZBufferINT32U* out) const {
  return CopyElements(*this, out, {TYPE_LONG, TYPE_IFD});
}
int16_t OrvZTiffExifTag::GetSLongs(OrvZBufferINT32S* out) const { return CopyElements(*this, out, {TYPE_SLONG}); }
int16_t OrvZTiffExifTag::GetRationals(OrvZBufferOrvZTiffExifRational* out) const {
  return CopyElements(*this, out, {TYPE_RATIONAL});
}
int16_t OrvZTiffExifTag::GetSRationals(OrvZBufferOrvZTiffExifSrational* out) const {
  return CopyElements(*this, out, {TYPE_SRATIONAL});
}
int16_t OrvZTiffExifTag::GetFloats(OrvZBufferFLT32* out) const { return CopyElements(*this, out, {TYPE_FLOAT}); }
int16_t OrvZTiffExifTag::GetDoubles(OrvZBufferFLT64* out) const { return CopyElements(*this, out, {TYPE_DOUBLE}); }

int16_t OrvZTiffExifTag::GetString(OrvZString* out) const {
  if (out == nullptr || !HasData() || m_ulType != TYPE_ASCII) return kFailed;
  const uint32_t n =
      m_ulCount < static_cast<uint32_t>(m_value.m_lCount) ? m_ulCount : static_cast<uint32_t>(m_value.m_lCount);
  out->SetString(reinterpret_cast<const char*>(m_value.m_pData), static_cast<int32_t>(n));
  return kOk;
}

int16_t OrvZTiffExifTag::GetUInt32s(OrvZBufferINT32U* out) const {
  if (!HasData() || m_ulCount == 0) return kFailed;
  const int32_t bytes = GetValueByteSize();
  if (bytes < 0 || bytes > m_value.m_lCount) return kFailed;
  if (m_ulType != TYPE_BYTE && m_ulType != TYPE_SHORT && m_ulType != TYPE_LONG && m_ulType != TYPE_IFD) {
    return kFailed;
  }
  if (!AllocFor(out, m_ulCount)) return kFailed;
  for (uint32_t i = 0; i < m_ulCount; ++i) {
    switch (m_ulType) {
      case TYPE_BYTE:
        out->m_pData[i] = m_value.m_pData[i];
        break;
      case TYPE_SHORT:
        out->m_pData[i] = Element<uint16_t>(m_value.m_pData, i);
        break;
      default:
        out->m_pData[i] = Element<uint32_t>(m_value.m_pData, i);
        break;
    }
  }
  return kOk;
}

int16_t OrvZTiffExifTag::GetValuesAsDoubles(OrvZBufferFLT64* out) const {
  if (!HasData() || m_ulCount == 0) return kFailed;
  const int32_t bytes = GetValueByteSize();
  if (bytes < 0 || bytes > m_value.m_lCount) return kFailed;
  switch (m_ulType) {
    case TYPE_BYTE:
    case TYPE_SHORT:
    case TYPE_LONG:
    case TYPE_IFD:
    case TYPE_RATIONAL:
    case TYPE_SRATIONAL:
      break;
    default:
      return kFailed;
  }
  if (!AllocFor(out, m_ulCount)) return kFailed;
  for (uint32_t i = 0; i < m_ulCount; ++i) {
    double v = 0.0;
    switch (m_ulType) {
      case TYPE_BYTE:
        v = m_value.m_pData[i];
        break;
      case TYPE_SHORT:
        v = Element<uint16_t>(m_value.m_pData, i);
        break;
      case TYPE_RATIONAL: {
        const auto r = Element<OrvZTiffExifRational>(m_value.m_pData, i);
        v = static_cast<double>(r.numerator) / static_cast<double>(r.denominator);
        break;
      }
      case TYPE_SRATIONAL: {
        const auto r = Element<OrvZTiffExifSrational>(m_value.m_pData, i);
        v = static_cast<double>(r.numerator) / static_cast<double>(r.denominator);
        break;
      }
      default:
        v = Element<uint32_t>(m_value.m_pData, i);
        break;
    }
    out->m_pData[i] = v;
  }
  return kOk;
}

int16_t OrvZTiffExifTag::GetInt(int32_t* out, uint32_t index) const {
  if (out == nullptr || !HasData() || index >= m_ulCount) return kFailed;
  const int32_t size = ElementSize(m_ulType);
  if (size < 0 || static_cast<uint64_t>(index + 1ull) * size > static_cast<uint64_t>(m_value.m_lCount)) {
    return kFailed;
  }
  const uint8_t* p = m_value.m_pData;
  switch (m_ulType) {
    case TYPE_BYTE:
    case TYPE_ASCII:
    case TYPE_UNDEFINED:
      *out = p[index];
      return kOk;
    case TYPE_SHORT:
      *out = Element<uint16_t>(p, index);
      return kOk;
    case TYPE_LONG:
    case TYPE_SLONG:
      *out = static_cast<int32_t>(Element<uint32_t>(p, index));
      return kOk;
    case TYPE_SBYTE:
      *out = static_cast<int8_t>(p[index]);
      return kOk;
    case TYPE_SSHORT:
      *out = Element<int16_t>(p, index);
      return kOk;
    case TYPE_RATIONAL: {
      const auto r = Element<OrvZTiffExifRational>(p, index);
      if (r.denominator == 0) return kFailed;
      const uint32_t q = r.numerator / r.denominator;
      *out = q >= 2147483647u ? 2147483647 : static_cast<int32_t>(q);
      return kOk;
    }
    case TYPE_SRATIONAL: {
      const auto r = Element<OrvZTiffExifSrational>(p, index);
      if (r.denominator == 0) return kFailed;
      const int64_t q = static_cast<int64_t>(r.numerator) / r.denominator;  // -2^31 / -1 stays in range
      *out = q > 2147483647 ? 2147483647 : static_cast<int32_t>(q);
      return kOk;
    }
    case TYPE_FLOAT:
    case TYPE_DOUBLE: {
      const double v =
          m_ulType == TYPE_FLOAT ? static_cast<double>(Element<float>(p, index)) : Element<double>(p, index);
      const double t = std::trunc(v);
      *out = (std::isnan(t) || t < -2147483648.0 || t > 2147483647.0) ? NO_INT : static_cast<int32_t>(t);
      return kOk;
    }
    default:
      return kFailed;
  }
}

int16_t OrvZTiffExifTag::GetDouble(double* out, uint32_t index) const {
  if (out == nullptr || !HasData() || index >= m_ulCount) return kFailed;
  const int32_t size = ElementSize(m_ulType);
  if (size < 0 || static_cast<uint64_t>(index + 1ull) * size > static_cast<uint64_t>(m_value.m_lCount)) {
    return kFailed;
  }
  const uint8_t* p = m_value.m_pData;
  switch (m_ulType) {
    case TYPE_BYTE:
    case TYPE_ASCII:
    case TYPE_UNDEFINED:
      *out = p[index];
      return kOk;
    case TYPE_SHORT:
      *out = Element<uint16_t>(p, index);
      return kOk;
    case TYPE_LONG:
      *out = Element<uint32_t>(p, index);
      return kOk;
    case TYPE_SBYTE:
      *out = static_cast<int8_t>(p[index]);
      return kOk;
    case TYPE_SSHORT:
      *out = Element<int16_t>(p, index);
      return kOk;
    case TYPE_SLONG:
      *out = Element<int32_t>(p, index);
      return kOk;
    case TYPE_RATIONAL: {
      const auto r = Element<OrvZTiffExifRational>(p, index);
      if (r.denominator == 0) {
        *out = NO_VALUE;
      } else if (r.numerator / r.denominator >= 1000000000u) {
        *out = 1e9;
      } else {
        *out = static_cast<double>(r.numerator) / static_cast<double>(r.denominator);
      }
      return kOk;
    }
    case TYPE_SRATIONAL: {
      const auto r = Element<OrvZTiffExifSrational>(p, index);
      if (r.denominator == 0) {
        *out = NO_VALUE;
        return kOk;
      }
      const int64_t q = static_cast<int64_t>(r.numerator) / r.denominator;
      if (q >= 1000000000) {
        *out = 1e9;
      } else if (q <= -1000000000) {
        *out = -1e9;
      } else {
        *out = static_cast<double>(r.numerator) / static_cast<double>(r.denominator);
      }
      return kOk;
    }
    case TYPE_FLOAT:
      *out = Element<float>(p, index);
      return kOk;
    case TYPE_DOUBLE:
      *out = Element<double>(p, index);
      return kOk;
    default:
      return kFailed;
  }
}

int32_t OrvZTiffExifTag::RationalNumeratorFromDouble(double x) {
  const double n = std::floor(x * 65536.0 + 0.5);
  if (!(n >= -2147483648.0)) return static_cast<int32_t>(0x80000000u);  // also catches NaN
  if (n > 2147483647.0) return 2147483647;
  return static_cast<int32_t>(n);
}

const char* OrvZTiffExifTag::FindTagName(uint16_t id, const _ORVZTIFFEXIF_TAGNAME* table) {
  // The entry is compared before the end test, so id 0 finds the ending entry's empty name.
  auto search = [id](const _ORVZTIFFEXIF_TAGNAME* t) -> const char* {
    for (;; ++t) {
      if (t->tagId == id) return t->name;
      if (t->tagId == 0) return nullptr;
    }
  };
  if (table != nullptr) {
    if (const char* name = search(table)) return name;
  }
  return search(GetDefaultTagNameTable());
}

int16_t OrvZTiffExifTag::FormatDumpLine(OrvZString* text, const _ORVZTIFFEXIF_TAGNAME* table) const {
  if (text == nullptr) return kOk;
  text->Format("(%5u)[0x%08x] ", static_cast<unsigned>(m_usTagID), static_cast<unsigned>(m_ulValueOffset));
  const char* name = FindTagName(m_usTagID, table);
  *text += name != nullptr ? name : "UNKNOWN";
  *text += ":";

  static const char* const kHeaders[] = {
      nullptr,           "BYTE[%d] = ",  "ASCII[%d] = ",     "SHORT[%d] = ",  "LONG[%d] = ",
      "RATIONAL[%d] =",  "SBYTE[%d] = ", "UNDEFINED[%d] = ", "SSHORT[%d] = ", "SLONG[%d] = ",
      "SRATIONAL[%d] =", "FLOAT[%d] =",  "DOUBLE[%d] =",     "IFD[%d] = "};
  if (m_ulType < 1 || m_ulType > 13) {
    *text += "UNKNOWN\n";
    return kOk;
  }
  AppendFormat(text, kHeaders[m_ulType], static_cast<int>(m_ulCount));
  const int32_t bytes = GetValueByteSize();
  if (!HasData() || m_ulCount == 0 || bytes < 0 || bytes > m_value.m_lCount) {
    *text += "No Data\n";
    return kOk;
  }
  const uint8_t* p = m_value.m_pData;
  if (m_ulType == TYPE_ASCII) {
    // The bytes up to the first zero, never past the value.
    const void* zero = std::memchr(p, 0, static_cast<size_t>(bytes));
    const size_t length = zero != nullptr ? static_cast<const uint8_t*>(zero) - p : static_cast<size_t>(bytes);
    *text += "\"";
    *text += std::string(reinterpret_cast<const char*>(p), length).c_str();
    *text += "\"\n";
    return kOk;
  }
  const bool longForm = m_ulCount > 10;
  const bool hasLongForm = m_ulType == TYPE_BYTE || m_ulType == TYPE_SHORT || m_ulType == TYPE_LONG ||
                           m_ulType == TYPE_SBYTE || m_ulType == TYPE_UNDEFINED || m_ulType == TYPE_SSHORT ||
                           m_ulType == TYPE_SLONG;
  uint32_t shown = m_ulCount <= 10 ? m_ulCount : 10;
  if (longForm && hasLongForm) shown = m_ulCount < 4096 ? m_ulCount : 4096;
  const bool useLong = longForm && hasLongForm;
  std::string values;
  char piece[96];
  for (uint32_t i = 0; i < shown; ++i) {
    switch (m_ulType) {
      case TYPE_BYTE:
        if (useLong)
          std::snprintf(piece, sizeof piece, " %02x", p[i]);
        else
          std::snprintf(piece, sizeof piece, " 0x%02x(%3u)", p[i], p[i]);
        break;
      case TYPE_SHORT: {
        const unsigned v = Element<uint16_t>(p, i);
        if (useLong)
          std::snprintf(piece, sizeof piece, " %04x", v);
        else
          std::snprintf(piece, sizeof piece, " 0x%04x(%5u)", v, v);
        break;
      }
      case TYPE_LONG:
      case TYPE_IFD: {
        const unsigned v = Element<uint32_t>(p, i);
        if (useLong)
          std::snprintf(piece, sizeof piece, " %08x", v);
        else
          std::snprintf(piece, sizeof piece, " 0x%08x(%10u)", v, v);
        break;
      }
      case TYPE_SBYTE: {
        const int v = static_cast<int8_t>(p[i]);
        if (useLong)
          std::snprintf(piece, sizeof piece, " %02x", static_cast<unsigned>(v));
        else
          std::snprintf(piece, sizeof piece, " 0x%02x(%4d)", static_cast<unsigned>(v), v);
        break;
      }
      case TYPE_UNDEFINED: {
        const unsigned v = p[i];
        if (useLong)
          std::snprintf(piece, sizeof piece, " %02x", v);
        else
          std::snprintf(piece, sizeof piece, " 0x%02x'%c'", v, (v >= 32 && v <= 126) ? static_cast<char>(v) : '\xA5');
        break;
      }
      case TYPE_SSHORT: {
        const int v = Element<int16_t>(p, i);
        if (useLong)
          std::snprintf(piece, sizeof piece, " %04x", static_cast<unsigned>(v));
        else
          std::snprintf(piece, sizeof piece, " 0x%04x(%6d)", static_cast<unsigned>(v), v);
        break;
      }
      case TYPE_SLONG: {
        const int v = Element<int32_t>(p, i);
        if (useLong)
          std::snprintf(piece, sizeof piece, " %08x", static_cast<unsigned>(v));
        else
          std::snprintf(piece, sizeof piece, " 0x%08x(%11d)", static_cast<unsigned>(v), v);
        break;
      }
      case TYPE_RATIONAL: {
        const auto r = Element<OrvZTiffExifRational>(p, i);
        const double q = r.denominator != 0 ? static_cast<double>(r.numerator) / r.denominator : 0.0;
        std::snprintf(piece, sizeof piece, " %u/%u(%10.4f)", r.numerator, r.denominator, q);
        break;
      }
      case TYPE_SRATIONAL: {
        const auto r = Element<OrvZTiffExifSrational>(p, i);
        const double q = r.denominator != 0 ? static_cast<double>(r.numerator) / r.denominator : 0.0;
        std::snprintf(piece, sizeof piece, " %d/%d(%10.4f)", r.numerator, r.denominator, q);
        break;
      }
      case TYPE_FLOAT:
        std::snprintf(piece, sizeof piece, " %10.4f", static_cast<double>(Element<float>(p, i)));
        break;
      case TYPE_DOUBLE:
        std::snprintf(piece, sizeof piece, " %10.4f", Element<double>(p, i));
        break;
      default:
        piece[0] = 0;
        break;
    }
    values += piece;
  }
  values += "\n";
  *text += values.c_str();
  return kOk;
}

int16_t OrvZTiffExifTag::EncodeValue(OrvZBufferINT8U* out, bool bigEndian) const {
  const int32_t size = ElementSize(m_ulType);
  const int32_t bytes = GetValueByteSize();
  if (out == nullptr || !HasData() || bytes <= 0 || bytes > m_value.m_lCount) return kFailed;
  const int32_t total = (size == 1 && (m_ulCount & 1u) != 0) ? bytes + 1 : bytes;
  if (total < bytes || !AllocFor(out, static_cast<uint32_t>(total))) return kFailed;
  std::memset(out->m_pData, 0, static_cast<size_t>(total));
  std::memcpy(out->m_pData, m_value.m_pData, static_cast<size_t>(bytes));
  // The IPTC-NAA value is held as the file's raw bytes and goes back as it is.
  if (bigEndian && size > 1 && m_usTagID != 33723) {
    // Rationals are two 32-bit elements; DOUBLE is reversed as a whole.
    const int32_t unit = (m_ulType == TYPE_RATIONAL || m_ulType == TYPE_SRATIONAL) ? 4 : size;
    for (int32_t at = 0; at + unit <= bytes; at += unit) {
      uint8_t* e = out->m_pData + at;
      for (int32_t k = 0; k < unit / 2; ++k) {
        const uint8_t t = e[k];
        e[k] = e[unit - 1 - k];
        e[unit - 1 - k] = t;
      }
    }
  }
  return kOk;
}
