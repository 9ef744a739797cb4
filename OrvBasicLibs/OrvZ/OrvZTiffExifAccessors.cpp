// The document's typed accessors of single tags of main IFDs, SubIFDs and the Interoperability IFD,
// the orientation and Bayer-pattern interpretations, the maker-type name and the small accessors of
// the document's members. They only read the document; a tag that cannot be read gives the
// operation's default, so callers never see a half-filled output.
#include "OrvBasicLibs/OrvZ/OrvZIptcRecord.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"

#include <cstring>

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);
constexpr int32_t kNoInt = OrvZTiffExifTypeDefine::NO_INT;

// The ASCII text of a tag, empty when the tag is absent or of another type.
OrvZString AsciiText(OrvZTiffExifIFD* ifd, uint16_t id) {
  OrvZString text;
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(id) : nullptr;
  if (tag != nullptr) tag->GetString(&text);
  return text;
}

// Each value byte appended as one character (version fields such as 0230).
OrvZString ByteCharacters(OrvZTiffExifIFD* ifd, uint16_t id, uint32_t type) {
  OrvZString text;
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(id) : nullptr;
  if (tag == nullptr || tag->m_ulType != type || !tag->HasData()) return text;
  const int32_t n = tag->m_ulCount < static_cast<uint32_t>(tag->m_value.m_lCount) ? static_cast<int32_t>(tag->m_ulCount)
                                                                                  : tag->m_value.m_lCount;
  for (int32_t k = 0; k < n; ++k) text += static_cast<char>(tag->m_value.m_pData[k]);
  return text;
}

// The NewSubfileType rule: 65540 stays, anything else keeps its lowest bit.
int32_t SubfileTypeOf(int16_t status, int32_t value) {
  if (status != kOk) return -1;
  return value == 65540 ? value : (value & 1);
}

// A 32-bit array tag of accepted types into `out`; SHORT values widened when `widenShort`.
int16_t CopyUInt32Tag(OrvZTiffExifIFD* ifd, uint16_t id, OrvZBufferINT32U* out, bool widenShort) {
  if (ifd == nullptr) return kFailed;
  const OrvZTiffExifTag* tag = ifd->FindTag(id);
  if (tag == nullptr) return kFailed;
  if (tag->m_ulType == OrvZTiffExifTypeDefine::TYPE_SHORT && widenShort) {
    OrvZBufferINT16U shorts;
    if (tag->GetShorts(&shorts) != kOk) return kFailed;
    if (out == nullptr || out->Alloc(shorts.m_lCount, true) == nullptr) return kFailed;
    for (int32_t k = 0; k < shorts.m_lCount; ++k) out->m_pData[k] = shorts.m_pData[k];
    return kOk;
  }
  if (out == nullptr) return kFailed;
  return tag->GetLongs(out);
}

// The Bayer code of four colour bytes (0 red, 1 green, 2 blue) in their stored order.
int32_t BayerCode(const uint8_t* c) {
  static const uint8_t kPatterns[4][4] = {{0, 1, 1, 2}, {1, 0, 2, 1}, {1, 2, 0, 1}, {2, 1, 1, 0}};
  for (int32_t code = 0; code < 4; ++code) {
    if (std::memcmp(c, kPatterns[code], 4) == 0) return code;
  }
  return -1;
}

}  // namespace

// ---- integer accessors of a main IFD or SubIFD ------------------------------------------------------

int32_t OrvZTiffExif::GetNewSubfileType(int32_t i) {
  int32_t v = 0;
  const int16_t status = GetTagInt(&v, i, 254);
  return SubfileTypeOf(status, v);
}

int32_t OrvZTiffExif::GetImageWidth(int32_t i, bool subIFD) {
  int32_t v = 0;
  if ((subIFD ? GetSubIFDTagInt(&v, i, 256) : GetTagInt(&v, i, 256)) == kOk) return v;
  if (m_bSourceIsTiff != 0 || m_lJpegStart < 0) return kNoInt;
  return m_lJpegFrameWidth;
}

int32_t OrvZTiffExif::GetImageLength(int32_t i, bool subIFD) {
  int32_t v = 0;
  if ((subIFD ? GetSubIFDTagInt(&v, i, 257) : GetTagInt(&v, i, 257)) == kOk) return v;
  if (m_bSourceIsTiff != 0 || m_lJpegStart < 0) return kNoInt;
  return m_lJpegFrameHeight;
}

#define ORVZ_MAIN_INT(Name, id, fallback)              \
  int32_t OrvZTiffExif::Name(int32_t i) {              \
    int32_t v = 0;                                     \
    return GetTagInt(&v, i, id) == kOk ? v : fallback; \
  }
#define ORVZ_SUB_INT(Name, id, fallback)                     \
  int32_t OrvZTiffExif::Name(int32_t i) {                    \
    int32_t v = 0;                                           \
    return GetSubIFDTagInt(&v, i, id) == kOk ? v : fallback; \
  }

ORVZ_MAIN_INT(GetBitsPerSample, 258, kNoInt)
ORVZ_MAIN_INT(GetCompression, 259, -1)
ORVZ_MAIN_INT(GetPhotometricInterpretation, 262, -1)
ORVZ_MAIN_INT(GetOrientation, 274, -1)
ORVZ_MAIN_INT(GetSamplesPerPixel, 277, kNoInt)
ORVZ_MAIN_INT(GetRowsPerStrip, 278, kNoInt)
ORVZ_MAIN_INT(GetResolutionUnit, 296, -1)
ORVZ_MAIN_INT(GetPredictor, 317, -1)
ORVZ_MAIN_INT(GetJPEGInterchangeFormat, 513, kNoInt)
ORVZ_MAIN_INT(GetJPEGInterchangeFormatLength, 514, kNoInt)
ORVZ_MAIN_INT(GetExifIFDPointer, 34665, kNoInt)

ORVZ_SUB_INT(GetSubIFDImageWidth, 256, kNoInt)
ORVZ_SUB_INT(GetSubIFDImageLength, 257, kNoInt)
ORVZ_SUB_INT(GetSubIFDBitsPerSample, 258, kNoInt)
ORVZ_SUB_INT(GetSubIFDCompression, 259, -1)
ORVZ_SUB_INT(GetSubIFDPhotometricInterpretation, 262, -1)
ORVZ_SUB_INT(GetSubIFDOrientation, 274, -1)
ORVZ_SUB_INT(GetSubIFDSamplesPerPixel, 277, kNoInt)
ORVZ_SUB_INT(GetSubIFDRowsPerStrip, 278, kNoInt)
ORVZ_SUB_INT(GetSubIFDJPEGInterchangeFormat, 513, kNoInt)

#undef ORVZ_MAIN_INT
#undef ORVZ_SUB_INT

int32_t OrvZTiffExif::GetSubIFDNewSubfileType(int32_t i) {
  int32_t v = 0;
  const int16_t status = GetSubIFDTagInt(&v, i, 254);
  return SubfileTypeOf(status, v);
}

// ---- texts and arrays -------------------------------------------------------------------------------

int16_t OrvZTiffExif::GetMake(OrvZString* out, int32_t i) {
  OrvZTiffExifTag tag;
  const int16_t status = GetTag(&tag, i, 271, nullptr);
  if (status != kOk) return status;
  return tag.GetString(out);
}

int16_t OrvZTiffExif::GetModel(OrvZString* out, int32_t i) {
  OrvZTiffExifTag tag;
  const int16_t status = GetTag(&tag, i, 272, nullptr);
  if (status != kOk) return status;
  return tag.GetString(out);
}

OrvZString OrvZTiffExif::GetSoftwareText(int32_t i) { return AsciiText(IFDAt(IFD_KIND_MAIN, i), 305); }
OrvZString OrvZTiffExif::GetDateTime(int32_t i) { return AsciiText(IFDAt(IFD_KIND_MAIN, i), 306); }
OrvZString OrvZTiffExif::GetArtist() { return AsciiText(IFDAt(IFD_KIND_MAIN, 0), 315); }
OrvZString OrvZTiffExif::GetCopyright() { return AsciiText(IFDAt(IFD_KIND_MAIN, 0), 33432); }

int16_t OrvZTiffExif::GetStripOffsets(OrvZBufferINT32U* out, int32_t i) {
  return CopyUInt32Tag(IFDAt(IFD_KIND_MAIN, i), 273, out, true);
}

int16_t OrvZTiffExif::GetStripByteCounts(OrvZBufferINT32U* out, int32_t i) {
  OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_MAIN, i);
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(279) : nullptr;
  if (tag == nullptr || out == nullptr) return kFailed;
  return tag->GetUInt32s(out);
}

int16_t OrvZTiffExif::GetMinSampleValue(OrvZBufferINT16U* out, int32_t i) {
  OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_MAIN, i);
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(280) : nullptr;
  if (tag == nullptr || out == nullptr) return kFailed;
  return tag->GetShorts(out);
}

int16_t OrvZTiffExif::GetMaxSampleValue(OrvZBufferINT16U* out, int32_t i) {
  OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_MAIN, i);
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(281) : nullptr;
  if (tag == nullptr || out == nullptr) return kFailed;
  return tag->GetShorts(out);
}

int16_t OrvZTiffExif::GetReferenceBlackWhite(OrvZBufferINT32U* out, int32_t i) {
  return CopyUInt32Tag(IFDAt(IFD_KIND_MAIN, i), 532, out, false);
}

int16_t OrvZTiffExif::GetLensMake(OrvZString* out) {
  OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_MAIN, 0);
  if (ifd == nullptr) return kFailed;
  // Only IFD 0 is searched, and only its first LensMake counts.
  const OrvZTiffExifTag* tag = ifd->FindTag(42035);
  if (tag == nullptr) return kFailed;
  return tag->GetString(out);
}

int16_t OrvZTiffExif::GetSubIFDStripOffsets(OrvZBufferINT32U* out, int32_t i) {
  return CopyUInt32Tag(IFDAt(IFD_KIND_SUBIFD, i), 273, out, false);
}

int16_t OrvZTiffExif::GetSubIFDStripByteCounts(OrvZBufferINT32U* out, int32_t i) {
  return CopyUInt32Tag(IFDAt(IFD_KIND_SUBIFD, i), 279, out, false);
}

int16_t OrvZTiffExif::GetSubIFDCFARepeatPatternDim(int32_t* columns, int32_t* rows, int32_t i) {
  if (columns == nullptr || rows == nullptr) return kFailed;
  OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_SUBIFD, i);
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(33421) : nullptr;
  if (tag == nullptr) return kFailed;
  OrvZBufferINT16U values;
  if (tag->GetShorts(&values) != kOk || values.m_lCount != 2) return kFailed;
  // The tag stores rows first.
  *rows = values.m_pData[0];
  *columns = values.m_pData[1];
  return kOk;
}

int16_t OrvZTiffExif::GetSubIFDCFAPattern(OrvZBufferINT8U* out, int32_t i) {
  OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_SUBIFD, i);
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(33422) : nullptr;
  if (tag == nullptr || out == nullptr) return kFailed;
  return tag->GetBytes(out);
}

int32_t OrvZTiffExif::GetSubIFDBayerPattern(int32_t i) {
  int32_t columns = 0;
  int32_t rows = 0;
  OrvZBufferINT8U pattern;
  if (GetSubIFDCFARepeatPatternDim(&columns, &rows, i) != kOk || GetSubIFDCFAPattern(&pattern, i) != kOk) return -1;
  if (columns != 2 || rows != 2 || pattern.m_lCount < 4) return -1;
  return BayerCode(pattern.m_pData);
}

OrvZString OrvZTiffExif::GetInteroperabilityIndexText() { return AsciiText(IFDAt(IFD_KIND_INTEROP, 0), 1); }

OrvZString OrvZTiffExif::GetInteroperabilityVersionText() {
  return ByteCharacters(IFDAt(IFD_KIND_INTEROP, 0), 2, TYPE_UNDEFINED);
}

int32_t OrvZTiffExif::GetRelatedImageWidth() {
  OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_INTEROP, 0);
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(4097) : nullptr;
  int32_t v = 0;
  if (tag == nullptr || tag->m_ulType == TYPE_IFD || tag->GetInt(&v, 0) != kOk) return -1;
  return v;
}

int32_t OrvZTiffExif::GetRelatedImageLength() {
  OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_INTEROP, 0);
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(4098) : nullptr;
  int32_t v = 0;
  if (tag == nullptr || tag->m_ulType == TYPE_IFD || tag->GetInt(&v, 0) != kOk) return -1;
  return v;
}

// ---- Exif sensitivity tags (0 when missing or of another type) -------------------------------------

namespace {

int32_t FirstValue(OrvZTiffExifIFD* ifd, uint16_t id, bool shortType) {
  const OrvZTiffExifTag* tag = ifd != nullptr ? ifd->FindTag(id) : nullptr;
  if (tag == nullptr || !tag->HasData() || tag->m_ulCount == 0) return 0;
  if (shortType) {
    OrvZBufferINT16U v;
    return tag->GetShorts(&v) == kOk ? v.m_pData[0] : 0;
  }
  OrvZBufferINT32U v;
  return tag->GetLongs(&v) == kOk ? static_cast<int32_t>(v.m_pData[0]) : 0;
}

}  // namespace

int32_t OrvZTiffExif::GetSensitivityType() { return FirstValue(IFDAt(IFD_KIND_EXIF, 0), 34864, true); }
int32_t OrvZTiffExif::GetStandardOutputSensitivity() { return FirstValue(IFDAt(IFD_KIND_EXIF, 0), 34865, false); }
int32_t OrvZTiffExif::GetRecommendedExposureIndex() { return FirstValue(IFDAt(IFD_KIND_EXIF, 0), 34866, false); }
int32_t OrvZTiffExif::GetISOSpeed() { return FirstValue(IFDAt(IFD_KIND_EXIF, 0), 34867, false); }

// ---- interpretations --------------------------------------------------------------------------------

int16_t OrvZTiffExif::GetOrientationAngle(int32_t* angle, uint8_t* mirrored, int32_t i) {
  static const int32_t kAngles[8] = {0, 0, 180, 180, -90, 90, 90, -90};
  static const uint8_t kMirrored[8] = {0, 1, 0, 1, 1, 0, 1, 0};
  const int32_t orientation = GetOrientation(i);
  if (orientation < 1 || orientation > 8) return -1;
  if (angle != nullptr) *angle = kAngles[orientation - 1];
  if (mirrored != nullptr) *mirrored = kMirrored[orientation - 1];
  return kOk;
}

const char* OrvZTiffExif::GetMakerTypeName() {
  switch (GetClassCode()) {
    case 0:
      return "Base";
    case 10:
      return "WithMakerNote";
    case 20:
      return "Olympus";
    case 30:
      return "Pentax";
    case 40:
      return "Mamiya";
    case 50:
      return "Nikon";
    case 60:
      return "Minolta";
    case 70:
      return "Fuji";
    case 80:
      return "Canon";
    case 90:
      return "Epson";
    case 100:
      return "Kodak";
    case 110:
      return "Panasonic";
    case 120:
      return "Sony";
    case 121:
      return "Sony ARW";
    case 122:
      return "Phase One";
    case 130:
      return "DNG";
    case 190:
      return "Hasselblad";
    case 200:
      return "Leica";
    case 300:
      return "ORV";
    default:
      return "UNKNOWN";
  }
}

// ---- member accessors -------------------------------------------------------------------------------

int16_t OrvZTiffExif::GetThumbnailJpeg(OrvZBufferINT8U* out) {
  if (out == nullptr || GetThumbnailSize() <= 0 || m_bThumbnailIsJpeg == 0) return kFailed;
  *out = m_thumbnail;
  return out->m_pData != nullptr ? kOk : kFailed;
}

int16_t OrvZTiffExif::GetThumbnailBitmap(OrvZBufferINT8U* out, int32_t* width, int32_t* height) {
  if (out == nullptr || GetThumbnailSize() <= 0 || m_bThumbnailIsJpeg != 0) return kFailed;
  *out = m_thumbnail;
  if (out->m_pData == nullptr) return kFailed;
  if (width != nullptr) *width = m_lThumbnailWidth;
  if (height != nullptr) *height = m_lThumbnailHeight;
  return kOk;
}
