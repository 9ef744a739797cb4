#include "OrvBasicLibs/OrvZ/OrvZVectorN.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZMatrixN.h"
#include "tests/support/DebugOutput.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

// The vector and the matrix take their heap storage with a non-throwing array new. This test
// program replaces that operator so a test can make the next such allocations on its thread fail;
// otherwise it allocates as usual.
namespace {
thread_local int t_refusedArrays = 0;
}  // namespace

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (t_refusedArrays > 0) {
    --t_refusedArrays;
    return nullptr;
  }
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}

namespace {

// Refuses the next `count` non-throwing array allocations of this thread while it lives.
class ArrayShortage {
 public:
  explicit ArrayShortage(int count) { t_refusedArrays = count; }
  ~ArrayShortage() { t_refusedArrays = 0; }
  ArrayShortage(const ArrayShortage&) = delete;
  ArrayShortage& operator=(const ArrayShortage&) = delete;
};

std::vector<double> Values(const OrvZVectorN& v) { return std::vector<double>(v.Data, v.Data + v.Count); }

// A matrix whose rows may differ in length.
void Fill(OrvZMatrixN& m, const std::vector<std::vector<double>>& rows) {
  ASSERT_EQ(m.AllocRows(static_cast<int32_t>(rows.size())), 0);
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(m.RowData[i].SetSize(static_cast<int32_t>(rows[i].size())), 0);
    for (size_t j = 0; j < rows[i].size(); ++j) m.RowData[i].Data[j] = rows[i][j];
  }
}

void Fill(OrvZVectorN& v, const std::vector<double>& values) {
  ASSERT_EQ(v.SetSize(static_cast<int32_t>(values.size())), 0);
  for (size_t j = 0; j < values.size(); ++j) v.Data[j] = values[j];
}

}  // namespace

namespace {
struct SizeCase {
  int32_t requested;
  int32_t count;
  bool isInline;
};
}  // namespace

class OrvZVectorNSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(OrvZVectorNSizeTest, SizesToZerosInlineUpToFour) {
  const SizeCase c = GetParam();
  OrvZVectorN v;
  Fill(v, {9, 9, 9, 9, 9, 9, 9});  // old values, on the heap, must not survive
  EXPECT_EQ(v.SetSize(c.requested), 0);
  EXPECT_EQ(v.Count, c.count);
  ASSERT_NE(v.Data, nullptr);
  EXPECT_EQ(v.Data == v.Inline, c.isInline);
  EXPECT_EQ(Values(v), std::vector<double>(static_cast<size_t>(c.count), 0.0));
}

INSTANTIATE_TEST_SUITE_P(Sizes, OrvZVectorNSizeTest,
                         ::testing::Values(SizeCase{-3, 0, true}, SizeCase{0, 0, true}, SizeCase{3, 3, true},
                                           SizeCase{4, 4, true}, SizeCase{5, 5, false}, SizeCase{100, 100, false}));

TEST(OrvZVectorNTest, NewVectorIsEmpty) {
  OrvZVectorN v;
  EXPECT_EQ(v.Count, 0);
  EXPECT_EQ(v.Data, nullptr);
}

TEST(OrvZVectorNTest, AFailedSizingLeavesAnEmptyVector) {
  OrvZVectorN v;
  Fill(v, {1, 2, 3});
  {
    ArrayShortage shortage(1);
    EXPECT_EQ(v.SetSize(6), static_cast<int16_t>(0xffff));
  }
  EXPECT_EQ(v.Count, 0);
  EXPECT_EQ(v.Data, nullptr);
}

TEST(OrvZVectorNTest, CopiesAreDeepAndUseTheirOwnStorage) {
  for (const std::vector<double>& values : {std::vector<double>{1, 2, 3}, std::vector<double>{1, 2, 3, 4, 5, 6}}) {
    SCOPED_TRACE(values.size());
    OrvZVectorN source;
    Fill(source, values);
    OrvZVectorN copy(source);
    OrvZVectorN assigned;
    Fill(assigned, {7, 7, 7, 7, 7});
    assigned = source;
    for (const OrvZVectorN* v : {&copy, &assigned}) {
      EXPECT_EQ(Values(*v), values);
      EXPECT_NE(v->Data, source.Data);
      if (values.size() <= 4) {
        EXPECT_EQ(v->Data, v->Inline);
      }
    }
    const OrvZVectorN& same = assigned;
    assigned = same;
    EXPECT_EQ(Values(assigned), values);
  }
}

namespace {
struct ProductCase {
  const char* name;
  std::vector<std::vector<double>> rows;
  std::vector<double> vector;
  std::vector<double> product;
};
}  // namespace

class OrvZVectorNProductTest : public ::testing::TestWithParam<ProductCase> {};

TEST_P(OrvZVectorNProductTest, MultipliesRowsWithTheVector) {
  const ProductCase& c = GetParam();
  OrvZMatrixN m;
  Fill(m, c.rows);
  OrvZVectorN v;
  Fill(v, c.vector);
  const OrvZVectorN result = v * m;
  EXPECT_EQ(Values(result), c.product);
}

INSTANTIATE_TEST_SUITE_P(Table, OrvZVectorNProductTest,
                         ::testing::Values(
                             // A square matrix: the matrix times the column vector.
                             ProductCase{"Square3", {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}, {1, -1, 2}, {5, 11, 19}},
                             // The first row's length sets the result's; a longer vector uses the common length.
                             ProductCase{"FirstRowOfTwo", {{1, 2}, {3, 4}, {5, 6}}, {5, 6, 7}, {17, 39}},
                             ProductCase{"ShorterVector", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {1, 1}, {3, 9, 15}},
                             // Result elements beyond the matrix's rows take row 0 again.
                             ProductCase{"MoreColumnsThanRows", {{1, 0, 0}, {0, 1, 0}}, {2, 3, 4}, {2, 3, 2}},
                             // Longer than the inline room and than one unrolled step of four.
                             ProductCase{"Heap6",
                                         {{1, 1, 1, 1, 1, 1},
                                          {1, 2, 3, 4, 5, 6},
                                          {0, 0, 0, 0, 0, 1},
                                          {6, 5, 4, 3, 2, 1},
                                          {1, 0, 1, 0, 1, 0},
                                          {-1, -1, -1, -1, -1, -1}},
                                         {1, 2, 3, 4, 5, 6},
                                         {21, 91, 6, 56, 9, -21}},
                             ProductCase{"EmptyVector", {{1, 2}, {3, 4}}, {}, {0, 0}},
                             ProductCase{"NoRows", {}, {1, 2, 3}, {}}),
                         [](const ::testing::TestParamInfo<ProductCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(OrvZVectorNTest, ProductWhoseResultCannotBeSizedIsReportedAndEmpty) {
  OrvZMatrixN m;
  Fill(m, {{1, 2, 3, 4, 5, 6}});
  OrvZVectorN v;
  Fill(v, {1, 1, 1, 1, 1, 1});
  const int32_t before = orvtest::AssertLogCount("OrvBasicLibs/OrvZ/OrvZVectorN", 36, nullptr);
  ArrayShortage shortage(1);
  const OrvZVectorN result = v * m;
  EXPECT_EQ(result.Count, 0);
  EXPECT_EQ(orvtest::AssertLogCount("OrvBasicLibs/OrvZ/OrvZVectorN", 36, nullptr), before + 1);
}

TEST(OrvZMatrixNTest, NewMatrixHasNoRows) {
  OrvZMatrixN m;
  EXPECT_EQ(m.Rows, 0);
  EXPECT_EQ(m.RowData, nullptr);
  for (const OrvZVectorN& row : m.InlineRows) EXPECT_EQ(row.Count, 0);
}

TEST(OrvZMatrixNTest, SetSizeWithNegativeColumnsMakesASquareZeroMatrixInline) {
  OrvZMatrixN m;
  ASSERT_EQ(m.SetSize(3, -1), 0);
  EXPECT_EQ(m.Rows, 3);
  EXPECT_EQ(m.RowData, m.InlineRows);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(m.RowData[i].Data, m.RowData[i].Inline);
    EXPECT_EQ(Values(m.RowData[i]), std::vector<double>(3, 0.0));
  }
}

TEST(OrvZMatrixNTest, MoreThanFourRowsGoToAHeapArray) {
  OrvZMatrixN m;
  ASSERT_EQ(m.SetSize(5, 2), 0);
  EXPECT_EQ(m.Rows, 5);
  EXPECT_NE(m.RowData, m.InlineRows);
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(m.RowData[i].Data, m.RowData[i].Inline);
    EXPECT_EQ(Values(m.RowData[i]), std::vector<double>(2, 0.0));
  }
  // Sizing again gives fresh zero rows in the inline rows; the heap array is freed (the sanitizer
  // build checks nothing is lost).
  m.RowData[0].Data[0] = 5;
  ASSERT_EQ(m.SetSize(2, 6), 0);
  EXPECT_EQ(m.RowData, m.InlineRows);
  EXPECT_EQ(Values(m.RowData[1]), std::vector<double>(6, 0.0));
}

TEST(OrvZMatrixNTest, ClearDropsTheRowsButInlineRowsKeepTheirStorage) {
  OrvZMatrixN m;
  ASSERT_EQ(m.SetSize(2, 3), 0);
  m.Clear();
  EXPECT_EQ(m.Rows, 0);
  EXPECT_EQ(m.RowData, nullptr);
  EXPECT_EQ(m.InlineRows[0].Count, 3);

  ASSERT_EQ(m.SetSize(6, 1), 0);
  m.Clear();
  EXPECT_EQ(m.Rows, 0);
  EXPECT_EQ(m.RowData, nullptr);
}

TEST(OrvZMatrixNTest, AllocRowsReplacesAnEarlierHeapArray) {
  OrvZMatrixN m;
  ASSERT_EQ(m.AllocRows(6), 0);
  ASSERT_EQ(m.AllocRows(7), 0);  // the six-row array is freed, not lost
  EXPECT_EQ(m.Rows, 7);
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(m.RowData[i].Count, 0);
  ASSERT_EQ(m.AllocRows(-2), 0);
  EXPECT_EQ(m.Rows, 0);
  EXPECT_EQ(m.RowData, nullptr);
}

TEST(OrvZMatrixNTest, ShortagesAnswer0xffff) {
  OrvZMatrixN m;
  {
    ArrayShortage shortage(1);
    EXPECT_EQ(m.AllocRows(8), static_cast<int16_t>(0xffff));
  }
  EXPECT_EQ(m.Rows, 0);
  EXPECT_EQ(m.RowData, nullptr);
  {
    ArrayShortage shortage(1);  // three rows are inline; the first row's values cannot be had
    EXPECT_EQ(m.SetSize(3, 8), static_cast<int16_t>(0xffff));
  }
  EXPECT_EQ(m.Rows, 3);
  EXPECT_EQ(m.RowData[0].Count, 0);
  EXPECT_EQ(m.RowData[1].Count, 8);
}
