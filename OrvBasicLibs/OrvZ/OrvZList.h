// Intrusive doubly linked list, read almost everywhere by index. The list remembers the last index
// it reached (the cached position), so a loop over increasing indexes costs one step per element.
// Only the cached position is guarded here (by the cursor lock); owners that change a list from
// several threads serialise the changes themselves (see OrvZListMT).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListElement.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreX.h"
#include "OrvBasicLibs/OrvZ/OrvZSemaphoreXLocker.h"

#include <cstdint>

class OrvZProgress;

// Result codes of list operations.
inline constexpr int16_t ORVZ_LIST_INSERT_RANGE = -10202;
inline constexpr int16_t ORVZ_LIST_REMOVE_RANGE = -10203;

class OrvZList {
 public:
  OrvZList();
  // Deletes the remaining elements only when the delete-on-destroy flag is set.
  virtual ~OrvZList();
  OrvZList(const OrvZList&) = delete;
  OrvZList& operator=(const OrvZList&) = delete;

  // Order of two elements for sorting: above 0 when `first` belongs after `second`. 0 here.
  virtual int32_t Compare(OrvZListElement* first, OrvZListElement* second);

  int32_t GetCount() const { return m_lCount; }
  OrvZListElement* GetHead() const { return m_lCount > 0 ? m_sentinel.m_pNext : nullptr; }
  OrvZListElement* GetTail() const { return m_lCount > 0 ? m_sentinel.m_pPrev : nullptr; }

  // The element at `index`, or null. Steps on from the cached position when it can.
  OrvZListElement* GetAt(int32_t index) {
    {
      OrvZSemaphoreXLocker lock(&m_cursorLock, 209, kHeaderFile);
      if (m_lCachedIndex >= 0) {
        if (index >= m_lCount) return nullptr;
        if (index == m_lCachedIndex + 1) {
          m_lCachedIndex = index;
          m_pCached = m_pCached->m_pNext;
          return m_pCached;
        }
        if (index == m_lCachedIndex) return m_pCached;
      }
    }
    return SearchAt(index);
  }
  // The element at `index`, walking from the nearer end or from the cached position.
  OrvZListElement* SearchAt(int32_t index);

  void AddTail(OrvZListElement* element);
  void AddHead(OrvZListElement* element);
  // Inserts before the element at `index` (count appends); ORVZ_LIST_INSERT_RANGE leaves the
  // element free and the caller's.
  int16_t InsertAt(OrvZListElement* element, int32_t index);
  // Unlinks `element` without deleting it and drops the cached position. Null when the element is
  // not in this list.
  OrvZListElement* Remove(OrvZListElement* element);
  // Unlinks the first element without deleting it; null on an empty list.
  OrvZListElement* RemoveHead();
  // Unlinks and deletes the element at `index`; ORVZ_LIST_REMOVE_RANGE when there is none.
  int16_t RemoveAt(int32_t index);
  // Deletes every element.
  void RemoveAll();
  // Relinks the elements in the order of `elements` (a sorted order written back); -1 and no change
  // when `count` differs from the list's count.
  int16_t SetOrder(OrvZListElement* const* elements, int32_t count);
  // Sorts the list by Compare with the threaded merge sort (OrvZSort): pieces of fewer than twice
  // `minPiece` elements go to the quick sort, at most `maxThreads` jobs of the default thread
  // service are started (-1: no limit), `progress` may cancel. 0 with the list relinked in order;
  // otherwise (1 cancelled, -1 failed) the list keeps its old order. Other threads stay away from
  // the list while it is sorted.
  int16_t MergeSort(int32_t minPiece, int32_t maxThreads, OrvZProgress* progress);
  // The same on the thread service whose workers may use the desktop shell.
  int16_t MergeSortOnShellService(int32_t minPiece, int32_t maxThreads, OrvZProgress* progress);
  // Exchanges the places of the elements at `first` and `second` by relinking them (for small
  // bubble sorts over parallel lists). Nothing moves when either index is out of range or both are
  // the same; the cached position is always dropped.
  void Swap(int32_t first, int32_t second);

  // Finds the element at `index` and unlinks it without deleting it; null when there is none. The
  // cached position stays on the same element (or moves to the predecessor of the one taken).
  OrvZListElement* DetachAt(int32_t index);

  int32_t GetCachedIndex() const { return m_lCachedIndex; }

  int32_t m_lCount = 0;
  OrvZListElement m_sentinel;  // next: head, prev: tail; the ring closes through it
  OrvZSemaphoreX m_cursorLock;  // guards the cached position and nothing else
  int32_t m_lCachedIndex = -1;
  OrvZListElement* m_pCached = nullptr;
  bool m_bDeleteOnDestroy = false;

 protected:
  static constexpr const char* kHeaderFile = "OrvBasicLibs/OrvZ/OrvZList.h";
  static constexpr const char* kModuleFile = "OrvBasicLibs/OrvZ/OrvZList";

  // Takes `element` (at `index`) out of the ring, keeping the cached position on the same element.
  void UnlinkAt(OrvZListElement* element, int32_t index);
};
