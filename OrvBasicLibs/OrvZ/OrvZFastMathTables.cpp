#include "OrvBasicLibs/OrvZ/OrvZFastMathTables.h"

#include <cmath>
#include <mutex>

uint8_t OrvZFastSqrtTable[ORVZ_FAST_TABLE_SIZE];
uint16_t OrvZFastMulTable[256 * 256];
uint8_t OrvZFastDiv255Table[ORVZ_FAST_TABLE_SIZE];

namespace {

void FillTables() {
  for (int32_t i = 0; i < ORVZ_FAST_TABLE_SIZE; ++i) {
    // The small offset keeps a perfect square whose root comes out a hair low on its own value.
    OrvZFastSqrtTable[i] = static_cast<uint8_t>(std::floor(std::sqrt(static_cast<double>(i)) + 1e-10));
  }
  for (int32_t a = 0; a < 256; ++a) {
    for (int32_t b = 0; b < 256; ++b) OrvZFastMulTable[a * 256 + b] = static_cast<uint16_t>(a * b);
  }
  for (int32_t i = 0; i < ORVZ_FAST_TABLE_SIZE; ++i) OrvZFastDiv255Table[i] = static_cast<uint8_t>((i + 254) / 255);
}

}  // namespace

void OrvZInitFastMathTables() {
  // The once flag is the "built" flag; it also makes a second caller wait for a first one that is
  // still filling, so no reader can see half-built tables.
  static std::once_flag built;
  std::call_once(built, FillTables);
}
