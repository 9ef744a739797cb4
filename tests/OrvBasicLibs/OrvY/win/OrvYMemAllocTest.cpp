#include "OrvBasicLibs/OrvY/win/OrvYDumpMemoryMap.h"
#include "OrvBasicLibs/OrvY/win/OrvYMemAlloc.h"
#include "OrvBasicLibs/OrvY/win/OrvYMemAllocReal.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "platform/SystemFacts.h"
#include "tests/support/FakeMachine.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr uint64_t kMiB = 1024ull * 1024;

using orvtest::FakeMachine;

}  // namespace

TEST(OrvYMemAllocTest, TheReservationFollowsRatioPhysicalMemoryAndCap) {
  FakeMachine machine(1024 * kMiB, 512 * kMiB);
  OrvYMemAlloc allocator;
  ASSERT_EQ(allocator.SetLimits(-1.0, 0), 0);
  void* whole = allocator.Alloc(10 * kMiB);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(allocator.m_ullReservedSize, 1024 * kMiB);
  allocator.Free(whole);

  ASSERT_EQ(allocator.SetLimits(0.5, 0), 0);
  void* widened = allocator.Alloc(100 * kMiB);
  ASSERT_NE(widened, nullptr);
  EXPECT_EQ(allocator.m_ullReservedSize, 150 * kMiB);
  // Growing inside the reservation keeps the address; beyond it fails and the range stays usable.
  EXPECT_EQ(allocator.Realloc(widened, 150 * kMiB), widened);
  EXPECT_EQ(allocator.Realloc(widened, 151 * kMiB), nullptr);
  static_cast<uint8_t*>(widened)[150 * kMiB - 1] = 7;
  EXPECT_EQ(static_cast<uint8_t*>(widened)[150 * kMiB - 1], 7);
  allocator.Free(widened);

  ASSERT_EQ(allocator.SetLimits(-1.0, 64 * kMiB), 0);
  EXPECT_EQ(allocator.GetLimit(), 64 * kMiB);
  void* capped = allocator.Alloc(32 * kMiB);
  ASSERT_NE(capped, nullptr);
  EXPECT_EQ(allocator.m_ullReservedSize, 64 * kMiB);
  // A reservation smaller than asked is refused instead of handing out a range too short.
  EXPECT_EQ(allocator.Alloc(100 * kMiB), nullptr);
  EXPECT_FALSE(allocator.MayMove());
  EXPECT_EQ(allocator.GetAvailableMemory(), static_cast<int32_t>(512 * kMiB));
}

TEST(OrvYMemAllocTest, DecommitGivesABlocksPagesBackAsZeros) {
  OrvYMemAllocReal allocator;
  auto* range = static_cast<uint8_t*>(allocator.Alloc(4 * 65536));
  ASSERT_NE(range, nullptr);
  allocator.Commit(range + 65536, 65536);
  std::memset(range + 65536, 0xEE, 65536);
  allocator.Decommit(range + 65536, 65536);
  EXPECT_EQ(range[65536], 0);
  EXPECT_EQ(range[2 * 65536 - 1], 0);
  EXPECT_EQ(allocator.Realloc(range, 4 * 65536), range);  // same size: nothing happens
  EXPECT_EQ(allocator.Realloc(range, 2 * 65536), range);
}

TEST(OrvYDumpMemoryMapTest, ListsFreeAndUsedRangesFromAddressZero) {
  OrvZString all;
  OrvYDumpMemoryMap(all, false);
  const std::string text(all.GetString());
  ASSERT_EQ(text.rfind("00000000H-", 0), 0u) << text.substr(0, 80);
  EXPECT_NE(text.find(") : InUse\r\n"), std::string::npos);
  EXPECT_NE(text.find(") : Free\r\n"), std::string::npos);
  OrvZString freeOnly;
  OrvYDumpMemoryMap(freeOnly, true);
  EXPECT_EQ(std::string(freeOnly.GetString()).find("InUse"), std::string::npos);
}
