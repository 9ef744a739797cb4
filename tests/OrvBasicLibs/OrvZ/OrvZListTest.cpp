#include "OrvBasicLibs/OrvZ/OrvZList.h"

#include "tests/OrvBasicLibs/OrvZ/ListTestItems.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using orvtest::Item;
using orvtest::MakeList;
using orvtest::Values;
using orvtest::ValueOf;

struct IndexCase {
  int size;
  int cached;  // -1: no cached position
  int asked;
  int expected;  // -1: no element
  int cachedAfter;
};

class OrvZListIndexTest : public ::testing::TestWithParam<IndexCase> {};

}  // namespace

TEST_P(OrvZListIndexTest, GetAtReturnsTheElementAndMovesTheCachedPosition) {
  const IndexCase c = GetParam();
  auto list = MakeList(c.size);
  if (c.cached >= 0) {
    ASSERT_EQ(ValueOf(list->GetAt(c.cached)), c.cached);
  }
  ASSERT_EQ(list->GetCachedIndex(), c.cached);
  EXPECT_EQ(ValueOf(list->GetAt(c.asked)), c.expected);
  EXPECT_EQ(list->GetCachedIndex(), c.cachedAfter);
  if (c.cachedAfter >= 0) {
    EXPECT_EQ(ValueOf(list->m_pCached), c.cachedAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZListIndexTest,
                         ::testing::Values(IndexCase{5, -1, 4, 4, 4},    // one step back from the sentinel
                                           IndexCase{5, 4, 0, 0, 4},     // the head: cache untouched
                                           IndexCase{5, 4, 1, 1, 1},     // from the head, not 3 steps back
                                           IndexCase{10, 6, 5, 5, 5},    // one step back from the cache
                                           IndexCase{10, 6, 8, 8, 8},    // one step from the tail
                                           IndexCase{10, 4, 2, 2, 2},    // a tie goes to the head
                                           IndexCase{10, 3, 9, 9, 3},    // the tail: cache untouched
                                           IndexCase{10, 3, 4, 4, 4},    // the next index: one step
                                           IndexCase{10, 3, 3, 3, 3},    // the cached index itself
                                           IndexCase{10, 3, 10, -1, 3},  // past the end
                                           IndexCase{10, -1, -1, -1, -1}, IndexCase{10, -1, 2, 2, 2},
                                           IndexCase{10, -1, 7, 7, 7}, IndexCase{0, -1, 0, -1, -1}));

TEST(OrvZListTest, EmptyList) {
  OrvZList list;
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetHead(), nullptr);
  EXPECT_EQ(list.GetTail(), nullptr);
  EXPECT_EQ(list.GetAt(0), nullptr);
  EXPECT_EQ(list.GetAt(-1), nullptr);
  EXPECT_EQ(list.RemoveAt(0), ORVZ_LIST_REMOVE_RANGE);
  EXPECT_EQ(list.RemoveHead(), nullptr);
  EXPECT_EQ(list.m_sentinel.m_pNext, &list.m_sentinel);
}

TEST(OrvZListTest, AddHeadShiftsTheCachedIndexWithItsElement) {
  auto list = MakeList(5);
  OrvZListElement* cached = list->GetAt(2);
  list->AddHead(new Item(99));
  EXPECT_EQ(list->GetCachedIndex(), 3);
  EXPECT_EQ(list->GetAt(3), cached);
  EXPECT_EQ(Values(*list), (std::vector<int>{99, 0, 1, 2, 3, 4}));
}

namespace {
struct RemoveCase {
  int cached;
  int removed;
  int cachedAfter;
  int cachedValueAfter;
};
}  // namespace

class OrvZListRemoveAtTest : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(OrvZListRemoveAtTest, RemoveAtDeletesAndKeepsTheCachedPositionConsistent) {
  const RemoveCase c = GetParam();
  auto list = MakeList(6);
  list->GetAt(c.cached);
  const int deletedBefore = orvtest::g_deletedItems;
  EXPECT_EQ(list->RemoveAt(c.removed), 0);
  EXPECT_EQ(orvtest::g_deletedItems, deletedBefore + 1);
  EXPECT_EQ(list->GetCachedIndex(), c.cachedAfter);
  if (c.cachedAfter >= 0) {
    EXPECT_EQ(ValueOf(list->m_pCached), c.cachedValueAfter);
    EXPECT_EQ(ValueOf(list->GetAt(c.cachedAfter)), c.cachedValueAfter);
  }
  EXPECT_EQ(list->GetCount(), 5);
  Values(*list);
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZListRemoveAtTest,
                         ::testing::Values(RemoveCase{2, 2, 1, 1},      // the predecessor is cached
                                           RemoveCase{2, 0, 1, 2},      // an earlier element: one less
                                           RemoveCase{0, 0, -1, -1},    // the cached head: none
                                           RemoveCase{2, 4, 3, 3},      // found from the tail, then removed
                                           RemoveCase{2, 3, 2, 2}));    // the next index: fast path, then back

TEST(OrvZListTest, RemoveAtOutOfRangeChangesNothing) {
  auto list = MakeList(3);
  EXPECT_EQ(list->RemoveAt(3), ORVZ_LIST_REMOVE_RANGE);
  EXPECT_EQ(list->RemoveAt(-1), ORVZ_LIST_REMOVE_RANGE);
  list->GetAt(1);
  EXPECT_EQ(list->RemoveAt(3), ORVZ_LIST_REMOVE_RANGE);
  EXPECT_EQ(Values(*list), (std::vector<int>{0, 1, 2}));
}

TEST(OrvZListTest, InsertAtAppendsAtCountAndRefusesBeyond) {
  auto list = MakeList(3);
  Item* appended = new Item(10);
  EXPECT_EQ(list->InsertAt(appended, 3), 0);
  EXPECT_EQ(Values(*list), (std::vector<int>{0, 1, 2, 10}));

  Item outside(20);
  EXPECT_EQ(list->InsertAt(&outside, 5), ORVZ_LIST_INSERT_RANGE);
  EXPECT_TRUE(outside.IsFree());
  EXPECT_EQ(list->InsertAt(&outside, -1), ORVZ_LIST_INSERT_RANGE);
  EXPECT_TRUE(outside.IsFree());
  list->GetAt(1);  // with a cached position the fast path refuses too
  EXPECT_EQ(list->InsertAt(&outside, 5), ORVZ_LIST_INSERT_RANGE);
  EXPECT_TRUE(outside.IsFree());
  EXPECT_EQ(Values(*list), (std::vector<int>{0, 1, 2, 10}));
}

namespace {
struct InsertCase {
  int cached;
  int index;
  int cachedAfter;
};
}  // namespace

class OrvZListInsertAtTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(OrvZListInsertAtTest, InsertAtPlacesTheElementAndShiftsTheCachedIndex) {
  const InsertCase c = GetParam();
  auto list = MakeList(6);
  list->GetAt(c.cached);
  OrvZListElement* cachedElement = list->m_pCached;
  ASSERT_EQ(list->InsertAt(new Item(50), c.index), 0);
  std::vector<int> expected{0, 1, 2, 3, 4, 5};
  expected.insert(expected.begin() + c.index, 50);
  EXPECT_EQ(Values(*list), expected);
  EXPECT_EQ(list->GetCachedIndex(), c.cachedAfter);
  EXPECT_EQ(ValueOf(list->GetAt(c.index)), 50);
  if (list->GetCachedIndex() == c.cachedAfter && c.cachedAfter == c.cached + 1) {
    EXPECT_EQ(list->m_pCached, cachedElement);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZListInsertAtTest,
                         ::testing::Values(InsertCase{3, 0, 4},
                                           InsertCase{3, 2, 1},   // the predecessor is found from the head
                                           InsertCase{3, 3, 2},   // the predecessor is one step from the cache
                                           InsertCase{3, 4, 3},   // behind the cached element
                                           InsertCase{3, 5, 4},   // two past the cache: the cache moves on
                                           InsertCase{3, 6, 3}));

TEST(OrvZListTest, RemoveUnlinksWithoutDeletingAndDropsTheCachedPosition) {
  auto list = MakeList(4);
  list->GetAt(1);
  OrvZListElement* third = list->SearchAt(3);
  list->GetAt(1);
  const int deletedBefore = orvtest::g_deletedItems;
  EXPECT_EQ(list->Remove(third), third);
  EXPECT_EQ(orvtest::g_deletedItems, deletedBefore);
  EXPECT_TRUE(third->IsFree());
  EXPECT_EQ(list->GetCachedIndex(), -1);
  EXPECT_EQ(Values(*list), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(list->Remove(third), nullptr);  // not in the list any more
  delete third;
}

TEST(OrvZListTest, RemoveHeadShiftsTheCachedIndex) {
  auto list = MakeList(4);
  list->GetAt(2);
  std::unique_ptr<OrvZListElement> head(list->RemoveHead());
  EXPECT_EQ(ValueOf(head.get()), 0);
  EXPECT_EQ(list->GetCachedIndex(), 1);
  EXPECT_EQ(ValueOf(list->GetAt(1)), 2);
  auto fresh = MakeList(3);
  fresh->GetAt(0);
  ASSERT_EQ(fresh->GetCachedIndex(), 0);
  std::unique_ptr<OrvZListElement> first(fresh->RemoveHead());
  EXPECT_EQ(fresh->GetCachedIndex(), -1);  // the cached head went
}

TEST(OrvZListTest, RemoveAllDeletesEveryElement) {
  auto list = MakeList(5);
  list->GetAt(3);
  const int deletedBefore = orvtest::g_deletedItems;
  list->RemoveAll();
  EXPECT_EQ(orvtest::g_deletedItems, deletedBefore + 5);
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(list->GetCachedIndex(), -1);
  EXPECT_EQ(list->GetHead(), nullptr);
}

TEST(OrvZListTest, SetOrderRelinksOrRefusesACountMismatch) {
  auto list = MakeList(4);
  std::vector<OrvZListElement*> order{list->GetAt(3), list->GetAt(1), list->GetAt(0), list->GetAt(2)};
  EXPECT_EQ(list->SetOrder(order.data(), 3), -1);
  EXPECT_EQ(Values(*list), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(list->SetOrder(order.data(), 4), 0);
  EXPECT_EQ(Values(*list), (std::vector<int>{3, 1, 0, 2}));
  EXPECT_EQ(list->GetCachedIndex(), 0);
  EXPECT_EQ(ValueOf(list->GetAt(1)), 1);

  OrvZList empty;
  EXPECT_EQ(empty.SetOrder(nullptr, 0), 0);
  EXPECT_EQ(empty.GetCachedIndex(), -1);
}

TEST(OrvZListTest, DestroyingWithoutTheFlagDeletesNothing) {
  std::vector<std::unique_ptr<Item>> items;
  const int deletedBefore = orvtest::g_deletedItems;
  {
    OrvZList list;
    for (int i = 0; i < 3; ++i) {
      items.push_back(std::make_unique<Item>(i));
      list.AddTail(items.back().get());
    }
  }
  EXPECT_EQ(orvtest::g_deletedItems, deletedBefore);
  {
    auto list = MakeList(3);
  }
  EXPECT_EQ(orvtest::g_deletedItems, deletedBefore + 3);
}

TEST(OrvZListTest, CursorLockIsFreeAfterEveryOperation) {
  auto list = MakeList(8);
  list->GetAt(5);
  list->SearchAt(2);
  list->InsertAt(new Item(9), 4);
  list->RemoveAt(6);
  EXPECT_EQ(list->m_cursorLock.m_lLockWord.load(), 0);
  EXPECT_EQ(list->m_cursorLock.GetHolderLine(), OrvZSemaphoreX::GUARD_UNLOCKED);
}

TEST(OrvZListTest, BaseCompareOrdersNothing) {
  OrvZList list;
  Item a(1);
  Item b(2);
  EXPECT_EQ(list.Compare(&a, &b), 0);
}
