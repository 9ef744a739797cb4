#include "OrvBasicLibs/OrvZ/OrvZBufferTypes.h"

#include "tests/OrvBasicLibs/OrvZ/OrvZBufferTestSupport.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

using orvztest::CounterDelta;

namespace {

// What a named buffer constructed with (count, owned) holds.
struct Placement {
  int32_t count;
  bool isInline;
  uintptr_t alignment;  // of a heap block
  int64_t countedBytes;
};

struct SizedCase {
  const char* name;
  int32_t count;
  bool owned;
  // Constructs the buffer with (count, owned), reports where its elements went, then destroys it.
  std::function<Placement(int32_t, bool, bool&)> build;
  Placement expected;
};

template <class Buffer>
Placement Construct(int32_t count, bool owned, bool& ownedAfter) {
  CounterDelta delta;
  Buffer buffer(count, owned);
  ownedAfter = buffer.m_bOwned;
  const bool isInline = buffer.m_pData != nullptr && buffer.m_pData == buffer.Inline();
  uintptr_t alignment = 0;
  if (buffer.m_pData != nullptr && !isInline) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(buffer.m_pData);
    alignment = address & ~(address - 1);
    alignment = alignment > 256 ? 256 : alignment;
  }
  return Placement{buffer.m_lCount, isInline, alignment, delta.Size()};
}

}  // namespace

class OrvZBufferTypesSizedTest : public ::testing::TestWithParam<SizedCase> {};

TEST_P(OrvZBufferTypesSizedTest, ConstructorFromACountAllocatesAtOnce) {
  const SizedCase& c = GetParam();
  CounterDelta delta;
  bool ownedAfter = !c.owned;
  const Placement placement = c.build(c.count, c.owned, ownedAfter);
  EXPECT_EQ(placement.count, c.expected.count);
  EXPECT_EQ(placement.isInline, c.expected.isInline);
  EXPECT_GE(placement.alignment, c.expected.alignment);
  EXPECT_EQ(placement.countedBytes, c.expected.countedBytes);
  EXPECT_EQ(ownedAfter, c.owned);
  EXPECT_EQ(delta.Size(), 0);  // everything went back with the buffer
}

INSTANTIATE_TEST_SUITE_P(
    NamedBuffers, OrvZBufferTypesSizedTest,
    ::testing::Values(
        // 64 x 2 bytes fill the 128 inline bytes exactly; one more element needs a 16-byte aligned block.
        SizedCase{"INT16U_64", 64, true, Construct<OrvZBufferINT16U>, {64, true, 0, 0}},
        SizedCase{"INT16U_65", 65, true, Construct<OrvZBufferINT16U>, {65, false, 16, 130}},
        SizedCase{"INT8U_128", 128, true, Construct<OrvZBufferINT8U>, {128, true, 0, 0}},
        SizedCase{"INT8U_129", 129, true, Construct<OrvZBufferINT8U>, {129, false, 16, 129}},
        SizedCase{"INT8U_4096", 4096, true, Construct<OrvZBufferINT8U>, {4096, false, 256, 4096}},
        SizedCase{"INT8U_NotOwned", 10, false, Construct<OrvZBufferINT8U>, {10, true, 0, 0}},
        SizedCase{"INT8U_None", 0, true, Construct<OrvZBufferINT8U>, {0, false, 0, 0}},
        SizedCase{"FLT64_16", 16, true, Construct<OrvZBufferFLT64>, {16, true, 0, 0}},
        SizedCase{"FLT64_17", 17, true, Construct<OrvZBufferFLT64>, {17, false, 16, 136}},
        SizedCase{"VECTOR2_8", 8, true, Construct<OrvZBufferORVZVECTOR2>, {8, true, 0, 0}},
        SizedCase{"VECTOR2_9", 9, true, Construct<OrvZBufferORVZVECTOR2>, {9, false, 16, 144}}),
    [](const ::testing::TestParamInfo<SizedCase>& info) { return std::string(info.param.name); });

TEST(OrvZBufferTypesTest, ConstructorFromACountReportsAShortageAsAnEmptyBuffer) {
  orvtest::FailingAllocator failing(1);
  CounterDelta delta;
  OrvZBufferINT16U buffer(1000, true);
  EXPECT_EQ(buffer.m_pData, nullptr);
  EXPECT_EQ(buffer.m_lCount, 0);
  EXPECT_EQ(delta.Size(), 0);
}

// Named buffers are copied by assignment only: a copy constructor would show the source's inline
// storage.
static_assert(!std::is_copy_constructible_v<OrvZBufferINT8U>);
static_assert(std::is_copy_assignable_v<OrvZBufferINT8U>);

TEST(OrvZBufferTypesTest, AssignmentCopiesTheUsedElementsAndKeepsTheTargetsOwnedFlag) {
  // A source that does not own its (inline) elements: the copy is the target's own all the same.
  OrvZBufferINT32S borrowed;
  ASSERT_NE(borrowed.Create(20, false), nullptr);
  for (int32_t i = 0; i < 20; ++i) borrowed.m_pData[i] = -i;
  borrowed.m_lUsedCount = 10;
  OrvZBufferINT32S target;
  target.m_lRetryCount = 5;
  target = borrowed;
  ASSERT_EQ(target.m_lCount, 10);
  EXPECT_EQ(target.m_pData, target.Inline());
  EXPECT_TRUE(target.m_bOwned);
  EXPECT_EQ(target.m_pData[9], -9);
  EXPECT_EQ(target.m_lRetryCount, OrvZBufferDefaultRetryCount);
  EXPECT_EQ(target.m_lUsedCount, -1);

  OrvZBufferINT32S large;
  ASSERT_NE(large.Create(100), nullptr);
  for (int32_t i = 0; i < 100; ++i) large.m_pData[i] = i;
  large.m_lUsedCount = 40;
  CounterDelta delta;
  target = large;
  ASSERT_EQ(target.m_lCount, 40);
  EXPECT_NE(target.m_pData, target.Inline());  // 160 bytes do not fit the 128 inline bytes
  EXPECT_NE(target.m_pData, large.m_pData);
  EXPECT_EQ(target.m_pData[39], 39);
  EXPECT_EQ(delta.Size(), 160);

  OrvZBufferINT32S& same = target;
  target = same;
  EXPECT_EQ(target.m_lCount, 40);
  EXPECT_EQ(target.m_pData[39], 39);
}

TEST(OrvZBufferTypesTest, ByteBufferWithARetryLimitRetriesAfterShortages) {
  orvtest::FakeClock clock;
  {
    orvtest::FailingAllocator failing(2);
    OrvZBuffer<unsigned char> buffer(300, true, 3);
    EXPECT_NE(buffer.m_pData, nullptr);
    EXPECT_EQ(buffer.m_lCount, 300);
    EXPECT_EQ(buffer.m_lRetryCount, 3);
    EXPECT_EQ(clock.Sleeps(), (std::vector<DWORD>{10, 20}));
  }
  {
    orvtest::FailingAllocator failing(1);
    OrvZBuffer<unsigned char> buffer(300, false, -1);  // the library default: one attempt
    EXPECT_EQ(buffer.m_pData, nullptr);
    EXPECT_EQ(buffer.m_lRetryCount, OrvZBufferDefaultRetryCount);
    EXPECT_FALSE(buffer.m_bOwned);
  }
}

TEST(OrvZBufferTypesTest, BufferOfBuffersBuildsEmptyElementsAndReleasesTheirBlocksWithIt) {
  CounterDelta delta;
  OrvZBuffer<OrvZBufferFLT32> rows;
  ASSERT_NE(rows.Create(3), nullptr);
  const int64_t objects = 3 * static_cast<int64_t>(sizeof(OrvZBufferFLT32));
  EXPECT_EQ(delta.Size(), objects);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rows.m_pData[i].m_pData, nullptr);
    EXPECT_EQ(rows.m_pData[i].m_lCount, 0);
    EXPECT_TRUE(rows.m_pData[i].m_bOwned);
    EXPECT_EQ(rows.m_pData[i].m_lRetryCount, OrvZBufferDefaultRetryCount);
  }
  ASSERT_NE(rows.m_pData[0].Create(100), nullptr);  // a heap block of 400 bytes
  ASSERT_NE(rows.m_pData[1].Create(10), nullptr);   // inline
  EXPECT_EQ(delta.Size(), objects + 400);

  EXPECT_EQ(rows.DeleteFunc(), 0);
  EXPECT_EQ(delta.Size(), 0);
  EXPECT_EQ(delta.Count(), 0);
}
