#include "OrvBasicLibs/OrvZ/OrvZListMT.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

struct Item : OrvZListElement {};

}  // namespace

// Each thread links all the elements it holds, then unlinks as many (whichever it finds) and links
// those in the next round. Nothing may be lost, doubled or left half linked.
TEST(OrvZListMTConcurrencyTest, ThreadsAddingAndRemovingKeepAnExactCount) {
  orvtest::Watchdog watchdog(120, "ThreadsAddingAndRemovingKeepAnExactCount");
  constexpr int kThreads = 4;
  constexpr int kPerThread = 64;
  constexpr int kRounds = 2000;
  OrvZListMT list;
  std::vector<std::unique_ptr<Item>> storage;
  std::vector<std::vector<OrvZListElement*>> held(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kPerThread; ++i) {
      storage.push_back(std::make_unique<Item>());
      held[t].push_back(storage.back().get());
    }
  }
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&list, &mine = held[t], t] {
      for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < mine.size(); ++i) {
          switch ((i + static_cast<size_t>(round) + static_cast<size_t>(t)) % 3) {
            case 0:
              list.AddTail(mine[i]);
              break;
            case 1:
              list.AddHead(mine[i]);
              break;
            default:
              ASSERT_EQ(list.InsertAt(mine[i], 0), 0);
              break;
          }
          ASSERT_GT(list.GetCount(), 0);
          list.GetAt(list.GetCount() / 2);  // moves the cached position under everybody's feet
        }
        for (size_t i = 0; i < mine.size(); ++i) {
          // This thread's own elements are still counted, so the list cannot be empty here.
          OrvZListElement* taken = (i % 2 == 0) ? list.RemoveHead() : list.RemoveAt(0);
          ASSERT_NE(taken, nullptr);
          ASSERT_TRUE(taken->IsFree());
          mine[i] = taken;
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();

  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetHead(), nullptr);
  std::set<OrvZListElement*> seen;
  for (const auto& mine : held) {
    for (OrvZListElement* e : mine) {
      EXPECT_TRUE(e->IsFree());
      seen.insert(e);
    }
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kPerThread));
}
