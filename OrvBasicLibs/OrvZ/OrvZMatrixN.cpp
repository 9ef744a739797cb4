#include "OrvBasicLibs/OrvZ/OrvZMatrixN.h"

#include <cstddef>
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
