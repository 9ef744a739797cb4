// The lossless-JPEG predictors 2 to 7, shared by the decoders and the encoder so that both sides
// of a stream predict alike: ra is the sample to the left, rb the one above, rc the one above-left.
// Predictor 1 (left) and the first row and column are the callers' own, as each handles them with
// its own start values. The type is the callers' working integer (32- or 64-bit); the sums are
// not wrapped here.
#pragma once

template <class T>
constexpr T OrvBHJPredictFromNeighbours(int predictor, T ra, T rb, T rc) {
  switch (predictor) {
    case 2:
      return rb;
    case 3:
      return rc;
    case 4:
      return ra + rb - rc;
    case 5:
      return ra + ((rb - rc) >> 1);
    case 6:
      return rb + ((ra - rc) >> 1);
    default:
      return (ra + rb) / 2;
  }
}
