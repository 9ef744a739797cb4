#include "OrvF/OrvFBlend.h"

#include <algorithm>
#include <array>

namespace {

struct ProductTable {
  std::array<uint8_t, 256 * 256> bytes;
  ProductTable() {
    for (int w = 0; w < 256; ++w)
      for (int v = 0; v < 256; ++v) bytes[static_cast<size_t>(w) * 256 + v] = static_cast<uint8_t>((v * w + 127) / 255);
  }
};

}  // namespace

const uint8_t* OrvFGetProductRow(int32_t weight) {
  static const ProductTable table;
  return table.bytes.data() + static_cast<size_t>(std::clamp(weight, 0, 255)) * 256;
}

void OrvFBlendByTable(uint8_t c0, uint8_t c1, uint8_t c2, uint8_t* pixel, const uint8_t* row) {
  const uint8_t colour[3] = {c0, c1, c2};
  for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(pixel[c] - row[pixel[c]] + row[colour[c]]);
}
