#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZSort.h"
#include "OrvBasicLibs/OrvZ/OrvZThreadService.h"
#include "platform/Memory.h"
#include "tests/OrvBasicLibs/OrvZ/OrvZSortTestItems.h"
#include "tests/support/TestThreadService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <tuple>
#include <vector>

using orvz_sort_test::Item;
using orvz_sort_test::ItemList;

namespace {

// Refuses exactly the n-th allocation from its installation on.
class RefuseNth : public platform::Allocator {
 public:
  explicit RefuseNth(int n) : m_n(n), m_previous(platform::SetAllocator(this)) {}
  ~RefuseNth() override { platform::SetAllocator(m_previous); }
  void* Allocate(size_t bytes) override {
    if (++m_count == m_n) return nullptr;
    return std::malloc(bytes == 0 ? 1 : bytes);
  }
  void Free(void* block) override { std::free(block); }
  int Count() const { return m_count; }

 private:
  int m_n;
  int m_count = 0;
  platform::Allocator* m_previous;
};

// Sorts `list` by key with the list's merge sort and the given limits.
int16_t SortByKey(ItemList& list, int32_t minPiece, int32_t maxThreads, OrvZProgress* progress = nullptr) {
  list.m_pfnCompare = &orvz_sort_test::ByKey;
  const int16_t result = list.MergeSort(minPiece, maxThreads, progress);
  list.m_pfnCompare = nullptr;
  return result;
}

// count, minimum piece, maximum threads
using SortCase = std::tuple<int32_t, int32_t, int32_t>;

class OrvZSortOnTheCallerTest : public ::testing::TestWithParam<SortCase> {};

}  // namespace

// No thread service: the calling thread does every piece.
TEST_P(OrvZSortOnTheCallerTest, SortsWithoutAThreadService) {
  const auto [count, minPiece, maxThreads] = GetParam();
  ASSERT_EQ(OrvZThreadService::DefaultService().m_pContents.load(), nullptr);
  const std::vector<Item> items = orvz_sort_test::RandomItems(count, 50, 7u + static_cast<uint32_t>(count));
  ItemList list;
  orvz_sort_test::Fill(list, items);
  EXPECT_EQ(SortByKey(list, minPiece, maxThreads), 0);
  const std::vector<Item> sorted = orvz_sort_test::Read(list);
  EXPECT_TRUE(orvz_sort_test::LinksAreConsistent(list));
  EXPECT_TRUE(orvz_sort_test::IsSortedByKey(sorted));
  EXPECT_TRUE(orvz_sort_test::IsPermutation(sorted, static_cast<size_t>(count)));
  // Without quick-sorted pieces every merge keeps equal items in their order.
  if (minPiece <= 1) {
    EXPECT_EQ(orvz_sort_test::Seqs(sorted), orvz_sort_test::StableOrder(items));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, OrvZSortOnTheCallerTest,
                         ::testing::Values(SortCase{0, 100, -1}, SortCase{1, 100, -1}, SortCase{2, 1, -1},
                                           SortCase{2, 100, -1}, SortCase{3, 1, -1}, SortCase{199, 100, -1},
                                           SortCase{200, 100, -1}, SortCase{1000, 100, -1}, SortCase{1000, 1, -1},
                                           SortCase{1000, 3, 0}, SortCase{4097, 7, -1}, SortCase{777, 0, -1},
                                           SortCase{500, -5, -1}));

TEST(OrvZSortTest, AnEmptyListStaysEmptyWithoutACachedPosition) {
  ItemList list;
  EXPECT_EQ(SortByKey(list, 100, -1), 0);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCachedIndex(), -1);
  EXPECT_EQ(list.m_sentinel.m_pNext, &list.m_sentinel);
}

// A service without worker threads refuses every job: the sort asks, and does the work itself.
TEST(OrvZSortTest, AServiceWithoutWorkersLeavesEveryPieceToTheCaller) {
  orvtest::ScopedThreadService service(0);
  const std::vector<Item> items = orvz_sort_test::RandomItems(10000, 100, 11u);
  ItemList list;
  orvz_sort_test::Fill(list, items);
  EXPECT_EQ(SortByKey(list, 1, -1), 0);
  EXPECT_EQ(orvz_sort_test::Seqs(orvz_sort_test::Read(list)), orvz_sort_test::StableOrder(items));
  EXPECT_GT(service->Refused(), 0);
  EXPECT_EQ(service->Inserted(), 0);
}

TEST(OrvZSortTest, TheTypedListSortUsesTheCompareFunctionForTheSortOnly) {
  struct Calls {
    int count = 0;
  } calls;
  auto byKeyCounting = [](const Item* a, const Item* b, void* userData) {
    ++static_cast<Calls*>(userData)->count;
    return orvz_sort_test::ByKey(a, b, nullptr);
  };
  const std::vector<Item> items = orvz_sort_test::RandomItems(3000, 1000000, 5u);
  ItemList list;
  orvz_sort_test::Fill(list, items);
  list.m_bDescending = true;  // the sort sets it back: it always sorts ascending
  EXPECT_EQ(list.Sort(byKeyCounting, &calls), 0);
  const std::vector<Item> sorted = orvz_sort_test::Read(list);
  EXPECT_TRUE(orvz_sort_test::IsSortedByKey(sorted));
  EXPECT_TRUE(orvz_sort_test::IsPermutation(sorted, items.size()));
  EXPECT_GT(calls.count, 0);
  EXPECT_EQ(list.m_pfnCompare, nullptr);
  EXPECT_EQ(list.m_pUserData, nullptr);
  EXPECT_FALSE(list.m_bDescending);
}

namespace {

class CancelNow : public OrvZProgress {
 public:
  bool IsCancel() override { return true; }
};

}  // namespace

TEST(OrvZSortTest, ACancelledTypedListSortKeepsTheOldOrderAndClearsItsSettings) {
  const std::vector<Item> items = orvz_sort_test::RandomItems(3000, 1000, 9u);
  ItemList list;
  orvz_sort_test::Fill(list, items);
  CancelNow cancel;
  EXPECT_EQ(list.Sort(&orvz_sort_test::ByKey, nullptr, &cancel), 1);
  EXPECT_EQ(orvz_sort_test::Seqs(orvz_sort_test::Read(list)), orvz_sort_test::Identity(items.size()));
  EXPECT_EQ(list.m_pfnCompare, nullptr);
}

// The sort also serves plain arrays of pointers that belong to no list.
TEST(OrvZSortTest, SortsAnArrayOfPointersInPlace) {
  std::vector<Item> records = orvz_sort_test::RandomItems(2500, 40, 3u);
  std::vector<const Item*> pointers;
  for (const Item& record : records) pointers.push_back(&record);
  OrvZSort<const Item*> sort;
  sort.m_pfnCompare = [](const Item* const* a, const Item* const* b, void*) {
    return orvz_sort_test::ByKey(*a, *b, nullptr);
  };
  EXPECT_EQ(sort.Sort(pointers.data(), static_cast<int32_t>(pointers.size()), 1, -1, nullptr), 0);
  std::vector<Item> sorted;
  for (const Item* p : pointers) sorted.push_back(*p);
  EXPECT_EQ(orvz_sort_test::Seqs(sorted), orvz_sort_test::StableOrder(records));
}

TEST(OrvZSortTest, MissingItemsOrANegativeCountAreRefused) {
  OrvZSort<const Item*> sort;
  EXPECT_EQ(sort.Sort(nullptr, 5, 1, -1, nullptr), -1);
  const Item* one[1] = {nullptr};
  EXPECT_EQ(sort.Sort(one, -1, 1, -1, nullptr), -1);
  EXPECT_EQ(sort.Sort(nullptr, 0, 1, -1, nullptr), 0);
}

// Whichever allocation of the sort fails, the result is honest: sorted with 0, or the old order
// with -1 (a failed piece never passes for success).
class OrvZSortShortageTest : public ::testing::TestWithParam<int> {};

TEST_P(OrvZSortShortageTest, ARefusedAllocationGivesFailureAndTheOldOrderOrAFullSort) {
  const std::vector<Item> items = orvz_sort_test::RandomItems(64, 10, 13u);
  ItemList list;
  orvz_sort_test::Fill(list, items);
  int16_t result;
  {
    RefuseNth shortage(GetParam());
    result = SortByKey(list, 2, -1);
  }
  const std::vector<Item> after = orvz_sort_test::Read(list);
  EXPECT_TRUE(orvz_sort_test::LinksAreConsistent(list));
  if (result == 0) {
    EXPECT_TRUE(orvz_sort_test::IsSortedByKey(after));
    EXPECT_TRUE(orvz_sort_test::IsPermutation(after, items.size()));
  } else {
    EXPECT_EQ(result, -1);
    EXPECT_EQ(orvz_sort_test::Seqs(after), orvz_sort_test::Identity(items.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryAllocation, OrvZSortShortageTest, ::testing::Range(1, 200, 3));

TEST(OrvZSortTest, TheRootOrTheFirstSplitFailingIsAFailure) {
  for (int n : {1, 2, 3, 4, 5, 6}) {
    const std::vector<Item> items = orvz_sort_test::RandomItems(64, 10, 17u);
    ItemList list;
    orvz_sort_test::Fill(list, items);
    RefuseNth shortage(n);
    EXPECT_EQ(SortByKey(list, 2, -1), -1) << n;
    EXPECT_EQ(orvz_sort_test::Seqs(orvz_sort_test::Read(list)), orvz_sort_test::Identity(items.size())) << n;
  }
}
