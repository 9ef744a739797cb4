// Date and time values: the strict calendar conversion, the text forms, the comparisons with their
// half-second tolerance, the total order for sorting, spans and their components, file times.
#include "OrvBasicLibs/OrvY/OrvYDateTime.h"
#include "OrvBasicLibs/OrvY/OrvYDateTimeSpan.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecA.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUnicode.h"
#include "OrvBasicLibs/OrvY/OrvYPathSpecUtil.h"
#include "tests/OrvBasicLibs/OrvY/PathSettingsScope.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr double kSecond = 1.0 / 86400.0;

std::string TextOf(const OrvYDateTime& value) {
  OrvZString text("unchanged");
  value.GetText(text);
  return text.GetString();
}

struct FieldsCase {
  int32_t year, month, day, hour, minute, second;
  bool valid;
};

class DateFieldsTest : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(DateFieldsTest, StrictConversion) {
  const FieldsCase& c = GetParam();
  OrvYDateTime value;
  EXPECT_EQ(value.SetDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second), c.valid);
  EXPECT_EQ(value.IsValid(), c.valid);
  if (c.valid) {
    EXPECT_EQ(value.GetYear(), c.year);
    EXPECT_EQ(value.GetMonth(), c.month);
    EXPECT_EQ(value.GetDay(), c.day);
    EXPECT_EQ(value.GetHour(), c.hour);
    EXPECT_EQ(value.GetMinute(), c.minute);
    EXPECT_EQ(value.GetSecond(), c.second);
  } else {
    EXPECT_EQ(value.GetYear(), -1);
    EXPECT_EQ(value.GetSecond(), -1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DateFieldsTest,
    ::testing::Values(FieldsCase{2023, 2, 29, 0, 0, 0, false}, FieldsCase{2024, 2, 29, 23, 59, 59, true},
                      FieldsCase{2024, 4, 31, 0, 0, 0, false}, FieldsCase{2024, 0, 1, 0, 0, 0, false},
                      FieldsCase{2024, 13, 1, 0, 0, 0, false}, FieldsCase{2024, 1, 1, 24, 0, 0, false},
                      FieldsCase{2024, 1, 1, 0, 60, 0, false}, FieldsCase{1899, 12, 30, 0, 0, 0, true},
                      FieldsCase{1899, 12, 29, 6, 0, 0, true}, FieldsCase{1900, 2, 29, 0, 0, 0, false},
                      FieldsCase{2000, 2, 29, 12, 0, 0, true}));

TEST(DateTimeTest, DefaultValueIsInvalid) {
  const OrvYDateTime value;
  EXPECT_FALSE(value.IsValid());
  EXPECT_EQ(value.GetYear(), -1);
  OrvZString text("unchanged");
  EXPECT_EQ(value.GetText(text), 0xFFFF);
  EXPECT_STREQ(text.GetString(), "unchanged");
}

TEST(DateTimeTest, OleDateValues) {
  EXPECT_DOUBLE_EQ(OrvYDateTime(1899, 12, 30, 0, 0, 0).m_dt, 0.0);
  EXPECT_DOUBLE_EQ(OrvYDateTime(1899, 12, 29, 6, 0, 0).m_dt, -1.25);
  EXPECT_DOUBLE_EQ(OrvYDateTime(1900, 1, 1, 12, 0, 0).m_dt, 2.5);
}

TEST(DateTimeTest, BothTextFormsParseAlike) {
  OrvYDateTime exif;
  OrvYDateTime own;
  EXPECT_EQ(exif.SetText("2024:03:01 12:34:56"), 0);
  EXPECT_EQ(own.SetText("2024:03:01:12:34:56"), 0);
  EXPECT_FALSE(exif != own);
  EXPECT_EQ(TextOf(exif), "2024:03:01:12:34:56");
  EXPECT_EQ(TextOf(own), "2024:03:01:12:34:56");
}

TEST(DateTimeTest, DateAloneIsMidnight) {
  OrvYDateTime value;
  EXPECT_EQ(value.SetText("2024:03:01"), 0);
  EXPECT_EQ(TextOf(value), "2024:03:01:00:00:00");
}

TEST(DateTimeTest, UnreadableTextsAreRefused) {
  OrvYDateTime value(2020, 1, 1, 0, 0, 0);
  EXPECT_EQ(value.SetText(nullptr), 0xFFFF);
  EXPECT_TRUE(value.IsValid());  // a null text leaves the value alone
  EXPECT_EQ(value.SetText(""), 0xFFFF);
  EXPECT_FALSE(value.IsValid());
  EXPECT_EQ(value.SetText("2023:02:29 00:00:00"), 0xFFFF);
  EXPECT_EQ(value.SetText("garbage"), 0xFFFF);
}

TEST(DateTimeTest, HalfSecondEquality) {
  const OrvYDateTime a(2024, 3, 1, 12, 0, 0);
  OrvYDateTime b = a;
  b.m_dt += 0.4 * kSecond;
  EXPECT_FALSE(a != b);
  EXPECT_FALSE(b != a);
  b.m_dt = a.m_dt + 0.6 * kSecond;
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(b != a);
  // Two invalid values are never equal.
  EXPECT_TRUE(OrvYDateTime() != OrvYDateTime());
}

TEST(DateTimeTest, InvalidOperandsInTheSpecifiedOperators) {
  const OrvYDateTime valid(2024, 3, 1, 12, 0, 0);
  const OrvYDateTime invalid;
  EXPECT_FALSE(valid < invalid);
  EXPECT_FALSE(invalid < valid);
  EXPECT_FALSE(valid > invalid);
  EXPECT_TRUE(valid <= invalid);
  EXPECT_TRUE(invalid <= valid);
}

TEST(DateTimeTest, NegativeDatesOrderContinuously) {
  const OrvYDateTime earlier(1899, 12, 29, 6, 0, 0);  // -1.25
  const OrvYDateTime later(1899, 12, 29, 18, 0, 0);   // -1.75
  const OrvYDateTime epoch(1899, 12, 30, 0, 0, 0);
  EXPECT_TRUE(earlier < later);
  EXPECT_TRUE(later < epoch);
  EXPECT_NEAR((later - earlier).m_span, 0.5, 1e-9);
}

// Sorting needs an order in which every value has its place: invalid values come first.
TEST(DateTimeTest, TotalOrderForSorting) {
  std::vector<OrvYDateTime> values = {OrvYDateTime(2024, 3, 1, 0, 0, 0), OrvYDateTime(),
                                      OrvYDateTime(1899, 12, 29, 6, 0, 0), OrvYDateTime(2020, 1, 1, 0, 0, 0),
                                      OrvYDateTime()};
  std::sort(values.begin(), values.end(), OrvYDateTime::Less());
  EXPECT_FALSE(values[0].IsValid());
  EXPECT_FALSE(values[1].IsValid());
  EXPECT_EQ(values[2].GetYear(), 1899);
  EXPECT_EQ(values[3].GetYear(), 2020);
  EXPECT_EQ(values[4].GetYear(), 2024);
  EXPECT_EQ(OrvYDateTime::Compare(OrvYDateTime(), OrvYDateTime()), 0);
  EXPECT_LT(OrvYDateTime::Compare(OrvYDateTime(), values[2]), 0);
  EXPECT_GT(OrvYDateTime::Compare(values[4], OrvYDateTime()), 0);
}

struct SpanCase {
  double days;
  int32_t d, h, m, s;
};

class SpanComponentsTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SpanComponentsTest, RoundsToTheNearestSecondWithTheSpansSign) {
  const SpanCase& c = GetParam();
  const OrvYDateTimeSpan span(c.days);
  ASSERT_TRUE(span.IsValid());
  EXPECT_EQ(span.GetDays(), c.d);
  EXPECT_EQ(span.GetHours(), c.h);
  EXPECT_EQ(span.GetMinutes(), c.m);
  EXPECT_EQ(span.GetSeconds(), c.s);
}

INSTANTIATE_TEST_SUITE_P(Table, SpanComponentsTest,
                         ::testing::Values(SpanCase{-1.5, -1, -12, 0, 0}, SpanCase{1.5, 1, 12, 0, 0},
                                           SpanCase{1.0 + 2.0 / 24 + 3.0 / 1440 + 4 * kSecond, 1, 2, 3, 4},
                                           SpanCase{59.6 * kSecond, 0, 0, 1, 0}, SpanCase{59.4 * kSecond, 0, 0, 0, 59},
                                           SpanCase{1.0 - 0.4 * kSecond, 1, 0, 0, 0},
                                           SpanCase{-(1.0 - 0.4 * kSecond), -1, 0, 0, 0}, SpanCase{0.0, 0, 0, 0, 0}));

TEST(DateTimeTest, SpanBeyondTheRangeIsInvalid) {
  const OrvYDateTime early(100, 1, 1, 0, 0, 0);
  const OrvYDateTime late(9999, 12, 31, 0, 0, 0);
  ASSERT_TRUE(early.IsValid());
  ASSERT_TRUE(late.IsValid());
  const OrvYDateTimeSpan span = late - early;
  EXPECT_FALSE(span.IsValid());
  EXPECT_EQ(span.GetDays(), INT32_MIN);
  EXPECT_EQ(span.GetSeconds(), INT32_MIN);
  EXPECT_TRUE((OrvYDateTime(2024, 3, 2, 0, 0, 0) - OrvYDateTime(2024, 3, 1, 0, 0, 0)).IsValid());
}

TEST(DateTimeTest, CurrentTimeFollowsTheClock) {
  orvtest::FakeClock clock;
  clock.SetRealtimeSeconds(1709296496);  // 2024-03-01 12:34:56 UTC
  const OrvYDateTime now = OrvYDateTime::GetCurrentTime();
  ASSERT_TRUE(now.IsValid());
  struct tm local {};
  const time_t seconds = 1709296496;
  localtime_r(&seconds, &local);
  EXPECT_EQ(now.GetYear(), local.tm_year + 1900);
  EXPECT_EQ(now.GetMinute(), local.tm_min);
  EXPECT_EQ(now.GetSecond(), 56);
}

class DateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_scratch.Path().empty());
    orvtest::ScratchFolder::Put(m_scratch.PathOf("a.jpg"), "x");
    m_path.SetPath(m_scratch.PathOf("a.jpg").c_str());
  }
  orvtest::ScratchFolder m_scratch;
  OrvYPathSpecA m_path;

 private:
  orvy_test::PathSettingsScope m_pathSettings;
};

TEST_F(DateFileTest, LastWriteTimeReadsBackAsWritten) {
  const OrvYDateTime written(2021, 7, 14, 9, 30, 15);
  ASSERT_TRUE(written.WriteToFile(m_path, OrvYDateTime::FILE_LAST_WRITE, true));
  OrvYDateTime read;
  ASSERT_TRUE(read.SetFromFile(m_path, OrvYDateTime::FILE_LAST_WRITE));
  EXPECT_EQ(TextOf(read), "2021:07:14:09:30:15");
  // The file itself carries the matching UTC instant.
  struct tm local {};
  local.tm_year = 121;
  local.tm_mon = 6;
  local.tm_mday = 14;
  local.tm_hour = 9;
  local.tm_min = 30;
  local.tm_sec = 15;
  local.tm_isdst = -1;
  struct stat status {};
  ASSERT_EQ(stat(m_scratch.PathOf("a.jpg").c_str(), &status), 0);
  EXPECT_EQ(status.st_mtime, mktime(&local));
}

TEST_F(DateFileTest, UtcTimeWrittenWithoutConversion) {
  const OrvYDateTime written(2021, 7, 14, 9, 30, 15);
  ASSERT_TRUE(written.WriteToFile(m_path, OrvYDateTime::FILE_LAST_WRITE, false));
  struct stat status {};
  ASSERT_EQ(stat(m_scratch.PathOf("a.jpg").c_str(), &status), 0);
  EXPECT_EQ(status.st_mtime, 1626255015);  // 2021-07-14 09:30:15 UTC
}

TEST_F(DateFileTest, RefusedWrites) {
  struct stat before {};
  ASSERT_EQ(stat(m_scratch.PathOf("a.jpg").c_str(), &before), 0);
  const OrvYDateTime value(2021, 7, 14, 9, 30, 15);
  EXPECT_FALSE(value.WriteToFile(m_path, 0, true));
  EXPECT_FALSE(OrvYDateTime().WriteToFile(m_path, 2, true));
  OrvYPathSpecA missing;
  missing.SetPath(m_scratch.PathOf("missing.jpg").c_str());
  EXPECT_FALSE(value.WriteToFile(missing, 2, true));
  EXPECT_FALSE(orvtest::ScratchFolder::Exists(m_scratch.PathOf("missing.jpg")));
  struct stat after {};
  ASSERT_EQ(stat(m_scratch.PathOf("a.jpg").c_str(), &after), 0);
  EXPECT_EQ(after.st_mtime, before.st_mtime);
}

TEST_F(DateFileTest, ReadingFromAMissingFileKeepsTheValue) {
  OrvYPathSpecA missing;
  missing.SetPath(m_scratch.PathOf("missing.jpg").c_str());
  OrvYDateTime value(2020, 1, 1, 0, 0, 0);
  EXPECT_FALSE(value.SetFromFile(missing, OrvYDateTime::FILE_LAST_WRITE));
  EXPECT_FALSE(value.SetFromFile(m_path, 3));
  EXPECT_EQ(TextOf(value), "2020:01:01:00:00:00");
}

}  // namespace
