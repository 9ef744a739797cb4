// Fuzz target: the Huffman chunk reader over bytes from outside (a damaged or hostile container).
// The first input byte chooses how the rest is read: bit 0 with the 76-byte file header, else
// without it; bit 1 the byte order assumed without a header (1 big-endian); bit 2 a chunk of
// parameter 0 only, else any parameter. The chunk of kind 1 is searched and decoded.
//
// Besides the sanitizers, the target checks the reader's promises: on failure the input stands
// where it stood before; on success it stands inside the input; and no chunk decodes to more bytes
// than its bits could code (each symbol costs at least one bit).
#include "OrvBasicLibs/OrvZ/OrvZHuffmanChunk.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 0x100000) return 0;
  const uint8_t flags = data[0];
  const int32_t length = static_cast<int32_t>(size - 1);
  OrvZStorageMemBrowse source(data + 1, length);
  OrvZStorageMemoryWrite output;
  uint8_t byteOrder = (flags & 2) != 0 ? 1 : 0;
  int32_t parameter = -7;
  const int32_t status =
      OrvZHuffmanReadChunk(&source, &output, 1, (flags & 4) != 0 ? 0 : -1, &byteOrder, &parameter, (flags & 1) != 0);
  if (status != 0) {
    if (source.GetPosition() != 0) std::abort();
    return 0;
  }
  if (source.GetPosition() < 0 || source.GetPosition() > length) std::abort();
  if (int64_t{output.GetSize()} > int64_t{8} * length) std::abort();
  return 0;
}
