#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZOwnedBlock.h"

#include "tests/OrvBasicLibs/OrvZ/OrvZBufferTestSupport.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using orvztest::CounterDelta;
using orvztest::FreeCounter;
using orvztest::LifeRecord;
using orvztest::Notice;
using orvztest::NoticeRecorder;

namespace {
constexpr uint32_t kFiveRecords = 5 * sizeof(LifeRecord);
}

TEST(OrvZBufferTest, NewBufferIsEmptyOwningWithTheDefaultRetryLimit) {
  OrvZBuffer<int32_t> buffer;
  EXPECT_EQ(buffer.m_pData, nullptr);
  EXPECT_EQ(buffer.m_lCount, 0);
  EXPECT_TRUE(buffer.m_bOwned);
  EXPECT_EQ(buffer.m_ppPointer, nullptr);
  EXPECT_EQ(buffer.m_lRetryCount, 0);
  EXPECT_EQ(buffer.m_lUsedCount, -1);
}

TEST(OrvZBufferTest, HeapBlocksAreCountedUntilReleased) {
  NoticeRecorder notices;
  CounterDelta delta;
  {
    OrvZBuffer<int32_t> buffer;
    int32_t* first = buffer.Create(100);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(buffer.m_lCount, 100);
    EXPECT_EQ(delta.Size(), 400);
    EXPECT_EQ(delta.Count(), 1);

    // A new size replaces the block: the old one leaves the counter.
    ASSERT_NE(buffer.Create(50), nullptr);
    EXPECT_EQ(delta.Size(), 200);
    EXPECT_EQ(delta.Count(), 1);
  }
  EXPECT_EQ(delta.Size(), 0);
  EXPECT_EQ(delta.Count(), 0);
  EXPECT_EQ(delta.Adds(), 2);
  EXPECT_TRUE(notices.Notices().empty());  // first-attempt successes are not reported
}

class OrvZBufferEmptyCreateTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(OrvZBufferEmptyCreateTest, ReleasesTheHeldBlockAndClearsThePointerSlot) {
  OrvZBuffer<int32_t> buffer;
  int32_t* mirror = nullptr;
  buffer.m_ppPointer = &mirror;
  ASSERT_NE(buffer.Create(30), nullptr);
  EXPECT_EQ(mirror, buffer.m_pData);
  buffer.m_lUsedCount = 12;

  NoticeRecorder notices;
  CounterDelta delta;
  EXPECT_EQ(buffer.Create(GetParam(), 1, -1), nullptr);
  EXPECT_EQ(buffer.m_pData, nullptr);
  EXPECT_EQ(buffer.m_lCount, 0);
  EXPECT_EQ(buffer.m_lUsedCount, -1);
  EXPECT_EQ(mirror, nullptr);
  EXPECT_EQ(delta.Size(), -120);
  EXPECT_EQ(delta.Count(), -1);
  EXPECT_TRUE(notices.Notices().empty());
}

INSTANTIATE_TEST_SUITE_P(Counts, OrvZBufferEmptyCreateTest, ::testing::Values(0, -5));

TEST(OrvZBufferTest, RetriesAfterWaitsOf10And20MsAndReportsTheSuccess) {
  orvtest::FakeClock clock;
  orvtest::FailingAllocator allocator(2);
  NoticeRecorder notices;
  CounterDelta delta;
  OrvZBuffer<int32_t> buffer;
  EXPECT_NE(buffer.Create(100, 1, 3), nullptr);
  EXPECT_EQ(buffer.m_lCount, 100);
  EXPECT_EQ(buffer.m_lRetryCount, 3);
  EXPECT_EQ(allocator.Attempts(), 3);
  EXPECT_EQ(clock.Sleeps(), (std::vector<DWORD>{10, 20}));
  EXPECT_EQ(notices.Notices(), (std::vector<Notice>{{2, 400, false}}));
  // Every attempt was added before it was tried; the failed ones were taken off again.
  EXPECT_EQ(delta.Adds(), 3);
  EXPECT_EQ(delta.Size(), 400);
  EXPECT_EQ(delta.Count(), 1);
}

TEST(OrvZBufferTest, WithTheDefaultRetryLimitAShortageCostsOneAttempt) {
  orvtest::FakeClock clock;
  orvtest::FailingAllocator allocator(-1);
  NoticeRecorder notices;
  CounterDelta delta;
  OrvZBuffer<int32_t> buffer;
  EXPECT_EQ(buffer.Create(25), nullptr);
  EXPECT_EQ(buffer.m_lCount, 0);
  EXPECT_EQ(buffer.m_lUsedCount, -1);
  EXPECT_EQ(allocator.Attempts(), 1);
  EXPECT_TRUE(clock.Sleeps().empty());
  EXPECT_EQ(notices.Notices(), (std::vector<Notice>{{0, 100, true}}));
  EXPECT_EQ(delta.Size(), 0);
  EXPECT_EQ(delta.Count(), 0);
  EXPECT_EQ(delta.Adds(), 1);
}

TEST(OrvZBufferTest, ARetryLimitThatIsUsedUpReportsTheFailureAfterAllWaits) {
  orvtest::FakeClock clock;
  orvtest::FailingAllocator allocator(-1);
  NoticeRecorder notices;
  OrvZBuffer<int32_t> buffer;
  EXPECT_EQ(buffer.Create(4, 1, 3), nullptr);
  EXPECT_EQ(allocator.Attempts(), 4);
  EXPECT_EQ(clock.Sleeps(), (std::vector<DWORD>{10, 20, 30}));
  EXPECT_EQ(notices.Notices(), (std::vector<Notice>{{3, 16, true}}));
}

// Byte sizes are 32-bit; a request whose size does not fit must not be cut to a smaller block
// (2^29 doubles would otherwise become a block of 0 bytes claiming 2^29 elements).
struct OversizeCase {
  int32_t count;
  int attempts;
  Notice notice;
};

class OrvZBufferOversizeTest : public ::testing::TestWithParam<OversizeCase> {};

TEST_P(OrvZBufferOversizeTest, ASizeBeyond32BitsIsAShortageNotAWrappedBlock) {
  const OversizeCase c = GetParam();
  orvtest::FakeClock clock;
  orvtest::FailingAllocator allocator(-1);  // the last size that fits is real: keep it from the heap
  NoticeRecorder notices;
  CounterDelta delta;
  OrvZBuffer<double> buffer;
  EXPECT_EQ(buffer.Create(c.count, 1, 2), nullptr);
  EXPECT_EQ(buffer.m_lCount, 0);
  EXPECT_EQ(allocator.Attempts(), c.attempts);
  ASSERT_FALSE(notices.Notices().empty());
  EXPECT_EQ(notices.Notices().back(), c.notice);
  EXPECT_EQ(delta.Size(), 0);
  EXPECT_EQ(delta.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, OrvZBufferOversizeTest,
    ::testing::Values(OversizeCase{0x20000000, 0, {0, 0xFFFFFFFFu, true}},  // 2^32 bytes, would wrap to 0
                      OversizeCase{0x20000001, 0, {0, 0xFFFFFFFFu, true}},  // would wrap to 8
                      OversizeCase{0x7FFFFFFF, 0, {0, 0xFFFFFFFFu, true}},
                      OversizeCase{0x1FFFFFFF, 3, {2, 0xFFFFFFF8u, true}}));  // fits: tried and retried

TEST(OrvZBufferTest, DeleteFuncOnAnEmptyBufferAnswersMinusOneAndChangesNothing) {
  OrvZBuffer<int32_t> buffer;
  buffer.m_lUsedCount = 7;
  EXPECT_EQ(buffer.DeleteFunc(), -1);
  EXPECT_EQ(buffer.m_lUsedCount, 7);
}

TEST(OrvZBufferTest, APointerSlotClearedByItsOwnerLeavesTheBlockToThatOwner) {
  OrvZBuffer<int32_t> buffer;
  int32_t* mirror = nullptr;
  buffer.m_ppPointer = &mirror;
  ASSERT_NE(buffer.Create(10), nullptr);
  int32_t* const block = mirror;
  mirror = nullptr;  // the owner has taken the block over

  FreeCounter frees;
  CounterDelta delta;
  EXPECT_EQ(buffer.DeleteFunc(), 0);
  EXPECT_EQ(frees.Frees(), 0);
  EXPECT_EQ(delta.Size(), 0);
  EXPECT_EQ(delta.Count(), 0);
  EXPECT_EQ(buffer.m_pData, nullptr);
  EXPECT_EQ(buffer.m_lCount, 0);
  EXPECT_EQ(buffer.m_lUsedCount, -1);

  // What the owner that took the block does.
  platform::HeapFree(block);
  OrvZBufferMemCounter().Sub(40);
}

TEST(OrvZBufferTest, DetachHandsTheBlockAwayAndTheBufferNoLongerFreesIt) {
  FreeCounter frees;
  CounterDelta delta;
  int32_t* block = nullptr;
  {
    OrvZBuffer<int32_t> buffer;
    ASSERT_NE(buffer.Create(10), nullptr);
    block = buffer.Detach();
    EXPECT_EQ(block, buffer.m_pData);
    EXPECT_EQ(buffer.m_lCount, 10);  // still shown
    EXPECT_FALSE(buffer.m_bOwned);
    EXPECT_EQ(delta.Size(), 0);
    EXPECT_EQ(delta.Count(), 0);
    EXPECT_EQ(buffer.Detach(), nullptr);
  }
  EXPECT_EQ(frees.Frees(), 0);
  EXPECT_EQ(delta.Size(), 0);
  block[9] = 1;  // still ours
  platform::HeapFree(block);
}

TEST(OrvZBufferTest, DetachOfAnEmptyBufferSubtractsNothing) {
  CounterDelta delta;
  OrvZBuffer<int32_t> buffer;
  EXPECT_EQ(buffer.Detach(), nullptr);
  EXPECT_FALSE(buffer.m_bOwned);
  EXPECT_EQ(delta.Size(), 0);
  EXPECT_EQ(delta.Count(), 0);
}

struct UsedCountCase {
  int32_t count;
  int32_t used;
  int32_t copied;
};

class OrvZBufferAssignTest : public ::testing::TestWithParam<UsedCountCase> {};

TEST_P(OrvZBufferAssignTest, CopiesTheUsedElementsWithTheDefaultRetryLimit) {
  const UsedCountCase c = GetParam();
  OrvZBuffer<int32_t> source;
  ASSERT_NE(source.Create(c.count), nullptr);
  for (int32_t i = 0; i < c.count; ++i) source.m_pData[i] = 3 * i + 1;
  source.m_lUsedCount = c.used;

  OrvZBuffer<int32_t> target;
  int32_t* mirror = nullptr;
  target.m_ppPointer = &mirror;
  ASSERT_NE(target.Create(5, 1, 4), nullptr);
  target = source;
  EXPECT_EQ(target.m_lCount, c.copied);
  EXPECT_EQ(target.m_lUsedCount, -1);
  EXPECT_EQ(target.m_lRetryCount, 0);
  EXPECT_EQ(mirror, target.m_pData);
  ASSERT_NE(target.m_pData, source.m_pData);
  for (int32_t i = 0; i < c.copied; ++i) EXPECT_EQ(target.m_pData[i], 3 * i + 1) << i;
}

INSTANTIATE_TEST_SUITE_P(UsedCounts, OrvZBufferAssignTest,
                         ::testing::Values(UsedCountCase{50, 10, 10}, UsedCountCase{50, 70, 50},
                                           UsedCountCase{50, -1, 50}, UsedCountCase{50, 50, 50},
                                           UsedCountCase{50, 0, 0}));

TEST(OrvZBufferTest, AssignmentTakesOverTheSourcesOwnedFlag) {
  OrvZBuffer<int32_t> source;
  ASSERT_NE(source.Create(5), nullptr);
  for (int32_t i = 0; i < 5; ++i) source.m_pData[i] = i;
  int32_t* const sourceBlock = source.Detach();  // the source shows a block it does not own

  OrvZBuffer<int32_t> target;
  target = source;
  EXPECT_FALSE(target.m_bOwned);
  ASSERT_NE(target.m_pData, nullptr);
  EXPECT_NE(target.m_pData, sourceBlock);
  EXPECT_EQ(target.m_pData[4], 4);

  // Neither buffer frees what it shows: release both blocks as their owner would.
  platform::HeapFree(target.m_pData);
  OrvZBufferMemCounter().Sub(20);
  platform::HeapFree(sourceBlock);
}

TEST(OrvZBufferTest, SelfAssignmentChangesNothing) {
  OrvZBuffer<int32_t> buffer;
  int32_t* const block = buffer.Create(10, 1, 4);
  ASSERT_NE(block, nullptr);
  block[3] = 33;
  buffer.m_lUsedCount = 3;
  const OrvZBuffer<int32_t>& same = buffer;
  buffer = same;
  EXPECT_EQ(buffer.m_pData, block);
  EXPECT_EQ(buffer.m_lCount, 10);
  EXPECT_EQ(buffer.m_lUsedCount, 3);
  EXPECT_EQ(buffer.m_lRetryCount, 4);
  EXPECT_EQ(block[3], 33);
}

TEST(OrvZBufferTest, ACopyOwnsItsOwnBlockOfTheUsedElements) {
  OrvZBuffer<int32_t> source;
  ASSERT_NE(source.Create(50, 1, 2), nullptr);
  for (int32_t i = 0; i < 50; ++i) source.m_pData[i] = i * i;
  source.m_lUsedCount = 10;
  CounterDelta delta;
  {
    OrvZBuffer<int32_t> copy(source);
    EXPECT_EQ(copy.m_lCount, 10);
    EXPECT_TRUE(copy.m_bOwned);
    EXPECT_EQ(copy.m_lRetryCount, 2);
    EXPECT_EQ(copy.m_ppPointer, nullptr);
    ASSERT_NE(copy.m_pData, source.m_pData);
    EXPECT_EQ(copy.m_pData[9], 81);
    EXPECT_EQ(delta.Size(), 40);
  }
  EXPECT_EQ(delta.Size(), 0);
}

TEST(OrvZBufferTest, ClassElementsAreBuiltInOrderAndDestroyedInReverse) {
  LifeRecord::Reset();
  CounterDelta delta;
  const LifeRecord* first = nullptr;
  {
    OrvZBuffer<LifeRecord> buffer;
    first = buffer.Create(4);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LifeRecord::Built(), orvztest::Addresses(first, 4));
    EXPECT_EQ(first[3].value, 7);
    EXPECT_TRUE(LifeRecord::Destroyed().empty());
    EXPECT_EQ(delta.Size(), static_cast<int64_t>(4 * sizeof(LifeRecord)));
  }
  EXPECT_EQ(LifeRecord::Destroyed(), orvztest::Addresses(first, 4, true));
  EXPECT_EQ(delta.Size(), 0);
}

TEST(OrvZBufferTest, AThrowingElementConstructorIsAFailedAttempt) {
  LifeRecord::Reset(2);  // the third element throws
  orvtest::FakeClock clock;
  NoticeRecorder notices;
  CounterDelta delta;
  OrvZBuffer<LifeRecord> buffer;
  EXPECT_EQ(buffer.Create(5), nullptr);
  EXPECT_EQ(buffer.m_lCount, 0);
  ASSERT_EQ(LifeRecord::Built().size(), 2u);
  EXPECT_EQ(LifeRecord::Destroyed(), (std::vector<const void*>{LifeRecord::Built()[1], LifeRecord::Built()[0]}));
  EXPECT_EQ(notices.Notices(), (std::vector<Notice>{{0, kFiveRecords, true}}));
  EXPECT_EQ(delta.Size(), 0);
  EXPECT_EQ(delta.Count(), 0);
}

TEST(OrvZBufferTest, AThrowingElementConstructorIsRetriedLikeAShortage) {
  LifeRecord::Reset(2);
  orvtest::FakeClock clock;
  NoticeRecorder notices;
  OrvZBuffer<LifeRecord> buffer;
  const LifeRecord* elements = buffer.Create(5, 1, 1);
  ASSERT_NE(elements, nullptr);
  EXPECT_EQ(buffer.m_lCount, 5);
  EXPECT_EQ(clock.Sleeps(), (std::vector<DWORD>{10}));
  EXPECT_EQ(notices.Notices(), (std::vector<Notice>{{1, kFiveRecords, false}}));
  EXPECT_EQ(LifeRecord::Built().size(), 7u);  // two of the failed attempt, five of the second
  EXPECT_EQ(LifeRecord::Destroyed().size(), 2u);
}

TEST(OrvZBufferTest, AllocWithoutOwnershipForgetsTheOldBlock) {
  OrvZBuffer<int32_t> buffer;
  int32_t* const first = buffer.Create(8, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(buffer.m_bOwned);
  FreeCounter frees;
  ASSERT_NE(buffer.Create(4), nullptr);  // not owned: the first block is somebody else's to free
  EXPECT_EQ(frees.Frees(), 0);
  EXPECT_TRUE(buffer.m_bOwned);
  platform::HeapFree(first);
  OrvZBufferMemCounter().Sub(32);
}

TEST(OrvZOwnedBlockTest, HoldsAHeapBlockUntilFreedOnceAndIsNotCounted) {
  CounterDelta delta;
  FreeCounter frees;
  {
    OrvZOwnedBlock block(64);
    ASSERT_NE(block.m_pBlock, nullptr);
    EXPECT_TRUE(block.m_bOwned);
    block.Free();
    EXPECT_EQ(block.m_pBlock, nullptr);
    EXPECT_FALSE(block.m_bOwned);
    block.Free();
    EXPECT_EQ(frees.Frees(), 1);

    OrvZOwnedBlock second(16);  // freed when it goes out of scope
  }
  EXPECT_EQ(frees.Frees(), 2);
  EXPECT_EQ(delta.Adds(), 0);
}

TEST(OrvZOwnedBlockTest, AFailedAllocationOwnsNothing) {
  orvtest::FailingAllocator allocator(1);
  OrvZOwnedBlock block(64);
  EXPECT_EQ(block.m_pBlock, nullptr);
  EXPECT_FALSE(block.m_bOwned);
}
