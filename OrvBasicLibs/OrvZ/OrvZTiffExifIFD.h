// One image file directory of a TIFF/Exif document: its tags kept sorted by id, where it was read
// from, the tags whose values the reader skips, and the image bytes of its strips.
//
// The tag count is a field of its own (the file format's 16-bit count) and is kept equal to the
// list's length by every operation here. The image-structure getters read this directory alone,
// so readers of camera files can use a directory copied out of a document without the document.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferTypes.h"
#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifTag.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifTypeDefine.h"

#include <cstdint>

class OrvZTiffExifIFD : public OrvZTiffExifBasicFunctions,
                        public OrvZTiffExifTypeDefine,
                        public OrvZPathSpecTypeDefine,
                        public OrvZStorageTools {
 public:
  OrvZTiffExifIFD() = default;
  // Everything, the image data included.
  OrvZTiffExifIFD(const OrvZTiffExifIFD& other);
  // Everything but the image data, which stays this directory's own.
  OrvZTiffExifIFD& operator=(const OrvZTiffExifIFD& other);
  ~OrvZTiffExifIFD();

  // The first byte after everything the directory points at (its entries, out-of-line values,
  // strips, JPEG interchange data and tiles), relative to the TIFF header: 0 with *end set; 0xFFFF
  // when the strip or tile tags are inconsistent or an end does not fit 32 bits; -2 for an
  // empty directory at offset 0. It never reads the file.
  virtual int16_t GetDataEnd(int32_t* end);

  // ---- tags ----
  uint16_t GetTagCount() const { return m_usTagCount; }
  // The tag at position j, or null.
  OrvZTiffExifTag* GetTagPtr(int32_t j);
  // Copies tag j out: 0, or 0xFFFF for a bad position.
  int16_t GetTagAt(OrvZTiffExifTag* out, int32_t j);
  // Finds the first tag with the id: copies it into `out` and its position into `position` (either
  // may be null); 0, or 0xFFFF when absent (the outputs untouched).
  int16_t GetTag(OrvZTiffExifTag* out, uint16_t id, int32_t* position);
  // The first tag with the id, or null; its position in `position` when given.
  OrvZTiffExifTag* FindTag(uint16_t id, int32_t* position = nullptr);
  // Inserts a copy: position -2 sorted by id (after every tag whose id is less or equal), -1 at
  // the end, else before position; 0xFFFF for a position beyond the tag count.
  int16_t InsertTag(const OrvZTiffExifTag& tag, int32_t position);
  // Replaces the tag with the same id by assignment, else inserts it sorted.
  int16_t SetTag(const OrvZTiffExifTag& tag);
  // Assigns over position j (not re-sorted): 0, or 0xFFFF for a bad position.
  int16_t SetTagAt(const OrvZTiffExifTag& tag, int32_t j);
  // 1 when no tag has the id, else removes the first one and returns 0.
  int16_t RemoveTag(uint16_t id);
  // 0, or 0xFFFF for a bad position.
  int16_t RemoveTagAt(int32_t j);
  void RemoveAllTags();
  // The first value of tag `id` by rule I into *out: the find status, or the conversion's.
  int16_t GetTagInt(uint32_t* out, uint16_t id);

  // Bytes the directory takes when written: 12 per tag + 6, plus every value longer than 4 bytes
  // rounded up to even.
  int32_t GetByteSize();

  // ---- image structure (integer getters answer their default when the tag is missing) ----
  int32_t GetNewSubfileType();               // -1; 65540 as it is, else the lowest bit
  int32_t GetImageWidth();                   // 0x80000000
  int32_t GetImageLength();                  // 0x80000000
  int32_t GetPhotometric();                  // -1
  int32_t GetSamplesPerPixel();              // 0x80000000
  int32_t GetRowsPerStrip();                 // 0x80000000
  int32_t GetTileWidth();                    // 0x80000000
  int32_t GetTileLength();                   // 0x80000000
  int32_t GetJPEGInterchangeFormat();        // 0x80000000
  int32_t GetJPEGInterchangeFormatLength();  // 0x80000000
  // Array getters: 0, or 0xFFFF (missing, no value, type not accepted, no memory).
  int16_t GetStripOffsets(OrvZBufferINT32U* out);  // LONG, IFD, and SHORT widened
  int16_t GetStripByteCounts(OrvZBufferINT32U* out);
  int16_t GetTileOffsets(OrvZBufferINT32U* out);
  int16_t GetTileByteCounts(OrvZBufferINT32U* out);
  int16_t GetMinSampleValue(OrvZBufferINT16U* out);
  int16_t GetMaxSampleValue(OrvZBufferINT16U* out);
  int16_t GetReferenceBlackWhite(OrvZBufferINT32U* out);

  uint16_t m_usTagCount = 0;
  OrvZListTemplate<OrvZTiffExifTag> m_tags;
  int32_t m_lDirectoryOffset = 0;  // of the count field, from the TIFF header
  int32_t m_lHeaderPosition = 0;   // storage position of the TIFF header it was read against
  OrvZListTemplate<uint16_t> m_skipList;
  int32_t m_lValueSizeLimit = 2147483647;
  int32_t m_lEntryCountAsRead = -1;
  OrvZBufferINT8U m_imageData;

 private:
  int32_t GetIntOr(uint16_t id, int32_t fallback);
  void CopyFrom(const OrvZTiffExifIFD& other);
};
