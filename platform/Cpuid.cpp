#include "platform/Cpuid.h"

#include <atomic>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define ORV_HAS_CPUID 1
#endif

namespace platform {
namespace {

class ProcessorCpuid final : public CpuidSource {
 public:
  CpuidRegisters Query(uint32_t leaf, uint32_t subleaf) override {
    CpuidRegisters r;
#if ORV_HAS_CPUID
    // A leaf above the processor's maximum reads as zeros (the instruction would repeat the highest one).
    uint32_t max = __get_cpuid_max(leaf & 0x80000000u, nullptr);
    if (max == 0 || leaf > max) return r;
    __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
#else
    // Without the instruction every leaf reads as zeros: no vendor, no features.
    (void)leaf;
    (void)subleaf;
#endif
    return r;
  }

  uint64_t ReadXcr(uint32_t index) override {
    uint32_t lo = 0;
    uint32_t hi = 0;
#if ORV_HAS_CPUID
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(index));
#else
    (void)index;
#endif
    return (static_cast<uint64_t>(hi) << 32) | lo;
  }
};

constinit ProcessorCpuid g_processor;
std::atomic<CpuidSource*> g_source{nullptr};

CpuidSource& Source() {
  CpuidSource* s = g_source.load(std::memory_order_acquire);
  return s != nullptr ? *s : g_processor;
}

}  // namespace

CpuidRegisters Cpuid(uint32_t leaf, uint32_t subleaf) { return Source().Query(leaf, subleaf); }

uint64_t Xgetbv(uint32_t index) { return Source().ReadXcr(index); }

CpuidSource* SetCpuidSource(CpuidSource* source) { return g_source.exchange(source, std::memory_order_acq_rel); }

}  // namespace platform
