// Fuzz target: the lossless decoder over bytes from outside (damaged or hostile RAW data). The first
// byte chooses the opener and options: modes 0-4 open a JPEG stream with decoding type 0, 1, 3, 6
// or 18 (bit 4 of the byte sets the 16-bit category option, bit 5 gray RGB output); modes 5-10 use
// the headerless openers (Olympus, carry-coded, two-line Huffman, Sigma, Pentax, Hasselblad), which
// take a width and a height of two bytes each (capped at 4096) and their code table from the next
// bytes. Every line of the image is then requested; sizes are capped at 4096 x 4096.
//
// Besides the sanitizers, the target checks that GetLine writes nothing past the line it was asked
// for (a guard area behind the line buffer must stay untouched).
#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "cam3/OrvBH/OrvBHJLossLessDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t kMaxSide = 4096;
constexpr uint16_t kGuard = 0xA5A5;

uint64_t Size(int32_t width, int32_t height) { return (uint64_t(uint32_t(height)) << 32) | uint32_t(width); }

void ReadAllLines(OrvBHJLossLessDecoder& decoder, int32_t lineSamples, int32_t calls, int32_t count) {
  std::vector<uint16_t> line(static_cast<size_t>(lineSamples) + 64, kGuard);
  for (int32_t i = 0; i < calls; ++i) {
    if (!decoder.GetLine(line.data(), 0, count) && i > 2) break;
    for (size_t k = static_cast<size_t>(lineSamples); k < line.size(); ++k) {
      if (line[k] != kGuard) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 0x200000) return 0;
  const uint8_t flags = data[0];
  const int32_t mode = flags % 11;
  static const int32_t kTypes[5] = {0, 1, 3, 6, 18};
  OrvBHJLossLessDecoder decoder;
  decoder.m_bReadBits16 = (flags & 0x10) != 0;
  decoder.m_bGrayToRGB = (flags & 0x20) != 0;
  if (mode < 5) {
    OrvZStorageMemBrowse storage(data + 1, static_cast<int32_t>(size - 1));
    if (!decoder.OpenWithType(&storage, kTypes[mode], -1, -1)) return 0;
    const OrvBHJFrame& f = decoder.m_Frame;
    if (f.m_nMCUsPerLine > kMaxSide || f.m_nMCURows > kMaxSide) return 0;
    const int32_t x = f.m_nMCUsPerLine;
    // Output per call: type 3 gray pixels 6 x X, type 18 4 X, otherwise at most 3 X.
    ReadAllLines(decoder, 6 * x, 2 * f.m_nMCURows + 1, -1);
    return 0;
  }
  if (size < 5) return 0;
  const int32_t width = std::min<int32_t>(((data[1] << 8) | data[2]) + 1, kMaxSide);
  const int32_t height = std::min<int32_t>(((data[3] << 8) | data[4]) + 1, kMaxSide);
  const uint8_t* rest = data + 5;
  size_t restSize = size - 5;
  bool opened = false;
  OrvZBuffer<uint16_t> list(14, true, 0);
  switch (mode) {
    case 5:
    case 6: {
      OrvZStorageMemBrowse storage(rest, static_cast<int32_t>(restSize));
      opened = mode == 5 ? decoder.OpenOlympus(&storage, Size(width, height & ~1))
                         : decoder.OpenCarryCoded(&storage, Size(width, height & ~1));
      if (opened) ReadAllLines(decoder, width, height + 1, width);
      return 0;
    }
    case 7:
    case 8: {
      if (restSize < 28) return 0;
      for (int32_t k = 0; k < 14; ++k) list.m_pData[k] = static_cast<uint16_t>((rest[2 * k] << 8) | rest[2 * k + 1]);
      OrvZStorageMemBrowse storage(rest + 28, static_cast<int32_t>(restSize - 28));
      opened = mode == 7 ? decoder.OpenTwoLineHuffman(&storage, Size(width, height), list, 2048)
                         : decoder.OpenSigma(&storage, Size(width, height), list, 2048);
      if (opened) ReadAllLines(decoder, width, height + 1, (flags & 0x40) != 0 ? width / 2 + 1 : width);
      return 0;
    }
    case 9: {
      if (restSize < 39) return 0;
      uint8_t lengths[13];
      uint16_t codes[13];
      for (int32_t k = 0; k < 13; ++k) {
        lengths[k] = rest[k];
        codes[k] = static_cast<uint16_t>((rest[13 + 2 * k] << 8) | rest[14 + 2 * k]);
      }
      OrvZStorageMemBrowse storage(rest + 39, static_cast<int32_t>(restSize - 39));
      opened = decoder.OpenPentax(&storage, Size(width, height & ~1), lengths, codes, 13, 2048);
      if (opened) ReadAllLines(decoder, width, height + 1, width);
      return 0;
    }
    default: {
      if (restSize < 16) return 0;
      int32_t counts[16];
      int32_t total = 0;
      for (int32_t k = 0; k < 16; ++k) total += counts[k] = rest[k] % 8;
      if (restSize < static_cast<size_t>(16 + total)) return 0;
      OrvZStorageMemBrowse storage(rest + 16 + total, static_cast<int32_t>(restSize - 16 - static_cast<size_t>(total)));
      opened = decoder.OpenHasselblad(&storage, Size(width, height & ~1), counts, rest + 16, total);
      if (opened) ReadAllLines(decoder, width, height + 1, width);
      return 0;
    }
  }
}
