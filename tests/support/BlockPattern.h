// A byte pattern that tells blocks apart by a seed: the paging tests fill blocks with it and check
// that what comes back from the paging file is the block that went in.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace orvtest {

inline void FillPattern(void* memory, int32_t size, int32_t seed) {
  auto* bytes = static_cast<uint8_t*>(memory);
  for (int32_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed * 31 + i);
}

inline bool HoldsPattern(const void* memory, int32_t size, int32_t seed) {
  std::vector<uint8_t> expected(static_cast<size_t>(size));
  FillPattern(expected.data(), size, seed);
  return memory != nullptr && std::memcmp(memory, expected.data(), expected.size()) == 0;
}

}  // namespace orvtest
