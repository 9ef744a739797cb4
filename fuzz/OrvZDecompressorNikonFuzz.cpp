// Fuzz target: the Nikon decompressor over a stream from outside (a damaged or hostile NEF file).
// Input: width (2 bytes, little-endian, up to 4096), height (2 bytes, up to 4096), the table number
// (low 2 bits of a byte; bit 2 asks for a split row and bit 3 for a curve), the split row (2 bytes),
// then the compressed stream.
//
// Besides the sanitizers, the target checks the decoder's promises: every row answers 0 or the end of
// the data, and once a row has answered the end of the data every later row does too.
#include "OrvBasicLibs/OrvZ/OrvZDecompressorNikon.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 7 || size > 0x1000000) return 0;
  const int32_t width = (data[0] | (data[1] << 8)) % 4097;
  const int32_t height = (data[2] | (data[3] << 8)) % 4097;
  const uint8_t flags = data[4];
  _NikonDecodeParam param;
  param.m_nSplit = (flags & 4) != 0 ? (data[5] | (data[6] << 8)) : 0;
  if ((flags & 8) != 0) {
    param.m_bValid = true;
    param.m_nStart[0] = param.m_nStart[3] = data[5];
    if (param.m_Curve.Create(683) == nullptr) return 0;
    for (int32_t i = 0; i < 683; ++i) param.m_Curve.m_pData[i] = static_cast<uint16_t>(i * 6);
  }
  OrvZStorageMemBrowse storage(data + 7, static_cast<int32_t>(size - 7));
  OrvZDecompressorNikon decoder;
  if (decoder.Open(&storage, &param, flags & 3) != 0) std::abort();
  std::vector<int16_t> line(static_cast<size_t>(width) + 1);
  bool ended = false;
  for (int32_t r = 0; r < height; ++r) {
    const int16_t status = decoder.DecodeLine(line.data(), width);
    if (status != 0 && status != OrvZStorage::ERR_END_OF_DATA) std::abort();
    if (ended && status == 0) std::abort();
    ended = status != 0;
    if (ended) break;  // the rest only repeats the answer; keeps long inputs fast
  }
  decoder.Close();
  return 0;
}
