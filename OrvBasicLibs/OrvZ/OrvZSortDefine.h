// Definitions shared by the threaded merge sort and its pieces: the states a piece of the array
// goes through. A piece is claimed (by exactly one thread) from NEW to be split or sorted, and from
// HALVES_SORTED to be merged; SORTED, MERGED, FAILED and CANCELLED are final. There is no state 4.
#pragma once

#include <cstdint>

class OrvZSortDefine {
 public:
  static constexpr int32_t PIECE_NEW = 0;
  static constexpr int32_t PIECE_SPLIT = 1;          // waits for both halves
  static constexpr int32_t PIECE_HALVES_SORTED = 2;  // waits to be claimed for merging
  static constexpr int32_t PIECE_CLAIMED = 3;        // claimed for splitting or sorting
  static constexpr int32_t PIECE_SORTED = 5;         // sorted directly (small piece)
  static constexpr int32_t PIECE_MERGING = 6;        // claimed for merging
  static constexpr int32_t PIECE_MERGED = 7;
  static constexpr int32_t PIECE_FAILED = 8;
  static constexpr int32_t PIECE_CANCELLED = 9;

  static constexpr bool IsFinalState(int32_t state) {
    return state == PIECE_SORTED || state == PIECE_MERGED || state == PIECE_FAILED || state == PIECE_CANCELLED;
  }
  static constexpr bool IsSortedState(int32_t state) { return state == PIECE_SORTED || state == PIECE_MERGED; }
};
