#include "OrvBasicLibs/OrvY/OrvYPerformance.h"
#include "OrvBasicLibs/OrvY/OrvYPerformanceProfiler.h"
#include "OrvBasicLibs/OrvZ/OrvZBufferChar.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "OrvBasicLibs/OrvZ/OrvZString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The profiler list is process-wide. Every profiler of this suite is destroyed by the end of its
// test, so each test starts with an empty list (the fixture checks it).

namespace {

using List = OrvZListPtrMT<OrvYPerformanceProfiler>;

std::vector<OrvYPerformanceProfiler*> ListedProfilers() {
  List& list = OrvYPerformanceProfiler::GetProfilerList();
  std::vector<OrvYPerformanceProfiler*> listed;
  for (int32_t i = 0; OrvYPerformanceProfiler* p = list.GetAt(i); ++i) listed.push_back(p);
  return listed;
}

std::string LineOf(OrvYPerformanceProfiler& profiler) {
  OrvZString line;
  profiler.FormatLine(line);
  return line.GetString();
}

std::string StorageText(OrvZStorageMemoryWrite& storage) {
  const char* data = reinterpret_cast<const char*>(storage.GetData());
  return data != nullptr ? std::string(data, static_cast<size_t>(storage.GetSize())) : std::string();
}

class OrvYPerformanceProfilerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(OrvYPerformanceProfiler::GetProfilerList().GetCount(), 0); }
  void TearDown() override { EXPECT_EQ(OrvYPerformanceProfiler::GetProfilerList().GetCount(), 0); }
};

}  // namespace

TEST(OrvYPerformanceDeathTest, TheProfilingSwitchIsOffAtStart) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(OrvYIsPerformanceProfiling() ? 1 : 0), ::testing::ExitedWithCode(0), "");
}

TEST(OrvYPerformanceTest, TheSwitchFollowsBothSetters) {
  OrvYSetPerformanceProfiling(1);
  EXPECT_TRUE(OrvYIsPerformanceProfiling());
  OrvYPerformanceProfiler::SetProfiling(false);
  EXPECT_FALSE(OrvYIsPerformanceProfiling());
  OrvYPerformanceProfiler::SetProfiling(true);
  EXPECT_TRUE(OrvYIsPerformanceProfiling());
  OrvYSetPerformanceProfiling(0);
  EXPECT_FALSE(OrvYIsPerformanceProfiling());
}

TEST(OrvYPerformanceTest, TheFrequencyIsTheCountersAndIsCached) {
  EXPECT_EQ(OrvYGetPerformanceFrequency(), 1000000000);
  EXPECT_EQ(OrvYGetCachedPerformanceFrequency(), 1000000000);
}

TEST_F(OrvYPerformanceProfilerTest, TheFirstSampleListsTheProfilerOnce) {
  OrvYPerformanceProfiler profiler("stage");
  EXPECT_TRUE(ListedProfilers().empty());
  profiler.AddSample(10);
  profiler.AddSampleWithTag(20, 3);
  profiler.AddSample(30);
  EXPECT_EQ(ListedProfilers(), std::vector<OrvYPerformanceProfiler*>{&profiler});
  EXPECT_EQ(profiler.m_lCount, 3);
  EXPECT_EQ(profiler.m_llTotal, 60);
}

TEST_F(OrvYPerformanceProfilerTest, AProfilerWithoutSamplesIsNeverListed) {
  { OrvYPerformanceProfiler unused("unused"); }
  OrvYPerformanceProfiler lapsOnly("laps");
  lapsOnly.Lap(100);
  lapsOnly.Lap(200);
  EXPECT_TRUE(ListedProfilers().empty());
}

// Profilers destroyed at the head, in the middle and at the tail leave the list whole: the walk
// sees exactly the survivors in their order.
TEST_F(OrvYPerformanceProfilerTest, DestroyedProfilersLeaveNoEntryBehind) {
  std::vector<std::unique_ptr<OrvYPerformanceProfiler>> profilers;
  for (int i = 0; i < 5; ++i) {
    profilers.push_back(std::make_unique<OrvYPerformanceProfiler>("p"));
    profilers.back()->AddSample(i + 1);
  }
  std::vector<OrvYPerformanceProfiler*> expected;
  for (auto& p : profilers) expected.push_back(p.get());
  ASSERT_EQ(ListedProfilers(), expected);

  for (int index : {2, 0, 4}) {  // middle, head, tail
    OrvYPerformanceProfiler* gone = profilers[static_cast<size_t>(index)].get();
    profilers[static_cast<size_t>(index)].reset();
    std::erase(expected, gone);
    EXPECT_EQ(ListedProfilers(), expected);
    EXPECT_EQ(OrvYPerformanceProfiler::GetProfilerList().GetCount(), static_cast<int32_t>(expected.size()));
  }
  profilers.clear();
  EXPECT_TRUE(ListedProfilers().empty());
  // A new profiler after all the removals still lists and reports correctly.
  OrvYPerformanceProfiler later("later");
  later.AddSample(7);
  OrvZBufferChar report;
  EXPECT_EQ(OrvYPerformanceProfiler::FormatReport(&report), 1);
}

struct ExtremesCase {
  const char* what;
  std::vector<int64_t> samples;
  int64_t minimum;
  int64_t maximum;
};

void PrintTo(const ExtremesCase& c, std::ostream* os) { *os << c.what; }

class OrvYPerformanceProfilerExtremesTest : public ::testing::TestWithParam<ExtremesCase> {};

// The extremes start from the first sample, so samples beyond the 32-bit range (over 2.1 s on a
// 1e9 Hz counter) are kept as they are.
TEST_P(OrvYPerformanceProfilerExtremesTest, ExtremesAreThoseOfTheSamples) {
  const ExtremesCase& c = GetParam();
  OrvYPerformanceProfiler profiler(c.what);
  int64_t total = 0;
  for (int64_t sample : c.samples) {
    profiler.AddSample(sample);
    total += sample;
  }
  EXPECT_EQ(profiler.m_llMinimum, c.minimum);
  EXPECT_EQ(profiler.m_llMaximum, c.maximum);
  EXPECT_EQ(profiler.m_llTotal, total);
  EXPECT_EQ(profiler.m_lCount, static_cast<int32_t>(c.samples.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Samples, OrvYPerformanceProfilerExtremesTest,
    ::testing::Values(
        ExtremesCase{"one sample", {500}, 500, 500}, ExtremesCase{"short samples", {300, 100, 200}, 100, 300},
        ExtremesCase{"all above 2^31-1", {3000000000LL, 5000000000LL, 4000000000LL}, 3000000000LL, 5000000000LL},
        ExtremesCase{"exactly 2^31-1 and above", {2147483648LL, 2147483647LL}, 2147483647LL, 2147483648LL},
        ExtremesCase{"below the 32-bit minimum", {-3000000000LL, -5000000000LL}, -5000000000LL, -3000000000LL},
        ExtremesCase{"zero", {0, 0}, 0, 0}));

TEST_F(OrvYPerformanceProfilerTest, TagsFollowTheExtremesAndTiesKeepThem) {
  OrvYPerformanceProfiler profiler("tagged");
  profiler.AddSampleWithTag(200, 1);
  EXPECT_EQ(profiler.m_lTagOfMinimum, 1);
  EXPECT_EQ(profiler.m_lTagOfMaximum, 1);
  profiler.AddSampleWithTag(300, 2);  // new maximum
  profiler.AddSampleWithTag(100, 3);  // new minimum
  profiler.AddSampleWithTag(300, 4);  // tie with the maximum
  profiler.AddSampleWithTag(100, 5);  // tie with the minimum
  profiler.AddSampleWithTag(150, -6);
  EXPECT_EQ(profiler.m_lTagOfMaximum, 2);
  EXPECT_EQ(profiler.m_lTagOfMinimum, 3);
  EXPECT_EQ(profiler.m_llTagTotal, 1 + 2 + 3 + 4 + 5 - 6);
  // An untagged sample moves an extreme but not its tag.
  profiler.AddSample(900);
  EXPECT_EQ(profiler.m_llMaximum, 900);
  EXPECT_EQ(profiler.m_lTagOfMaximum, 2);
}

TEST_F(OrvYPerformanceProfilerTest, LapsAddTheIntervalsAfterTheFirstCall) {
  OrvYPerformanceProfiler profiler("laps");
  profiler.Lap(100);
  EXPECT_EQ(profiler.m_lIntervalCount, 0);
  EXPECT_EQ(profiler.m_llIntervalTotal, 0);
  profiler.Lap(250);
  profiler.Lap(300);
  EXPECT_EQ(profiler.m_llIntervalTotal, 200);
  EXPECT_EQ(profiler.m_lIntervalCount, 2);
  EXPECT_EQ(profiler.m_llPrevious, 300);
}

// ---- Report lines ----

TEST_F(OrvYPerformanceProfilerTest, ShortLineOfTwoSamplesWithoutLaps) {
  OrvYPerformanceProfiler profiler("Stage::Run() : 処理時間");
  profiler.m_llFrequency = 1000000;
  profiler.AddSample(100);
  profiler.AddSample(300);
  EXPECT_EQ(LineOf(profiler),
            "Stage::Run() : 処理時間\t合計=0m(Δ+0.00m) 平均=200.0μ(Δ+1.00μ) 最小=100.0μ 最大=300.0μ (計測回数=2回) "
            "呼び出し間隔=-1.0μ\r\n");
}

TEST_F(OrvYPerformanceProfilerTest, ANamelessProfilerPrintsNull) {
  OrvYPerformanceProfiler profiler(nullptr);
  profiler.m_llFrequency = 1000;
  profiler.AddSample(1500);
  profiler.AddSample(2500);
  profiler.Lap(10);
  profiler.Lap(30);
  profiler.Lap(90);
  EXPECT_EQ(LineOf(profiler),
            "(NULL)\t合計=4000m(Δ+2.00m) 平均=2000000.0μ(Δ+1000.00μ) 最小=1500000.0μ 最大=2500000.0μ (計測回数=2回) "
            "呼び出し間隔=40000.0μ\r\n");
}

TEST_F(OrvYPerformanceProfilerTest, TaggedSamplesGiveTheLongLine) {
  OrvYPerformanceProfiler profiler("loops");
  profiler.m_llFrequency = 1000000;
  profiler.AddSampleWithTag(600, 2000);
  profiler.AddSampleWithTag(300, 1000);
  EXPECT_EQ(LineOf(profiler),
            "loops\t合計=1m(Δ+0.00m) 平均=450.0μ(Δ+1.00μ) 最小=300.0μ 最大=600.0μ (計測回数=2回) 呼び出し間隔=-1.0μ "
            "１ループ平均=0.300000μ (計測ループ回数=2x1024回) 最小時間のループ回数=1000 最大時間のループ回数=2000\r\n");
}

// With no frequency of its own a profiler reports at the counter's 1e9 Hz; samples of several
// seconds show as they were taken.
TEST_F(OrvYPerformanceProfilerTest, LongSamplesAtTheCounterFrequency) {
  OrvYPerformanceProfiler profiler("long");
  profiler.AddSample(3000000000LL);
  profiler.AddSample(5000000000LL);
  EXPECT_EQ(LineOf(profiler),
            "long\t合計=8000m(Δ+0.00m) 平均=4000000.0μ(Δ+0.00μ) 最小=3000000.0μ 最大=5000000.0μ (計測回数=2回) "
            "呼び出し間隔=-1.0μ\r\n");
}

// ---- The report ----

TEST_F(OrvYPerformanceProfilerTest, FormatReportNeedsABuffer) {
  EXPECT_EQ(OrvYPerformanceProfiler::FormatReport(nullptr), -1);
}

TEST_F(OrvYPerformanceProfilerTest, TheReportHoldsTheSampledProfilersInListOrder) {
  OrvYPerformanceProfiler second("second");
  OrvYPerformanceProfiler unsampled("unsampled");
  OrvYPerformanceProfiler first("first");
  second.m_llFrequency = first.m_llFrequency = 1000000;
  first.AddSample(100);  // listed first although constructed last
  second.AddSample(200);
  OrvZBufferChar report;
  report.Set("left from before");
  ASSERT_EQ(OrvYPerformanceProfiler::FormatReport(&report), 2);
  EXPECT_EQ(std::string(report.Get()), LineOf(first) + LineOf(second));
}

TEST_F(OrvYPerformanceProfilerTest, WriteReportWritesTheTitleAndTheLines) {
  OrvYPerformanceProfiler profiler("Stage::Run()");
  profiler.m_llFrequency = 1000000;
  profiler.AddSample(100);
  profiler.AddSample(300);
  OrvZStorageMemoryWrite storage;
  EXPECT_EQ(OrvYPerformanceProfiler::WriteReport(&storage), 1);
  EXPECT_EQ(StorageText(storage),
            "OrvYPerformanceProfiler::WriteReport() : パフォーマンスプロファイル結果\r\n"
            "Stage::Run()\t合計=0m(Δ+0.00m) 平均=200.0μ(Δ+1.00μ) 最小=100.0μ 最大=300.0μ (計測回数=2回) "
            "呼び出し間隔=-1.0μ\r\n");
}

TEST_F(OrvYPerformanceProfilerTest, WriteReportWithoutSamplesWritesNothing) {
  OrvYPerformanceProfiler unsampled("unsampled");
  OrvZStorageMemoryWrite storage;
  EXPECT_EQ(OrvYPerformanceProfiler::WriteReport(&storage), 0);
  EXPECT_EQ(storage.GetSize(), 0);
  EXPECT_EQ(OrvYPerformanceProfiler::WriteReport(nullptr), -1);
}

TEST_F(OrvYPerformanceProfilerTest, AStorageThatTakesNothingFailsTheReport) {
  OrvYPerformanceProfiler profiler("p");
  profiler.AddSample(1);
  OrvZStorage readOnly;  // the base class refuses every write
  EXPECT_EQ(OrvYPerformanceProfiler::WriteReport(&readOnly), -1);
}
