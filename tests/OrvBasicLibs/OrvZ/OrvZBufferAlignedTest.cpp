#include "OrvBasicLibs/OrvZ/OrvZBufferAligned.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZMemException.h"
#include "tests/OrvBasicLibs/OrvZ/OrvZBufferTestSupport.h"
#include "tests/support/DebugOutput.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TruncatedMapping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using orvztest::CounterDelta;
using orvztest::FreeCounter;
using orvztest::LifeRecord;
using orvztest::Notice;
using orvztest::NoticeRecorder;

namespace {

using Bytes128 = OrvZBufferAligned<unsigned char, 128>;

bool IsInline(Bytes128& buffer) { return buffer.m_pData == buffer.Inline() && buffer.m_pAligned == nullptr; }

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

}  // namespace

// Where a sequence of allocations of one buffer leaves its last block.
namespace {
struct PlacementCase {
  const char* name;
  uint32_t alignment;  // set by the owner before the first allocation
  uint32_t offset;
  std::vector<int32_t> sizes;
  bool isInline;
  uint32_t alignmentAfter;
  uint32_t modulus;  // the last block plus the offset is a multiple of it
};
}  // namespace

class OrvZBufferAlignedPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(OrvZBufferAlignedPlacementTest, ChoosesInlineStorageOrAnAlignedHeapBlock) {
  const PlacementCase c = GetParam();
  Bytes128 buffer;
  buffer.m_ulAlignment = c.alignment;
  buffer.m_ulOffset = c.offset;
  for (int32_t size : c.sizes) ASSERT_NE(buffer.Create(size), nullptr) << size;
  EXPECT_EQ(buffer.m_lCount, c.sizes.back());
  EXPECT_EQ(IsInline(buffer), c.isInline);
  if (!c.isInline) {
    EXPECT_EQ(buffer.m_pAligned, buffer.m_pData);
  }
  EXPECT_EQ(buffer.m_ulAlignment, c.alignmentAfter);
  EXPECT_EQ((Address(buffer.m_pData) + c.offset) % c.modulus, 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZBufferAlignedPlacementTest,
                         ::testing::Values(PlacementCase{"SmallIsInline", 0, 0, {100}, true, 0, 1},
                                           PlacementCase{"FullCapacityIsInline", 0, 0, {128}, true, 0, 1},
                                           PlacementCase{"OneByteMoreIsHeap", 0, 0, {129}, false, 16, 16},
                                           PlacementCase{"InlineThenHeap", 0, 0, {100, 200}, false, 16, 16},
                                           PlacementCase{"NeverBackToInline", 0, 0, {100, 200, 100}, false, 16, 16},
                                           PlacementCase{"LargeFirstFixes256", 0, 0, {5000}, false, 256, 256},
                                           PlacementCase{"256StaysForSmallSizes", 0, 0, {5000, 100}, false, 256, 256},
                                           PlacementCase{"Below4096Is16", 0, 0, {4095}, false, 16, 16},
                                           PlacementCase{"NoAlignmentUsesInline", 1, 0, {128}, true, 1, 1},
                                           PlacementCase{"NoAlignmentReturnsInline", 1, 0, {129, 100}, true, 1, 1},
                                           PlacementCase{"NoAlignmentLarge", 1, 0, {5000}, false, 1, 1},
                                           PlacementCase{"Alignment32IsAlwaysHeap", 32, 0, {10}, false, 32, 32},
                                           PlacementCase{"Alignment32WithOffset", 32, 8, {64}, false, 32, 32}),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(OrvZBufferAlignedTest, SixtyFourShortsAreInlineSixtyFiveGoToTheHeap) {
  OrvZBufferAligned<unsigned short, 128> fits;
  ASSERT_NE(fits.Create(64), nullptr);
  EXPECT_EQ(fits.m_pData, fits.Inline());
  EXPECT_EQ(fits.m_ulAlignment, 0u);

  OrvZBufferAligned<unsigned short, 128> larger;
  ASSERT_NE(larger.Create(65), nullptr);
  EXPECT_NE(larger.m_pData, larger.Inline());
  EXPECT_EQ(larger.m_pAligned, larger.m_pData);
  EXPECT_EQ(larger.m_ulAlignment, 16u);
  EXPECT_EQ(Address(larger.m_pData) % 16, 0u);
}

TEST(OrvZBufferAlignedTest, LargeInlineStorageIsUsedInFullOnlyWithoutAlignment) {
  OrvZBufferAligned<unsigned char, 4096> automatic;
  ASSERT_NE(automatic.Create(4095), nullptr);
  EXPECT_EQ(automatic.m_pData, automatic.Inline());
  ASSERT_NE(automatic.Create(4096), nullptr);
  EXPECT_NE(automatic.m_pData, automatic.Inline());
  EXPECT_EQ(automatic.m_ulAlignment, 256u);

  OrvZBufferAligned<unsigned char, 4096> unaligned;
  unaligned.m_ulAlignment = 1;
  ASSERT_NE(unaligned.Create(4096), nullptr);
  EXPECT_EQ(unaligned.m_pData, unaligned.Inline());
}

TEST(OrvZBufferAlignedTest, OnlyHeapBlocksAreCounted) {
  CounterDelta delta;
  {
    Bytes128 buffer;
    ASSERT_NE(buffer.Create(100), nullptr);
    EXPECT_EQ(delta.Adds(), 0);
    ASSERT_NE(buffer.Create(200), nullptr);
    EXPECT_EQ(delta.Size(), 200);
    EXPECT_EQ(delta.Count(), 1);
    ASSERT_NE(buffer.Create(300), nullptr);
    EXPECT_EQ(delta.Size(), 300);
    EXPECT_EQ(delta.Count(), 1);
    EXPECT_EQ(buffer.DeleteFunc(), 0);
    EXPECT_EQ(buffer.m_pAligned, nullptr);
    EXPECT_EQ(delta.Size(), 0);
    ASSERT_NE(buffer.Create(1000), nullptr);
  }
  EXPECT_EQ(delta.Size(), 0);
  EXPECT_EQ(delta.Count(), 0);
  EXPECT_EQ(delta.Adds(), 3);
}

TEST(OrvZBufferAlignedTest, HeapAllocationsAreRetriedAfterWaitsOf10And20Ms) {
  orvtest::FakeClock clock;
  orvtest::FailingAllocator allocator(2);
  NoticeRecorder notices;
  Bytes128 buffer;
  ASSERT_NE(buffer.Create(1000, 1, 3), nullptr);
  EXPECT_EQ(buffer.m_pAligned, buffer.m_pData);
  EXPECT_EQ(Address(buffer.m_pData) % 16, 0u);
  EXPECT_EQ(allocator.Attempts(), 3);
  EXPECT_EQ(clock.Sleeps(), (std::vector<DWORD>{10, 20}));
  EXPECT_EQ(notices.Notices(), (std::vector<Notice>{{2, 1000, false}}));
}

TEST(OrvZBufferAlignedTest, WithTheDefaultRetryLimitAShortageCostsOneAttempt) {
  orvtest::FakeClock clock;
  orvtest::FailingAllocator allocator(-1);
  NoticeRecorder notices;
  CounterDelta delta;
  Bytes128 buffer;
  EXPECT_EQ(buffer.Create(1000), nullptr);
  EXPECT_EQ(buffer.m_pAligned, nullptr);
  EXPECT_EQ(buffer.m_lCount, 0);
  EXPECT_EQ(allocator.Attempts(), 1);
  EXPECT_TRUE(clock.Sleeps().empty());
  EXPECT_EQ(notices.Notices(), (std::vector<Notice>{{0, 1000, true}}));
  EXPECT_EQ(delta.Size(), 0);
  EXPECT_EQ(delta.Count(), 0);
}

TEST(OrvZBufferAlignedTest, ASizeBeyond32BitsIsAShortageNotAWrappedInlineBlock) {
  // 2^29 + 1 doubles wrap to 8 bytes in 32 bits, which would have "fitted" the inline storage.
  NoticeRecorder notices;
  OrvZBufferAligned<double, 128> buffer;
  EXPECT_EQ(buffer.Create(0x20000001), nullptr);
  EXPECT_EQ(buffer.m_pData, nullptr);
  EXPECT_EQ(buffer.m_lCount, 0);
  EXPECT_EQ(buffer.m_ulAlignment, 0u);
  EXPECT_EQ(notices.Notices(), (std::vector<Notice>{{0, 0xFFFFFFFFu, true}}));
}

class OrvZBufferAlignedEmptyCreateTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(OrvZBufferAlignedEmptyCreateTest, ReleasesTheHeapBlockAndClearsThePointerSlot) {
  Bytes128 buffer;
  unsigned char* mirror = nullptr;
  buffer.m_ppPointer = &mirror;
  ASSERT_NE(buffer.Create(500), nullptr);
  EXPECT_EQ(mirror, buffer.m_pData);
  CounterDelta delta;
  EXPECT_EQ(buffer.Create(GetParam(), 1, -1), nullptr);
  EXPECT_EQ(buffer.m_pData, nullptr);
  EXPECT_EQ(buffer.m_pAligned, nullptr);
  EXPECT_EQ(buffer.m_lCount, 0);
  EXPECT_EQ(mirror, nullptr);
  EXPECT_EQ(delta.Size(), -500);
  EXPECT_EQ(delta.Count(), -1);
}

INSTANTIATE_TEST_SUITE_P(Counts, OrvZBufferAlignedEmptyCreateTest, ::testing::Values(0, -5));

TEST(OrvZBufferAlignedTest, APointerSlotClearedByItsOwnerLeavesTheHeapBlockToThatOwner) {
  Bytes128 buffer;
  unsigned char* mirror = nullptr;
  buffer.m_ppPointer = &mirror;
  ASSERT_NE(buffer.Create(500), nullptr);
  void* const block = buffer.m_pAligned;
  mirror = nullptr;

  FreeCounter frees;
  CounterDelta delta;
  EXPECT_EQ(buffer.DeleteFunc(), 0);
  EXPECT_EQ(frees.Frees(), 0);
  EXPECT_EQ(delta.Size(), 0);
  EXPECT_EQ(buffer.m_pData, nullptr);
  EXPECT_EQ(buffer.m_pAligned, nullptr);
  EXPECT_EQ(buffer.m_lCount, 0);

  platform::AlignedFree(block);
  OrvZBufferMemCounter().Sub(500);
}

TEST(OrvZBufferAlignedTest, AnAlignedHeapBlockIsNeverDetached) {
  CounterDelta delta;
  Bytes128 buffer;
  ASSERT_NE(buffer.Create(500), nullptr);
  EXPECT_EQ(buffer.Detach(), nullptr);
  EXPECT_TRUE(buffer.m_bOwned);
  EXPECT_NE(buffer.m_pData, nullptr);
  EXPECT_EQ(delta.Size(), 500);
}

TEST(OrvZBufferAlignedTest, DetachOfInlineStorageEndsOwnershipWithoutCounting) {
  CounterDelta delta;
  Bytes128 buffer;
  ASSERT_NE(buffer.Create(10), nullptr);
  EXPECT_EQ(buffer.Detach(), buffer.Inline());
  EXPECT_FALSE(buffer.m_bOwned);
  EXPECT_EQ(buffer.Detach(), nullptr);
  EXPECT_EQ(delta.Adds(), 0);
  EXPECT_EQ(delta.Count(), 0);
}

TEST(OrvZBufferAlignedTest, DeleteFuncOnAnEmptyBufferAnswersMinusOneAndChangesNothing) {
  Bytes128 buffer;
  buffer.m_lUsedCount = 7;
  EXPECT_EQ(buffer.DeleteFunc(), -1);
  EXPECT_EQ(buffer.m_lUsedCount, 7);
}

namespace {

// An owner that points the buffer at memory of its own: the release reports it, frees nothing and
// still empties the buffer.
template <class T, int N>
void ExpectStrayBlockReported(const std::string& function) {
  SCOPED_TRACE(function);
  OrvZBufferAligned<T, N> buffer;
  T outside[4] = {};
  buffer.m_pData = outside;
  buffer.m_lCount = 4;
  const char* const file = "OrvBasicLibs/OrvZ/OrvZBuffer";
  const char* const message = "OrvZBufferAligned::DeleteFunc() : This line is not called.";
  const int32_t before = orvtest::AssertLogCount(file, 1241, message);
  {
    // Reading the log allocates and frees, so it is read only after these have been looked at.
    FreeCounter frees;
    CounterDelta delta;
    EXPECT_EQ(buffer.DeleteFunc(), 0);
    EXPECT_EQ(frees.Frees(), 0);
    EXPECT_EQ(delta.Count(), 0);
  }
  EXPECT_EQ(orvtest::AssertLogCount(file, 1241, message), before + 1);
  EXPECT_EQ(buffer.m_pData, nullptr);
  EXPECT_EQ(buffer.m_lCount, 0);
  EXPECT_EQ(buffer.m_lUsedCount, -1);
}

}  // namespace

TEST(OrvZBufferAlignedTest, ABlockNeitherAlignedNorInlineIsReportedAndNotFreed) {
  ExpectStrayBlockReported<unsigned char, 128>("OrvZBufferAligned<unsigned char,128>::DeleteFunc");
  ExpectStrayBlockReported<unsigned short, 520>("OrvZBufferAligned<unsigned short,520>::DeleteFunc");
  ExpectStrayBlockReported<double, 128>("OrvZBufferAligned<double,128>::DeleteFunc");
  ExpectStrayBlockReported<int32_t, 128>("OrvZBufferAligned<long,128>::DeleteFunc");
}

TEST(OrvZBufferAlignedTest, AssignmentCopiesTheUsedBytesWithTheDefaultRetryLimit) {
  Bytes128 source;
  ASSERT_NE(source.Create(50), nullptr);
  for (int i = 0; i < 50; ++i) source.m_pData[i] = static_cast<unsigned char>(i + 1);
  source.m_lUsedCount = 10;

  Bytes128 target;
  ASSERT_NE(target.Create(300, 1, 5), nullptr);
  target = source;
  EXPECT_EQ(target.m_lCount, 10);
  EXPECT_EQ(target.m_lUsedCount, -1);
  EXPECT_EQ(target.m_lRetryCount, 0);
  EXPECT_EQ(target.m_pAligned, target.m_pData);  // a buffer that once needed the heap stays there
  EXPECT_EQ(std::vector<unsigned char>(target.m_pData, target.m_pData + 10),
            std::vector<unsigned char>(source.m_pData, source.m_pData + 10));

  source.m_lUsedCount = 70;  // beyond the count: everything
  target = source;
  EXPECT_EQ(target.m_lCount, 50);
  EXPECT_EQ(target.m_pData[49], 50);
}

TEST(OrvZBufferAlignedTest, AssignmentKeepsTheTargetsOwnedFlag) {
  Bytes128 source;
  ASSERT_NE(source.Create(20), nullptr);
  Bytes128 target;
  target.Create(0, 0);
  target = source;
  EXPECT_FALSE(target.m_bOwned);
  EXPECT_EQ(target.m_pData, target.Inline());
  EXPECT_EQ(target.m_lCount, 20);

  source.Detach();  // the source no longer owns its inline storage
  Bytes128 owner;
  owner = source;
  EXPECT_TRUE(owner.m_bOwned);
}

TEST(OrvZBufferAlignedTest, SelfAssignmentChangesNothing) {
  Bytes128 buffer;
  unsigned char* const block = buffer.Create(500, 1, 4);
  ASSERT_NE(block, nullptr);
  block[3] = 33;
  buffer.m_lUsedCount = 3;
  const Bytes128& same = buffer;
  buffer = same;
  EXPECT_EQ(buffer.m_pData, block);
  EXPECT_EQ(buffer.m_lCount, 500);
  EXPECT_EQ(buffer.m_lUsedCount, 3);
  EXPECT_EQ(buffer.m_lRetryCount, 4);
  EXPECT_EQ(block[3], 33);
}

TEST(OrvZBufferAlignedTest, AssigningFromUnreadableMappedMemoryThrowsTheMemException) {
  orvtest::TruncatedMapping mapping;
  ASSERT_NE(mapping.View(), nullptr);
  Bytes128 source;
  source.m_pData = reinterpret_cast<unsigned char*>(const_cast<char*>(mapping.View()));
  source.m_lCount = static_cast<int32_t>(mapping.Size());
  source.m_bOwned = false;  // the mapping is not the buffer's to free
  ASSERT_TRUE(mapping.Truncate());

  Bytes128 target;
  try {
    target = source;
    FAIL() << "no exception";
  } catch (const OrvZMemException& e) {
    EXPECT_EQ(e.GetCode(), 0xC0000006u);
  }
  // The target keeps the block it allocated for the copy.
  EXPECT_EQ(target.m_lCount, source.m_lCount);
  EXPECT_NE(target.m_pAligned, nullptr);
}

TEST(OrvZBufferAlignedTest, ElementsWithTheirOwnAssignmentAreAssignedNotCopiedAsBytes) {
  // Long texts live in heap blocks of their own: a byte copy would share them and free them twice.
  for (int32_t count : {3, 10}) {  // inline (96 bytes) and heap
    SCOPED_TRACE(count);
    OrvZBufferAligned<std::string, 128> source;
    ASSERT_NE(source.Create(count), nullptr);
    for (int32_t i = 0; i < count; ++i) source.m_pData[i] = std::string(40, static_cast<char>('a' + i));
    OrvZBufferAligned<std::string, 128> target;
    target = source;
    ASSERT_EQ(target.m_lCount, count);
    for (int32_t i = 0; i < count; ++i) {
      EXPECT_EQ(target.m_pData[i], source.m_pData[i]);
      EXPECT_NE(target.m_pData[i].data(), source.m_pData[i].data());
    }
  }
}

TEST(OrvZBufferAlignedTest, ClassElementsAreBuiltAndDestroyedInlineAndOnTheHeap) {
  for (int32_t count : {3, 40}) {  // 12 bytes inline, 160 bytes on the heap
    SCOPED_TRACE(count);
    LifeRecord::Reset();
    const LifeRecord* first = nullptr;
    {
      OrvZBufferAligned<LifeRecord, 128> buffer;
      first = buffer.Create(count);
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(first == buffer.Inline(), count == 3);
      EXPECT_EQ(LifeRecord::Built(), orvztest::Addresses(first, count));
    }
    EXPECT_EQ(LifeRecord::Destroyed(), orvztest::Addresses(first, count, true));
  }
}

TEST(OrvZBufferAlignedTest, AThrowingElementConstructorReleasesTheHeapBlock) {
  LifeRecord::Reset(5);
  NoticeRecorder notices;
  CounterDelta delta;
  OrvZBufferAligned<LifeRecord, 128> buffer;
  EXPECT_EQ(buffer.Create(40), nullptr);
  EXPECT_EQ(buffer.m_pAligned, nullptr);
  EXPECT_EQ(LifeRecord::Built().size(), 5u);
  EXPECT_EQ(LifeRecord::Destroyed().size(), 5u);
  EXPECT_EQ(notices.Notices(), (std::vector<Notice>{{0, 160, true}}));
  EXPECT_EQ(delta.Size(), 0);
  EXPECT_EQ(delta.Count(), 0);
}

TEST(OrvZBufferAlignedTest, AllocDefaultChainsTheCallersSlotAndUsesTheDefaultRetryLimit) {
  orvtest::FakeClock clock;
  Bytes128 buffer;
  buffer.m_lRetryCount = 5;
  uint8_t* slot = reinterpret_cast<uint8_t*>(&buffer);  // anything but the result
  uint8_t* data = buffer.AllocDefault(&slot, 1000, true);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(slot, data);
  EXPECT_EQ(buffer.m_lRetryCount, OrvZBufferDefaultRetryCount);
  // The slot follows the buffer's later blocks too, also a refused one.
  orvtest::FailingAllocator allocator(-1);
  EXPECT_EQ(buffer.AllocDefault(&slot, 2000, true), nullptr);
  EXPECT_EQ(slot, nullptr);
  EXPECT_TRUE(clock.Sleeps().empty());
}
