// Fuzz target: the run-length decoder over compressed data from outside. The first four bytes choose
// the bitmap (width and height 1..64, 4- or 8-bit runs, the colour count); the rest is the data,
// handed over with its exact length, so any read past it is seen by the sanitizers. The destination
// is exactly as large as the decoded bitmap needs.
#include "OrvBasicLibs/OrvZ/OrvZDIB.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > 0x10000) return 0;
  const int32_t width = 1 + data[0] % 64;
  const int32_t height = 1 + data[1] % 64;
  const bool four = (data[2] & 1) != 0;
  const int32_t bits = four ? 4 : 8;
  const uint32_t used = data[3] % (four ? 17 : 257);
  const int32_t colours = OrvZDIBColourCount(bits, used);
  std::vector<uint8_t> source(40 + static_cast<size_t>(colours) * 4, 0);
  BITMAPINFOHEADER* header = reinterpret_cast<BITMAPINFOHEADER*>(source.data());
  *header = BITMAPINFOHEADER{40, width, height, 1, static_cast<WORD>(bits), four ? BI_RLE4 : BI_RLE8, 0, 0, 0, used, 0};
  const int32_t stride = OrvZDIBStride(width, bits);
  std::vector<uint8_t> destination(40 + static_cast<size_t>(colours) * 4 + static_cast<size_t>(stride) * height);
  std::vector<uint8_t> compressed(data + 4, data + size);
  const bool ok = OrvZDIBDecodeRLE(header, reinterpret_cast<BITMAPINFOHEADER*>(destination.data()), compressed.data(),
                                   static_cast<int32_t>(compressed.size()));
  if (ok) {
    OrvZDIB dib;
    if (!dib.SetBitmapInfo(reinterpret_cast<BITMAPINFOHEADER*>(destination.data()))) std::abort();
    if (dib.GetTotalSize() != static_cast<int32_t>(destination.size())) std::abort();
  }
  return 0;
}
