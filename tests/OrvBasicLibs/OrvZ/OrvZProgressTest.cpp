#include "OrvBasicLibs/OrvZ/OrvZDualProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZProgressDivide.h"
#include "OrvBasicLibs/OrvZ/OrvZProgressDivideSlave.h"

#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A progress that records what reaches it and whose cancel state a test sets.
class Recorder : public OrvZProgress {
 public:
  void Report(int percent) override { reports.push_back(percent); }
  bool IsCancel() override {
    ++cancelQuestions;
    return m_bCancel;
  }
  bool IsPollingCancel() const override { return pollsAbove; }

  std::vector<int> reports;
  int cancelQuestions = 0;
  bool pollsAbove = false;
};

using Reports = std::vector<int>;

}  // namespace

TEST(OrvZProgressTest, RunReportsZeroThenWholePercentagesWithinOneToNinetyNineThenHundred) {
  Recorder progress;
  EXPECT_EQ(progress.Begin(200), 0);
  EXPECT_EQ(progress.SetPos(1), 0);    // 0.5 % is shown as 1
  EXPECT_EQ(progress.SetPos(2), 0);    // still 1: nothing new
  EXPECT_EQ(progress.SetPos(199), 0);  // 99.5 % is shown as 99
  EXPECT_EQ(progress.End(), 0);
  EXPECT_EQ(progress.reports, (Reports{0, 1, 99, 100}));
  EXPECT_FALSE(progress.m_bActive);
}

namespace {

struct PercentCase {
  int32_t position;
  int32_t total;
  int32_t expected;
};

class OrvZProgressPercentTest : public ::testing::TestWithParam<PercentCase> {};

}  // namespace

TEST_P(OrvZProgressPercentTest, PercentageRule) {
  const PercentCase c = GetParam();
  EXPECT_EQ(OrvZProgress::CalcPercent(c.position, c.total), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZProgressPercentTest,
                         ::testing::Values(PercentCase{0, 0, 0}, PercentCase{5, 0, 0},             // no total: 0
                                           PercentCase{0, 200, 1},                                 // running: never 0
                                           PercentCase{200, 200, 99}, PercentCase{500, 200, 99},   // never 100
                                           PercentCase{100, 200, 50}, PercentCase{299, 1000, 29},  // truncated
                                           PercentCase{-50, 100, 1},
                                           // p * 100 needs 64 bits here
                                           PercentCase{30000000, 40000000, 75},
                                           PercentCase{2147483647, 2147483647, 99}));

TEST(OrvZProgressTest, ZeroTotalReportsOnlyTheBegin) {
  Recorder progress;
  progress.Begin(0);
  progress.SetPos(5);
  EXPECT_EQ(progress.reports, (Reports{0}));
  EXPECT_EQ(progress.m_lPos, 5);
}

TEST(OrvZProgressTest, RelativeMovesAddToThePosition) {
  Recorder progress;
  progress.Begin(10);
  progress.SetPos(3, true);
  progress.SetPos(3, true);
  EXPECT_EQ(progress.m_lPos, 6);
  progress.SetPos(0, true);
  EXPECT_EQ(progress.m_lPos, 6);
  EXPECT_EQ(progress.reports, (Reports{0, 30, 60}));
}

TEST(OrvZProgressTest, SetTotalRecomputesThePercentage) {
  Recorder progress;
  progress.Begin(100);
  progress.SetPos(50);
  progress.SetTotal(200);         // 25 %
  progress.SetTotal(200);         // unchanged
  progress.SetTotal(-100, true);  // back to 100 steps: 50 %
  EXPECT_EQ(progress.m_lTotal, 100);
  EXPECT_EQ(progress.reports, (Reports{0, 50, 25, 50}));
}

TEST(OrvZProgressTest, CallsWithoutARunAnswerMinusOneAndReportNothing) {
  Recorder progress;
  EXPECT_EQ(progress.SetPos(5), -1);
  EXPECT_EQ(progress.SetTotal(5), -1);
  EXPECT_EQ(progress.End(), -1);
  progress.Begin(10);
  progress.End();
  EXPECT_EQ(progress.End(), -1);  // a second End
  EXPECT_EQ(progress.reports, (Reports{0, 100}));
}

TEST(OrvZProgressTest, BeginDuringARunEndsItWithHundredFirst) {
  Recorder progress;
  progress.Begin(10);
  progress.SetPos(5);
  progress.Begin(4);
  EXPECT_EQ(progress.reports, (Reports{0, 50, 100, 0}));
  EXPECT_EQ(progress.m_lTotal, 4);
  EXPECT_EQ(progress.m_lPos, 0);
}

TEST(OrvZProgressTest, CancelledRunDoesNotClaimHundred) {
  Recorder progress;
  progress.Begin(10);
  progress.SetPos(5);
  progress.m_bCancel = true;
  EXPECT_EQ(progress.End(), 0);
  EXPECT_FALSE(progress.m_bActive);
  EXPECT_EQ(progress.m_lPercent, 50);
  progress.Begin(10);  // the earlier run is not active any more; nothing to end
  progress.Begin(10);  // cancelled: the running one ends without 100
  EXPECT_EQ(progress.reports, (Reports{0, 50, 0, 0}));
}

TEST(OrvZProgressTest, SuspendedProgressIgnoresEverythingAndAnswersZero) {
  Recorder progress;
  progress.m_lSuspendCount = 1;
  EXPECT_EQ(progress.Begin(10), 0);
  EXPECT_EQ(progress.SetPos(5), 0);
  EXPECT_EQ(progress.SetTotal(20), 0);
  EXPECT_EQ(progress.End(), 0);
  EXPECT_TRUE(progress.reports.empty());
  EXPECT_FALSE(progress.m_bActive);
  EXPECT_EQ(progress.m_lTotal, 0);
}

TEST(OrvZProgressTest, KindsAndDefaults) {
  OrvZProgress plain;
  OrvZProgressDivide divide;
  OrvZDualProgress dual;
  EXPECT_EQ(plain.GetKind(), 1);
  EXPECT_EQ(divide.GetKind(), 2);
  EXPECT_EQ(divide.GetSlave()->GetKind(), 3);
  EXPECT_EQ(dual.GetKind(), 1);
  for (OrvZProgress* p : {static_cast<OrvZProgress*>(&plain), static_cast<OrvZProgress*>(&divide),
                          static_cast<OrvZProgress*>(divide.GetSlave()), static_cast<OrvZProgress*>(&dual)}) {
    EXPECT_EQ(p->GetReportedPercent(), -1);
    EXPECT_FALSE(p->IsPollingCancel());
    EXPECT_FALSE(p->IsCancel());
  }
  EXPECT_EQ(divide.m_dWeight, 0.5);
  EXPECT_EQ(divide.GetSlave()->m_pMaster, &divide);
}

// --- dual ---

namespace {

struct DualCase {
  bool haveFirst;
  bool firstCancelled;
  bool haveSecond;
  bool secondCancelled;
  bool expected;
};

class OrvZDualProgressCancelTest : public ::testing::TestWithParam<DualCase> {};

}  // namespace

TEST_P(OrvZDualProgressCancelTest, CancelledWhenEitherIs) {
  const DualCase c = GetParam();
  Recorder first;
  Recorder second;
  first.m_bCancel = c.firstCancelled;
  second.m_bCancel = c.secondCancelled;
  OrvZDualProgress dual(c.haveFirst ? &first : nullptr, c.haveSecond ? &second : nullptr);
  EXPECT_EQ(dual.IsCancel(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZDualProgressCancelTest,
    ::testing::Values(DualCase{true, false, true, false, false}, DualCase{true, true, true, false, true},
                      DualCase{true, false, true, true, true}, DualCase{false, false, true, true, true},
                      DualCase{true, true, false, false, true}, DualCase{false, false, false, false, false}));

TEST(OrvZDualProgressTest, ReportsGoToTheFirstOnly) {
  Recorder first;
  Recorder second;
  OrvZDualProgress dual(&first, &second);
  dual.Begin(4);
  dual.SetPos(1);
  dual.End();
  EXPECT_EQ(first.reports, (Reports{0, 25, 100}));
  EXPECT_TRUE(second.reports.empty());
}

// --- divide ---

TEST(OrvZProgressDivideTest, WeightedSharesCoverTheParentRangeOnce) {
  Recorder parent;
  OrvZProgressDivide divide;
  divide.SetWeight(0.2);
  EXPECT_EQ(divide.Start(&parent, 100), 0);
  EXPECT_TRUE(parent.reports.empty());  // nothing before the sub-tasks move

  // First sub-task on the divide's own range: 0..100 becomes 0..80.
  divide.Begin(4);
  for (int i = 1; i <= 3; ++i) divide.SetPos(i);
  divide.End();
  // Second sub-task on the slave: 0..100 becomes 80..100.
  OrvZProgress* slave = divide.GetSlave();
  slave->Begin(2);
  slave->SetPos(1);
  slave->End();
  EXPECT_EQ(divide.Finish(), 0);
  EXPECT_EQ(parent.reports, (Reports{20, 40, 60, 80, 90, 100}));
  EXPECT_EQ(divide.m_pParent, nullptr);
  EXPECT_EQ(divide.Finish(), -1);
  EXPECT_EQ(parent.reports.size(), 6u);
}

namespace {

struct CombineCase {
  double weight;
  int first;
  int second;
  int expected;
};

class OrvZProgressDivideCombineTest : public ::testing::TestWithParam<CombineCase> {};

}  // namespace

TEST_P(OrvZProgressDivideCombineTest, CombinedPercentageIsTheRoundedWeightedSum) {
  const CombineCase c = GetParam();
  Recorder parent;
  OrvZProgressDivide divide;
  divide.SetWeight(c.weight);
  divide.Start(&parent, 100);
  divide.Report(c.first);
  divide.GetSlave()->Report(c.second);
  EXPECT_EQ(divide.m_lSentPercent, c.expected);
  if (c.expected != 0) {
    ASSERT_FALSE(parent.reports.empty());
    EXPECT_EQ(parent.reports.back(), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZProgressDivideCombineTest,
                         ::testing::Values(CombineCase{0.2, 50, 50, 50}, CombineCase{0.2, 100, 0, 80},
                                           CombineCase{0.2, 0, 100, 20}, CombineCase{0.2, 100, 100, 100},
                                           CombineCase{0.5, 1, 0, 1},  // 0.5 rounds up
                                           CombineCase{0.0, 30, 70, 30}, CombineCase{1.0, 30, 70, 70}));

namespace {

class OrvZProgressDivideWeightTest : public ::testing::TestWithParam<std::pair<double, double>> {};

}  // namespace

TEST_P(OrvZProgressDivideWeightTest, WeightIsKeptWithinZeroAndOne) {
  OrvZProgressDivide divide;
  EXPECT_EQ(divide.SetWeight(GetParam().first), 0);
  EXPECT_EQ(divide.m_dWeight, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZProgressDivideWeightTest,
                         ::testing::Values(std::pair{-1.0, 0.0}, std::pair{7.0, 1.0}, std::pair{0.3, 0.3},
                                           std::pair{0.0, 0.0}, std::pair{1.0, 1.0}));

TEST(OrvZProgressDivideTest, WithoutStartNothingIsForwarded) {
  OrvZProgressDivide divide;
  divide.Begin(10);
  divide.SetPos(5);
  divide.End();
  divide.GetSlave()->Report(50);
  divide.Refresh();
  EXPECT_EQ(divide.SetSecondPos(5), -1);
  EXPECT_EQ(divide.Finish(), -1);
  EXPECT_EQ(divide.m_lFirstPercent, 0);
  EXPECT_EQ(divide.m_lSentPercent, 0);
}

TEST(OrvZProgressDivideTest, SecondCounterMovesTheSecondShare) {
  Recorder parent;
  OrvZProgressDivide divide;
  divide.Start(&parent, 10);
  EXPECT_EQ(divide.SetSecondPos(5), 0);  // 50 % of the second half: 25
  EXPECT_EQ(divide.SetSecondPos(0, true), 0);
  EXPECT_EQ(divide.SetSecondPos(5), 0);        // unchanged
  EXPECT_EQ(divide.SetSecondPos(2, true), 0);  // 70 %: 35
  EXPECT_EQ(divide.m_lSecondPos, 7);
  EXPECT_EQ(parent.reports, (Reports{25, 35}));
}

TEST(OrvZProgressDivideTest, StartingAgainFinishesTheRunningDivisionFirst) {
  Recorder first;
  Recorder second;
  OrvZProgressDivide divide;
  divide.Start(&first, 100);
  divide.Report(50);  // 25 on the first parent
  divide.Start(&second, 100);
  EXPECT_EQ(first.reports, (Reports{25, 75}));  // the second share completed
  EXPECT_TRUE(second.reports.empty());
  EXPECT_EQ(divide.m_lFirstPercent, 0);
  EXPECT_EQ(divide.m_pParent, &second);
}

TEST(OrvZProgressDivideTest, ParentCancellationReachesDivideAndSlaveAndSuppressesTheFinalReport) {
  Recorder parent;
  OrvZProgressDivide divide;
  divide.Start(&parent, 100);
  EXPECT_FALSE(divide.GetSlave()->IsCancel());
  parent.m_bCancel = true;
  EXPECT_TRUE(divide.GetSlave()->IsCancel());  // sets the divide's flag
  EXPECT_TRUE(divide.m_bCancel);
  EXPECT_TRUE(divide.IsParentCancel());
  parent.m_bCancel = false;
  EXPECT_TRUE(divide.IsCancel());  // stays set
  divide.Finish();
  EXPECT_TRUE(parent.reports.empty());
}

TEST(OrvZProgressDivideTest, CancelledParentAtStartCancelsTheDivide) {
  Recorder parent;
  parent.m_bCancel = true;
  OrvZProgressDivide divide;
  divide.Start(&parent, 100);
  EXPECT_TRUE(divide.m_bCancel);
}

TEST(OrvZProgressDivideTest, SuspendedParentHearsNothing) {
  Recorder parent;
  parent.m_lSuspendCount = 1;
  OrvZProgressDivide divide;
  divide.Start(&parent, 100);
  divide.Report(40);
  EXPECT_TRUE(parent.reports.empty());
  EXPECT_EQ(divide.m_lSentPercent, 20);
}

TEST(OrvZProgressDivideTest, PollingAsksTheParentAtMostEveryTenMillisecondsUnlessThePercentageMoves) {
  orvtest::FakeClock clock(1000);
  Recorder parent;
  OrvZProgressDivide divide;
  divide.SetCancelPolling(true);
  divide.Start(&parent, 10);
  ASSERT_TRUE(divide.m_bPolling);
  EXPECT_TRUE(divide.IsPollingCancel());
  const int atStart = parent.cancelQuestions;

  divide.Report(40);  // held back while polling
  EXPECT_TRUE(parent.reports.empty());
  EXPECT_FALSE(divide.IsCancel());  // answered without asking
  EXPECT_EQ(parent.cancelQuestions, atStart);

  divide.Refresh();  // 20: sent, and the parent is asked
  EXPECT_EQ(parent.reports, (Reports{20}));
  EXPECT_EQ(parent.cancelQuestions, atStart + 1);

  divide.SetSecondPos(0);  // unchanged and no time passed: not asked
  clock.Advance(10);
  divide.SetSecondPos(0);  // 10 ms is not more than 10 ms
  EXPECT_EQ(parent.cancelQuestions, atStart + 1);
  clock.Advance(1);
  parent.m_bCancel = true;
  divide.SetSecondPos(0);
  EXPECT_EQ(parent.cancelQuestions, atStart + 2);
  EXPECT_TRUE(divide.IsCancel());

  divide.Finish();
  EXPECT_EQ(parent.reports, (Reports{20}));
}

TEST(OrvZProgressDivideTest, DivideBelowAPollingProgressDoesNotPollItself) {
  Recorder parent;
  parent.pollsAbove = true;
  OrvZProgressDivide divide;
  divide.SetCancelPolling(true);
  divide.Start(&parent, 10);
  EXPECT_FALSE(divide.m_bPolling);
  EXPECT_TRUE(divide.IsPollingCancel());
  EXPECT_TRUE(divide.GetSlave()->IsPollingCancel());

  OrvZProgressDivide inner;
  inner.SetCancelPolling(true);
  parent.pollsAbove = false;
  divide.SetCancelPolling(true);
  ASSERT_TRUE(divide.m_bPolling);
  inner.Start(&divide, 10);
  EXPECT_FALSE(inner.m_bPolling);
  inner.SetCancelPolling(false);
  EXPECT_FALSE(inner.m_bPollingWanted);
}

TEST(OrvZProgressDivideTest, SlaveOfAGoneDivideIsInert) {
  OrvZProgressDivideSlave slave(nullptr);
  slave.Begin(10);
  slave.SetPos(5);
  EXPECT_FALSE(slave.IsCancel());
  EXPECT_FALSE(slave.IsPollingCancel());
}
