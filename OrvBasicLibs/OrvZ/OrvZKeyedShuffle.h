// Turns a key text into a fixed permutation of the indices 0 to n - 1. A writer that scrambles the
// order of its records by a key (the JPEG transfer table writes its blocks at permuted places) and
// the reader that unscrambles them must derive the same permutation from the same text in every
// run and on every machine, so the seed comes from the text alone, and the mixing below must never
// change once data has been written with it.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstdint>

class OrvZKeyedShuffle {
 public:
  OrvZKeyedShuffle() = default;

  // Derives the seed from `text` and keeps a copy of it; null or "" gives seed 0 and an empty text.
  // Answers 0.
  int16_t SetKey(const char* text);

  // Fills values[0..n-1] with 0 to n - 1 and permutes them by the seed; nothing for n <= 0.
  // Answers 0.
  int16_t MakePermutation(int32_t* values, int32_t n) const;

  uint64_t GetSeed() const { return m_ullSeed; }
  const OrvZString& GetKey() const { return m_key; }

 private:
  uint64_t m_ullSeed = 0;
  OrvZString m_key;
};
