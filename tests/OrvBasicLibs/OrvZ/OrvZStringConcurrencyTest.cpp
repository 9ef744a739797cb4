#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include "OrvBasicLibs/OrvZ/OrvZStringFunctions.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;

// The text thread t formats in round r: short ones inline, long ones far beyond 100 KB.
std::string Expected(int t, int round) {
  const size_t length = (round % 4 == 3) ? 150000 + static_cast<size_t>(t) : static_cast<size_t>(round % 200);
  return "T" + std::to_string(t) + "R" + std::to_string(round) + ":" + std::string(length, static_cast<char>('a' + t));
}

}  // namespace

// Each thread formats into its own string, all at once: every result is that thread's whole text,
// never cut and never mixed with another thread's.
TEST(OrvZStringConcurrencyTest, ThreadsFormattingIntoTheirOwnStringsGetCompleteTexts) {
  orvtest::Watchdog watchdog(120, "ThreadsFormattingIntoTheirOwnStringsGetCompleteTexts");
  std::vector<OrvZString> strings(kThreads);
  std::atomic<int> ready{0};
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      orvtest::WaitUntil([&] { return ready.load() == kThreads; });
      for (int round = 0; round < 120; ++round) {
        const std::string text = Expected(t, round);
        const std::string tail = text.substr(text.find(':') + 1);
        strings[static_cast<size_t>(t)].Format("T%dR%d:%s", t, round, tail.c_str());
        if (std::string(strings[static_cast<size_t>(t)].GetString()) != text) mismatches.fetch_add(1);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(std::string(strings[static_cast<size_t>(t)].GetString()), Expected(t, 119));
  }
}

// Appends from several threads to one string all arrive, whole.
TEST(OrvZStringConcurrencyTest, AppendsFromSeveralThreadsAllArrive) {
  orvtest::Watchdog watchdog(120, "AppendsFromSeveralThreadsAllArrive");
  constexpr int kAppenders = 4;
  constexpr int kAppends = 300;
  OrvZString shared("", OrvZString::WHOLE_TEXT, 65001);
  std::vector<std::thread> threads;
  for (int t = 0; t < kAppenders; ++t) {
    threads.emplace_back([&shared, t] {
      const OrvZString piece(std::string(3, static_cast<char>('A' + t)).c_str(), OrvZString::WHOLE_TEXT, 65001);
      for (int i = 0; i < kAppends; ++i) {
        if (i % 2 == 0) {
          shared += piece;
        } else {
          shared += piece.GetString();
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  const std::string text = shared.GetString();
  ASSERT_EQ(text.size(), static_cast<size_t>(kAppenders * kAppends * 3));
  for (size_t i = 0; i < text.size(); i += 3) {
    ASSERT_EQ(text[i], text[i + 1]) << i;  // no piece was split by another
    ASSERT_EQ(text[i], text[i + 2]) << i;
  }
}

// Two strings copied into each other and appended to each other from two threads at once: the
// pair of locks is taken without waiting for one while holding the other, so neither thread hangs.
TEST(OrvZStringConcurrencyTest, StringsAssignedAndAppendedToEachOtherDoNotDeadlock) {
  orvtest::Watchdog watchdog(120, "StringsAssignedAndAppendedToEachOtherDoNotDeadlock");
  OrvZString a("a", OrvZString::WHOLE_TEXT, 65001);
  OrvZString b("b", OrvZString::WHOLE_TEXT, 65001);
  std::atomic<bool> go{false};
  auto work = [&go](OrvZString& target, OrvZString& source, const char* reset) {
    orvtest::WaitUntil([&] { return go.load(); });
    for (int i = 0; i < 2000; ++i) {
      target = source;
      target += source;
      if (target.GetLength() > 64) target = reset;
      (void)(target == source);
    }
  };
  std::thread first(work, std::ref(a), std::ref(b), "a");
  std::thread second(work, std::ref(b), std::ref(a), "b");
  go.store(true);
  first.join();
  second.join();
  const std::string left = a.GetString();
  const std::string right = b.GetString();
  EXPECT_FALSE(left.empty());
  EXPECT_EQ(left.find_first_not_of("ab"), std::string::npos);
  EXPECT_EQ(right.find_first_not_of("ab"), std::string::npos);
}

// The scratch block is held by one thread at a time; everyone else gets a heap block.
TEST(OrvZStringConcurrencyTest, TheScratchBlockHasOneHolderAtATime) {
  orvtest::Watchdog watchdog(120, "TheScratchBlockHasOneHolderAtATime");
  void* scratch = OrvZGetTempBuffer(4096);
  OrvZWorkBufferFree(scratch);
  std::atomic<int> holders{0};
  std::atomic<int> overlaps{0};
  std::atomic<int> corrupted{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        unsigned char* block = static_cast<unsigned char*>(OrvZGetTempBuffer(1024));
        const bool isScratch = block == scratch;
        if (isScratch && holders.fetch_add(1) != 0) overlaps.fetch_add(1);
        std::memset(block, t, 1024);
        std::this_thread::yield();
        for (int k = 0; k < 1024; k += 97) {
          if (block[k] != t) corrupted.fetch_add(1);
        }
        if (isScratch) holders.fetch_sub(1);
        OrvZWorkBufferFree(block);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_EQ(corrupted.load(), 0);
  EXPECT_EQ(OrvZGetTempBuffer(16), scratch);  // given back by its last holder
  OrvZWorkBufferFree(scratch);
}
