#include "OrvBasicLibs/OrvZ/OrvZCPU.h"

#include "platform/Cpuid.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <string>
#include <map>
#include <utility>

namespace {

// A processor described by a table of CPUID leaves and an XCR0 value. Installed for its lifetime.
class TableCpuid : public platform::CpuidSource {
 public:
  TableCpuid() : m_previous(platform::SetCpuidSource(this)) {}
  ~TableCpuid() override { platform::SetCpuidSource(m_previous); }

  platform::CpuidRegisters Query(uint32_t leaf, uint32_t subleaf) override {
    auto it = m_leaves.find({leaf, subleaf});
    return it == m_leaves.end() ? platform::CpuidRegisters{} : it->second;
  }
  uint64_t ReadXcr(uint32_t index) override {
    ++m_xcrReads;
    return index == 0 ? m_xcr0 : 0;
  }

  void Set(uint32_t leaf, uint32_t subleaf, platform::CpuidRegisters r) { m_leaves[{leaf, subleaf}] = r; }
  void SetVendor(const char* text) {
    platform::CpuidRegisters r{};
    r.eax = 0x16;
    std::memcpy(&r.ebx, text, 4);
    std::memcpy(&r.edx, text + 4, 4);
    std::memcpy(&r.ecx, text + 8, 4);
    Set(0, 0, r);
  }

  uint64_t m_xcr0 = 0;
  int m_xcrReads = 0;

 private:
  std::map<std::pair<uint32_t, uint32_t>, platform::CpuidRegisters> m_leaves;
  platform::CpuidSource* m_previous;
};

constexpr uint32_t kOsxsave = 1u << 27;
constexpr uint32_t kAvx = 1u << 28;

}  // namespace

TEST(OrvZCPUTest, BasicFeatureBitsMapFromLeafOne) {
  TableCpuid cpu;
  platform::CpuidRegisters leaf1{};
  leaf1.edx = (1u << 0) | (1u << 15) | (1u << 23) | (1u << 25) | (1u << 8) | (1u << 28) | (1u << 26) | (1u << 27);
  leaf1.ecx = (1u << 0) | (1u << 9) | (1u << 19) | (1u << 20);
  cpu.Set(1, 0, leaf1);
  const uint32_t expected = ORVZ_CPU_ALWAYS | ORVZ_CPU_FPU | ORVZ_CPU_CMOV | ORVZ_CPU_MMX | ORVZ_CPU_SSE |
                            ORVZ_CPU_CMPXCHG8B | ORVZ_CPU_HTT | ORVZ_CPU_SSE2 | ORVZ_CPU_SELFSNOOP | ORVZ_CPU_SSE3 |
                            ORVZ_CPU_SSSE3 | ORVZ_CPU_SSE41 | ORVZ_CPU_SSE42;
  EXPECT_EQ(OrvZCPUGetFeatureFlags(), expected);
  EXPECT_EQ(cpu.m_xcrReads, 0);  // XCR0 is read only when OSXSAVE is set
}

TEST(OrvZCPUTest, AnEmptyProcessorHasOnlyTheAlwaysBit) {
  TableCpuid cpu;
  EXPECT_EQ(OrvZCPUGetFeatureFlags(), ORVZ_CPU_ALWAYS);
  EXPECT_EQ(OrvZCPUGetVendor(), 0u);
}

namespace {
struct WideCase {
  const char* name;
  bool osxsave;
  bool avxBit;
  uint32_t leaf7ebx;
  uint64_t xcr0;
  uint32_t expectedWide;
};
}  // namespace

class OrvZCPUWideTest : public ::testing::TestWithParam<WideCase> {};

TEST_P(OrvZCPUWideTest, WideRegistersCountOnlyWhenTheSystemSavesThem) {
  const WideCase c = GetParam();
  TableCpuid cpu;
  platform::CpuidRegisters leaf1{};
  leaf1.ecx = (c.osxsave ? kOsxsave : 0) | (c.avxBit ? kAvx : 0);
  cpu.Set(1, 0, leaf1);
  platform::CpuidRegisters leaf7{};
  leaf7.ebx = c.leaf7ebx;
  cpu.Set(7, 0, leaf7);
  cpu.m_xcr0 = c.xcr0;
  const uint32_t wide = ORVZ_CPU_AVX | ORVZ_CPU_AVX2 | ORVZ_CPU_AVX512;
  EXPECT_EQ(OrvZCPUGetFeatureFlags() & wide, c.expectedWide) << c.name;
}

constexpr uint32_t kAvx2 = 1u << 5;
constexpr uint32_t kAvx512 = (1u << 16) | (1u << 30);

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZCPUWideTest,
    ::testing::Values(WideCase{"all enabled", true, true, kAvx2 | kAvx512, 0xE7, ORVZ_CPU_AVX | ORVZ_CPU_AVX2 | ORVZ_CPU_AVX512},
                      WideCase{"AVX2 without OSXSAVE", false, true, kAvx2, 0x7, 0},
                      WideCase{"YMM state not saved", true, true, kAvx2, 0x3, 0},
                      WideCase{"AVX2 only", true, false, kAvx2, 0x7, ORVZ_CPU_AVX2},
                      WideCase{"AVX-512 state not saved", true, true, kAvx2 | kAvx512, 0x7, ORVZ_CPU_AVX | ORVZ_CPU_AVX2},
                      WideCase{"AVX-512 F without BW", true, true, kAvx2 | (1u << 16), 0xE7, ORVZ_CPU_AVX | ORVZ_CPU_AVX2}),
    [](const ::testing::TestParamInfo<WideCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(OrvZCPUTest, VendorCodes) {
  const std::pair<const char*, uint32_t> vendors[] = {
      {"GenuineIntel", ORVZ_CPU_VENDOR_INTEL}, {"AuthenticAMD", ORVZ_CPU_VENDOR_AMD},
      {"CyrixInstead", ORVZ_CPU_VENDOR_CYRIX}, {"CentaurHauls", ORVZ_CPU_VENDOR_CENTAUR},
      {"RiseRiseRise", ORVZ_CPU_VENDOR_RISE},  {"HygonGenuine", 0}};
  for (const auto& [text, code] : vendors) {
    TableCpuid cpu;
    cpu.SetVendor(text);
    EXPECT_EQ(OrvZCPUGetVendor(), code) << text;
  }
}

TEST(OrvZCPUTest, AmdExtendedFlagsOnlyForAmd) {
  platform::CpuidRegisters ext{};
  ext.edx = 1u << 31;
  ext.ecx = 1u << 6;
  {
    TableCpuid cpu;
    cpu.SetVendor("AuthenticAMD");
    cpu.Set(0x80000001u, 0, ext);
    EXPECT_EQ(OrvZCPUGetAMDExtFlags(), ORVZ_CPU_3DNOW | ORVZ_CPU_SSE4A);
  }
  {
    TableCpuid cpu;
    cpu.SetVendor("GenuineIntel");
    cpu.Set(0x80000001u, 0, ext);
    EXPECT_EQ(OrvZCPUGetAMDExtFlags(), 0u);
  }
}

TEST(OrvZCPUTest, HyperThreadingInfo) {
  TableCpuid cpu;
  int apic = -1;
  int count = -1;
  EXPECT_EQ(GetHTTInfo(&apic, &count), 0);
  EXPECT_EQ(apic, -1);  // left as they were
  EXPECT_EQ(count, -1);
  platform::CpuidRegisters leaf1{};
  leaf1.edx = 1u << 28;
  leaf1.ebx = (7u << 24) | (16u << 16);
  cpu.Set(1, 0, leaf1);
  EXPECT_EQ(GetHTTInfo(&apic, &count), 1);
  EXPECT_EQ(apic, 7);
  EXPECT_EQ(count, 16);
}

TEST(OrvZCPUTest, CachedIdentificationIsRefreshedOnRequest) {
  const uint32_t real = OrvZCPURefreshInfo();
  {
    TableCpuid cpu;
    cpu.SetVendor("GenuineIntel");
    EXPECT_EQ(OrvZCPUGetInfo(), real);  // answered from the cache
    EXPECT_EQ(OrvZCPURefreshInfo(), ORVZ_CPU_ALWAYS | ORVZ_CPU_VENDOR_INTEL << ORVZ_CPU_VENDOR_SHIFT);
    EXPECT_EQ(OrvZCPUGetInfo(), ORVZ_CPU_ALWAYS | ORVZ_CPU_VENDOR_INTEL << ORVZ_CPU_VENDOR_SHIFT);
  }
  EXPECT_EQ(OrvZCPURefreshInfo(), real);
}

TEST(OrvZCPUTest, ThisMachineHasSse2) {
  // Every x86-64 processor has SSE2; the flag is settled once per process.
  EXPECT_EQ(OrvZSSE2(), 1);
  EXPECT_TRUE(OrvZCPUGetFeatureFlags() & ORVZ_CPU_SSE2);
}

namespace {

platform::CpuidRegisters Signature(uint32_t type, uint32_t family, uint32_t model) {
  platform::CpuidRegisters r{};
  r.eax = type << 12 | family << 8 | model << 4;
  return r;
}

}  // namespace

TEST(OrvZCPUTest, ClassCodesOfTheVendors) {
  struct Row {
    const char* vendor;
    uint32_t code;
    uint32_t type, family, model;
    uint32_t classCode;
  };
  const Row rows[] = {
      {"GenuineIntel", 1, 0, 4, 0, 2},    {"GenuineIntel", 1, 0, 5, 9, 3},     {"GenuineIntel", 1, 2, 6, 15, 4},
      {"GenuineIntel", 1, 0, 3, 0, 0},    {"GenuineIntel", 1, 0, 15, 1, 0x0F}, {"AuthenticAMD", 2, 0, 4, 7, 0x40},
      {"AuthenticAMD", 2, 0, 5, 3, 0x50}, {"AuthenticAMD", 2, 0, 5, 4, 0},     {"AuthenticAMD", 2, 0, 5, 5, 0},
      {"AuthenticAMD", 2, 0, 5, 6, 0x60}, {"AuthenticAMD", 2, 0, 6, 2, 0xA0},  {"AuthenticAMD", 2, 0, 6, 3, 0x0F},
      {"AuthenticAMD", 2, 1, 4, 0, 0},    {"AuthenticAMD", 2, 0, 15, 0, 0x0F}, {"CyrixInstead", 3, 3, 4, 0, 0x10},
      {"CyrixInstead", 3, 0, 6, 9, 0x30}, {"CyrixInstead", 3, 0, 9, 0, 0x0F},  {"CentaurHauls", 4, 0, 5, 8, 0x70},
      {"CentaurHauls", 4, 0, 5, 5, 0},    {"CentaurHauls", 4, 0, 6, 4, 0x0F},  {"RiseRiseRise", 5, 0, 5, 0, 0x90},
      {"RiseRiseRise", 5, 1, 5, 0, 0},    {"RiseRiseRise", 5, 0, 7, 0, 0x0F},  {"HygonGenuine", 0, 0, 6, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.vendor) + " " + std::to_string(row.family) + "/" + std::to_string(row.model));
    TableCpuid cpu;
    cpu.SetVendor(row.vendor);
    cpu.Set(1, 0, Signature(row.type, row.family, row.model));
    const uint32_t word = OrvZCPUIdentify();
    const OrvZCPUVendorClass vc = OrvZCPUGetVendorClass(word);
    EXPECT_EQ(vc.vendor, row.code);
    EXPECT_EQ(vc.classCode, row.classCode);
    EXPECT_NE(word & ORVZ_CPU_ALWAYS, 0u);
    if (row.code == 0) {
      EXPECT_EQ(word, OrvZCPUGetFeatureFlags() | row.classCode);
    }
  }
}

TEST(OrvZCPUTest, VendorNeverReadsAsWideRegisterFlags) {
  TableCpuid cpu;
  cpu.SetVendor("RiseRiseRise");  // code 5: bits 0 and 2 of the field
  cpu.Set(1, 0, Signature(0, 5, 0));
  EXPECT_EQ(OrvZCPUIdentify() & (ORVZ_CPU_AVX | ORVZ_CPU_AVX2 | ORVZ_CPU_AVX512), 0u);
  // And a processor with all three flags keeps its vendor.
  platform::CpuidRegisters leaf1 = Signature(0, 6, 1);
  leaf1.ecx = kOsxsave | kAvx;
  cpu.Set(1, 0, leaf1);
  platform::CpuidRegisters leaf7{};
  leaf7.ebx = (1u << 5) | (1u << 16) | (1u << 30);
  cpu.Set(7, 0, leaf7);
  cpu.m_xcr0 = 0xE6;
  cpu.SetVendor("GenuineIntel");
  const uint32_t word = OrvZCPUIdentify();
  EXPECT_EQ(word & (ORVZ_CPU_AVX | ORVZ_CPU_AVX2 | ORVZ_CPU_AVX512), ORVZ_CPU_AVX | ORVZ_CPU_AVX2 | ORVZ_CPU_AVX512);
  EXPECT_EQ(OrvZCPUGetVendorClass(word).vendor, ORVZ_CPU_VENDOR_INTEL);
  EXPECT_EQ(OrvZCPUGetVendorClass(word).classCode, 4u);
}

TEST(OrvZCPUTest, IdentifyStoresTheCachedWord) {
  OrvZCPUGetInfo();  // the cache is computed
  {
    TableCpuid cpu;
    cpu.SetVendor("CyrixInstead");
    cpu.Set(1, 0, Signature(0, 5, 0));
    const uint32_t word = OrvZCPUIdentify();
    EXPECT_EQ(OrvZCPUGetInfo(), word);
  }
  OrvZCPURefreshInfo();
}

TEST(OrvZCPUTest, ThisMachineAgreesWithTheSystem) {
  std::ifstream cpuinfo("/proc/cpuinfo");
  ASSERT_TRUE(cpuinfo.good());
  std::string line;
  std::string flags;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("flags", 0) == 0) {
      flags = " " + line.substr(line.find(':') + 1) + " ";
      break;
    }
  }
  ASSERT_FALSE(flags.empty());
  const uint32_t word = OrvZCPURefreshInfo();
  EXPECT_EQ((word & ORVZ_CPU_MMX) != 0, flags.find(" mmx ") != std::string::npos);
  EXPECT_EQ((word & ORVZ_CPU_SSE) != 0, flags.find(" sse ") != std::string::npos);
  EXPECT_EQ((word & ORVZ_CPU_SSE2) != 0, flags.find(" sse2 ") != std::string::npos);
  const uint32_t vendor = OrvZCPUGetVendorClass(word).vendor;
  if (flags.find(" avx ") != std::string::npos) {
    EXPECT_NE(word & ORVZ_CPU_AVX, 0u);
  }
  EXPECT_EQ(vendor, OrvZCPUGetVendor());
}
