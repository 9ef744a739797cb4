// The reader of the document: the marker scan of a JPEG stream (Exif, XMP, ICC chunks, the own
// camera-data chunks, Photoshop/IPTC, frame size), the TIFF block with its main chain and the Exif,
// Interoperability, SubIFD and GPS directories, the thumbnail, the directory reader itself, and the
// bare chain reader that maker readers use on TIFF structures inside their own containers.
//
// Input comes from outside, so every count and offset is checked against the storage before it
// decides an allocation: a directory visited once is never read again (a cycle ends the chain), the
// main chain stops after kMaxChainIFDs directories, and an out-of-line value or thumbnail that would
// reach past the storage's end fails before any memory is taken.
#include "OrvBasicLibs/OrvZ/OrvZIptcRecord.h"
#include "OrvBasicLibs/OrvZ/OrvZPSImageResource.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageFile.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);
// Enough for any real file (cameras write two to four); a longer chain is damaged or hostile.
constexpr int32_t kMaxChainIFDs = 1000;
// The same bound for the SubIFDs of one file.
constexpr int32_t kMaxSubIFDs = 1000;

constexpr uint16_t kExifTagIds[] = {33434, 33437, 34850, 34852, 34855, 34856, 36864, 36867, 36868, 37121, 37122, 37377,
                                    37378, 37379, 37380, 37381, 37382, 37383, 37384, 37385, 37386, 37396, 37500, 37510,
                                    37520, 37521, 37522, 40960, 40961, 40962, 40963, 40964, 40965, 41483, 41484, 41486,
                                    41487, 41488, 41492, 41493, 41495, 41728, 41729, 41730, 41985, 41986, 41987, 41988,
                                    41989, 41990, 41991, 41992, 41993, 41994, 41995, 41996, 42016, 42240};

// The XMP namespace signature of JPEG APP1 segments, without its terminating zero.
constexpr char kXmpSignature[] = "http://ns.adobe.com/xap/1.0/";
constexpr int32_t kXmpSignatureLength = 28;

uint16_t Get16(const uint8_t* p, bool bigEndian) {
  return bigEndian ? static_cast<uint16_t>((p[0] << 8) | p[1]) : static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Get32(const uint8_t* p, bool bigEndian) {
  return bigEndian ? (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                         (static_cast<uint32_t>(p[2]) << 8) | p[3]
                   : (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[2]) << 16) |
                         (static_cast<uint32_t>(p[1]) << 8) | p[0];
}

int16_t Status(int32_t status) { return static_cast<int16_t>(status); }

// Seeks to base + offset; a target outside the signed 32-bit range fails.
int16_t SeekTo(OrvZStorage* storage, int64_t base, int64_t offset) {
  const int64_t target = base + offset;
  if (target < 0 || target > 0x7FFFFFFF) return kFailed;
  return Status(storage->Seek(static_cast<int32_t>(target), OrvZStorage::ORIGIN_START));
}

// Whether [base + offset, + bytes) lies inside the storage.
bool InsideStorage(OrvZStorage* storage, int64_t base, int64_t offset, int64_t bytes) {
  const int64_t start = base + offset;
  const int64_t size = storage->GetSize();
  return start >= 0 && bytes >= 0 && start + bytes <= size;
}

// One ICC_PROFILE chunk as met in the file.
struct IccChunk {
  int32_t index;
  std::vector<uint8_t> bytes;
};

// Joins chunks by their numbers; a gap or a duplicate leaves no profile (false).
bool JoinIccChunks(std::vector<IccChunk>* chunks, std::vector<uint8_t>* out) {
  std::stable_sort(chunks->begin(), chunks->end(),
                   [](const IccChunk& a, const IccChunk& b) { return a.index < b.index; });
  for (size_t k = 0; k < chunks->size(); ++k) {
    if ((*chunks)[k].index != static_cast<int32_t>(k) + 1) return false;
  }
  out->clear();
  for (const IccChunk& c : *chunks) out->insert(out->end(), c.bytes.begin(), c.bytes.end());
  return true;
}

// The own camera-data chunks: chunk 1 sizes the buffer and announces the count.
struct CameraChunks {
  bool haveFirst = false;
  int32_t count = 0;
};

void PlaceCameraChunk(OrvZBufferINT8U* buffer, CameraChunks* state, int32_t index, int32_t count,
                      const std::vector<uint8_t>& bytes, int32_t firstOffset, int32_t step) {
  int64_t at = 0;
  if (index == 1) {
    if (count <= 0 || buffer->Alloc(count * 65536, true) == nullptr) return;
    std::memset(buffer->m_pData, 0, static_cast<size_t>(count) * 65536);
    state->haveFirst = true;
    state->count = count;
  } else {
    if (index == 0 || !state->haveFirst || index > state->count) return;
    at = firstOffset + static_cast<int64_t>(index - 1) * step;
  }
  if (buffer->m_pData == nullptr || at + static_cast<int64_t>(bytes.size()) > buffer->m_lCount) return;
  std::memcpy(buffer->m_pData + at, bytes.data(), bytes.size());
}

}  // namespace

// ---- one directory ------------------------------------------------------------------------------

int16_t OrvZTiffExif::ReadIFD(OrvZTiffExifIFD* ifd, OrvZStorage* storage, bool bigEndian, int32_t headerPosition,
                              bool skipBadEntries, int32_t extraOffset, bool loadValues, int32_t maxEntries,
                              bool tolerantValues) {
  if (ifd == nullptr || storage == nullptr) return kFailed;
  ifd->m_lDirectoryOffset = storage->GetPosition() - headerPosition;
  ifd->m_lHeaderPosition = headerPosition;
  uint8_t countBytes[2];
  int32_t status = storage->ReadExact(countBytes, 2);
  if (status != 0) return Status(status);
  const int32_t count = Get16(countBytes, bigEndian);
  ifd->m_lEntryCountAsRead = count;
  if (count > maxEntries) return kFailed;
  ifd->RemoveAllTags();
  if (count == 0) return kOk;
  OrvZBufferINT8U entries;
  if (entries.Alloc(count * 12, true) == nullptr) return kFailed;
  status = storage->ReadExact(entries.m_pData, count * 12);
  if (status != 0) return Status(status);
  const int32_t entriesOffset = ifd->m_lDirectoryOffset + 2;
  for (int32_t i = 0; i < count; ++i) {
    if (Get16(entries.m_pData + 12 * i + 2, bigEndian) > TYPE_IFD) return kFailed;
  }
  // Sorted by id, equal ids in file order, then appended: the same order as inserting each by id,
  // without a quadratic walk over a long directory.
  std::vector<OrvZTiffExifTag> tags;
  tags.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    OrvZTiffExifTag tag;
    const int16_t decoded = DecodeIFDEntry(&tag, entries.m_pData + 12 * i, entriesOffset + 12 * i, bigEndian);
    if (decoded != kOk) {
      if (skipBadEntries) continue;
      return decoded;
    }
    tag.m_lEntryIndex = i;
    tags.push_back(tag);
  }
  std::stable_sort(tags.begin(), tags.end(),
                   [](const OrvZTiffExifTag& a, const OrvZTiffExifTag& b) { return a.m_usTagID < b.m_usTagID; });
  for (const OrvZTiffExifTag& tag : tags) {
    if (ifd->InsertTag(tag, -1) != kOk) return kFailed;
  }
  if (!loadValues) return kOk;
  const int32_t back = storage->GetPosition();
  OrvZBufferINT8U scratch;
  int16_t result = kOk;
  for (int32_t j = 0; j < ifd->GetTagCount(); ++j) {
    OrvZTiffExifTag* tag = ifd->GetTagPtr(j);
    if (tag == nullptr || tag->HasData() || tag->m_ulCount == 0 || ElementSize(tag->m_ulType) < 0) continue;
    if (ifd->m_skipList.GetCount() > 0) {
      bool skip = false;
      for (int32_t k = 0; k < ifd->m_skipList.GetCount() && !skip; ++k) {
        const uint16_t* id = ifd->m_skipList.GetAt(k);
        skip = id != nullptr && *id == tag->m_usTagID;
      }
      if (skip) continue;
    }
    const int64_t bytes = static_cast<int64_t>(ElementSize(tag->m_ulType)) * tag->m_ulCount;
    if (ifd->m_lValueSizeLimit != 2147483647 && bytes > ifd->m_lValueSizeLimit) continue;
    int16_t one = kOk;
    // A value that cannot lie in the storage is refused before anything is allocated for it, and
    // so is one beyond what the read may still load.
    if (bytes > 0x7FFFFFFF ||
        !InsideStorage(storage, static_cast<int64_t>(headerPosition) + extraOffset, tag->m_ulValueOffset, bytes) ||
        (m_llValueBudget >= 0 && bytes > m_llValueBudget)) {
      one = kFailed;
    } else {
      if (m_llValueBudget >= 0) m_llValueBudget -= bytes;
      one = SeekTo(storage, static_cast<int64_t>(headerPosition) + extraOffset, tag->m_ulValueOffset);
      if (one == kOk && scratch.m_lCount < bytes) {
        if (scratch.Alloc(static_cast<int32_t>(std::max<int64_t>(bytes, 4096)), true) == nullptr) one = kFailed;
      }
      if (one == kOk) one = Status(storage->ReadExact(scratch.m_pData, static_cast<int32_t>(bytes)));
      if (one == kOk) one = LoadTagValue(tag, scratch.m_pData, bigEndian);
    }
    result = one;
    if (one != kOk && !tolerantValues) break;
  }
  const int16_t seekBack = Status(storage->Seek(back, OrvZStorage::ORIGIN_START));
  return result != kOk ? result : seekBack;
}

// ---- the whole stream ---------------------------------------------------------------------------

int16_t OrvZTiffExif::ReadFile(const OrvZString& path) {
  OrvZStorageFile file(path);
  OrvZFile4html& access = file;
  int16_t status = Status(access.Open(1));
  if (status == kOk) {
    status = Read(&file);
    access.Close();
  }
  return status;
}

int16_t OrvZTiffExif::Read(OrvZStorage* storage) {
  if (storage == nullptr) return kFailed;
  // A sound file holds each value once: loading more than a few times its size means overlapping
  // values of a damaged or hostile file.
  m_llValueBudget = 8ll * storage->GetSize() + 65536;
  const int16_t status = ReadStream(storage);
  m_llValueBudget = -1;
  return status;
}

int16_t OrvZTiffExif::ReadStream(OrvZStorage* storage) {
  m_lJpegStart = m_lExifApp1Position = m_lExifApp1Length = m_lXmpApp1Position = m_lXmpApp1Length = -1;
  const int32_t p0 = storage->GetPosition();
  uint8_t soi[2];
  int16_t status = Status(storage->ReadExact(soi, 2));
  if (status != kOk) return status;

  bool parseTiff = true;
  if (soi[0] == 0xFF && soi[1] == 0xD8) {
    m_bSourceIsTiff = 0;
    m_lJpegStart = p0;
    int64_t exifHeader = -1;
    std::vector<IccChunk> icc;
    CameraChunks yy;
    CameraChunks cc;
    for (;;) {
      uint8_t marker[2];
      status = Status(storage->ReadExact(marker, 2));
      if (status != kOk) return status;
      if (marker[0] != 0xFF) return kFailed;
      // Fill bytes: any number of 0xFF may precede a marker.
      while (marker[1] == 0xFF) {
        status = Status(storage->ReadExact(marker + 1, 1));
        if (status != kOk) return status;
      }
      const uint8_t m = marker[1];
      if (m == 0x00) return kFailed;
      if (m == 0xD9 || m == 0xDA) break;
      if (m >= 0xD0 && m <= 0xD8) continue;
      const int32_t markerPosition = storage->GetPosition() - 2;
      uint8_t lengthBytes[2];
      status = Status(storage->ReadExact(lengthBytes, 2));
      if (status != kOk) return status;
      const int32_t length = Get16(lengthBytes, true);
      if (length < 2) return kFailed;
      const int32_t n = length - 2;
      const int32_t payload = storage->GetPosition();
      const int32_t segmentEnd = payload + n;
      const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
      if (sof) {
        if (n < 8) return kFailed;
        uint8_t frame[8];
        status = Status(storage->ReadExact(frame, 8));
        if (status != kOk) return status;
        m_lJpegFrameHeight = Get16(frame + 1, true);
        m_lJpegFrameWidth = Get16(frame + 3, true);
      } else if (m == 0xE1) {
        uint8_t head[6];
        const bool haveHead = n >= 6 && storage->ReadExact(head, 6) == 0;
        if (haveHead && std::memcmp(head, "Exif\0", 5) == 0) {
          if (exifHeader < 0) {
            exifHeader = storage->GetPosition();
            m_lExifApp1Position = markerPosition;
            m_lExifApp1Length = length + 2;
          }
        } else if (n > kXmpSignatureLength && InsideStorage(storage, payload, 0, n)) {
          OrvZBufferINT8U bytes;
          if (storage->Seek(payload, OrvZStorage::ORIGIN_START) == 0 && bytes.Alloc(n, true) != nullptr &&
              storage->ReadExact(bytes.m_pData, n) == 0 &&
              std::memcmp(bytes.m_pData, kXmpSignature, kXmpSignatureLength + 1) == 0) {
            const int32_t packet = n - kXmpSignatureLength - 1;
            if (m_xmpPacket.Alloc(packet, true) != nullptr || packet == 0) {
              if (packet > 0) std::memcpy(m_xmpPacket.m_pData, bytes.m_pData + kXmpSignatureLength + 1, packet);
              m_lXmpApp1Position = markerPosition;
              m_lXmpApp1Length = length + 2;
            }
          }
        }
      } else if (m == 0xE2) {
        uint8_t head[14];
        if (n >= 14 && storage->ReadExact(head, 14) == 0 && length > 16 &&
            InsideStorage(storage, storage->GetPosition(), 0, length - 16)) {
          head[11] = 0;
          const char* name = reinterpret_cast<const char*>(head);
          const bool isIcc = std::strcmp(name, "ICC_PROFILE") == 0;
          const bool isYY = std::strcmp(name, "ORVRAWCAMYY") == 0;
          const bool isCC = std::strcmp(name, "ORVRAWCAMCC") == 0;
          if (isIcc || isYY || isCC) {
            std::vector<uint8_t> bytes(static_cast<size_t>(length - 16));
            if (storage->ReadExact(bytes.data(), length - 16) == 0) {
              if (isIcc) {
                icc.push_back(IccChunk{head[12], std::move(bytes)});
              } else if (isYY) {
                PlaceCameraChunk(&m_cameraYYData, &yy, head[12], head[13], bytes, 52, 65465);
              } else {
                PlaceCameraChunk(&m_cameraCCData, &cc, head[12], head[13], bytes, 44, 65473);
              }
            }
          }
        }
      } else if (m == 0xE3 || m == 0xE7) {
        const uint8_t markerAndLength[4] = {marker[0], m, lengthBytes[0], lengthBytes[1]};
        if (m == 0xE3)
          ReadApp3(storage, markerAndLength);
        else
          ReadApp7(storage, markerAndLength);
      } else if (m == 0xED) {
        if (n > 14 && InsideStorage(storage, payload, 0, n)) {
          OrvZBufferINT8U bytes;
          if (bytes.Alloc(n, true) != nullptr && storage->ReadExact(bytes.m_pData, n) == 0 &&
              std::memcmp(bytes.m_pData, "Photoshop 3.0", 14) == 0) {
            OrvZPSImageResource resources;
            if (resources.Parse(bytes.m_pData + 14, n - 14) == 0) {
              OrvZIptcRecord* record = resources.GetIptcRecord();
              if (record != nullptr) {
                SetIptc(record);
                delete record;
              }
            }
          }
        }
      }
      status = Status(storage->Seek(segmentEnd, OrvZStorage::ORIGIN_START));
      if (status != kOk) return status;
      if (storage->GetPosition() != segmentEnd) return kFailed;
    }
    if (!icc.empty()) {
      std::vector<uint8_t> joined;
      if (JoinIccChunks(&icc, &joined) && !joined.empty()) {
        SetIccProfileBytes(joined.data(), static_cast<int32_t>(joined.size()));
      }
    }
    parseTiff = exifHeader >= 0;
    if (parseTiff) {
      m_lTiffHeaderPosition = static_cast<int32_t>(exifHeader);
      status = Status(storage->Seek(m_lTiffHeaderPosition, OrvZStorage::ORIGIN_START));
      if (status != kOk) return status;
    }
  } else {
    m_bSourceIsTiff = 1;
    m_lTiffHeaderPosition = p0;
    status = Status(storage->Seek(p0, OrvZStorage::ORIGIN_START));
    if (status != kOk) return status;
  }
  if (parseTiff) {
    status = ReadTiffBlock(storage);
    if (status != kOk) return status;
  }

  // Final steps.
  if (m_lFileKind == -1) m_lFileKind = m_bSourceIsTiff != 0 ? 100 : 101;
  if (m_bReadMakerNote != 0) ReadMakerNote(storage);
  double white = 255.0;
  if (m_bSourceIsTiff != 0) {
    OrvZTiffExifIFD* ifd0 = IFDAt(IFD_KIND_MAIN, 0);
    const OrvZTiffExifTag* maxSample = ifd0 != nullptr ? ifd0->FindTag(281) : nullptr;
    const OrvZTiffExifTag* refBW = ifd0 != nullptr ? ifd0->FindTag(532) : nullptr;
    int32_t v = 0;
    if (maxSample != nullptr && maxSample->m_ulType == TYPE_SHORT && maxSample->m_ulCount >= 1 &&
        maxSample->GetInt(&v, 0) == kOk) {
      white = v;
    } else if (refBW != nullptr && (refBW->m_ulType == TYPE_LONG || refBW->m_ulType == TYPE_IFD) &&
               refBW->m_ulCount >= 2 && refBW->HasData()) {
      uint32_t second = 0;
      std::memcpy(&second, refBW->m_value.m_pData + 4, 4);
      white = second;
    } else {
      const OrvZTiffExifTag* bits = ifd0 != nullptr ? ifd0->FindTag(258) : nullptr;
      if (bits != nullptr && bits->GetInt(&v, 0) == kOk && v >= 1 && v <= 32)
        white = static_cast<double>((1ull << v) - 1);
    }
  }
  m_colorProfile.SetToneResponse(2.2, white, nullptr, 100.0, 1.0, 1.0, 1.0);
  return kOk;
}

// ---- the TIFF block -----------------------------------------------------------------------------

int16_t OrvZTiffExif::ReadMainChain(OrvZStorage* storage, uint32_t first, bool stopAtJpegMarker) {
  const bool big = m_bBigEndian != 0;
  std::vector<uint32_t> visited;
  uint32_t o = first;
  while (o != 0) {
    // A directory already read ends the chain: a cycle through any number of IFDs stops here.
    if (std::find(visited.begin(), visited.end(), o) != visited.end()) break;
    if (static_cast<int32_t>(visited.size()) >= kMaxChainIFDs) break;
    visited.push_back(o);
    int16_t status = SeekTo(storage, m_lTiffHeaderPosition, o);
    if (status != kOk) return status;
    OrvZTiffExifIFD ifd;
    PrepareIFD(&ifd, m_lIFDCount, IFD_KIND_MAIN);
    status = ReadIFD(&ifd, storage, big, m_lTiffHeaderPosition, true, 0, true, 2147483647, false);
    if (status != kOk) return status;
    status = InsertIFD(ifd, m_lIFDCount);
    if (status != kOk) return status;
    uint8_t next[4];
    if (storage->ReadExact(next, 4) != 0) break;
    const uint32_t t = Get32(next, big);
    if (t == o || (stopAtJpegMarker && t == 0xFFD8FFDBu)) break;
    o = t;
  }
  return kOk;
}

int16_t OrvZTiffExif::ReadDirectoryInto(int32_t kind, OrvZStorage* storage, int64_t offset) {
  int16_t status = SeekTo(storage, m_lTiffHeaderPosition, offset);
  if (status != kOk) return status;
  OrvZTiffExifIFD ifd;
  IFDList l = ListOf(kind);
  PrepareIFD(&ifd, *l.count, kind);
  status = ReadIFD(&ifd, storage, m_bBigEndian != 0, m_lTiffHeaderPosition, true, 0, true, 2147483647, false);
  if (status != kOk) return status;
  return ListInsertIFD(kind, ifd, *l.count);
}

int16_t OrvZTiffExif::ReadTiffBlock(OrvZStorage* storage) {
  uint8_t header[8];
  int16_t status = Status(storage->ReadExact(header, 8));
  if (status != kOk) return status;
  if (header[0] == 'I' && header[1] == 'I') {
    m_bBigEndian = 0;
  } else if (header[0] == 'M' && header[1] == 'M') {
    m_bBigEndian = 1;
  } else {
    return kFailed;
  }
  const bool big = m_bBigEndian != 0;
  m_usHeaderVersion = Get16(header + 2, big);
  RemoveAllIFDs();
  status = ReadMainChain(storage, Get32(header + 4, big), true);
  if (status != kOk) return status;

  // Exif directories.
  RemoveAllExifIFDs();
  m_bHasExifIFD = 0;
  for (int32_t i = 0; i < m_lIFDCount; ++i) {
    OrvZTiffExifIFD* main = IFDAt(IFD_KIND_MAIN, i);
    const OrvZTiffExifTag* pointer = main->FindTag(34665);
    if (pointer == nullptr) {
      OrvZTiffExifIFD synthesised;
      for (uint16_t id : kExifTagIds) {
        const OrvZTiffExifTag* t = main->FindTag(id);
        if (t != nullptr) synthesised.InsertTag(*t, -2);
      }
      if (synthesised.GetTagCount() > 0) {
        status = InsertExifIFD(synthesised, m_lExifIFDCount);
        if (status != kOk) return status;
      }
      continue;
    }
    if ((pointer->m_ulType != TYPE_LONG && pointer->m_ulType != TYPE_IFD) || !pointer->HasData()) continue;
    uint32_t offset = 0;
    std::memcpy(&offset, pointer->m_value.m_pData, 4);
    status = ReadDirectoryInto(IFD_KIND_EXIF, storage, offset);
    if (status != kOk) return status;
    m_bHasExifIFD = 1;
  }

  // Interoperability directories.
  RemoveAllInteropIFDs();
  if (m_bReadInteropIFDs != 0) {
    for (int32_t i = 0; i < m_lExifIFDCount; ++i) {
      const OrvZTiffExifTag* pointer = IFDAt(IFD_KIND_EXIF, i)->FindTag(40965);
      if (pointer == nullptr || (pointer->m_ulType != TYPE_LONG && pointer->m_ulType != TYPE_IFD) ||
          !pointer->HasData() || pointer->m_ulCount == 0) {
        continue;
      }
      uint32_t offset = pointer->m_ulValueOffset;
      if (pointer->m_ulCount == 1) std::memcpy(&offset, pointer->m_value.m_pData, 4);
      status = ReadDirectoryInto(IFD_KIND_INTEROP, storage, offset);
      if (status != kOk) return status;
    }
  }

  // SubIFDs.
  RemoveAllSubIFDs();
  if (m_bReadSubIFDs != 0) {
    for (int32_t i = 0; i < m_lIFDCount; ++i) {
      const OrvZTiffExifTag* pointer = IFDAt(IFD_KIND_MAIN, i)->FindTag(330);
      if (pointer == nullptr || (pointer->m_ulType != TYPE_LONG && pointer->m_ulType != TYPE_IFD) ||
          !pointer->HasData()) {
        continue;
      }
      for (uint32_t k = 0; k < pointer->m_ulCount && m_lSubIFDCount < kMaxSubIFDs; ++k) {
        uint32_t offset = 0;
        std::memcpy(&offset, pointer->m_value.m_pData + 4 * k, 4);
        status = ReadDirectoryInto(IFD_KIND_SUBIFD, storage, offset);
        if (status != kOk) return status;
      }
    }
  }

  // GPS directories: one that cannot be read is left out and the rest of the metadata stays.
  RemoveAllGPSIFDs();
  for (int32_t i = 0; i < m_lIFDCount; ++i) {
    int32_t offset = 0;
    if (GetTagInt(&offset, i, 34853) != kOk) continue;
    ReadDirectoryInto(IFD_KIND_GPS, storage, static_cast<uint32_t>(offset));
  }

  // Thumbnail, on the owner's request.
  if (m_bHasThumbnail != 0 && m_lIFDCount >= 2) {
    status = ReadThumbnail(storage);
    if (status != kOk) return status;
  }

  // IPTC and ICC from tags, for a TIFF source.
  if (m_bSourceIsTiff != 0) {
    OrvZTiffExifIFD* ifd0 = IFDAt(IFD_KIND_MAIN, 0);
    const OrvZTiffExifTag* iptc = ifd0 != nullptr ? ifd0->FindTag(33723) : nullptr;
    if (iptc == nullptr) {
      SetIptc(nullptr);
    } else {
      OrvZIptcRecord record;
      if (iptc->m_ulType == TYPE_BYTE || iptc->m_ulType == TYPE_UNDEFINED) {
        m_bIptcAsLong = 0;
        if (iptc->HasData()) record.Parse(iptc->m_value.m_pData, iptc->m_value.m_lCount);
      } else if (iptc->m_ulType == TYPE_LONG) {
        m_bIptcAsLong = 1;
        // The value is held raw: the file's bytes in order are the record.
        if (iptc->HasData()) record.Parse(iptc->m_value.m_pData, iptc->m_value.m_lCount);
      } else {
        return kFailed;
      }
      SetIptc(&record);
    }
    const OrvZTiffExifTag* profile = ifd0 != nullptr ? ifd0->FindTag(34675) : nullptr;
    if (profile != nullptr) {
      if (profile->m_ulType == TYPE_UNDEFINED && profile->HasData()) {
        SetIccProfileBytes(profile->m_value.m_pData, profile->m_value.m_lCount);
      } else {
        SetIccProfileBytes(nullptr, 0);
      }
    }
  }
  return kOk;
}

int16_t OrvZTiffExif::ReadThumbnail(OrvZStorage* storage) {
  OrvZTiffExifIFD* ifd1 = IFDAt(IFD_KIND_MAIN, 1);
  int32_t compression = -1;
  if (GetTagInt(&compression, 1, 259) != kOk) return kOk;
  if (compression == 6) {
    const int32_t offset = ifd1->GetJPEGInterchangeFormat();
    const int32_t length = ifd1->GetJPEGInterchangeFormatLength();
    if (offset <= 0 || length <= 0) return kOk;
    int16_t status = InsideStorage(storage, m_lTiffHeaderPosition, offset, length) ? kOk : kFailed;
    if (status == kOk && m_thumbnail.Alloc(length, true) == nullptr) status = kFailed;
    if (status == kOk) status = SeekTo(storage, m_lTiffHeaderPosition, offset);
    if (status == kOk) status = Status(storage->ReadExact(m_thumbnail.m_pData, length));
    if (status != kOk) {
      m_thumbnail.Alloc(0, true);
      return status;
    }
    m_bThumbnailIsJpeg = 1;
    return kOk;
  }
  if (compression != 1) return kOk;
  const int32_t w = ifd1->GetImageWidth();
  const int32_t h = ifd1->GetImageLength();
  int32_t bits = 0;
  int32_t samples = 0;
  OrvZBufferINT32U offsets;
  const int32_t r = ifd1->GetRowsPerStrip();
  if (w <= 0 || h <= 0 || GetTagInt(&bits, 1, 258) != kOk || bits != 8 || ifd1->GetStripOffsets(&offsets) != kOk ||
      r <= 0 || GetTagInt(&samples, 1, 277) != kOk || samples != 3) {
    return kOk;
  }
  const int64_t row = (24ll * w + 7) / 8;
  const int64_t total = row * h;
  int16_t status = total <= storage->GetSize() ? kOk : kFailed;
  if (status == kOk && m_thumbnail.Alloc(static_cast<int32_t>(total), true) == nullptr) status = kFailed;
  for (int32_t y = 0; y < h && status == kOk; ++y) {
    const int32_t strip = y / r;
    if (strip >= offsets.m_lCount) {
      status = kFailed;
      break;
    }
    const int64_t at = static_cast<int64_t>(offsets.m_pData[strip]) + 3ll * w * (y % r);
    status = SeekTo(storage, m_lTiffHeaderPosition, at);
    if (status == kOk)
      status = Status(storage->ReadExact(m_thumbnail.m_pData + row * y, static_cast<int32_t>(3ll * w)));
  }
  if (status != kOk) {
    m_thumbnail.Alloc(0, true);
    return status;
  }
  m_lThumbnailWidth = w;
  m_lThumbnailHeight = h;
  m_bThumbnailIsJpeg = 0;
  return kOk;
}

// ---- the bare chain -----------------------------------------------------------------------------

int16_t OrvZTiffExif::ReadIFDChain(OrvZStorage* storage, int32_t byteOrderFallback, bool readExif) {
  if (storage == nullptr) return kFailed;
  m_llValueBudget = 8ll * storage->GetSize() + 65536;
  struct ClearBudget {
    int64_t* budget;
    ~ClearBudget() { *budget = -1; }
  } clear{&m_llValueBudget};
  uint8_t header[8];
  int16_t status = Status(storage->ReadExact(header, 8));
  if (status != kOk) return status;
  bool big = false;
  if (header[0] == 'I' && header[1] == 'I') {
    big = false;
  } else if (header[0] == 'M' && header[1] == 'M') {
    big = true;
  } else if (byteOrderFallback == 0 || byteOrderFallback == 1) {
    big = byteOrderFallback == 1;
  } else {
    return kFailed;
  }
  m_bBigEndian = big ? 1 : 0;
  m_usHeaderVersion = Get16(header + 2, big);
  RemoveAllIFDs();
  status = ReadMainChain(storage, Get32(header + 4, big), false);
  if (status != kOk || !readExif) return status;
  RemoveAllExifIFDs();
  for (int32_t i = 0; i < m_lIFDCount; ++i) {
    const OrvZTiffExifTag* pointer = IFDAt(IFD_KIND_MAIN, i)->FindTag(34665);
    if (pointer == nullptr || !pointer->HasData() ||
        (pointer->m_ulType != TYPE_LONG && pointer->m_ulType != TYPE_IFD)) {
      continue;
    }
    uint32_t offset = 0;
    std::memcpy(&offset, pointer->m_value.m_pData, 4);
    status = ReadDirectoryInto(IFD_KIND_EXIF, storage, offset);
    if (status != kOk) return status;
  }
  return kOk;
}
