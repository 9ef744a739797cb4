#include "OrvBasicLibs/OrvZ/OrvZVectorN.h"

#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZMatrixN.h"

#include <algorithm>
#include <cstddef>
#include <new>

OrvZVectorN::OrvZVectorN(const OrvZVectorN& other) { *this = other; }

OrvZVectorN& OrvZVectorN::operator=(const OrvZVectorN& other) {
  if (this == &other) return *this;
  if (SetSize(other.Count) == 0 && Count > 0) std::copy(other.Data, other.Data + Count, Data);
  return *this;
}

OrvZVectorN::~OrvZVectorN() { Release(); }

int16_t OrvZVectorN::SetSize(int32_t n) {
  Release();
  n = std::max(n, 0);
  if (n <= 4) {
    Data = Inline;
  } else {
    Data = new (std::nothrow) double[static_cast<size_t>(n)];
    if (Data == nullptr) return static_cast<int16_t>(0xffff);
  }
  Count = n;
  std::fill(Data, Data + n, 0.0);
  return 0;
}

OrvZVectorN OrvZVectorN::operator*(const OrvZMatrixN& matrix) const {
  OrvZVectorN result;
  const bool hasRows = matrix.Rows > 0 && matrix.RowData != nullptr;
  const int32_t n = hasRows ? matrix.RowData[0].Count : 0;
  if (result.SetSize(n) != 0) {
    OrvZDebug::Assert(0, "OrvBasicLibs/OrvZ/OrvZVectorN", 36, nullptr, true, 0, nullptr, "OrvZVectorN::operator *");
    return result;
  }
  for (int32_t i = 0; i < n; ++i) {
    const OrvZVectorN& row = matrix.RowData[i < matrix.Rows ? i : 0];
    const int32_t k = std::min(Count, row.Count);
    const double* a = row.Data;
    const double* b = Data;
    // Unrolled by four, but added strictly in order of j so that results do not depend on the
    // unrolling.
    double sum = 0.0;
    int32_t j = 0;
    for (; j + 4 <= k; j += 4) {
      sum += a[j] * b[j];
      sum += a[j + 1] * b[j + 1];
      sum += a[j + 2] * b[j + 2];
      sum += a[j + 3] * b[j + 3];
    }
    for (; j < k; ++j) sum += a[j] * b[j];
    result.Data[i] = sum;
  }
  return result;
}

void OrvZVectorN::Release() {
  if (Count > 4) delete[] Data;
  Count = 0;
  Data = nullptr;
}

OrvZVectorN& OrvZVectorN::Sub(OrvZVectorN& out, const OrvZVectorN& other) const {
  const int32_t n = std::min(Count, other.Count);
  // Read both operands before out is re-sized: out may be one of them.
  double values[4] = {0.0, 0.0, 0.0, 0.0};
  if (n <= 4) {
    for (int32_t i = 0; i < n; ++i) values[i] = Data[i] - other.Data[i];
    if (out.SetSize(n) != 0) return out;
    for (int32_t i = 0; i < n; ++i) out.Data[i] = values[i];
    return out;
  }
  OrvZVectorN result;
  if (result.SetSize(n) != 0) {
    out.SetSize(0);
    return out;
  }
  for (int32_t i = 0; i < n; ++i) result.Data[i] = Data[i] - other.Data[i];
  out = result;
  return out;
}
