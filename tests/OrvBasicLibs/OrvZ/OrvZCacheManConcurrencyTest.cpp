#include "OrvBasicLibs/OrvZ/OrvZCacheMan.h"

#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZObjAccessor.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "tests/OrvBasicLibs/OrvZ/CacheManTestObjects.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_created{0};

class Result : public OrvZObjContents {
 public:
  Result() { g_created.fetch_add(1); }
  int32_t m_lValue = 0;  // 0 until computed; guarded by the object's lock
};

using Cache = OrvZCacheMan<Result>;
using Container = OrvZObjContainer<Result>;

using orvz_test::Key;

Container Holding(int32_t value) { return orvz_test::Holding<Result>(value); }

Result* ObjectOf(const Container& container) { return orvz_test::ObjectOf(container); }

Container EntryOf(Cache& cache, const OrvZCacheManKey& key) {
  Container container;
  EXPECT_EQ(cache.SearchKey(key, &container, false, nullptr), 0);
  return container;
}

// Another thread that holds an object's lock (through an accessor on its own container) until it is
// told to let go: the object's entry is busy meanwhile. Dropping a reference needs the object's
// lock, so containers of the object are kept until the holder has let go.
class Holder {
 public:
  explicit Holder(const Container& object) : m_container(object) {
    m_thread = std::thread([this] {
      OrvZObjAccessor accessor = m_container.Access(false);
      m_holding.store(true);
      orvtest::WaitUntil([this] { return m_release.load(); });
    });
    orvtest::WaitUntil([this] { return m_holding.load(); });
  }
  ~Holder() { Release(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  void Release() {
    m_release.store(true);
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  Container m_container;
  std::atomic<bool> m_holding{false};
  std::atomic<bool> m_release{false};
  std::thread m_thread;
};

// Number of zero-length sleeps so far: the rounds of the polling loops.
size_t PollRounds(const orvtest::FakeClock& clock) {
  const std::vector<DWORD> sleeps = clock.Sleeps();
  return static_cast<size_t>(std::count(sleeps.begin(), sleeps.end(), DWORD{0}));
}

}  // namespace

TEST(OrvZCacheManConcurrencyTest, BusyBottomEntryIsNeitherDeletedNorHandedOutWithoutWaiting) {
  orvtest::Watchdog watchdog(60, "BusyBottomEntryIsNeitherDeletedNorHandedOutWithoutWaiting");
  Cache cache;
  ASSERT_EQ(cache.Add(Key(1), Holding(1)), 0);
  ASSERT_EQ(cache.Add(Key(2), Holding(2)), 0);
  const Container busy = EntryOf(cache, Key(1));
  Holder holder(busy);

  EXPECT_EQ(cache.DelBottomNoWait(), ORVZ_CACHEMAN_BUSY);
  EXPECT_EQ(cache.DelBottom(true), -1);
  EXPECT_EQ(cache.DelNoWait(Key(1)), ORVZ_CACHEMAN_BUSY);
  Container container;
  OrvZObjAccessor accessor;
  EXPECT_EQ(cache.SearchNoWait(Key(1), &container, &accessor, false, nullptr), 0);
  EXPECT_EQ(container.m_pContents.load(), nullptr);
  EXPECT_EQ(accessor.GetContents(), nullptr);
  EXPECT_EQ(cache.Search(Key(1), &container, &accessor, true, false, nullptr), 0);
  EXPECT_EQ(container.m_pContents.load(), nullptr);
  EXPECT_EQ(cache.GetCount(), 2);

  holder.Release();
  EXPECT_EQ(cache.DelBottomNoWait(), 0);
  EXPECT_EQ(cache.GetCount(), 1);
}

TEST(OrvZCacheManConcurrencyTest, BusyBottomEntryEndsANonWaitingTrimUntilALaterOperation) {
  orvtest::Watchdog watchdog(60, "BusyBottomEntryEndsANonWaitingTrimUntilALaterOperation");
  Cache cache;
  ASSERT_EQ(cache.SetMaxCount(2), 0);
  ASSERT_EQ(cache.Add(Key(1), Holding(1)), 0);
  ASSERT_EQ(cache.Add(Key(2), Holding(2)), 0);
  const Container busy = EntryOf(cache, Key(1));
  Holder holder(busy);

  ASSERT_EQ(cache.Add(Key(3), Holding(3)), 0);
  EXPECT_EQ(cache.GetCount(), 3);  // one above the limit: the bottom entry is busy
  holder.Release();
  EXPECT_EQ(cache.SearchKey(Key(3), nullptr, false, nullptr), 0);  // every lookup trims
  EXPECT_EQ(cache.GetCount(), 2);
  EXPECT_EQ(cache.SearchKey(Key(1), nullptr, false, nullptr), -1);
}

TEST(OrvZCacheManConcurrencyTest, WaitingOperationsPollUntilTheBusyEntryIsReleased) {
  struct Case {
    const char* name;
    int16_t (*run)(Cache&);
    int32_t countAfter;
  };
  const Case cases[] = {
      // Replacing the busy entry under key 1 waits until it can be removed.
      {"Add", [](Cache& cache) { return cache.Add(Key(1), Holding(10)); }, 2},
      {"SetMaxCount", [](Cache& cache) { return cache.SetMaxCount(1); }, 1},
      {"DelBottom", [](Cache& cache) { return cache.DelBottom(false); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvtest::Watchdog watchdog(60, c.name);
    orvtest::FakeClock clock;
    Cache cache;
    ASSERT_EQ(cache.Add(Key(1), Holding(1)), 0);
    ASSERT_EQ(cache.Add(Key(2), Holding(2)), 0);
    const Container busy = EntryOf(cache, Key(1));
    Holder holder(busy);
    std::atomic<bool> done{false};
    int16_t result = -5;
    std::thread waiter([&] {
      result = c.run(cache);
      done.store(true);
    });
    orvtest::WaitUntil([&] { return PollRounds(clock) > 0; });
    EXPECT_FALSE(done.load());
    // The waiting operation holds no manager lock between its rounds.
    EXPECT_EQ(cache.GetCount(), 2);
    holder.Release();
    waiter.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(cache.GetCount(), c.countAfter);
    EXPECT_EQ(cache.SearchKey(Key(1), nullptr, false, nullptr), c.countAfter == 2 ? 0 : -1);
  }
}

TEST(OrvZCacheManConcurrencyTest, SearchKeyOnABusyEntryWaitsWithoutHoldingUpTheCache) {
  orvtest::Watchdog watchdog(60, "SearchKeyOnABusyEntryWaitsWithoutHoldingUpTheCache");
  orvtest::FakeClock clock;
  Cache cache;
  ASSERT_EQ(cache.Add(Key(1), Holding(1)), 0);
  const Container busy = EntryOf(cache, Key(1));
  Holder holder(busy);
  Container found;
  std::atomic<bool> done{false};
  std::thread searcher([&] {
    EXPECT_EQ(cache.SearchKey(Key(1), &found, false, nullptr), 0);
    done.store(true);
  });
  orvtest::WaitUntil([&] { return PollRounds(clock) > 0; });
  // Taking the reference needs the object's lock; the cache stays usable while it is awaited.
  EXPECT_EQ(cache.Add(Key(2), Holding(2)), 0);
  EXPECT_EQ(cache.GetCount(), 2);
  EXPECT_FALSE(done.load());
  holder.Release();
  searcher.join();
  ASSERT_NE(ObjectOf(found), nullptr);
  EXPECT_EQ(ObjectOf(found)->m_lValue, 1);
}

TEST(OrvZCacheManConcurrencyTest, AssignmentWaitsForBusyEntriesWithoutHoldingTheSourcesLock) {
  orvtest::Watchdog watchdog(60, "AssignmentWaitsForBusyEntriesWithoutHoldingTheSourcesLock");
  for (const bool busyInTarget : {true, false}) {
    SCOPED_TRACE(busyInTarget ? "busy entry in the target" : "busy entry in the source");
    orvtest::FakeClock clock;
    Cache source;
    ASSERT_EQ(source.Add(Key(1), Holding(1)), 0);
    Cache target;
    ASSERT_EQ(target.Add(Key(50), Holding(50)), 0);
    const Container busy = busyInTarget ? EntryOf(target, Key(50)) : EntryOf(source, Key(1));
    Holder holder(busy);
    std::atomic<bool> done{false};
    std::thread assigner([&] {
      target = source;
      done.store(true);
    });
    orvtest::WaitUntil([&] { return PollRounds(clock) > 0; });
    // A thread that waits for the source meanwhile is not held up.
    EXPECT_EQ(source.Add(Key(2), Holding(2)), 0);
    EXPECT_EQ(source.GetCount(), 2);
    EXPECT_FALSE(done.load());
    holder.Release();
    assigner.join();
    EXPECT_EQ(target.GetCount(), 2);
    EXPECT_EQ(target.SearchKey(Key(50), nullptr, false, nullptr), -1);
    Container copied;
    ASSERT_EQ(target.SearchKey(Key(1), &copied, false, nullptr), 0);
    EXPECT_EQ(ObjectOf(copied), ObjectOf(EntryOf(source, Key(1))));
  }
}

// Four threads ask for one key at once: the object is created once, and neither they nor threads
// that look the key up meanwhile ever obtain it before its creator has computed it.
TEST(OrvZCacheManConcurrencyTest, SearchOrAddCreatesOnceAndNobodyObtainsAnUncomputedObject) {
  orvtest::Watchdog watchdog(240, "SearchOrAddCreatesOnceAndNobodyObtainsAnUncomputedObject");
  constexpr int kRounds = 200;
  constexpr int kAskers = 4;
  constexpr int kLookers = 4;
  Cache cache;
  const int createdBefore = g_created.load();
  std::atomic<int> uncomputed{0};
  std::atomic<int> creators{0};
  // The value an obtained object must carry; read under the object's lock.
  auto check = [&](Container& container, OrvZObjAccessor& accessor, int32_t expected) {
    if (accessor.GetContents() == nullptr) accessor = container.Access(false);
    if (accessor.Get<Result>()->m_lValue != expected) uncomputed.fetch_add(1);
    accessor.Reset();
  };
  for (int round = 0; round < kRounds; ++round) {
    const OrvZCacheManKey key = Key(static_cast<uint32_t>(round));
    const int32_t value = round + 1;
    std::atomic<int> ready{0};
    std::atomic<bool> asked{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kAskers; ++t) {
      threads.emplace_back([&] {
        ready.fetch_add(1);
        orvtest::WaitUntil([&] { return ready.load() == kAskers + kLookers; });
        Container container;
        OrvZObjAccessor accessor;
        const int16_t result = cache.SearchOrAdd(key, container, &accessor, false, true);
        if (result == ORVZ_CACHEMAN_CREATED) {
          creators.fetch_add(1);
          asked.store(true);
          for (int k = 0; k < 50; ++k) std::this_thread::yield();  // computing
          accessor.Get<Result>()->m_lValue = value;
          accessor.Reset();
        } else if (result == 0) {
          check(container, accessor, value);
        } else {
          uncomputed.fetch_add(1000);
        }
      });
    }
    for (int t = 0; t < kLookers; ++t) {
      threads.emplace_back([&] {
        ready.fetch_add(1);
        orvtest::WaitUntil([&] { return ready.load() == kAskers + kLookers; });
        // Plain lookups race with the creation and take the object as soon as it can be had.
        for (;;) {
          Container container;
          OrvZObjAccessor accessor;
          const int16_t result = cache.Search(key, &container, &accessor, true, false, nullptr);
          if (result == 0 && container.m_pContents.load() != nullptr) {
            check(container, accessor, value);
            return;
          }
          std::this_thread::yield();
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(asked.load());
  }
  EXPECT_EQ(uncomputed.load(), 0);
  EXPECT_EQ(creators.load(), kRounds);
  EXPECT_EQ(g_created.load() - createdBefore, kRounds);
  EXPECT_EQ(cache.GetCount(), kRounds);
}
