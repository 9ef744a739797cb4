#include "OrvBasicLibs/OrvZ/OrvZContainer.h"

#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string Bytes(const OrvZContainer& c) { return std::string(reinterpret_cast<const char*>(c.m_pData), c.m_lLength); }

// The block holds the data and one zero byte after it.
void ExpectTerminated(const OrvZContainer& c) {
  ASSERT_NE(c.m_pData, nullptr);
  EXPECT_EQ(c.m_pData[c.m_lLength], 0);
}

}  // namespace

TEST(OrvZContainerTest, NewContainerIsEmpty) {
  OrvZContainer c;
  EXPECT_EQ(c.GetSize(), 0);
  EXPECT_EQ(c.m_pData, nullptr);
  EXPECT_FALSE(c.m_bOwns);
}

TEST(OrvZContainerTest, SetDataOwnsACopyWithAZeroAfterIt) {
  const char text[] = {'a', 'b', 'c', 'd'};  // no terminator of its own
  OrvZContainer c;
  c.SetData(text, 4);
  EXPECT_EQ(c.GetSize(), 4);
  EXPECT_TRUE(c.m_bOwns);
  EXPECT_NE(static_cast<const void*>(c.m_pData), static_cast<const void*>(text));
  EXPECT_EQ(Bytes(c), "abcd");
  ExpectTerminated(c);

  c.SetData("xy", 2);  // replaces the block
  EXPECT_EQ(Bytes(c), "xy");
  ExpectTerminated(c);
}

TEST(OrvZContainerTest, CopiesOwnTheirOwnBlocks) {
  OrvZContainer original;
  original.SetData("payload", 7);

  OrvZContainer constructed(original);
  OrvZContainer assigned;
  assigned.SetData("old", 3);
  assigned = original;
  std::unique_ptr<OrvZContainer> clone(original.Clone());
  ASSERT_NE(clone, nullptr);

  for (const OrvZContainer* copy : {&constructed, &assigned, clone.get()}) {
    EXPECT_EQ(Bytes(*copy), "payload");
    EXPECT_TRUE(copy->m_bOwns);
    EXPECT_NE(copy->m_pData, original.m_pData);
    ExpectTerminated(*copy);
  }
}

TEST(OrvZContainerTest, AssignmentToItselfKeepsTheData) {
  OrvZContainer c;
  c.SetData("same", 4);
  const OrvZContainer& same = c;
  c = same;  // the source is the block being replaced
  EXPECT_EQ(Bytes(c), "same");
  ExpectTerminated(c);
}

TEST(OrvZContainerTest, ABlockThatCannotBeAllocatedLeavesTheContainerEmpty) {
  OrvZContainer c;
  c.SetData("before", 6);
  {
    orvtest::FailingAllocator allocator(-1);
    c.SetData("after", 5);
    EXPECT_EQ(c.GetSize(), 0);
    EXPECT_EQ(c.m_pData, nullptr);
    EXPECT_FALSE(c.m_bOwns);

    OrvZContainer source;
    std::unique_ptr<OrvZContainer> clone(source.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetSize(), 0);
    EXPECT_EQ(clone->m_pData, nullptr);
  }
  c.SetData("again", 5);
  EXPECT_EQ(Bytes(c), "again");
}

TEST(OrvZContainerTest, AnEmptySourceGivesATerminatedEmptyBlock) {
  OrvZContainer c;
  c.SetData("", 0);
  EXPECT_EQ(c.GetSize(), 0);
  ExpectTerminated(c);
}
