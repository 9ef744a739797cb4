// How many bytes a TIFF structure occupies, built bottom-up: each directory computes the end of
// everything it points at, the document takes the largest over all its directories, and
// GetUncompressedTiffSize checks that a stream has the shape of an uncompressed Exif TIFF before it
// trusts that end as the file's length.
//
// Strips and tiles count by their furthest end, whatever order they are listed in: writers need not
// list them by offset, and the last-listed one can end before another, which would cut a file's
// length short and let a truncated file pass as complete.
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifIFD.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifWithMakerNote.h"

#include <initializer_list>

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);
constexpr int16_t kNoEnd = -2;
constexpr int64_t kMaxEnd = 0x7FFFFFFF;

bool IsOneOf(uint32_t type, std::initializer_list<uint32_t> types) {
  for (uint32_t t : types) {
    if (t == type) return true;
  }
  return false;
}

// The values of an offset or byte-count tag as unsigned 32-bit numbers, when its type is accepted.
bool ReadCounts(const OrvZTiffExifTag* tag, std::initializer_list<uint32_t> types, OrvZBufferINT32U* out) {
  if (tag == nullptr || !tag->HasData() || !IsOneOf(tag->m_ulType, types)) return false;
  return tag->GetUInt32s(out) == kOk;
}

// The furthest offset + count over two parallel lists of the same length.
int64_t FurthestEnd(const OrvZBufferINT32U& offsets, const OrvZBufferINT32U& counts) {
  int64_t end = 0;
  for (int32_t k = 0; k < offsets.m_lCount; ++k) {
    const int64_t e = static_cast<int64_t>(offsets.m_pData[k]) + counts.m_pData[k];
    if (e > end) end = e;
  }
  return end;
}

// The first value of a tag by its type (unsigned, signed, quotient, truncated); false when none.
bool FirstValueByType(const OrvZTiffExifTag& tag, int64_t* out) {
  if (!tag.HasData() || tag.m_ulCount == 0 || tag.m_ulType < 1 || tag.m_ulType > 12) return false;
  if (tag.GetValueByteSize() < 0 || tag.GetValueByteSize() > tag.m_value.m_lCount) return false;
  const uint8_t* v = tag.m_value.m_pData;
  auto u16 = [v]() { return static_cast<uint32_t>(v[0] | (v[1] << 8)); };
  auto u32 = [v](int at) {
    return static_cast<uint32_t>(v[at]) | (static_cast<uint32_t>(v[at + 1]) << 8) |
           (static_cast<uint32_t>(v[at + 2]) << 16) | (static_cast<uint32_t>(v[at + 3]) << 24);
  };
  switch (tag.m_ulType) {
    case OrvZTiffExifTypeDefine::TYPE_BYTE:
    case OrvZTiffExifTypeDefine::TYPE_ASCII:
    case OrvZTiffExifTypeDefine::TYPE_UNDEFINED:
      *out = v[0];
      return true;
    case OrvZTiffExifTypeDefine::TYPE_SBYTE:
      *out = static_cast<int8_t>(v[0]);
      return true;
    case OrvZTiffExifTypeDefine::TYPE_SHORT:
      *out = u16();
      return true;
    case OrvZTiffExifTypeDefine::TYPE_SSHORT:
      *out = static_cast<int16_t>(u16());
      return true;
    case OrvZTiffExifTypeDefine::TYPE_LONG:
      *out = u32(0);
      return true;
    case OrvZTiffExifTypeDefine::TYPE_SLONG:
      *out = static_cast<int32_t>(u32(0));
      return true;
    case OrvZTiffExifTypeDefine::TYPE_RATIONAL:
      if (u32(4) == 0) return false;
      *out = u32(0) / u32(4);
      return true;
    case OrvZTiffExifTypeDefine::TYPE_SRATIONAL: {
      const int32_t d = static_cast<int32_t>(u32(4));
      const int32_t n = static_cast<int32_t>(u32(0));
      if (d == 0) return false;
      *out = static_cast<int64_t>(n) / d;
      return true;
    }
    default: {
      double d = 0.0;
      if (tag.GetDouble(&d, 0) != kOk || !(d > -9e18 && d < 9e18)) return false;
      *out = static_cast<int64_t>(d);
      return true;
    }
  }
}

bool HasAll(OrvZTiffExifIFD* ifd, std::initializer_list<uint16_t> ids) {
  for (uint16_t id : ids) {
    if (ifd->FindTag(id) == nullptr) return false;
  }
  return true;
}

bool HasNone(OrvZTiffExifIFD* ifd, std::initializer_list<uint16_t> ids) {
  for (uint16_t id : ids) {
    if (ifd->FindTag(id) != nullptr) return false;
  }
  return true;
}

constexpr std::initializer_list<uint16_t> kBaseline = {256, 257, 258, 259, 262, 273, 277, 278, 279, 282, 283, 296};

bool IsEightOrSixteen(int64_t bits) { return bits == 8 || bits == 16; }

}  // namespace

int16_t OrvZTiffExifIFD::GetDataEnd(int32_t* out) {
  const int64_t n = m_usTagCount;
  const int64_t o = m_lDirectoryOffset;
  if (n == 0) {
    if (o == 0) return kNoEnd;
    if (o + 6 > kMaxEnd) return kFailed;
    if (out != nullptr) *out = static_cast<int32_t>(o + 6);
    return kOk;
  }
  int64_t end = o + 2 + 12 * n + 4;
  if (end < 0) end = 0;
  for (int32_t j = 0; j < m_tags.GetCount(); ++j) {
    const OrvZTiffExifTag* tag = m_tags.GetAt(j);
    const int32_t size = ElementSize(tag->m_ulType);
    if (size < 0) continue;
    const int64_t bytes = static_cast<int64_t>(size) * tag->m_ulCount;
    if (bytes > 4 && tag->m_ulValueOffset + bytes > end) end = tag->m_ulValueOffset + bytes;
  }
  const OrvZTiffExifTag* stripOffsets = FindTag(273);
  if (stripOffsets != nullptr) {
    OrvZBufferINT32U offsets;
    OrvZBufferINT32U counts;
    if (!ReadCounts(stripOffsets, {TYPE_SHORT, TYPE_LONG, TYPE_IFD}, &offsets)) return kFailed;
    if (!ReadCounts(FindTag(279), {TYPE_SHORT, TYPE_LONG, TYPE_IFD}, &counts)) return kFailed;
    if (counts.m_lCount != offsets.m_lCount) return kFailed;
    const int64_t e = FurthestEnd(offsets, counts);
    if (e > end) end = e;
  }
  uint32_t jpegOffset = 0;
  uint32_t jpegLength = 0;
  if (GetTagInt(&jpegOffset, 513) == kOk && GetTagInt(&jpegLength, 514) == kOk &&
      static_cast<int32_t>(jpegOffset) >= 1 && static_cast<int32_t>(jpegLength) >= 1) {
    const int64_t e = static_cast<int64_t>(jpegOffset) + jpegLength;
    if (e > end) end = e;
  }
  OrvZTiffExifTag* tileOffsets = nullptr;
  for (int32_t j = 0; j < m_tags.GetCount() && tileOffsets == nullptr; ++j) {
    OrvZTiffExifTag* tag = m_tags.GetAt(j);
    if (tag->m_usTagID == 324 && (tag->m_ulType == TYPE_LONG || tag->m_ulType == TYPE_IFD)) tileOffsets = tag;
  }
  if (tileOffsets != nullptr) {
    OrvZTiffExifTag* tileCounts = nullptr;
    for (int32_t j = 0; j < m_tags.GetCount() && tileCounts == nullptr; ++j) {
      OrvZTiffExifTag* tag = m_tags.GetAt(j);
      if (tag->m_usTagID == 325 && IsOneOf(tag->m_ulType, {TYPE_BYTE, TYPE_SHORT, TYPE_LONG, TYPE_IFD})) {
        tileCounts = tag;
      }
    }
    if (tileCounts != nullptr) {
      if (tileCounts->m_ulCount != tileOffsets->m_ulCount) return kFailed;
      OrvZBufferINT32U offsets;
      OrvZBufferINT32U counts;
      if (tileOffsets->GetUInt32s(&offsets) == kOk && tileCounts->GetUInt32s(&counts) == kOk &&
          offsets.m_lCount == counts.m_lCount) {
        const int64_t e = FurthestEnd(offsets, counts);
        if (e > end) end = e;
      }
    }
  }
  if (end > kMaxEnd) return kFailed;
  if (out != nullptr) *out = static_cast<int32_t>(end);
  return kOk;
}

int16_t OrvZTiffExif::GetTiffDataEnd(int32_t* end) {
  int64_t largest = 0;
  bool failed = false;
  for (int32_t kind = IFD_KIND_MAIN; kind <= IFD_KIND_GPS; ++kind) {
    IFDList l = ListOf(kind);
    for (int32_t i = 0; i < *l.count; ++i) {
      int32_t e = 0;
      const int16_t status = l.list->GetAt(i)->GetDataEnd(&e);
      if (status == kOk) {
        if (e > largest) largest = e;
      } else if (status != kNoEnd) {
        failed = true;
      }
    }
  }
  if (failed) return kFailed;
  if (largest <= 0) return kNoEnd;
  if (end != nullptr) *end = static_cast<int32_t>(largest);
  return kOk;
}

int16_t OrvZTiffExifWithMakerNote::GetTiffDataEnd(int32_t* end) {
  int32_t base = 0;
  const int16_t status = OrvZTiffExif::GetTiffDataEnd(&base);
  if (status != kOk) return status;
  int64_t result = base;
  int32_t note = 0;
  if (m_makerNoteIFD.GetDataEnd(&note) == kOk) {
    const int64_t shifted = static_cast<int64_t>(note) + m_lMakerNoteBase;
    if (shifted > result) result = shifted;
  }
  if (result < 1) return kNoEnd;
  if (result > kMaxEnd) return kFailed;
  if (end != nullptr) *end = static_cast<int32_t>(result);
  return kOk;
}

int16_t OrvZTiffExif::GetUncompressedTiffSize(OrvZStorage* storage, int32_t* size) {
  if (storage == nullptr) return kFailed;
  const int32_t start = storage->GetPosition();
  if (start < 0) return kFailed;
  int16_t status = Read(storage);
  if (status != kOk) return status;
  OrvZTiffExifIFD* ifd0 = IFDAt(IFD_KIND_MAIN, 0);
  if (ifd0 == nullptr) return kFailed;
  if (!HasNone(ifd0, {513, 514, 529}) || !HasAll(ifd0, kBaseline)) return kFailed;
  OrvZTiffExifIFD* exif = IFDAt(IFD_KIND_EXIF, 0);
  if (exif != nullptr &&
      (!HasNone(exif, {37121, 37122, 40962, 40963, 40965}) || !HasAll(exif, {36864, 40960, 40961}))) {
    return kFailed;
  }
  OrvZTiffExifIFD* ifd1 = IFDAt(IFD_KIND_MAIN, 1);
  if (ifd1 != nullptr && (!HasNone(ifd1, {513, 514}) || !HasAll(ifd1, kBaseline))) return kFailed;

  // Bit depth of the full-resolution image: IFD 0, or the first SubIFD marked as the main image
  // when IFD 0 holds the reduced-resolution one.
  bool checkIFD0 = true;
  if (const OrvZTiffExifTag* subfile = ifd0->FindTag(254)) {
    int64_t v = 0;
    if (!FirstValueByType(*subfile, &v)) {
      checkIFD0 = false;
    } else if (v == 1) {
      checkIFD0 = false;
      for (int32_t i = 0; i < m_lSubIFDCount; ++i) {
        OrvZTiffExifIFD* sub = IFDAt(IFD_KIND_SUBIFD, i);
        const OrvZTiffExifTag* kind = sub->FindTag(254);
        int64_t k = 0;
        if (kind == nullptr || !FirstValueByType(*kind, &k) || k != 0) continue;
        const OrvZTiffExifTag* bits = sub->FindTag(258);
        int64_t b = 0;
        if (bits != nullptr && FirstValueByType(*bits, &b) && !IsEightOrSixteen(b)) return kFailed;
        break;
      }
    }
  }
  if (checkIFD0 && !IsEightOrSixteen(GetBitsPerSample(0))) return kFailed;

  int32_t end = 0;
  status = GetTiffDataEnd(&end);
  if (status != kOk) return status;
  const int64_t even = (static_cast<int64_t>(end) + 1) / 2 * 2;
  const int64_t last = static_cast<int64_t>(start) + even - 1;
  if (last > 0x7FFFFFFF) return kFailed;
  status = static_cast<int16_t>(storage->Seek(static_cast<int32_t>(last), OrvZStorage::ORIGIN_START));
  if (status != kOk) return status;
  uint8_t byte = 0;
  status = static_cast<int16_t>(storage->ReadExact(&byte, 1));
  if (status != kOk) return status;
  if (size != nullptr) *size = static_cast<int32_t>(even);
  return kOk;
}
