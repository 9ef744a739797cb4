// The document of a file whose camera maker note is understood: the base of every maker reader.
// It adds the maker-note directory, the storage position its offsets count from, its byte order
// and the maker-note tag-name table, and reads its own maker note instead of choosing a maker-note
// document (so the read-maker-note flag of the base starts at 0).
//
// The first three operations it adds are the maker's own (locating the maker-note directory,
// its offset when written, the header written before it) and have no default.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"

#include <cstdint>

class OrvZTiffExifWithMakerNote : public OrvZTiffExif {
 public:
  OrvZTiffExifWithMakerNote();
  // A copy of the document with an empty maker-note state; the maker-note byte order is the
  // document's byte order.
  explicit OrvZTiffExifWithMakerNote(const OrvZTiffExif& document);
  OrvZTiffExifWithMakerNote(const OrvZTiffExifWithMakerNote& other);
  ~OrvZTiffExifWithMakerNote() override;

  // ---- replaced operations of the document ----
  int32_t GetClassCode() override;
  int16_t Read(OrvZStorage* storage) override;
  // Two passes: the maker note's own offsets depend on where the first pass placed it.
  int16_t Write(OrvZStorage* storage) override;
  // Reads the maker-note directory that FindMakerNoteIFD locates in tag 37500 of an Exif IFD.
  int16_t ReadMakerNote(OrvZStorage* storage) override;
  int32_t LayoutForWrite() override;
  int32_t GetColorSpaceCode() override;
  // The larger of the document's end and the maker-note directory's end (shifted by its base).
  int16_t GetTiffDataEnd(int32_t* end) override;
  int16_t ReduceToBaseStructure() override;

  // ===== The operations it adds, in their fixed order =====
  // Offset of the maker-note directory inside the maker-note bytes; negative when the bytes are
  // not this maker's maker note.
  virtual int32_t FindMakerNoteIFD(const uint8_t* bytes, int32_t length) = 0;
  virtual int32_t GetMakerNoteIFDOffset() = 0;
  virtual int16_t WriteMakerNoteHeader(OrvZStorage* storage) = 0;
  // Header followed by the maker-note directory; its value offsets are shifted by `correction`.
  virtual int16_t BuildMakerNoteBytes(OrvZBufferINT8U* out, int32_t correction);
  // The storage position the maker note's offsets count from; here the TIFF header's.
  virtual int32_t GetMakerNoteBase(int32_t headerPosition, int32_t valueOffset);
  // Tag 37500 (UNDEFINED) of the maker note as written; non-zero when there is none.
  virtual int16_t BuildMakerNoteTag(OrvZTiffExifTag* out, int32_t correction);
  virtual int16_t CopyMakerNote(const OrvZTiffExifWithMakerNote& other);
  virtual bool GetMakerNoteByteOrder();
  virtual int32_t GetMakerNoteTagCount();
  virtual int16_t GetMakerNoteTagAt(OrvZTiffExifTag* out, int32_t j);
  virtual int16_t GetMakerNoteTag(OrvZTiffExifTag* out, uint16_t id);
  // `directory` must be 0 (there is one maker-note directory); any other value answers -1.
  virtual int16_t GetMakerNoteTagInt(int32_t* out, int32_t directory, uint16_t id);
  virtual int16_t SetMakerNoteTag(const OrvZTiffExifTag& tag, int32_t directory);
  virtual int16_t RemoveMakerNoteTag(int32_t directory, uint16_t id);
  virtual int16_t RemoveAllMakerNoteTags();
  virtual void SetMakerNoteTagNameTable(const _ORVZTIFFEXIF_TAGNAME* table);
  virtual const _ORVZTIFFEXIF_TAGNAME* GetMakerNoteTagNameTable();
  // Reads the maker-note directory at the storage's position; on success records how (and sets
  // the skip flag so that Read does not read it again); a failure changes nothing else.
  virtual int16_t ReadMakerNoteIFD(OrvZStorage* storage, bool bigEndian, int32_t base, bool skipBadEntries,
                                   int32_t extraOffset, bool loadValues);

  int32_t m_lMakerNoteBase = 0;
  OrvZTiffExifIFD m_makerNoteIFD;
  uint8_t m_bMakerNoteBigEndian = 1;
  uint8_t m_bSkipMakerNote = 0;
  const _ORVZTIFFEXIF_TAGNAME* m_pMakerNoteTagNameTable = nullptr;
};
