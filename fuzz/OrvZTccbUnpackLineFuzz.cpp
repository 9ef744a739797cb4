// Fuzz target: the tile line decoders over bytes from outside (a damaged or hostile record). The
// first input byte chooses the decoder (bit 0: alpha only), the next two the pixel count n
// (little-endian, 1 to 4096); the rest is the packed stream. The output buffer holds exactly n
// pixels, so a write past the last pixel is caught by the sanitizers; the answer must be -1 or a
// byte count within the stream.
#include "OrvBasicLibs/OrvZ/OrvZTccbLineCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > 0x100000) return 0;
  const bool alpha = (data[0] & 1) != 0;
  const int32_t n = 1 + ((data[1] | (data[2] << 8)) % 4096);
  const int32_t available = static_cast<int32_t>(size - 3);
  auto source = std::make_unique<uint8_t[]>(static_cast<size_t>(available));
  for (int32_t i = 0; i < available; ++i) source[static_cast<size_t>(i)] = data[3 + i];
  auto pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(n) * 4);
  const int32_t used = alpha ? OrvZTccbUnpackAlpha(pixels.get(), source.get(), n, available)
                             : OrvZTccbUnpackLine(pixels.get(), source.get(), n, available);
  if (used != -1 && (used < 1 || used > available)) std::abort();
  return 0;
}
