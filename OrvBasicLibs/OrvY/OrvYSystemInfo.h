// The system-information record: operating system, version, processor and memory facts with their
// display texts, as the error report of the application stores them (its operating-system code
// text goes into the report archive).
//
// On Linux the record describes the running system in the fields and text formats the report
// expects: the platform is reported as the NT family (platform 2), the version is the kernel's
// (major, minor, and the patch level as the build number), the product name is the distribution's
// name (os-release), the processor is the native one (architecture, family as the level, model and
// stepping as the revision), and the memory is the physical memory as capped by the process's
// cgroup. Facts Linux does not have (service packs, suite mask, product type, edition code, the
// "Plus!" version) stay 0 or empty. When even the version cannot be had, the code text is "Error"
// and the remaining facts stay empty, as the record never fails as a whole.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <cstddef>
#include <cstdint>

class OrvYSystemInfo {
 public:
  OrvYSystemInfo();

  const OrvZString& GetOSCodeText() const { return m_osCodeText; }

  // Processor text of the NT family for an architecture code, the processor level and revision.
  static OrvZString MakeProcessorText(uint16_t architecture, uint16_t level, uint16_t revision);

  uint8_t m_bIsWin32s = 0;
  uint8_t m_bIsWin32 = 0;
  uint8_t m_bIsNT = 0;
  uint32_t m_dwPlatformId = 0;
  uint32_t m_dwMajorVersion = 0;
  uint32_t m_dwMinorVersion = 0;
  uint32_t m_dwBuildNumber = 0;
  uint16_t m_wServicePackMajor = 0;
  uint16_t m_wServicePackMinor = 0;
  uint16_t m_wSuiteMask = 0;
  uint8_t m_byProductType = 0;
  uint32_t m_dwProductInfo = 0;
  uint32_t m_dwNumberOfProcessors = 0;
  size_t m_ullTotalPhys = 0;
  // Architecture code and server-R2 value that went into the code text.
  uint16_t m_wProcessorArchitecture = 0;
  uint32_t m_dwServerR2 = 0;
  OrvZString m_osCodeText;
  OrvZString m_productName;
  OrvZString m_versionText;
  OrvZString m_servicePackText;
  OrvZString m_plusVersionText;
  OrvZString m_processorText;
};
