// Fuzz target: the bzip2 block decompression over a block from outside (a damaged or hostile raw
// file). Input: the output size (3 bytes, little-endian, up to 16 MiB - 1), then the compressed bytes.
//
// Besides the sanitizers, the target checks the function's promises: the answer is 0 or -1, and the
// storage stands behind the bytes read.
#include "OrvBasicLibs/OrvZ/OrvZDecompressBzip2Block.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 0x1000000) return 0;
  const int32_t outputBytes = data[0] | (data[1] << 8) | (data[2] << 16);
  const int32_t compressed = static_cast<int32_t>(size - 3);
  OrvZStorageMemBrowse storage(data + 3, compressed);
  std::vector<uint8_t> output(static_cast<size_t>(outputBytes) + 1);
  const int result = OrvZDecompressBzip2Block(&storage, compressed, output.data(), outputBytes);
  if (result != 0 && result != -1) std::abort();
  if (compressed > 0 && outputBytes > 0 && storage.GetPosition() != compressed) std::abort();
  return 0;
}
