// Setters that build metadata by code: orientation, byte order (keeping a UNICODE user comment
// readable), sensitivity, rationals and date texts, and the builders of the thumbnail directory
// and of the multi-picture index directory.
#include "OrvBasicLibs/OrvZ/OrvZIniFileIOSection.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "OrvBasicLibs/OrvZ/OrvZTime.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);

void PutLE32(uint8_t* p, uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(v >> (8 * k));
}
void PutLE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

OrvZTiffExifRational OrvZTiffExif::RationalFromDouble(double value) {
  OrvZTiffExifRational r{};
  if (!(value >= 0)) return r;  // negative (and not-a-number) values give 0/0
  const double n = std::floor(value * 65536.0 + 0.5);
  r.numerator = n >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(n);
  r.denominator = 65536;
  return r;
}

void OrvZTiffExif::FormatDateTime(OrvZString* text, int64_t time) {
  if (text == nullptr) return;
  int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (time < INT32_MIN || time > INT32_MAX ||
      OrvZTimeToLocalFields(static_cast<OrvZTime>(time), &y, &mo, &d, &h, &mi, &s) != 0) {
    *text = OrvZString();
    return;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d:%02d:%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
  *text = OrvZString(buffer);
}

OrvZString OrvZTiffExif::FormatDateTime(int64_t time) {
  OrvZString text;
  FormatDateTime(&text, time);
  return text;
}

void OrvZTiffExif::FormatIptcDateTime(OrvZString* date, OrvZString* timeText, int64_t time) {
  int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (time < INT32_MIN || time > INT32_MAX ||
      OrvZTimeToLocalFields(static_cast<OrvZTime>(time), &y, &mo, &d, &h, &mi, &s) != 0) {
    return;
  }
  char buffer[32];
  if (date != nullptr) {
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", y, mo, d);
    *date = OrvZString(buffer);
  }
  if (timeText != nullptr) {
    std::snprintf(buffer, sizeof buffer, "%02d%02d%02d+0000", h, mi, s);
    *timeText = OrvZString(buffer);
  }
}

int32_t OrvZTiffExif::GetIniInt(const OrvZIniFileIOSection* section, const char* key, int32_t fallback) {
  if (section == nullptr || key == nullptr) return fallback;
  int32_t value = 0;
  return section->GetInt(key, &value, 1) == 1 ? value : fallback;
}

int16_t OrvZTiffExif::SetIniInt(OrvZIniFileIOSection* section, const char* key, int32_t value) {
  if (section == nullptr || key == nullptr) return kFailed;
  return static_cast<int16_t>(section->SetInts(key, &value, 1, -1));
}

namespace {

template <typename Buffer>
bool IsEmpty(const Buffer& b) {
  return b.m_pData == nullptr || b.m_lCount <= 0;
}

}  // namespace

int16_t OrvZTiffExifTag::SetBytes(uint16_t id, const OrvZBufferINT8U& values) {
  return IsEmpty(values) ? kFailed : SetBytes(id, values.m_pData, static_cast<uint32_t>(values.m_lCount));
}
int16_t OrvZTiffExifTag::SetShorts(uint16_t id, const OrvZBufferINT16U& values) {
  return IsEmpty(values) ? kFailed : SetShorts(id, values.m_pData, static_cast<uint32_t>(values.m_lCount));
}
int16_t OrvZTiffExifTag::SetLongs(uint16_t id, const OrvZBufferINT32U& values) {
  return IsEmpty(values) ? kFailed : SetLongs(id, values.m_pData, static_cast<uint32_t>(values.m_lCount));
}
int16_t OrvZTiffExifTag::SetRationals(uint16_t id, const OrvZBufferOrvZTiffExifRational& values) {
  return IsEmpty(values) ? kFailed : SetRationals(id, values.m_pData, static_cast<uint32_t>(values.m_lCount));
}
int16_t OrvZTiffExifTag::SetSRationals(uint16_t id, const OrvZBufferOrvZTiffExifSrational& values) {
  return IsEmpty(values) ? kFailed : SetSRationals(id, values.m_pData, static_cast<uint32_t>(values.m_lCount));
}

int16_t OrvZTiffExifTag::SetString(uint16_t id, const OrvZString& text) { return SetAscii(id, text.GetString()); }

int16_t OrvZTiffExifTag::SetCurrentDateTime(uint16_t id) {
  OrvZTime now = 0;
  int16_t status = OrvZGetCurrentTime(&now);
  if (status != 0) return status;
  int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  status = OrvZTimeToLocalFields(now, &y, &mo, &d, &h, &mi, &s);
  if (status != 0) return status;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d:%02d:%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
  return SetAscii(id, buffer);
}

int16_t OrvZTiffExif::SetOrientation(int32_t orientation, int32_t i) {
  OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_MAIN, i);
  if (ifd == nullptr) return kFailed;
  int32_t position = -1;
  if (ifd->FindTag(274, &position) == nullptr) return 1;
  OrvZTiffExifTag tag;
  if (tag.SetShort(274, static_cast<uint16_t>(orientation)) != kOk) return kFailed;
  return ifd->SetTagAt(tag, position);
}

void OrvZTiffExif::SetByteOrder(bool bigEndian) {
  const uint8_t order = bigEndian ? 1 : 0;
  OrvZTiffExifIFD* exif = IFDAt(IFD_KIND_EXIF, 0);
  OrvZTiffExifTag* comment = exif != nullptr ? exif->FindTag(37510) : nullptr;
  if (order != m_bBigEndian && comment != nullptr && comment->m_ulType == TYPE_UNDEFINED && comment->HasData() &&
      comment->m_value.m_lCount > 9 && std::memcmp(comment->m_value.m_pData, "UNICODE\0", 8) == 0) {
    uint8_t* p = comment->m_value.m_pData;
    const int32_t end = comment->m_value.m_lCount & ~1;
    for (int32_t k = 8; k + 1 < end; k += 2) {
      const uint8_t t = p[k];
      p[k] = p[k + 1];
      p[k + 1] = t;
    }
  }
  m_bBigEndian = order;
}

int16_t OrvZTiffExif::SetSensitivity(int32_t iso, int32_t sensitivityType) {
  if (iso >= 65536 && sensitivityType == 0) return kOk;
  OrvZTiffExifIFD* exif = IFDAt(IFD_KIND_EXIF, 0);
  if (exif == nullptr) return kFailed;
  OrvZTiffExifTag tag;
  int16_t status = tag.SetShort(34855, static_cast<uint16_t>(iso >= 65536 ? 65535 : iso));
  if (status == kOk) status = exif->SetTag(tag);
  if (status != kOk) return status;
  static const uint16_t kSets[8][3] = {{0, 0, 0},         {34865, 0, 0},     {34866, 0, 0},     {34867, 0, 0},
                                       {34865, 34866, 0}, {34865, 34867, 0}, {34866, 34867, 0}, {34865, 34866, 34867}};
  if (sensitivityType < 1 || sensitivityType > 7) return status;
  for (uint16_t id : kSets[sensitivityType]) {
    if (id == 0) continue;
    status = tag.SetLong(id, static_cast<uint32_t>(iso));
    if (status == kOk) status = exif->SetTag(tag);
  }
  return status;
}

// ---- thumbnail and multi-picture index ---------------------------------------------------------------

int16_t OrvZTiffExif::SetThumbnailJpeg(const OrvZBufferINT8U* bytes, int32_t xResolution, int32_t yResolution) {
  if (bytes == nullptr || bytes->m_pData == nullptr || bytes->m_lCount <= 0) {
    m_thumbnail.Alloc(0, true);
    return kOk;
  }
  if (m_lIFDCount <= 0) return kFailed;
  if (m_lIFDCount == 1 && InsertIFD(OrvZTiffExifIFD(), 1) != kOk) return kFailed;
  m_bHasThumbnail = 1;
  m_thumbnail = *bytes;
  if (m_thumbnail.m_pData == nullptr) return kFailed;
  OrvZTiffExifIFD* ifd1 = IFDAt(IFD_KIND_MAIN, 1);
  for (uint16_t id : {256, 257, 258, 262, 273, 277, 278, 279, 284, 530}) ifd1->RemoveTag(id);
  OrvZTiffExifTag tag;
  tag.SetLong(513, 0);
  ifd1->SetTag(tag);
  tag.SetLong(514, static_cast<uint32_t>(bytes->m_lCount));
  ifd1->SetTag(tag);
  tag.SetRational(282, static_cast<uint32_t>(xResolution), 1);
  ifd1->SetTag(tag);
  tag.SetRational(283, static_cast<uint32_t>(yResolution), 1);
  ifd1->SetTag(tag);
  tag.SetShort(296, 2);
  ifd1->SetTag(tag);
  tag.SetShort(259, 6);
  ifd1->SetTag(tag);
  m_bThumbnailIsJpeg = 1;
  return kOk;
}

int16_t OrvZTiffExif::SetThumbnailImage(const OrvZBufferINT8U* rgb, int32_t width, int32_t height, int32_t xResolution,
                                        int32_t yResolution) {
  if (rgb == nullptr || rgb->m_pData == nullptr || rgb->m_lCount <= 0) {
    m_thumbnail.Alloc(0, true);
    return kOk;
  }
  if (m_lIFDCount <= 0) return kFailed;
  if (width <= 0 || height <= 0) return kFailed;
  if (m_lIFDCount == 1 && InsertIFD(OrvZTiffExifIFD(), 1) != kOk) return kFailed;
  m_bHasThumbnail = 1;
  m_thumbnail = *rgb;
  if (m_thumbnail.m_pData == nullptr) return kFailed;
  OrvZTiffExifIFD* ifd1 = IFDAt(IFD_KIND_MAIN, 1);
  for (uint16_t id : {513, 514, 529, 530, 531, 274}) ifd1->RemoveTag(id);
  OrvZTiffExifTag tag;
  const uint16_t bits[3] = {8, 8, 8};
  std::vector<uint32_t> zeros(static_cast<size_t>(height), 0);
  std::vector<uint32_t> counts(static_cast<size_t>(height), static_cast<uint32_t>((24ll * width + 7) / 8));
  if (tag.SetLong(256, static_cast<uint32_t>(width)) != kOk || ifd1->SetTag(tag) != kOk) return kFailed;
  if (tag.SetLong(257, static_cast<uint32_t>(height)) != kOk || ifd1->SetTag(tag) != kOk) return kFailed;
  if (tag.SetShorts(258, bits, 3) != kOk || ifd1->SetTag(tag) != kOk) return kFailed;
  if (tag.SetShort(259, 1) != kOk || ifd1->SetTag(tag) != kOk) return kFailed;
  if (tag.SetShort(262, 2) != kOk || ifd1->SetTag(tag) != kOk) return kFailed;
  if (tag.SetLongs(273, zeros.data(), static_cast<uint32_t>(height)) != kOk || ifd1->SetTag(tag) != kOk) return kFailed;
  if (tag.SetShort(277, 3) != kOk || ifd1->SetTag(tag) != kOk) return kFailed;
  if (tag.SetLong(278, 1) != kOk || ifd1->SetTag(tag) != kOk) return kFailed;
  if (tag.SetLongs(279, counts.data(), static_cast<uint32_t>(height)) != kOk || ifd1->SetTag(tag) != kOk)
    return kFailed;
  if (tag.SetShort(284, 1) != kOk || ifd1->SetTag(tag) != kOk) return kFailed;
  const bool keep = ifd1->FindTag(282) != nullptr && ifd1->FindTag(283) != nullptr && ifd1->FindTag(296) != nullptr;
  if (xResolution < 0 || yResolution < 0) {
    if (!keep) {
      tag.SetRational(282, 72, 1);
      ifd1->SetTag(tag);
      tag.SetRational(283, 72, 1);
      ifd1->SetTag(tag);
      tag.SetShort(296, 2);
      ifd1->SetTag(tag);
    }
  } else {
    tag.SetRational(282, static_cast<uint32_t>(xResolution), 1);
    ifd1->SetTag(tag);
    tag.SetRational(283, static_cast<uint32_t>(yResolution), 1);
    ifd1->SetTag(tag);
    tag.SetShort(296, 2);
    ifd1->SetTag(tag);
  }
  m_bThumbnailIsJpeg = 0;
  m_lThumbnailWidth = width;
  m_lThumbnailHeight = height;
  return kOk;
}

int16_t OrvZTiffExif::MakeMpfIndex(int32_t kind, int32_t size1, int32_t size2, int32_t offset2) {
  if (kind < 0 || kind > 2) return kFailed;
  RemoveAllIFDLists();
  const int32_t images = kind == 0 ? 1 : 2;
  uint8_t entries[32] = {};
  PutLE32(entries, kind == 0 ? 0x20030000u : 0xA0030000u);
  PutLE32(entries + 4, static_cast<uint32_t>(size1));
  PutLE32(entries + 8, 0);
  PutLE16(entries + 12, kind == 0 ? 0 : 2);
  PutLE16(entries + 14, 0);
  if (images == 2) {
    PutLE32(entries + 16, 0x40010002u);
    PutLE32(entries + 20, static_cast<uint32_t>(size2));
    PutLE32(entries + 24, static_cast<uint32_t>(offset2));
  }
  OrvZTiffExifIFD ifd;
  OrvZTiffExifTag tag;
  if (tag.SetUndefined(45056, reinterpret_cast<const uint8_t*>("0100"), 4) != kOk || ifd.SetTag(tag) != kOk) {
    return kFailed;
  }
  if (tag.SetLong(45057, static_cast<uint32_t>(images)) != kOk || ifd.SetTag(tag) != kOk) return kFailed;
  if (tag.SetUndefined(45058, entries, static_cast<uint32_t>(16 * images)) != kOk || ifd.SetTag(tag) != kOk) {
    return kFailed;
  }
  return InsertIFD(ifd, 0);
}
