// OLE Automation dates from calendar fields and back.
#include "platform/VariantTime.h"

#include "platform/FileTime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

SYSTEMTIME Fields(int year, int month, int day, int hour, int minute, int second) {
  SYSTEMTIME fields{};
  fields.wYear = static_cast<WORD>(year);
  fields.wMonth = static_cast<WORD>(month);
  fields.wDay = static_cast<WORD>(day);
  fields.wHour = static_cast<WORD>(hour);
  fields.wMinute = static_cast<WORD>(minute);
  fields.wSecond = static_cast<WORD>(second);
  return fields;
}

struct DateCase {
  int year, month, day, hour, minute, second;
  double value;
};

class VariantTimeTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(VariantTimeTest, FieldsAndValueMatchBothWays) {
  const DateCase& c = GetParam();
  const SYSTEMTIME fields = Fields(c.year, c.month, c.day, c.hour, c.minute, c.second);
  double value = 0;
  ASSERT_TRUE(SystemTimeToVariantTime(&fields, &value));
  EXPECT_NEAR(value, c.value, 1e-9);
  SYSTEMTIME back{};
  ASSERT_TRUE(VariantTimeToSystemTime(c.value, &back));
  EXPECT_EQ(back.wYear, c.year);
  EXPECT_EQ(back.wMonth, c.month);
  EXPECT_EQ(back.wDay, c.day);
  EXPECT_EQ(back.wHour, c.hour);
  EXPECT_EQ(back.wMinute, c.minute);
  EXPECT_EQ(back.wSecond, c.second);
}

INSTANTIATE_TEST_SUITE_P(Table, VariantTimeTest,
                         ::testing::Values(DateCase{1899, 12, 30, 0, 0, 0, 0.0}, DateCase{1899, 12, 29, 6, 0, 0, -1.25},
                                           DateCase{1900, 1, 1, 12, 0, 0, 2.5}, DateCase{2000, 1, 1, 0, 0, 0, 36526.0},
                                           DateCase{2024, 2, 29, 23, 59, 59, 45351.0 + 86399.0 / 86400.0},
                                           DateCase{100, 1, 1, 0, 0, 0, -657434.0},
                                           DateCase{9999, 12, 31, 0, 0, 0, 2958465.0}));

TEST(VariantTimeEdgeTest, DayBeyondTheMonthRollsOverAndOtherFieldsAreRefused) {
  double value = 0;
  SYSTEMTIME fields = Fields(2023, 2, 29, 0, 0, 0);
  ASSERT_TRUE(SystemTimeToVariantTime(&fields, &value));
  SYSTEMTIME back{};
  ASSERT_TRUE(VariantTimeToSystemTime(value, &back));
  EXPECT_EQ(back.wMonth, 3);
  EXPECT_EQ(back.wDay, 1);
  for (const SYSTEMTIME& bad : {Fields(2024, 0, 1, 0, 0, 0), Fields(2024, 13, 1, 0, 0, 0), Fields(2024, 1, 0, 0, 0, 0),
                                Fields(2024, 1, 32, 0, 0, 0), Fields(2024, 1, 1, 24, 0, 0), Fields(99, 12, 31, 0, 0, 0),
                                Fields(10000, 1, 1, 0, 0, 0)}) {
    EXPECT_FALSE(SystemTimeToVariantTime(&bad, &value));
  }
  EXPECT_FALSE(VariantTimeToSystemTime(std::nan(""), &back));
  EXPECT_FALSE(VariantTimeToSystemTime(3e6, &back));
}

TEST(VariantTimeEdgeTest, RoundsToTheNearestSecond) {
  SYSTEMTIME back{};
  ASSERT_TRUE(VariantTimeToSystemTime(1.0 + 59.6 / 86400.0, &back));
  EXPECT_EQ(back.wMinute, 1);
  EXPECT_EQ(back.wSecond, 0);
  ASSERT_TRUE(VariantTimeToSystemTime(1.0 + 59.4 / 86400.0, &back));
  EXPECT_EQ(back.wSecond, 59);
}

}  // namespace
