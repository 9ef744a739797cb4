#include "OrvBasicLibs/OrvZ/OrvZBuffer2D.h"

#include "OrvBasicLibs/OrvZ/OrvZCacheMan.h"
#include "OrvBasicLibs/OrvZ/OrvZObjAccessor.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"
#include "tests/OrvBasicLibs/OrvZ/OrvZBufferTestSupport.h"
#include "platform/Memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

using orvztest::CounterDelta;

namespace {

using Grid = OrvZBuffer2D<int16_t>;

// Serves from the C heap but refuses one chosen allocation (the first is number 1).
class RefuseNth : public platform::Allocator {
 public:
  explicit RefuseNth(int nth) : m_nth(nth), m_previous(platform::SetAllocator(this)) {}
  ~RefuseNth() override { platform::SetAllocator(m_previous); }
  RefuseNth(const RefuseNth&) = delete;
  RefuseNth& operator=(const RefuseNth&) = delete;

  void* Allocate(size_t bytes) override {
    if (++m_count == m_nth) return nullptr;
    return std::malloc(bytes == 0 ? 1 : bytes);
  }
  void Free(void* block) override { std::free(block); }

 private:
  int m_count = 0;
  int m_nth;
  platform::Allocator* m_previous;
};

void SetKey(Grid& grid, uint32_t first, uint32_t second) {
  grid.m_key.m_key1.m_ulKey = first;
  grid.m_key.m_key2.m_ulKey = second;
}

void ExpectEmpty(const Grid& grid) {
  EXPECT_EQ(grid.m_lWidth, 0);
  EXPECT_EQ(grid.m_lHeight, 0);
  EXPECT_EQ(grid.m_rows.m_pData, nullptr);
  EXPECT_EQ(grid.m_rows.m_lCount, 0);
  EXPECT_EQ(grid.m_key.GetValue(), 0u);
}

// A filled grid: element (x, y) holds 100 y + x.
void Fill(Grid& grid, int32_t width, int32_t height) {
  ASSERT_EQ(grid.Create(width, height), 0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) grid.m_rows.m_pData[y].m_pData[x] = static_cast<int16_t>(100 * y + x);
  }
}

struct RefusedSize {
  const char* name;
  int32_t width;
  int32_t height;
  int refusedAllocation;  // 0: none
};

}  // namespace

class OrvZBuffer2DRefusedTest : public ::testing::TestWithParam<RefusedSize> {};

TEST_P(OrvZBuffer2DRefusedTest, CreateFailsAndLeavesTheBufferEmpty) {
  const RefusedSize& c = GetParam();
  Grid grid;
  Fill(grid, 2, 2);
  SetKey(grid, 1, 2);
  CounterDelta delta;
  int16_t result = 0;
  if (c.refusedAllocation != 0) {
    RefuseNth refuse(c.refusedAllocation);
    result = grid.Create(c.width, c.height);
  } else {
    result = grid.Create(c.width, c.height);
  }
  EXPECT_EQ(result, -1);
  ExpectEmpty(grid);
  // The old rows went back, and nothing of the failed attempt stays counted.
  EXPECT_EQ(delta.Size(), -(2 * static_cast<int64_t>(sizeof(OrvZBuffer<int16_t>)) + 2 * 2 * 2));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, OrvZBuffer2DRefusedTest,
    ::testing::Values(RefusedSize{"NoColumns", 0, 10, 0}, RefusedSize{"NoRows", 10, 0, 0},
                      RefusedSize{"NegativeWidth", -1, 5, 0}, RefusedSize{"NegativeHeight", 5, -1, 0},
                      RefusedSize{"RowArrayShort", 40, 3, 1}, RefusedSize{"ThirdRowShort", 40, 3, 4}),
    [](const ::testing::TestParamInfo<RefusedSize>& info) { return std::string(info.param.name); });

TEST(OrvZBuffer2DTest, CreateAllocatesRowsOfElementsAndClearsKeyAndUserValue) {
  CounterDelta delta;
  {
    Grid grid;
    SetKey(grid, 7, 8);
    grid.m_llUserValue = 99;
    Fill(grid, 3, 2);
    EXPECT_EQ(grid.m_lWidth, 3);
    EXPECT_EQ(grid.m_lHeight, 2);
    ASSERT_EQ(grid.m_rows.m_lCount, 2);
    EXPECT_EQ(grid.m_rows.m_pData[1].m_lCount, 3);
    EXPECT_EQ(grid.m_rows.m_pData[1].m_pData[2], 102);
    EXPECT_EQ(grid.m_llUserValue, 0);
    EXPECT_EQ(grid.m_key.GetValue(), 0u);
    EXPECT_EQ(delta.Size(), 2 * static_cast<int64_t>(sizeof(OrvZBuffer<int16_t>)) + 2 * 3 * 2);
  }
  EXPECT_EQ(delta.Size(), 0);
}

TEST(OrvZBuffer2DTest, CopyIsANewObjectWithTheUsedRowsAndAHeightThatMatchesThem) {
  Grid source;
  Fill(source, 4, 5);
  SetKey(source, 11, 12);
  source.m_llUserValue = -5;
  source.m_rows.m_lUsedCount = 3;
  OrvZObjContainer<Grid> holder;
  Grid* shared = new Grid;
  holder.SetContents(shared, sizeof(Grid));

  const Grid copy(source);
  EXPECT_EQ(copy.m_rows.m_lCount, 3);
  // Only three rows exist in the copy, so it must not claim five.
  EXPECT_EQ(copy.m_lHeight, 3);
  EXPECT_EQ(copy.m_lWidth, 4);
  EXPECT_EQ(copy.m_rows.m_pData[2].m_pData[3], 203);
  EXPECT_NE(copy.m_rows.m_pData[2].m_pData, source.m_rows.m_pData[2].m_pData);
  EXPECT_EQ(copy.m_llUserValue, -5);
  EXPECT_TRUE(copy.m_key == source.m_key);
  EXPECT_EQ(copy.GetRefCount(), 0);
  EXPECT_EQ(copy.m_lLifeMarker, OrvZObjContents::MARK_COPIED);

  // Assignment into a shared object keeps its reference count and its lock.
  *shared = source;
  EXPECT_EQ(shared->m_rows.m_lCount, 3);
  EXPECT_EQ(shared->m_lHeight, 3);
  EXPECT_EQ(shared->m_rows.m_pData[1].m_pData[0], 100);
  EXPECT_TRUE(shared->m_key == source.m_key);
  EXPECT_EQ(shared->GetRefCount(), 1);

  Grid& same = *shared;
  *shared = same;
  EXPECT_EQ(shared->m_rows.m_lCount, 3);
  EXPECT_EQ(shared->m_rows.m_pData[2].m_pData[3], 203);
}

TEST(OrvZBuffer2DTest, CopyOfAFullGridHasItsSizes) {
  Grid source;
  Fill(source, 2, 4);
  Grid copy;
  copy = source;
  EXPECT_EQ(copy.m_lWidth, 2);
  EXPECT_EQ(copy.m_lHeight, 4);
  EXPECT_EQ(copy.m_rows.m_pData[3].m_pData[1], 301);
}

TEST(OrvZBuffer2DTest, GridsOfPixelsAreCachedUnderTheirKey) {
  OrvZCacheMan<OrvZBuffer2D<_ORVZPIXEL48>> cache;
  OrvZCacheManKey key;
  key.AddString("grid");
  OrvZObjContainer<OrvZBuffer2D<_ORVZPIXEL48>> container;
  OrvZObjAccessor accessor;
  ASSERT_EQ(cache.SearchOrAdd(key, container, &accessor, false, true), ORVZ_CACHEMAN_CREATED);
  auto* grid = accessor.Get<OrvZBuffer2D<_ORVZPIXEL48>>();
  ASSERT_EQ(grid->Create(2, 2), 0);
  grid->m_rows.m_pData[1].m_pData[1] = _ORVZPIXEL48{1, 2, 3};
  grid->m_key = key;
  accessor.Reset();

  OrvZObjContainer<OrvZBuffer2D<_ORVZPIXEL48>> found;
  ASSERT_EQ(cache.Search(key, &found, nullptr, false, true, nullptr), 0);
  auto* cached = static_cast<OrvZBuffer2D<_ORVZPIXEL48>*>(found.m_pContents.load());
  EXPECT_EQ(cached->m_rows.m_pData[1].m_pData[1].r, 3);
  EXPECT_TRUE(cached->m_key == key);
}
