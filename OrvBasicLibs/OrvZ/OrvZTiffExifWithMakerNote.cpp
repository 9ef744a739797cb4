#include "OrvBasicLibs/OrvZ/OrvZTiffExifWithMakerNote.h"

#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"

#include <cstring>

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);

}  // namespace

OrvZTiffExifWithMakerNote::OrvZTiffExifWithMakerNote() { m_bReadMakerNote = 0; }

OrvZTiffExifWithMakerNote::OrvZTiffExifWithMakerNote(const OrvZTiffExif& document) : OrvZTiffExif(document) {
  m_bReadMakerNote = 0;
  m_bMakerNoteBigEndian = const_cast<OrvZTiffExif&>(document).IsBigEndian() ? 1 : 0;
}

OrvZTiffExifWithMakerNote::OrvZTiffExifWithMakerNote(const OrvZTiffExifWithMakerNote& other)
    : OrvZTiffExif(other),
      m_lMakerNoteBase(other.m_lMakerNoteBase),
      m_makerNoteIFD(other.m_makerNoteIFD),
      m_bMakerNoteBigEndian(other.m_bMakerNoteBigEndian),
      m_bSkipMakerNote(other.m_bSkipMakerNote),
      m_pMakerNoteTagNameTable(other.m_pMakerNoteTagNameTable) {}

OrvZTiffExifWithMakerNote::~OrvZTiffExifWithMakerNote() { m_makerNoteIFD.RemoveAllTags(); }

int32_t OrvZTiffExifWithMakerNote::GetClassCode() { return 10; }

int16_t OrvZTiffExifWithMakerNote::Read(OrvZStorage* storage) {
  const int16_t status = OrvZTiffExif::Read(storage);
  if (status == kOk && m_bSkipMakerNote == 0) ReadMakerNote(storage);
  return status;
}

int32_t OrvZTiffExifWithMakerNote::LayoutForWrite() {
  OrvZTiffExifTag tag;
  if (BuildMakerNoteTag(&tag, 0) != kOk) {
    RemoveExifTag(0, 37500);
    return OrvZTiffExif::LayoutForWrite();
  }
  if (SetExifTag(tag, 0) != kOk) return -1;
  return OrvZTiffExif::LayoutForWrite();
}

int32_t OrvZTiffExifWithMakerNote::GetColorSpaceCode() {
  const int32_t code = OrvZTiffExif::GetColorSpaceCode();
  return code == -1 ? 2 : code;
}

int16_t OrvZTiffExifWithMakerNote::ReduceToBaseStructure() {
  const int16_t status = OrvZTiffExif::ReduceToBaseStructure();
  if (status == kOk) m_makerNoteIFD.RemoveAllTags();
  return status;
}

int16_t OrvZTiffExifWithMakerNote::BuildMakerNoteBytes(OrvZBufferINT8U* out, int32_t correction) {
  if (out == nullptr) return kFailed;
  const int32_t h = GetMakerNoteIFDOffset();
  OrvZStorageMemoryWrite memoryStream;
  OrvZStorageMemoryWrite* memory = &memoryStream;
  memory->SetFirstAllocSize(65536);
  int16_t status = WriteIFD(&m_makerNoteIFD, memory, m_bMakerNoteBigEndian != 0, correction - h, true, 0);
  const int32_t n = memory->GetSize();
  OrvZBufferINT8U directory;
  if (status == kOk && n < 1) status = kFailed;
  if (status == kOk && directory.Alloc(n, true) == nullptr) status = kFailed;
  if (status == kOk &&
      (memory->Seek(0, OrvZStorage::ORIGIN_START) != 0 || memory->ReadExact(directory.m_pData, n) != 0)) {
    status = kFailed;
  }
  if (status != kOk) return status;
  const int32_t header = GetMakerNoteIFDOffset();
  if (header < 0 || out->Alloc(header + n, true) == nullptr) return kFailed;
  if (header > 0) {
    // The header is written by the maker class into a storage over the first h bytes.
    OrvZStorageMemoryWrite headStream;
    OrvZStorageMemoryWrite* head = &headStream;
    status = WriteMakerNoteHeader(head);
    if (status == kOk && (head->GetSize() < header || head->Seek(0, OrvZStorage::ORIGIN_START) != 0 ||
                          head->ReadExact(out->m_pData, header) != 0)) {
      status = kFailed;
    }
    if (status != kOk) return status;
  }
  std::memcpy(out->m_pData + header, directory.m_pData, static_cast<size_t>(n));
  return kOk;
}

int32_t OrvZTiffExifWithMakerNote::GetMakerNoteBase(int32_t headerPosition, int32_t) { return headerPosition; }

int16_t OrvZTiffExifWithMakerNote::BuildMakerNoteTag(OrvZTiffExifTag* out, int32_t correction) {
  if (out == nullptr) return kFailed;
  OrvZBufferINT8U bytes;
  const int16_t status = BuildMakerNoteBytes(&bytes, correction);
  if (status != kOk) return status;
  if (bytes.m_pData == nullptr || bytes.m_lCount <= 0) return kFailed;
  return out->SetUndefined(37500, bytes.m_pData, static_cast<uint32_t>(bytes.m_lCount));
}

int16_t OrvZTiffExifWithMakerNote::Write(OrvZStorage* storage) {
  if (storage == nullptr) return kFailed;
  const int32_t p0 = storage->GetPosition();
  if (p0 < 0) return kFailed;
  m_bMakerNoteBigEndian = m_bBigEndian;
  OrvZTiffExifTag tag;
  if (BuildMakerNoteTag(&tag, 0) != kOk) {
    RemoveExifTag(0, 37500);
    return OrvZTiffExif::Write(storage);
  }
  int16_t status = SetExifTag(tag, 0);
  if (status == kOk) status = OrvZTiffExif::Write(storage);
  if (status != kOk) return status;
  OrvZTiffExifTag written;
  status = GetExifTag(&written, 0, 37500, nullptr);
  if (status != kOk) return status;
  const int32_t p = static_cast<int32_t>(written.m_ulValueOffset);
  m_lMakerNoteBase = GetMakerNoteBase(m_lTiffHeaderPosition, p);
  status = BuildMakerNoteTag(&tag, m_lMakerNoteBase - p);
  if (status == kOk) status = static_cast<int16_t>(storage->Seek(p0, OrvZStorage::ORIGIN_START));
  if (status == kOk) status = SetExifTag(tag, 0);
  if (status == kOk) status = OrvZTiffExif::Write(storage);
  return status;
}

int16_t OrvZTiffExifWithMakerNote::ReadMakerNote(OrvZStorage* storage) {
  if (storage == nullptr) return kFailed;
  m_bMakerNoteBigEndian = m_bBigEndian;
  int16_t last = kFailed;
  for (int32_t i = 0; i < m_lExifIFDCount; ++i) {
    OrvZTiffExifTag* note = IFDAt(IFD_KIND_EXIF, i)->FindTag(37500);
    if (note == nullptr || note->m_ulType != TYPE_UNDEFINED || !note->HasData()) continue;
    const int32_t e = FindMakerNoteIFD(note->m_value.m_pData, note->m_value.m_lCount);
    if (e == 2147483647) return kFailed;
    if (e < 0) continue;
    const int64_t at = static_cast<int64_t>(m_lTiffHeaderPosition) + note->m_ulValueOffset + e;
    if (at > 0x7FFFFFFF) return kFailed;
    last = static_cast<int16_t>(storage->Seek(static_cast<int32_t>(at), OrvZStorage::ORIGIN_START));
    if (last != kOk) return last;
    m_lMakerNoteBase = GetMakerNoteBase(m_lTiffHeaderPosition, static_cast<int32_t>(note->m_ulValueOffset));
    m_bMakerNoteBigEndian = GetMakerNoteByteOrder() ? 1 : 0;
    PrepareIFD(&m_makerNoteIFD, 0, IFD_KIND_MAKERNOTE);
    return ReadIFD(&m_makerNoteIFD, storage, m_bMakerNoteBigEndian != 0, m_lMakerNoteBase, true, 0, true, 2147483647,
                   false);
  }
  m_makerNoteIFD.RemoveAllTags();
  return last;
}

int16_t OrvZTiffExifWithMakerNote::CopyMakerNote(const OrvZTiffExifWithMakerNote& other) {
  if (this == &other) return kOk;
  const int16_t status = Copy(other);
  m_makerNoteIFD = other.m_makerNoteIFD;
  m_lMakerNoteBase = other.m_lMakerNoteBase;
  m_bMakerNoteBigEndian = other.m_bMakerNoteBigEndian;
  m_bSkipMakerNote = other.m_bSkipMakerNote;
  m_pMakerNoteTagNameTable = other.m_pMakerNoteTagNameTable;
  return status;
}

bool OrvZTiffExifWithMakerNote::GetMakerNoteByteOrder() { return m_bMakerNoteBigEndian != 0; }
int32_t OrvZTiffExifWithMakerNote::GetMakerNoteTagCount() { return m_makerNoteIFD.GetTagCount(); }
int16_t OrvZTiffExifWithMakerNote::GetMakerNoteTagAt(OrvZTiffExifTag* out, int32_t j) {
  return m_makerNoteIFD.GetTagAt(out, j);
}
int16_t OrvZTiffExifWithMakerNote::GetMakerNoteTag(OrvZTiffExifTag* out, uint16_t id) {
  return m_makerNoteIFD.GetTag(out, id, nullptr);
}

int16_t OrvZTiffExifWithMakerNote::GetMakerNoteTagInt(int32_t* out, int32_t directory, uint16_t id) {
  if (directory != 0) return -1;
  const OrvZTiffExifTag* tag = m_makerNoteIFD.FindTag(id);
  if (tag == nullptr) return kFailed;
  if (!tag->HasData() || tag->m_ulCount == 0 || tag->m_ulType < 1 || tag->m_ulType > 12) return kFailed;
  int32_t value = 0;
  if (tag->GetInt(&value, 0) != kOk) return kFailed;
  if (out != nullptr) *out = value;
  return kOk;
}

int16_t OrvZTiffExifWithMakerNote::SetMakerNoteTag(const OrvZTiffExifTag& tag, int32_t directory) {
  if (directory != 0) return -1;
  return m_makerNoteIFD.SetTag(tag);
}

int16_t OrvZTiffExifWithMakerNote::RemoveMakerNoteTag(int32_t directory, uint16_t id) {
  if (directory != 0) return -1;
  return m_makerNoteIFD.RemoveTag(id);
}

int16_t OrvZTiffExifWithMakerNote::RemoveAllMakerNoteTags() {
  m_makerNoteIFD.RemoveAllTags();
  return kOk;
}

void OrvZTiffExifWithMakerNote::SetMakerNoteTagNameTable(const _ORVZTIFFEXIF_TAGNAME* table) {
  m_pMakerNoteTagNameTable = table;
}
const _ORVZTIFFEXIF_TAGNAME* OrvZTiffExifWithMakerNote::GetMakerNoteTagNameTable() { return m_pMakerNoteTagNameTable; }
int16_t OrvZTiffExifWithMakerNote::ReadMakerNoteIFD(OrvZStorage* storage, bool bigEndian, int32_t base,
                                                    bool skipBadEntries, int32_t extraOffset, bool loadValues) {
  if (storage == nullptr) return kFailed;
  // Read into a scratch directory so that a failure leaves the maker-note state as it was.
  OrvZTiffExifIFD ifd;
  const int16_t status =
      ReadIFD(&ifd, storage, bigEndian, base, skipBadEntries, extraOffset, loadValues, 2147483647, false);
  if (status != kOk) return status;
  m_makerNoteIFD = ifd;
  m_bSkipMakerNote = 1;
  m_lMakerNoteBase = base;
  m_bMakerNoteBigEndian = bigEndian ? 1 : 0;
  return kOk;
}
