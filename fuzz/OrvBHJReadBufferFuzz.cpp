// Fuzz target: the marker search and segment skipping of the JPEG read buffers over bytes from
// outside, as the header parser uses them, through a chain of two buffers refilled in small
// steps. The first byte sets the marker search limit and the padding option.
#include "cam3/OrvBH/OrvBHError.h"
#include "cam3/OrvBH/OrvBHJReadBitBuffer.h"
#include "cam3/OrvBH/OrvBHJReadBuffer.h"
#include "cam3/OrvBH/OrvBHJSegmentBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The outside bytes, handed out at most `chunk` at a time.
class Source : public OrvBHJReadBuffer {
 public:
  Source(const uint8_t* data, int32_t size, int32_t chunk)
      : OrvBHJReadBuffer(nullptr, false), m_data(data), m_size(size), m_chunk(chunk) {}
  int32_t ReadBlock(void* destination, int32_t n) override {
    const int32_t k = std::min({n, m_chunk, m_size - m_pos});
    if (k <= 0) {
      SetStatus(STATUS_END_OF_DATA);
      return 0;
    }
    if (destination != nullptr) std::memcpy(destination, m_data + m_pos, static_cast<size_t>(k));
    m_pos += k;
    return k;
  }

 private:
  const uint8_t* m_data;
  int32_t m_size;
  int32_t m_chunk;
  int32_t m_pos = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 0x100000) return 0;
  const uint8_t flags = data[0];
  OrvBHJReadBuffer::SetMarkerSearchLimit(flags & 0x7F);
  Source source(data + 1, static_cast<int32_t>(size - 1), 1 + (flags >> 4));
  OrvBHJReadBuffer buffer(&source, false);
  buffer.m_bPadAtEnd = (flags & 0x80) != 0;
  int32_t steps = 0;
  try {
    while (steps++ < 100000) {
      const uint8_t marker = buffer.NextMarker();
      if (marker == 0xDA || marker == 0xC4) {
        OrvBHJSegmentBuffer segment(&buffer);
        while (segment.GetRemaining() > 0) segment.GetByte();
        if (marker == 0xDA) {
          OrvBHJReadBitBuffer bits(&buffer);
          for (int32_t i = 0; i < 64; ++i) bits.GetBits(1 + i % 16);
        }
      } else if (marker != 0xD8 && marker != 0xD9 && (marker < 0xD0 || marker > 0xD7)) {
        if (!buffer.SkipSegment()) break;
      }
    }
  } catch (const OrvBHError& e) {
    if (e.m_nKind < 0 || e.m_nKind > 2) std::abort();
  }
  OrvBHJReadBuffer::SetMarkerSearchLimit(100);
  return 0;
}
