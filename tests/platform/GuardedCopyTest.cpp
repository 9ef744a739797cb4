#include "platform/GuardedCopy.h"

#include "tests/support/TruncatedMapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orvtest::TruncatedMapping;

TEST(GuardedCopyTest, CopiesLikeMemcpy) {
  const std::string source = "guarded copy of plain memory";
  std::vector<char> target(source.size(), '\0');
  EXPECT_EQ(platform::GuardedMemCopy(target.data(), source.data(), source.size()), 0u);
  EXPECT_EQ(std::string(target.begin(), target.end()), source);
  EXPECT_EQ(platform::GuardedMemCopy(nullptr, nullptr, 0), 0u);
}

TEST(GuardedCopyTest, ReadingATruncatedMappedFileGivesTheInPageError) {
  TruncatedMapping mapping;
  ASSERT_NE(mapping.View(), nullptr);
  std::vector<char> target(mapping.Size());
  ASSERT_EQ(platform::GuardedMemCopy(target.data(), mapping.View(), 16), 0u);  // readable before the cut
  ASSERT_TRUE(mapping.Truncate());
  EXPECT_EQ(platform::GuardedMemCopy(target.data(), mapping.View(), mapping.Size()), EXCEPTION_IN_PAGE_ERROR);
  // The thread carries on normally and can fault again.
  EXPECT_EQ(platform::GuardedMemCopy(target.data(), mapping.View() + 100, 10), EXCEPTION_IN_PAGE_ERROR);
  const char plain[] = "after";
  EXPECT_EQ(platform::GuardedMemCopy(target.data(), plain, sizeof(plain)), 0u);
}
