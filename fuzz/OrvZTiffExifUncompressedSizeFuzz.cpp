// Fuzz target: a stream from outside through the uncompressed-TIFF check, which reads the document,
// checks its shape and derives the file length from the end of the data of every directory. A size
// it reports must be even, cover the directories' data end and lie within the input.
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4u << 20) return 0;
  OrvZStorageMemBrowse storage(data, static_cast<int32_t>(size));
  OrvZTiffExif doc;
  int32_t length = -1;
  if (doc.GetUncompressedTiffSize(&storage, &length) != 0) {
    if (length != -1) std::abort();
    return 0;
  }
  if (length <= 0 || length % 2 != 0 || static_cast<size_t>(length) > size) std::abort();
  int32_t end = 0;
  if (doc.GetTiffDataEnd(&end) != 0 || end > length || end + 1 < length) std::abort();
  return 0;
}
