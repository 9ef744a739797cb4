// Facts about the machine that the system-information record and the memory queries report,
// read from Linux: the kernel version and machine type (uname), the distribution's name
// (/etc/os-release), the processor's family, model and stepping (CPUID), and the physical memory
// (/proc/meminfo), capped by the memory limits of the process's cgroup (v2 memory.max), since a
// program in a container may use no more than its limit however much the machine has.
//
// The files are read below a settable root ("" = the real /), so that tests can lay out their own
// /proc and /sys trees.
#pragma once

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>

// Processor architecture codes of the Windows system-information record.
inline constexpr WORD PROCESSOR_ARCHITECTURE_INTEL = 0;
inline constexpr WORD PROCESSOR_ARCHITECTURE_ARM = 5;
inline constexpr WORD PROCESSOR_ARCHITECTURE_IA64 = 6;
inline constexpr WORD PROCESSOR_ARCHITECTURE_AMD64 = 9;
inline constexpr WORD PROCESSOR_ARCHITECTURE_ARM64 = 12;
inline constexpr WORD PROCESSOR_ARCHITECTURE_UNKNOWN = 0xFFFF;

namespace platform {

struct KernelVersion {
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t patch = 0;
  std::string machine;  // "x86_64", "aarch64", ...
};

// The running kernel's version ("6.1.0-18-amd64" gives 6, 1, 0) and machine; false when uname fails.
bool GetKernelVersion(KernelVersion* version);

// The distribution's name for people: PRETTY_NAME of os-release (/etc/os-release, else
// /usr/lib/os-release), else its NAME; "" when neither can be read.
std::string GetOsProductName();

struct NativeProcessor {
  WORD architecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
  // As Windows reports them for x86 processors: the family, and model and stepping as 0xMMSS.
  WORD level = 0;
  WORD revision = 0;
};

// The architecture from the kernel's machine name; level and revision from CPUID leaf 1 on x86
// (0 elsewhere).
NativeProcessor GetNativeProcessor();

struct PhysicalMemory {
  uint64_t totalBytes = 0;      // MemTotal, or the cgroup limit when that is lower
  uint64_t availableBytes = 0;  // MemAvailable, or what the cgroup limits still allow when lower
  uint32_t memoryLoad = 0;      // percent of the total in use
};

// False (and zeros) when /proc/meminfo cannot be read. Every cgroup from the process's own up to the
// root counts: the lowest memory.max is the limit, and the least room left below a limit
// (memory.max - memory.current) caps what is available.
bool GetPhysicalMemory(PhysicalMemory* memory);

// Root under which the files above are read ("" for the real root); answers the previous root.
std::string SetSystemFileRoot(const std::string& root);

}  // namespace platform
