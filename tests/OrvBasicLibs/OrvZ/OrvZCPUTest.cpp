#include "OrvBasicLibs/OrvZ/OrvZCPU.h"

#include "platform/Cpuid.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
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
    EXPECT_EQ(OrvZCPURefreshInfo(), ORVZ_CPU_ALWAYS | ORVZ_CPU_VENDOR_INTEL);
    EXPECT_EQ(OrvZCPUGetInfo(), ORVZ_CPU_ALWAYS | ORVZ_CPU_VENDOR_INTEL);
  }
  EXPECT_EQ(OrvZCPURefreshInfo(), real);
}

TEST(OrvZCPUTest, ThisMachineHasSse2) {
  // Every x86-64 processor has SSE2; the flag is settled once per process.
  EXPECT_EQ(OrvZSSE2(), 1);
  EXPECT_TRUE(OrvZCPUGetFeatureFlags() & ORVZ_CPU_SSE2);
}
