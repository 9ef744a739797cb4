#include "platform/SystemInfo.h"
#include "platform/Threads.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ThreadsTest, ThreadIdsAreNonZeroStableAndDistinct) {
  const DWORD mine = GetCurrentThreadId();
  EXPECT_NE(mine, 0u);
  EXPECT_EQ(GetCurrentThreadId(), mine);
  DWORD other = 0;
  std::thread([&] { other = GetCurrentThreadId(); }).join();
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, mine);
}

TEST(ThreadsTest, SwitchToThreadAnswersABoolean) {
  const BOOL result = SwitchToThread();
  EXPECT_TRUE(result == TRUE || result == FALSE);
}

TEST(ThreadsTest, SystemInfoReportsProcessorsAndPages) {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  EXPECT_GE(info.dwNumberOfProcessors, 1u);
  EXPECT_GE(info.dwPageSize, 4096u);
  EXPECT_EQ(info.dwPageSize & (info.dwPageSize - 1), 0u);
}
