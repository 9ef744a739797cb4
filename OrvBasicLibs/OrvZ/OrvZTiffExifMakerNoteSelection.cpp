// Choosing the maker-note reader of a freshly read plain document: the system's own maker note is
// recognised by its signature, every other one by the camera make; the chosen class checks the
// maker-note bytes, says where its offsets count from and reads the maker-note directory. A make
// that no registered class reads leaves the plain document as it is.
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifMakerNoteRegistry.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifORV.h"

#include <new>
#include <strings.h>

namespace {

constexpr int16_t kOk = 0;
constexpr int16_t kNoReader = -1;

}  // namespace

int16_t OrvZTiffExif::CreateMakerNoteReader(OrvZStorage* storage, OrvZObjContainer<OrvZTiffExif>* holder) {
  if (storage == nullptr || holder == nullptr) return kNoReader;
  OrvZString make;
  if (GetMake(&make, 0) != kOk) return kNoReader;
  OrvZTiffExifTag note;
  if (GetExifTag(&note, 0, 37500, nullptr) != kOk || !note.HasData()) return kNoReader;
  const uint8_t* bytes = note.m_value.m_pData;
  const int32_t length = note.m_value.m_lCount;

  OrvZTiffExifWithMakerNote* reader = nullptr;
  if (length >= 13 && strncasecmp(reinterpret_cast<const char*>(bytes), "ORVMAKERNOTE", 12) == 0) {
    reader = new (std::nothrow) OrvZTiffExifORV(*this);
  } else {
    const int32_t classCode = OrvZTiffExifMakerNoteRegistry::ClassForMake(make.GetString());
    if (classCode < 0) return kNoReader;
    reader = OrvZTiffExifMakerNoteRegistry::Create(classCode, *this);
  }
  if (reader == nullptr) return kNoReader;
  // The reader is owned by this container from here on; it goes with it unless handed over.
  OrvZObjContainer<OrvZTiffExif> owner;
  owner.SetContents(reader, 0);

  const int32_t w = reader->FindMakerNoteIFD(bytes, length);
  if (w < 0) return kNoReader;
  // Asked after the check: a maker note that names its own byte order (as the own one does) may
  // differ from the document's, and reading it in the document's order would garble it.
  const bool bigEndian = reader->GetMakerNoteByteOrder();
  const int32_t v = static_cast<int32_t>(note.m_ulValueOffset);
  const int32_t base = reader->GetMakerNoteBase(m_lTiffHeaderPosition, v);
  const int64_t at = static_cast<int64_t>(m_lTiffHeaderPosition) + note.m_ulValueOffset + w;
  if (at < 0 || at > 0x7FFFFFFF) return kNoReader;
  if (storage->Seek(static_cast<int32_t>(at), OrvZStorage::ORIGIN_START) != 0) return kNoReader;
  const int16_t status = reader->ReadMakerNoteIFD(storage, bigEndian, base, true, 0, true);
  if (status != kOk) return status;
  holder->Assign(owner);
  return kOk;
}

int16_t OrvZTiffExif::ReadMakerNote(OrvZStorage* storage) {
  if (GetClassCode() != 0 || (m_lFileKind != 100 && m_lFileKind != 101)) return kOk;
  OrvZObjContainer<OrvZTiffExif> holder;
  if (CreateMakerNoteReader(storage, &holder) == kOk) SetMakerNoteHolder(holder);
  return kOk;
}
