// One tag of a TIFF/Exif directory: id, field type, element count, where its value was found, and
// the value bytes in host byte order (little-endian elements; rationals as two 32-bit elements).
//
// The value side lives here too: typed copy getters, the two rules by which any value is read as
// an integer (rule I) or as a double (rule D), the rule by which a double becomes a rational over
// 65536 (rule R), the one-line dump text, and the setters that fill a tag in one step. Every
// accessor of the metadata core converts by these rules, so they are written once.
//
// A count x element size that does not fit a signed 32-bit size is refused by every setter and
// loader, never allocated. Nothing throws; statuses are 16-bit (0, or 0xFFFF / -1).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferTypes.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifTypeDefine.h"

#include <cstdint>

class OrvZString;

class OrvZTiffExifTag : public OrvZTiffExifBasicFunctions,
                        public OrvZTiffExifTypeDefine,
                        public OrvZPathSpecTypeDefine,
                        public OrvZStorageTools {
 public:
  OrvZTiffExifTag() = default;
  OrvZTiffExifTag(const OrvZTiffExifTag& other);
  OrvZTiffExifTag& operator=(const OrvZTiffExifTag& other);
  virtual ~OrvZTiffExifTag();
  // Every field from `other`, the value bytes duplicated: 0, or 0xFFFF when the bytes cannot be
  // allocated (the value is then empty).
  virtual int16_t Copy(const OrvZTiffExifTag& other);

  // ---- state ----
  // The tag holds value bytes.
  bool HasData() const { return m_value.m_pData != nullptr && m_value.m_lCount > 0; }
  // count x element size, or -1 for an unknown type or a size beyond 32 bits.
  int32_t GetValueByteSize() const { return ValueByteSize(m_ulType, m_ulCount); }
  // Drops the value bytes and sets id, type and count.
  void Reset(uint16_t id, uint32_t type, uint32_t count);

  // ---- setters that fill the tag in one step (id, type, count, value) ----
  // 0; 0xFFFF when the value cannot be allocated or its size exceeds 32 bits (count then 0); -1
  // for a missing source.
  int16_t SetValue(uint16_t id, uint32_t type, uint32_t count, const void* bytes);
  int16_t SetAscii(uint16_t id, const char* text);  // count = length + 1, the zero included
  int16_t SetByte(uint16_t id, uint8_t value);
  int16_t SetBytes(uint16_t id, const uint8_t* values, uint32_t n);
  int16_t SetShort(uint16_t id, uint16_t value);
  int16_t SetShorts(uint16_t id, const uint16_t* values, uint32_t n);
  int16_t SetLong(uint16_t id, uint32_t value);
  int16_t SetLongs(uint16_t id, const uint32_t* values, uint32_t n);
  int16_t SetRational(uint16_t id, uint32_t numerator, uint32_t denominator);
  int16_t SetRationals(uint16_t id, const OrvZTiffExifRational* values, uint32_t n);
  int16_t SetSRational(uint16_t id, int32_t numerator, int32_t denominator);
  int16_t SetSRationals(uint16_t id, const OrvZTiffExifSrational* values, uint32_t n);
  int16_t SetUndefined(uint16_t id, const uint8_t* bytes, uint32_t n);
  // Buffer forms: an empty buffer answers -1 and leaves the tag as it was.
  int16_t SetBytes(uint16_t id, const OrvZBufferINT8U& values);
  int16_t SetShorts(uint16_t id, const OrvZBufferINT16U& values);
  int16_t SetLongs(uint16_t id, const OrvZBufferINT32U& values);
  int16_t SetRationals(uint16_t id, const OrvZBufferOrvZTiffExifRational& values);
  int16_t SetSRationals(uint16_t id, const OrvZBufferOrvZTiffExifSrational& values);
  // The text of a string as ASCII (SetAscii of its bytes).
  int16_t SetString(uint16_t id, const OrvZString& text);
  // ASCII, count 20: the current local date and time in the Exif form; a clock failure is answered
  // and the tag left unchanged.
  int16_t SetCurrentDateTime(uint16_t id);

  // ---- typed copy getters: 0, or 0xFFFF (no data, a type not accepted, no memory) ----
  int16_t GetBytes(OrvZBufferINT8U* out) const;
  int16_t GetSBytes(OrvZBufferINT8S* out) const;
  int16_t GetUndefined(OrvZBufferINT8U* out) const;
  int16_t GetString(OrvZString* out) const;
  int16_t GetShorts(OrvZBufferINT16U* out) const;
  int16_t GetSShorts(OrvZBufferINT16S* out) const;
  int16_t GetLongs(OrvZBufferINT32U* out) const;  // LONG or IFD
  int16_t GetSLongs(OrvZBufferINT32S* out) const;
  int16_t GetUInt32s(OrvZBufferINT32U* out) const;  // BYTE, SHORT, LONG, IFD widened
  int16_t GetRationals(OrvZBufferOrvZTiffExifRational* out) const;
  int16_t GetSRationals(OrvZBufferOrvZTiffExifSrational* out) const;
  int16_t GetFloats(OrvZBufferFLT32* out) const;
  int16_t GetDoubles(OrvZBufferFLT64* out) const;
  int16_t GetValuesAsDoubles(OrvZBufferFLT64* out) const;

  // ---- single values ----
  // Element `index` by rule I: 0, or 0xFFFF (no data, index not below the count, a rational with
  // a zero denominator, the IFD type, unknown codes).
  int16_t GetInt(int32_t* out, uint32_t index) const;
  // Element `index` by rule D: 0 (a rational with a zero denominator gives -1e10), or 0xFFFF.
  int16_t GetDouble(double* out, uint32_t index) const;
  // Rule R: the numerator of x as a rational over 65536, saturated to the 32-bit range.
  static int32_t RationalNumeratorFromDouble(double x);

  // ---- text ----
  // One dump line of the tag; names from `table` (then the default table), "UNKNOWN" when in
  // neither. Always 0.
  int16_t FormatDumpLine(OrvZString* text, const _ORVZTIFFEXIF_TAGNAME* table) const;
  static const _ORVZTIFFEXIF_TAGNAME* GetDefaultTagNameTable();
  // The name of `id` in `table` (then the default table); null when in neither.
  static const char* FindTagName(uint16_t id, const _ORVZTIFFEXIF_TAGNAME* table);

  // ---- file form ----
  // The value in the given byte order as written to a file: element size x count bytes, plus one
  // zero byte for an odd count of 1-byte elements; the IPTC-NAA value (33723) stays raw. 0xFFFF
  // without data or memory.
  int16_t EncodeValue(OrvZBufferINT8U* out, bool bigEndian) const;

  uint16_t m_usTagID = 0;
  uint32_t m_ulType = 0;
  uint32_t m_ulCount = 0;
  uint32_t m_ulValueOffset = 0;  // from the TIFF header (inline values: entry position + 8)
  int32_t m_lEntryIndex = -1;    // position in the directory it was read from; -1 when not read
  OrvZBufferINT8U m_value;       // count x element size bytes, host order; empty when not loaded
};
