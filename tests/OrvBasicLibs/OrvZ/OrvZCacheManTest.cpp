#include "OrvBasicLibs/OrvZ/OrvZCacheMan.h"

#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZObjAccessor.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "tests/OrvBasicLibs/OrvZ/CacheManTestObjects.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A computed object that counts the live instances of its class.
class Table : public OrvZObjContents {
 public:
  Table() { ++Live(); }
  ~Table() override { --Live(); }
  static int& Live() {
    static int live = 0;
    return live;
  }
  int32_t m_lValue = 0;
};

// An object that comes from the library heap, so that its allocation can be made to fail.
class HeapTable : public Table {
 public:
  static void* operator new(size_t bytes) noexcept { return platform::HeapAllocate(bytes); }
  static void operator delete(void* block) noexcept { platform::HeapFree(block); }
};

using Cache = OrvZCacheMan<Table>;
using Container = OrvZObjContainer<Table>;

using orvz_test::Key;

Container Holding(int32_t value) { return orvz_test::Holding<Table>(value); }

Table* ObjectOf(const Container& container) { return orvz_test::ObjectOf(container); }

// The keys from the top, as numbers fed to Key().
std::vector<uint32_t> Order(Cache& cache) {
  std::vector<uint32_t> order;
  for (int32_t i = 0; i < cache.GetCount(); ++i) {
    OrvZCacheManKey key;
    EXPECT_EQ(cache.GetAt(nullptr, i, &key, nullptr), 0);
    uint32_t n = 0;
    while (!(key == Key(n)) && n < 1000) ++n;
    order.push_back(n);
  }
  return order;
}

// A cache filled with the keys 1 .. count, each holding an object of the same value; key `count`
// on top.
void Fill(Cache& cache, uint32_t count) {
  for (uint32_t n = 1; n <= count; ++n) ASSERT_EQ(cache.Add(Key(n), Holding(static_cast<int32_t>(n))), 0);
}

class OrvZCacheManTest : public ::testing::Test {
 protected:
  void SetUp() override { m_liveBefore = Table::Live(); }
  void TearDown() override { EXPECT_EQ(Table::Live(), m_liveBefore) << "objects leaked or deleted twice"; }

  orvtest::FakeClock m_clock{5000};
  int m_liveBefore = 0;
};

}  // namespace

TEST_F(OrvZCacheManTest, AddEntersAtTheTopAndOnlyLookupsThatAskMoveAnEntry) {
  Cache cache;
  Fill(cache, 3);
  EXPECT_EQ(Order(cache), (std::vector<uint32_t>{3, 2, 1}));
  uint64_t stamped = 0;
  ASSERT_EQ(cache.GetAt(nullptr, 2, nullptr, &stamped), 0);
  EXPECT_EQ(stamped, OrvZBase::GetTickCount());

  m_clock.Advance(100);
  Container found;
  int32_t index = -1;
  EXPECT_EQ(cache.SearchKey(Key(1), &found, false, &index), 0);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(ObjectOf(found)->m_lValue, 1);
  uint64_t lastUse = 0;
  ASSERT_EQ(cache.GetAt(nullptr, 2, nullptr, &lastUse), 0);
  EXPECT_EQ(lastUse, stamped);
  EXPECT_EQ(Order(cache), (std::vector<uint32_t>{3, 2, 1}));

  EXPECT_EQ(cache.SearchKey(Key(1), nullptr, true, &index), 0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(Order(cache), (std::vector<uint32_t>{1, 3, 2}));
  ASSERT_EQ(cache.GetAt(nullptr, 0, nullptr, &lastUse), 0);
  EXPECT_EQ(lastUse, stamped + 100);

  // The top entry is stamped again but stays where it is.
  m_clock.Advance(50);
  Container viaNoWait;
  EXPECT_EQ(cache.SearchNoWait(Key(1), &viaNoWait, nullptr, true, &index), 0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(Order(cache), (std::vector<uint32_t>{1, 3, 2}));
  ASSERT_EQ(cache.GetAt(nullptr, 0, nullptr, &lastUse), 0);
  EXPECT_EQ(lastUse, stamped + 150);

  EXPECT_EQ(cache.SearchKey(Key(9), &found, true, &index), -1);
  EXPECT_EQ(ObjectOf(found)->m_lValue, 1);  // a miss leaves the container alone
}

TEST_F(OrvZCacheManTest, AddReplacesTheEntryUnderAnEqualKey) {
  Cache cache;
  Fill(cache, 2);
  Container first;
  ASSERT_EQ(cache.SearchKey(Key(1), &first, false, nullptr), 0);

  ASSERT_EQ(cache.Add(Key(1), Holding(100)), 0);
  EXPECT_EQ(cache.GetCount(), 2);
  EXPECT_EQ(Order(cache), (std::vector<uint32_t>{1, 2}));
  Container found;
  ASSERT_EQ(cache.SearchKey(Key(1), &found, false, nullptr), 0);
  EXPECT_EQ(ObjectOf(found)->m_lValue, 100);
  // The replaced object lives on for the holder that still has it.
  EXPECT_EQ(ObjectOf(first)->m_lValue, 1);
  EXPECT_EQ(ObjectOf(first)->GetRefCount(), 1);
}

TEST_F(OrvZCacheManTest, AddIntoAFullCacheDeletesTheLeastRecentlyUsed) {
  Cache cache;
  ASSERT_EQ(cache.SetMaxCount(3), 0);
  Fill(cache, 3);
  ASSERT_EQ(cache.SearchKey(Key(1), nullptr, true, nullptr), 0);  // 2 is now the bottom
  const int live = Table::Live();
  ASSERT_EQ(cache.Add(Key(4), Holding(4)), 0);
  EXPECT_EQ(Order(cache), (std::vector<uint32_t>{4, 1, 3}));
  EXPECT_EQ(Table::Live(), live);  // one new object, the bottom one deleted
}

TEST_F(OrvZCacheManTest, SetMaxCountTrimsFromTheBottomAndRefusesLimitsBelowOne) {
  Cache cache;
  Fill(cache, 5);
  EXPECT_EQ(cache.SetMaxCount(0), -1);
  EXPECT_EQ(cache.SetMaxCount(-3), -1);
  EXPECT_EQ(cache.GetCount(), 5);
  EXPECT_EQ(cache.m_lMaxCount, 0x7FFFFFFF);

  EXPECT_EQ(cache.SetMaxCount(1), 0);
  EXPECT_EQ(Order(cache), (std::vector<uint32_t>{5}));
  EXPECT_EQ(Table::Live(), m_liveBefore + 1);
}

TEST_F(OrvZCacheManTest, EmptyCacheAndOutOfRangeRequestsAnswerMinusOne) {
  Cache cache;
  EXPECT_EQ(cache.DelBottomNoWait(), -1);
  EXPECT_EQ(cache.DelBottom(false), -1);
  EXPECT_EQ(cache.DelNoWait(Key(1)), -1);
  EXPECT_EQ(cache.ChangeKey(Key(1), Key(2)), -1);
  Fill(cache, 2);
  Container container;
  EXPECT_EQ(cache.GetAt(&container, 2, nullptr, nullptr), -1);
  EXPECT_EQ(cache.GetAt(&container, -1, nullptr, nullptr), -1);
  EXPECT_EQ(container.m_pContents.load(), nullptr);
  EXPECT_EQ(cache.DelNoWait(Key(3)), -1);
  EXPECT_EQ(cache.DelNoWait(Key(1)), 0);
  EXPECT_EQ(cache.DelBottomNoWait(), 0);
  EXPECT_EQ(cache.GetCount(), 0);
}

TEST_F(OrvZCacheManTest, ChangeKeyMayDuplicateAKeyAndLookupsThenFindTheUpperEntry) {
  Cache cache;
  Fill(cache, 2);
  ASSERT_EQ(cache.ChangeKey(Key(1), Key(2)), 0);
  EXPECT_EQ(cache.GetCount(), 2);
  EXPECT_EQ(Order(cache), (std::vector<uint32_t>{2, 2}));
  Container found;
  int32_t index = -1;
  ASSERT_EQ(cache.SearchKey(Key(2), &found, false, &index), 0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(ObjectOf(found)->m_lValue, 2);
}

TEST_F(OrvZCacheManTest, DeletingAnEntryKeepsTheObjectForItsOtherHolders) {
  Cache cache;
  Fill(cache, 1);
  Container kept;
  ASSERT_EQ(cache.SearchKey(Key(1), &kept, false, nullptr), 0);
  ASSERT_EQ(cache.DelNoWait(Key(1)), 0);
  EXPECT_EQ(cache.GetCount(), 0);
  EXPECT_EQ(ObjectOf(kept)->m_lValue, 1);
  EXPECT_EQ(Table::Live(), m_liveBefore + 1);
  kept.SetContents(nullptr, 0);
  EXPECT_EQ(Table::Live(), m_liveBefore);
}

TEST_F(OrvZCacheManTest, TheCallersOwnLockDoesNotMakeAnEntryBusy) {
  Cache cache;
  Fill(cache, 2);
  Container mine;
  ASSERT_EQ(cache.SearchKey(Key(1), &mine, false, nullptr), 0);
  OrvZObjAccessor held = mine.Access(false);
  ASSERT_NE(held.GetContents(), nullptr);
  Container again;
  OrvZObjAccessor second;
  EXPECT_EQ(cache.SearchNoWait(Key(1), &again, &second, false, nullptr), 0);
  EXPECT_EQ(second.GetContents(), held.GetContents());
  second.Reset();
  EXPECT_EQ(cache.DelBottomNoWait(), 0);
  EXPECT_EQ(cache.GetCount(), 1);
}

TEST_F(OrvZCacheManTest, SearchLocksTheCallersContainerOrTheEntrysOwn) {
  Cache cache;
  Fill(cache, 1);
  Container mine;
  OrvZObjAccessor accessor;
  ASSERT_EQ(cache.Search(Key(1), &mine, &accessor, false, false, nullptr), 0);
  EXPECT_EQ(accessor.m_pContainer, &mine);
  EXPECT_EQ(accessor.Get<Table>(), ObjectOf(mine));

  OrvZObjAccessor entrys;
  ASSERT_EQ(cache.Search(Key(1), nullptr, &entrys, false, false, nullptr), 0);
  EXPECT_NE(entrys.m_pContainer, nullptr);
  EXPECT_NE(entrys.m_pContainer, &mine);
  EXPECT_EQ(entrys.Get<Table>(), ObjectOf(mine));
}

TEST_F(OrvZCacheManTest, SearchWithoutAnyOutputIsRefusedInsteadOfWaitingForEver) {
  Cache cache;
  Fill(cache, 1);
  // Waiting without an output would poll until the entry is gone; the call answers at once.
  EXPECT_EQ(cache.Search(Key(1), nullptr, nullptr, false, true, nullptr), -1);
  // With noWait it is a plain lookup.
  int32_t index = -1;
  EXPECT_EQ(cache.Search(Key(1), nullptr, nullptr, true, true, &index), 0);
  EXPECT_EQ(index, 0);
}

TEST_F(OrvZCacheManTest, SearchContentsFindsTheEntryOfAnObject) {
  Cache cache;
  Fill(cache, 3);
  Container two;
  ASSERT_EQ(cache.SearchKey(Key(2), &two, false, nullptr), 0);
  OrvZObjAccessor accessor = two.Access(false);
  OrvZCacheManKey key;
  int32_t index = -1;
  ASSERT_EQ(cache.SearchContents(accessor, &index, &key, true), 0);
  EXPECT_TRUE(key == Key(2));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(Order(cache), (std::vector<uint32_t>{2, 3, 1}));

  Container other = Holding(9);
  OrvZObjAccessor stranger = other.Access(false);
  EXPECT_EQ(cache.SearchContents(stranger, &index, &key, false), -1);
}

TEST_F(OrvZCacheManTest, AddRefusesAContainerWithoutAnObject) {
  Cache cache;
  EXPECT_EQ(cache.Add(Key(1), Container()), -1);
  EXPECT_EQ(cache.GetCount(), 0);
}

TEST_F(OrvZCacheManTest, AddAnswersMinusOneWhenTheEntryCannotBeAllocated) {
  Cache cache;
  Fill(cache, 2);
  Container replacement = Holding(7);
  {
    orvtest::FailingAllocator failing(1);
    EXPECT_EQ(cache.Add(Key(1), replacement), -1);
    EXPECT_EQ(failing.Refused(), 1);
  }
  // The old entry under the key is gone all the same; the rest is unchanged.
  EXPECT_EQ(Order(cache), (std::vector<uint32_t>{2}));
  EXPECT_EQ(ObjectOf(replacement)->GetRefCount(), 1);
}

TEST_F(OrvZCacheManTest, SearchOrAddCreatesLockedThenFinds) {
  Cache cache;
  Container created;
  OrvZObjAccessor accessor;
  ASSERT_EQ(cache.SearchOrAdd(Key(1), created, &accessor, false, true), ORVZ_CACHEMAN_CREATED);
  ASSERT_NE(ObjectOf(created), nullptr);
  EXPECT_EQ(accessor.Get<Table>(), ObjectOf(created));
  EXPECT_EQ(ObjectOf(created)->m_lock.GetRecursionCount(), 1);
  EXPECT_EQ(ObjectOf(created)->m_ulObjSize, sizeof(Table));
  EXPECT_EQ(cache.GetCount(), 1);
  accessor.Get<Table>()->m_lValue = 42;
  accessor.Reset();

  Container found;
  OrvZObjAccessor second;
  ASSERT_EQ(cache.SearchOrAdd(Key(1), found, &second, false, true), 0);
  EXPECT_EQ(ObjectOf(found), ObjectOf(created));
  EXPECT_EQ(second.Get<Table>()->m_lValue, 42);
  EXPECT_EQ(Table::Live(), m_liveBefore + 1);
}

TEST_F(OrvZCacheManTest, SearchOrAddFailsWhenTheObjectCannotBeAllocated) {
  OrvZCacheMan<HeapTable> cache;
  OrvZObjContainer<HeapTable> container;
  OrvZObjAccessor accessor;
  orvtest::FailingAllocator failing(1);
  EXPECT_EQ(cache.SearchOrAdd(Key(1), container, &accessor, false, true), -1);
  EXPECT_EQ(container.m_pContents.load(), nullptr);
  EXPECT_EQ(accessor.GetContents(), nullptr);
  EXPECT_EQ(cache.GetCount(), 0);
}

TEST_F(OrvZCacheManTest, SearchOrAddThatCannotEnterTheObjectLeavesItUnlockedWithTheCaller) {
  Cache cache;
  Container container;
  OrvZObjAccessor accessor;
  {
    orvtest::FailingAllocator failing(1);  // the entry; the object comes from the global heap
    EXPECT_EQ(cache.SearchOrAdd(Key(1), container, &accessor, false, true), -1);
  }
  EXPECT_EQ(cache.GetCount(), 0);
  ASSERT_NE(ObjectOf(container), nullptr);
  EXPECT_EQ(accessor.GetContents(), nullptr);
  EXPECT_EQ(ObjectOf(container)->m_lock.GetRecursionCount(), 0);
}

TEST_F(OrvZCacheManTest, AssignmentCopiesLimitOrderKeysAndUseTimesSharingTheObjects) {
  Cache source;
  Fill(source, 3);
  m_clock.Advance(10);
  ASSERT_EQ(source.SearchKey(Key(1), nullptr, true, nullptr), 0);
  ASSERT_EQ(source.SetMaxCount(7), 0);
  Cache target;
  ASSERT_EQ(target.Add(Key(50), Holding(50)), 0);

  target = source;
  EXPECT_EQ(target.m_lMaxCount, 7);
  EXPECT_EQ(Order(target), (std::vector<uint32_t>{1, 3, 2}));
  for (int32_t i = 0; i < 3; ++i) {
    Container a;
    Container b;
    uint64_t useA = 0;
    uint64_t useB = 0;
    ASSERT_EQ(source.GetAt(&a, i, nullptr, &useA), 0);
    ASSERT_EQ(target.GetAt(&b, i, nullptr, &useB), 0);
    EXPECT_EQ(ObjectOf(a), ObjectOf(b)) << i;
    EXPECT_EQ(useA, useB) << i;
  }
  EXPECT_EQ(Table::Live(), m_liveBefore + 3);  // the target's own object is gone

  const Cache& same = target;
  target = same;
  EXPECT_EQ(target.GetCount(), 3);
}

TEST_F(OrvZCacheManTest, DestructionDeletesEveryEntry) {
  {
    Cache cache;
    Fill(cache, 4);
    EXPECT_EQ(Table::Live(), m_liveBefore + 4);
  }
  EXPECT_EQ(Table::Live(), m_liveBefore);
}
