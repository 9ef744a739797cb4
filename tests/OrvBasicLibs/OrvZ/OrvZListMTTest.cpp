#include "OrvBasicLibs/OrvZ/OrvZListMT.h"
#include "OrvBasicLibs/OrvZ/OrvZListPtrMT.h"

#include "tests/OrvBasicLibs/OrvZ/ListTestItems.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using orvtest::Item;
using orvtest::ValueOf;
using orvtest::Values;

std::unique_ptr<OrvZListMT> MakeList(int n) { return orvtest::MakeList<OrvZListMT>(n); }

struct RemoveAtCase {
  int cached;  // -1: no cached position
  int index;
  int removed;  // -1: nothing removed
  int cachedAfter;
};

class OrvZListMTRemoveAtTest : public ::testing::TestWithParam<RemoveAtCase> {};

}  // namespace

// The locked RemoveAt hands the element back instead of deleting it, with the cached position
// moved as the plain list's RemoveAt moves it.
TEST_P(OrvZListMTRemoveAtTest, ReturnsTheElementUnlinkedAndMovesTheCachedPosition) {
  const RemoveAtCase c = GetParam();
  auto list = MakeList(5);
  if (c.cached >= 0) {
    ASSERT_EQ(ValueOf(list->GetAt(c.cached)), c.cached);
  }
  orvtest::g_deletedItems = 0;
  std::unique_ptr<OrvZListElement> removed(list->RemoveAt(c.index));
  EXPECT_EQ(ValueOf(removed.get()), c.removed);
  EXPECT_EQ(orvtest::g_deletedItems, 0);
  EXPECT_EQ(list->GetCount(), c.removed >= 0 ? 4 : 5);
  if (removed) {
    EXPECT_TRUE(removed->IsFree());
  }
  EXPECT_EQ(list->GetCachedIndex(), c.cachedAfter);
  if (c.cachedAfter >= 0) {
    EXPECT_EQ(list->GetAt(c.cachedAfter), list->m_pCached);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZListMTRemoveAtTest,
                         ::testing::Values(RemoveAtCase{2, 2, 2, 1},   // to the predecessor
                                           RemoveAtCase{2, 0, 0, 1},   // below the cache: shifts
                                           RemoveAtCase{0, 0, 0, -1},  // the cached head: none
                                           RemoveAtCase{1, 4, 4, 1},   // the tail, above the cache
                                           RemoveAtCase{-1, 3, 3, 2},  // found by a walk, cached, gone
                                           RemoveAtCase{2, 5, -1, 2},  // past the end
                                           RemoveAtCase{-1, -1, -1, -1}));

TEST(OrvZListMTTest, RemoveDropsTheCachedPositionEvenForAnotherElement) {
  auto list = MakeList(5);
  ASSERT_EQ(ValueOf(list->GetAt(3)), 3);
  OrvZListElement* head = list->GetHead();
  std::unique_ptr<OrvZListElement> removed(list->Remove(head));
  EXPECT_EQ(removed.get(), head);
  EXPECT_TRUE(removed->IsFree());
  EXPECT_EQ(list->GetCachedIndex(), -1);
  EXPECT_EQ(Values(*list), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(ValueOf(list->GetAt(3)), 4);
}

TEST(OrvZListMTTest, InsertAtOutOfRangeLeavesTheElementFree) {
  auto list = MakeList(3);
  Item item(9);
  EXPECT_EQ(list->InsertAt(&item, 4), ORVZ_LIST_INSERT_RANGE);
  EXPECT_TRUE(item.IsFree());
  auto appended = std::make_unique<Item>(3);
  EXPECT_EQ(list->InsertAt(appended.release(), 3), 0);
  auto first = std::make_unique<Item>(-5);
  EXPECT_EQ(list->InsertAt(first.release(), 0), 0);
  EXPECT_EQ(Values(*list), (std::vector<int>{-5, 0, 1, 2, 3}));
}

// Every member takes the list lock and gives it back: the lock ends free and marked as released
// (a lock never taken still shows the construction mark).
class OrvZListMTLockTest : public ::testing::TestWithParam<std::function<void(OrvZListMT&)>> {};

TEST_P(OrvZListMTLockTest, MemberTakesAndReleasesTheListLock) {
  auto list = MakeList(0);
  list->OrvZList::AddTail(new Item(0));  // unlocked, so the lock is still new
  list->OrvZList::AddTail(new Item(1));
  ASSERT_EQ(list->m_listLock.GetHolderLine(), OrvZSemaphoreX::GUARD_NEW);
  GetParam()(*list);
  EXPECT_EQ(list->m_listLock.m_lLockWord.load(), 0);
  EXPECT_EQ(list->m_listLock.GetHolderLine(), OrvZSemaphoreX::GUARD_UNLOCKED);
  EXPECT_EQ(list->m_cursorLock.m_lLockWord.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Members, OrvZListMTLockTest,
    ::testing::Values([](OrvZListMT& l) { l.GetCount(); }, [](OrvZListMT& l) { l.GetAt(1); },
                      [](OrvZListMT& l) { l.GetHead(); }, [](OrvZListMT& l) { l.InsertAt(new Item(2), 1); },
                      [](OrvZListMT& l) { delete l.RemoveAt(0); }, [](OrvZListMT& l) { l.AddHead(new Item(2)); },
                      [](OrvZListMT& l) { l.AddTail(new Item(2)); }, [](OrvZListMT& l) { delete l.RemoveHead(); },
                      [](OrvZListMT& l) { delete l.Remove(l.OrvZList::GetHead()); }));

TEST(OrvZListPtrMTTest, DestroyingTheListLeavesTheLinkedObjectsAlive) {
  Item first(1);
  Item second(2);
  orvtest::g_deletedItems = 0;
  {
    OrvZListPtrMT<Item> registry;
    registry.AddTail(&first);
    registry.AddTail(&second);
    EXPECT_EQ(registry.GetAt(1), &second);
    EXPECT_EQ(registry.GetAt(1)->value, 2);
    EXPECT_EQ(registry.GetAt(2), nullptr);
  }
  EXPECT_EQ(orvtest::g_deletedItems, 0);
  EXPECT_EQ(first.value, 1);
  EXPECT_EQ(second.value, 2);
}

TEST(OrvZListMTTest, RemoveMemberFindsAnElementByAddressOnly) {
  OrvZListMT list;
  OrvZListElement first;
  OrvZListElement second;
  list.AddTail(&first);
  list.AddTail(&second);
  EXPECT_EQ(list.RemoveMember(&first), &first);
  EXPECT_EQ(list.RemoveMember(&first), nullptr);
  EXPECT_EQ(list.RemoveMember(nullptr), nullptr);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.RemoveMember(&second), &second);
  EXPECT_EQ(list.GetCount(), 0);
}
