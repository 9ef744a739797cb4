// The named Exif values of the document: typed accessors of single tags of Exif IFD 0 (and of a few
// main-IFD tags that sit among them), the derived ISO value, the APEX set, the flash bits, the CFA
// pattern, the user comment and the table of tags that belong in an Exif IFD. Integer results
// fall back to -1 or 0x80000000 and real results to -1e10 whenever the tag cannot be read.
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifFunctions.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);
constexpr double kNoValue = OrvZTiffExifTypeDefine::NO_VALUE;
constexpr int32_t kNoInt = OrvZTiffExifTypeDefine::NO_INT;

constexpr int32_t kExifTagIds[58] = {33434, 33437, 34850, 34852, 34855, 34856, 36864, 36867, 36868, 37121, 37122, 37377,
                                     37378, 37379, 37380, 37381, 37382, 37383, 37384, 37385, 37386, 37396, 37500, 37510,
                                     37520, 37521, 37522, 40960, 40961, 40962, 40963, 40964, 40965, 41483, 41484, 41486,
                                     41487, 41488, 41492, 41493, 41495, 41728, 41729, 41730, 41985, 41986, 41987, 41988,
                                     41989, 41990, 41991, 41992, 41993, 41994, 41995, 41996, 42016, 42240};

OrvZString AsciiText(OrvZTiffExifIFD* ifd, uint16_t id) {
  OrvZString text;
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(id) : nullptr;
  if (tag != nullptr) tag->GetString(&text);
  return text;
}

// The first rational of a RATIONAL tag as numerator / denominator; 0.0 for a zero denominator.
double RationalQuotient(OrvZTiffExifIFD* ifd, uint16_t id) {
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(id) : nullptr;
  OrvZBufferOrvZTiffExifRational values;
  if (tag == nullptr || tag->GetRationals(&values) != kOk) return kNoValue;
  const OrvZTiffExifRational r = values.m_pData[0];
  return r.denominator == 0 ? 0.0 : static_cast<double>(r.numerator) / static_cast<double>(r.denominator);
}

int16_t FirstRational(OrvZTiffExifIFD* ifd, uint16_t id, OrvZTiffExifRational* out) {
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(id) : nullptr;
  OrvZBufferOrvZTiffExifRational values;
  if (out == nullptr || tag == nullptr || tag->GetRationals(&values) != kOk) return kFailed;
  *out = values.m_pData[0];
  return kOk;
}

// The four Exif character-code prefixes of a user comment.
bool HasCharacterCodePrefix(const uint8_t* bytes) {
  static const uint8_t kPrefixes[4][8] = {{'A', 'S', 'C', 'I', 'I', 0, 0, 0},
                                          {'J', 'I', 'S', 0, 0, 0, 0, 0},
                                          {'U', 'N', 'I', 'C', 'O', 'D', 'E', 0},
                                          {0, 0, 0, 0, 0, 0, 0, 0}};
  for (const auto& prefix : kPrefixes) {
    if (std::memcmp(bytes, prefix, 8) == 0) return true;
  }
  return false;
}

}  // namespace

// ---- main-IFD tags read with the Exif values ----------------------------------------------------------

int32_t OrvZTiffExif::GetWhiteBalance(int32_t i) {
  int32_t v = 0;
  return GetExifTagInt(&v, i, 41987) == kOk ? v : -1;
}

int16_t OrvZTiffExif::GetTimeCodes(int32_t* hours, int32_t* minutes, int32_t* seconds, int32_t* frames, int32_t i) {
  if (hours == nullptr || minutes == nullptr || seconds == nullptr || frames == nullptr) return kFailed;
  OrvZTiffExifTag tag;
  if (GetTag(&tag, i, 51043, nullptr) != kOk) return kFailed;
  OrvZBufferINT8U bytes;
  if (tag.GetBytes(&bytes) != kOk || bytes.m_lCount != 8) return kFailed;
  // The first SMPTE time code, BCD, frames in byte 0 up to hours in byte 3.
  const uint8_t* b = bytes.m_pData;
  *hours = (b[3] & 0x0F) + 10 * ((b[3] >> 4) & 0x03);
  *minutes = (b[2] & 0x0F) + 10 * ((b[2] >> 4) & 0x07);
  *seconds = (b[1] & 0x0F) + 10 * ((b[1] >> 4) & 0x07);
  *frames = (b[0] & 0x0F) + 10 * ((b[0] >> 4) & 0x03);
  return kOk;
}

int16_t OrvZTiffExif::GetFrameRate(double* out, int32_t i) {
  if (out == nullptr) return kFailed;
  OrvZTiffExifTag tag;
  if (GetTag(&tag, i, 51044, nullptr) != kOk) return kFailed;
  OrvZBufferOrvZTiffExifSrational values;
  if (tag.GetSRationals(&values) != kOk) return kFailed;
  const OrvZTiffExifSrational r = values.m_pData[0];
  *out = r.denominator == 0 ? 0.0 : static_cast<double>(r.numerator) / static_cast<double>(r.denominator);
  return kOk;
}

// ---- single Exif tags ---------------------------------------------------------------------------------

#define ORVZ_EXIF_DOUBLE(Name, id)                            \
  double OrvZTiffExif::Name() {                               \
    double v = 0.0;                                           \
    return GetExifTagDouble(&v, 0, id) == kOk ? v : kNoValue; \
  }
#define ORVZ_EXIF_INT(Name, id, fallback)                  \
  int32_t OrvZTiffExif::Name() {                           \
    int32_t v = 0;                                         \
    return GetExifTagInt(&v, 0, id) == kOk ? v : fallback; \
  }

ORVZ_EXIF_DOUBLE(GetExposureTime, 33434)
ORVZ_EXIF_DOUBLE(GetFNumber, 33437)
ORVZ_EXIF_DOUBLE(GetShutterSpeedValue, 37377)
ORVZ_EXIF_DOUBLE(GetApertureValue, 37378)
ORVZ_EXIF_DOUBLE(GetBrightnessValue, 37379)
ORVZ_EXIF_DOUBLE(GetExposureBiasValue, 37380)
ORVZ_EXIF_DOUBLE(GetSubjectDistance, 37382)
ORVZ_EXIF_DOUBLE(GetFocalLength, 37386)
ORVZ_EXIF_INT(GetExposureProgram, 34850, -1)
ORVZ_EXIF_INT(GetPixelXDimension, 40962, kNoInt)
ORVZ_EXIF_INT(GetPixelYDimension, 40963, kNoInt)
ORVZ_EXIF_INT(GetMeteringMode, 37383, -1)
ORVZ_EXIF_INT(GetColorSpace, 40961, -1)
ORVZ_EXIF_INT(GetFocalPlaneResolutionUnit, 41488, -1)

#undef ORVZ_EXIF_DOUBLE
#undef ORVZ_EXIF_INT

double OrvZTiffExif::GetFocalLengthIn35mmFilm() {
  double v = 0.0;
  return GetExifTagDouble(&v, 0, 41989) == kOk ? v : kNoValue;
}

int16_t OrvZTiffExif::GetExposureTimeRational(OrvZTiffExifRational* out) {
  return FirstRational(IFDAt(IFD_KIND_EXIF, 0), 33434, out);
}

int16_t OrvZTiffExif::GetShutterSpeedValueRational(OrvZTiffExifSrational* out) {
  OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_EXIF, 0);
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(37377) : nullptr;
  OrvZBufferOrvZTiffExifSrational values;
  if (out == nullptr || tag == nullptr || tag->GetSRationals(&values) != kOk) return kFailed;
  *out = values.m_pData[0];
  return kOk;
}

int16_t OrvZTiffExif::GetFocalPlaneXResolutionRational(OrvZTiffExifRational* out) {
  return FirstRational(IFDAt(IFD_KIND_EXIF, 0), 41486, out);
}
int16_t OrvZTiffExif::GetFocalPlaneYResolutionRational(OrvZTiffExifRational* out) {
  return FirstRational(IFDAt(IFD_KIND_EXIF, 0), 41487, out);
}
double OrvZTiffExif::GetFocalPlaneXResolution() { return RationalQuotient(IFDAt(IFD_KIND_EXIF, 0), 41486); }
double OrvZTiffExif::GetFocalPlaneYResolution() { return RationalQuotient(IFDAt(IFD_KIND_EXIF, 0), 41487); }

OrvZString OrvZTiffExif::GetExifVersion() {
  OrvZString text;
  OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_EXIF, 0);
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(36864) : nullptr;
  OrvZBufferINT8U bytes;
  if (tag == nullptr || tag->GetUndefined(&bytes) != kOk) return text;
  for (int32_t k = 0; k < bytes.m_lCount; ++k) text += static_cast<char>(bytes.m_pData[k]);
  return text;
}

OrvZString OrvZTiffExif::GetDateTimeOriginal() { return AsciiText(IFDAt(IFD_KIND_EXIF, 0), 36867); }
OrvZString OrvZTiffExif::GetDateTimeDigitized() { return AsciiText(IFDAt(IFD_KIND_EXIF, 0), 36868); }
OrvZString OrvZTiffExif::GetSubSecTimeOriginal() { return AsciiText(IFDAt(IFD_KIND_EXIF, 0), 37521); }
OrvZString OrvZTiffExif::GetSubSecTimeDigitized() { return AsciiText(IFDAt(IFD_KIND_EXIF, 0), 37522); }
OrvZString OrvZTiffExif::GetImageUniqueID() { return AsciiText(IFDAt(IFD_KIND_EXIF, 0), 42016); }
OrvZString OrvZTiffExif::GetLensModel() { return AsciiText(IFDAt(IFD_KIND_EXIF, 0), 42036); }

int32_t OrvZTiffExif::GetFlash(int32_t* mode, int32_t* function, int32_t* redEye) {
  int32_t v = 0;
  if (GetExifTagInt(&v, 0, 37385) != kOk) return -1;
  if (mode != nullptr) *mode = (v >> 3) & 3;
  if (function != nullptr) *function = (v >> 5) & 1;
  if (redEye != nullptr) *redEye = (v >> 6) & 1;
  return v & 7;
}

int32_t OrvZTiffExif::GetExposureMode() {
  OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_EXIF, 0);
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(41986) : nullptr;
  OrvZBufferINT16U values;
  if (tag == nullptr || tag->GetShorts(&values) != kOk) return -1;
  const int32_t v = values.m_pData[0];
  return v <= 2 ? v : 3;
}

int16_t OrvZTiffExif::GetMakerNote(OrvZBufferINT8U* out, int32_t* valueOffset) {
  OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_EXIF, 0);
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(37500) : nullptr;
  if (tag == nullptr || out == nullptr) return kFailed;
  const int16_t status = tag->GetUndefined(out);
  if (status != kOk) return status;
  if (valueOffset != nullptr) *valueOffset = static_cast<int32_t>(tag->m_ulValueOffset);
  return kOk;
}

int16_t OrvZTiffExif::GetUserComment(OrvZBufferINT8U* out) {
  OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_EXIF, 0);
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(37510) : nullptr;
  if (tag == nullptr || out == nullptr) return kFailed;
  const int16_t status = tag->GetUndefined(out);
  if (status != kOk) return status;
  if (OrvZString::GetDefaultCodePage() != OrvZString::CODEPAGE_UTF8 || out->m_lCount <= 8) return kOk;
  if (!HasCharacterCodePrefix(out->m_pData)) return kOk;
  // Under a UTF-8 library the text after the prefix is handed on as UTF-8, read as the system's
  // ANSI text.
  OrvZString ansi(reinterpret_cast<const char*>(out->m_pData + 8), out->m_lCount - 8, OrvZString::CODEPAGE_SYSTEM);
  int16_t error = 0;
  const OrvZString utf8 = ansi.ConvertCodePage(OrvZString::CODEPAGE_UTF8, OrvZString::CODEPAGE_SYSTEM, &error);
  if (error != 0) return kOk;
  const int32_t n = utf8.GetLength();
  OrvZBufferINT8U rebuilt;
  if (rebuilt.Alloc(8 + n, true) == nullptr) return kOk;
  std::memcpy(rebuilt.m_pData, out->m_pData, 8);
  if (n > 0) std::memcpy(rebuilt.m_pData + 8, utf8.GetString(), static_cast<size_t>(n));
  *out = rebuilt;
  return kOk;
}

int16_t OrvZTiffExif::GetExifCFAPattern(int32_t* columns, int32_t* rows, OrvZBufferINT8U* colors) {
  OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_EXIF, 0);
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(41730) : nullptr;
  OrvZBufferINT8U value;
  if (tag == nullptr || colors == nullptr || tag->GetUndefined(&value) != kOk || value.m_lCount < 4) return kFailed;
  const bool big = m_bBigEndian != 0;
  const int32_t c = ReadUInt16(value.m_pData, big);
  const int32_t r = ReadUInt16(value.m_pData + 2, big);
  if (static_cast<int64_t>(c) * r + 4 <= value.m_lCount) {
    if (colors->Alloc(c * r, true) == nullptr && c * r > 0) return kFailed;
    if (c * r > 0) std::memcpy(colors->m_pData, value.m_pData + 4, static_cast<size_t>(c * r));
    if (columns != nullptr) *columns = c;
    if (rows != nullptr) *rows = r;
    return kOk;
  }
  // Some little-endian files write the dimensions of a 2 by 2 pattern big-endian.
  if (!big && c == 512 && r == 512 && value.m_lCount == 8) {
    if (colors->Alloc(4, true) == nullptr) return kFailed;
    std::memcpy(colors->m_pData, value.m_pData + 4, 4);
    if (columns != nullptr) *columns = 2;
    if (rows != nullptr) *rows = 2;
    return kOk;
  }
  return kFailed;
}

int32_t OrvZTiffExif::GetExifCFAPatternKind() {
  int32_t columns = 0;
  int32_t rows = 0;
  OrvZBufferINT8U colors;
  if (GetExifCFAPattern(&columns, &rows, &colors) != kOk || columns != 2 || rows != 2) return -1;
  static const uint8_t kPatterns[4][4] = {{0, 1, 1, 2}, {1, 0, 2, 1}, {1, 2, 0, 1}, {2, 1, 1, 0}};
  for (int32_t kind = 0; kind < 4; ++kind) {
    if (std::memcmp(colors.m_pData, kPatterns[kind], 4) == 0) return kind;
  }
  return -1;
}

// ---- derived values -----------------------------------------------------------------------------------

int32_t OrvZTiffExif::GetISOValue() { return GetExifISOValue(); }

int32_t OrvZTiffExif::GetExifISOValue() {
  OrvZTiffExif* maker = static_cast<OrvZTiffExif*>(m_makerNoteHolder.m_pContents.load());
  if (maker != nullptr && maker != this && maker->GetClassCode() == 50) return maker->GetExifISOValue();
  int32_t candidate = 0;
  if (GetExifTagInt(&candidate, 0, 34855) != kOk || candidate < 1) candidate = kNoInt;
  if (candidate != kNoInt && candidate != 65535) return candidate;
  const int32_t t = GetSensitivityType();
  const int32_t s = GetStandardOutputSensitivity();
  const int32_t r = GetRecommendedExposureIndex();
  const int32_t p = GetISOSpeed();
  switch (t) {
    case 2:
    case 6:
      return r;
    case 3:
      return p;
    case 1:
    case 4:
    case 5:
    case 7:
      return s;
    default:
      break;
  }
  if (r != 0)
    candidate = r;
  else if (s != 0)
    candidate = s;
  if (p != 0) candidate = p;
  return candidate;
}

void OrvZTiffExif::GetApexSet(double* av, double* tv, double* sv, double* bv, double* ev) {
  double a = GetApertureValue();
  if (a == kNoValue) {
    const double n = GetFNumber();
    if (n != kNoValue && n > 0) a = 2.0 * std::log(n) / std::log(2.0);
  }
  double t = GetShutterSpeedValue();
  if (t == kNoValue) {
    const double seconds = GetExposureTime();
    if (seconds != kNoValue && seconds > 0) t = -std::log(seconds) / std::log(2.0);
  }
  const int32_t iso = GetISOValue();
  const double s = iso == kNoInt ? kNoValue : std::log(iso / 3.125) * 1.4426950408889634;
  if (av != nullptr) *av = a;
  if (tv != nullptr) *tv = t;
  if (sv != nullptr) *sv = s;
  // Without an aperture, a typical one for the shutter speed keeps Bv and Ev usable.
  if (a == kNoValue && t != kNoValue) a = t <= 6 ? 4.0 : (t >= 10 ? 8.0 : t - 2.0);
  double b = GetBrightnessValue();
  if (b == kNoValue && a != kNoValue && t != kNoValue) b = a + t - (s == kNoValue ? 5.0 : s);
  if (bv != nullptr) *bv = b;
  if (ev != nullptr) *ev = (a == kNoValue || t == kNoValue) ? kNoValue : a + t;
}

int16_t OrvZTiffExif::GetCameraCCData(OrvZBufferINT8U* out) {
  if (out == nullptr || !HasCameraCCData()) return kFailed;
  *out = m_cameraCCData;
  return out->m_pData != nullptr ? kOk : kFailed;
}

int32_t OrvZTiffExif::GetExifTagIdAt(int32_t index) { return kExifTagIds[index]; }
int32_t OrvZTiffExif::GetExifTagIdTableSize() { return static_cast<int32_t>(sizeof kExifTagIds); }
