// The system's own maker note "ORVMAKERNOTE000": a TIFF-like maker note that the engine writes into
// the Exif data of every file it develops, carrying the develop parameters of the image (tag 256),
// the maker-note version (tag 1) and the 64-bit cache key of the parameters (tag 258). The engine
// recognises files that it wrote itself by it.
//
// Layout (numbers in the byte order that bytes 16-17 name): the signature and a zero byte (16
// bytes), "II" or "MM", the check value 0x1234, the offset of the directory counted from byte 16
// (written as 8), and at byte 24 the directory, whose value offsets count from byte 16 as well.
// The header check is exact and case-sensitive, so a damaged or foreign note is never read as ours.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZTiffExifWithMakerNote.h"

#include <cstdint>

class OrvZCacheManKey;

class OrvZTiffExifORV : public OrvZTiffExifWithMakerNote {
 public:
  static constexpr int32_t CLASS_CODE = 300;
  static constexpr int32_t HEADER_LENGTH = 24;
  static constexpr uint16_t TAG_VERSION = 1;
  static constexpr uint16_t TAG_DEVELOP_DATA = 256;
  static constexpr uint16_t TAG_CACHE_KEY = 258;
  // The engine stores the develop parameters only when they take at most this many bytes.
  static constexpr int32_t MAX_DEVELOP_DATA = 40960;

  OrvZTiffExifORV();
  explicit OrvZTiffExifORV(const OrvZTiffExif& document);
  OrvZTiffExifORV(const OrvZTiffExifORV& other);
  ~OrvZTiffExifORV() override;

  OrvZTiffExif* Clone() const override;
  int32_t GetClassCode() override;
  // The directory offset within the maker note (header check as CheckOrvMakerNoteHeader); stores
  // the byte order, and the offset when it is positive.
  int32_t FindMakerNoteIFD(const uint8_t* bytes, int32_t length) override;
  int32_t GetMakerNoteIFDOffset() override;
  // The 24 header bytes in the maker-note byte order.
  int16_t WriteMakerNoteHeader(OrvZStorage* storage) override;
  int32_t GetMakerNoteBase(int32_t headerPosition, int32_t valueOffset) override;
  // None restores the own tag-name table.
  void SetMakerNoteTagNameTable(const _ORVZTIFFEXIF_TAGNAME* table) override;

  int16_t CopyFrom(const OrvZTiffExifORV& other);
  // Tag 1 as a decimal number; -1 when missing, not 4 bytes or no number.
  int32_t GetVersion();
  int16_t SetVersion(int32_t version);
  int16_t GetDevelopData(OrvZBufferINT8U* out);
  int16_t SetDevelopData(const uint8_t* bytes, int32_t length);
  int16_t SetCacheKey(const OrvZCacheManKey& key);
  int16_t SetCacheKey(uint64_t key);

  static const _ORVZTIFFEXIF_TAGNAME* GetOwnTagNameTable();

  int32_t m_lMakerNoteIFDOffset = HEADER_LENGTH;
};

// The header check of the own maker note: the directory offset within the bytes (offset field +
// 16) and, when asked, the byte order (true for "MM"); -1 when the bytes are not an own maker note.
int32_t CheckOrvMakerNoteHeader(const uint8_t* bytes, int32_t length, bool* bigEndian);

// The names by which the develop-parameter files write their local version.
struct OrvZTiffExifLocalVersionName {
  const char* name;
  int32_t value;
};
// The process-wide table of local-version names and its entry count.
const OrvZTiffExifLocalVersionName* GetLocalVersionNames(int32_t* count);
