// Fuzz target: the Sony ARW decompressor over a stream from outside (a damaged or hostile ARW file).
// Input: width (2 bytes, little-endian, up to 4096), height (2 bytes, up to 4096), then the stream.
//
// Besides the sanitizers, the target checks the decoder's promises: either every row of the padded
// height is there, the last one zero, or none is.
#include "OrvBasicLibs/OrvZ/OrvZDecompressorSonyARW.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > 0x1000000) return 0;
  const uint32_t width = (data[0] | (data[1] << 8)) % 4097;
  const uint32_t height = (data[2] | (data[3] << 8)) % 4097;
  OrvZStorageMemBrowse storage(data + 4, static_cast<int32_t>(size - 4));
  OrvZDecompressorSonyARW decoder;
  const int16_t opened = decoder.Open(&storage, (static_cast<uint64_t>(height) << 32) | width, 0, nullptr);
  if (width == 0 || height == 0) {
    if (opened != -1) std::abort();
    return 0;
  }
  if (opened != 0) std::abort();
  const int32_t padded = decoder.m_nHeight;
  if (padded % 16 != 0 || padded < static_cast<int32_t>(height) || padded - 16 >= static_cast<int32_t>(height)) {
    std::abort();
  }
  const uint16_t* first = decoder.GetLine(0);
  for (int32_t r = 0; r < padded; ++r) {
    const uint16_t* row = decoder.GetLine(r);
    if ((row == nullptr) != (first == nullptr)) std::abort();
    if (row != nullptr && row != first + static_cast<size_t>(r) * width) std::abort();
  }
  if (first != nullptr) {
    const uint16_t* last = decoder.GetLine(padded - 1);
    for (uint32_t x = 0; x < width; ++x) {
      if (last[x] != 0) std::abort();
    }
  }
  decoder.Close();
  return 0;
}
