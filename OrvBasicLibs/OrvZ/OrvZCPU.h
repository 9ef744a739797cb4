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
inline constexpr uint32_t ORVZ_CPU_VENDOR_INTEL = 0x1000000;
inline constexpr uint32_t ORVZ_CPU_VENDOR_AMD = 0x2000000;
inline constexpr uint32_t ORVZ_CPU_VENDOR_CYRIX = 0x3000000;
inline constexpr uint32_t ORVZ_CPU_VENDOR_CENTAUR = 0x4000000;
inline constexpr uint32_t ORVZ_CPU_VENDOR_RISE = 0x5000000;

// The feature word, computed afresh on every call.
uint32_t OrvZCPUGetFeatureFlags();
// The vendor code of CPUID leaf 0 (0 for an unknown vendor).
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

// Processor identification: the feature word OR the vendor code OR the AMD extended flags.
uint32_t OrvZCPUIdentify();
// The identification, computed on the first call and then answered from the cache.
uint32_t OrvZCPUGetInfo();
// Computes the identification again and stores it in the cache.
uint32_t OrvZCPURefreshInfo();
