#include "OrvBasicLibs/OrvY/OrvYPerformance.h"
#include "OrvBasicLibs/OrvY/OrvYPerformanceProfiler.h"
#include "OrvBasicLibs/OrvY/OrvYPerformanceScope.h"
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// Stage timers measured on the fake clock: the counter is the clock's nanoseconds, so a stage that
// "takes" n ms (the clock advanced inside it) yields a sample of n * 1e6 ticks.

namespace {

// Counts the reads of the counter.
class CountingClock : public orvtest::FakeClock {
 public:
  uint64_t MonotonicNanoseconds() override {
    ++m_reads;
    return orvtest::FakeClock::MonotonicNanoseconds();
  }
  int Reads() const { return m_reads.load(); }

 private:
  std::atomic<int> m_reads{0};
};

std::vector<std::string>* g_traced = nullptr;
void CollectTrace(const char* text) { g_traced->push_back(text); }

constexpr int64_t kTicksPerMs = 1000000;

class OrvYPerformanceScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previousTrace = OrvZDebug::SetTraceCallback(&CollectTrace);
    g_traced = &m_traced;
  }
  void TearDown() override {
    OrvYSetPerformanceProfiling(0);
    OrvZDebug::SetTraceCallback(m_previousTrace);
    g_traced = nullptr;
  }

  CountingClock m_clock;
  std::vector<std::string> m_traced;
  OrvZDebug::TraceCallback m_previousTrace = nullptr;
};

}  // namespace

TEST_F(OrvYPerformanceScopeTest, WithTheSwitchOffNothingIsMeasuredOrRead) {
  OrvYSetPerformanceProfiling(0);
  OrvYPerformanceProfiler profiler("stage");
  {
    OrvYPerformanceScope scope(&profiler);
    m_clock.Advance(5);
    scope.m_lTag = 100;
    scope.m_pszTraceName = "stage";  // even a trace name set later has no start time to use
  }
  EXPECT_EQ(m_clock.Reads(), 0);
  EXPECT_EQ(profiler.m_lCount, 0);
  EXPECT_EQ(profiler.m_llPrevious, 0);
  EXPECT_EQ(profiler.GetList(), nullptr);
  EXPECT_TRUE(m_traced.empty());
}

struct TagCase {
  int32_t tag;
  bool tagged;
};

void PrintTo(const TagCase& c, std::ostream* os) { *os << "tag " << c.tag; }

class OrvYPerformanceScopeTagTest : public OrvYPerformanceScopeTest, public ::testing::WithParamInterface<TagCase> {};

// A positive tag makes a tagged sample; 0 and negative tags a plain one.
TEST_P(OrvYPerformanceScopeTagTest, TheStageTimeBecomesOneSample) {
  OrvYSetPerformanceProfiling(1);
  OrvYPerformanceProfiler profiler("stage");
  const int64_t start = static_cast<int64_t>(m_clock.MonotonicNanoseconds());
  {
    OrvYPerformanceScope scope(&profiler);
    m_clock.Advance(3);
    scope.m_lTag = GetParam().tag;
  }
  EXPECT_EQ(profiler.m_lCount, 1);
  EXPECT_EQ(profiler.m_llTotal, 3 * kTicksPerMs);
  EXPECT_EQ(profiler.m_llPrevious, start);  // the lap taken at the start
  EXPECT_EQ(profiler.m_llTagTotal, GetParam().tagged ? GetParam().tag : 0);
  EXPECT_EQ(profiler.m_lTagOfMaximum, GetParam().tagged ? GetParam().tag : 0);
  EXPECT_TRUE(m_traced.empty());
}

INSTANTIATE_TEST_SUITE_P(Tags, OrvYPerformanceScopeTagTest,
                         ::testing::Values(TagCase{0, false}, TagCase{4000, true}, TagCase{-7, false}));

TEST_F(OrvYPerformanceScopeTest, StartsOfAStageAreLapped) {
  OrvYSetPerformanceProfiling(1);
  OrvYPerformanceProfiler profiler("stage");
  for (int run = 0; run < 3; ++run) {
    OrvYPerformanceScope scope(&profiler);
    m_clock.Advance(7);
  }
  EXPECT_EQ(profiler.m_lCount, 3);
  EXPECT_EQ(profiler.m_llTotal, 3 * 7 * kTicksPerMs);
  EXPECT_EQ(profiler.m_lIntervalCount, 2);
  EXPECT_EQ(profiler.m_llIntervalTotal, 2 * 7 * kTicksPerMs);
}

TEST_F(OrvYPerformanceScopeTest, AStageLeftByAnExceptionIsMeasured) {
  OrvYSetPerformanceProfiling(1);
  OrvYPerformanceProfiler profiler("stage");
  EXPECT_THROW(
      {
        OrvYPerformanceScope scope(&profiler);
        m_clock.Advance(4);
        throw std::runtime_error("stage failed");
      },
      std::runtime_error);
  EXPECT_EQ(profiler.m_lCount, 1);
  EXPECT_EQ(profiler.m_llTotal, 4 * kTicksPerMs);
}

// Stages of several seconds: the extremes are the stage times, not the 32-bit start values.
TEST_F(OrvYPerformanceScopeTest, LongStagesKeepTheirTimesAsExtremes) {
  OrvYSetPerformanceProfiling(1);
  OrvYPerformanceProfiler profiler("long stage");
  for (uint64_t ms : {3000u, 5000u, 4000u}) {
    OrvYPerformanceScope scope(&profiler);
    m_clock.Advance(ms);
  }
  EXPECT_EQ(profiler.m_llMinimum, 3000 * kTicksPerMs);
  EXPECT_EQ(profiler.m_llMaximum, 5000 * kTicksPerMs);
}

struct TraceCase {
  uint64_t elapsedMs;
  const char* line;
};

void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.elapsedMs << " ms"; }

class OrvYPerformanceScopeTraceTest : public OrvYPerformanceScopeTest,
                                      public ::testing::WithParamInterface<TraceCase> {};

// The traced time is the elapsed microseconds as an unsigned 32-bit number; the computation does
// not overflow for stages of hours (3 h = 1.08e13 ticks, whose product with 1e6 passes 2^63).
TEST_P(OrvYPerformanceScopeTraceTest, ATracedStageTracesItsMicroseconds) {
  OrvYSetPerformanceProfiling(1);
  OrvYPerformanceProfiler profiler("traced");
  {
    OrvYPerformanceScope scope(&profiler);
    scope.m_pszTraceName = "Stage::Run() Top Loop:";
    m_clock.Advance(GetParam().elapsedMs);
  }
  EXPECT_EQ(m_traced, std::vector<std::string>{GetParam().line});
  EXPECT_EQ(profiler.m_lCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Elapsed, OrvYPerformanceScopeTraceTest,
                         ::testing::Values(TraceCase{0, "Stage::Run() Top Loop:\t0 us\n"},
                                           TraceCase{25, "Stage::Run() Top Loop:\t25000 us\n"},
                                           TraceCase{3 * 3600 * 1000, "Stage::Run() Top Loop:\t2210065408 us\n"}));

TEST_F(OrvYPerformanceScopeTest, ATraceWithoutAProfilerOnlyTraces) {
  OrvYSetPerformanceProfiling(1);
  {
    OrvYPerformanceScope scope(nullptr);
    scope.m_pszTraceName = "alone";
    m_clock.Advance(2);
  }
  EXPECT_EQ(m_traced, std::vector<std::string>{"alone\t2000 us\n"});
}

TEST_F(OrvYPerformanceScopeTest, ATimerWithNothingToFeedReadsTheCounterOnlyAtTheStart) {
  OrvYSetPerformanceProfiling(1);
  { OrvYPerformanceScope scope(nullptr); }
  EXPECT_EQ(m_clock.Reads(), 1);
  EXPECT_TRUE(m_traced.empty());
}
