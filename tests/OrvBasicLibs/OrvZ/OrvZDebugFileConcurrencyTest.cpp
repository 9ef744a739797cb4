#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "tests/support/DebugOutput.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kTracers = 4;
constexpr int kLines = 500;
constexpr int kAsserts = 100;
constexpr const char* kAssertFile = "tests/debug-file-concurrency.cpp";

TEST(OrvZDebugFileConcurrencyTest, LinesFromManyThreadsArriveWholeWhileTheFileIsFlushed) {
  orvtest::Watchdog watchdog(120, "LinesFromManyThreadsArriveWholeWhileTheFileIsFlushed");
  orvtest::FakeClock clock;
  orvtest::DebugFileDirectory directory;
  ASSERT_TRUE(directory.Entered());
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kTracers; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kLines; ++i) OrvZDebug::Trace("T%d-%d\n", t, i);
      ++finished;
    });
  }
  // Non-silent checks trace under the assert lock, which comes before the debug-file lock.
  threads.emplace_back([&] {
    for (int i = 0; i < kAsserts; ++i)
      OrvZDebug::Assert(0, kAssertFile, i, ("check " + std::to_string(i)).c_str(), false);
    ++finished;
  });
  // Each step lets the next write close and reopen the file.
  while (finished.load() < kTracers + 1) clock.Advance(10001);
  for (std::thread& thread : threads) thread.join();
  OrvZDebug::CloseDebugFile();

  std::istringstream lines(directory.Read());
  std::string line;
  std::map<int, int> next;  // per tracer, the number expected next
  int headers = 0;
  int checks = 0;
  int banners = 0;
  int other = 0;
  while (std::getline(lines, line)) {
    int t = -1;
    int i = -1;
    char rest = 0;
    if (std::sscanf(line.c_str(), "T%d-%d%c", &t, &i, &rest) == 2 && t >= 0 && t < kTracers) {
      if (next[t] != i) ++other;
      next[t] = i + 1;
    } else if (line.rfind(std::string(kAssertFile) + "(", 0) == 0 &&
               line.find(") : Assert Failed.") != std::string::npos) {
      ++headers;
    } else if (line.rfind("check ", 0) == 0) {
      ++checks;
    } else if (line.rfind("--- Open Debug File ", 0) == 0 || line.rfind("--- Close Debug File ", 0) == 0) {
      ++banners;
    } else {
      ++other;
    }
  }
  for (int t = 0; t < kTracers; ++t) EXPECT_EQ(next[t], kLines) << "tracer " << t;
  EXPECT_EQ(headers, kAsserts);
  EXPECT_EQ(checks, kAsserts);
  EXPECT_EQ(banners, 2);  // flushes reopen without a banner
  EXPECT_EQ(other, 0);
  EXPECT_EQ(orvtest::AssertLogCount(kAssertFile, 7, "check 7"), 1);
}

}  // namespace
