#include "OrvBasicLibs/OrvZ/OrvZMatrixN.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <new>

OrvZMatrixN::~OrvZMatrixN() { Clear(); }

void OrvZMatrixN::Clear() {
  if (Rows > 4) delete[] RowData;
  Rows = 0;
  RowData = nullptr;
}

int16_t OrvZMatrixN::AllocRows(int32_t n) {
  // Replacing the row pointer without freeing would lose an earlier heap array.
  Clear();
  if (n <= 0) return 0;
  if (n <= 4) {
    RowData = InlineRows;
  } else {
    RowData = new (std::nothrow) OrvZVectorN[static_cast<size_t>(n)];
    if (RowData == nullptr) return static_cast<int16_t>(0xffff);
  }
  Rows = n;
  return 0;
}

int16_t OrvZMatrixN::SetSize(int32_t rows, int32_t columns) {
  if (AllocRows(rows) != 0) return static_cast<int16_t>(0xffff);
  const int32_t count = columns < 0 ? rows : columns;
  int16_t status = 0;
  for (int32_t i = 0; i < Rows; ++i) {
    if (RowData[i].SetSize(count) != 0) status = static_cast<int16_t>(0xffff);
  }
  return status;
}

OrvZMatrixN::OrvZMatrixN(const OrvZMatrixN& other) { Assign(other); }

bool OrvZMatrixN::IsRectangular() const {
  const int32_t columns = Columns();
  for (int32_t i = 0; i < Rows; ++i) {
    if (RowData[i].Count != columns) return false;
  }
  return true;
}

int16_t OrvZMatrixN::Assign(const OrvZMatrixN& other) {
  if (this == &other) return 0;
  if (Rows != other.Rows) {
    Clear();
    if (AllocRows(other.Rows) != 0) return static_cast<int16_t>(0xffff);
  }
  int16_t status = 0;
  for (int32_t i = 0; i < Rows; ++i) {
    OrvZVectorN& row = RowData[i];
    const OrvZVectorN& source = other.RowData[i];
    if (row.Count != source.Count || row.Data == nullptr) {
      if (row.SetSize(source.Count) != 0) {
        status = static_cast<int16_t>(0xffff);
        continue;
      }
    }
    for (int32_t j = 0; j < source.Count; ++j) row.Data[j] = source.Data[j];
  }
  return status;
}

OrvZMatrixN& OrvZMatrixN::Transpose(OrvZMatrixN& out) const {
  if (&out == this) {
    OrvZMatrixN result;
    Transpose(result);
    out.Assign(result);
    return out;
  }
  const int32_t columns = Columns();
  out.SetSize(columns, Rows);
  for (int32_t j = 0; j < out.Rows; ++j) {
    OrvZVectorN& target = out.RowData[j];
    if (target.Count != Rows) continue;  // storage ran short
    for (int32_t i = 0; i < Rows; ++i) target.Data[i] = j < RowData[i].Count ? RowData[i].Data[j] : 0.0;
  }
  return out;
}

OrvZVectorN& OrvZMatrixN::MulTransposed(OrvZVectorN& out, const OrvZVectorN& v) const {
  const int32_t columns = Columns();
  if (&out == &v) {
    OrvZVectorN result;
    MulTransposed(result, v);
    out = result;
    return out;
  }
  if (out.SetSize(columns) != 0) return out;
  if (v.Count != Rows || !IsRectangular()) return out;
  for (int32_t i = 0; i < Rows; ++i) {
    const double* row = RowData[i].Data;
    const double factor = v.Data[i];
    for (int32_t j = 0; j < columns; ++j) out.Data[j] += row[j] * factor;
  }
  return out;
}

OrvZMatrixN& OrvZMatrixN::Multiply(OrvZMatrixN& out, const OrvZMatrixN& b) const {
  if (&out == this || &out == &b) {
    OrvZMatrixN result;
    Multiply(result, b);
    out.Assign(result);
    return out;
  }
  out.SetSize(b.Rows, Columns());
  for (int32_t i = 0; i < out.Rows && i < b.Rows; ++i) MulTransposed(out.RowData[i], b.RowData[i]);
  return out;
}

int16_t OrvZMatrixN::Inverse(OrvZMatrixN& out) const {
  const int32_t n = Rows;
  if (n == 0 || Columns() != n || !IsRectangular()) return -1;
  OrvZMatrixN work(*this);
  OrvZMatrixN inverse;
  if (!work.IsRectangular() || work.Rows != n || inverse.SetSize(n, n) != 0) return static_cast<int16_t>(0xffff);
  for (int32_t i = 0; i < n; ++i) inverse.RowData[i].Data[i] = 1.0;
  for (int32_t c = 0; c < n; ++c) {
    // Partial pivoting: the row with the largest magnitude in this column.
    int32_t pivotRow = c;
    double largest = std::fabs(work.RowData[c].Data[c]);
    for (int32_t r = c + 1; r < n; ++r) {
      const double magnitude = std::fabs(work.RowData[r].Data[c]);
      if (magnitude > largest) {
        largest = magnitude;
        pivotRow = r;
      }
    }
    if (largest <= 1e-100) return STATUS_SINGULAR;
    if (pivotRow != c) {
      for (int32_t j = 0; j < n; ++j) {
        std::swap(work.RowData[c].Data[j], work.RowData[pivotRow].Data[j]);
        std::swap(inverse.RowData[c].Data[j], inverse.RowData[pivotRow].Data[j]);
      }
    }
    const double pivot = work.RowData[c].Data[c];
    for (int32_t j = 0; j < n; ++j) {
      work.RowData[c].Data[j] /= pivot;
      inverse.RowData[c].Data[j] /= pivot;
    }
    for (int32_t r = 0; r < n; ++r) {
      if (r == c) continue;
      const double factor = work.RowData[r].Data[c];
      if (factor == 0.0) continue;
      for (int32_t j = 0; j < n; ++j) {
        work.RowData[r].Data[j] -= factor * work.RowData[c].Data[j];
        inverse.RowData[r].Data[j] -= factor * inverse.RowData[c].Data[j];
      }
    }
  }
  return out.Assign(inverse);
}

int16_t OrvZMatrixN::PseudoInverse(OrvZMatrixN& out) const {
  // Rows of differing lengths have no AT A to invert.
  if (!IsRectangular()) return -1;
  OrvZMatrixN transposed;
  Transpose(transposed);
  OrvZMatrixN product;
  Multiply(product, transposed);  // AT A
  OrvZMatrixN productInverse;
  const int16_t status = product.Inverse(productInverse);
  if (status != 0) return status;
  OrvZMatrixN result;
  transposed.Multiply(result, productInverse);  // (AT A)^-1 AT
  return out.Assign(result);
}
