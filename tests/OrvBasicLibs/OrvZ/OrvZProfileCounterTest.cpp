#include "OrvBasicLibs/OrvZ/OrvZProfileCounter.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The counter list is process-wide; each test registers its own counters and takes them out again
// (a counter leaves the list when it is destroyed), so every test starts with an empty list.

namespace {

// A counter registered for the life of the object.
class Registered : public OrvZProfileCounter {
 public:
  explicit Registered(const char* name) : OrvZProfileCounter(name) { GetCounterList().AddTail(this); }
};

std::string Report(int32_t* written) {
  OrvZStringEx2 out;
  out = "left from before";
  *written = OrvZProfileCounter::GetReport(&out);
  return out.GetString();
}

std::string StorageText(OrvZStorageMemoryWrite& storage) {
  const char* data = reinterpret_cast<const char*>(storage.GetData());
  return data != nullptr ? std::string(data, static_cast<size_t>(storage.GetSize())) : std::string();
}

const char* const kHeaderOfC = "C\r\n\tカウンタ\t回数    \t％     \r\n\t合計    \t      10\t100.000\r\n";

class OrvZProfileCounterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(OrvZProfileCounter::GetCounterList().GetCount(), 0); }
  void TearDown() override { EXPECT_EQ(OrvZProfileCounter::GetCounterList().GetCount(), 0); }
};

}  // namespace

TEST_F(OrvZProfileCounterTest, PassOutOfRangeAndOtherRows) {
  Registered counter("C");
  counter.m_ulTotal = 10;
  counter.m_ulPass[3] = 4;
  counter.m_ulOutOfRange = 1;
  int32_t written = 0;
  EXPECT_EQ(Report(&written), std::string(kHeaderOfC) +
                                  "\tPass#003\t       4\t 40.000\r\n"
                                  "\t範囲外\t       1\t 10.000\r\n"
                                  "\tそれ以外\t       5\t 50.000\r\n");
  EXPECT_EQ(written, 1);
}

struct RowsCase {
  const char* what;
  uint32_t total;
  std::vector<std::pair<int, uint32_t>> passes;
  uint32_t outOfRange;
  const char* rows;  // what follows the header
};

void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.what; }

class OrvZProfileCounterRowsTest : public OrvZProfileCounterTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(OrvZProfileCounterRowsTest, RowsFollowTheCounts) {
  const RowsCase& c = GetParam();
  Registered counter("C");
  counter.m_ulTotal = c.total;
  for (const auto& [pass, count] : c.passes) counter.m_ulPass[pass] = count;
  counter.m_ulOutOfRange = c.outOfRange;
  int32_t written = 0;
  const std::string report = Report(&written);
  ASSERT_EQ(written, 1);
  ASSERT_EQ(report.substr(0, report.find("\t合計")), "C\r\n\tカウンタ\t回数    \t％     \r\n");
  EXPECT_EQ(report.substr(report.find("100.000\r\n") + 9), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, OrvZProfileCounterRowsTest,
    ::testing::Values(RowsCase{"passes that make up the total",
                               10,
                               {{0, 7}, {63, 3}},
                               0,
                               "\tPass#000\t       7\t 70.000\r\n\tPass#063\t       3\t 30.000\r\n"},
                      RowsCase{"nothing but others", 3, {}, 0, "\tそれ以外\t       3\t100.000\r\n"},
                      RowsCase{"only out of range", 8, {}, 8, "\t範囲外\t       8\t100.000\r\n"},
                      RowsCase{"a share with decimals",
                               3,
                               {{1, 1}},
                               0,
                               "\tPass#001\t       1\t 33.333\r\n\tそれ以外\t       2\t 66.667\r\n"},
                      // Counts whose sum passes 2^32 are still more than the total: no others row.
                      RowsCase{
                          "counts summing past 32 bits",
                          10,
                          {{0, 0x80000000u}, {1, 0x80000000u}},
                          0,
                          "\tPass#000\t2147483648\t21474836480.000\r\n\tPass#001\t2147483648\t21474836480.000\r\n"}));

TEST_F(OrvZProfileCounterTest, CountersWithoutTotalAreLeftOutAndANamelessOneIsNull) {
  Registered empty("empty");
  empty.m_ulPass[5] = 2;  // counts without a total are not reported
  Registered nameless(nullptr);
  nameless.m_ulTotal = 1;
  Registered last("last");
  last.m_ulTotal = 2;
  last.m_ulPass[0] = 2;
  int32_t written = 0;
  EXPECT_EQ(Report(&written),
            "(NULL)\r\n\tカウンタ\t回数    \t％     \r\n\t合計    \t       1\t100.000\r\n"
            "\tそれ以外\t       1\t100.000\r\n"
            "last\r\n\tカウンタ\t回数    \t％     \r\n\t合計    \t       2\t100.000\r\n"
            "\tPass#000\t       2\t100.000\r\n");
  EXPECT_EQ(written, 2);
}

TEST_F(OrvZProfileCounterTest, WithoutCountersTheReportIsEmpty) {
  int32_t written = -5;
  EXPECT_EQ(Report(&written), "");
  EXPECT_EQ(written, 0);
  EXPECT_EQ(OrvZProfileCounter::GetReport(nullptr), -1);
}

TEST_F(OrvZProfileCounterTest, HasCountsLooksForANonZeroTotal) {
  EXPECT_FALSE(OrvZProfileCounter::HasCounts());
  Registered first("first");
  first.m_ulPass[0] = 1;
  Registered second("second");
  EXPECT_FALSE(OrvZProfileCounter::HasCounts());
  second.m_ulTotal = 1;
  EXPECT_TRUE(OrvZProfileCounter::HasCounts());
}

TEST_F(OrvZProfileCounterTest, WriteReportWritesTheTitleAndTheReport) {
  Registered counter("C");
  counter.m_ulTotal = 10;
  counter.m_ulPass[3] = 4;
  counter.m_ulOutOfRange = 1;
  OrvZStorageMemoryWrite storage;
  EXPECT_EQ(OrvZProfileCounter::WriteReport(&storage), 1);
  EXPECT_EQ(StorageText(storage), std::string("OrvZProfileCounter::WriteReport() : プロファイルカウンタ結果\r\n") +
                                      kHeaderOfC +
                                      "\tPass#003\t       4\t 40.000\r\n"
                                      "\t範囲外\t       1\t 10.000\r\n"
                                      "\tそれ以外\t       5\t 50.000\r\n");
}

TEST_F(OrvZProfileCounterTest, WriteReportWithoutCountsWritesNothing) {
  OrvZStorageMemoryWrite storage;
  EXPECT_EQ(OrvZProfileCounter::WriteReport(&storage), 0);
  Registered idle("idle");
  EXPECT_EQ(OrvZProfileCounter::WriteReport(&storage), 0);
  EXPECT_EQ(storage.GetSize(), 0);
  EXPECT_EQ(OrvZProfileCounter::WriteReport(nullptr), -1);
}

TEST_F(OrvZProfileCounterTest, AStorageThatTakesNothingFailsTheReport) {
  Registered counter("C");
  counter.m_ulTotal = 1;
  OrvZStorage refusing;  // the base class refuses every write
  EXPECT_EQ(OrvZProfileCounter::WriteReport(&refusing), -1);
}

TEST_F(OrvZProfileCounterTest, ADestroyedCounterLeavesTheList) {
  auto first = std::make_unique<Registered>("first");
  Registered second("second");
  first->m_ulTotal = second.m_ulTotal = 1;
  first.reset();
  ASSERT_EQ(OrvZProfileCounter::GetCounterList().GetCount(), 1);
  EXPECT_EQ(OrvZProfileCounter::GetCounterList().GetAt(0), &second);
  int32_t written = 0;
  Report(&written);
  EXPECT_EQ(written, 1);
  // An unregistered counter is destroyed without touching the list.
  { OrvZProfileCounter loose("loose"); }
  EXPECT_EQ(OrvZProfileCounter::GetCounterList().GetCount(), 1);
}
