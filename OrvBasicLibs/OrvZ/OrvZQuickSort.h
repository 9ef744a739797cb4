// In-place sort of a block of fixed-width elements with a virtual comparison. Derived classes say
// how two elements order (the pointer arrays by their compare function, the threaded merge sort for
// its small pieces), so the sorter itself knows nothing of the element type.
//
// The sort is iterative: a fixed stack of pending ranges lives on the call stack, the smaller side
// of each partition is handled first (so the stack never holds more than log2(count) ranges), and
// nothing is allocated. Several sorts may run at once on different blocks. Elements are moved only
// by swapping, so a sort that is stopped part way leaves every element in the block exactly once.
#pragma once

#include <cstdint>

class OrvZProgress;

class OrvZQuickSort {
 public:
  // Results of QuickSort (callers test the low 16 bits).
  static constexpr int RESULT_DONE = 0;
  static constexpr int RESULT_STOPPED = 1;
  static constexpr int RESULT_BAD_ARGUMENTS = -1;

  // Ranges of eight or fewer elements are finished by a selection sort.
  static constexpr int32_t SELECTION_LIMIT = 8;

  OrvZQuickSort() = default;
  virtual ~OrvZQuickSort() = default;

  // Order of the elements at `a` and `b` (addresses inside the block being sorted): negative, zero
  // or positive as a belongs before, with or after b. Never called with one element on both sides.
  // 0 here.
  virtual int Compare(const void* a, const void* b);

  // Sorts `count` elements of `width` bytes at `block` ascending by Compare. `progress` (may be
  // null) is asked IsCancel between passes; a yes ends the sort at once, the block left partly
  // sorted. Answers RESULT_DONE, RESULT_STOPPED, or RESULT_BAD_ARGUMENTS (null block, width below 1
  // or count below 2; nothing touched).
  int QuickSort(void* block, int32_t count, int32_t width, OrvZProgress* progress = nullptr);
};
