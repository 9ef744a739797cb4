// The 32-bit Mersenne Twister MT19937 with its standard initialisation, state update and tempering:
// for every seed it produces the standard sequence, so results computed from it are the same on
// every machine and in every build. A generator that was never seeded behaves as if seeded with the
// standard default 5489.
//
// The 624-word state lives on the library heap (a refused block throws std::bad_alloc from the
// constructor). No lock: a generator is used by one thread at a time.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZRandomBase.h"

#include <cstdint>

class OrvZRandomMersenneTwister : public OrvZRandomBase {
 public:
  static constexpr int32_t STATE_WORDS = 624;
  static constexpr uint32_t DEFAULT_SEED = 5489;

  OrvZRandomMersenneTwister();
  ~OrvZRandomMersenneTwister() override;

  // Initialises the state from `seed`; the next Next regenerates the whole state first.
  void Seed(uint32_t seed) override;
  // The next tempered word.
  uint32_t Next() override;

 private:
  // The position that marks a generator never seeded.
  static constexpr int32_t UNSEEDED = STATE_WORDS + 1;

  void Regenerate();

  uint32_t* m_state;
  int32_t m_position = UNSEEDED;
};
