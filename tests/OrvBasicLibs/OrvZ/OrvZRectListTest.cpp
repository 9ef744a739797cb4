#include "OrvBasicLibs/OrvZ/OrvZRectList.h"

#include "tests/OrvBasicLibs/OrvZ/RectPoolFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {


class OrvZRectListTest : public orvtest::RectPoolTest {};

struct RemoveAllCase {
  int poolBefore;
  int listSize;
  int poolAfter;
  int deleted;
};

class OrvZRectListRemoveAllTest : public OrvZRectListTest, public ::testing::WithParamInterface<RemoveAllCase> {};

}  // namespace

TEST_P(OrvZRectListRemoveAllTest, ElementsGoToThePoolUpToItsLimit) {
  const RemoveAllCase c = GetParam();
  FillPool(c.poolBefore);
  OrvZRectList list;
  std::vector<OrvZListElement*> elements;
  for (int i = 0; i < c.listSize; ++i) {
    elements.push_back(new orvtest::CountedRect);
    list.AddTail(elements.back());
  }
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(OrvZRectList::s_Pool().GetCount(), c.poolAfter);
  EXPECT_EQ(orvtest::g_deletedRects, c.deleted);
  // Elements go back from the list's head, each to the pool's head, while there is room.
  const int kept = c.poolAfter - c.poolBefore;
  for (int i = 0; i < kept; ++i) {
    EXPECT_EQ(OrvZRectList::s_Pool().GetAt(kept - 1 - i), elements[static_cast<size_t>(i)]);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZRectListRemoveAllTest,
                         ::testing::Values(RemoveAllCase{4095, 3, 4096, 2},  // one fits, two are deleted
                                           RemoveAllCase{4096, 2, 4096, 2},  // a full pool takes none
                                           RemoveAllCase{0, 3, 3, 0},        // all fit
                                           RemoveAllCase{0, 0, 0, 0}));

TEST_F(OrvZRectListTest, RemoveAllOnThePoolDeletesEverySpare) {
  FillPool(5);
  OrvZRectList::s_Pool().RemoveAll();
  EXPECT_EQ(OrvZRectList::s_Pool().GetCount(), 0);
  EXPECT_EQ(orvtest::g_deletedRects, 5);
}

TEST_F(OrvZRectListTest, DestroyingAListGivesItsElementsToThePool) {
  {
    OrvZRectList list;
    list.AddTail(new orvtest::CountedRect);
    list.AddTail(new orvtest::CountedRect);
  }
  EXPECT_EQ(OrvZRectList::s_Pool().GetCount(), 2);
  EXPECT_EQ(orvtest::g_deletedRects, 0);
}

TEST_F(OrvZRectListTest, TheLastElementGivenBackIsTheFirstTaken) {
  OrvZRectList list;
  list.AddTail(OrvZRectList::NewElement(0, 0, 1, 1));
  list.AddTail(OrvZRectList::NewElement(5, 6, 7, 8));
  OrvZListElement* second = list.GetAt(1);
  list.RemoveAll();  // the second element ends at the head of the pool
  ASSERT_EQ(OrvZRectList::s_Pool().GetHead(), second);
  EXPECT_EQ(static_cast<OrvZRectListElement*>(second)->left, 5);  // a spare keeps its old rectangle

  OrvZRectListElement* taken = OrvZRectList::NewElement(10, 20, 30, 40);
  EXPECT_EQ(taken, second);
  EXPECT_TRUE(taken->IsFree());
  EXPECT_EQ(taken->left, 10);
  EXPECT_EQ(taken->top, 20);
  EXPECT_EQ(taken->right, 30);
  EXPECT_EQ(taken->bottom, 40);
  EXPECT_EQ(OrvZRectList::s_Pool().GetCount(), 1);
  list.AddTail(taken);
}

TEST_F(OrvZRectListTest, NewElementAllocatesWhenThePoolIsEmpty) {
  OrvZRectListElement* element = OrvZRectList::NewElement(-1, -2, 3, 4);
  ASSERT_NE(element, nullptr);
  EXPECT_TRUE(element->IsFree());
  EXPECT_EQ(element->left, -1);
  EXPECT_EQ(element->bottom, 4);
  EXPECT_EQ(OrvZRectList::s_Pool().GetCount(), 0);
  delete element;
}
