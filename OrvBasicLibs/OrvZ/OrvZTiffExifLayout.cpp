// IFD clean-ups, keep lists, directory entries, the write layout, IFD image data and in-file tag
// updates of the document.
#include "OrvBasicLibs/OrvZ/OrvZIptcRecord.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"

#include <cstring>

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);
constexpr int16_t kShortRead = static_cast<int16_t>(0xFFFE);
constexpr int16_t kFetchFailed = static_cast<int16_t>(0xFF9D);

constexpr int32_t kBaseOutputTags[] = {256, 257, 258, 259, 262, 270, 271, 272,   273,   274,  277,
                                       278, 279, 282, 283, 284, 296, 301, 305,   306,   315,  318,
                                       319, 513, 514, 529, 530, 531, 532, 33432, 34665, 34853};
constexpr int32_t kJpegDropped[] = {256, 257, 258, 259, 262, 273, 277, 278, 279, 284, 513, 514, 530, 532, 270};
constexpr int32_t kTiffDropped[] = {513, 514, 529, 530, 531, 270, 284};

// Rounds p up to a multiple of the alignment when it is above 1.
int64_t Align(int64_t p, int32_t alignment) {
  if (alignment <= 1) return p;
  return (p + alignment - 1) / alignment * alignment;
}

uint16_t Read16(const uint8_t* p, bool bigEndian) {
  return bigEndian ? static_cast<uint16_t>((p[0] << 8) | p[1]) : static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Read32(const uint8_t* p, bool bigEndian) {
  return bigEndian ? (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                         (static_cast<uint32_t>(p[2]) << 8) | p[3]
                   : (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[2]) << 16) |
                         (static_cast<uint32_t>(p[1]) << 8) | p[0];
}

}  // namespace

// ---- clean-ups ---------------------------------------------------------------------------------

int32_t OrvZTiffExif::ListRemoveEmptyTags(int32_t kind) {
  IFDList l = ListOf(kind);
  int32_t removed = 0;
  for (int32_t i = 0; i < *l.count; ++i) {
    OrvZTiffExifIFD* ifd = l.list->GetAt(i);
    if (ifd == nullptr) continue;
    int32_t j = 0;
    while (j < ifd->GetTagCount()) {
      OrvZTiffExifTag* tag = ifd->GetTagPtr(j);
      if (tag == nullptr) break;
      if (tag->m_ulCount == 0) {
        if (ifd->RemoveTagAt(j) != kOk) break;
        ++removed;
      } else {
        ++j;
      }
    }
  }
  return removed;
}

int32_t OrvZTiffExif::RemoveEmptyTags() { return ListRemoveEmptyTags(IFD_KIND_MAIN); }
int32_t OrvZTiffExif::RemoveEmptyExifTags() { return ListRemoveEmptyTags(IFD_KIND_EXIF); }
int32_t OrvZTiffExif::RemoveEmptyInteropTags() { return ListRemoveEmptyTags(IFD_KIND_INTEROP); }
int32_t OrvZTiffExif::RemoveEmptyGPSTags() { return ListRemoveEmptyTags(IFD_KIND_GPS); }

int32_t OrvZTiffExif::RemoveEmptyIFDs() {
  int32_t removed = 0;
  for (int32_t kind = IFD_KIND_MAIN; kind <= IFD_KIND_GPS; ++kind) {
    IFDList l = ListOf(kind);
    for (int32_t i = *l.count - 1; i >= 0; --i) {
      OrvZTiffExifIFD* ifd = l.list->GetAt(i);
      if (ifd != nullptr && ifd->GetTagCount() == 0 && ListRemoveIFD(kind, i) == kOk) ++removed;
    }
  }
  return removed;
}

// ---- keep lists ----------------------------------------------------------------------------------

int32_t OrvZTiffExif::MakeJpegKeepList(OrvZTiffExifTagList* list) {
  if (list == nullptr) return 0;
  list->RemoveAll();
  list->AddTags(kBaseOutputTags, static_cast<int32_t>(std::size(kBaseOutputTags)));
  return list->RemoveTags(kJpegDropped, static_cast<int32_t>(std::size(kJpegDropped)));
}

int32_t OrvZTiffExif::MakeTiffKeepList(OrvZTiffExifTagList* list) {
  if (list == nullptr) return 0;
  list->RemoveAll();
  list->AddTags(kBaseOutputTags, static_cast<int32_t>(std::size(kBaseOutputTags)));
  return list->RemoveTags(kTiffDropped, static_cast<int32_t>(std::size(kTiffDropped)));
}

int32_t OrvZTiffExif::MakeDngKeepList(OrvZTiffExifTagList* list) {
  if (list == nullptr) return 0;
  MakeTiffKeepList(list);
  static constexpr int32_t kSingles[] = {50780, 50719, 50720, 50778, 50779, 50740, 50741, 50739,
                                         50781, 50935, 50936, 50940, 51008, 51009, 51022};
  for (int32_t id = 50706; id <= 50718; ++id) list->AddTag(id);
  for (int32_t id = 50721; id <= 50738; ++id) list->AddTag(id);
  for (int32_t id = 50827; id <= 50834; ++id) list->AddTag(id);
  return list->AddTags(kSingles, static_cast<int32_t>(std::size(kSingles)));
}

int16_t OrvZTiffExif::RemoveTagsNotInList(OrvZTiffExifTagList* list, int32_t i) {
  OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_MAIN, i);
  if (ifd == nullptr) return -1;
  for (int32_t j = ifd->GetTagCount() - 1; j >= 0; --j) {
    const OrvZTiffExifTag* tag = ifd->GetTagPtr(j);
    if (tag == nullptr) return kFetchFailed;
    if (list != nullptr && list->Contains(tag->m_usTagID)) continue;
    const int16_t status = ifd->RemoveTagAt(j);
    if (status != kOk) return status;
  }
  return kOk;
}

int16_t OrvZTiffExif::KeepTags(OrvZTiffExifTagList* list, int32_t i) { return RemoveTagsNotInList(list, i); }

// ---- directory entries ----------------------------------------------------------------------------

int16_t OrvZTiffExif::DecodeIFDEntry(OrvZTiffExifTag* tag, const uint8_t* entry, int32_t entryPosition,
                                     bool bigEndian) {
  if (tag == nullptr || entry == nullptr) return -1;
  tag->Reset(Read16(entry, bigEndian), Read16(entry + 2, bigEndian), Read32(entry + 4, bigEndian));
  const int32_t size = ElementSize(tag->m_ulType);
  if (size < 0) return -1;
  if (tag->m_ulCount == 0) return kOk;
  const uint64_t bytes = static_cast<uint64_t>(size) * tag->m_ulCount;
  if (bytes > 4) {
    tag->m_ulValueOffset = Read32(entry + 8, bigEndian);
    return kOk;
  }
  tag->m_ulValueOffset = static_cast<uint32_t>(entryPosition) + 8;
  return LoadTagValue(tag, entry + 8, bigEndian);
}

int16_t OrvZTiffExif::LoadTagValue(OrvZTiffExifTag* tag, const uint8_t* source, bool bigEndian) {
  if (tag == nullptr || source == nullptr || tag->HasData()) return kFailed;
  const int32_t size = ElementSize(tag->m_ulType);
  const int32_t bytes = tag->GetValueByteSize();
  if (size < 0 || tag->m_ulCount == 0 || bytes <= 0) return kFailed;
  if (size != 1 && size != 2 && size != 4 && size != 8) return kFailed;
  if (tag->m_value.Alloc(bytes, true) == nullptr) return kFailed;
  uint8_t* out = tag->m_value.m_pData;
  std::memcpy(out, source, static_cast<size_t>(bytes));
  // The IPTC-NAA value stays as the file's raw bytes, whatever its type.
  if (!bigEndian || size == 1 || tag->m_usTagID == 33723) return kOk;
  const int32_t unit = (tag->m_ulType == TYPE_RATIONAL || tag->m_ulType == TYPE_SRATIONAL) ? 4 : size;
  for (int32_t at = 0; at + unit <= bytes; at += unit) {
    for (int32_t k = 0; k < unit / 2; ++k) {
      const uint8_t t = out[at + k];
      out[at + k] = out[at + unit - 1 - k];
      out[at + unit - 1 - k] = t;
    }
  }
  return kOk;
}

// ---- write layout -----------------------------------------------------------------------------------

void OrvZTiffExif::SetPlaceholder(int32_t kind, int32_t i, uint16_t id, uint32_t count) {
  OrvZTiffExifIFD* ifd = IFDAt(kind, i);
  if (ifd == nullptr) return;
  OrvZTiffExifTag tag;
  tag.Reset(id, TYPE_LONG, count);
  const int32_t bytes = tag.GetValueByteSize();
  if (bytes > 0 && tag.m_value.Alloc(bytes, true) != nullptr) {
    std::memset(tag.m_value.m_pData, 0, static_cast<size_t>(bytes));
  } else {
    tag.m_ulCount = 0;  // no memory: the layout goes on with an empty tag
  }
  ifd->SetTag(tag);
}

int32_t OrvZTiffExif::LayoutForWrite() {
  int64_t length = 8;
  const bool hasMain = m_lIFDCount > 0;
  // 1. IPTC.
  if (hasMain && m_pIptc != nullptr && m_pIptc->GetCount() > 0) {
    OrvZTiffExifTag tag;
    if (m_bIptcAsLong != 0) {
      OrvZBufferINT32U longs;
      if (m_pIptc->SerializeToLongs(&longs) == 0 && longs.m_pData != nullptr) {
        tag.SetLongs(33723, longs.m_pData, static_cast<uint32_t>(longs.m_lCount));
      } else {
        tag.Reset(33723, TYPE_LONG, 0);
      }
    } else {
      OrvZBufferINT8U bytes;
      if (m_pIptc->SerializeToBytes(&bytes) == 0 && bytes.m_pData != nullptr) {
        tag.SetBytes(33723, bytes.m_pData, static_cast<uint32_t>(bytes.m_lCount));
      } else {
        tag.Reset(33723, TYPE_BYTE, 0);
      }
    }
    SetTag(tag, 0);
  }
  // 2. ICC.
  if (hasMain) {
    if (m_iccProfile.m_pData != nullptr && m_iccProfile.m_lCount > 0) {
      OrvZTiffExifTag tag;
      tag.SetUndefined(34675, m_iccProfile.m_pData, static_cast<uint32_t>(m_iccProfile.m_lCount));
      SetTag(tag, 0);
    } else {
      RemoveTag(0, 34675);
    }
  }
  // 3. Exif and Interoperability.
  if (!hasMain || m_lExifIFDCount <= 0) {
    if (hasMain) RemoveTag(0, 34665);
  } else {
    SetPlaceholder(IFD_KIND_MAIN, 0, 34665, 1);
    if (m_lInteropIFDCount > 0) {
      SetPlaceholder(IFD_KIND_EXIF, 0, 40965, 1);
      length += IFDAt(IFD_KIND_INTEROP, 0)->GetByteSize();
    } else {
      RemoveExifTag(0, 40965);
    }
    length += IFDAt(IFD_KIND_EXIF, 0)->GetByteSize();
  }
  // 4. GPS.
  if (!hasMain || m_lGPSIFDCount <= 0) {
    if (hasMain) RemoveTag(0, 34853);
  } else {
    SetPlaceholder(IFD_KIND_MAIN, 0, 34853, 1);
    length += IFDAt(IFD_KIND_GPS, 0)->GetByteSize();
  }
  // 5. SubIFDs.
  if (!hasMain || m_lSubIFDCount <= 0) {
    if (hasMain) RemoveTag(0, 330);
  } else if (m_lSubIFDCount >= 2 && m_bSubIFDPair != 0) {
    SetPlaceholder(IFD_KIND_MAIN, 0, 330, 2);
    length += IFDAt(IFD_KIND_SUBIFD, 0)->GetByteSize();
    length += IFDAt(IFD_KIND_SUBIFD, 1)->GetByteSize();
    length += m_subIFDPairData.m_lCount > 0 ? m_subIFDPairData.m_lCount : 0;
  } else {
    SetPlaceholder(IFD_KIND_MAIN, 0, 330, 1);
    length += IFDAt(IFD_KIND_SUBIFD, 0)->GetByteSize();
  }
  // 6. Main image block.
  if (hasMain && m_bHasMainImage != 0 && m_mainImage.m_pData != nullptr && m_mainImage.m_lCount > 0) {
    if (m_bMainImageIsJpeg != 0) {
      SetPlaceholder(IFD_KIND_MAIN, 0, 513, 1);
    } else {
      SetPlaceholder(IFD_KIND_MAIN, 0, 273, static_cast<uint32_t>(m_lMainImageHeight > 0 ? m_lMainImageHeight : 0));
    }
    length += m_mainImage.m_lCount;
  }
  // 7. Thumbnail block.
  if (m_lIFDCount >= 2 && m_bHasThumbnail != 0 && m_thumbnail.m_pData != nullptr && m_thumbnail.m_lCount > 0) {
    if (m_bThumbnailIsJpeg != 0) {
      SetPlaceholder(IFD_KIND_MAIN, 1, 513, 1);
    } else {
      SetPlaceholder(IFD_KIND_MAIN, 1, 273, static_cast<uint32_t>(m_lThumbnailHeight > 0 ? m_lThumbnailHeight : 0));
    }
    length += m_thumbnail.m_lCount;
  }
  // 8. Every main IFD.
  for (int32_t i = 0; i < m_lIFDCount; ++i) length += IFDAt(IFD_KIND_MAIN, i)->GetByteSize();
  return length > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(length);
}

int32_t OrvZTiffExif::LayoutForWriteWithIFDData() { return LayoutWithIFDData(false); }

int32_t OrvZTiffExif::LayoutWithIFDData(bool stripByStrip) {
  int64_t length = 8;
  if (m_lIFDCount <= 0) return 8;
  if (m_lExifIFDCount <= 0) {
    RemoveTag(0, 34665);
  } else {
    SetPlaceholder(IFD_KIND_MAIN, 0, 34665, 1);
    if (m_lInteropIFDCount > 0) {
      SetPlaceholder(IFD_KIND_EXIF, 0, 40965, 1);
      length += IFDAt(IFD_KIND_INTEROP, 0)->GetByteSize();
    } else {
      RemoveExifTag(0, 40965);
    }
    length += IFDAt(IFD_KIND_EXIF, 0)->GetByteSize();
  }
  if (m_lGPSIFDCount <= 0) {
    RemoveTag(0, 34853);
  } else {
    SetPlaceholder(IFD_KIND_MAIN, 0, 34853, 1);
    length += IFDAt(IFD_KIND_GPS, 0)->GetByteSize();
  }
  if (m_lSubIFDCount <= 0) {
    RemoveTag(0, 330);
  } else {
    SetPlaceholder(IFD_KIND_MAIN, 0, 330, static_cast<uint32_t>(m_lSubIFDCount));
    for (int32_t i = 0; i < m_lSubIFDCount; ++i) length += IFDAt(IFD_KIND_SUBIFD, i)->GetByteSize();
  }
  // The data is aligned where the writer puts it: the SubIFDs' and IFD 0's data after IFD 0 and its
  // sub-directories, every later IFD's data after that IFD's own directory.
  auto addData = [&](OrvZTiffExifIFD* ifd) -> bool {
    if (ifd == nullptr || ifd->m_imageData.m_pData == nullptr || ifd->m_imageData.m_lCount <= 0) return true;
    OrvZBufferINT32U offsets;
    return PlanIFDImageData(ifd, stripByStrip, &length, &offsets) == kOk;
  };
  length += IFDAt(IFD_KIND_MAIN, 0)->GetByteSize();
  bool planned = true;
  for (int32_t i = 0; i < m_lSubIFDCount; ++i) planned = planned && addData(IFDAt(IFD_KIND_SUBIFD, i));
  planned = planned && addData(IFDAt(IFD_KIND_MAIN, 0));
  for (int32_t i = 1; i < m_lIFDCount; ++i) {
    length += IFDAt(IFD_KIND_MAIN, i)->GetByteSize();
    planned = planned && addData(IFDAt(IFD_KIND_MAIN, i));
  }
  if (!planned) return 0x7FFFFFFF;
  return length > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(length);
}

// ---- IFD image data ---------------------------------------------------------------------------------

int16_t OrvZTiffExif::ReadIFDImageData(OrvZStorage* storage, OrvZTiffExifIFD* ifd) {
  if (storage == nullptr || ifd == nullptr) return kFailed;
  if (ifd->FindTag(273) == nullptr) return kOk;
  OrvZBufferINT32U offsets;
  OrvZBufferINT32U counts;
  if (ifd->GetStripOffsets(&offsets) != kOk || ifd->GetStripByteCounts(&counts) != kOk) return kFailed;
  if (offsets.m_lCount <= 0 || offsets.m_lCount != counts.m_lCount) return kFailed;
  // Every strip lies at its own offset; all of them must lie inside the storage.
  const int64_t storageSize = storage->GetSize();
  int64_t total = 0;
  for (int32_t s = 0; s < offsets.m_lCount; ++s) {
    const int64_t start = static_cast<int64_t>(m_lTiffHeaderPosition) + offsets.m_pData[s];
    const int64_t end = start + counts.m_pData[s];
    total += counts.m_pData[s];
    if (start < 0 || end > storageSize || total > storageSize || total > 0x7FFFFFFF) return kFailed;
  }
  if (total == 0) {
    ifd->m_imageData.Alloc(0, true);
    return kOk;
  }
  if (ifd->m_imageData.Alloc(static_cast<int32_t>(total), true) == nullptr) return kFailed;
  uint8_t* at = ifd->m_imageData.m_pData;
  for (int32_t s = 0; s < offsets.m_lCount; ++s) {
    const int32_t n = static_cast<int32_t>(counts.m_pData[s]);
    if (n == 0) continue;
    const int32_t seek =
        storage->Seek(static_cast<int32_t>(m_lTiffHeaderPosition + offsets.m_pData[s]), OrvZStorage::ORIGIN_START);
    if (seek != 0) return static_cast<int16_t>(seek);
    int32_t got = n;
    const int32_t status = storage->Read(at, &got);
    if (status != 0 && got != n) return static_cast<int16_t>(status);
    if (got != n) return kShortRead;
    at += n;
  }
  return kOk;
}

int16_t OrvZTiffExif::PlanIFDImageData(OrvZTiffExifIFD* ifd, bool stripByStrip, int64_t* position,
                                       OrvZBufferINT32U* offsets) {
  if (ifd == nullptr || position == nullptr || offsets == nullptr) return kFailed;
  offsets->Alloc(0, true);
  OrvZBufferINT32U counts;
  if (ifd->GetStripByteCounts(&counts) != kOk) counts.Alloc(0, true);
  // Byte counts of any integer type go strip by strip: a small file's SHORT counts are as valid as
  // LONG ones, and one offset for several counts would give a file no reader can take apart.
  if (stripByStrip && counts.m_lCount >= 2) {
    if (offsets->Alloc(counts.m_lCount, true) == nullptr) return kFailed;
    int64_t p = *position;
    for (int32_t j = 0; j < counts.m_lCount; ++j) {
      // An empty strip gets the running position without alignment; nothing is written there.
      if (counts.m_pData[j] != 0) p = Align(p, m_lImageDataAlignment);
      if (p > 0xFFFFFFFFll) return kFailed;
      offsets->m_pData[j] = static_cast<uint32_t>(p);
      p += counts.m_pData[j];
    }
    *position = p;
    return kOk;
  }
  if (ifd->m_imageData.m_pData == nullptr || ifd->m_imageData.m_lCount <= 0) return kOk;
  const int64_t p = Align(*position, m_lImageDataAlignment);
  // One block: when the byte counts describe the block, each strip still gets its offset inside it,
  // so that StripOffsets and StripByteCounts keep one entry per strip.
  int64_t sum = 0;
  for (int32_t j = 0; j < counts.m_lCount; ++j) sum += counts.m_pData[j];
  const int32_t pieces = counts.m_lCount >= 2 && sum == ifd->m_imageData.m_lCount ? counts.m_lCount : 1;
  if (p + ifd->m_imageData.m_lCount > 0xFFFFFFFFll || offsets->Alloc(pieces, true) == nullptr) return kFailed;
  int64_t at = p;
  for (int32_t j = 0; j < pieces; ++j) {
    offsets->m_pData[j] = static_cast<uint32_t>(at);
    if (pieces > 1) at += counts.m_pData[j];
  }
  *position = p + ifd->m_imageData.m_lCount;
  return kOk;
}

namespace {

// Sets StripOffsets from a plan and moves the running position on; a plan without offsets leaves
// the IFD as it is.
int16_t ApplyPlan(OrvZTiffExifIFD* ifd, const OrvZBufferINT32U& offsets, int64_t end, int32_t* position) {
  if (offsets.m_lCount <= 0) return kOk;
  if (end > 0x7FFFFFFF) return kFailed;
  OrvZTiffExifTag tag;
  if (tag.SetLongs(273, offsets.m_pData, static_cast<uint32_t>(offsets.m_lCount)) != kOk) return kFailed;
  const int16_t status = ifd->SetTag(tag);
  if (status == kOk) *position = static_cast<int32_t>(end);
  return status;
}

}  // namespace

int16_t OrvZTiffExif::PlaceIFDImageData(OrvZTiffExifIFD* ifd, int32_t* position) {
  if (ifd == nullptr || position == nullptr) return kFailed;
  int64_t end = *position;
  OrvZBufferINT32U offsets;
  const int16_t status = PlanIFDImageData(ifd, true, &end, &offsets);
  return status != kOk ? status : ApplyPlan(ifd, offsets, end, position);
}

int16_t OrvZTiffExif::PlaceSingleIFDImageData(OrvZTiffExifIFD* ifd, int32_t* position) {
  if (ifd == nullptr || position == nullptr) return kFailed;
  int64_t end = *position;
  OrvZBufferINT32U offsets;
  const int16_t status = PlanIFDImageData(ifd, false, &end, &offsets);
  return status != kOk ? status : ApplyPlan(ifd, offsets, end, position);
}

// ---- in-file tag updates ------------------------------------------------------------------------------

int16_t OrvZTiffExif::UpdateListTagInFile(int32_t kind, OrvZStorage* storage, const OrvZTiffExifTag& tag, int32_t i) {
  OrvZTiffExifIFD* ifd = IFDAt(kind, i);
  if (ifd == nullptr || storage == nullptr) return kFailed;
  int32_t position = -1;
  OrvZTiffExifTag* found = ifd->FindTag(tag.m_usTagID, &position);
  if (found == nullptr) return kFailed;
  if (found->m_ulValueOffset == 0 || found->m_ulType != tag.m_ulType || found->m_ulCount != tag.m_ulCount ||
      ElementSize(tag.m_ulType) < 0) {
    return kFailed;
  }
  OrvZBufferINT8U bytes;
  if (tag.EncodeValue(&bytes, m_bBigEndian != 0) != kOk) return kFailed;
  const int64_t at = static_cast<int64_t>(found->m_ulValueOffset) + m_lTiffHeaderPosition;
  if (at < 0 || at > 0x7FFFFFFF) return kFailed;
  if (storage->Seek(static_cast<int32_t>(at), OrvZStorage::ORIGIN_START) != 0) return kFailed;
  int32_t length = bytes.m_lCount;
  const int32_t status = storage->Write(bytes.m_pData, &length);
  if (status != 0) return static_cast<int16_t>(status);
  if (length != bytes.m_lCount) return kFailed;
  OrvZTiffExifTag replacement(tag);
  replacement.m_ulValueOffset = found->m_ulValueOffset;  // the value stays where it was
  return ListSetTagAt(kind, replacement, i, position);
}

int16_t OrvZTiffExif::UpdateTagInFile(OrvZStorage* storage, const OrvZTiffExifTag& tag, int32_t i) {
  return UpdateListTagInFile(IFD_KIND_MAIN, storage, tag, i);
}
int16_t OrvZTiffExif::UpdateSubIFDTagInFile(OrvZStorage* storage, const OrvZTiffExifTag& tag, int32_t i) {
  return UpdateListTagInFile(IFD_KIND_SUBIFD, storage, tag, i);
}
int16_t OrvZTiffExif::UpdateExifTagInFile(OrvZStorage* storage, const OrvZTiffExifTag& tag, int32_t i) {
  return UpdateListTagInFile(IFD_KIND_EXIF, storage, tag, i);
}

int16_t OrvZTiffExif::UpdateOrientationInFile(OrvZStorage* storage, int32_t orientation, bool relative,
                                              int32_t* result) {
  OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_MAIN, 0);
  if (ifd == nullptr) return kFailed;
  const OrvZTiffExifTag* current = ifd->FindTag(274);
  if (current == nullptr) return kFailed;
  int32_t value = orientation;
  if (relative) {
    int32_t stored = 0;
    if (!current->HasData() || current->m_ulType < 1 || current->m_ulType > 12 || current->GetInt(&stored, 0) != kOk) {
      return kFailed;
    }
    // Only a valid stored and a valid given orientation combine into a valid one.
    if (stored < 1 || stored > 8 || orientation < 1 || orientation > 8) return kFailed;
    value = CombineOrientation(stored, orientation);
  }
  // The file never receives an orientation outside 1-8.
  if (value < 1 || value > 8) return kFailed;
  OrvZTiffExifTag tag;
  if (tag.SetShort(274, static_cast<uint16_t>(value)) != kOk) return kFailed;
  const int16_t status = UpdateTagInFile(storage, tag, 0);
  if (status == kOk && result != nullptr) *result = value;
  return status;
}
