#include "OrvBasicLibs/OrvZ/OrvZDivisor.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"

#include <bit>

void OrvZSetDivisor(OrvZDivisor* record, int32_t n) {
  if (record == nullptr) return;
  if (n <= 0) {
    OrvZDebug::Assert(0, __FILE__, __LINE__, "OrvZSetDivisor: count must be positive");
    return;
  }
  if (n == record->divisor) return;
  const uint32_t shift = static_cast<uint32_t>(std::bit_width(static_cast<uint32_t>(n - 1)));
  const uint64_t un = static_cast<uint64_t>(n);
  // ceil(2^(32 + shift) / n) without overflowing: 2^(32 + shift) may need 63 bits.
  const uint64_t numerator = static_cast<uint64_t>(1) << (32 + shift);
  const uint64_t multiplier = (numerator + un - 1) / un;
  record->divisor = n;
  record->half = n / 2;
  record->multiplierLow = static_cast<uint32_t>(multiplier - (static_cast<uint64_t>(1) << 32));
  record->shift = shift;
}
