// Processor identification: the feature word from which locks and image kernels choose their code
// paths (plain, SSE2, SSE4.2, AVX2), the vendor code and the cached identification.
#pragma once

#include <cstdint>

// Feature word bits.
inline constexpr uint32_t ORVZ_CPU_ALWAYS = 0x100;
inline constexpr uint32_t ORVZ_CPU_FPU = 0x200;
inline constexpr uint32_t ORVZ_CPU_CMOV = 0x400;
inline constexpr uint32_t ORVZ_CPU_MMX = 0x800;
inline constexpr uint32_t ORVZ_CPU_SSE = 0x1000;
inline constexpr uint32_t ORVZ_CPU_3DNOW = 0x2000;  // AMD extended flags only
inline constexpr uint32_t ORVZ_CPU_CMPXCHG8B = 0x4000;
inline constexpr uint32_t ORVZ_CPU_HTT = 0x10000;
inline constexpr uint32_t ORVZ_CPU_SSE2 = 0x20000;
inline constexpr uint32_t ORVZ_CPU_SELFSNOOP = 0x40000;
inline constexpr uint32_t ORVZ_CPU_SSE3 = 0x80000;
inline constexpr uint32_t ORVZ_CPU_SSSE3 = 0x100000;
inline constexpr uint32_t ORVZ_CPU_SSE41 = 0x200000;
inline constexpr uint32_t ORVZ_CPU_SSE4A = 0x400000;  // AMD extended flags only
inline constexpr uint32_t ORVZ_CPU_SSE42 = 0x800000;
inline constexpr uint32_t ORVZ_CPU_AVX = 0x1000000;
inline constexpr uint32_t ORVZ_CPU_AVX2 = 0x2000000;
inline constexpr uint32_t ORVZ_CPU_AVX512 = 0x4000000;  // AVX-512 F and BW

// Vendor codes.
inline constexpr uint32_t ORVZ_CPU_VENDOR_INTEL = 1;
inline constexpr uint32_t ORVZ_CPU_VENDOR_AMD = 2;
inline constexpr uint32_t ORVZ_CPU_VENDOR_CYRIX = 3;
inline constexpr uint32_t ORVZ_CPU_VENDOR_CENTAUR = 4;
inline constexpr uint32_t ORVZ_CPU_VENDOR_RISE = 5;

// The processor word: class code in bits 0-7, the feature flags (bits 8-26, with the AMD extended
// flags in bits 13 and 22) and the vendor code in bits 28-31. The vendor sits above the flags so
// that it never reads as AVX, AVX2 or AVX-512 (bits 24-26) and those never change the vendor.
inline constexpr int ORVZ_CPU_VENDOR_SHIFT = 28;
inline constexpr uint32_t ORVZ_CPU_VENDOR_FIELD = 0xF0000000u;
inline constexpr uint32_t ORVZ_CPU_CLASS_FIELD = 0xFFu;

struct OrvZCPUVendorClass {
  uint32_t vendor;     // ORVZ_CPU_VENDOR_*, 0 unknown
  uint32_t classCode;  // processor generation of the vendor, 0 unknown, 0x0F newer than known
};
// Vendor and class of a processor word (the one reading of both fields).
OrvZCPUVendorClass OrvZCPUGetVendorClass(uint32_t word);
// The class code of a vendor code and a CPUID leaf 1 EAX signature (base family, model and type).
uint32_t OrvZCPUClassOf(uint32_t vendor, uint32_t signature);

// The feature word, computed afresh on every call.
uint32_t OrvZCPUGetFeatureFlags();
// The vendor code (ORVZ_CPU_VENDOR_*) of CPUID leaf 0 (0 for an unknown vendor).
uint32_t OrvZCPUGetVendor();
// 3DNow! and SSE4A of an AMD processor; 0 for other vendors.
uint32_t OrvZCPUGetAMDExtFlags();
// Processors reported by the system.
int32_t OrvZCPUGetProcessorCount();

// 1 when the hyper-threading bit is set, then with the APIC id and the logical processor count of
// CPUID leaf 1; 0 otherwise, leaving the outputs as they are.
int GetHTTInfo(int* apicId, int* logicalCount);

// Process-wide feature flags, computed by their first user: 1 when present, else 0.
int32_t OrvZSSE2();
int32_t OrvZCPUHasAVX2();
int32_t OrvZCPUHasSSE42();

// The processor word (layout above), computed afresh; stored in the cached word before it is
// returned.
uint32_t OrvZCPUIdentify();
// The processor word: the first call runs OrvZCPUIdentify, later calls answer from the cache.
uint32_t OrvZCPUGetInfo();
// Runs OrvZCPUIdentify again (which refreshes the cache) and marks the cache computed.
uint32_t OrvZCPURefreshInfo();
