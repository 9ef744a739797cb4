#include "OrvBasicLibs/OrvZ/OrvZTiffExifORV.h"

#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifFunctions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);

constexpr char kSignature[16] = "ORVMAKERNOTE000";  // 15 characters and the zero byte
constexpr uint16_t kCheckValue = 0x1234;
constexpr uint32_t kWrittenIFDOffset = 8;

constexpr _ORVZTIFFEXIF_TAGNAME kOwnTagNames[] = {
    {1, "Version"},
    {256, "DevelopedParameter(ZRP)"},
    {0, ""},
};

constexpr OrvZTiffExifLocalVersionName kLocalVersionNames[] = {
    {"ZLV_UNDEFINED_VER", -1}, {"ZLV_INITIAL_VER", 1},    {"ZLV_20140823_VER", 2},
    {"ZLV_20150203_VER", 3},   {"ZLV_LATEST_VER", 32767},
};

}  // namespace

int32_t CheckOrvMakerNoteHeader(const uint8_t* bytes, int32_t length, bool* bigEndian) {
  if (bytes == nullptr || length < OrvZTiffExifORV::HEADER_LENGTH) return -1;
  if (std::memcmp(bytes, kSignature, 16) != 0) return -1;
  bool big = false;
  if (bytes[16] == 'I' && bytes[17] == 'I') {
    big = false;
  } else if (bytes[16] == 'M' && bytes[17] == 'M') {
    big = true;
  } else {
    return -1;
  }
  if (ReadUInt16(bytes + 18, big) != kCheckValue) return -1;
  const int64_t offset = static_cast<int64_t>(ReadUInt32(bytes + 20, big)) + 16;
  if (offset > 0x7FFFFFFF) return -1;
  if (bigEndian != nullptr) *bigEndian = big;
  return static_cast<int32_t>(offset);
}

const OrvZTiffExifLocalVersionName* GetLocalVersionNames(int32_t* count) {
  if (count != nullptr) *count = static_cast<int32_t>(sizeof kLocalVersionNames / sizeof kLocalVersionNames[0]);
  return kLocalVersionNames;
}

OrvZTiffExifORV::OrvZTiffExifORV() { m_pMakerNoteTagNameTable = kOwnTagNames; }

OrvZTiffExifORV::OrvZTiffExifORV(const OrvZTiffExif& document) : OrvZTiffExifWithMakerNote(document) {
  m_pMakerNoteTagNameTable = kOwnTagNames;
}

OrvZTiffExifORV::OrvZTiffExifORV(const OrvZTiffExifORV& other)
    : OrvZTiffExifWithMakerNote(other), m_lMakerNoteIFDOffset(other.m_lMakerNoteIFDOffset) {}

OrvZTiffExifORV::~OrvZTiffExifORV() = default;

const _ORVZTIFFEXIF_TAGNAME* OrvZTiffExifORV::GetOwnTagNameTable() { return kOwnTagNames; }

OrvZTiffExif* OrvZTiffExifORV::Clone() const { return new (std::nothrow) OrvZTiffExifORV(*this); }

int32_t OrvZTiffExifORV::GetClassCode() { return CLASS_CODE; }

int32_t OrvZTiffExifORV::FindMakerNoteIFD(const uint8_t* bytes, int32_t length) {
  bool big = m_bMakerNoteBigEndian != 0;
  const int32_t offset = CheckOrvMakerNoteHeader(bytes, length, &big);
  if (offset < 0) return -1;
  m_bMakerNoteBigEndian = big ? 1 : 0;
  if (offset > 0) m_lMakerNoteIFDOffset = offset;
  return offset;
}

int32_t OrvZTiffExifORV::GetMakerNoteIFDOffset() { return m_lMakerNoteIFDOffset; }

int16_t OrvZTiffExifORV::WriteMakerNoteHeader(OrvZStorage* storage) {
  if (storage == nullptr) return kFailed;
  const bool big = m_bMakerNoteBigEndian != 0;
  uint8_t header[HEADER_LENGTH];
  std::memcpy(header, kSignature, 16);
  header[16] = header[17] = big ? 'M' : 'I';
  WriteUInt16(header + 18, kCheckValue, big);
  WriteUInt32(header + 20, kWrittenIFDOffset, big);
  return static_cast<int16_t>(storage->WriteExact(header, HEADER_LENGTH));
}

int32_t OrvZTiffExifORV::GetMakerNoteBase(int32_t headerPosition, int32_t valueOffset) {
  return headerPosition + valueOffset + 16;
}

void OrvZTiffExifORV::SetMakerNoteTagNameTable(const _ORVZTIFFEXIF_TAGNAME* table) {
  m_pMakerNoteTagNameTable = table != nullptr ? table : kOwnTagNames;
}

int16_t OrvZTiffExifORV::CopyFrom(const OrvZTiffExifORV& other) {
  const int16_t status = CopyMakerNote(other);
  m_lMakerNoteIFDOffset = other.m_lMakerNoteIFDOffset;
  return status;
}

int32_t OrvZTiffExifORV::GetVersion() {
  OrvZTiffExifTag tag;
  if (GetMakerNoteTag(&tag, TAG_VERSION) != kOk) return -1;
  OrvZBufferINT8U bytes;
  if (tag.GetUndefined(&bytes) != kOk || bytes.m_lCount != 4) return -1;
  char text[5] = {};
  std::memcpy(text, bytes.m_pData, 4);
  int32_t version = -1;
  if (std::sscanf(text, "%d", &version) != 1) return -1;
  return version;
}

int16_t OrvZTiffExifORV::SetVersion(int32_t version) {
  char text[16] = {};
  std::snprintf(text, sizeof text, "%04d", static_cast<int>(version));
  OrvZTiffExifTag tag;
  const int16_t status = tag.SetUndefined(TAG_VERSION, reinterpret_cast<const uint8_t*>(text), 4);
  if (status != kOk) return status;
  return SetMakerNoteTag(tag, 0);
}

int16_t OrvZTiffExifORV::GetDevelopData(OrvZBufferINT8U* out) {
  OrvZTiffExifTag tag;
  const int16_t status = GetMakerNoteTag(&tag, TAG_DEVELOP_DATA);
  if (status != kOk || out == nullptr) return status;
  return tag.GetUndefined(out);
}

int16_t OrvZTiffExifORV::SetDevelopData(const uint8_t* bytes, int32_t length) {
  if (bytes == nullptr || length <= 0) return kFailed;
  OrvZTiffExifTag tag;
  const int16_t status = tag.SetUndefined(TAG_DEVELOP_DATA, bytes, static_cast<uint32_t>(length));
  if (status != kOk) return status;
  return SetMakerNoteTag(tag, 0);
}

int16_t OrvZTiffExifORV::SetCacheKey(uint64_t key) {
  const uint32_t values[2] = {static_cast<uint32_t>(key), static_cast<uint32_t>(key >> 32)};
  OrvZTiffExifTag tag;
  const int16_t status = tag.SetLongs(TAG_CACHE_KEY, values, 2);
  if (status != kOk) return status;
  return SetMakerNoteTag(tag, 0);
}

int16_t OrvZTiffExifORV::SetCacheKey(const OrvZCacheManKey& key) { return SetCacheKey(key.GetValue()); }
