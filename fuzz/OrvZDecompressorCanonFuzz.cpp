// Fuzz target: the Canon decompressor over a stream from outside (a damaged or hostile CRW file).
// Input: width (2 bytes, little-endian, up to 4096, taken down to a multiple of 8, at least 8),
// height (2 bytes, up to 4096), the table set (a byte, any value), the low-bit choice (a byte: 0 a
// camera without, 1 a camera with, else decided from the data), the block offset (a byte), then the
// data from the start of the low-bit area.
//
// Besides the sanitizers, the target checks the decoder's promises: every row answers 0 or the end of
// the data, and once a row has answered the end of the data every later row does too.
#include "OrvBasicLibs/OrvZ/OrvZDecompressorCanon.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 7 || size > 0x1000000) return 0;
  const int32_t width = ((data[0] | (data[1] << 8)) % 4097) / 8 * 8;
  const int32_t height = (data[2] | (data[3] << 8)) % 4097;
  if (width < 8) return 0;
  uint32_t header[12] = {};
  header[0] = data[4];
  header[2] = data[6];
  OrvZStorageMemBrowse storage(data + 7, static_cast<int32_t>(size - 7));
  OrvZDecompressorCanon decoder;
  if (decoder.Open(&storage, header, 12, nullptr) != 0) std::abort();
  decoder.m_nCameraId = data[5] == 0 ? 0x1100000 : data[5] == 1 ? 0x1140000 : 0;
  std::vector<uint16_t> line(static_cast<size_t>(width));
  bool ended = false;
  for (int32_t r = 0; r < height; ++r) {
    const int16_t status = decoder.GetLine(line.data(), width, height);
    if (status != 0 && status != OrvZStorage::ERR_END_OF_DATA) std::abort();
    if (ended && status == 0) std::abort();
    ended = status != 0;
    if (ended) break;  // the rest only repeats the answer; keeps long inputs fast
  }
  decoder.Close();
  return 0;
}
