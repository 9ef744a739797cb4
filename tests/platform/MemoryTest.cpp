#include "platform/Memory.h"

#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {
struct AlignedCase {
  size_t bytes;
  size_t alignment;
  size_t offset;
};
}  // namespace

class AlignedOffsetMallocTest : public ::testing::TestWithParam<AlignedCase> {};

TEST_P(AlignedOffsetMallocTest, AddressPlusOffsetIsAlignedAndTheBlockIsUsable) {
  const AlignedCase c = GetParam();
  for (int round = 0; round < 8; ++round) {
    void* block = platform::AlignedOffsetMalloc(c.bytes, c.alignment, c.offset);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ((reinterpret_cast<uintptr_t>(block) + c.offset) % c.alignment, 0u);
    std::memset(block, 0xA5, c.bytes);  // the sanitizer build checks the whole block is ours
    platform::AlignedFree(block);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, AlignedOffsetMallocTest,
                         ::testing::Values(AlignedCase{100, 16, 0}, AlignedCase{5000, 256, 0}, AlignedCase{64, 32, 8},
                                           AlignedCase{33, 32, 3}, AlignedCase{10, 1, 0}, AlignedCase{4096, 4096, 100},
                                           AlignedCase{1, 64, 0}));

TEST(MemoryTest, BadAlignmentOrOffsetIsRefused) {
  EXPECT_EQ(platform::AlignedOffsetMalloc(100, 24, 0), nullptr);
  EXPECT_EQ(platform::AlignedOffsetMalloc(100, 0, 0), nullptr);
  EXPECT_EQ(platform::AlignedOffsetMalloc(100, 16, 100), nullptr);
  EXPECT_EQ(platform::AlignedOffsetMalloc(SIZE_MAX - 8, 16, 0), nullptr);
}

TEST(MemoryTest, ShortageOfTheInstalledAllocatorReachesTheCaller) {
  orvtest::FailingAllocator allocator(2);
  EXPECT_EQ(platform::HeapAllocate(10), nullptr);
  EXPECT_EQ(platform::AlignedOffsetMalloc(10, 16, 0), nullptr);
  void* block = platform::AlignedOffsetMalloc(10, 16, 0);
  EXPECT_NE(block, nullptr);
  platform::AlignedFree(block);
  EXPECT_EQ(allocator.Attempts(), 3);
  EXPECT_EQ(allocator.Refused(), 2);
}

TEST(MemoryTest, FreeingNullDoesNothing) {
  platform::HeapFree(nullptr);
  platform::AlignedFree(nullptr);
}
