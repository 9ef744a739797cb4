// Fuzz target: Huffman tables from DHT bodies out of damaged or hostile files, and the block
// decoders over the bits that follow. The input is a DHT body (class and number, 16 counts, the
// symbols), then a second one for the AC table, then entropy-coded data. A table that builds must
// be a prefix code the decoders can use safely; every scan kind is run over the data (the codec's
// own errors are expected and caught).
#include "cam3/OrvBH/OrvBHError.h"
#include "cam3/OrvBH/OrvBHJHuffDTable.h"
#include "cam3/OrvBH/OrvBHJHuffmanDecoder.h"
#include "cam3/OrvBH/OrvBHJReadBitBuffer.h"
#include "cam3/OrvBH/OrvBHJReadSimpleBuffer.h"
#include "platform/Memory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Builds a table from the body at data[*pos]; false when the body is cut or refused.
bool BuildFrom(const uint8_t* data, size_t size, size_t* pos, OrvBHJHuffDTable* table) {
  if (size - *pos < 17) return false;
  const uint8_t* body = data + *pos;
  int32_t counts[16];
  int32_t total = 0;
  for (int32_t i = 0; i < 16; ++i) total += counts[i] = body[1 + i];
  const size_t available = size - *pos - 17;
  const int32_t symbols = static_cast<int32_t>(available < 256 ? available : 256);
  const bool built = table->Build(counts, body + 17, symbols);
  if (built) {
    // A refused overfull table never builds; a built one fills its look-up within its size.
    if (table->m_nFilled > (1u << table->m_nMaxLen)) std::abort();
    *pos += 17 + static_cast<size_t>(total);
  }
  return built;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 0x100000) return 0;
  size_t pos = 0;
  OrvBHJHuffDTable dc;
  OrvBHJHuffDTable ac;
  if (!BuildFrom(data, size, &pos, &dc) || !BuildFrom(data, size, &pos, &ac)) return 0;
  const uint8_t kind = data[0];
  for (int32_t pass = 0; pass < 6; ++pass) {
    const int32_t length = static_cast<int32_t>(size - pos);
    uint8_t* block = static_cast<uint8_t*>(platform::HeapAllocate(static_cast<size_t>(length) + 1));
    if (block == nullptr) return 0;
    if (length > 0) std::memcpy(block, data + pos, static_cast<size_t>(length));
    OrvBHJReadSimpleBuffer buffer(block, length);
    buffer.m_bPadAtEnd = (kind & 1) != 0;
    OrvBHJReadBitBuffer bits(&buffer);
    static const OrvBHJScanParams kScans[6] = {{0, 63, 0, 0}, {0, 63, 0, 0}, {0, 0, 0, 1},
                                               {0, 0, 1, 0},  {1, 63, 0, 2}, {1, 63, 2, 1}};
    OrvBHJScanParams scan = kScans[pass];
    OrvBHJHuffmanDecoder decoder;
    decoder.Setup(&bits, &scan, &dc, &ac, pass == 1);
    int16_t coefficients[64] = {};
    try {
      for (int32_t i = 0; i < 4096; ++i) decoder.DecodeBlock(coefficients);
    } catch (const OrvBHError&) {
    }
  }
  return 0;
}
