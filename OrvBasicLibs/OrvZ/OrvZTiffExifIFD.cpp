#include "OrvBasicLibs/OrvZ/OrvZTiffExifIFD.h"

#include <cstring>

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);

}  // namespace

OrvZTiffExifIFD::OrvZTiffExifIFD(const OrvZTiffExifIFD& other) {
  CopyFrom(other);
  m_imageData = other.m_imageData;
}

OrvZTiffExifIFD& OrvZTiffExifIFD::operator=(const OrvZTiffExifIFD& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

OrvZTiffExifIFD::~OrvZTiffExifIFD() = default;

void OrvZTiffExifIFD::CopyFrom(const OrvZTiffExifIFD& other) {
  m_tags = other.m_tags;
  m_usTagCount = static_cast<uint16_t>(m_tags.GetCount());
  m_lDirectoryOffset = other.m_lDirectoryOffset;
  m_skipList = other.m_skipList;
  m_lValueSizeLimit = other.m_lValueSizeLimit;
  m_lHeaderPosition = other.m_lHeaderPosition;
  m_lEntryCountAsRead = other.m_lEntryCountAsRead;
}

OrvZTiffExifTag* OrvZTiffExifIFD::GetTagPtr(int32_t j) {
  if (j < 0 || j >= m_tags.GetCount()) return nullptr;
  return m_tags.GetAt(j);
}

int16_t OrvZTiffExifIFD::GetTagAt(OrvZTiffExifTag* out, int32_t j) {
  OrvZTiffExifTag* tag = GetTagPtr(j);
  if (tag == nullptr) return kFailed;
  if (out != nullptr) return out->Copy(*tag);
  return kOk;
}

OrvZTiffExifTag* OrvZTiffExifIFD::FindTag(uint16_t id, int32_t* position) {
  const int32_t n = m_tags.GetCount();
  for (int32_t j = 0; j < n; ++j) {
    OrvZTiffExifTag* tag = m_tags.GetAt(j);
    if (tag != nullptr && tag->m_usTagID == id) {
      if (position != nullptr) *position = j;
      return tag;
    }
  }
  return nullptr;
}

int16_t OrvZTiffExifIFD::GetTag(OrvZTiffExifTag* out, uint16_t id, int32_t* position) {
  int32_t at = -1;
  OrvZTiffExifTag* tag = FindTag(id, &at);
  if (tag == nullptr) return kFailed;
  if (position != nullptr) *position = at;
  if (out != nullptr && out != tag) return out->Copy(*tag);
  return kOk;
}

int16_t OrvZTiffExifIFD::InsertTag(const OrvZTiffExifTag& tag, int32_t position) {
  const int32_t n = m_tags.GetCount();
  if (n >= 0xFFFF) return kFailed;  // the file's count field holds at most 65535 entries
  int32_t at = position;
  if (position == -2) {
    at = 0;
    for (int32_t j = n - 1; j >= 0; --j) {
      const OrvZTiffExifTag* existing = m_tags.GetAt(j);
      if (existing != nullptr && existing->m_usTagID <= tag.m_usTagID) {
        at = j + 1;
        break;
      }
    }
  } else if (position == -1) {
    at = n;
  } else if (position < 0 || position > n) {
    return kFailed;
  }
  if (m_tags.InsertAt(at, tag) != 0) return kFailed;
  m_usTagCount = static_cast<uint16_t>(m_tags.GetCount());
  return kOk;
}

int16_t OrvZTiffExifIFD::SetTag(const OrvZTiffExifTag& tag) {
  OrvZTiffExifTag* existing = FindTag(tag.m_usTagID);
  if (existing != nullptr) return existing->Copy(tag);
  return InsertTag(tag, -2);
}

int16_t OrvZTiffExifIFD::SetTagAt(const OrvZTiffExifTag& tag, int32_t j) {
  OrvZTiffExifTag* existing = GetTagPtr(j);
  if (existing == nullptr) return kFailed;
  existing->Copy(tag);
  return kOk;
}

int16_t OrvZTiffExifIFD::RemoveTag(uint16_t id) {
  int32_t at = -1;
  if (FindTag(id, &at) == nullptr) return 1;
  return RemoveTagAt(at);
}

int16_t OrvZTiffExifIFD::RemoveTagAt(int32_t j) {
  if (j < 0 || j >= m_tags.GetCount()) return kFailed;
  if (m_tags.RemoveAt(j) != 0) return kFailed;
  m_usTagCount = static_cast<uint16_t>(m_tags.GetCount());
  return kOk;
}

void OrvZTiffExifIFD::RemoveAllTags() {
  m_tags.RemoveAll();
  m_usTagCount = 0;
}

int16_t OrvZTiffExifIFD::GetTagInt(uint32_t* out, uint16_t id) {
  OrvZTiffExifTag* tag = FindTag(id);
  if (tag == nullptr) return kFailed;
  int32_t value = 0;
  const int16_t status = tag->GetInt(&value, 0);
  if (status == kOk && out != nullptr) *out = static_cast<uint32_t>(value);
  return status;
}

int32_t OrvZTiffExifIFD::GetByteSize() {
  int64_t size = 12 * static_cast<int64_t>(m_usTagCount) + 6;
  const int32_t n = m_tags.GetCount();
  for (int32_t j = 0; j < n; ++j) {
    const OrvZTiffExifTag* tag = m_tags.GetAt(j);
    if (tag == nullptr) continue;
    const int32_t elementSize = ElementSize(tag->m_ulType);
    if (elementSize < 0) continue;
    const int64_t bytes = static_cast<int64_t>(elementSize) * tag->m_ulCount;
    if (bytes > 4) size += (bytes + 1) & ~static_cast<int64_t>(1);
  }
  return size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(size);
}

int32_t OrvZTiffExifIFD::GetIntOr(uint16_t id, int32_t fallback) {
  uint32_t value = 0;
  return GetTagInt(&value, id) == kOk ? static_cast<int32_t>(value) : fallback;
}

int32_t OrvZTiffExifIFD::GetNewSubfileType() {
  const int32_t value = GetIntOr(254, -1);
  if (value == -1 || value == 65540) return value;
  return value & 1;
}
int32_t OrvZTiffExifIFD::GetImageWidth() { return GetIntOr(256, NO_INT); }
int32_t OrvZTiffExifIFD::GetImageLength() { return GetIntOr(257, NO_INT); }
int32_t OrvZTiffExifIFD::GetPhotometric() { return GetIntOr(262, -1); }
int32_t OrvZTiffExifIFD::GetSamplesPerPixel() { return GetIntOr(277, NO_INT); }
int32_t OrvZTiffExifIFD::GetRowsPerStrip() { return GetIntOr(278, NO_INT); }
int32_t OrvZTiffExifIFD::GetTileWidth() { return GetIntOr(322, NO_INT); }
int32_t OrvZTiffExifIFD::GetTileLength() { return GetIntOr(323, NO_INT); }
int32_t OrvZTiffExifIFD::GetJPEGInterchangeFormat() { return GetIntOr(513, NO_INT); }
int32_t OrvZTiffExifIFD::GetJPEGInterchangeFormatLength() { return GetIntOr(514, NO_INT); }

int16_t OrvZTiffExifIFD::GetStripOffsets(OrvZBufferINT32U* out) {
  // Offsets stored as SHORT are valid TIFF (small files); they are widened like byte counts.
  const OrvZTiffExifTag* tag = FindTag(273);
  if (tag == nullptr || tag->m_ulType == TYPE_BYTE) return kFailed;
  return tag->GetUInt32s(out);
}
int16_t OrvZTiffExifIFD::GetStripByteCounts(OrvZBufferINT32U* out) {
  const OrvZTiffExifTag* tag = FindTag(279);
  return tag != nullptr ? tag->GetUInt32s(out) : kFailed;
}
int16_t OrvZTiffExifIFD::GetTileOffsets(OrvZBufferINT32U* out) {
  const OrvZTiffExifTag* tag = FindTag(324);
  return tag != nullptr ? tag->GetLongs(out) : kFailed;
}
int16_t OrvZTiffExifIFD::GetTileByteCounts(OrvZBufferINT32U* out) {
  const OrvZTiffExifTag* tag = FindTag(325);
  return tag != nullptr ? tag->GetUInt32s(out) : kFailed;
}
int16_t OrvZTiffExifIFD::GetMinSampleValue(OrvZBufferINT16U* out) {
  const OrvZTiffExifTag* tag = FindTag(280);
  return tag != nullptr ? tag->GetShorts(out) : kFailed;
}
int16_t OrvZTiffExifIFD::GetMaxSampleValue(OrvZBufferINT16U* out) {
  const OrvZTiffExifTag* tag = FindTag(281);
  return tag != nullptr ? tag->GetShorts(out) : kFailed;
}
int16_t OrvZTiffExifIFD::GetReferenceBlackWhite(OrvZBufferINT32U* out) {
  const OrvZTiffExifTag* tag = FindTag(532);
  return tag != nullptr ? tag->GetLongs(out) : kFailed;
}
