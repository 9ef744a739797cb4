#include "OrvBasicLibs/OrvY/OrvYThrottledCancel.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

namespace {

// A progress whose stop answer the test sets, counting how often it is asked.
class AskedProgress : public OrvZProgress {
 public:
  bool IsCancel() override {
    ++m_asked;
    return m_stop;
  }
  int m_asked = 0;
  bool m_stop = false;
};

}  // namespace

TEST(OrvYThrottledCancelTest, WithoutAProgressNobodyIsAsked) {
  OrvYThrottledCancel check;
  EXPECT_FALSE(OrvYIsCanceledThrottled(&check));
  EXPECT_FALSE(check.m_bCancelled);
}

TEST(OrvYThrottledCancelTest, AnIntervalOfZeroAsksEveryTime) {
  AskedProgress progress;
  OrvYThrottledCancel check;
  check.m_pProgress = &progress;
  EXPECT_FALSE(OrvYIsCanceledThrottled(&check));
  EXPECT_FALSE(OrvYIsCanceledThrottled(&check));
  progress.m_stop = true;
  EXPECT_TRUE(OrvYIsCanceledThrottled(&check));
  EXPECT_EQ(progress.m_asked, 3);
  EXPECT_TRUE(check.m_bCancelled);
}

TEST(OrvYThrottledCancelTest, PolledEveryTenthOfAnIntervalItAsksOncePerIntervalAndSaysNoInBetween) {
  orvtest::ManualClock clock;
  AskedProgress progress;
  OrvYThrottledCancel check;
  check.m_pProgress = &progress;
  check.m_lInterval = 1000;
  EXPECT_FALSE(OrvYIsCanceledThrottled(&check));  // never asked: asked now
  EXPECT_EQ(progress.m_asked, 1);
  for (int i = 1; i <= 25; ++i) {
    clock.AdvanceMicroseconds(100);
    OrvYIsCanceledThrottled(&check);
  }
  EXPECT_EQ(progress.m_asked, 3);  // at 1.0 ms and 2.0 ms

  progress.m_stop = true;
  int said = 0;
  for (int i = 0; i < 10; ++i) {
    clock.AdvanceMicroseconds(100);
    if (OrvYIsCanceledThrottled(&check)) ++said;
  }
  // Asked once more (at 3.0 ms), which said stop; the polls in between say no, but the record
  // keeps the answer.
  EXPECT_EQ(progress.m_asked, 4);
  EXPECT_EQ(said, 1);
  EXPECT_TRUE(check.m_bCancelled);
}
