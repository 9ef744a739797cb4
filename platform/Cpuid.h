// CPUID and XGETBV, with a replaceable source so that feature detection can be tested against
// tables of other processors.
#pragma once

#include <cstdint>

namespace platform {

struct CpuidRegisters {
  uint32_t eax = 0;
  uint32_t ebx = 0;
  uint32_t ecx = 0;
  uint32_t edx = 0;
};

class CpuidSource {
 public:
  virtual ~CpuidSource() = default;
  // Registers of CPUID for (leaf, subleaf); all zero for a leaf the processor does not have.
  virtual CpuidRegisters Query(uint32_t leaf, uint32_t subleaf) = 0;
  // Extended control register `index` (XGETBV). Only valid when CPUID reports OSXSAVE.
  virtual uint64_t ReadXcr(uint32_t index) = 0;
};

CpuidRegisters Cpuid(uint32_t leaf, uint32_t subleaf = 0);
uint64_t Xgetbv(uint32_t index);

// Installs `source` (null restores the processor itself); answers the source installed before.
CpuidSource* SetCpuidSource(CpuidSource* source);

}  // namespace platform
