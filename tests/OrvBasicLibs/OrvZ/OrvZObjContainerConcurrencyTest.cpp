#include "OrvBasicLibs/OrvZ/OrvZInterlockedCounter.h"
#include "OrvBasicLibs/OrvZ/OrvZObjAccessor.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "platform/Threads.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_created{0};
std::atomic<int> g_finalReleases{0};
std::atomic<int> g_deleted{0};

class Shared : public OrvZObjContents {
 public:
  Shared() { g_created.fetch_add(1); }
  ~Shared() override { g_deleted.fetch_add(1); }
  bool OnFinalRelease() override {
    g_finalReleases.fetch_add(1);
    return true;
  }
  int64_t touches = 0;  // guarded by the object's lock, held through accessors
};

using Container = OrvZObjContainer<Shared>;

bool IsFree(const OrvZSemaphoreX& lock) { return lock.m_lLockWord.load() == 0 && lock.GetRecursionCount() == 0; }

}  // namespace

TEST(OrvZObjContainerConcurrencyTest, TryAccessFailsWhileAnotherThreadHoldsTheObjectAndTakesNothing) {
  orvtest::Watchdog watchdog(60, "TryAccessFailsWhileAnotherThreadHoldsTheObjectAndTakesNothing");
  Container mine;
  Container theirs;
  mine.SetContents(new Shared, sizeof(Shared));
  theirs = mine;
  Shared* object = static_cast<Shared*>(mine.m_pContents.load());
  std::atomic<bool> holding{false};
  std::atomic<bool> done{false};
  DWORD holder = 0;
  std::thread other([&] {
    OrvZObjAccessor accessor = theirs.Access(false);
    holder = GetCurrentThreadId();
    holding.store(true);
    orvtest::WaitUntil([&] { return done.load(); });
  });
  orvtest::WaitUntil([&] { return holding.load(); });

  OrvZObjAccessor accessor;
  EXPECT_EQ(accessor.Attach(&mine, true), -1);
  EXPECT_EQ(accessor.m_pContainer, nullptr);
  EXPECT_EQ(accessor.GetContents(), nullptr);
  EXPECT_TRUE(IsFree(mine.m_lock));
  EXPECT_EQ(object->m_lock.GetOwnerThreadId(), holder);
  EXPECT_EQ(object->m_lock.GetRecursionCount(), 1);

  done.store(true);
  other.join();
  EXPECT_EQ(accessor.Attach(&mine, true), 0);
  EXPECT_EQ(accessor.GetContents(), object);
}

TEST(OrvZObjContainerConcurrencyTest, AccessPairSleepsAndRetriesWhileAnObjectIsBusy) {
  orvtest::Watchdog watchdog(60, "AccessPairSleepsAndRetriesWhileAnObjectIsBusy");
  orvtest::FakeClock clock;
  Container a;
  Container b;
  Container bShared;
  a.SetContents(new Shared, sizeof(Shared));
  b.SetContents(new Shared, sizeof(Shared));
  bShared = b;
  std::atomic<bool> holding{false};
  std::thread other([&] {
    OrvZObjAccessor accessor = bShared.Access(false);
    holding.store(true);
    orvtest::WaitUntil([&] { return clock.Sleeps().size() >= 3; });
  });
  orvtest::WaitUntil([&] { return holding.load(); });

  OrvZObjAccessor second;
  OrvZObjAccessor first = a.AccessPair(b, second, false);
  other.join();
  EXPECT_EQ(first.GetContents(), a.m_pContents.load());
  EXPECT_EQ(second.GetContents(), b.m_pContents.load());
  const std::vector<DWORD> sleeps = clock.Sleeps();
  EXPECT_GE(sleeps.size(), 3u);
  for (DWORD ms : sleeps) EXPECT_EQ(ms, 1u);
}

TEST(OrvZObjContainerConcurrencyTest, OppositeOrderPairsFromTwoThreadsFinish) {
  orvtest::Watchdog watchdog(120, "OppositeOrderPairsFromTwoThreadsFinish");
  orvtest::FakeClock clock;  // the retry sleeps return at once
  Container a;
  Container b;
  a.SetContents(new Shared, sizeof(Shared));
  b.SetContents(new Shared, sizeof(Shared));
  constexpr int kRounds = 20000;
  auto work = [](Container& first, Container& second) {
    for (int i = 0; i < kRounds; ++i) {
      OrvZObjAccessor secondAccessor;
      OrvZObjAccessor firstAccessor = first.AccessPair(second, secondAccessor, false);
      ASSERT_NE(firstAccessor.GetContents(), nullptr);
      ASSERT_NE(secondAccessor.GetContents(), nullptr);
      ++firstAccessor.Get<Shared>()->touches;
      ++secondAccessor.Get<Shared>()->touches;
    }
  };
  std::thread one([&] { work(a, b); });
  std::thread two([&] { work(b, a); });
  one.join();
  two.join();
  OrvZObjAccessor second;
  OrvZObjAccessor first = a.AccessPair(b, second, true);
  EXPECT_EQ(first.Get<Shared>()->touches, 2 * kRounds);
  EXPECT_EQ(second.Get<Shared>()->touches, 2 * kRounds);
  first.Reset();
  second.Reset();
  EXPECT_TRUE(IsFree(a.m_lock));
  EXPECT_TRUE(IsFree(b.m_lock));
}

// Threads share, replace and drop objects among three containers; every object made must be
// released exactly once and the statistics must come back to where they were.
TEST(OrvZObjContainerConcurrencyTest, SharingAndReplacingFromFourThreadsKeepsCountsExact) {
  orvtest::Watchdog watchdog(120, "SharingAndReplacingFromFourThreadsKeepsCountsExact");
  const OrvZInterlockedCounter::Figures before = OrvZObjContentsMemCounter().Get();
  const int createdBefore = g_created.load();
  const int releasedBefore = g_finalReleases.load();
  const int deletedBefore = g_deleted.load();
  {
    Container containers[3];
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&containers, t] {
        uint32_t seed = 12345u + static_cast<uint32_t>(t);
        for (int i = 0; i < 20000; ++i) {
          seed = seed * 1103515245u + 12345u;
          const uint32_t r = seed >> 16;
          Container& target = containers[r % 3];
          Container& source = containers[(r / 3) % 3];
          switch ((r / 9) % 5) {
            case 0:
              target.SetContents(new Shared, sizeof(Shared));
              break;
            case 1:
              target.SetContents(nullptr, 0);
              break;
            case 2: {
              OrvZObjAccessor accessor = target.Access(false);
              if (accessor.GetContents() != nullptr) ++accessor.Get<Shared>()->touches;
              if ((r & 1) != 0) accessor.ReplaceContents(new Shared, sizeof(Shared));
              break;
            }
            default:
              target = source;
              break;
          }
        }
      });
    }
    for (std::thread& t : threads) t.join();
  }
  const int created = g_created.load() - createdBefore;
  EXPECT_GT(created, 0);
  EXPECT_EQ(g_finalReleases.load() - releasedBefore, created);
  EXPECT_EQ(g_deleted.load() - deletedBefore, created);
  const OrvZInterlockedCounter::Figures after = OrvZObjContentsMemCounter().Get();
  EXPECT_EQ(after.currentCount, before.currentCount);
  EXPECT_EQ(after.currentSize, before.currentSize);
  EXPECT_EQ(after.addCount - before.addCount, created);
}
