#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZQuickSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Sorts int32 values and watches its own comparisons: how many, which elements (as indexes into
// the block), and whether an element was ever compared with itself.
class IntSorter : public OrvZQuickSort {
 public:
  int Compare(const void* a, const void* b) override {
    ++compares;
    if (a == b) ++selfCompares;
    if (compares == 1) firstPair = {Index(a), Index(b)};
    const int32_t x = *static_cast<const int32_t*>(a);
    const int32_t y = *static_cast<const int32_t*>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  int Sort(std::vector<int32_t>& values, OrvZProgress* progress = nullptr) {
    base = values.data();
    return QuickSort(values.data(), static_cast<int32_t>(values.size()), sizeof(int32_t), progress);
  }
  long Index(const void* p) const { return static_cast<const int32_t*>(p) - base; }

  const int32_t* base = nullptr;
  long compares = 0;
  long selfCompares = 0;
  std::pair<long, long> firstPair{-1, -1};
};

// A progress that asks to stop at its n-th cancel question.
class StopAfter : public OrvZProgress {
 public:
  explicit StopAfter(int n) : m_left(n) {}
  bool IsCancel() override {
    ++questions;
    if (m_left > 0) --m_left;
    return m_left == 0;
  }
  int questions = 0;

 private:
  int m_left;
};

// Deterministic values: the classic 214013/2531011 generator, 15 bits per draw.
std::vector<int32_t> Pseudorandom(int n, int32_t modulo, uint32_t seed = 12345) {
  std::vector<int32_t> values(n);
  for (int32_t& v : values) {
    seed = seed * 214013u + 2531011u;
    v = static_cast<int32_t>((seed >> 16) & 0x7FFF) % modulo;
  }
  return values;
}

enum class Pattern { kRandom, kAscending, kDescending, kEqual, kFewDistinct, kOrganPipe };

std::vector<int32_t> Make(Pattern pattern, int n) {
  std::vector<int32_t> v(n);
  switch (pattern) {
    case Pattern::kRandom:
      return Pseudorandom(n, 1 << 15);
    case Pattern::kAscending:
      for (int i = 0; i < n; ++i) v[i] = i;
      break;
    case Pattern::kDescending:
      for (int i = 0; i < n; ++i) v[i] = n - i;
      break;
    case Pattern::kEqual:
      std::fill(v.begin(), v.end(), 7);
      break;
    case Pattern::kFewDistinct:
      return Pseudorandom(n, 3);
    case Pattern::kOrganPipe:
      for (int i = 0; i < n; ++i) v[i] = std::min(i, n - 1 - i);
      break;
  }
  return v;
}

class OrvZQuickSortOrderTest : public ::testing::TestWithParam<std::tuple<Pattern, int>> {};

}  // namespace

TEST_P(OrvZQuickSortOrderTest, SortsAscendingWithoutComparingAnElementWithItself) {
  const auto [pattern, n] = GetParam();
  std::vector<int32_t> values = Make(pattern, n);
  std::vector<int32_t> expected = values;
  std::sort(expected.begin(), expected.end());
  IntSorter sorter;
  EXPECT_EQ(sorter.Sort(values), OrvZQuickSort::RESULT_DONE);
  EXPECT_EQ(values, expected);
  EXPECT_EQ(sorter.selfCompares, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZQuickSortOrderTest,
                         ::testing::Combine(::testing::Values(Pattern::kRandom, Pattern::kAscending,
                                                              Pattern::kDescending, Pattern::kEqual,
                                                              Pattern::kFewDistinct, Pattern::kOrganPipe),
                                            ::testing::Values(2, 3, 8, 9, 10, 17, 100, 1000, 100000)));

TEST(OrvZQuickSortTest, EightElementsAreSelectionSortedNineTakeTheMedianOfThree) {
  // Eight: the selection sort scans every range fully, 7 + 6 + ... + 1 comparisons, the first
  // between the second element and the first.
  std::vector<int32_t> eight = Pseudorandom(8, 100);
  IntSorter small;
  small.Sort(eight);
  EXPECT_TRUE(std::is_sorted(eight.begin(), eight.end()));
  EXPECT_EQ(small.compares, 28);
  EXPECT_EQ(small.firstPair, (std::pair<long, long>{1, 0}));

  // Nine: the first comparison is the first element against the middle one (index 4).
  std::vector<int32_t> nine = Pseudorandom(9, 100);
  IntSorter large;
  large.Sort(nine);
  EXPECT_TRUE(std::is_sorted(nine.begin(), nine.end()));
  EXPECT_EQ(large.firstPair, (std::pair<long, long>{0, 4}));
}

TEST(OrvZQuickSortTest, TenThousandEqualElementsAreDoneInLinearTime) {
  std::vector<int32_t> values(10000, 42);
  IntSorter sorter;
  EXPECT_EQ(sorter.Sort(values), OrvZQuickSort::RESULT_DONE);
  EXPECT_EQ(values, std::vector<int32_t>(10000, 42));
  EXPECT_EQ(sorter.selfCompares, 0);
  // One partition pass skips the whole run of equal elements; a quadratic sort would need ~5e7.
  EXPECT_LT(sorter.compares, 3 * 10000);
}

TEST(OrvZQuickSortTest, DescendingInputBecomesItsExactReverse) {
  std::vector<int32_t> values(1000);
  for (int i = 0; i < 1000; ++i) values[i] = 5000 - 3 * i;
  std::vector<int32_t> reversed(values.rbegin(), values.rend());
  IntSorter sorter;
  EXPECT_EQ(sorter.Sort(values), OrvZQuickSort::RESULT_DONE);
  EXPECT_EQ(values, reversed);
}

namespace {

struct BadCase {
  bool nullBlock;
  int32_t count;
  int32_t width;
};

class OrvZQuickSortBadArgumentsTest : public ::testing::TestWithParam<BadCase> {};

}  // namespace

TEST_P(OrvZQuickSortBadArgumentsTest, AnswersMinusOneAndTouchesNothing) {
  const BadCase c = GetParam();
  std::vector<int32_t> values{3, 2, 1};
  IntSorter sorter;
  StopAfter progress(1000);
  EXPECT_EQ(sorter.QuickSort(c.nullBlock ? nullptr : values.data(), c.count, c.width, &progress),
            OrvZQuickSort::RESULT_BAD_ARGUMENTS);
  EXPECT_EQ(values, (std::vector<int32_t>{3, 2, 1}));
  EXPECT_EQ(sorter.compares, 0);
  EXPECT_EQ(progress.questions, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZQuickSortBadArgumentsTest,
                         ::testing::Values(BadCase{true, 3, 4}, BadCase{false, 3, 0}, BadCase{false, 3, -4},
                                           BadCase{false, 0, 4}, BadCase{false, 1, 4}, BadCase{false, -3, 4}));

namespace {

class OrvZQuickSortStopTest : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(OrvZQuickSortStopTest, StopAnswersOneAndLeavesEveryElementInTheBlock) {
  std::vector<int32_t> values = Pseudorandom(5000, 1 << 15);
  std::vector<int32_t> sortedCopy = values;
  std::sort(sortedCopy.begin(), sortedCopy.end());
  IntSorter sorter;
  StopAfter progress(GetParam());
  EXPECT_EQ(sorter.Sort(values, &progress), OrvZQuickSort::RESULT_STOPPED);
  EXPECT_EQ(progress.questions, GetParam());  // it left at once
  std::vector<int32_t> check = values;
  std::sort(check.begin(), check.end());
  EXPECT_EQ(check, sortedCopy);  // a permutation of the input: nothing lost, nothing doubled
  if (GetParam() == 1) {
    EXPECT_EQ(sorter.compares, 3);  // only the median of three ran
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZQuickSortStopTest, ::testing::Values(1, 2, 50, 700));

TEST(OrvZQuickSortTest, SmallBlockStoppedBeforeTheFirstPassIsUntouched) {
  std::vector<int32_t> values{5, 4, 3, 2, 1};
  IntSorter sorter;
  StopAfter progress(1);
  EXPECT_EQ(sorter.Sort(values, &progress), OrvZQuickSort::RESULT_STOPPED);
  EXPECT_EQ(values, (std::vector<int32_t>{5, 4, 3, 2, 1}));
  EXPECT_EQ(sorter.compares, 0);
}

TEST(OrvZQuickSortTest, ProgressThatNeverStopsIsAskedAndTheSortCompletes) {
  std::vector<int32_t> values = Pseudorandom(3000, 1 << 15);
  IntSorter sorter;
  StopAfter progress(-1);  // never reaches zero
  EXPECT_EQ(sorter.Sort(values, &progress), OrvZQuickSort::RESULT_DONE);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  EXPECT_GT(progress.questions, 0);
}

namespace {

// Seven-byte records (key in the first byte, a payload that must travel with it), to check that
// odd widths are swapped whole.
struct Record {
  uint8_t bytes[7];
};
static_assert(sizeof(Record) == 7);

class RecordSorter : public OrvZQuickSort {
 public:
  int Compare(const void* a, const void* b) override {
    return static_cast<int>(static_cast<const uint8_t*>(a)[0]) - static_cast<const uint8_t*>(b)[0];
  }
};

}  // namespace

TEST(OrvZQuickSortTest, OddWidthElementsMoveWhole) {
  std::vector<Record> records(300);
  std::vector<int32_t> keys = Pseudorandom(300, 256);
  for (size_t i = 0; i < records.size(); ++i) {
    const uint8_t key = static_cast<uint8_t>(keys[i]);
    for (int k = 0; k < 7; ++k) records[i].bytes[k] = static_cast<uint8_t>(key * (k + 1) + k);
  }
  RecordSorter sorter;
  EXPECT_EQ(sorter.QuickSort(records.data(), 300, 7), OrvZQuickSort::RESULT_DONE);
  for (size_t i = 0; i < records.size(); ++i) {
    const uint8_t key = records[i].bytes[0];
    if (i > 0) {
      EXPECT_LE(records[i - 1].bytes[0], key);
    }
    for (int k = 0; k < 7; ++k) {
      EXPECT_EQ(records[i].bytes[k], static_cast<uint8_t>(key * (k + 1) + k)) << i;
    }
  }
}
