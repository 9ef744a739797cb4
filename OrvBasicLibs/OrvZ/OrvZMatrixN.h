// Matrix of doubles whose size is chosen at run time: a count of rows, each an OrvZVectorN.
// Up to four rows live inside the object, so the 3 x 3 systems of the colour maths need no heap
// memory; beyond four rows the rows are one heap array. The column count is the Count of the first
// row; element (i, j) is RowData[i].Data[j].
//
// Matrices are in the row-vector sense of the colour code only where a caller says so; the
// products here are plain matrix products. Every operation checks the sizes it relies on, so rows
// of differing lengths or operands of the wrong size give the documented zero or empty result and
// never read past a row.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZVectorN.h"

#include <cstdint>

class OrvZMatrixN {
 public:
  OrvZMatrixN() = default;
  ~OrvZMatrixN();
  // Copies the row count and every row's count and values (rows of its own, never the source's).
  OrvZMatrixN(const OrvZMatrixN& other);
  OrvZMatrixN& operator=(const OrvZMatrixN&) = delete;

  static constexpr int16_t STATUS_SINGULAR = -10101;

  // No rows. A heap row array is freed; the inline rows keep their storage for the next use.
  void Clear();
  // max(n, 0) rows: the inline rows up to four (as they are), else a new heap array of empty rows.
  // An earlier heap array is freed first. 0, or 0xffff with no rows when the array cannot be
  // allocated.
  int16_t AllocRows(int32_t n);
  // A zero matrix of max(rows, 0) rows of `columns` values each (a negative `columns`: square).
  // 0, or 0xffff when any storage cannot be allocated.
  int16_t SetSize(int32_t rows, int32_t columns);

  // Number of values of the first row; 0 without rows.
  int32_t Columns() const { return Rows > 0 && RowData != nullptr ? RowData[0].Count : 0; }
  // True when every row has Columns() values.
  bool IsRectangular() const;

  // Becomes a copy of `other`: the row array is replaced when the row counts differ, each row is
  // re-sized when its count differs. 0, or 0xffff when storage runs short.
  int16_t Assign(const OrvZMatrixN& other);
  // out = the transpose (Columns() x Rows); a value missing from a short row reads as 0.
  OrvZMatrixN& Transpose(OrvZMatrixN& out) const;
  // out = (this transposed) times v: Columns() values, out[j] = sum over i of this[i][j] * v[i].
  // When v's count differs from Rows or the matrix is not rectangular, out is all zero.
  OrvZVectorN& MulTransposed(OrvZVectorN& out, const OrvZVectorN& v) const;
  // out = b times this (b.Rows x Columns()); row i of out is MulTransposed of row i of b, so rows
  // of b whose length differs from Rows give zero rows.
  OrvZMatrixN& Multiply(OrvZMatrixN& out, const OrvZMatrixN& b) const;
  // out = the inverse, by Gauss-Jordan elimination with partial pivoting on a copy. -1 when the
  // matrix is not square (or a row is short), STATUS_SINGULAR when a pivot is within 1e-100 of 0;
  // out is written only on success.
  int16_t Inverse(OrvZMatrixN& out) const;
  // out = (AT A)^-1 AT, the left pseudo-inverse of this n x m matrix A (m x n). The status of the
  // inverse of AT A on failure, with out unchanged.
  int16_t PseudoInverse(OrvZMatrixN& out) const;

  int32_t Rows = 0;
  OrvZVectorN* RowData = nullptr;
  OrvZVectorN InlineRows[4];
};
