// A seedable source of 32-bit random numbers. Code that needs reproducible noise (test patterns,
// dithering, sampling) takes this interface, so the generator behind it can be chosen by the caller.
#pragma once

#include <cstdint>

class OrvZRandomBase {
 public:
  OrvZRandomBase() = default;
  OrvZRandomBase(const OrvZRandomBase&) = delete;
  OrvZRandomBase& operator=(const OrvZRandomBase&) = delete;

  // The virtual operations, in this order.
  virtual ~OrvZRandomBase() = default;
  virtual void Seed(uint32_t seed) = 0;
  virtual uint32_t Next() = 0;
};
