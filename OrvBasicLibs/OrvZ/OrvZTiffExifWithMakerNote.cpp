#include "OrvBasicLibs/OrvZ/OrvZTiffExifWithMakerNote.h"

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
  if (BuildMakerNoteTag(&tag) != kOk) {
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

int16_t OrvZTiffExifWithMakerNote::BuildMakerNoteBytes(OrvZBufferINT8U*) { return kFailed; }
int32_t OrvZTiffExifWithMakerNote::GetMakerNoteBase() { return m_lTiffHeaderPosition; }
int16_t OrvZTiffExifWithMakerNote::BuildMakerNoteTag(OrvZTiffExifTag*) { return kFailed; }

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
int16_t OrvZTiffExifWithMakerNote::ReadMakerNoteIFD(OrvZStorage*) { return kFailed; }
