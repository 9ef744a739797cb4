// The shared vocabulary of the TIFF/Exif metadata classes: the thirteen field types with their
// element sizes, the two rational records, the 12-byte directory entry as stored in a file, the
// entry of a tag-name table, the IFD kind codes, and the data-less mix-ins that the tag, the IFD
// and the document derive from.
//
// The field types are fixed by the file format; every place that sizes, reads, writes or skips a
// value asks ElementSize, so an unknown type code is refused in one way everywhere (-1).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZBufferAligned.h"

#include <cstdint>

struct OrvZTiffExifRational {
  uint32_t numerator;
  uint32_t denominator;
};

struct OrvZTiffExifSrational {
  int32_t numerator;
  int32_t denominator;
};

class OrvZBufferOrvZTiffExifRational : public OrvZBufferAligned<OrvZTiffExifRational, 128> {};
class OrvZBufferOrvZTiffExifSrational : public OrvZBufferAligned<OrvZTiffExifSrational, 128> {};

// A directory entry as stored in a file: every field in the document's byte order; the value
// field holds the value itself when it takes at most 4 bytes, else its offset from the TIFF header.
struct _ORVZTIFFEXIF_IFDENTRY {
  uint8_t tagId[2];
  uint8_t type[2];
  uint8_t count[4];
  uint8_t value[4];
};
static_assert(sizeof(_ORVZTIFFEXIF_IFDENTRY) == 12, "directory entries are 12 bytes in a file");

// One entry of a tag-name table; a table ends with an entry of tag number 0 and an empty name.
struct _ORVZTIFFEXIF_TAGNAME {
  uint16_t tagId;
  const char* name;
};

class OrvZTiffExifTypeDefine {
 public:
  // Field type codes.
  static constexpr uint32_t TYPE_BYTE = 1;
  static constexpr uint32_t TYPE_ASCII = 2;
  static constexpr uint32_t TYPE_SHORT = 3;
  static constexpr uint32_t TYPE_LONG = 4;
  static constexpr uint32_t TYPE_RATIONAL = 5;
  static constexpr uint32_t TYPE_SBYTE = 6;
  static constexpr uint32_t TYPE_UNDEFINED = 7;
  static constexpr uint32_t TYPE_SSHORT = 8;
  static constexpr uint32_t TYPE_SLONG = 9;
  static constexpr uint32_t TYPE_SRATIONAL = 10;
  static constexpr uint32_t TYPE_FLOAT = 11;
  static constexpr uint32_t TYPE_DOUBLE = 12;
  static constexpr uint32_t TYPE_IFD = 13;

  // Directory kinds, as the preparation hook and the kind-named operations use them.
  static constexpr int32_t IFD_KIND_MAIN = 0;
  static constexpr int32_t IFD_KIND_EXIF = 1;
  static constexpr int32_t IFD_KIND_INTEROP = 2;
  static constexpr int32_t IFD_KIND_SUBIFD = 3;
  static constexpr int32_t IFD_KIND_GPS = 4;
  static constexpr int32_t IFD_KIND_MAKERNOTE = 5;

  // The value that stands for "no real value" wherever a value is read as a double.
  static constexpr double NO_VALUE = -1e10;
  // The default of integer accessors that find no value.
  static constexpr int32_t NO_INT = static_cast<int32_t>(0x80000000u);

  // Bytes per element of a field type; -1 for a code outside 1-13.
  static int32_t ElementSize(uint32_t type) {
    switch (type) {
      case TYPE_BYTE:
      case TYPE_ASCII:
      case TYPE_SBYTE:
      case TYPE_UNDEFINED:
        return 1;
      case TYPE_SHORT:
      case TYPE_SSHORT:
        return 2;
      case TYPE_LONG:
      case TYPE_SLONG:
      case TYPE_FLOAT:
      case TYPE_IFD:
        return 4;
      case TYPE_RATIONAL:
      case TYPE_SRATIONAL:
      case TYPE_DOUBLE:
        return 8;
      default:
        return -1;
    }
  }

  // count x element size when the type is known and the product fits a signed 32-bit size; -1
  // otherwise, so that no caller allocates or seeks by a product that wrapped around.
  static int32_t ValueByteSize(uint32_t type, uint32_t count) {
    const int32_t size = ElementSize(type);
    if (size < 0) return -1;
    const uint64_t bytes = static_cast<uint64_t>(count) * static_cast<uint64_t>(size);
    return bytes > 0x7FFFFFFFu ? -1 : static_cast<int32_t>(bytes);
  }
};

// Mix-ins without data that the metadata classes carry for their helpers.
class OrvZTiffExifBasicFunctions {};
class OrvZPathSpecTypeDefine {};
class OrvZStorageTools {};
