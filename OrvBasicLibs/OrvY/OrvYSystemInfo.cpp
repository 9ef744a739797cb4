#include "OrvBasicLibs/OrvY/OrvYSystemInfo.h"

#include "platform/SystemFacts.h"
#include "platform/SystemInfo.h"

#include <string>

namespace {
constexpr uint32_t kPlatformNT = 2;
}

OrvYSystemInfo::OrvYSystemInfo() {
  platform::KernelVersion kernel;
  const bool haveVersion = platform::GetKernelVersion(&kernel);
  platform::NativeProcessor processor;
  if (haveVersion) {
    m_dwPlatformId = kPlatformNT;
    m_bIsWin32 = 1;
    m_bIsNT = 1;
    m_dwMajorVersion = kernel.major;
    m_dwMinorVersion = kernel.minor;
    m_dwBuildNumber = kernel.patch;
    m_wProcessorArchitecture = 0xFFFF;
    if (m_dwMajorVersion > 5 || (m_dwMajorVersion == 5 && m_dwMinorVersion != 0)) {
      processor = platform::GetNativeProcessor();
      m_wProcessorArchitecture = processor.architecture;
    }
    m_osCodeText.Format("%08x.%08x.%08x.%08x.%08x.%04x.%02x.%08x.%04x.%08x", m_dwPlatformId, m_dwMajorVersion,
                        m_dwMinorVersion, static_cast<unsigned>(m_wServicePackMajor),
                        static_cast<unsigned>(m_wServicePackMinor), static_cast<unsigned>(m_wSuiteMask),
                        static_cast<unsigned>(m_byProductType), m_dwProductInfo,
                        static_cast<unsigned>(m_wProcessorArchitecture), m_dwServerR2);
  } else {
    m_osCodeText = "Error";
  }

  const std::string productName = platform::GetOsProductName();
  if (m_bIsNT != 0) {
    if (!productName.empty()) {
      m_productName = productName.c_str();
    } else {
      m_productName.Format("Windows NT %u.%u", m_dwMajorVersion, m_dwMinorVersion);
    }
    m_versionText.Format("Version %u.%u build %u", m_dwMajorVersion, m_dwMinorVersion, m_dwBuildNumber);
    if (!m_servicePackText.IsEmpty()) {
      m_versionText += " ";
      m_versionText += m_servicePackText;
    }
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    m_dwNumberOfProcessors = info.dwNumberOfProcessors;
    m_processorText = MakeProcessorText(processor.architecture, processor.level, processor.revision);
  } else {
    // Without a version the record takes the branch of the oldest systems, which read no
    // processor facts.
    if (!productName.empty()) {
      m_productName = productName.c_str();
    } else {
      m_productName.Format("Windows (%u.%u.%u)", m_dwMajorVersion, m_dwMinorVersion, m_dwBuildNumber);
    }
    m_versionText.Format("Version %u.%u.%u", m_dwMajorVersion, m_dwMinorVersion, m_dwBuildNumber);
  }
  if (m_bIsWin32 != 0) {
    platform::PhysicalMemory memory;
    if (platform::GetPhysicalMemory(&memory)) m_ullTotalPhys = static_cast<size_t>(memory.totalBytes);
  }
}

OrvZString OrvYSystemInfo::MakeProcessorText(uint16_t architecture, uint16_t level, uint16_t revision) {
  const int high = revision >> 8;
  const int low = revision & 0xFF;
  OrvZString text;
  switch (architecture) {
    case 0:  // Intel
      if (level == 3) {
        text.Format("i386 - %04X", revision);
      } else if (level == 4) {
        text.Format("i486 - %04X", revision);
      } else {
        text.Format("Intel x86 Level %d Model %d Stepping %d", level, high, low);
      }
      break;
    case 1:  // MIPS
      if (level == 4) {
        text.Format("MIPS R4000 Revision %d", revision);
      } else {
        text.Format("MIPS Unknown Model %d Revision %d", level, revision);
      }
      break;
    case 2:  // Alpha
      if (level == 21064 || level == 21066 || level == 21164) {
        text.Format("ALPHA Model %d+%d, Pass %d", level, high, low);
      } else {
        text.Format("ALPHA Unknown Model %d+%d, Pass %d", level, high, low);
      }
      break;
    case 3:  // PowerPC
      switch (level) {
        case 1:
          text.Format("PPC 601 %d.%d", high, low);
          break;
        case 3:
          text.Format("PPC 603 %d.%d", high, low);
          break;
        case 4:
          text.Format("PPC 604 %d.%d", high, low);
          break;
        case 6:
          text.Format("PPC 603+ %d.%d", high, low);
          break;
        case 9:
          text.Format("PPC 604+ %d.%d", high, low);
          break;
        case 20:
          text.Format("PPC 620 %d.%d", high, low);
          break;
        default:
          text.Format("PPC Unknown Model %d %d.%d", level, high, low);
          break;
      }
      break;
    default:
      text.Format("Unknown Processor Archtecture %d Level %d, Revision %d", architecture, level, revision);
      break;
  }
  return text;
}
