#include "OrvBasicLibs/OrvZ/OrvZInterlockedCounter.h"
#include "OrvBasicLibs/OrvZ/OrvZObjAccessor.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContainer.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"
#include "platform/Threads.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace {

// What happened to the test objects of one test.
struct Probe {
  int finalReleases = 0;
  int deletions = 0;
  bool lockFreeAtFinalRelease = false;
};

class Shared : public OrvZObjContents {
 public:
  explicit Shared(Probe* probe, bool agreeToDelete = true) : m_probe(probe), m_agree(agreeToDelete) {}
  ~Shared() override { ++m_probe->deletions; }
  bool OnFinalRelease() override {
    ++m_probe->finalReleases;
    m_probe->lockFreeAtFinalRelease = m_lock.m_lLockWord.load() == 0;
    return m_agree;
  }

 private:
  Probe* m_probe;
  bool m_agree;
};

constexpr uint32_t kSize = sizeof(Shared);

using Container = OrvZObjContainer<Shared>;

// Objects counted now, and their bytes.
struct Stats {
  int64_t count;
  int64_t size;
};
Stats Now() {
  const OrvZInterlockedCounter::Figures f = OrvZObjContentsMemCounter().Get();
  return {f.currentCount, f.currentSize};
}

bool IsFree(const OrvZSemaphoreX& lock) { return lock.m_lLockWord.load() == 0 && lock.GetRecursionCount() == 0; }

// A clock on which any sleep ends the call with an exception, so that a retry loop that must not
// happen fails the test instead of hanging it.
class NoSleepClock : public orvtest::FakeClock {
 public:
  void SleepMilliseconds(DWORD ms) override { throw std::runtime_error("slept " + std::to_string(ms) + " ms"); }
};

}  // namespace

TEST(OrvZObjContainerTest, TwoContainersShareOneObjectWithOneStatisticsEntry) {
  Probe probe;
  const Stats before = Now();
  Shared* object = new Shared(&probe);
  std::optional<Container> first(std::in_place);
  first->SetContents(object, kSize);
  std::optional<Container> second(*first);

  EXPECT_EQ(object->GetRefCount(), 2);
  EXPECT_EQ(object->m_ulObjSize, kSize);
  EXPECT_EQ(object->m_bManaged, 1);
  EXPECT_EQ(Now().count, before.count + 1);
  EXPECT_EQ(Now().size, before.size + kSize);

  second.reset();
  EXPECT_EQ(object->GetRefCount(), 1);
  EXPECT_EQ(probe.finalReleases, 0);
  EXPECT_EQ(probe.deletions, 0);

  first.reset();
  EXPECT_EQ(probe.finalReleases, 1);
  EXPECT_TRUE(probe.lockFreeAtFinalRelease);
  EXPECT_EQ(probe.deletions, 1);
  EXPECT_EQ(Now().count, before.count);
  EXPECT_EQ(Now().size, before.size);
}

TEST(OrvZObjContainerTest, FinalReleaseThatRefusesKeepsTheObjectAliveAndUncounted) {
  Probe probe;
  const Stats before = Now();
  Shared object(&probe, false);
  {
    Container container;
    container.SetContents(&object, kSize);
    EXPECT_EQ(Now().count, before.count + 1);
  }
  EXPECT_EQ(probe.finalReleases, 1);
  EXPECT_EQ(probe.deletions, 0);
  EXPECT_EQ(object.GetRefCount(), 0);
  EXPECT_TRUE(IsFree(object.m_lock));
  EXPECT_EQ(object.m_lLifeMarker, OrvZObjContents::MARK_CONSTRUCTED);
  EXPECT_EQ(Now().count, before.count);
  EXPECT_EQ(Now().size, before.size);
}

// An object that never came with a size was never added to the statistics, so its final release
// must not take anything off them; the same holds for a survivor that comes back without a size.
TEST(OrvZObjContainerTest, ObjectsWithoutSizeNeverChangeTheStatistics) {
  Probe probe;
  const Stats before = Now();
  {
    Container container;
    container.SetContents(new Shared(&probe), 0);
  }
  EXPECT_EQ(probe.deletions, 1);
  EXPECT_EQ(Now().count, before.count);
  EXPECT_EQ(Now().size, before.size);

  Shared survivor(&probe, false);
  Container container;
  container.SetContents(&survivor, kSize);
  container.SetContents(nullptr, 0);
  container.SetContents(&survivor, 0);
  EXPECT_EQ(survivor.m_ulObjSize, 0u);
  container.SetContents(nullptr, 0);
  EXPECT_EQ(Now().count, before.count);
  EXPECT_EQ(Now().size, before.size);
}

TEST(OrvZObjContainerTest, SettingTheHeldObjectKeepsItsCountAndNullReleasesIt) {
  Probe probe;
  const Stats before = Now();
  Shared* object = new Shared(&probe);
  Container container;
  container.SetContents(object, kSize);
  container.SetContents(object, kSize);
  EXPECT_EQ(object->GetRefCount(), 1);
  EXPECT_EQ(probe.finalReleases, 0);
  EXPECT_EQ(Now().count, before.count + 1);
  EXPECT_TRUE(IsFree(container.m_lock));
  EXPECT_TRUE(IsFree(object->m_lock));

  container.SetContents(nullptr, 0);
  EXPECT_EQ(container.m_pContents.load(), nullptr);
  EXPECT_EQ(probe.deletions, 1);
  EXPECT_EQ(Now().count, before.count);
}

TEST(OrvZObjContainerTest, SelfAssignmentChangesNothing) {
  Probe probe;
  Shared* object = new Shared(&probe);
  Container container;
  container.SetContents(object, kSize);
  Container& alias = container;
  container = alias;
  container.Assign(alias);
  EXPECT_EQ(container.m_pContents.load(), object);
  EXPECT_EQ(object->GetRefCount(), 1);
  EXPECT_EQ(probe.finalReleases, 0);
  EXPECT_TRUE(IsFree(container.m_lock));
}

TEST(OrvZObjContainerTest, AssignmentReplacesTheTargetsObject) {
  Probe probe;
  const Stats before = Now();
  Shared* kept = new Shared(&probe);
  Container target;
  target.SetContents(new Shared(&probe), kSize);
  Container source;
  source.SetContents(kept, kSize);
  ASSERT_EQ(Now().count, before.count + 2);

  target = source;
  EXPECT_EQ(target.m_pContents.load(), kept);
  EXPECT_EQ(kept->GetRefCount(), 2);
  EXPECT_EQ(probe.deletions, 1);
  EXPECT_EQ(Now().count, before.count + 1);  // the shared object keeps its one entry

  Container empty;
  target = empty;
  EXPECT_EQ(target.m_pContents.load(), nullptr);
  EXPECT_EQ(kept->GetRefCount(), 1);
  source = empty;
  EXPECT_EQ(probe.deletions, 2);
  EXPECT_EQ(Now().count, before.count);
  EXPECT_TRUE(IsFree(target.m_lock));
  EXPECT_TRUE(IsFree(source.m_lock));
}

namespace {
struct AccessCase {
  bool full;
  bool tryMode;
  bool attached;  // the accessor got the container
};
}  // namespace

class OrvZObjAccessorAttachTest : public ::testing::TestWithParam<AccessCase> {};

TEST_P(OrvZObjAccessorAttachTest, HoldsTheLocksOfWhatItAttachedAndGivesThemBack) {
  const AccessCase c = GetParam();
  Probe probe;
  Shared* object = new Shared(&probe);
  Container container;
  if (c.full) container.SetContents(object, kSize);
  {
    OrvZObjAccessor accessor;
    EXPECT_EQ(accessor.Attach(&container, c.tryMode), c.attached ? 0 : -1);
    EXPECT_EQ(accessor.m_pContainer, c.attached ? &container : nullptr);
    EXPECT_EQ(accessor.GetContents(), c.attached && c.full ? object : nullptr);
    EXPECT_EQ(container.m_lock.GetRecursionCount(), c.attached ? 1 : 0);
    EXPECT_EQ(container.m_lock.GetOwnerThreadId(), c.attached ? GetCurrentThreadId() : 0u);
    EXPECT_EQ(object->m_lock.GetRecursionCount(), c.attached && c.full ? 1 : 0);
  }
  EXPECT_TRUE(IsFree(container.m_lock));
  EXPECT_TRUE(IsFree(object->m_lock));
  if (!c.full) delete object;
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZObjAccessorAttachTest,
                         ::testing::Values(AccessCase{true, false, true},     // both locks
                                           AccessCase{true, true, true},      // both locks, no waiting
                                           AccessCase{false, false, true},    // only the container lock
                                           AccessCase{false, true, false}));  // try mode needs contents

TEST(OrvZObjAccessorTest, NestedAndMovedAccessorsGiveBackEachLevelOnce) {
  Probe probe;
  Container container;
  Shared* object = new Shared(&probe);
  container.SetContents(object, kSize);
  {
    OrvZObjAccessor outer = container.Access(false);
    {
      OrvZObjAccessor inner = container.Access(true);
      EXPECT_EQ(inner.Get<Shared>(), object);
      EXPECT_EQ(container.m_lock.GetRecursionCount(), 2);
      EXPECT_EQ(object->m_lock.GetRecursionCount(), 2);
      OrvZObjAccessor moved(std::move(inner));
      EXPECT_EQ(inner.m_pContainer, nullptr);
      EXPECT_EQ(inner.GetContents(), nullptr);
      EXPECT_EQ(moved.GetContents(), object);
      EXPECT_EQ(moved.Attach(&container, false), 0);  // the same container: nothing changes
      EXPECT_EQ(container.m_lock.GetRecursionCount(), 2);
    }
    EXPECT_EQ(container.m_lock.GetRecursionCount(), 1);
    EXPECT_EQ(object->m_lock.GetRecursionCount(), 1);
    EXPECT_EQ(outer.GetRefCount(), 1);
    // Setting the held object again while an accessor holds it keeps it alive.
    container.SetContents(object, kSize);
    EXPECT_EQ(probe.finalReleases, 0);
  }
  EXPECT_TRUE(IsFree(container.m_lock));
  EXPECT_TRUE(IsFree(object->m_lock));
}

TEST(OrvZObjAccessorTest, ReattachingMovesTheLocksToTheOtherContainer) {
  Probe probe;
  Container first;
  Container second;
  Shared* a = new Shared(&probe);
  Shared* b = new Shared(&probe);
  first.SetContents(a, kSize);
  second.SetContents(b, kSize);
  OrvZObjAccessor accessor(&first, false);
  EXPECT_EQ(accessor.Attach(&second, true), 0);
  EXPECT_TRUE(IsFree(first.m_lock));
  EXPECT_TRUE(IsFree(a->m_lock));
  EXPECT_EQ(second.m_lock.GetRecursionCount(), 1);
  EXPECT_EQ(b->m_lock.GetRecursionCount(), 1);
  accessor.Reset();
  EXPECT_TRUE(IsFree(second.m_lock));
  EXPECT_TRUE(IsFree(b->m_lock));
}

TEST(OrvZObjAccessorTest, ReplaceContentsWithNullEmptiesTheContainerAndReleasesTheObject) {
  Probe probe;
  const Stats before = Now();
  Container container;
  Shared* object = new Shared(&probe);
  container.SetContents(object, kSize);
  {
    OrvZObjAccessor accessor = container.Access(false);
    EXPECT_EQ(accessor.ReplaceContents(nullptr, 0), 0);
    EXPECT_EQ(container.m_pContents.load(), nullptr);
    EXPECT_EQ(accessor.GetContents(), nullptr);
    EXPECT_EQ(probe.finalReleases, 1);
    EXPECT_TRUE(probe.lockFreeAtFinalRelease);  // the accessor's level went back before deletion
    EXPECT_EQ(probe.deletions, 1);
    EXPECT_EQ(container.m_lock.GetRecursionCount(), 1);
  }
  EXPECT_TRUE(IsFree(container.m_lock));
  EXPECT_EQ(Now().count, before.count);
  EXPECT_EQ(Now().size, before.size);
}

TEST(OrvZObjAccessorTest, ReplaceContentsHandsTheAccessorTheNewObjectsLock) {
  Probe probe;
  const Stats before = Now();
  Container container;
  Container other;
  Shared* old = new Shared(&probe);
  Shared* replacement = new Shared(&probe);
  container.SetContents(old, kSize);
  other.SetContents(old, kSize);  // the old object survives through the other container
  {
    OrvZObjAccessor accessor = container.Access(false);
    EXPECT_EQ(accessor.ReplaceContents(replacement, 2 * kSize), 0);
    EXPECT_EQ(accessor.Get<Shared>(), replacement);
    EXPECT_EQ(container.m_pContents.load(), replacement);
    EXPECT_EQ(replacement->GetRefCount(), 1);
    EXPECT_EQ(replacement->m_lock.GetRecursionCount(), 1);
    EXPECT_EQ(old->GetRefCount(), 1);
    EXPECT_TRUE(IsFree(old->m_lock));
    EXPECT_EQ(Now().size, before.size + 3 * kSize);
  }
  EXPECT_TRUE(IsFree(replacement->m_lock));
  EXPECT_TRUE(IsFree(container.m_lock));
  EXPECT_EQ(probe.deletions, 0);
}

TEST(OrvZObjAccessorTest, ReplaceContentsWithoutContainerFailsAndTakesNothing) {
  Probe probe;
  Shared object(&probe);
  OrvZObjAccessor accessor;
  EXPECT_EQ(accessor.ReplaceContents(&object, kSize), -1);
  EXPECT_EQ(object.GetRefCount(), 0);
  EXPECT_TRUE(IsFree(object.m_lock));
  EXPECT_EQ(accessor.ReplaceContents(nullptr, 0), 0);
}

TEST(OrvZObjContainerTest, AccessPairHoldsBothObjectsAndTheSameContainerOnce) {
  Probe probe;
  Container a;
  Container b;
  Shared* x = new Shared(&probe);
  Shared* y = new Shared(&probe);
  a.SetContents(x, kSize);
  b.SetContents(y, kSize);
  {
    OrvZObjAccessor second;
    OrvZObjAccessor first = a.AccessPair(b, second, true);
    EXPECT_EQ(first.GetContents(), x);
    EXPECT_EQ(second.GetContents(), y);
    EXPECT_EQ(a.m_lock.GetRecursionCount(), 1);
    EXPECT_EQ(b.m_lock.GetRecursionCount(), 1);
    EXPECT_EQ(x->m_lock.GetRecursionCount(), 1);
    EXPECT_EQ(y->m_lock.GetRecursionCount(), 1);
  }
  {
    b = a;  // both hold x
    OrvZObjAccessor second;
    OrvZObjAccessor first = a.AccessPair(a, second, true);
    EXPECT_EQ(second.GetContents(), x);
    EXPECT_EQ(a.m_lock.GetRecursionCount(), 1);
    EXPECT_EQ(x->m_lock.GetRecursionCount(), 1);
    OrvZObjAccessor third;
    OrvZObjAccessor fourth = a.AccessPair(b, third, true);
    EXPECT_EQ(third.GetContents(), x);
    EXPECT_EQ(x->m_lock.GetRecursionCount(), 2);  // the shared object is taken once per pair
  }
  EXPECT_TRUE(IsFree(a.m_lock));
  EXPECT_TRUE(IsFree(b.m_lock));
  EXPECT_TRUE(IsFree(x->m_lock));
}

namespace {
struct PairCase {
  bool firstEmpty;
  bool secondEmpty;
  bool tryOnce;
};
}  // namespace

class OrvZObjContainerAccessPairEmptyTest : public ::testing::TestWithParam<PairCase> {};

// A container without contents can never be paired: the pair form must give up at once instead of
// sleeping and trying again for ever.
TEST_P(OrvZObjContainerAccessPairEmptyTest, FailsAtOnceAndHoldsNothing) {
  const PairCase c = GetParam();
  NoSleepClock clock;
  Probe probe;
  Container a;
  Container b;
  if (!c.firstEmpty) a.SetContents(new Shared(&probe), kSize);
  if (!c.secondEmpty) b.SetContents(new Shared(&probe), kSize);
  OrvZObjAccessor second;
  OrvZObjAccessor first;
  EXPECT_NO_THROW(first = a.AccessPair(b, second, c.tryOnce));
  EXPECT_EQ(first.m_pContainer, nullptr);
  EXPECT_EQ(first.GetContents(), nullptr);
  EXPECT_EQ(second.m_pContainer, nullptr);
  EXPECT_EQ(second.GetContents(), nullptr);
  EXPECT_TRUE(IsFree(a.m_lock));
  EXPECT_TRUE(IsFree(b.m_lock));
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZObjContainerAccessPairEmptyTest,
                         ::testing::Values(PairCase{true, false, false}, PairCase{false, true, false},
                                           PairCase{true, true, false}, PairCase{false, true, true}));

TEST(OrvZObjContentsTest, LifeMarkerTellsConstructionCopyAndDeletion) {
  Probe probe;
  Shared original(&probe);
  Shared copy(original);
  EXPECT_EQ(original.m_lLifeMarker, OrvZObjContents::MARK_CONSTRUCTED);
  EXPECT_EQ(copy.m_lLifeMarker, OrvZObjContents::MARK_COPIED);

  // A copy is a new, unshared object even when its source is held by a container.
  Container container;
  Shared* held = new Shared(&probe);
  container.SetContents(held, kSize);
  Shared fresh(*held);
  EXPECT_EQ(fresh.GetRefCount(), 0);
  EXPECT_EQ(fresh.m_bManaged, 0);
  EXPECT_EQ(fresh.m_ulObjSize, 0u);
  fresh = *held;
  EXPECT_EQ(fresh.GetRefCount(), 0);
  EXPECT_EQ(held->GetRefCount(), 1);
}
