#include "OrvBasicLibs/OrvZ/OrvZKeyedShuffle.h"

namespace {

// Bits by which the seed turns after each byte of the key. Part of the stored data format.
constexpr int kSeedRotation = 5;

uint64_t RotateLeft(uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

}  // namespace

int16_t OrvZKeyedShuffle::SetKey(const char* text) {
  m_ullSeed = 0;
  if (text == nullptr || *text == '\0') {
    m_key = "";
    return 0;
  }
  for (const char* p = text; *p != '\0'; ++p) {
    m_ullSeed = RotateLeft(m_ullSeed ^ static_cast<unsigned char>(*p), kSeedRotation);
  }
  m_key = text;
  return 0;
}

int16_t OrvZKeyedShuffle::MakePermutation(int32_t* values, int32_t n) const {
  if (values == nullptr || n <= 0) return 0;
  for (int32_t i = 0; i < n; ++i) values[i] = i;
  if (n == 1) return 0;  // no partner exists, and n - 1 would be a modulo by zero
  const uint64_t modulus = static_cast<uint64_t>(n) - 1;
  for (int32_t j = 0; j < n; ++j) {
    const uint64_t step = static_cast<uint32_t>(j);
    const uint64_t mixed = ((step << 32) | step) ^ m_ullSeed;
    const int32_t r = static_cast<int32_t>(mixed % modulus);
    // Skipping j itself: an entry never picks itself as its partner.
    const int32_t partner = r < j ? r : r + 1;
    const int32_t kept = values[j];
    values[j] = values[partner];
    values[partner] = kept;
  }
  return 0;
}
