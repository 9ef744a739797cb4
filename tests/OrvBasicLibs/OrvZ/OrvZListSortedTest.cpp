#include "OrvBasicLibs/OrvZ/OrvZListSorted.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

int g_deleted = 0;

// Something an element carries in front of its links, so the list has to find the element object
// from its node rather than take the node's address for it.
struct Payload {
  virtual ~Payload() = default;
  int64_t padding[3] = {};
};

// Keyed by an unsigned 64-bit value; `tag` tells apart elements with equal keys.
struct KeyElement : Payload, OrvZListElement {
  KeyElement(uint64_t k, int t = 0) : key(k), tag(t) {}
  ~KeyElement() override { ++g_deleted; }
  uint64_t GetSortKey() const { return key; }
  uint64_t key;
  int tag;
};

using UnsignedList = OrvZListSorted<OrvZList, KeyElement, uint64_t>;
using SignedList = OrvZListSorted<OrvZList, KeyElement, int64_t>;

// A range of numbers that is its own key: it is before a key range that starts beyond its end, and
// it matches any key range that it overlaps.
struct Range : OrvZListElement {
  Range(int l, int h) : low(l), high(h) {}
  bool IsBefore(const Range& key) const { return high < key.low; }
  bool Matches(const Range& key) const { return low <= key.high && key.low <= high; }
  int low;
  int high;
};

using RangeList = OrvZListSorted<OrvZList, Range, Range>;

// Elements along the links (not through the cached position), checked against the count.
template <class List, class Read>
auto Walk(List& list, Read read) {
  std::vector<decltype(read(static_cast<decltype(list.GetAt(0))>(nullptr)))> values;
  for (OrvZListElement* e = list.m_sentinel.m_pNext; e != &list.m_sentinel; e = e->m_pNext) {
    EXPECT_EQ(e->m_pList, static_cast<OrvZList*>(&list));
    EXPECT_EQ(e->m_pNext->m_pPrev, e);
    values.push_back(read(static_cast<decltype(list.GetAt(0))>(e)));
  }
  EXPECT_EQ(static_cast<int>(values.size()), list.GetCount());
  return values;
}

std::vector<uint64_t> Keys(UnsignedList& list) {
  return Walk(list, [](KeyElement* e) { return e->key; });
}

struct SearchCase {
  uint64_t key;
  int32_t search;  // the insert position
  int32_t find;    // -1: not found
};

class OrvZListSortedSearchTest : public ::testing::TestWithParam<SearchCase> {
 protected:
  void SetUp() override {
    m_list.m_bDeleteOnDestroy = true;
    for (uint64_t k : {30u, 10u, 20u}) m_list.Add(new KeyElement(k));
  }
  UnsignedList m_list;
};

}  // namespace

TEST_P(OrvZListSortedSearchTest, SearchGivesTheInsertPositionAndFindTheMatch) {
  const SearchCase c = GetParam();
  ASSERT_EQ(Keys(m_list), (std::vector<uint64_t>{10, 20, 30}));
  EXPECT_EQ(m_list.Search(m_list.GetCount(), c.key), c.search);
  EXPECT_EQ(m_list.Find(c.key), c.find);
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZListSortedSearchTest,
                         ::testing::Values(SearchCase{5, 0, -1},     // before every key
                                           SearchCase{10, 0, 0},     // equal to the first
                                           SearchCase{15, 1, -1},    // between
                                           SearchCase{20, 1, 1},     // equal, in the middle
                                           SearchCase{25, 2, -1},    // between, later
                                           SearchCase{30, 2, 2},     // equal to the last
                                           SearchCase{31, 3, -1}));  // after every key

TEST(OrvZListSortedTest, EmptyListAndShortCounts) {
  UnsignedList list;
  list.m_bDeleteOnDestroy = true;
  EXPECT_EQ(list.Search(0, 7), 0);
  EXPECT_EQ(list.Search(5, 7), 0);  // nothing to probe
  EXPECT_EQ(list.Find(7), -1);
  EXPECT_EQ(list.GetAt(0), nullptr);
  for (uint64_t k : {10u, 20u, 30u, 40u}) list.Add(new KeyElement(k));
  EXPECT_EQ(list.Search(2, 35), 2);  // only the first two are searched
  EXPECT_EQ(list.Search(9, 45), 4);  // a count beyond the list is the list's count
  EXPECT_EQ(list.GetAt(4), nullptr);
  EXPECT_EQ(list.GetAt(-1), nullptr);
}

TEST(OrvZListSortedTest, AmongEqualKeysTheNewestComesFirst) {
  UnsignedList list;
  list.m_bDeleteOnDestroy = true;
  list.Add(new KeyElement(20, 1));
  list.Add(new KeyElement(10, 2));
  list.Add(new KeyElement(30, 3));
  list.Add(new KeyElement(20, 4));
  list.Add(new KeyElement(20, 5));
  EXPECT_EQ(Walk(list, [](KeyElement* e) { return e->tag; }), (std::vector<int>{2, 5, 4, 1, 3}));
  EXPECT_EQ(list.Find(20), 1);
  EXPECT_EQ(list.GetAt(1)->tag, 5);
}

TEST(OrvZListSortedTest, GetAtFindsTheElementBehindItsLinks) {
  UnsignedList list;
  list.m_bDeleteOnDestroy = true;
  auto* element = new KeyElement(3, 7);
  list.Add(element);
  list.Add(new KeyElement(1));
  EXPECT_EQ(list.GetAt(1), element);
  EXPECT_NE(static_cast<void*>(list.GetAt(1)), static_cast<void*>(list.OrvZList::GetAt(1)));
}

TEST(OrvZListSortedTest, TheKeyTypeDecidesTheOrderOfTheTopBit) {
  const uint64_t top = 0x8000000000000001ull;
  UnsignedList unsignedList;
  SignedList signedList;
  unsignedList.m_bDeleteOnDestroy = true;
  signedList.m_bDeleteOnDestroy = true;
  for (uint64_t k : {uint64_t{5}, top, uint64_t{1}}) {
    unsignedList.Add(new KeyElement(k));
    signedList.Add(new KeyElement(k));
  }
  EXPECT_EQ(Keys(unsignedList), (std::vector<uint64_t>{1, 5, top}));
  EXPECT_EQ(Walk(signedList, [](KeyElement* e) { return e->key; }), (std::vector<uint64_t>{top, 1, 5}));
  EXPECT_EQ(signedList.Find(static_cast<int64_t>(top)), 0);
  EXPECT_EQ(unsignedList.Find(top), 2);
}

TEST(OrvZListSortedTest, AnElementThatIsItsOwnKeyUsesItsOwnComparisons) {
  RangeList list;
  list.m_bDeleteOnDestroy = true;
  list.Add(new Range(20, 25));
  list.Add(new Range(1, 3));
  list.Add(new Range(10, 12));
  EXPECT_EQ(Walk(list, [](Range* r) { return r->low; }), (std::vector<int>{1, 10, 20}));
  EXPECT_EQ(list.Find(Range(11, 15)), 1);   // overlaps 10-12
  EXPECT_EQ(list.Find(Range(4, 9)), -1);    // in the gap
  EXPECT_EQ(list.Find(Range(26, 30)), -1);  // beyond the last
  EXPECT_EQ(list.Search(list.GetCount(), Range(13, 14)), 2);
}

TEST(OrvZListSortedTest, AddKeepsTheCachedPositionConsistent) {
  UnsignedList list;
  list.m_bDeleteOnDestroy = true;
  for (uint64_t k : {50u, 10u, 40u, 20u, 30u, 45u, 5u, 35u, 25u, 15u}) {
    list.Add(new KeyElement(k));
    const int32_t cached = list.GetCachedIndex();
    if (cached < 0) continue;
    // The cached element is the one that stands at the cached index along the links.
    OrvZListElement* e = list.m_sentinel.m_pNext;
    for (int32_t i = 0; i < cached; ++i) e = e->m_pNext;
    EXPECT_EQ(list.m_pCached, e) << "after adding " << k;
  }
  EXPECT_EQ(Keys(list), (std::vector<uint64_t>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50}));
  for (int32_t i = 0; i < list.GetCount(); ++i) EXPECT_EQ(list.GetAt(i)->key, Keys(list)[i]);
}

TEST(OrvZListSortedTest, DestructionDeletesElementsOnlyWithTheFlag) {
  g_deleted = 0;
  std::vector<KeyElement*> kept;
  {
    UnsignedList list;
    for (uint64_t k : {3u, 1u, 2u}) {
      kept.push_back(new KeyElement(k));
      list.Add(kept.back());
    }
  }
  EXPECT_EQ(g_deleted, 0);
  for (KeyElement* e : kept) delete e;  // their list is gone; deleting does not unlink
  g_deleted = 0;
  {
    UnsignedList list;
    list.m_bDeleteOnDestroy = true;
    for (uint64_t k : {3u, 1u, 2u, 2u}) list.Add(new KeyElement(k));
  }
  EXPECT_EQ(g_deleted, 4);
}

TEST(OrvZListSortedTest, TheLastContainerDeletesTheSharedList) {
  g_deleted = 0;
  auto* list = new UnsignedList;
  list->m_bDeleteOnDestroy = true;
  list->Add(new KeyElement(1));
  list->Add(new KeyElement(2));
  {
    OrvZObjContainer<UnsignedList> owner;
    owner.SetContents(list, 0);
    OrvZObjContainer<UnsignedList> second(owner);
    EXPECT_EQ(list->GetRefCount(), 2);
  }
  EXPECT_EQ(g_deleted, 2);  // the list went with its elements
}
