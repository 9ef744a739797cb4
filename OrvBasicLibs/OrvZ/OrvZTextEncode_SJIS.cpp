#include "OrvBasicLibs/OrvZ/OrvZTextEncode_SJIS.h"

#include "OrvBasicLibs/OrvZ/OrvZStringFunctions.h"

#include <array>

namespace {

// Derived from the byte classes of the string functions, so that there is one Shift-JIS table.
std::array<unsigned char, 256> MakeTable() {
  std::array<unsigned char, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    const unsigned char cls = OrvZShiftJisByteClass[byte];
    unsigned char bits = 0;
    if ((cls & ORVZ_SJIS_LEAD) != 0) bits |= OrvZTextEncode::LEAD_BYTE;
    if ((cls & ORVZ_SJIS_TRAIL) != 0) bits |= OrvZTextEncode::TRAIL_BYTE;
    table[static_cast<size_t>(byte)] = bits;
  }
  return table;
}

}  // namespace

const unsigned char* OrvZTextEncode_SJIS::GetByteClassTable() const {
  static const std::array<unsigned char, 256> table = MakeTable();
  return table.data();
}

OrvZTextEncode_SJIS::~OrvZTextEncode_SJIS() = default;

int32_t OrvZTextEncode_SJIS::GetMaxCharBytes() const { return 2; }
