// Division of non-negative sums by a fixed count, as the box, average and zoom filters and the
// colour-table pixel operators do once per pixel. The count changes rarely (per line at most), so
// its reciprocal is prepared once by OrvZSetDivisor and every quotient is a multiply and a shift.
//
// The reciprocal is wide enough to be exact: with l = ceil(log2 n) the multiplier is
// ceil(2^(32 + l) / n), a 33-bit number held as its low 32 bits (the top bit is implied). For
// every sum below 2^32 that gives floor(s / n) exactly, never one less; a 31-bit reciprocal is
// off by one for many sums (for n = 1, every sum). Users divide only through Divide and
// DivideRounded, so no caller carries its own multiply and shift.
#pragma once

#include <cstdint>

struct OrvZDivisor {
  int32_t divisor;         // n
  int32_t half;            // n / 2, for rounding to the nearest quotient
  uint32_t multiplierLow;  // ceil(2^(32 + shift) / n) - 2^32
  uint32_t shift;          // ceil(log2 n)

  // floor(sum / n) for every sum below 2^32.
  uint32_t Divide(uint32_t sum) const {
    const uint64_t high = (static_cast<uint64_t>(sum) * multiplierLow) >> 32;
    return static_cast<uint32_t>((high + sum) >> shift);
  }

  // floor((sum + half) / n), the quotient rounded half up, for every sum below 2^32 (the sum plus
  // half may pass 2^32, so the rounding works on the remainder instead of the widened sum).
  uint32_t DivideRounded(uint32_t sum) const {
    const uint32_t q = Divide(sum);
    const uint32_t remainder = sum - q * static_cast<uint32_t>(divisor);
    return q + (remainder + static_cast<uint32_t>(half) >= static_cast<uint32_t>(divisor) ? 1u : 0u);
  }
};

// Prepares `record` for dividing by n (n > 0). Setting the count it already holds changes
// nothing, so a record reset per line keeps its reciprocal. A count that is not positive is a
// caller's fault: it is asserted and the record stays as it was.
void OrvZSetDivisor(OrvZDivisor* record, int32_t n);
