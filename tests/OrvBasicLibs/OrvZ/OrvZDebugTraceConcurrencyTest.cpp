#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kPerThread = 65536 / kThreads;  // together exactly one full ring
const std::string kPayload(40, '#');

// "T<thread>-<number>-<payload>" is an intact entry; anything else was torn or mixed.
bool ParseEntry(const std::string& line, int* thread, int* number) {
  char payload[64] = {0};
  if (std::sscanf(line.c_str(), "T%d-%d-%63s", thread, number, payload) != 3) return false;
  return *thread >= 0 && *thread < kThreads && *number >= 0 && *number < kPerThread && kPayload == payload &&
         line == "T" + std::to_string(*thread) + "-" + std::to_string(*number) + "-" + kPayload;
}

// Splits a trace log at CR LF; a bare LF or CR counts as a broken line.
std::vector<std::string> Lines(const std::string& log, int* broken) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < log.size()) {
    const size_t end = log.find("\r\n", start);
    if (end == std::string::npos) {
      ++*broken;
      break;
    }
    std::string line = log.substr(start, end - start);
    if (line.find_first_of("\r\n") != std::string::npos) ++*broken;
    lines.push_back(std::move(line));
    start = end + 2;
  }
  return lines;
}

TEST(OrvZDebugTraceConcurrencyTest, EntriesAddedFromEightThreadsStayWholeAndInOrderPerThread) {
  orvtest::Watchdog watchdog(300, "EntriesAddedFromEightThreadsStayWholeAndInOrderPerThread");
  std::atomic<int> started{0};
  std::atomic<int> finished{0};
  std::vector<std::thread> adders;
  for (int t = 0; t < kThreads; ++t) {
    adders.emplace_back([&, t] {
      started.fetch_add(1);
      orvtest::WaitUntil([&] { return started.load() == kThreads; });
      for (int i = 0; i < kPerThread; ++i) OrvZDebug::AddTraceLog("T%d-%d-%s\n", t, i, kPayload.c_str());
      finished.fetch_add(1);
    });
  }
  // Reading while the adders write: every entry read is whole, whichever moment the read sees.
  int readerBroken = 0;
  for (int read = 0; read < 3; ++read) {
    OrvZStringEx2 out;
    OrvZDebug::GetTraceLog(out);
    for (const std::string& line : Lines(out.GetString(), &readerBroken)) {
      int thread = 0;
      int number = 0;
      // Entries of other tests of this process may still be in the ring at first.
      if (line.rfind("T", 0) == 0 && !ParseEntry(line, &thread, &number)) ++readerBroken;
    }
  }
  for (std::thread& adder : adders) adder.join();
  EXPECT_EQ(readerBroken, 0);

  OrvZStringEx2 out;
  const int32_t count = OrvZDebug::GetTraceLog(out);
  EXPECT_EQ(count, kThreads * kPerThread);
  int broken = 0;
  const std::vector<std::string> lines = Lines(out.GetString(), &broken);
  EXPECT_EQ(broken, 0);
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kPerThread));
  std::vector<int> next(kThreads, 0);
  int torn = 0;
  int outOfOrder = 0;
  for (const std::string& line : lines) {
    int thread = 0;
    int number = 0;
    if (!ParseEntry(line, &thread, &number)) {
      ++torn;
      continue;
    }
    if (number != next[static_cast<size_t>(thread)]) ++outOfOrder;
    next[static_cast<size_t>(thread)] = number + 1;
  }
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(outOfOrder, 0);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[static_cast<size_t>(t)], kPerThread) << "thread " << t;
}

}  // namespace
