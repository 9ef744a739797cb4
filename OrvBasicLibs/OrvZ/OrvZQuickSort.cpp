#include "OrvBasicLibs/OrvZ/OrvZQuickSort.h"

#include "OrvBasicLibs/OrvZ/OrvZProgress.h"

#include <cstddef>

namespace {

// Pending ranges: the smaller side is always sorted first, so at most log2(2^31) ranges wait.
constexpr int kStackSize = 62;

void Swap(char* a, char* b, ptrdiff_t width) {
  if (a == b) return;
  for (ptrdiff_t k = 0; k < width; ++k) {
    const char t = a[k];
    a[k] = b[k];
    b[k] = t;
  }
}

bool Stopped(OrvZProgress* progress) { return progress != nullptr && progress->IsCancel(); }

}  // namespace

int OrvZQuickSort::Compare(const void* /*a*/, const void* /*b*/) { return 0; }

int OrvZQuickSort::QuickSort(void* block, int32_t count, int32_t width, OrvZProgress* progress) {
  if (block == nullptr || width < 1 || count < 2) return RESULT_BAD_ARGUMENTS;
  const ptrdiff_t w = width;
  char* lowStack[kStackSize];
  char* highStack[kStackSize];
  int pending = 0;

  char* lo = static_cast<char*>(block);
  char* hi = lo + static_cast<ptrdiff_t>(count - 1) * w;

  for (;;) {
    const ptrdiff_t size = (hi - lo) / w + 1;
    if (size <= SELECTION_LIMIT) {
      // Move the largest element of the range to its end, then shrink the range by one.
      while (hi > lo) {
        if (Stopped(progress)) return RESULT_STOPPED;
        char* largest = lo;
        for (char* p = lo + w; p <= hi; p += w) {
          if (Compare(p, largest) > 0) largest = p;
        }
        Swap(largest, hi, w);
        hi -= w;
      }
    } else {
      // Median of three: lo <= mid <= hi afterwards, which bounds both cursor runs below.
      char* mid = lo + (size / 2) * w;
      if (Compare(lo, mid) > 0) Swap(lo, mid, w);
      if (Compare(lo, hi) > 0) Swap(lo, hi, w);
      if (Compare(mid, hi) > 0) Swap(mid, hi, w);

      // The partition element may move when it is swapped; `mid` follows it. The cursor runs are
      // split around it so that it is never compared with itself.
      char* left = lo;
      char* right = hi;
      for (;;) {
        if (Stopped(progress)) return RESULT_STOPPED;
        if (mid > left) {
          do {
            left += w;
          } while (left < mid && Compare(left, mid) <= 0);
        }
        if (mid <= left) {
          do {
            left += w;
          } while (left <= hi && Compare(left, mid) <= 0);
        }
        do {
          right -= w;
        } while (right > mid && Compare(right, mid) > 0);
        if (right < left) break;
        Swap(left, right, w);
        if (mid == right) mid = left;
      }

      // Elements equal to the partition element next to it are already in place: leave them out of
      // the left side, so that a block of equal elements is done in one pass.
      if (Stopped(progress)) return RESULT_STOPPED;
      right += w;
      if (mid < right) {
        do {
          right -= w;
        } while (right > mid && Compare(right, mid) == 0);
      }
      if (mid >= right) {
        do {
          right -= w;
        } while (right > lo && Compare(right, mid) == 0);
      }

      // Keep the larger side for later and go on with the smaller one.
      if (right - lo >= hi - left) {
        if (lo < right) {
          lowStack[pending] = lo;
          highStack[pending] = right;
          ++pending;
        }
        if (left < hi) {
          lo = left;
          continue;
        }
      } else {
        if (left < hi) {
          lowStack[pending] = left;
          highStack[pending] = hi;
          ++pending;
        }
        if (lo < right) {
          hi = right;
          continue;
        }
      }
    }

    if (pending == 0) return RESULT_DONE;
    if (Stopped(progress)) return RESULT_STOPPED;
    --pending;
    lo = lowStack[pending];
    hi = highStack[pending];
  }
}
