// Products, transpose, difference, inverse and pseudo-inverse of the run-time sized matrix, with
// the operands of the wrong size that must give zero or empty results instead of reading past a row.
#include "OrvBasicLibs/OrvZ/OrvZMatrixN.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;

void Fill(OrvZMatrixN& m, const Rows& rows) {
  m.Clear();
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

Rows Values(const OrvZMatrixN& m) {
  Rows rows;
  for (int32_t i = 0; i < m.Rows; ++i) rows.emplace_back(m.RowData[i].Data, m.RowData[i].Data + m.RowData[i].Count);
  return rows;
}

void ExpectNear(const OrvZMatrixN& m, const Rows& expected, double tolerance) {
  ASSERT_EQ(m.Rows, static_cast<int32_t>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(m.RowData[i].Count, static_cast<int32_t>(expected[i].size())) << "row " << i;
    for (size_t j = 0; j < expected[i].size(); ++j) {
      EXPECT_NEAR(m.RowData[i].Data[j], expected[i][j], tolerance) << "(" << i << ", " << j << ")";
    }
  }
}

TEST(OrvZMatrixNTest, CopyConstructorCopiesIntoItsOwnStorage) {
  OrvZMatrixN source;
  Fill(source, {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}});
  OrvZMatrixN copy(source);
  EXPECT_EQ(Values(copy), Values(source));
  EXPECT_NE(copy.RowData, source.RowData);
  source.RowData[0].Data[0] = 99;
  EXPECT_EQ(copy.RowData[0].Data[0], 1);

  OrvZMatrixN small;
  Fill(small, {{1, 2, 3}});
  OrvZMatrixN smallCopy(small);
  EXPECT_EQ(smallCopy.RowData, smallCopy.InlineRows);
  EXPECT_EQ(smallCopy.RowData[0].Data, smallCopy.RowData[0].Inline);
}

TEST(OrvZMatrixNTest, AssignSixRowsIntoTwoReplacesInlineRowsByAHeapArray) {
  OrvZMatrixN target;
  ASSERT_EQ(target.SetSize(2, 2), 0);
  ASSERT_EQ(target.RowData, target.InlineRows);
  OrvZMatrixN source;
  Fill(source, {{1}, {2, 3}, {4, 5, 6}, {7, 8, 9, 10}, {11, 12, 13, 14, 15}, {16}});
  ASSERT_EQ(target.Assign(source), 0);
  EXPECT_EQ(target.Rows, 6);
  EXPECT_NE(target.RowData, target.InlineRows);
  EXPECT_EQ(Values(target), Values(source));
  // And back to fewer rows.
  OrvZMatrixN two;
  Fill(two, {{1, 2}, {3, 4}});
  ASSERT_EQ(target.Assign(two), 0);
  EXPECT_EQ(target.RowData, target.InlineRows);
  EXPECT_EQ(Values(target), Values(two));
}

TEST(OrvZMatrixNTest, TransposeSwapsRowsAndColumns) {
  OrvZMatrixN a;
  Fill(a, {{1, 2, 3}, {4, 5, 6}});
  OrvZMatrixN t;
  a.Transpose(t);
  EXPECT_EQ(Values(t), (Rows{{1, 4}, {2, 5}, {3, 6}}));
  a.Transpose(a);  // in place
  EXPECT_EQ(Values(a), (Rows{{1, 4}, {2, 5}, {3, 6}}));
}

TEST(OrvZMatrixNTest, MulTransposedMultipliesTheTransposeWithTheVector) {
  OrvZMatrixN a;
  Fill(a, {{1, 2, 3}, {4, 5, 6}});
  OrvZVectorN v;
  Fill(v, {10, 100});
  OrvZVectorN out;
  a.MulTransposed(out, v);
  EXPECT_EQ(std::vector<double>(out.Data, out.Data + out.Count), (std::vector<double>{410, 520, 630}));
}

TEST(OrvZMatrixNTest, MulTransposedWithTheWrongLengthGivesZerosOfTheColumnCount) {
  OrvZMatrixN a;
  Fill(a, {{1, 2, 3}, {4, 5, 6}});
  for (const std::vector<double>& values : {std::vector<double>{1}, std::vector<double>{1, 2, 3, 4, 5, 6, 7}}) {
    OrvZVectorN v;
    Fill(v, values);
    OrvZVectorN out;
    a.MulTransposed(out, v);
    EXPECT_EQ(std::vector<double>(out.Data, out.Data + out.Count), (std::vector<double>{0, 0, 0}));
  }
  // A short later row would be read past its end: the product is zero instead.
  OrvZMatrixN ragged;
  Fill(ragged, {{1, 2, 3, 4, 5, 6}, {1}});
  OrvZVectorN v;
  Fill(v, {1, 1});
  OrvZVectorN out;
  ragged.MulTransposed(out, v);
  EXPECT_EQ(std::vector<double>(out.Data, out.Data + out.Count), (std::vector<double>(6, 0.0)));
}

TEST(OrvZMatrixNTest, MultiplyGivesBTimesThis) {
  OrvZMatrixN a;
  Fill(a, {{1, 2}, {3, 4}, {5, 6}});  // 3 x 2
  OrvZMatrixN b;
  Fill(b, {{1, 0, 1}, {2, 1, 0}});  // 2 x 3
  OrvZMatrixN out;
  a.Multiply(out, b);
  EXPECT_EQ(Values(out), (Rows{{6, 8}, {5, 8}}));
  // A b whose rows have the wrong length gives zero rows.
  OrvZMatrixN wrong;
  Fill(wrong, {{1, 2}});
  a.Multiply(out, wrong);
  EXPECT_EQ(Values(out), (Rows{{0, 0}}));
}

TEST(OrvZMatrixNTest, SubUsesTheShorterLength) {
  OrvZVectorN a;
  Fill(a, {10, 20, 30, 40, 50});
  OrvZVectorN b;
  Fill(b, {1, 2, 3});
  OrvZVectorN out;
  a.Sub(out, b);
  EXPECT_EQ(std::vector<double>(out.Data, out.Data + out.Count), (std::vector<double>{9, 18, 27}));
  b.Sub(out, a);
  EXPECT_EQ(std::vector<double>(out.Data, out.Data + out.Count), (std::vector<double>{-9, -18, -27}));
  OrvZVectorN six;
  Fill(six, {6, 6, 6, 6, 6, 6});
  six.Sub(six, a);  // in place, on the heap
  EXPECT_EQ(std::vector<double>(six.Data, six.Data + six.Count), (std::vector<double>{-4, -14, -24, -34, -44}));
}

TEST(OrvZMatrixNTest, InverseOfAMatrixNeedingPivoting) {
  OrvZMatrixN a;
  Fill(a, {{0, 2, 1}, {1, 0, 0}, {3, 0, 1}});
  OrvZMatrixN inverse;
  ASSERT_EQ(a.Inverse(inverse), 0);
  // Worked by hand: det = 2, adjugate / det.
  ExpectNear(inverse, {{0, 1, 0}, {0.5, 1.5, -0.5}, {0, -3, 1}}, 1e-15);
}

TEST(OrvZMatrixNTest, InverseRefusesNonSquareAndSingularMatricesWithoutWritingOut) {
  OrvZMatrixN out;
  Fill(out, {{42}});
  OrvZMatrixN wide;
  Fill(wide, {{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(wide.Inverse(out), -1);
  OrvZMatrixN ragged;
  Fill(ragged, {{1, 2}, {3}});
  EXPECT_EQ(ragged.Inverse(out), -1);
  OrvZMatrixN empty;
  EXPECT_EQ(empty.Inverse(out), -1);
  OrvZMatrixN singular;
  Fill(singular, {{1, 2, 3}, {2, 4, 6}, {1, 0, 1}});
  EXPECT_EQ(singular.Inverse(out), OrvZMatrixN::STATUS_SINGULAR);
  EXPECT_EQ(Values(out), (Rows{{42}}));
}

TEST(OrvZMatrixNTest, PseudoInverseMatchesPinnedValues) {
  // The left pseudo-inverse (AT A)^-1 AT of full-column-rank matrices, pinned from exact rational
  // arithmetic (for A = [[1,0],[0,1],[1,1]]: AT A = [[2,1],[1,2]], inverse [[2,-1],[-1,2]]/3).
  OrvZMatrixN a;
  Fill(a, {{1, 0}, {0, 1}, {1, 1}});
  OrvZMatrixN out;
  ASSERT_EQ(a.PseudoInverse(out), 0);
  ExpectNear(out, {{2.0 / 3, -1.0 / 3, 1.0 / 3}, {-1.0 / 3, 2.0 / 3, 1.0 / 3}}, 1e-15);

  // A 5 x 3 matrix (heap rows): AT A = [[6,-1,3],[-1,3,0],[3,0,3]]; the values below were worked
  // out once in exact rational arithmetic.
  OrvZMatrixN b;
  Fill(b, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {2, -1, 1}});
  ASSERT_EQ(b.PseudoInverse(out), 0);
  ExpectNear(out,
             {{3.0 / 8, 1.0 / 8, -3.0 / 8, 1.0 / 8, 1.0 / 4},
              {1.0 / 8, 3.0 / 8, -1.0 / 8, 3.0 / 8, -1.0 / 4},
              {-3.0 / 8, -1.0 / 8, 17.0 / 24, 5.0 / 24, 1.0 / 12}},
             1e-14);
  // And it is a left inverse: out times b is the identity.
  OrvZMatrixN identity;
  b.Multiply(identity, out);
  ExpectNear(identity, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1e-14);
}

TEST(OrvZMatrixNTest, PseudoInverseOfDependentColumnsFailsAndLeavesOutUnchanged) {
  OrvZMatrixN a;
  Fill(a, {{1, 2, 3}, {2, 4, 5}, {3, 6, 7}, {4, 8, 1}});  // column 1 = 2 x column 0
  OrvZMatrixN out;
  Fill(out, {{7, 7}});
  EXPECT_EQ(a.PseudoInverse(out), OrvZMatrixN::STATUS_SINGULAR);
  EXPECT_EQ(Values(out), (Rows{{7, 7}}));
  OrvZMatrixN ragged;
  Fill(ragged, {{1, 2, 3}, {4, 5}, {6, 7, 8}, {9, 10, 11}});
  EXPECT_EQ(ragged.PseudoInverse(out), -1);
  EXPECT_EQ(Values(out), (Rows{{7, 7}}));
}

}  // namespace
