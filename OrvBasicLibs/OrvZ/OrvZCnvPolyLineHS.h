// A fast straight-line curve for tables that are evaluated millions of times (the power tables of
// OrvZMath::FastPow): each point carries the slope of the segment that starts at it, so an
// evaluation is a segment search and one multiply-add, without a division.
//
// Evaluation allocates nothing; the segment hint is a relaxed atomic, and any valid hint leads to
// the same segment, so several threads may evaluate one table at once. Filling is the owner's.
#pragma once

#include <atomic>
#include <cstdint>

struct OrvZCnvPolyLineHSPoint {
  double x;
  double y;
  double slope;  // of the segment from this point to the next; 0 for the last point
};

class OrvZCnvPolyLineHS {
 public:
  OrvZCnvPolyLineHS() = default;
  ~OrvZCnvPolyLineHS();
  OrvZCnvPolyLineHS(const OrvZCnvPolyLineHS&) = delete;
  OrvZCnvPolyLineHS& operator=(const OrvZCnvPolyLineHS&) = delete;

  // Room for count points (count 0 or less: empty). False, and empty, when memory is short.
  bool Alloc(int32_t count);
  void Free();

  // y at x on the segment with x[d] <= x < x[d+1]; outside the points the first or last segment
  // continues. Without points: x.
  double GetLinear(double x) const;

  int32_t GetCount() const { return m_lCount; }
  OrvZCnvPolyLineHSPoint* GetPoints() const { return m_pPoints; }

 private:
  int32_t m_lCount = 0;
  OrvZCnvPolyLineHSPoint* m_pPoints = nullptr;
  mutable std::atomic<int32_t> m_lLastSegment{-1};
};
