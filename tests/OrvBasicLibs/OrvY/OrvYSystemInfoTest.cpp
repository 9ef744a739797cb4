#include "OrvBasicLibs/OrvY/OrvYSystemInfo.h"
#include "platform/SystemFacts.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace {

struct ProcessorCase {
  uint16_t architecture;
  uint16_t level;
  uint16_t revision;
  const char* text;
};

class ProcessorTextTest : public ::testing::TestWithParam<ProcessorCase> {};

}  // namespace

TEST_P(ProcessorTextTest, TheProcessorIsDescribedByArchitectureLevelAndRevision) {
  const ProcessorCase& c = GetParam();
  EXPECT_STREQ(OrvYSystemInfo::MakeProcessorText(c.architecture, c.level, c.revision).GetString(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProcessorTextTest,
    ::testing::Values(ProcessorCase{0, 3, 0x0102, "i386 - 0102"}, ProcessorCase{0, 4, 0xAB0C, "i486 - AB0C"},
                      ProcessorCase{0, 6, 0x0F0B, "Intel x86 Level 6 Model 15 Stepping 11"},
                      ProcessorCase{1, 4, 7, "MIPS R4000 Revision 7"},
                      ProcessorCase{1, 3, 7, "MIPS Unknown Model 3 Revision 7"},
                      ProcessorCase{2, 21064, 0x0203, "ALPHA Model 21064+2, Pass 3"},
                      ProcessorCase{2, 21164, 0x0105, "ALPHA Model 21164+1, Pass 5"},
                      ProcessorCase{2, 7, 0x0203, "ALPHA Unknown Model 7+2, Pass 3"},
                      ProcessorCase{3, 1, 0x0102, "PPC 601 1.2"}, ProcessorCase{3, 3, 0x0102, "PPC 603 1.2"},
                      ProcessorCase{3, 4, 0x0102, "PPC 604 1.2"}, ProcessorCase{3, 6, 0x0102, "PPC 603+ 1.2"},
                      ProcessorCase{3, 9, 0x0102, "PPC 604+ 1.2"}, ProcessorCase{3, 20, 0x0102, "PPC 620 1.2"},
                      ProcessorCase{3, 5, 0x0102, "PPC Unknown Model 5 1.2"},
                      ProcessorCase{9, 6, 0x5502, "Unknown Processor Archtecture 9 Level 6, Revision 21762"},
                      ProcessorCase{12, 0, 0, "Unknown Processor Archtecture 12 Level 0, Revision 0"}));

// The record of the running Linux system, with its distribution name and memory laid out in a
// scratch folder.
TEST(OrvYSystemInfoTest, TheRecordDescribesTheRunningSystemInTheReportsFormats) {
  orvtest::ScratchFolder root;
  std::filesystem::create_directories(root.PathOf("etc"));
  std::filesystem::create_directories(root.PathOf("proc"));
  orvtest::ScratchFolder::Put(root.PathOf("etc/os-release"), "NAME=\"Photo OS\"\nPRETTY_NAME=\"Photo OS 12 (test)\"\n");
  orvtest::ScratchFolder::Put(root.PathOf("proc/meminfo"),
                              "MemTotal:       16777216 kB\nMemAvailable:    8388608 kB\n");
  const std::string previous = platform::SetSystemFileRoot(root.Path());
  const OrvYSystemInfo info;
  platform::SetSystemFileRoot(previous);

  utsname name{};
  ASSERT_EQ(uname(&name), 0);
  unsigned major = 0;
  unsigned minor = 0;
  ASSERT_GE(std::sscanf(name.release, "%u.%u", &major, &minor), 2);

  EXPECT_EQ(info.m_bIsNT, 1);
  EXPECT_EQ(info.m_bIsWin32, 1);
  EXPECT_EQ(info.m_bIsWin32s, 0);
  EXPECT_EQ(info.m_dwPlatformId, 2u);
  EXPECT_EQ(info.m_dwMajorVersion, major);
  EXPECT_EQ(info.m_dwMinorVersion, minor);
  EXPECT_STREQ(info.m_productName.GetString(), "Photo OS 12 (test)");
  char version[64];
  std::snprintf(version, sizeof version, "Version %u.%u build %u", major, minor, info.m_dwBuildNumber);
  EXPECT_STREQ(info.m_versionText.GetString(), version);
  EXPECT_GT(info.m_dwNumberOfProcessors, 0u);
  EXPECT_EQ(info.m_ullTotalPhys, size_t{16} * 1024 * 1024 * 1024);
  EXPECT_STREQ(info.m_servicePackText.GetString(), "");
  EXPECT_STREQ(info.m_plusVersionText.GetString(), "");

  char code[128];
  std::snprintf(code, sizeof code, "00000002.%08x.%08x.00000000.00000000.0000.00.00000000.%04x.00000000", major, minor,
                static_cast<unsigned>(info.m_wProcessorArchitecture));
  EXPECT_STREQ(info.GetOSCodeText().GetString(), code);
  if (std::string(name.machine) == "x86_64") {
    EXPECT_EQ(info.m_wProcessorArchitecture, 9);
    EXPECT_TRUE(std::regex_match(info.m_processorText.GetString(),
                                 std::regex("Unknown Processor Archtecture 9 Level [0-9]+, Revision [0-9]+")))
        << info.m_processorText.GetString();
  }
}
