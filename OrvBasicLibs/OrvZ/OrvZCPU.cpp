#include "OrvBasicLibs/OrvZ/OrvZCPU.h"

#include "platform/Cpuid.h"
#include "platform/SystemInfo.h"

#include <atomic>
#include <cstring>

namespace {

bool Bit(uint32_t value, int bit) { return ((value >> bit) & 1u) != 0; }

int32_t ComputeFlag(std::atomic<int32_t>& flag, uint32_t mask) {
  int32_t v = flag.load(std::memory_order_relaxed);
  if (v == -1) {
    // Every first user computes the same value, so a race between two of them is harmless.
    v = (OrvZCPUGetFeatureFlags() & mask) != 0 ? 1 : 0;
    flag.store(v, std::memory_order_relaxed);
  }
  return v;
}

std::atomic<int32_t> g_sse2{-1};
std::atomic<int32_t> g_avx2{-1};
std::atomic<int32_t> g_sse42{-1};

std::atomic<bool> g_infoComputed{false};
std::atomic<uint32_t> g_info{0};

}  // namespace

uint32_t OrvZCPUGetFeatureFlags() {
  const platform::CpuidRegisters leaf1 = platform::Cpuid(1, 0);
  const platform::CpuidRegisters leaf7 = platform::Cpuid(7, 0);
  uint32_t flags = ORVZ_CPU_ALWAYS;
  struct Feature {
    uint32_t reg;
    int bit;
    uint32_t mask;
  };
  const Feature features[] = {
      {leaf1.edx, 0, ORVZ_CPU_FPU},       {leaf1.edx, 15, ORVZ_CPU_CMOV},      {leaf1.edx, 23, ORVZ_CPU_MMX},
      {leaf1.edx, 25, ORVZ_CPU_SSE},      {leaf1.edx, 8, ORVZ_CPU_CMPXCHG8B},  {leaf1.edx, 28, ORVZ_CPU_HTT},
      {leaf1.edx, 26, ORVZ_CPU_SSE2},     {leaf1.edx, 27, ORVZ_CPU_SELFSNOOP}, {leaf1.ecx, 0, ORVZ_CPU_SSE3},
      {leaf1.ecx, 9, ORVZ_CPU_SSSE3},     {leaf1.ecx, 19, ORVZ_CPU_SSE41},     {leaf1.ecx, 20, ORVZ_CPU_SSE42},
  };
  for (const Feature& f : features) {
    if (Bit(f.reg, f.bit)) flags |= f.mask;
  }
  // The wide registers count only when the operating system saves them (OSXSAVE, then XCR0).
  if (Bit(leaf1.ecx, 27)) {
    const uint64_t xcr0 = platform::Xgetbv(0);
    const bool ymmSaved = (xcr0 & 0x6) == 0x6;
    if (ymmSaved && Bit(leaf1.ecx, 28)) flags |= ORVZ_CPU_AVX;
    if (ymmSaved && Bit(leaf7.ebx, 5)) flags |= ORVZ_CPU_AVX2;
    if ((xcr0 & 0xE6) == 0xE6 && Bit(leaf7.ebx, 16) && Bit(leaf7.ebx, 30)) flags |= ORVZ_CPU_AVX512;
  }
  return flags;
}

uint32_t OrvZCPUGetVendor() {
  const platform::CpuidRegisters leaf0 = platform::Cpuid(0, 0);
  char text[13];
  std::memcpy(text, &leaf0.ebx, 4);
  std::memcpy(text + 4, &leaf0.edx, 4);
  std::memcpy(text + 8, &leaf0.ecx, 4);
  text[12] = '\0';
  struct Vendor {
    const char* text;
    uint32_t code;
  };
  const Vendor vendors[] = {{"GenuineIntel", ORVZ_CPU_VENDOR_INTEL},
                            {"AuthenticAMD", ORVZ_CPU_VENDOR_AMD},
                            {"CyrixInstead", ORVZ_CPU_VENDOR_CYRIX},
                            {"CentaurHauls", ORVZ_CPU_VENDOR_CENTAUR},
                            {"RiseRiseRise", ORVZ_CPU_VENDOR_RISE}};
  for (const Vendor& v : vendors) {
    if (std::strcmp(text, v.text) == 0) return v.code;
  }
  return 0;
}

uint32_t OrvZCPUGetAMDExtFlags() {
  if (OrvZCPUGetVendor() != ORVZ_CPU_VENDOR_AMD) return 0;
  const platform::CpuidRegisters ext = platform::Cpuid(0x80000001u, 0);
  uint32_t flags = 0;
  if (Bit(ext.edx, 31)) flags |= ORVZ_CPU_3DNOW;
  if (Bit(ext.ecx, 6)) flags |= ORVZ_CPU_SSE4A;
  return flags;
}

int32_t OrvZCPUGetProcessorCount() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  return static_cast<int32_t>(info.dwNumberOfProcessors);
}

int GetHTTInfo(int* apicId, int* logicalCount) {
  if ((OrvZCPUGetFeatureFlags() & ORVZ_CPU_HTT) == 0) return 0;
  const platform::CpuidRegisters leaf1 = platform::Cpuid(1, 0);
  if (apicId != nullptr) *apicId = static_cast<int>((leaf1.ebx >> 24) & 0xFF);
  if (logicalCount != nullptr) *logicalCount = static_cast<int>((leaf1.ebx >> 16) & 0xFF);
  return 1;
}

int32_t OrvZSSE2() { return ComputeFlag(g_sse2, ORVZ_CPU_SSE2); }
int32_t OrvZCPUHasAVX2() { return ComputeFlag(g_avx2, ORVZ_CPU_AVX2); }
int32_t OrvZCPUHasSSE42() { return ComputeFlag(g_sse42, ORVZ_CPU_SSE42); }

uint32_t OrvZCPUClassOf(uint32_t vendor, uint32_t signature) {
  const uint32_t model = (signature >> 4) & 0xF;
  const uint32_t family = (signature >> 8) & 0xF;
  const uint32_t type = (signature >> 12) & 0x3;
  const uint32_t unknown = family >= 6 ? 0x0F : 0;
  switch (vendor) {
    case ORVZ_CPU_VENDOR_INTEL:
      if (family >= 4 && family <= 6) return family - 2;  // 2, 3, 4
      return family >= 7 ? 0x0F : 0;
    case ORVZ_CPU_VENDOR_AMD:
      if (type == 0 && family == 4) return 0x40;
      if (type == 0 && family == 5 && model <= 3) return 0x50;
      if (type == 0 && family == 5 && model >= 6 && model <= 9) return 0x60;
      if (type == 0 && family == 6 && (model == 1 || model == 2)) return 0xA0;
      return unknown;
    case ORVZ_CPU_VENDOR_CYRIX:
      if (family >= 4 && family <= 6) return (family - 3) << 4;  // 0x10, 0x20, 0x30
      return family >= 7 ? 0x0F : 0;
    case ORVZ_CPU_VENDOR_CENTAUR:
      if (type == 0 && family == 5 && (model == 4 || model == 8)) return 0x70;
      return unknown;
    case ORVZ_CPU_VENDOR_RISE:
      if (type == 0 && family == 5 && model == 0) return 0x90;
      return unknown;
    default:
      return 0;
  }
}

OrvZCPUVendorClass OrvZCPUGetVendorClass(uint32_t word) {
  return {(word & ORVZ_CPU_VENDOR_FIELD) >> ORVZ_CPU_VENDOR_SHIFT, word & ORVZ_CPU_CLASS_FIELD};
}

uint32_t OrvZCPUIdentify() {
  const uint32_t vendor = OrvZCPUGetVendor();
  const uint32_t signature = platform::Cpuid(1, 0).eax;
  const uint32_t word = (vendor << ORVZ_CPU_VENDOR_SHIFT) | OrvZCPUClassOf(vendor, signature) |
                        OrvZCPUGetFeatureFlags() | OrvZCPUGetAMDExtFlags();
  g_info.store(word, std::memory_order_relaxed);
  return word;
}

uint32_t OrvZCPUGetInfo() {
  if (!g_infoComputed.load(std::memory_order_acquire)) return OrvZCPURefreshInfo();
  return g_info.load(std::memory_order_relaxed);
}

uint32_t OrvZCPURefreshInfo() {
  const uint32_t word = OrvZCPUIdentify();
  g_infoComputed.store(true, std::memory_order_release);
  return word;
}
