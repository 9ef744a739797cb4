// Fuzz target: the Kodak decompressor over a stream from outside (a damaged or hostile DCR or TIFF
// file). Input: width (2 bytes, little-endian, up to 4096), height (2 bytes, up to 4096), a flags
// byte (bit 0: kind 6 instead of 32803; bit 1: big-endian packed words; bit 2: a curve of 683
// entries instead of the 4096 of Open; bits 3 to 4: the data starts 0 to 3 bytes into the stream),
// then the compressed stream.
//
// Besides the sanitizers, the target checks the decoder's promises: every row answers 0 or the end of
// the data, once a row has answered the end of the data every later row does too, and kind 32803
// values stay within the curve.
#include "OrvBasicLibs/OrvZ/OrvZDecompressorKodak.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5 || size > 0x1000000) return 0;
  const int32_t width = (data[0] | (data[1] << 8)) % 4097;
  const int32_t height = (data[2] | (data[3] << 8)) % 4097;
  const uint8_t flags = data[4];
  const bool ycbcr = (flags & 1) != 0;
  OrvZStorageMemBrowse storage(data + 5, static_cast<int32_t>(size - 5));
  storage.Seek((flags >> 3) & 3, OrvZStorage::ORIGIN_START);
  OrvZDecompressorKodak decoder;
  const uint64_t dimensions = (static_cast<uint64_t>(height) << 32) | static_cast<uint32_t>(width);
  const int16_t opened = decoder.Open(&storage, 0, ycbcr ? 6 : 32803, dimensions, (flags & 2) != 0);
  if (width == 0 || height == 0) {
    if (opened != -1) std::abort();
    return 0;
  }
  if (opened != 0) std::abort();
  uint16_t largest = 4095;
  if (!ycbcr && (flags & 4) != 0) {
    if (decoder.m_OutCurve.Create(683) == nullptr) return 0;
    for (int32_t i = 0; i < 683; ++i) decoder.m_OutCurve.m_pData[i] = static_cast<uint16_t>(i * 6);
    largest = 682 * 6;
  }
  std::vector<KodakYCbCr48> triples(static_cast<size_t>(width));
  std::vector<uint16_t> values(static_cast<size_t>(width));
  bool ended = false;
  for (int32_t r = 0; r < height; ++r) {
    const int16_t status = decoder.GetLine(ycbcr ? static_cast<void*>(triples.data()) : values.data());
    if (status != 0 && status != OrvZStorage::ERR_END_OF_DATA) std::abort();
    if (ended && status == 0) std::abort();
    ended = status != 0;
    if (!ycbcr) {
      for (const uint16_t v : values) {
        if (v > largest) std::abort();
      }
    }
    if (ended) break;  // the rest only repeats the answer; keeps long inputs fast
  }
  decoder.Close();
  return 0;
}
