#include "OrvBasicLibs/OrvZ/OrvZFileAccessElm.h"
#include "OrvBasicLibs/OrvZ/OrvZFileAccessLock.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZQuickSort.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "platform/Threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The application's file lock sets the stop flag under the state lock; this stands in for it.
class StoppableLock : public OrvZFileAccessLock {
 public:
  void SetStop(bool stop) {
    m_stateLock.LockRecursive(0, nullptr);
    m_bStop = stop ? 1 : 0;
    m_stateLock.UnlockRecursive();
  }
};

class IntSorter : public OrvZQuickSort {
 public:
  int Compare(const void* a, const void* b) override {
    const int x = *static_cast<const int*>(a);
    const int y = *static_cast<const int*>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
};

bool IsFree(const OrvZSemaphoreX& lock) { return lock.m_lLockWord.load() == 0 && lock.GetRecursionCount() == 0; }

}  // namespace

TEST(OrvZFileAccessLockTest, ANewLockDoesNotStopAndHoldsNothing) {
  OrvZFileAccessLock lock;
  EXPECT_FALSE(lock.IsCancel());
  EXPECT_EQ(lock.m_bStop, 0);
  EXPECT_STREQ(lock.m_name.GetString(), "");
  EXPECT_EQ(lock.m_elements.GetCount(), 0);
  EXPECT_EQ(lock.GetKind(), OrvZProgress::KIND_PROGRESS);
  EXPECT_EQ(lock.GetReportedPercent(), -1);
  EXPECT_FALSE(lock.IsPollingCancel());
  EXPECT_TRUE(IsFree(lock.m_stateLock));
}

TEST(OrvZFileAccessLockTest, TheCancelQueryAnswersTheStopFlagAndGivesTheStateLockBack) {
  StoppableLock lock;
  lock.SetStop(true);
  OrvZProgress& progress = lock;  // asked as a progress object, as long operations do
  EXPECT_TRUE(progress.IsCancel());
  EXPECT_TRUE(IsFree(lock.m_stateLock));
  lock.SetStop(false);
  EXPECT_FALSE(progress.IsCancel());
  // The base cancel flag of the progress part plays no part.
  lock.m_bCancel = true;
  EXPECT_FALSE(progress.IsCancel());
}

TEST(OrvZFileAccessLockTest, AThreadThatHoldsTheStateLockMayAskToo) {
  StoppableLock lock;
  lock.m_stateLock.LockRecursive(0, nullptr);
  lock.m_bStop = 1;
  EXPECT_TRUE(lock.IsCancel());
  EXPECT_EQ(lock.m_stateLock.GetRecursionCount(), 1);  // still held once, by this thread
  EXPECT_EQ(lock.m_stateLock.GetOwnerThreadId(), GetCurrentThreadId());
  lock.m_stateLock.UnlockRecursive();
  EXPECT_TRUE(IsFree(lock.m_stateLock));
}

TEST(OrvZFileAccessLockTest, AStoppedLockStopsTheOperationItIsHandedTo) {
  StoppableLock lock;
  std::vector<int> values(1000);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int>((i * 7919) % 1000);
  IntSorter sorter;
  lock.SetStop(true);
  EXPECT_EQ(sorter.QuickSort(values.data(), static_cast<int32_t>(values.size()), sizeof(int), &lock),
            OrvZQuickSort::RESULT_STOPPED);
  lock.SetStop(false);
  EXPECT_EQ(sorter.QuickSort(values.data(), static_cast<int32_t>(values.size()), sizeof(int), &lock),
            OrvZQuickSort::RESULT_DONE);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST(OrvZFileAccessLockTest, DestroyingTheLockDropsItsReferencesToTheElements) {
  OrvZObjContainer<OrvZFileAccessElm> element;
  element.SetContents(new OrvZFileAccessElm, sizeof(OrvZFileAccessElm));
  OrvZObjContents* object = element.m_pContents.load();
  {
    OrvZObjContainer<OrvZFileAccessLock> shared;
    shared.SetContents(new OrvZFileAccessLock, sizeof(OrvZFileAccessLock));
    auto* lock = static_cast<OrvZFileAccessLock*>(shared.m_pContents.load());
    lock->m_elements.AddTail(element);
    lock->m_elements.AddTail(element);
    EXPECT_EQ(object->GetRefCount(), 3);
  }
  EXPECT_EQ(object->GetRefCount(), 1);
}
