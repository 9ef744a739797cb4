#include "OrvBasicLibs/OrvZ/OrvZMemCopy.h"

#include "OrvBasicLibs/OrvZ/OrvZMemException.h"
#include "tests/support/TruncatedMapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(OrvZMemCopyTest, CopiesTheGivenBytes) {
  const std::string source = "copied bytes";
  std::string target(source.size() + 2, '-');
  OrvZMemCopy(target.data(), source.data(), static_cast<int32_t>(source.size()));
  EXPECT_EQ(target, "copied bytes--");
}

TEST(OrvZMemCopyTest, ACountOfZeroOrLessCopiesNothing) {
  const char source[] = "abc";
  char target[] = "xyz";
  for (int32_t count : {0, -1, -100}) {
    OrvZMemCopy(target, source, count);
    EXPECT_STREQ(target, "xyz") << count;
  }
  OrvZMemCopy(nullptr, nullptr, 0);
}

TEST(OrvZMemCopyTest, UnreadableMappedMemoryThrowsTheInPageCode) {
  orvtest::TruncatedMapping mapping;
  ASSERT_NE(mapping.View(), nullptr);
  std::vector<char> target(mapping.Size());
  OrvZMemCopy(target.data(), mapping.View(), 16);  // readable before the cut
  EXPECT_EQ(target[15], 'x');
  ASSERT_TRUE(mapping.Truncate());
  try {
    OrvZMemCopy(target.data(), mapping.View(), static_cast<int32_t>(mapping.Size()));
    FAIL() << "no exception";
  } catch (const OrvZMemException& e) {
    EXPECT_EQ(e.GetCode(), 0xC0000006u);
    EXPECT_EQ(e.m_ulCode, EXCEPTION_IN_PAGE_ERROR);
  }
  // The thread copies normally afterwards.
  const char plain[] = "after";
  OrvZMemCopy(target.data(), plain, sizeof(plain));
  EXPECT_STREQ(target.data(), "after");
}
