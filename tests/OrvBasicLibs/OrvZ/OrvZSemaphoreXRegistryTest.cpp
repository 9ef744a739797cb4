#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXCheckUnlockMiss.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"
#include "platform/Threads.h"
#include "tests/support/DebugOutput.h"

#include <gtest/gtest.h>

#include <string>

// The lock lists are process-wide: every test leaves the locks it registered, and counts members
// relative to what the list held when it started.

namespace {

constexpr const char* kFile = "tests/OrvZSemaphoreXRegistryTest";
constexpr const char* kLockSource = "OrvBasicLibs/OrvZ/OrvZSemaphoreX";
constexpr int16_t kAlreadyInAList = static_cast<int16_t>(0xffff);

void ExpectInNoList(const OrvZSemaphoreX& lock) {
  EXPECT_EQ(lock.m_pRegNext, &lock);
  EXPECT_EQ(lock.m_pRegPrev, &lock);
  EXPECT_EQ(lock.m_lRegListIndex, 0);
  EXPECT_EQ(lock.GetRegistryName(), nullptr);
}

// What the trace ring received after a marker entry added now.
class TraceAfter {
 public:
  explicit TraceAfter(const char* name) : m_marker(std::string("-- marker ") + name + " --\n") {
    OrvZDebug::AddTraceLog("%s", m_marker.c_str());
  }
  std::string Added() const {
    OrvZStringEx2 out;
    OrvZDebug::GetTraceLog(out);
    const std::string log = out.GetString();
    std::string marker = m_marker;
    marker.insert(marker.size() - 1, "\r");
    const size_t at = log.rfind(marker);
    return at == std::string::npos ? "<marker lost>" : log.substr(at + marker.size());
  }

 private:
  std::string m_marker;
};

// Switches the lock diagnostics for the life of the object.
class Diagnostics {
 public:
  explicit Diagnostics(bool on) : m_before(OrvZSemaphoreXCheckUnlockMiss::SetDiagnostics(on)) {}
  ~Diagnostics() { OrvZSemaphoreXCheckUnlockMiss::SetDiagnostics(m_before); }
  Diagnostics(const Diagnostics&) = delete;
  Diagnostics& operator=(const Diagnostics&) = delete;

 private:
  bool m_before;
};

std::string Tid() { return std::to_string(static_cast<int>(GetCurrentThreadId())); }
std::string Members(int32_t list) { return std::to_string(OrvZSemaphoreX::GetListMemberCount(list)); }

// ---- Joining and leaving ----

class OrvZSemaphoreXRegistryIndexTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(OrvZSemaphoreXRegistryIndexTest, AnIndexOtherThanOneOrTwoIsRefusedAndChangesNothing) {
  const int32_t one = OrvZSemaphoreX::GetListMemberCount(1);
  const int32_t two = OrvZSemaphoreX::GetListMemberCount(2);
  OrvZSemaphoreX lock;
  EXPECT_EQ(lock.ConnectList(GetParam(), "refused"), -1);
  ExpectInNoList(lock);
  EXPECT_EQ(OrvZSemaphoreX::GetListMemberCount(1), one);
  EXPECT_EQ(OrvZSemaphoreX::GetListMemberCount(2), two);
  EXPECT_EQ(OrvZSemaphoreX::GetListMemberCount(GetParam()), -1);
  ASSERT_TRUE(lock.Lock(-1, __LINE__, kFile));
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphore(GetParam(), nullptr), nullptr);
  int32_t total = 99;
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphoreCnt(GetParam(), &total), 0);
  EXPECT_EQ(total, 0);
  lock.Unlock();
}

INSTANTIATE_TEST_SUITE_P(Indexes, OrvZSemaphoreXRegistryIndexTest, ::testing::Values(0, 3, -1));

TEST(OrvZSemaphoreXRegistryTest, ALockJoinsOneListOnceAndLeavesItAsItWas) {
  const int32_t one = OrvZSemaphoreX::GetListMemberCount(1);
  const int32_t two = OrvZSemaphoreX::GetListMemberCount(2);
  OrvZSemaphoreX lock;
  EXPECT_EQ(lock.DisConnectList(), -1);  // never registered
  EXPECT_EQ(lock.ConnectList(2, "engine input"), 0);
  EXPECT_EQ(lock.m_lRegListIndex, 2);
  EXPECT_STREQ(lock.GetRegistryName(), "engine input");
  EXPECT_NE(lock.m_pRegNext, &lock);
  EXPECT_EQ(OrvZSemaphoreX::GetListMemberCount(2), two + 1);

  EXPECT_EQ(lock.ConnectList(2, "again"), kAlreadyInAList);
  EXPECT_EQ(lock.ConnectList(1, "other list"), kAlreadyInAList);
  EXPECT_STREQ(lock.GetRegistryName(), "engine input");
  EXPECT_EQ(OrvZSemaphoreX::GetListMemberCount(2), two + 1);
  EXPECT_EQ(OrvZSemaphoreX::GetListMemberCount(1), one);

  EXPECT_EQ(lock.DisConnectList(), 0);
  ExpectInNoList(lock);
  EXPECT_EQ(OrvZSemaphoreX::GetListMemberCount(2), two);
  EXPECT_EQ(lock.DisConnectList(), -1);

  EXPECT_EQ(lock.ConnectList(1, nullptr), 0);  // free to join the other list now
  EXPECT_EQ(OrvZSemaphoreX::GetListMemberCount(1), one + 1);
  EXPECT_EQ(lock.DisConnectList(), 0);
  EXPECT_EQ(OrvZSemaphoreX::GetListMemberCount(1), one);
}

TEST(OrvZSemaphoreXRegistryTest, DestroyingAMemberTakesItOutOfItsList) {
  const int32_t two = OrvZSemaphoreX::GetListMemberCount(2);
  OrvZSemaphoreX before;
  ASSERT_EQ(before.ConnectList(2), 0);
  {
    OrvZSemaphoreX member;
    ASSERT_EQ(member.ConnectList(2), 0);
    EXPECT_EQ(OrvZSemaphoreX::GetListMemberCount(2), two + 2);
  }
  EXPECT_EQ(OrvZSemaphoreX::GetListMemberCount(2), two + 1);
  // The list closes over the gap: the remaining member is still found.
  ASSERT_TRUE(before.Lock(-1, __LINE__, kFile));
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphore(2, nullptr), &before);
  before.Unlock();
  EXPECT_EQ(before.DisConnectList(), 0);
}

// ---- Searching ----

TEST(OrvZSemaphoreXRegistryTest, SearchingFromEachResultMeetsTheLatestMemberFirst) {
  OrvZSemaphoreX a;
  OrvZSemaphoreX free;
  OrvZSemaphoreX b;
  ASSERT_EQ(a.ConnectList(2), 0);
  ASSERT_EQ(free.ConnectList(2), 0);
  ASSERT_EQ(b.ConnectList(2), 0);
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphore(2, nullptr), nullptr);  // nothing held
  ASSERT_TRUE(a.Lock(-1, __LINE__, kFile));
  ASSERT_TRUE(b.Lock(-1, __LINE__, kFile));
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphore(2, nullptr), &b);
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphore(2, &b), &a);
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphore(2, &a), nullptr);
  // A member of list 2 is not looked for in list 1, nor is a start lock of list 2 followed there.
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphore(1, nullptr), nullptr);
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphore(1, &b), nullptr);
  a.Unlock();
  b.Unlock();
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphore(2, nullptr), nullptr);
}

TEST(OrvZSemaphoreXRegistryTest, AFreeMemberIsTakenAndGivenBackWhenProbed) {
  OrvZSemaphoreX lock;
  ASSERT_EQ(lock.ConnectList(2), 0);
  EXPECT_EQ(lock.GetHolderLine(), OrvZSemaphoreX::GUARD_NEW);
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphore(2, nullptr), nullptr);
  EXPECT_EQ(lock.m_lLockWord.load(), 0);
  EXPECT_EQ(lock.GetOwnerThreadId(), 0u);
  EXPECT_EQ(lock.GetHolderLine(), OrvZSemaphoreX::GUARD_UNLOCKED);
  EXPECT_STREQ(lock.GetHolderFile(), "(UNLOCKED)");
}

TEST(OrvZSemaphoreXRegistryTest, AnOverwrittenMemberWordIsReportedAndCountsAsHeld) {
  const char* const message = "OrvZSemaphoreXSpin::ErrorFunc4Lock() メモリが破壊されています。";
  const int32_t reports = orvtest::AssertLogCount("OrvBasicLibs/OrvZ/OrvZSemaphoreX2", -1, message);
  OrvZSemaphoreX lock;
  ASSERT_EQ(lock.ConnectList(2), 0);
  lock.m_lLockWord = 2;
  lock.m_dwOwnerThreadId = GetCurrentThreadId();
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphore(2, nullptr), &lock);
  EXPECT_GT(orvtest::AssertLogCount("OrvBasicLibs/OrvZ/OrvZSemaphoreX2", -1, message), reports);
  EXPECT_EQ(lock.m_lLockWord.load(), 2);
  lock.m_lLockWord = 0;
  lock.m_dwOwnerThreadId = 0;
}

TEST(OrvZSemaphoreXRegistryTest, CountingAddsTheRecursionCountsOfTheHeldMembers) {
  OrvZSemaphoreX recursive;
  OrvZSemaphoreX plain;
  OrvZSemaphoreX free;
  ASSERT_EQ(recursive.ConnectList(2), 0);
  ASSERT_EQ(plain.ConnectList(2), 0);
  ASSERT_EQ(free.ConnectList(2), 0);
  recursive.LockRecursive(__LINE__, kFile);
  plain.m_lRecursionCount = 4;  // a plain take leaves it as it was
  ASSERT_TRUE(plain.Lock(-1, __LINE__, kFile));
  int32_t total = -1;
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphoreCnt(2, &total), 2);
  EXPECT_EQ(total, 1 + 4);
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphoreCnt(2, nullptr), 2);
  recursive.LockRecursive(__LINE__, kFile);
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphoreCnt(2, &total), 2);
  EXPECT_EQ(total, 2 + 4);
  recursive.UnlockRecursive();
  recursive.UnlockRecursive();
  plain.Unlock();
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphoreCnt(2, &total), 0);
  EXPECT_EQ(total, 0);
}

// ---- Broken lists ----

TEST(OrvZSemaphoreXRegistryTest, BrokenLinksAreReportedAndTheOperationIsAbandoned) {
  OrvZSemaphoreX first;
  OrvZSemaphoreX latest;
  OrvZSemaphoreX stray;
  OrvZSemaphoreX newcomer;
  ASSERT_EQ(first.ConnectList(2), 0);
  ASSERT_EQ(latest.ConnectList(2), 0);
  const int32_t members = OrvZSemaphoreX::GetListMemberCount(2);
  OrvZSemaphoreX* const head = latest.m_pRegPrev;
  // The latest member no longer points back at the head.
  latest.m_pRegPrev = &stray;

  const char* const connect = "OrvZSemaphoreX::ConnectList() : Fatal Error !!!";
  const char* const disconnect = "OrvZSemaphoreX::DisConnectList() : Fatal Error !!!";
  const char* const search = "OrvZSemaphoreX::SearchLockedSemaphore() : Fatal Error !!!";
  const int32_t connects = orvtest::AssertLogCount(kLockSource, -1, connect);
  const int32_t disconnects = orvtest::AssertLogCount(kLockSource, -1, disconnect);
  const int32_t searches = orvtest::AssertLogCount(kLockSource, -1, search);

  EXPECT_EQ(newcomer.ConnectList(2), kAlreadyInAList);
  ExpectInNoList(newcomer);
  EXPECT_EQ(orvtest::AssertLogCount(kLockSource, -1, connect), connects + 1);

  EXPECT_EQ(latest.DisConnectList(), kAlreadyInAList);
  EXPECT_EQ(latest.m_lRegListIndex, 2);
  EXPECT_EQ(orvtest::AssertLogCount(kLockSource, -1, disconnect), disconnects + 1);

  ASSERT_TRUE(first.Lock(-1, __LINE__, kFile));
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphore(2, nullptr), nullptr);
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphoreCnt(2, nullptr), 0);
  EXPECT_EQ(orvtest::AssertLogCount(kLockSource, -1, search), searches + 2);
  EXPECT_EQ(OrvZSemaphoreX::GetListMemberCount(2), members);

  latest.m_pRegPrev = head;  // repaired: everything works again
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphore(2, nullptr), &first);
  first.Unlock();
  EXPECT_EQ(latest.DisConnectList(), 0);
}

TEST(OrvZSemaphoreXRegistryTest, ARingThatDoesNotLeadBackToTheHeadIsReported) {
  OrvZSemaphoreX member;
  ASSERT_EQ(member.ConnectList(2), 0);
  OrvZSemaphoreX* const next = member.m_pRegNext;
  OrvZSemaphoreX* const head = member.m_pRegPrev;
  // The member points at itself, but its head still points at it: a walk would never end.
  member.m_pRegNext = &member;
  member.m_pRegPrev = &member;
  head->m_pRegNext = &member;
  const char* const search = "OrvZSemaphoreX::SearchLockedSemaphore() : Fatal Error !!!";
  const int32_t searches = orvtest::AssertLogCount(kLockSource, -1, search);
  EXPECT_EQ(OrvZSemaphoreX::SearchLockedSemaphore(2, nullptr), nullptr);
  EXPECT_EQ(orvtest::AssertLogCount(kLockSource, -1, search), searches + 1);
  member.m_pRegNext = next;
  member.m_pRegPrev = head;
  EXPECT_EQ(member.DisConnectList(), 0);
}

// ---- The checks ----

TEST(OrvZSemaphoreXCheckUnlockMissTest, TheFirstCheckRecordsAndALaterChangeIsReported) {
  Diagnostics on(true);
  OrvZSemaphoreX lock;
  ASSERT_EQ(lock.ConnectList(2, "engine input"), 0);
  OrvZSemaphoreXCheckUnlockMiss checker;

  TraceAfter first("first check");
  checker.Check(2, "Owner::Run", 1, 2);
  EXPECT_EQ(first.Added(), "");
  EXPECT_EQ(checker.m_lBaseCount, 0);
  EXPECT_EQ(checker.m_lBaseTotal, 0);

  ASSERT_TRUE(lock.Lock(-1, 321, kFile));
  TraceAfter taken("taken");
  checker.Check(2, "Owner::Run", 7, 8);
  const std::string header = "OrvZSemaphoreXCheckUnlockMiss::Check() : val0=7 val1=8 Owner::Run LockedSemCnt=0->1/" +
                             Members(2) + " LockedExTotalCnt=0->0 MyTID=" + Tid();
  EXPECT_EQ(taken.Added(), header + "\r\nExLockCnt=0 TID=" + Tid() +
                               " LockPos=tests/OrvZSemaphoreXRegistryTest(321) Name=engine input\r\n\r\n");
  EXPECT_EQ(orvtest::AssertLogCount(kLockSource, -1, header.c_str()), 1);
  EXPECT_EQ(checker.m_lBaseCount, 1);
  EXPECT_EQ(checker.m_lBaseTotal, 0);

  TraceAfter same("same");
  checker.Check(2, "Owner::Run", 7, 8);
  EXPECT_EQ(same.Added(), "");

  lock.Unlock();
  TraceAfter released("released");
  checker.Check(2, nullptr, 0, 0);
  EXPECT_EQ(released.Added(), "OrvZSemaphoreXCheckUnlockMiss::Check() : val0=0 val1=0  LockedSemCnt=1->0/" +
                                  Members(2) + " LockedExTotalCnt=0->0 MyTID=" + Tid() + "\r\n\r\n");
  EXPECT_EQ(checker.m_lBaseCount, 0);
}

TEST(OrvZSemaphoreXCheckUnlockMissTest, ADifferentRecursionTotalIsReportedToo) {
  Diagnostics on(true);
  OrvZSemaphoreX lock;
  ASSERT_EQ(lock.ConnectList(2), 0);
  lock.LockRecursive(55, kFile);
  OrvZSemaphoreXCheckUnlockMiss checker;
  checker.Check(2, "Owner::Step", 0, 0);
  lock.LockRecursive(56, kFile);
  TraceAfter deeper("deeper");
  checker.Check(2, "Owner::Step", 0, 0);
  EXPECT_EQ(deeper.Added(), "OrvZSemaphoreXCheckUnlockMiss::Check() : val0=0 val1=0 Owner::Step LockedSemCnt=1->1/" +
                                Members(2) + " LockedExTotalCnt=1->2 MyTID=" + Tid() + "\r\nExLockCnt=2 TID=" + Tid() +
                                " LockPos=tests/OrvZSemaphoreXRegistryTest(55) \r\n\r\n");
  EXPECT_EQ(checker.m_lBaseTotal, 2);
  lock.UnlockRecursive();
  lock.UnlockRecursive();
}

TEST(OrvZSemaphoreXCheckUnlockMissTest, Check0ReportsEveryHeldMemberAndLeavesTheBaselineAlone) {
  Diagnostics on(true);
  OrvZSemaphoreX a;
  OrvZSemaphoreX b;
  ASSERT_EQ(a.ConnectList(2, "stage A"), 0);
  ASSERT_EQ(b.ConnectList(2), 0);
  OrvZSemaphoreXCheckUnlockMiss checker;

  TraceAfter none("none held");
  checker.Check0(2, "OrvGLayerDisp::ThreadRendering()", 100, 100);
  EXPECT_EQ(none.Added(), "");

  a.LockRecursive(11, kFile);
  a.LockRecursive(12, kFile);
  ASSERT_TRUE(b.Lock(-1, 0, nullptr));
  TraceAfter held("held");
  checker.Check0(2, "OrvGLayerDisp::ThreadRendering()", 100, 100);
  const std::string header =
      "OrvZSemaphoreXCheckUnlockMiss::Check0() : val0=100 val1=100 OrvGLayerDisp::ThreadRendering() LockedSemCnt=2/" +
      Members(2) + " MyTID=" + Tid();
  EXPECT_EQ(held.Added(), header + "\r\nExLockCnt=0 TID=" + Tid() + " LockPos=(null)(0) \r\nExLockCnt=2 TID=" + Tid() +
                              " LockPos=tests/OrvZSemaphoreXRegistryTest(11) Name=stage A\r\n");
  EXPECT_EQ(orvtest::AssertLogCount(kLockSource, -1, header.c_str()), 1);
  EXPECT_EQ(checker.m_lBaseCount, -1);
  EXPECT_EQ(checker.m_lBaseTotal, -1);
  b.Unlock();
  a.UnlockRecursive();
  a.UnlockRecursive();
}

struct OffCase {
  const char* name;
  bool diagnostics;
  bool disabled;
};

class OrvZSemaphoreXCheckUnlockMissOffTest : public ::testing::TestWithParam<OffCase> {};

TEST_P(OrvZSemaphoreXCheckUnlockMissOffTest, NeitherCheckDoesAnythingNotEvenRecord) {
  const OffCase& c = GetParam();
  Diagnostics switched(c.diagnostics);
  OrvZSemaphoreX lock;
  ASSERT_EQ(lock.ConnectList(2), 0);
  ASSERT_TRUE(lock.Lock(-1, __LINE__, kFile));
  OrvZSemaphoreXCheckUnlockMiss checker;
  checker.m_bDisabled = c.disabled ? 1 : 0;
  TraceAfter after(c.name);
  checker.Check0(2, "off", 0, 0);
  checker.Check(2, "off", 0, 0);
  checker.Check(2, "off", 0, 0);
  EXPECT_EQ(after.Added(), "");
  EXPECT_EQ(checker.m_lBaseCount, -1);
  EXPECT_EQ(checker.m_lBaseTotal, -1);
  lock.Unlock();
}

INSTANTIATE_TEST_SUITE_P(Switches, OrvZSemaphoreXCheckUnlockMissOffTest,
                         ::testing::Values(OffCase{"DiagnosticsOff", false, false},
                                           OffCase{"CheckerDisabled", true, true}),
                         [](const ::testing::TestParamInfo<OffCase>& info) { return std::string(info.param.name); });

}  // namespace
