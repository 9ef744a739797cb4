#include "platform/CrtRand.h"

namespace platform {
namespace {

thread_local uint32_t t_state = 1;

}  // namespace

void CrtSrand(uint32_t seed) { t_state = seed; }

int CrtRand() {
  t_state = t_state * 214013u + 2531011u;  // unsigned: wraps modulo 2^32 as intended
  return static_cast<int>((t_state >> 16) & 0x7FFFu);
}

}  // namespace platform
