#include "OrvBasicLibs/OrvY/OrvYMemoryStatus.h"
#include "platform/SystemFacts.h"
#include "tests/support/FakeMachine.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr uint64_t kGiB = 1024ull * 1024 * 1024;

using orvtest::FakeMachine;

struct MemoryCase {
  const char* name;
  uint64_t total;
  uint64_t available;
  uint64_t cgroupLimit;
  uint64_t cgroupUse;
  // Expected:
  int32_t status;
  uint64_t availPhys;
  uint64_t totalCapped;
  uint64_t totalPhys;
};

class MemoryStatusTest : public ::testing::TestWithParam<MemoryCase> {};

}  // namespace

TEST_P(MemoryStatusTest, TheCappedFiguresNeverExceedTheCapAndTheOthersAreTheMachines) {
  const MemoryCase& c = GetParam();
  FakeMachine machine(c.total, c.available, c.cgroupLimit, c.cgroupUse);
  EXPECT_EQ(OrvYGetMemoryStatus(), c.status);
  EXPECT_EQ(OrvYGetAvailPhysMemory(), c.availPhys);
  EXPECT_EQ(OrvYGetTotalPhysMemoryCapped(), c.totalCapped);
  EXPECT_EQ(OrvYGetTotalPhysicalMemory(), c.totalPhys);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, MemoryStatusTest,
    ::testing::Values(MemoryCase{"SixteenGigabytes", 16 * kGiB, 12 * kGiB, 0, 0, 2097152000, 12 * kGiB, 0x7D000000,
                                 16 * kGiB},
                      MemoryCase{"OneGigabyte", 1 * kGiB, kGiB / 2, 0, 0, static_cast<int32_t>(kGiB / 2), kGiB / 2,
                                 1 * kGiB, 1 * kGiB},
                      // A container limited to 1 GiB of which 256 MiB are used, on a 16 GiB machine.
                      MemoryCase{"LimitedContainer", 16 * kGiB, 12 * kGiB, 1 * kGiB, kGiB / 4,
                                 static_cast<int32_t>(kGiB * 3 / 4), kGiB * 3 / 4, 1 * kGiB, 1 * kGiB},
                      // A container limit above the cap still gives capped figures.
                      MemoryCase{"LargeContainer", 64 * kGiB, 40 * kGiB, 8 * kGiB, 1 * kGiB, 2097152000, 7 * kGiB,
                                 0x7D000000, 8 * kGiB}),
    [](const ::testing::TestParamInfo<MemoryCase>& info) { return std::string(info.param.name); });

TEST(OrvYMemoryStatusTest, WithoutMemoryFiguresEveryQueryAnswersZero) {
  orvtest::ScratchFolder empty;
  const std::string previous = platform::SetSystemFileRoot(empty.Path());
  EXPECT_EQ(OrvYGetMemoryStatus(), 0);
  EXPECT_EQ(OrvYGetAvailPhysMemory(), 0u);
  EXPECT_EQ(OrvYGetTotalPhysMemoryCapped(), 0u);
  EXPECT_EQ(OrvYGetTotalPhysicalMemory(), 0u);
  platform::SetSystemFileRoot(previous);
}

TEST(OrvYMemoryStatusTest, TheWorkingSetCannotBeSetOnLinux) {
  EXPECT_EQ(OrvYSetWorkingSetSize(0, -1), -21000);
  EXPECT_EQ(OrvYSetWorkingSetSize(1 << 20, 1 << 28), -21000);
  EXPECT_TRUE(OrvYIsNT());
}
