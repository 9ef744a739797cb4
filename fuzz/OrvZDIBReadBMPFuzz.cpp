// Fuzz target: the bitmap-file reader over bytes from outside (a damaged or hostile ".bmp"). Besides
// the sanitizers it checks that a file read with success gives a bitmap whose every pixel can be
// read, and that a refused file answers one of the reader's statuses.
#include "OrvBasicLibs/OrvZ/OrvZDIB.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x100000) return 0;
  // Run-length files may announce any size without the bytes behind it; keep the searches to
  // bitmaps of a few megabytes.
  if (size >= 34) {
    int32_t width, height;
    uint32_t compression;
    std::memcpy(&width, data + 18, 4);
    std::memcpy(&height, data + 22, 4);
    std::memcpy(&compression, data + 30, 4);
    const int64_t pixels = static_cast<int64_t>(width) * (height < 0 ? -static_cast<int64_t>(height) : height);
    if ((compression == 1 || compression == 2) && (pixels > (1 << 22) || pixels < 0)) return 0;
  }
  OrvZStorageMemBrowse storage(data, static_cast<int32_t>(size));
  OrvZDIB dib;
  const int32_t status = OrvZDIB::ReadBMP(&dib, &storage);
  if (status != 0) {
    if (status != OrvZDIB::ERR_NOT_BITMAP && status != OrvZDIB::ERR_BAD_DATA && status != OrvZDIB::ERR_NO_MEMORY) {
      std::abort();
    }
    return 0;
  }
  uint32_t sum = 0;
  for (int32_t y = 0; y < dib.GetHeight(); ++y) {
    for (int32_t x = 0; x < dib.GetWidth(); ++x) sum += dib.GetPixelColour(x, y);
  }
  return sum == 0x12345678 ? 0 : 0;
}
