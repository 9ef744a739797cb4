#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"
#include "OrvBasicLibs/OrvZ/OrvZListTemplateEx.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "platform/Memory.h"
#include "tests/OrvBasicLibs/OrvZ/ListTestItems.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <type_traits>
#include <vector>

namespace {

// A value that counts its live copies, the equality tests made on it and the order in which copies
// are destroyed. Equality looks at `value` only, so a list comparison that used anything but T's
// own equality (the bytes, say) would tell `tag` apart.
struct Tracked {
  static inline int live = 0;
  static inline int equalityTests = 0;
  static inline std::vector<int> destroyed;

  explicit Tracked(int v = 0, int t = 0) : value(v), tag(t) { ++live; }
  Tracked(const Tracked& other) : value(other.value), tag(other.tag) { ++live; }
  Tracked& operator=(const Tracked&) = default;
  ~Tracked() {
    --live;
    destroyed.push_back(value);
  }
  bool operator==(const Tracked& other) const {
    ++equalityTests;
    return value == other.value;
  }

  int value;
  int tag;
};

// Reads a typed list along its links (not through the cached position), checking the backward
// links and the count on the way.
template <class List>
std::vector<int> Contents(List& list) {
  auto valueOf = [](OrvZListElement* e) {
    const auto* value = static_cast<decltype(list.GetElementAt(0))>(e)->GetData();
    if constexpr (requires { value->value; }) {
      return value->value;
    } else {
      return *value;
    }
  };
  std::vector<int> forward;
  for (OrvZListElement* e = list.m_sentinel.m_pNext; e != &list.m_sentinel; e = e->m_pNext) {
    EXPECT_EQ(e->m_pList, &list);
    forward.push_back(valueOf(e));
  }
  std::vector<int> backward;
  for (OrvZListElement* e = list.m_sentinel.m_pPrev; e != &list.m_sentinel; e = e->m_pPrev) {
    backward.insert(backward.begin(), valueOf(e));
  }
  EXPECT_EQ(forward, backward);
  EXPECT_EQ(static_cast<int>(forward.size()), list.GetCount());
  return forward;
}

template <class List>
void Fill(List& list, const std::vector<int>& values) {
  for (int v : values) list.AddTail(typename std::remove_pointer_t<decltype(list.GetAt(0))>(v));
}

using IntList = OrvZListTemplate<int>;

IntList MakeInts(const std::vector<int>& values) {
  IntList list;
  Fill(list, values);
  return list;
}

// Serves every allocation from the C heap except the `refused`-th (counting from 1).
class RefuseNth : public platform::Allocator {
 public:
  explicit RefuseNth(int refused) : m_refused(refused), m_previous(platform::SetAllocator(this)) {}
  ~RefuseNth() override { platform::SetAllocator(m_previous); }
  void* Allocate(size_t bytes) override { return ++m_calls == m_refused ? nullptr : std::malloc(bytes); }
  void Free(void* block) override { std::free(block); }

 private:
  int m_calls = 0;
  int m_refused;
  platform::Allocator* m_previous;
};

// Behaviour that both element kinds share.
template <class List>
class OrvZListTemplateKindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Tracked::live = 0;
    Tracked::equalityTests = 0;
    Tracked::destroyed.clear();
  }
};

using Kinds = ::testing::Types<OrvZListTemplate<Tracked>, OrvZListTemplateEx<Tracked>>;
TYPED_TEST_SUITE(OrvZListTemplateKindTest, Kinds);

}  // namespace

TYPED_TEST(OrvZListTemplateKindTest, AddTailCopiesTheValueAndReturnsTheCount) {
  TypeParam list;
  Tracked first(7);
  EXPECT_EQ(list.AddTail(first), 1);
  EXPECT_NE(list.GetAt(0), &first);
  EXPECT_EQ(list.GetAt(0)->value, 7);
  first.value = 8;  // the list keeps its own copy
  EXPECT_EQ(list.GetAt(0)->value, 7);
  for (int v : {1, 2, 3}) list.AddTail(Tracked(v));
  EXPECT_EQ(list.AddTail(Tracked(4)), 5);
  EXPECT_EQ(list.GetAt(4), list.GetElementAt(4)->GetData());
  EXPECT_EQ(list.GetAt(4)->value, 4);
  EXPECT_EQ(list.GetValueAt(3).value, 3);

  EXPECT_EQ(list.GetAt(-1), nullptr);
  EXPECT_EQ(list.GetAt(5), nullptr);
  EXPECT_EQ(list.GetElementAt(5), nullptr);
  EXPECT_EQ(list.GetValueAt(5).value, 0);  // no element: a value-initialised copy
  EXPECT_EQ(Contents(list), (std::vector<int>{7, 1, 2, 3, 4}));
}

TYPED_TEST(OrvZListTemplateKindTest, DestructionDeletesEveryElementWithoutTheFlag) {
  {
    TypeParam list;
    Fill(list, {1, 2, 3, 4, 5, 6});
    ASSERT_FALSE(list.m_bDeleteOnDestroy);
    list.GetAt(3);
    EXPECT_EQ(Tracked::live, 6);
    Tracked::destroyed.clear();
  }
  EXPECT_EQ(Tracked::live, 0);
  EXPECT_EQ(Tracked::destroyed, (std::vector<int>{1, 2, 3, 4, 5, 6}));  // from the head
}

TYPED_TEST(OrvZListTemplateKindTest, AssignmentCopiesValuesAndLeavesTheSourceIntact) {
  TypeParam source;
  Fill(source, {1, 2, 3});
  TypeParam target;
  Fill(target, {9, 8, 7, 6, 5});
  auto compare = +[](const Tracked*, const Tracked*, void*) { return 0; };
  int userData = 0;
  target.m_pfnCompare = compare;
  target.m_pUserData = &userData;
  source.GetAt(1);  // the copy reads through the source's cached position wherever it is

  target = source;
  EXPECT_EQ(Contents(target), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Contents(source), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Tracked::live, 6);  // the five old values are gone, three copies were made
  for (int i = 0; i < 3; ++i) EXPECT_NE(target.GetAt(i), source.GetAt(i));
  target.GetAt(1)->value = 20;
  EXPECT_EQ(source.GetAt(1)->value, 2);
  EXPECT_EQ(target.m_pfnCompare, compare);  // assignment keeps the target's own settings
  EXPECT_EQ(target.m_pUserData, &userData);

  target = target;  // self-assignment keeps the values
  EXPECT_EQ(Contents(target), (std::vector<int>{1, 20, 3}));
}

TYPED_TEST(OrvZListTemplateKindTest, CopyConstructionCopiesValuesButNotTheCompareSettings) {
  TypeParam source;
  Fill(source, {4, 5});
  int userData = 0;
  source.m_pfnCompare = +[](const Tracked*, const Tracked*, void*) { return 1; };
  source.m_pUserData = &userData;
  source.m_bDescending = true;
  TypeParam copy(source);
  EXPECT_EQ(Contents(copy), (std::vector<int>{4, 5}));
  EXPECT_EQ(Contents(source), (std::vector<int>{4, 5}));
  EXPECT_NE(copy.GetAt(0), source.GetAt(0));
  EXPECT_EQ(copy.m_pfnCompare, nullptr);
  EXPECT_EQ(copy.m_pUserData, nullptr);
  EXPECT_FALSE(copy.m_bDescending);
}

TYPED_TEST(OrvZListTemplateKindTest, RemoveHeadDeletesTheFirstValue) {
  TypeParam list;
  Fill(list, {1, 2, 3});
  list.GetAt(2);
  EXPECT_EQ(list.RemoveHead(), 0);
  EXPECT_EQ(Tracked::live, 2);
  EXPECT_EQ(list.GetCachedIndex(), 1);
  EXPECT_EQ(list.GetAt(1)->value, 3);
  EXPECT_EQ(list.RemoveHead(), 0);
  EXPECT_EQ(list.RemoveHead(), 0);
  EXPECT_EQ(list.RemoveHead(), ORVZ_LIST_REMOVE_RANGE);
  EXPECT_EQ(Tracked::live, 0);
}

TYPED_TEST(OrvZListTemplateKindTest, RemoveAllDeletesFromTheTail) {
  TypeParam list;
  Fill(list, {1, 2, 3, 4});
  list.GetAt(1);
  Tracked::destroyed.clear();
  list.RemoveAll();
  EXPECT_EQ(Tracked::destroyed, (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCachedIndex(), -1);
  EXPECT_EQ(list.GetAt(0), nullptr);
  EXPECT_EQ(list.m_sentinel.m_pNext, &list.m_sentinel);
  EXPECT_EQ(list.AddTail(Tracked(5)), 1);  // the emptied list is usable again
}

TYPED_TEST(OrvZListTemplateKindTest, EqualityUsesTheValuesOwnEquality) {
  TypeParam a;
  TypeParam b;
  for (int v : {1, 2, 3}) {
    a.AddTail(Tracked(v, 100 + v));
    b.AddTail(Tracked(v, 200 + v));  // other tags: T's equality ignores them
  }
  EXPECT_TRUE(a == b);
  EXPECT_EQ(Tracked::equalityTests, 3);
  b.AddTail(Tracked(4));
  Tracked::equalityTests = 0;
  EXPECT_FALSE(a == b);
  EXPECT_EQ(Tracked::equalityTests, 0);  // different counts: no value is compared
}

TYPED_TEST(OrvZListTemplateKindTest, ShortageLeavesTheListUnchanged) {
  TypeParam list;
  Fill(list, {1, 2});
  {
    orvtest::FailingAllocator refuse(1);
    EXPECT_EQ(list.AddTail(Tracked(3)), 2);
  }
  {
    orvtest::FailingAllocator refuse(1);
    EXPECT_EQ(list.InsertAt(1, Tracked(3)), -1);
  }
  {
    orvtest::FailingAllocator refuse(1);
    TypeParam copy(list);  // values that cannot be copied are left out
    EXPECT_EQ(Contents(copy), (std::vector<int>{2}));
  }
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2}));
  EXPECT_EQ(Tracked::live, 2);
}

TEST(OrvZListTemplateExTest, AnElementWhoseValueCannotBeAllocatedIsNotAdded) {
  Tracked::live = 0;
  OrvZListTemplateEx<Tracked> list;
  {
    RefuseNth refuseValue(2);  // the node is served, its copy of the value is not
    EXPECT_EQ(list.AddTail(Tracked(1)), 0);
  }
  EXPECT_EQ(Tracked::live, 0);
  {
    orvtest::FailingAllocator refuse(1);
    OrvZListElementTemplateEx<Tracked> element(Tracked(5));
    EXPECT_EQ(element.GetData(), nullptr);
  }  // destroying it frees only the node
  EXPECT_EQ(Tracked::live, 0);
}

namespace {

struct InsertCase {
  int cached;  // -1: no cached position
  int index;
  int16_t result;
  int cachedAfter;
  int cachedValueAfter;  // the value at the cached position afterwards
};

class OrvZListTemplateInsertAtTest : public ::testing::TestWithParam<InsertCase> {};

}  // namespace

TEST_P(OrvZListTemplateInsertAtTest, InsertAtPlacesACopyAndShiftsTheCachedIndex) {
  const InsertCase c = GetParam();
  IntList list = MakeInts({0, 1, 2, 3, 4, 5});
  if (c.cached >= 0) list.GetAt(c.cached);
  ASSERT_EQ(list.GetCachedIndex(), c.cached);
  EXPECT_EQ(list.InsertAt(c.index, 50), c.result);
  std::vector<int> expected{0, 1, 2, 3, 4, 5};
  if (c.result == 0) expected.insert(expected.begin() + c.index, 50);
  EXPECT_EQ(Contents(list), expected);
  EXPECT_EQ(list.GetCachedIndex(), c.cachedAfter);
  if (c.cachedAfter >= 0) {
    EXPECT_EQ(*static_cast<OrvZListElementTemplate<int>*>(list.m_pCached)->GetData(), c.cachedValueAfter);
    EXPECT_EQ(*list.GetAt(c.cachedAfter), c.cachedValueAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZListTemplateInsertAtTest,
    ::testing::Values(InsertCase{2, 1, 0, 3, 2},   // before the cached element: it moves to 3
                      InsertCase{2, 0, 0, 3, 2},   // at the head
                      InsertCase{2, 2, 0, 1, 1},   // at the cached index: the predecessor is looked up
                      InsertCase{2, 3, 0, 2, 2},   // behind the cached element
                      InsertCase{2, 4, 0, 3, 3},   // two past the cache: it steps on first
                      InsertCase{-1, 6, 0, 5, 5},  // the count appends; the tail was looked up
                      InsertCase{2, 7, ORVZ_LIST_INSERT_RANGE, 2, 2},    // beyond the count: refused
                      InsertCase{-1, 7, ORVZ_LIST_INSERT_RANGE, -1, 0},  // the same without a cache
                      InsertCase{-1, -1, ORVZ_LIST_INSERT_RANGE, -1, 0}));

TEST(OrvZListTemplateTest, InsertAtOnAnEmptyListAndARefusedInsertFreesItsCopy) {
  Tracked::live = 0;
  OrvZListTemplate<Tracked> list;
  EXPECT_EQ(list.InsertAt(0, Tracked(1)), 0);
  EXPECT_EQ(list.InsertAt(2, Tracked(2)), ORVZ_LIST_INSERT_RANGE);
  EXPECT_EQ(Tracked::live, 1);
  EXPECT_EQ(Contents(list), (std::vector<int>{1}));
}

namespace {

struct SwapCase {
  int size;
  int cached;  // -1: no cached position
  int first;
  int second;
  std::vector<int> order;  // the original indexes of the elements afterwards
};

class OrvZListTemplateSwapTest : public ::testing::TestWithParam<SwapCase> {};

}  // namespace

TEST_P(OrvZListTemplateSwapTest, SwapRelinksTheElementsAndDropsTheCachedPosition) {
  const SwapCase c = GetParam();
  IntList list;
  for (int i = 0; i < c.size; ++i) list.AddTail(i);
  std::vector<OrvZListElementTemplate<int>*> elements;
  for (int i = 0; i < c.size; ++i) elements.push_back(list.GetElementAt(i));
  list.m_lCachedIndex = -1;  // so that the next lookup caches its index, the ends included
  if (c.cached >= 0) {
    list.GetAt(c.cached);
    ASSERT_EQ(list.GetCachedIndex(), c.cached);
  }

  list.Swap(c.first, c.second);
  EXPECT_EQ(list.GetCachedIndex(), -1);
  EXPECT_EQ(Contents(list), c.order);
  for (int i = 0; i < c.size; ++i) {
    EXPECT_EQ(list.GetElementAt(i), elements[c.order[i]]) << i;  // relinked, not copied
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZListTemplateSwapTest,
    ::testing::Values(SwapCase{5, -1, 1, 2, {0, 2, 1, 3, 4}},   // adjacent
                      SwapCase{5, 0, 2, 1, {0, 2, 1, 3, 4}},    // the other way round; both lookups step on
                      SwapCase{5, 3, 0, 1, {1, 0, 2, 3, 4}},    // at the head
                      SwapCase{5, 2, 4, 3, {0, 1, 2, 4, 3}},    // at the tail
                      SwapCase{5, 1, 1, 3, {0, 3, 2, 1, 4}},    // one element between
                      SwapCase{5, 4, 0, 4, {4, 1, 2, 3, 0}},    // head and tail
                      SwapCase{5, 2, 3, 1, {0, 3, 2, 1, 4}},    // one between, the other way round
                      SwapCase{2, -1, 0, 1, {1, 0}},            // the whole list
                      SwapCase{5, 2, 1, 1, {0, 1, 2, 3, 4}},    // the same index
                      SwapCase{5, 2, 1, 9, {0, 1, 2, 3, 4}},    // out of range
                      SwapCase{5, 2, 9, 1, {0, 1, 2, 3, 4}},    // the first out of range
                      SwapCase{5, -1, -1, 2, {0, 1, 2, 3, 4}},  // negative
                      SwapCase{0, -1, 0, 0, {}}));              // an empty list

namespace {

struct EqualityCase {
  std::vector<int> a;
  std::vector<int> b;
  bool equal;
};

class OrvZListTemplateEqualityTest : public ::testing::TestWithParam<EqualityCase> {};

}  // namespace

TEST_P(OrvZListTemplateEqualityTest, ListsAreEqualWhenTheirValuesAreEqualInOrder) {
  const EqualityCase c = GetParam();
  IntList a = MakeInts(c.a);
  IntList b = MakeInts(c.b);
  EXPECT_EQ(a == b, c.equal);
  EXPECT_EQ(b == a, c.equal);
  EXPECT_NE(a != b, c.equal);
  EXPECT_TRUE(a == a);
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZListTemplateEqualityTest,
                         ::testing::Values(EqualityCase{{1, 2, 3}, {1, 2, 3}, true},     // equal
                                           EqualityCase{{}, {}, true},                   // both empty
                                           EqualityCase{{1, 2}, {1, 2, 3}, false},       // different length
                                           EqualityCase{{1, 2, 3}, {1, 2, 4}, false},    // one value differs
                                           EqualityCase{{1, 2, 3}, {3, 2, 1}, false}));  // other order

namespace {

struct CompareCall {
  const int* first = nullptr;
  const int* second = nullptr;
  void* userData = nullptr;
  int calls = 0;
};

// Records its arguments in the CompareCall that the user data points to and answers the result
// stored beside it.
struct CompareProbe {
  CompareCall call;
  int result = 0;
};

int ProbeCompare(const int* first, const int* second, void* userData) {
  auto* probe = static_cast<CompareProbe*>(userData);
  probe->call = {first, second, userData, probe->call.calls + 1};
  return probe->result;
}

struct CompareCase {
  int result;
  bool descending;
  int32_t expected;
};

class OrvZListTemplateCompareTest : public ::testing::TestWithParam<CompareCase> {};

}  // namespace

TEST_P(OrvZListTemplateCompareTest, CompareAnswersThroughTheStoredFunction) {
  const CompareCase c = GetParam();
  IntList list = MakeInts({10, 20});
  CompareProbe probe;
  probe.result = c.result;
  list.m_pfnCompare = &ProbeCompare;
  list.m_pUserData = &probe;
  list.m_bDescending = c.descending;
  EXPECT_EQ(list.Compare(list.GetElementAt(1), list.GetElementAt(0)), c.expected);
  EXPECT_EQ(probe.call.calls, 1);
  EXPECT_EQ(probe.call.first, list.GetAt(1));  // data pointers, in the order given
  EXPECT_EQ(probe.call.second, list.GetAt(0));
  EXPECT_EQ(probe.call.userData, &probe);
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZListTemplateCompareTest,
                         ::testing::Values(CompareCase{-1, false, -1}, CompareCase{0, false, 0},
                                           CompareCase{1, false, 1}, CompareCase{-1, true, 2}, CompareCase{0, true, 1},
                                           CompareCase{1, true, 0},
                                           CompareCase{INT_MIN, true, INT_MAX},  // 1 - r would overflow
                                           CompareCase{INT_MAX, true, 1 - INT_MAX}));

TEST(OrvZListTemplateTest, CompareHandsMissingElementsAsNullAndAnswers0WithoutAFunction) {
  IntList list = MakeInts({10});
  EXPECT_EQ(list.Compare(list.GetElementAt(0), nullptr), 0);  // no function: no order
  CompareProbe probe;
  probe.result = -1;
  list.m_pfnCompare = &ProbeCompare;
  list.m_pUserData = &probe;
  EXPECT_EQ(list.Compare(nullptr, list.GetElementAt(0)), -1);
  EXPECT_EQ(probe.call.first, nullptr);
  EXPECT_EQ(probe.call.second, list.GetAt(0));
}

namespace {

struct Probe {
  int deletions = 0;
};

class Shared : public OrvZObjContents {
 public:
  explicit Shared(Probe* probe) : m_probe(probe) {}
  ~Shared() override { ++m_probe->deletions; }

 private:
  Probe* m_probe;
};

}  // namespace

TEST(OrvZListTemplateTest, HandlesInAListShareTheirObject) {
  Probe probe;
  {
    OrvZListTemplate<OrvZObjContainer<Shared>> list;
    {
      OrvZObjContainer<Shared> handle;
      handle.SetContents(new Shared(&probe), 0);
      list.AddTail(handle);
      list.AddTail(handle);
      EXPECT_EQ(handle.m_pContents.load()->GetRefCount(), 3);
    }
    EXPECT_EQ(list.GetAt(0)->m_pContents.load(), list.GetAt(1)->m_pContents.load());
    EXPECT_EQ(probe.deletions, 0);
  }
  EXPECT_EQ(probe.deletions, 1);  // the list's copies were the last references
}

TEST(OrvZListTemplateTest, AListOfBarePointersLeavesThePointedObjectsAlive) {
  Tracked::live = 0;
  Tracked a(1);
  Tracked b(2);
  {
    OrvZListTemplate<Tracked*> list;
    list.AddTail(&a);
    list.AddTail(&b);
    EXPECT_EQ(*list.GetAt(1), &b);
    EXPECT_EQ(list.GetValueAt(2), nullptr);
  }
  EXPECT_EQ(Tracked::live, 2);
}

TEST(OrvZListTemplateTest, AValueThatIsAListElementIsCopiedAsAFreeNode) {
  OrvZList other;
  orvtest::Item original(5);
  other.AddTail(&original);
  OrvZListTemplate<orvtest::Item> list;
  list.AddTail(original);
  list.AddTail(original);
  orvtest::Item* copy = list.GetAt(0);
  EXPECT_TRUE(copy->IsFree());  // not linked into the other list
  EXPECT_EQ(copy->value, 5);
  EXPECT_EQ(original.GetList(), &other);
  EXPECT_EQ(orvtest::Values(other), (std::vector<int>{5}));
  other.Remove(&original);
}

TEST(OrvZListTemplateTest, AListOfListsCopiesTheInnerLists) {
  OrvZListTemplate<IntList> outer;
  outer.AddTail(MakeInts({1, 2}));
  outer.AddTail(MakeInts({3}));
  OrvZListTemplate<IntList> copy;
  copy = outer;
  ASSERT_EQ(copy.GetCount(), 2);
  EXPECT_EQ(Contents(*copy.GetAt(0)), (std::vector<int>{1, 2}));
  *copy.GetAt(1)->GetAt(0) = 30;
  EXPECT_EQ(*outer.GetAt(1)->GetAt(0), 3);
  EXPECT_FALSE(copy == outer);
}
