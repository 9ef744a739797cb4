// Fuzz target: the bare directory-chain reader over a TIFF structure from outside. The first byte
// chooses the byte-order fallback (0, 1 or refuse) and whether Exif directories are read; the rest
// is the structure. The chain must end, and the directories read must be within the chain's cap.
//
// Inputs above 4 MB are skipped; long runs under libFuzzer use -timeout=1 (one second per input).
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 4u << 20) return 0;
  const int32_t fallback = (data[0] % 3) == 2 ? -1 : data[0] % 3;
  const bool readExif = (data[0] & 4) != 0;
  OrvZStorageMemBrowse storage(data + 1, static_cast<int32_t>(size - 1));
  OrvZTiffExif doc;
  doc.ReadIFDChain(&storage, fallback, readExif);
  if (doc.GetIFDCount() > 1000) std::abort();
  OrvZTiffExifTag tag;
  for (int32_t i = 0; i < doc.GetIFDCount(); ++i) {
    for (int32_t j = 0; j < doc.GetTagCount(i); ++j) {
      if (doc.GetTagAt(&tag, i, j) != 0) std::abort();
    }
  }
  return 0;
}
