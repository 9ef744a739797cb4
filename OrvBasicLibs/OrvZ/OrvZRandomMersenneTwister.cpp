#include "OrvBasicLibs/OrvZ/OrvZRandomMersenneTwister.h"

#include "platform/Memory.h"

#include <new>

namespace {

constexpr int32_t kShift = 397;
constexpr uint32_t kMatrix = 0x9908B0DFu;
constexpr uint32_t kUpper = 0x80000000u;
constexpr uint32_t kLower = 0x7FFFFFFFu;

uint32_t* NewState() {
  void* block = platform::HeapAllocate(sizeof(uint32_t) * OrvZRandomMersenneTwister::STATE_WORDS);
  if (block == nullptr) throw std::bad_alloc();
  return static_cast<uint32_t*>(block);
}

}  // namespace

OrvZRandomMersenneTwister::OrvZRandomMersenneTwister() : m_state(NewState()) {}

OrvZRandomMersenneTwister::~OrvZRandomMersenneTwister() { platform::HeapFree(m_state); }

void OrvZRandomMersenneTwister::Seed(uint32_t seed) {
  m_state[0] = seed;
  for (int32_t i = 1; i < STATE_WORDS; ++i) {
    const uint32_t previous = m_state[i - 1];
    m_state[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<uint32_t>(i);
  }
  m_position = STATE_WORDS;
}

void OrvZRandomMersenneTwister::Regenerate() {
  for (int32_t i = 0; i < STATE_WORDS; ++i) {
    const uint32_t y = (m_state[i] & kUpper) | (m_state[(i + 1) % STATE_WORDS] & kLower);
    m_state[i] = m_state[(i + kShift) % STATE_WORDS] ^ (y >> 1) ^ ((y & 1u) != 0 ? kMatrix : 0u);
  }
  m_position = 0;
}

uint32_t OrvZRandomMersenneTwister::Next() {
  if (m_position >= STATE_WORDS) {
    if (m_position == UNSEEDED) Seed(DEFAULT_SEED);
    Regenerate();
  }
  uint32_t y = m_state[m_position++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}
