#include "OrvBasicLibs/OrvY/OrvYMouseWatch.h"
#include "OrvBasicLibs/OrvY/OrvYPerformance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Performance-counter ticks of `ms` milliseconds after an arbitrary start.
int64_t At(int64_t ms) { return 1000000000 + ms * OrvYGetCachedPerformanceFrequency() / 1000; }

const OrvYMouseWatch::OrvYMouseWatchElm& Newest(OrvYMouseWatch& watch) {
  return *watch.m_samples.GetAt(watch.m_samples.GetCount() - 1);
}

struct SpeedCase {
  int32_t pixelsPerSecond;
  int32_t sampleClass;
};

class SampleClassTest : public ::testing::TestWithParam<SpeedCase> {};

// A pointer moved along x in steps, one point every 10 ms.
class HorizontalPointer {
 public:
  explicit HorizontalPointer(OrvYMouseWatch& watch) : m_watch(watch) {}
  int32_t Move(int32_t step) {
    m_x += step;
    const int64_t t = At(m_ms);
    m_ms += 10;
    return m_watch.AddPoint(m_x, 0, &t);
  }

 private:
  OrvYMouseWatch& m_watch;
  int32_t m_x = 0;
  int64_t m_ms = 0;
};

}  // namespace

TEST(OrvYMouseWatchTest, TheFirstPointIsSlowButTooShortToDecide) {
  OrvYMouseWatch watch(500);
  EXPECT_EQ(watch.Classify(), OrvYMouseWatch::CLASS_UNDECIDED);
  const int64_t t = At(0);
  EXPECT_EQ(watch.AddPoint(10, 20, &t), OrvYMouseWatch::CLASS_UNDECIDED);
  EXPECT_EQ(Newest(watch).m_dSpeed, 0.0);
  EXPECT_EQ(Newest(watch).m_lClass, OrvYMouseWatch::CLASS_SLOW);
}

TEST_P(SampleClassTest, ASampleIsFastAboveFiftyAndSlowBelowTenPixelsPerSecond) {
  OrvYMouseWatch watch(500);
  const int64_t t0 = At(0);
  const int64_t t1 = At(1000);
  watch.AddPoint(0, 0, &t0);
  watch.AddPoint(0, GetParam().pixelsPerSecond, &t1);
  EXPECT_DOUBLE_EQ(Newest(watch).m_dSpeed, std::abs(GetParam().pixelsPerSecond));
  EXPECT_EQ(Newest(watch).m_lClass, GetParam().sampleClass);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SampleClassTest,
                         ::testing::Values(SpeedCase{0, 1}, SpeedCase{9, 1}, SpeedCase{10, 0}, SpeedCase{30, 0},
                                           SpeedCase{50, 0}, SpeedCase{51, 2}, SpeedCase{-400, 2}));

TEST(OrvYMouseWatchTest, ARestingMouseIsSlowOnceItsSamplesSpanFiftyMilliseconds) {
  OrvYMouseWatch watch(500);
  int32_t result = 0;
  for (int64_t ms = 0; ms <= 40; ms += 10) {
    const int64_t t = At(ms);
    result = watch.AddPoint(100, 100, &t);
  }
  EXPECT_EQ(result, OrvYMouseWatch::CLASS_UNDECIDED);
  const int64_t t = At(50);
  EXPECT_EQ(watch.AddPoint(100, 100, &t), OrvYMouseWatch::CLASS_SLOW);
}

TEST(OrvYMouseWatchTest, AFastMoveIsMixedWhileTheRestBeforeItIsRecentThenFast) {
  OrvYMouseWatch watch(500);
  int64_t t = At(0);
  watch.AddPoint(0, 0, &t);
  t = At(10);
  EXPECT_EQ(watch.AddPoint(10, 0, &t), OrvYMouseWatch::CLASS_MIXED);
  int32_t result = 0;
  for (int64_t ms = 20; ms <= 220; ms += 10) {
    t = At(ms);
    result = watch.AddPoint(static_cast<int32_t>(ms), 0, &t);
  }
  EXPECT_EQ(result, OrvYMouseWatch::CLASS_FAST);
}

TEST(OrvYMouseWatchTest, PointsOlderThanTheWindowAreDroppedByTheNextPoint) {
  OrvYMouseWatch watch(500);
  for (int64_t ms = 0; ms <= 700; ms += 100) {
    const int64_t t = At(ms);
    watch.AddPoint(0, 0, &t);
  }
  // 200 .. 700 are at most 500 ms old.
  EXPECT_EQ(watch.m_samples.GetCount(), 6);
  EXPECT_EQ(watch.m_samples.GetAt(0)->m_llTime, At(200));
}

// Fast to the right, fast back to the left, then resting: slow now after a back-and-forth.
TEST(OrvYMouseWatchTest, RestingAfterABackAndForthStrokeIsToldApart) {
  OrvYMouseWatch watch(500);
  HorizontalPointer pointer(watch);
  auto add = [&](int32_t step) { return pointer.Move(step); };
  for (int i = 0; i < 10; ++i) add(20);
  for (int i = 0; i < 10; ++i) add(-20);
  int32_t result = 0;
  for (int i = 0; i < 25; ++i) result = add(0);
  EXPECT_EQ(result, OrvYMouseWatch::CLASS_SLOW_AFTER_BACK_AND_FORTH);
}

TEST(OrvYMouseWatchTest, RestingAfterAStrokeInOneDirectionIsJustSlow) {
  OrvYMouseWatch watch(500);
  HorizontalPointer pointer(watch);
  auto add = [&](int32_t step) { return pointer.Move(step); };
  for (int i = 0; i < 20; ++i) add(20);
  int32_t result = 0;
  for (int i = 0; i < 25; ++i) result = add(0);
  EXPECT_EQ(result, OrvYMouseWatch::CLASS_SLOW);
}

// Two points in the same instant have no velocity to measure (not an infinite one).
TEST(OrvYMouseWatchTest, APointAtTheSameInstantHasNoSpeed) {
  OrvYMouseWatch watch(500);
  const int64_t t = At(0);
  watch.AddPoint(0, 0, &t);
  watch.AddPoint(300, 400, &t);
  EXPECT_TRUE(std::isfinite(Newest(watch).m_dSpeed));
  EXPECT_EQ(Newest(watch).m_dSpeed, 0.0);
}
