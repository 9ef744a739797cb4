// Matrix of doubles whose size is chosen at run time: a count of rows, each an OrvZVectorN.
// Up to four rows live inside the object, so the 3 x 3 systems of the colour maths need no heap
// memory; beyond four rows the rows are one heap array. The column count is the Count of the first
// row; element (i, j) is RowData[i].Data[j].
//
// The full value semantics (copy, Assign) come with the matrix operations; until then a matrix
// cannot be copied, since a member-wise copy would point into the source's inline rows.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZVectorN.h"

#include <cstdint>

class OrvZMatrixN {
 public:
  OrvZMatrixN() = default;
  ~OrvZMatrixN();
  OrvZMatrixN(const OrvZMatrixN&) = delete;
  OrvZMatrixN& operator=(const OrvZMatrixN&) = delete;

  // No rows. A heap row array is freed; the inline rows keep their storage for the next use.
  void Clear();
  // max(n, 0) rows: the inline rows up to four (as they are), else a new heap array of empty rows.
  // An earlier heap array is freed first. 0, or 0xffff with no rows when the array cannot be
  // allocated.
  int16_t AllocRows(int32_t n);
  // A zero matrix of max(rows, 0) rows of `columns` values each (a negative `columns`: square).
  // 0, or 0xffff when any storage cannot be allocated.
  int16_t SetSize(int32_t rows, int32_t columns);

  int32_t Rows = 0;
  OrvZVectorN* RowData = nullptr;
  OrvZVectorN InlineRows[4];
};
