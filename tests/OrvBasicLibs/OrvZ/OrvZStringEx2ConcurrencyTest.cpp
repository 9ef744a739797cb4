#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2Element.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Texts of one repeated letter, with lengths that cross buffer sizes (inline, heap, larger heap),
// so that a rewrite in place, a regrowth and a copy all happen while the reader reads.
const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = {std::string(5, 'a'), std::string(70, 'b'), std::string(300, 'c'),
                                                 std::string(5000, 'd'), std::string(1, 'e')};
  return texts;
}

// A read-out is whole when it is one of the texts: one letter, at that letter's length.
bool IsWhole(const char* text) {
  const size_t length = std::strlen(text);
  for (const std::string& t : Texts()) {
    if (t.size() == length && t == text) return true;
  }
  return false;
}

TEST(OrvZStringEx2ConcurrencyTest, ReadOutsStayWholeAndValidWhileAnotherThreadRewritesTheString) {
  orvtest::Watchdog watchdog(120, "ReadOutsStayWholeAndValidWhileAnotherThreadRewritesTheString");
  OrvZStringEx2 s;
  s = Texts()[0].c_str();
  std::atomic<bool> done{false};
  std::atomic<int> writes{0};
  std::thread writer([&] {
    size_t i = 0;
    while (!done.load()) {
      const std::string& t = Texts()[i++ % Texts().size()];
      if (i % 3 == 0) {
        s = t.c_str();
      } else if (i % 3 == 1) {
        s.Format("%s", t.c_str());
      } else {
        char* buffer = s.GetBuffer(static_cast<int32_t>(t.size()));
        if (buffer != nullptr) std::memcpy(buffer, t.c_str(), t.size() + 1);
        s.ReleaseBuffer(-1);
      }
      writes.fetch_add(1);
    }
  });

  int broken = 0;
  const char* previous = s.GetString();
  std::string previousCopy = previous;
  for (int i = 0; i < 20000; ++i) {
    if (i % 64 == 0) orvtest::WaitUntil([&] { return writes.load() > i / 64; });
    const char* current = s.GetString();
    if (!IsWhole(current)) ++broken;
    // The read-out before stays valid and unchanged through this one further read-out.
    if (previousCopy != previous) ++broken;
    previous = current;
    previousCopy = current;
  }
  done.store(true);
  writer.join();
  EXPECT_EQ(broken, 0);
  EXPECT_TRUE(IsWhole(s.GetString()));
}

TEST(OrvZStringEx2ConcurrencyTest, CopiesWrittenOnManyThreadsLeaveTheSharedTextAlone) {
  orvtest::Watchdog watchdog(120, "CopiesWrittenOnManyThreadsLeaveTheSharedTextAlone");
  OrvZStringEx2 source;
  source = "base";
  constexpr int kThreads = 8;
  constexpr int kRounds = 500;
  std::vector<std::string> results(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      OrvZStringEx2 mine(source);
      std::string expected = "base";
      for (int i = 0; i < kRounds; ++i) {
        if (i % 100 == 0) {
          mine = source;  // share again, so the next write copies again
          expected = "base";
        }
        mine.AppendFormat("[%d:%d]", t, i);
        expected += "[" + std::to_string(t) + ":" + std::to_string(i) + "]";
        OrvZStringEx2 piece = mine.Mid(0);  // one more holder of the element for a moment
        if (std::string(piece.GetString()) != expected) break;
      }
      results[static_cast<size_t>(t)] = std::string(mine.GetString()) == expected ? "ok" : mine.GetString();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(results[static_cast<size_t>(t)], "ok") << "thread " << t;
  EXPECT_STREQ(source.GetString(), "base");
  // Every copy is gone again: the source's element has its own holder and the read-out just made.
  EXPECT_EQ(static_cast<OrvZStringEx2Element*>(source.m_current.m_pContents.load())->GetRefCount(), 2);
}

TEST(OrvZStringEx2ConcurrencyTest, ReadOutsOfTwoStringsThatKeepEachOthersElementsNeverDeadlock) {
  // x reads out text X while its kept B holds O; z reads out O while its kept A holds X. Each
  // read-out moves references to both elements, in opposite orders on the two threads.
  orvtest::Watchdog watchdog(120, "ReadOutsOfTwoStringsThatKeepEachOthersElementsNeverDeadlock");
  // Each round is a handshake of three threads; on a loaded machine (sanitizers, parallel test
  // programs) a round can take milliseconds, so the rounds also stop after a time budget. A
  // deadlock still hangs inside a round and the watchdog ends the test.
  constexpr int kRounds = 20000;
  constexpr int kStop = -2;
  const auto budgetEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::atomic<int> ready{0};
  std::atomic<int> round{-1};
  std::atomic<int> broken{0};
  OrvZStringEx2 x;
  OrvZStringEx2 z;
  auto reader = [&](OrvZStringEx2& s, const char* expected) {
    for (int r = 0;; ++r) {
      orvtest::WaitUntil([&] { return round.load() == r || round.load() == kStop; });
      if (round.load() == kStop) return;
      if (std::strcmp(s.GetString(), expected) != 0) broken.fetch_add(1);
      ready.fetch_add(1);
    }
  };
  std::thread first([&] { reader(x, "X"); });
  std::thread second([&] { reader(z, "O"); });
  for (int r = 0; r < kRounds && std::chrono::steady_clock::now() < budgetEnd; ++r) {
    OrvZStringEx2 older;
    older = "O";
    OrvZStringEx2 other;
    other = "A";
    x = "X";
    x.m_keptB = older.m_current;
    x.m_keptA = other.m_current;
    z = older;
    z.m_keptA = x.m_current;
    z.m_keptB = other.m_current;
    ready.store(0);
    round.store(r);
    orvtest::WaitUntil([&] { return ready.load() == 2; });
  }
  round.store(kStop);
  first.join();
  second.join();
  EXPECT_EQ(broken.load(), 0);
}

}  // namespace
