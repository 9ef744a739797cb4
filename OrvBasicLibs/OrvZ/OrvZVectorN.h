// Vector of doubles whose size is chosen at run time, for least-squares fits and small linear
// systems. Up to four values live inside the object, so the 3- and 4-element vectors of the colour
// maths need no heap memory.
//
// Data is null only for a vector that was never sized; after sizing it points to Inline (Count up
// to 4) or to the vector's own heap block (Count above 4), never to another vector's storage.
#pragma once

#include <cstdint>

class OrvZMatrixN;

class OrvZVectorN {
 public:
  OrvZVectorN() = default;
  // Deep copies; a copy that cannot get its storage ends empty.
  OrvZVectorN(const OrvZVectorN& other);
  OrvZVectorN& operator=(const OrvZVectorN& other);
  ~OrvZVectorN();

  // Makes room for max(n, 0) values, all 0, and drops the old values. 0, or 0xffff when the heap
  // block cannot be allocated (the vector is then empty).
  int16_t SetSize(int32_t n);

  // out = this - other over the shorter length: out gets min(Count, other.Count) values.
  OrvZVectorN& Sub(OrvZVectorN& out, const OrvZVectorN& other) const;

  // Element i of the result is row i of `matrix` (row 0 for i beyond its rows) times this vector,
  // over the length the two have in common; the result has as many elements as the first row
  // (none when the matrix has no rows). For a square matrix: the matrix times this column vector.
  OrvZVectorN operator*(const OrvZMatrixN& matrix) const;

  int32_t Count = 0;
  double* Data = nullptr;
  double Inline[4] = {0.0, 0.0, 0.0, 0.0};

 private:
  void Release();
};
