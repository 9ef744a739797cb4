#include "platform/CStringW.h"

#include <gtest/gtest.h>

#include <string>

TEST(CStringWTest, CopiesTheGivenUnitsWithATerminatorBehind) {
  const WCHAR source[] = {u'a', 0, u'\u3042', u'z'};
  const CStringW s(source, 3);
  EXPECT_EQ(s.GetLength(), 3);
  EXPECT_FALSE(s.IsEmpty());
  EXPECT_EQ(std::u16string(s.GetString(), 3), std::u16string(source, 3));  // an inner zero is kept
  EXPECT_EQ(s.GetString()[3], 0);
}

TEST(CStringWTest, NullTextOrNoLengthIsEmpty) {
  EXPECT_TRUE(CStringW().IsEmpty());
  EXPECT_EQ(CStringW().GetString()[0], 0);
  EXPECT_TRUE(CStringW(nullptr, 5).IsEmpty());
  EXPECT_TRUE(CStringW(u"abc", 0).IsEmpty());
  EXPECT_TRUE(CStringW(u"abc", -1).IsEmpty());
}
