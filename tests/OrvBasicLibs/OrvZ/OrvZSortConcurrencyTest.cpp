#include "OrvBasicLibs/OrvZ/OrvZInterlockedCounter.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZSort.h"
#include "OrvBasicLibs/OrvZ/OrvZThreadService.h"
#include "platform/Memory.h"
#include "platform/Threads.h"
#include "tests/OrvBasicLibs/OrvZ/OrvZSortTestItems.h"
#include "tests/support/TestThreadService.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <vector>

using orvz_sort_test::Item;
using orvz_sort_test::ItemList;

namespace {

int16_t SortByKey(ItemList& list, int32_t minPiece, int32_t maxThreads, OrvZProgress* progress = nullptr,
                  bool onShell = false) {
  list.m_pfnCompare = &orvz_sort_test::ByKey;
  const int16_t result = onShell ? list.MergeSortOnShellService(minPiece, maxThreads, progress)
                                 : list.MergeSort(minPiece, maxThreads, progress);
  list.m_pfnCompare = nullptr;
  return result;
}

// Answers "cancel" from its `from`-th question on, whoever asks.
class CancelFromCall : public OrvZProgress {
 public:
  explicit CancelFromCall(int from) : m_from(from) {}
  bool IsCancel() override { return m_calls.fetch_add(1) + 1 >= m_from; }
  int Calls() const { return m_calls.load(); }

 private:
  const int m_from;
  std::atomic<int> m_calls{0};
};

// Answers "cancel" once the compare function (ByKeyCounting) has been called `after` times.
class CancelAfterCompares : public OrvZProgress {
 public:
  explicit CancelAfterCompares(int64_t after) : m_after(after) {}
  bool IsCancel() override { return m_compares.load() >= m_after; }
  std::atomic<int64_t> m_compares{0};

 private:
  const int64_t m_after;
};

int ByKeyCounting(const Item* a, const Item* b, void* userData) {
  static_cast<CancelAfterCompares*>(userData)->m_compares.fetch_add(1);
  return orvz_sort_test::ByKey(a, b, nullptr);
}

}  // namespace

// The evidence of the sort: 100,000 items with many equal keys, six worker threads, and the order
// of a stable sort (no piece goes to the quick sort with a minimum piece of 1).
TEST(OrvZSortConcurrencyTest, AHundredThousandItemsOnSixThreadsComeOutInStableOrder) {
  orvtest::Watchdog watchdog(300, "AHundredThousandItemsOnSixThreadsComeOutInStableOrder");
  orvtest::ScopedThreadService service(6);
  const int64_t objectsBefore = OrvZObjContentsMemCounter().Get().currentCount;
  const std::vector<Item> items = orvz_sort_test::RandomItems(100000, 1000, 2024u);
  ItemList list;
  orvz_sort_test::Fill(list, items);
  EXPECT_EQ(SortByKey(list, 1, 6), 0);
  EXPECT_TRUE(orvz_sort_test::LinksAreConsistent(list));
  EXPECT_EQ(orvz_sort_test::Seqs(orvz_sort_test::Read(list)), orvz_sort_test::StableOrder(items));
  EXPECT_GT(service->Ran(), 0);
  EXPECT_EQ(service->Queued(), 0);  // every job ran or was taken back
  // Every piece and job (shared objects) was freed again once the workers let go of their jobs.
  service->Stop();
  EXPECT_EQ(OrvZObjContentsMemCounter().Get().currentCount, objectsBefore);
}

TEST(OrvZSortConcurrencyTest, TheTypedListSortSortsOnTheDefaultService) {
  orvtest::Watchdog watchdog(300, "TheTypedListSortSortsOnTheDefaultService");
  orvtest::ScopedThreadService service(6);
  const std::vector<Item> items = orvz_sort_test::RandomItems(50000, 1 << 30, 99u);
  ItemList list;
  orvz_sort_test::Fill(list, items);
  EXPECT_EQ(list.Sort(&orvz_sort_test::ByKey, nullptr), 0);
  const std::vector<Item> sorted = orvz_sort_test::Read(list);
  EXPECT_TRUE(orvz_sort_test::IsSortedByKey(sorted));
  EXPECT_TRUE(orvz_sort_test::IsPermutation(sorted, items.size()));
}

TEST(OrvZSortConcurrencyTest, TheShellFlagPicksTheShellService) {
  orvtest::Watchdog watchdog(300, "TheShellFlagPicksTheShellService");
  orvtest::ScopedThreadService standard(4);
  orvtest::ScopedThreadService shell(4, orvtest::ScopedThreadService::Slot::SHELL);
  const std::vector<Item> items = orvz_sort_test::RandomItems(20000, 100, 4u);
  ItemList list;
  orvz_sort_test::Fill(list, items);
  EXPECT_EQ(SortByKey(list, 1, 4, nullptr, true), 0);
  EXPECT_EQ(orvz_sort_test::Seqs(orvz_sort_test::Read(list)), orvz_sort_test::StableOrder(items));
  EXPECT_GT(shell->Inserted(), 0);
  EXPECT_EQ(standard->Inserted(), 0);

  ItemList again;
  orvz_sort_test::Fill(again, items);
  EXPECT_EQ(SortByKey(again, 1, 4), 0);
  EXPECT_GT(standard->Inserted(), 0);
}

TEST(OrvZSortConcurrencyTest, WithoutThreadsOrBelowTwoPiecesNoJobIsStarted) {
  orvtest::Watchdog watchdog(300, "WithoutThreadsOrBelowTwoPiecesNoJobIsStarted");
  orvtest::ScopedThreadService service(4);
  const std::vector<Item> items = orvz_sort_test::RandomItems(5000, 100, 8u);
  ItemList noThreads;
  orvz_sort_test::Fill(noThreads, items);
  EXPECT_EQ(SortByKey(noThreads, 1, 0), 0);
  EXPECT_EQ(orvz_sort_test::Seqs(orvz_sort_test::Read(noThreads)), orvz_sort_test::StableOrder(items));
  ItemList quickOnly;
  orvz_sort_test::Fill(quickOnly, items);
  EXPECT_EQ(SortByKey(quickOnly, 2501, -1), 0);  // 5000 is below twice 2501: never split
  const std::vector<Item> sorted = orvz_sort_test::Read(quickOnly);
  EXPECT_TRUE(orvz_sort_test::IsSortedByKey(sorted));
  EXPECT_TRUE(orvz_sort_test::IsPermutation(sorted, items.size()));
  EXPECT_EQ(service->Inserted(), 0);
  EXPECT_EQ(service->Refused(), 0);
}

// A cancel that comes while pieces are left that nobody claims any more must end the sort with 1
// and the old order, wherever it is noticed: in a merge, in a quick sort or when a piece is claimed
// (then nothing else would ever move the root). Single-threaded, so every question is reached.
TEST(OrvZSortConcurrencyTest, ACancelAtAnyQuestionEndsWithOneAndTheOldOrder) {
  orvtest::Watchdog watchdog(300, "ACancelAtAnyQuestionEndsWithOneAndTheOldOrder");
  const std::vector<Item> items = orvz_sort_test::RandomItems(64, 8, 21u);
  for (int32_t minPiece : {1, 4}) {
    CancelFromCall never(1 << 30);
    ItemList dry;
    orvz_sort_test::Fill(dry, items);
    ASSERT_EQ(SortByKey(dry, minPiece, -1, &never), 0);
    ASSERT_GT(never.Calls(), 0);
    for (int from = 1; from <= never.Calls(); ++from) {
      ItemList list;
      orvz_sort_test::Fill(list, items);
      CancelFromCall cancel(from);
      EXPECT_EQ(SortByKey(list, minPiece, -1, &cancel), 1) << minPiece << " " << from;
      EXPECT_EQ(orvz_sort_test::Seqs(orvz_sort_test::Read(list)), orvz_sort_test::Identity(items.size()))
          << minPiece << " " << from;
    }
  }
}

class OrvZSortCancelTest : public ::testing::TestWithParam<int64_t> {};

TEST_P(OrvZSortCancelTest, ACancelDuringTheThreadedSortKeepsTheOldOrder) {
  orvtest::Watchdog watchdog(300, "ACancelDuringTheThreadedSortKeepsTheOldOrder");
  orvtest::ScopedThreadService service(6);
  const std::vector<Item> items = orvz_sort_test::RandomItems(100000, 1000, 77u);
  ItemList list;
  orvz_sort_test::Fill(list, items);
  CancelAfterCompares cancel(GetParam());
  list.m_pfnCompare = &ByKeyCounting;
  list.m_pUserData = &cancel;
  const int16_t result = list.MergeSort(1, 6, &cancel);
  list.m_pfnCompare = nullptr;
  EXPECT_EQ(result, 1);
  EXPECT_EQ(orvz_sort_test::Seqs(orvz_sort_test::Read(list)), orvz_sort_test::Identity(items.size()));
  EXPECT_EQ(service->Queued(), 0);
}

// A full sort of 100,000 items takes well over a million compares.
INSTANTIATE_TEST_SUITE_P(Moments, OrvZSortCancelTest, ::testing::Values(int64_t{0}, int64_t{5000}, int64_t{500000}));

namespace {

// Refuses every allocation made on another thread than the one that installed it, and counts the
// refusals: the failure of a piece in a worker job.
class WorkerShortage : public platform::Allocator {
 public:
  WorkerShortage() : m_owner(GetCurrentThreadId()), m_previous(platform::SetAllocator(this)) {}
  ~WorkerShortage() override { platform::SetAllocator(m_previous); }
  void* Allocate(size_t bytes) override {
    if (GetCurrentThreadId() != m_owner) {
      m_refused.fetch_add(1);
      return nullptr;
    }
    return std::malloc(bytes == 0 ? 1 : bytes);
  }
  void Free(void* block) override { std::free(block); }
  int Refused() const { return m_refused.load(); }

 private:
  const DWORD m_owner;
  std::atomic<int> m_refused{0};
  platform::Allocator* m_previous;
};

struct FailureSetup {
  WorkerShortage* shortage;
  DWORD caller;
};

// The caller's first compares wait until a worker has failed, so the worker's piece fails while the
// caller's own part of the work goes on and succeeds.
int ByKeyAfterAWorkerFailed(const Item* a, const Item* b, void* userData) {
  auto* setup = static_cast<FailureSetup*>(userData);
  if (GetCurrentThreadId() == setup->caller) {
    orvtest::WaitUntil([setup] { return setup->shortage->Refused() > 0; });
  }
  return orvz_sort_test::ByKey(a, b, nullptr);
}

}  // namespace

TEST(OrvZSortConcurrencyTest, APieceThatFailsInAWorkerFailsTheSortAndKeepsTheOldOrder) {
  orvtest::Watchdog watchdog(300, "APieceThatFailsInAWorkerFailsTheSortAndKeepsTheOldOrder");
  orvtest::ScopedThreadService service(6);
  const std::vector<Item> items = orvz_sort_test::RandomItems(100000, 1000, 31u);
  ItemList list;
  orvz_sort_test::Fill(list, items);
  int16_t result;
  {
    WorkerShortage shortage;
    FailureSetup setup{&shortage, GetCurrentThreadId()};
    list.m_pfnCompare = &ByKeyAfterAWorkerFailed;
    list.m_pUserData = &setup;
    result = list.MergeSort(100, -1, nullptr);
    list.m_pfnCompare = nullptr;
    list.m_pUserData = nullptr;
    EXPECT_GT(shortage.Refused(), 0);
  }
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(orvz_sort_test::LinksAreConsistent(list));
  EXPECT_EQ(orvz_sort_test::Seqs(orvz_sort_test::Read(list)), orvz_sort_test::Identity(items.size()));
  EXPECT_EQ(service->Queued(), 0);
}

// The service stops taking jobs after the first: pieces listed for later jobs must still be done,
// by the caller.
TEST(OrvZSortConcurrencyTest, ARefusedHandOnLeavesTheRestToTheCaller) {
  orvtest::Watchdog watchdog(300, "ARefusedHandOnLeavesTheRestToTheCaller");
  for (int accepted : {1, 2, 5}) {
    orvtest::ScopedThreadService service(6);
    service->RefuseAfter(accepted);
    const std::vector<Item> items = orvz_sort_test::RandomItems(10000, 500, 6u + static_cast<uint32_t>(accepted));
    ItemList list;
    orvz_sort_test::Fill(list, items);
    EXPECT_EQ(SortByKey(list, 1, -1), 0) << accepted;
    EXPECT_EQ(orvz_sort_test::Seqs(orvz_sort_test::Read(list)), orvz_sort_test::StableOrder(items)) << accepted;
    EXPECT_EQ(service->Inserted(), accepted);
    EXPECT_GT(service->Refused(), 0);
  }
}

// Jobs that are still queued when the sort ends are taken back, and the sort never returns while
// a job of it runs.
TEST(OrvZSortConcurrencyTest, JobsStillQueuedAtTheEndAreTakenBack) {
  orvtest::Watchdog watchdog(300, "JobsStillQueuedAtTheEndAreTakenBack");
  orvtest::ScopedThreadService service(2);
  service->Hold(true);  // no job starts: the caller does everything
  const std::vector<Item> items = orvz_sort_test::RandomItems(20000, 100, 12u);
  ItemList list;
  orvz_sort_test::Fill(list, items);
  EXPECT_EQ(SortByKey(list, 1, 4), 0);
  EXPECT_EQ(orvz_sort_test::Seqs(orvz_sort_test::Read(list)), orvz_sort_test::StableOrder(items));
  EXPECT_EQ(service->Inserted(), 4);
  EXPECT_EQ(service->Cancelled(), 4);
  EXPECT_EQ(service->Queued(), 0);
  service->Hold(false);
  EXPECT_EQ(service->Ran(), 0);
}
