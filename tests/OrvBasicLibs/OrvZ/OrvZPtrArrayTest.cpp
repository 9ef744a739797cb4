#include "OrvBasicLibs/OrvZ/OrvZArrayElement.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZPtrArray.h"
#include "OrvBasicLibs/OrvZ/OrvZPtrArrayEx.h"
#include "OrvBasicLibs/OrvZ/OrvZPtrArrayTemplate.h"

#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Objects whose deletions are counted; equal when their values are.
struct Obj {
  explicit Obj(int v) : value(v) {}
  Obj(const Obj& other) : value(other.value) { ++copies; }
  ~Obj() { ++deleted; }
  bool operator==(const Obj& other) const { return value == other.value; }

  int value;
  inline static int deleted = 0;
  inline static int copies = 0;
};

// Ascending by value; null pointers first.
int ByValue(Obj* a, Obj* b, void* userData) {
  if (userData != nullptr) ++*static_cast<int*>(userData);
  if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
  return a->value - b->value;
}

using Array = OrvZPtrArrayEx<Obj>;
using Owning = OrvZPtrArrayTemplate<Obj>;

// An array that records its hooks.
class HookedArray : public Array {
 public:
  void OnAdd(Obj* p) override { added.push_back(p); }
  void OnRemove(Obj* p) override { removed.push_back(p); }
  std::vector<Obj*> added;
  std::vector<Obj*> removed;
};

class OrvZPtrArrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Obj::deleted = 0;
    Obj::copies = 0;
  }
  // Objects kept alive by the fixture for the non-owning arrays.
  Obj* Make(int value) {
    m_objects.push_back(std::make_unique<Obj>(value));
    return m_objects.back().get();
  }
  template <class A>
  void Fill(A& array, const std::vector<int>& values) {
    for (int v : values) array.Add(Make(v));
  }
  template <class A>
  static std::vector<Obj*> Pointers(const A& array) {
    std::vector<Obj*> out;
    for (int i = 0; i < array.GetCount(); ++i)
      out.push_back(static_cast<OrvZArrayElement<Obj>*>(array.GetAt(i))->m_pData);
    return out;
  }
  template <class A>
  static std::vector<int> Values(const A& array) {
    std::vector<int> out;
    for (Obj* p : Pointers(array)) out.push_back(p != nullptr ? p->value : -1);
    return out;
  }

  std::vector<std::unique_ptr<Obj>> m_objects;
};

// A progress that asks to stop from its n-th cancel question on.
class StopAfter : public OrvZProgress {
 public:
  explicit StopAfter(int n) : m_left(n) {}
  bool IsCancel() override { return m_left <= 0 || --m_left == 0; }

 private:
  int m_left;
};

}  // namespace

TEST_F(OrvZPtrArrayTest, AddAnswersTheIndexAndKeepsNullLikeAnyValue) {
  Array array;
  EXPECT_EQ(array.GetCount(), 0);
  EXPECT_EQ(array.Add(Make(1)), 0);
  EXPECT_EQ(array.Add(nullptr), 1);
  EXPECT_EQ(array.Add(Make(3)), 2);
  EXPECT_EQ(array.GetCount(), 3);
  EXPECT_EQ(Values(array), (std::vector<int>{1, -1, 3}));
  EXPECT_EQ(array.GetPtr(array, 2)->value, 3);
}

TEST_F(OrvZPtrArrayTest, AddWithoutMemoryForTheNodeAnswersMinusOne) {
  HookedArray array;
  Fill(array, {1});
  Obj* extra = Make(2);
  {
    orvtest::FailingAllocator refuse(1);
    EXPECT_EQ(array.Add(extra), -1);
  }
  EXPECT_EQ(array.GetCount(), 1);
  EXPECT_EQ(array.added.size(), 1u);  // no hook for the refused element
  EXPECT_EQ(array.Add(extra), 1);
}

namespace {

class OrvZPtrArrayRangeTest : public OrvZPtrArrayTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(OrvZPtrArrayRangeTest, IndexOutsideTheArrayDoesNothing) {
  const int index = GetParam();
  HookedArray array;
  Fill(array, {1, 2, 3});
  EXPECT_EQ(array.GetAt(index), nullptr);
  EXPECT_EQ(array.GetPtr(array, index), nullptr);
  EXPECT_EQ(array.DetachAt(index), nullptr);
  EXPECT_EQ(array.RemoveAt(index), ORVZ_LIST_REMOVE_RANGE);
  array.SetAt(index, Make(9));
  EXPECT_EQ(Values(array), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(array.added.size(), 3u);
  EXPECT_TRUE(array.removed.empty());

  Owning owning;
  for (int v : {1, 2, 3}) owning.Add(new Obj(v));
  Obj* spare = new Obj(4);
  EXPECT_EQ(owning.RemoveAt(index), ORVZ_LIST_REMOVE_RANGE);
  owning.SetAt(index, spare);  // not taken: still ours
  EXPECT_EQ(owning.GetPtr(owning, index), nullptr);
  EXPECT_EQ(Obj::deleted, 0);
  EXPECT_EQ(Obj::copies, 0);
  delete spare;
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZPtrArrayRangeTest, ::testing::Values(-1, 3, 100));

namespace {

struct InsertCase {
  int index;
  int16_t result;
  std::vector<int> after;
};

class OrvZPtrArrayInsertTest : public OrvZPtrArrayTest, public ::testing::WithParamInterface<InsertCase> {};

}  // namespace

TEST_P(OrvZPtrArrayInsertTest, InsertAtTakesThePositionOrLeavesTheNodeFree) {
  const InsertCase& c = GetParam();
  Array array;
  Fill(array, {0, 1, 2});
  auto* node = new OrvZArrayElement<Obj>(Make(9));
  EXPECT_EQ(array.InsertAt(node, c.index), c.result);
  EXPECT_EQ(Values(array), c.after);
  if (c.result != 0) {
    EXPECT_TRUE(node->IsFree());
    delete node;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZPtrArrayInsertTest,
                         ::testing::Values(InsertCase{0, 0, {9, 0, 1, 2}}, InsertCase{1, 0, {0, 9, 1, 2}},
                                           InsertCase{3, 0, {0, 1, 2, 9}},
                                           InsertCase{4, ORVZ_LIST_INSERT_RANGE, {0, 1, 2}},
                                           InsertCase{-1, ORVZ_LIST_INSERT_RANGE, {0, 1, 2}}));

TEST_F(OrvZPtrArrayTest, DetachAtHandsOverAFreeNodeAndKeepsIndexedReadingRight) {
  Array array;
  Fill(array, {0, 1, 2, 3, 4});
  ASSERT_NE(array.GetAt(2), nullptr);  // the cached position is on index 2
  OrvZListElement* node = array.DetachAt(2);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->IsFree());
  EXPECT_EQ(static_cast<OrvZArrayElement<Obj>*>(node)->m_pData->value, 2);
  EXPECT_EQ(array.GetCount(), 4);
  EXPECT_EQ(array.GetPtr(array, 2)->value, 3);  // the next index after the detached cached node
  EXPECT_EQ(array.GetPtr(array, 1)->value, 1);
  delete node;
  EXPECT_EQ(Obj::deleted, 0);  // deleting a node never touches its object
}

TEST_F(OrvZPtrArrayTest, RemoveAtCallsOnRemoveOnlyForNonNullPointersAndKeepsTheObjects) {
  HookedArray array;
  Obj* one = Make(1);
  array.Add(one);
  array.Add(nullptr);
  EXPECT_EQ(array.RemoveAt(1), 0);
  EXPECT_EQ(array.RemoveAt(0), 0);
  EXPECT_EQ(array.removed, (std::vector<Obj*>{one}));
  EXPECT_EQ(array.GetCount(), 0);
  EXPECT_EQ(Obj::deleted, 0);
}

TEST_F(OrvZPtrArrayTest, CopyTakesPointersInOrderWithTheSortSettings) {
  Array source;
  Fill(source, {3, 1, 2});
  source.Add(nullptr);
  int calls = 0;
  source.Sort(&ByValue, &calls, true, nullptr);
  source.m_pReserved = &calls;

  HookedArray copy;
  Fill(copy, {7, 8});
  copy.Copy(source);
  EXPECT_EQ(Pointers(copy), Pointers(source));
  EXPECT_EQ(Values(copy), (std::vector<int>{3, 2, 1, -1}));  // null kept in its sorted place
  EXPECT_EQ(copy.m_pCompareFunc, &ByValue);
  EXPECT_EQ(copy.m_pUserData, &calls);
  EXPECT_EQ(copy.m_bDescending, 1);
  EXPECT_EQ(copy.m_pReserved, &calls);
  EXPECT_EQ(copy.removed.size(), 2u);  // the two it held before
  EXPECT_TRUE(copy.IsEqual(source));
  EXPECT_EQ(Obj::deleted, 0);

  copy.Copy(copy);  // onto itself: unchanged
  EXPECT_EQ(Values(copy), (std::vector<int>{3, 2, 1, -1}));
}

TEST_F(OrvZPtrArrayTest, IsEqualComparesAddressesInOrder) {
  Obj* a = Make(1);
  Obj* b = Make(1);
  Array first;
  Array second;
  first.Add(a);
  first.Add(b);
  second.Add(b);
  second.Add(a);
  EXPECT_TRUE(first.IsEqual(first));
  EXPECT_FALSE(first.IsEqual(second));  // same pointers, other order
  second.SetAt(0, a);
  second.SetAt(1, b);
  EXPECT_TRUE(first.IsEqual(second));
  second.Add(nullptr);
  EXPECT_FALSE(first.IsEqual(second));
}

TEST_F(OrvZPtrArrayTest, SetAtReplacesThePointerWithoutARemoveHook) {
  HookedArray array;
  Obj* old = Make(1);
  Obj* replacement = Make(2);
  array.Add(old);
  array.SetAt(0, replacement);
  EXPECT_EQ(array.GetPtr(array, 0), replacement);
  EXPECT_TRUE(array.removed.empty());
  EXPECT_EQ(array.added, (std::vector<Obj*>{old, replacement}));
}

TEST_F(OrvZPtrArrayTest, NonOwningArraysDeleteNoObject) {
  {
    Array array;
    Fill(array, {1, 2, 3});
    array.RemoveAt(0);
    array.RemoveAll();
    Fill(array, {4, 5});
  }
  {
    OrvZPtrArray untyped;
    untyped.Add(Make(6));
  }
  EXPECT_EQ(Obj::deleted, 0);
}

TEST_F(OrvZPtrArrayTest, OwningArrayDeletesWhatLeavesByRemovalReplacementAndDestruction) {
  {
    Owning owning;
    for (int v : {1, 2, 3, 4}) owning.Add(new Obj(v));
    owning.Add(nullptr);
    EXPECT_EQ(owning.RemoveAt(0), 0);
    EXPECT_EQ(Obj::deleted, 1);
    owning.SetAt(0, new Obj(20));  // replaces 2
    EXPECT_EQ(Obj::deleted, 2);
    owning.SetAt(3, new Obj(50));  // replaces null: nothing to delete
    EXPECT_EQ(Obj::deleted, 2);
    EXPECT_EQ(Values(owning), (std::vector<int>{20, 3, 4, 50}));
  }
  EXPECT_EQ(Obj::deleted, 6);  // 20, 3, 4, 50 with the array
}

TEST_F(OrvZPtrArrayTest, OwningSetAtWithTheHeldObjectKeepsIt) {
  Owning owning;
  Obj* held = new Obj(5);
  owning.Add(held);
  owning.SetAt(0, held);
  EXPECT_EQ(Obj::deleted, 0);
  EXPECT_EQ(owning.GetAt(0), owning.GetAt(0));
  EXPECT_EQ(static_cast<OrvZArrayElement<Obj>*>(owning.GetAt(0))->m_pData->value, 5);
}

TEST_F(OrvZPtrArrayTest, OwningCopyHoldsCopiesOfItsOwnAndComparesByValue) {
  {
    Owning source;
    for (int v : {1, 2}) source.Add(new Obj(v));
    source.Add(nullptr);
    Owning copy;
    copy.Add(new Obj(99));
    copy.Copy(source);
    EXPECT_EQ(Obj::deleted, 1);  // the 99 it held
    EXPECT_EQ(Obj::copies, 2);
    EXPECT_EQ(Values(copy), (std::vector<int>{1, 2, -1}));
    EXPECT_NE(Pointers(copy)[0], Pointers(source)[0]);
    EXPECT_TRUE(copy.IsEqual(source));  // equal values, other addresses

    copy.SetAt(1, new Obj(7));
    EXPECT_FALSE(copy.IsEqual(source));
    copy.SetAt(1, new Obj(2));
    copy.SetAt(2, new Obj(0));
    EXPECT_FALSE(copy.IsEqual(source));  // null against an object
    source.SetAt(2, new Obj(0));
    EXPECT_TRUE(copy.IsEqual(source));
  }
  // Each array deleted its own objects once: 99, 7, 2 replaced; 1, 2, 0 of each array.
  EXPECT_EQ(Obj::deleted, 9);
}

TEST_F(OrvZPtrArrayTest, OwningCopyWithoutMemoryForANodeLeavesTheElementOutWithoutAnOrphanCopy) {
  Owning source;
  for (int v : {1, 2, 3}) source.Add(new Obj(v));
  Owning copy;
  {
    orvtest::FailingAllocator refuse(1);  // the first node
    copy.Copy(source);
  }
  EXPECT_EQ(Values(copy), (std::vector<int>{2, 3}));
  EXPECT_EQ(Obj::copies, 2);  // no copy was made for the element left out
}

TEST_F(OrvZPtrArrayTest, OwningGetPtrHandsOutANewCopy) {
  Owning owning;
  owning.Add(new Obj(4));
  std::unique_ptr<Obj> copy(owning.GetPtr(owning, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->value, 4);
  EXPECT_NE(copy.get(), static_cast<OrvZArrayElement<Obj>*>(owning.GetAt(0))->m_pData);
  EXPECT_EQ(owning.GetPtr(owning, 1), nullptr);
}

// --- sort ---

TEST_F(OrvZPtrArrayTest, SortOrdersThePointersAndDescendingIsTheExactReverse) {
  // Duplicate values, so that the reverse is a real check of the element order, not of the values.
  const std::vector<int> values{5, 3, 9, 3, 1, 5, 7, 3, 0, 2, 5, 8};
  Array ascending;
  Fill(ascending, values);
  Array descending;
  descending.Copy(ascending);

  EXPECT_TRUE(ascending.Sort(&ByValue, nullptr));
  EXPECT_TRUE(descending.Sort(&ByValue, nullptr, true));
  EXPECT_EQ(Values(ascending), (std::vector<int>{0, 1, 2, 3, 3, 3, 5, 5, 5, 7, 8, 9}));
  std::vector<Obj*> reversed = Pointers(ascending);
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(Pointers(descending), reversed);
}

TEST_F(OrvZPtrArrayTest, SortKeepsNullPointersAndCallsHooksOnlyForObjects) {
  HookedArray array;
  Fill(array, {4, 2});
  array.Add(nullptr);
  Fill(array, {3});
  array.added.clear();
  EXPECT_TRUE(array.Sort(&ByValue, nullptr));
  EXPECT_EQ(Values(array), (std::vector<int>{-1, 2, 3, 4}));
  EXPECT_EQ(array.removed.size(), 3u);
  EXPECT_EQ(array.added, Pointers(array));
}

TEST_F(OrvZPtrArrayTest, SortOfFewerThanTwoElementsNeverCompares) {
  int calls = 0;
  Array empty;
  EXPECT_TRUE(empty.Sort(&ByValue, &calls));
  Array one;
  Fill(one, {1});
  EXPECT_TRUE(one.Sort(&ByValue, &calls));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(one.m_pCompareFunc, &ByValue);  // the settings are kept anyway
}

TEST_F(OrvZPtrArrayTest, UntypedArraySortsWithItsFunction) {
  int a = 3, b = 1, c = 2;
  OrvZPtrArray array;
  array.Add(&a);
  array.Add(&b);
  array.Add(&c);
  ASSERT_TRUE(
      array.Sort([](void* x, void* y, void*) { return *static_cast<int*>(x) - *static_cast<int*>(y); }, nullptr));
  EXPECT_EQ(array.GetPtr(array, 0), &b);
  EXPECT_EQ(array.GetPtr(array, 1), &c);
  EXPECT_EQ(array.GetPtr(array, 2), &a);
}

namespace {

class OrvZPtrArrayStopTest : public OrvZPtrArrayTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(OrvZPtrArrayStopTest, StoppedSortAnswersFalseAndKeepsEveryPointerInItsOldPlace) {
  HookedArray array;
  std::vector<int> values;
  for (int i = 0; i < 200; ++i) values.push_back((i * 37) % 101);
  Fill(array, values);
  const std::vector<Obj*> before = Pointers(array);
  array.added.clear();
  StopAfter progress(GetParam());
  EXPECT_FALSE(array.Sort(&ByValue, nullptr, false, &progress));
  EXPECT_EQ(Pointers(array), before);
  EXPECT_TRUE(array.removed.empty());
  EXPECT_TRUE(array.added.empty());
  EXPECT_EQ(array.m_pProgress, &progress);
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZPtrArrayStopTest, ::testing::Values(1, 2, 5, 40));

TEST_F(OrvZPtrArrayTest, StopRequestedDuringTheLastComparisonStillKeepsTheOldOrder) {
  // Two elements: one selection pass, after which the sorter asks nothing more and answers done;
  // the stop is seen by the array's own check after the sort.
  Array array;
  Fill(array, {2, 1});
  const std::vector<Obj*> before = Pointers(array);
  OrvZProgress progress;
  auto stopWhileComparing = [](Obj* a, Obj* b, void* user) {
    static_cast<OrvZProgress*>(user)->m_bCancel = true;
    return a->value - b->value;
  };
  EXPECT_FALSE(array.Sort(stopWhileComparing, &progress, false, &progress));
  EXPECT_EQ(Pointers(array), before);
}

TEST_F(OrvZPtrArrayTest, SortWithoutMemoryForItsWorkAreaKeepsTheArray) {
  Array array;
  Fill(array, {3, 1, 2});
  const std::vector<Obj*> before = Pointers(array);
  int calls = 0;
  {
    orvtest::FailingAllocator refuse(1);
    EXPECT_FALSE(array.Sort(&ByValue, &calls));
    EXPECT_EQ(refuse.Refused(), 1);
  }
  EXPECT_EQ(Pointers(array), before);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(array.Sort(&ByValue, &calls));  // memory back: it sorts
  EXPECT_EQ(Values(array), (std::vector<int>{1, 2, 3}));
}

TEST_F(OrvZPtrArrayTest, OwningArraySortsWithoutDeletingOrCopying) {
  {
    Owning owning;
    for (int v : {3, 1, 2}) owning.Add(new Obj(v));
    EXPECT_TRUE(owning.Sort(&ByValue, nullptr));
    EXPECT_EQ(Values(owning), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Obj::deleted, 0);
    EXPECT_EQ(Obj::copies, 0);
  }
  EXPECT_EQ(Obj::deleted, 3);
}
