// One running 32-bit hash value of a cache key (OrvZCacheManKey holds two). Values are fed to it 16
// bits at a time; the value it reaches depends only on the values and their order, never on a seed
// that varies, because key texts name cache files written by earlier runs.
#pragma once

#include <cstdint>

class OrvZCacheManKey32 {
 public:
  OrvZCacheManKey32() = default;
  OrvZCacheManKey32(const OrvZCacheManKey32&) = default;
  OrvZCacheManKey32& operator=(const OrvZCacheManKey32&) = default;
  virtual ~OrvZCacheManKey32() = default;

  // One hashing step: mixes the 16-bit `word` into the value. A value of 0 (nothing fed yet) starts
  // from a fixed seed, so feeding 0 still moves the key away from "no key".
  void AddWord(uint16_t word);

  uint32_t m_ulKey = 0;
};
