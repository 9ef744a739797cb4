// The writer of the document: one directory with its out-of-line values, the metadata stream that
// outputs embed (IFD0 with the first Exif, Interoperability and GPS directory, at most two SubIFDs,
// the main image block and the thumbnail of IFD1), the same into memory, and whole TIFF files whose
// directories carry their own image data.
//
// Entries always go out in ascending id order, whatever order the directory holds them in (tags
// appended at the end included), as the TIFF format requires. When the document carries image
// bytes for IFD0 or IFD1 but no byte count tag for them (514 or 279), the writer sets it from the
// bytes it writes, so that a reader can find the data again. Only IFD0 carries the pointers to
// sub-directories; pointer tags that a later IFD brought from its source would point at bytes
// that are not written, so they are dropped from it before it is written.
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);
constexpr int16_t kLengthMismatch = static_cast<int16_t>(0xFFFE);

int16_t Status(int32_t status) { return static_cast<int16_t>(status); }

void Put16(uint8_t* p, uint32_t v, bool bigEndian) {
  if (bigEndian) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
  } else {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
  }
}

void Put32(uint8_t* p, uint32_t v, bool bigEndian) {
  for (int k = 0; k < 4; ++k) p[bigEndian ? 3 - k : k] = static_cast<uint8_t>(v >> (8 * k));
}

int32_t SizeOf(OrvZTiffExifIFD* ifd) { return ifd != nullptr ? ifd->GetByteSize() : 0; }

// Pointers to Exif, Interoperability, GPS and SubIFD directories that only IFD0's write fills in.
void DropStalePointers(OrvZTiffExifIFD* ifd) {
  for (uint16_t id : {34665, 34853, 330, 40965}) {
    while (ifd->RemoveTag(id) == 0) {
    }
  }
}

// A damaged source can hold a pointer tag twice; the write fills in the first only, so the others
// would point at bytes that are not written.
void DropDuplicatePointers(OrvZTiffExifIFD* ifd, std::initializer_list<uint16_t> ids) {
  if (ifd == nullptr) return;
  for (uint16_t id : ids) {
    int32_t seen = 0;
    for (int32_t j = 0; j < ifd->GetTagCount();) {
      const OrvZTiffExifTag* tag = ifd->GetTagPtr(j);
      if (tag != nullptr && tag->m_usTagID == id && ++seen > 1) {
        ifd->RemoveTagAt(j);
      } else {
        ++j;
      }
    }
  }
}

int16_t SetLongTag(OrvZTiffExifIFD* ifd, uint16_t id, uint32_t value) {
  OrvZTiffExifTag tag;
  if (tag.SetLong(id, value) != kOk) return kFailed;
  return ifd->SetTag(tag);
}

int16_t SetLongsTag(OrvZTiffExifIFD* ifd, uint16_t id, const std::vector<uint32_t>& values) {
  if (values.empty()) return kFailed;
  OrvZTiffExifTag tag;
  if (tag.SetLongs(id, values.data(), static_cast<uint32_t>(values.size())) != kOk) return kFailed;
  return ifd->SetTag(tag);
}

// Offsets of `rows` rows of `rowBytes` bytes from `start`.
std::vector<uint32_t> RowOffsets(int64_t start, int32_t rows, int64_t rowBytes) {
  std::vector<uint32_t> out(static_cast<size_t>(rows > 0 ? rows : 0));
  for (int32_t r = 0; r < rows; ++r) out[static_cast<size_t>(r)] = static_cast<uint32_t>(start + r * rowBytes);
  return out;
}

int16_t WriteZeros(OrvZStorage* storage, int64_t n) {
  static const uint8_t zeros[16] = {};
  while (n > 0) {
    const int32_t k = static_cast<int32_t>(std::min<int64_t>(n, 16));
    const int16_t status = Status(storage->WriteExact(zeros, k));
    if (status != kOk) return status;
    n -= k;
  }
  return kOk;
}

}  // namespace

// ---- one directory --------------------------------------------------------------------------------

int16_t OrvZTiffExif::WriteIFD(OrvZTiffExifIFD* ifd, OrvZStorage* storage, bool bigEndian, int32_t headerPosition,
                               bool isLast, int32_t extra) {
  if (ifd == nullptr || storage == nullptr) return kFailed;
  const int32_t n = ifd->GetTagCount();
  if (n <= 0) return kFailed;
  std::vector<OrvZTiffExifTag*> order;
  order.reserve(static_cast<size_t>(n));
  for (int32_t j = 0; j < n; ++j) {
    OrvZTiffExifTag* tag = ifd->GetTagPtr(j);
    if (tag == nullptr || tag->m_ulCount == 0 || tag->GetValueByteSize() <= 0 || !tag->HasData() ||
        tag->m_value.m_lCount < tag->GetValueByteSize()) {
      return kFailed;
    }
    order.push_back(tag);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const OrvZTiffExifTag* a, const OrvZTiffExifTag* b) { return a->m_usTagID < b->m_usTagID; });

  // Encode every value first, so that nothing is written for a directory that cannot be.
  std::vector<OrvZBufferINT8U> values(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) {
    if (order[static_cast<size_t>(k)]->EncodeValue(&values[static_cast<size_t>(k)], bigEndian) != kOk) return kFailed;
  }
  const int64_t start = static_cast<int64_t>(storage->GetPosition()) + 2 - headerPosition;
  int64_t v = start + 12ll * n + 4;
  std::vector<uint8_t> block(static_cast<size_t>(2 + 12 * n + 4), 0);
  Put16(block.data(), static_cast<uint32_t>(n), bigEndian);
  for (int32_t k = 0; k < n; ++k) {
    OrvZTiffExifTag* tag = order[static_cast<size_t>(k)];
    uint8_t* e = block.data() + 2 + 12 * k;
    Put16(e, tag->m_usTagID, bigEndian);
    Put16(e + 2, tag->m_ulType, bigEndian);
    Put32(e + 4, tag->m_ulCount, bigEndian);
    const int32_t bytes = tag->GetValueByteSize();
    if (bytes > 4) {
      if (v > 0xFFFFFFFFll) return kFailed;
      Put32(e + 8, static_cast<uint32_t>(v), bigEndian);
      tag->m_ulValueOffset = static_cast<uint32_t>(headerPosition + v);
      v += bytes + (bytes & 1);
    } else {
      std::memcpy(e + 8, values[static_cast<size_t>(k)].m_pData, static_cast<size_t>(bytes));
    }
  }
  Put32(block.data() + 2 + 12 * n, isLast ? 0u : static_cast<uint32_t>(v + extra), bigEndian);
  int16_t status = Status(storage->WriteExact(block.data(), static_cast<int32_t>(block.size())));
  for (int32_t k = 0; k < n && status == kOk; ++k) {
    const OrvZBufferINT8U& bytes = values[static_cast<size_t>(k)];
    if (order[static_cast<size_t>(k)]->GetValueByteSize() <= 4) continue;
    status = Status(storage->WriteExact(bytes.m_pData, bytes.m_lCount));
  }
  return status;
}

int16_t OrvZTiffExif::WriteIFDToBuffer(OrvZTiffExifIFD* ifd, OrvZBufferINT8U* out, bool bigEndian,
                                       int32_t headerPosition, bool isLast, int32_t extra) {
  if (out == nullptr) return kFailed;
  OrvZStorageMemoryWrite memoryStream;
  OrvZStorageMemoryWrite* memory = &memoryStream;
  memory->SetFirstAllocSize(65536);
  int16_t status = WriteIFD(ifd, memory, bigEndian, headerPosition, isLast, extra);
  const int32_t n = memory->GetSize();
  if (status == kOk && (n <= 0 || out->Alloc(n, true) == nullptr)) status = kFailed;
  if (status == kOk && (memory->Seek(0, OrvZStorage::ORIGIN_START) != 0 || memory->ReadExact(out->m_pData, n) != 0)) {
    status = kFailed;
  }
  return status;
}

// ---- the metadata stream ---------------------------------------------------------------------------

int16_t OrvZTiffExif::WriteHeader(OrvZStorage* storage, int32_t ifd0Offset) {
  uint8_t header[8];
  const bool big = m_bBigEndian != 0;
  header[0] = header[1] = big ? 'M' : 'I';
  Put16(header + 2, m_usHeaderVersion, big);
  Put32(header + 4, static_cast<uint32_t>(ifd0Offset), big);
  return Status(storage->WriteExact(header, 8));
}

int16_t OrvZTiffExif::Write(OrvZStorage* storage) {
  if (storage == nullptr) return kFailed;
  const int32_t header = storage->GetPosition();
  m_lTiffHeaderPosition = header;
  const bool big = m_bBigEndian != 0;
  DropDuplicatePointers(IFDAt(IFD_KIND_MAIN, 0), {34665, 34853, 330, 513, 273});
  DropDuplicatePointers(IFDAt(IFD_KIND_EXIF, 0), {40965});
  OrvZTiffExif::LayoutForWrite();
  int16_t status = WriteHeader(storage, m_lIFDCount > 0 ? 8 : 0);
  if (status != kOk) return status;
  int64_t d = 8;
  const bool pairMode = m_lSubIFDCount >= 2 && m_bSubIFDPair != 0;
  for (int32_t i = 0; i < m_lIFDCount; ++i) {
    OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_MAIN, i);
    const bool isLast = i == m_lIFDCount - 1;
    if (i > 0) DropStalePointers(ifd);
    if (i == 0) {
      const bool hasMainImage = m_bHasMainImage != 0 && m_mainImage.m_pData != nullptr && m_mainImage.m_lCount > 0;
      const int64_t M = hasMainImage ? m_mainImage.m_lCount : 0;
      const int64_t mainRow = (24ll * m_lMainImageWidth + 7) / 8;
      // Byte counts the reader needs to find the main image again.
      if (hasMainImage && m_bMainImageIsJpeg != 0 && ifd->FindTag(514) == nullptr) {
        status = SetLongTag(ifd, 514, static_cast<uint32_t>(M));
      } else if (hasMainImage && m_bMainImageIsJpeg == 0 && ifd->FindTag(279) == nullptr && m_lMainImageHeight > 0) {
        status = SetLongsTag(
            ifd, 279, std::vector<uint32_t>(static_cast<size_t>(m_lMainImageHeight), static_cast<uint32_t>(mainRow)));
      }
      if (status != kOk) return status;
      OrvZTiffExifIFD* exif = IFDAt(IFD_KIND_EXIF, 0);
      OrvZTiffExifIFD* interop = exif != nullptr ? IFDAt(IFD_KIND_INTEROP, 0) : nullptr;
      OrvZTiffExifIFD* gps = IFDAt(IFD_KIND_GPS, 0);
      OrvZTiffExifIFD* sub0 = IFDAt(IFD_KIND_SUBIFD, 0);
      OrvZTiffExifIFD* sub1 = pairMode ? IFDAt(IFD_KIND_SUBIFD, 1) : nullptr;
      const int64_t pairData = pairMode && m_subIFDPairData.m_pData != nullptr ? m_subIFDPairData.m_lCount : 0;
      if (sub1 != nullptr && sub1->FindTag(273) == nullptr) SetLongTag(sub1, 273, 0);
      const int64_t L0 = SizeOf(ifd);
      const int64_t E = SizeOf(exif);
      const int64_t I = SizeOf(interop);
      const int64_t G = SizeOf(gps);
      const int64_t S = SizeOf(sub0) + (pairMode ? SizeOf(sub1) + pairData : 0);
      if (exif != nullptr) status = SetLongTag(ifd, 34665, static_cast<uint32_t>(d + L0));
      if (status == kOk && interop != nullptr) status = SetLongTag(exif, 40965, static_cast<uint32_t>(d + L0 + E));
      if (status == kOk && gps != nullptr) status = SetLongTag(ifd, 34853, static_cast<uint32_t>(d + L0 + E + I));
      const int64_t subStart = d + L0 + E + I + G;
      if (status == kOk && sub0 != nullptr) {
        if (pairMode) {
          status =
              SetLongsTag(ifd, 330, {static_cast<uint32_t>(subStart), static_cast<uint32_t>(subStart + SizeOf(sub0))});
          if (status == kOk)
            status = SetLongTag(sub1, 273, static_cast<uint32_t>(subStart + SizeOf(sub0) + SizeOf(sub1)));
        } else {
          status = SetLongTag(ifd, 330, static_cast<uint32_t>(subStart));
        }
      }
      const int64_t t = subStart + S;
      if (status == kOk && hasMainImage) {
        if (m_bMainImageIsJpeg != 0) {
          status = SetLongTag(ifd, 513, static_cast<uint32_t>(t));
        } else if (m_lMainImageHeight > 0) {
          status = SetLongsTag(ifd, 273, RowOffsets(t, m_lMainImageHeight, mainRow));
        }
      }
      if (status != kOk) return status;
      status = WriteIFD(ifd, storage, big, header, isLast, static_cast<int32_t>(E + I + G + S + M));
      if (status == kOk && exif != nullptr) status = WriteIFD(exif, storage, big, header, true, 0);
      if (status == kOk && interop != nullptr) status = WriteIFD(interop, storage, big, header, true, 0);
      if (status == kOk && gps != nullptr) status = WriteIFD(gps, storage, big, header, true, 0);
      if (status == kOk && sub0 != nullptr) status = WriteIFD(sub0, storage, big, header, true, 0);
      if (status == kOk && sub1 != nullptr) status = WriteIFD(sub1, storage, big, header, true, 0);
      if (status == kOk && pairData > 0) {
        status = Status(storage->WriteExact(m_subIFDPairData.m_pData, static_cast<int32_t>(pairData)));
      }
      if (status == kOk && M > 0) status = Status(storage->WriteExact(m_mainImage.m_pData, static_cast<int32_t>(M)));
      if (status != kOk) return status;
      d += L0 + E + I + G + S + M;
    } else if (i == 1 && m_bHasThumbnail != 0 && m_thumbnail.m_pData != nullptr && m_thumbnail.m_lCount > 0) {
      const int64_t T = m_thumbnail.m_lCount;
      const int64_t row = (24ll * m_lThumbnailWidth + 7) / 8;
      if (m_bThumbnailIsJpeg != 0 && ifd->FindTag(514) == nullptr) {
        status = SetLongTag(ifd, 514, static_cast<uint32_t>(T));
      } else if (m_bThumbnailIsJpeg == 0 && ifd->FindTag(279) == nullptr && m_lThumbnailHeight > 0) {
        status = SetLongsTag(
            ifd, 279, std::vector<uint32_t>(static_cast<size_t>(m_lThumbnailHeight), static_cast<uint32_t>(row)));
      }
      if (status != kOk) return status;
      const int64_t t = d + SizeOf(ifd);
      if (m_bThumbnailIsJpeg != 0) {
        status = SetLongTag(ifd, 513, static_cast<uint32_t>(t));
      } else if (m_lThumbnailHeight > 0) {
        status = SetLongsTag(ifd, 273, RowOffsets(t, m_lThumbnailHeight, row));
      }
      if (status == kOk) status = WriteIFD(ifd, storage, big, header, isLast, static_cast<int32_t>(T));
      if (status == kOk) status = Status(storage->WriteExact(m_thumbnail.m_pData, static_cast<int32_t>(T)));
      if (status != kOk) return status;
      d += SizeOf(ifd) + T;
    } else {
      status = WriteIFD(ifd, storage, big, header, isLast, 0);
      if (status != kOk) return status;
      d += SizeOf(ifd);
    }
  }
  return kOk;
}

int16_t OrvZTiffExif::WriteToBuffer(OrvZBufferINT8U* buffer) {
  if (buffer == nullptr) return kFailed;
  OrvZStorageMemoryWrite memoryStream;
  OrvZStorageMemoryWrite* memory = &memoryStream;
  memory->SetFirstAllocSize(65536);
  int16_t status = Write(memory);
  const int32_t n = memory->GetSize();
  if (status == kOk && (n <= 0 || buffer->Alloc(n, true) == nullptr)) status = kFailed;
  if (status == kOk) {
    status = Status(memory->Seek(0, OrvZStorage::ORIGIN_START));
    if (status == kOk) status = Status(memory->ReadExact(buffer->m_pData, n));
    if (status != kOk) buffer->Alloc(0, true);
  }
  return status;
}

// ---- whole files -----------------------------------------------------------------------------------

namespace {

// Writes the IFD's image data at the offsets of its StripOffsets (strip by strip when the data was
// placed so), zero bytes filling the gaps the alignment left; `written` is the running position
// relative to the header.
int16_t WriteIFDData(OrvZTiffExifIFD* ifd, OrvZStorage* storage, int64_t* written, bool stripByStrip) {
  if (ifd->m_imageData.m_pData == nullptr || ifd->m_imageData.m_lCount <= 0) return kOk;
  OrvZBufferINT32U offsets;
  if (ifd->GetStripOffsets(&offsets) != kOk || offsets.m_lCount <= 0) return kFailed;
  OrvZBufferINT32U counts;
  const bool strips = stripByStrip && ifd->GetStripByteCounts(&counts) == kOk && counts.m_lCount >= 2 &&
                      counts.m_lCount == offsets.m_lCount;
  const int32_t pieces = strips ? counts.m_lCount : 1;
  int64_t from = 0;
  for (int32_t s = 0; s < pieces; ++s) {
    const int64_t n = strips ? static_cast<int64_t>(counts.m_pData[s]) : ifd->m_imageData.m_lCount;
    if (n == 0) continue;
    if (from + n > ifd->m_imageData.m_lCount || offsets.m_pData[s] < *written) return kFailed;
    int16_t status = WriteZeros(storage, offsets.m_pData[s] - *written);
    if (status == kOk) status = Status(storage->WriteExact(ifd->m_imageData.m_pData + from, static_cast<int32_t>(n)));
    if (status != kOk) return status;
    *written = offsets.m_pData[s] + n;
    from += n;
  }
  return kOk;
}

}  // namespace

int16_t OrvZTiffExif::WriteWholeFile(OrvZStorage* storage, bool stripByStrip) {
  if (storage == nullptr) return kFailed;
  const int32_t header = storage->GetPosition();
  m_lTiffHeaderPosition = header;
  const bool big = m_bBigEndian != 0;
  DropDuplicatePointers(IFDAt(IFD_KIND_MAIN, 0), {34665, 34853, 330, 273});
  DropDuplicatePointers(IFDAt(IFD_KIND_EXIF, 0), {40965});
  auto place = [&](OrvZTiffExifIFD* ifd, int64_t* position) -> int16_t {
    if (ifd->m_imageData.m_pData == nullptr || ifd->m_imageData.m_lCount <= 0) return kOk;
    if (*position > 0x7FFFFFFF) return kFailed;
    int32_t p = static_cast<int32_t>(*position);
    const int16_t s = stripByStrip ? PlaceIFDImageData(ifd, &p) : PlaceSingleIFDImageData(ifd, &p);
    *position = p;
    return s;
  };
  // Every change of a directory's shape comes before the layout, so that the sizes it adds up are
  // the sizes written: later IFDs lose their stale pointers, and a first placement gives each
  // StripOffsets its final count and type.
  for (int32_t i = 1; i < m_lIFDCount; ++i) DropStalePointers(IFDAt(IFD_KIND_MAIN, i));
  int16_t status = kOk;
  for (int32_t j = 0; j < m_lSubIFDCount && status == kOk; ++j) {
    int64_t scratch = 0;
    status = place(IFDAt(IFD_KIND_SUBIFD, j), &scratch);
  }
  for (int32_t i = 0; i < m_lIFDCount && status == kOk; ++i) {
    int64_t scratch = 0;
    status = place(IFDAt(IFD_KIND_MAIN, i), &scratch);
  }
  if (status != kOk) return status;
  const int64_t expected = LayoutWithIFDData(stripByStrip);
  status = WriteHeader(storage, m_lIFDCount > 0 ? 8 : 0);
  if (status != kOk) return status;
  int64_t written = 8;
  int64_t d = 8;
  for (int32_t i = 0; i < m_lIFDCount && status == kOk; ++i) {
    OrvZTiffExifIFD* ifd = IFDAt(IFD_KIND_MAIN, i);
    const bool isLast = i == m_lIFDCount - 1;
    if (i == 0) {
      OrvZTiffExifIFD* exif = IFDAt(IFD_KIND_EXIF, 0);
      OrvZTiffExifIFD* interop = exif != nullptr ? IFDAt(IFD_KIND_INTEROP, 0) : nullptr;
      OrvZTiffExifIFD* gps = IFDAt(IFD_KIND_GPS, 0);
      const int64_t L0 = SizeOf(ifd);
      const int64_t E = SizeOf(exif);
      const int64_t I = SizeOf(interop);
      const int64_t G = SizeOf(gps);
      if (exif != nullptr) status = SetLongTag(ifd, 34665, static_cast<uint32_t>(d + L0));
      if (status == kOk && interop != nullptr) status = SetLongTag(exif, 40965, static_cast<uint32_t>(d + L0 + E));
      if (status == kOk && gps != nullptr) status = SetLongTag(ifd, 34853, static_cast<uint32_t>(d + L0 + E + I));
      int64_t position = d + L0 + E + I + G;
      std::vector<uint32_t> subOffsets;
      for (int32_t j = 0; j < m_lSubIFDCount; ++j) {
        subOffsets.push_back(static_cast<uint32_t>(position));
        position += SizeOf(IFDAt(IFD_KIND_SUBIFD, j));
      }
      if (status == kOk && !subOffsets.empty()) status = SetLongsTag(ifd, 330, subOffsets);
      for (int32_t j = 0; j < m_lSubIFDCount && status == kOk; ++j)
        status = place(IFDAt(IFD_KIND_SUBIFD, j), &position);
      if (status == kOk) status = place(ifd, &position);
      if (status != kOk) return status;
      status = WriteIFD(ifd, storage, big, header, isLast, static_cast<int32_t>(position - (d + L0)));
      if (status == kOk && exif != nullptr) status = WriteIFD(exif, storage, big, header, true, 0);
      if (status == kOk && interop != nullptr) status = WriteIFD(interop, storage, big, header, true, 0);
      if (status == kOk && gps != nullptr) status = WriteIFD(gps, storage, big, header, true, 0);
      for (int32_t j = 0; j < m_lSubIFDCount && status == kOk; ++j) {
        status = WriteIFD(IFDAt(IFD_KIND_SUBIFD, j), storage, big, header, true, 0);
      }
      written = d + L0 + E + I + G;
      for (int32_t j = 0; j < m_lSubIFDCount; ++j) written += SizeOf(IFDAt(IFD_KIND_SUBIFD, j));
      for (int32_t j = 0; j < m_lSubIFDCount && status == kOk; ++j) {
        status = WriteIFDData(IFDAt(IFD_KIND_SUBIFD, j), storage, &written, stripByStrip);
      }
      if (status == kOk) status = WriteIFDData(ifd, storage, &written, stripByStrip);
      d = position;
    } else {
      int64_t position = d + SizeOf(ifd);
      status = place(ifd, &position);
      if (status == kOk)
        status = WriteIFD(ifd, storage, big, header, isLast, static_cast<int32_t>(position - (d + SizeOf(ifd))));
      written = d + SizeOf(ifd);
      if (status == kOk) status = WriteIFDData(ifd, storage, &written, stripByStrip);
      d = position;
    }
  }
  if (status != kOk) return status;
  if (static_cast<int64_t>(storage->GetPosition()) - header != expected) return kLengthMismatch;
  return kOk;
}

int16_t OrvZTiffExif::WriteWithImageData(OrvZStorage* storage) { return WriteWholeFile(storage, false); }
int16_t OrvZTiffExif::WriteWithStrips(OrvZStorage* storage) { return WriteWholeFile(storage, true); }
