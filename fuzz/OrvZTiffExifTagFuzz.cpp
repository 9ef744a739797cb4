// Fuzz target: one TIFF directory entry and its value from outside. Bytes 0-11 are the entry,
// bit 0 of byte 12 the byte order (1 big-endian), the rest the out-of-line value. The entry is
// decoded, the value loaded when the rest holds it, and the tag read through every getter, both
// reading rules and the dump line (with and without a maker's name table).
//
// Inputs above 4 MB are skipped; long runs under libFuzzer use -timeout=1 (one second per input).
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifTag.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const _ORVZTIFFEXIF_TAGNAME kMakerNames[] = {{1, "Version"}, {256, "DevelopedParameter"}, {0, ""}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 13 || size > 4u << 20) return 0;
  const bool bigEndian = (data[12] & 1) != 0;
  const uint8_t* rest = data + 13;
  const int64_t restSize = static_cast<int64_t>(size) - 13;
  OrvZTiffExifTag tag;
  if (OrvZTiffExif::DecodeIFDEntry(&tag, data, 100, bigEndian) != 0) return 0;
  const int32_t bytes = tag.GetValueByteSize();
  if (!tag.HasData() && bytes > 0 && bytes <= restSize) OrvZTiffExif::LoadTagValue(&tag, rest, bigEndian);
  if (tag.HasData() && tag.m_value.m_lCount != bytes) std::abort();

  OrvZString text;
  tag.FormatDumpLine(&text, nullptr);
  tag.FormatDumpLine(&text, kMakerNames);
  if (text.GetLength() < 15) std::abort();
  for (uint32_t i = 0; i < 4 && i < tag.m_ulCount; ++i) {
    int32_t v = 0;
    double d = 0.0;
    tag.GetInt(&v, i);
    tag.GetDouble(&d, i);
  }
  OrvZBufferINT8U u8;
  OrvZBufferINT32U u32;
  OrvZBufferFLT64 f64;
  OrvZBufferOrvZTiffExifRational rationals;
  OrvZString s;
  tag.GetBytes(&u8);
  tag.GetUInt32s(&u32);
  tag.GetValuesAsDoubles(&f64);
  tag.GetRationals(&rationals);
  tag.GetString(&s);
  if (tag.EncodeValue(&u8, bigEndian) == 0 && tag.HasData()) {
    // Encoding for the file and loading again gives the same host value.
    OrvZTiffExifTag again;
    again.Reset(tag.m_usTagID, tag.m_ulType, tag.m_ulCount);
    if (OrvZTiffExif::LoadTagValue(&again, u8.m_pData, bigEndian) != 0) std::abort();
    if (std::memcmp(again.m_value.m_pData, tag.m_value.m_pData, static_cast<size_t>(bytes)) != 0) std::abort();
  }
  return 0;
}
