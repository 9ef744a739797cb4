// Typed list: puts values of type T into the intrusive list. Every element is a node of class E
// carrying one value (in the node for OrvZListTemplate, behind a pointer for OrvZListTemplateEx);
// the list owns its elements, values always enter as copies, and copying a list copies the values.
// Everything that hands out or compares values works on data pointers (E::GetData), so both element
// kinds are used alike.
//
// Like OrvZList, only index lookups take the cursor lock (so that concurrent reads keep the cached
// position consistent); linking and unlinking are unlocked and a list that several threads change is
// guarded by its owner, whose lock comes before the cursor lock. Copying and comparing read the
// other list by increasing index, taking its cursor lock once per element and never together with
// this list's.
//
// The compare settings (function, user data, descending flag) are what the list's Compare answers
// through while a sort runs; they are never copied from another list, and assignment leaves them.
//
// A typed list deletes its remaining elements when it is destroyed, whatever the delete-on-destroy
// flag says. When T is a bare pointer, the pointed objects are not the list's and stay alive.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZCPU.h"
#include "OrvBasicLibs/OrvZ/OrvZList.h"

#include <cstdint>

template <class T, class E>
class OrvZListTemplateBase : public OrvZList {
 public:
  // Above 0 when `first` belongs after `second`. Either pointer may be null (no element, or an
  // element whose value could not be allocated).
  using CompareFunction = int (*)(const T* first, const T* second, void* userData);

  OrvZListTemplateBase() = default;
  // Copies the values in order; the compare settings start idle whatever the source's are.
  OrvZListTemplateBase(const OrvZListTemplateBase& other) : OrvZList() { AppendCopiesOf(other); }
  ~OrvZListTemplateBase() override { OrvZList::RemoveAll(); }
  // Replaces the elements by copies of the other list's values; this list's compare settings stay.
  // Assigning a list to itself keeps its values (emptying first would lose them).
  OrvZListTemplateBase& operator=(const OrvZListTemplateBase& other) {
    if (&other == this) return *this;
    OrvZList::RemoveAll();
    AppendCopiesOf(other);
    return *this;
  }

  // A new element holding a copy of `value`, free and in no list; null when memory is short.
  static E* NewElement(const T& value) {
    E* element = new E(value);
    if (element != nullptr && element->GetData() == nullptr) {  // the node without its value
      delete element;
      return nullptr;
    }
    return element;
  }

  // Appends a copy of `value`; returns the new count (unchanged when memory is short).
  int32_t AddTail(const T& value) {
    E* element = NewElement(value);
    if (element != nullptr) OrvZList::AddTail(element);
    return m_lCount;
  }

  // Inserts a copy of `value` before the element at `index` (the count appends): 0, or
  // ORVZ_LIST_INSERT_RANGE with the list unchanged, or -1 when memory is short.
  int16_t InsertAt(int32_t index, const T& value) {
    E* element = NewElement(value);
    if (element == nullptr) return -1;
    const int16_t result = OrvZList::InsertAt(element, index);
    if (result != 0) delete element;
    return result;
  }

  // The element at `index`, the address of its value, or a copy of the value; null (a
  // value-initialised T for the copy) when there is no element. Lookups go through the cached
  // position, as OrvZList::GetAt does.
  E* GetElementAt(int32_t index) { return static_cast<E*>(OrvZList::GetAt(index)); }
  T* GetAt(int32_t index) {
    E* element = GetElementAt(index);
    return element != nullptr ? element->GetData() : nullptr;
  }
  T GetValueAt(int32_t index) {
    const T* value = GetAt(index);
    return value != nullptr ? *value : T{};
  }

  // Deletes the first element: 0, or ORVZ_LIST_REMOVE_RANGE on an empty list.
  int16_t RemoveHead() {
    OrvZListElement* head = OrvZList::RemoveHead();
    if (head == nullptr) return ORVZ_LIST_REMOVE_RANGE;
    delete head;
    return 0;
  }

  // Deletes every element, from the tail, so values are destroyed last-in first-out. The cached
  // position is dropped as soon as it lies beyond the shortened list.
  void RemoveAll() {
    while (m_lCount > 0) {
      OrvZListElement* tail = m_sentinel.m_pPrev;
      tail->Unlink();
      --m_lCount;
      if (m_lCachedIndex >= m_lCount) m_lCachedIndex = -1;
      delete tail;
    }
  }

  // Equal when the counts match and the values at every index are equal by T's own equality (no
  // value is compared when the counts differ). Two missing values are equal.
  bool operator==(const OrvZListTemplateBase& other) const {
    OrvZListTemplateBase& self = Cursor(*this);
    OrvZListTemplateBase& peer = Cursor(other);
    const int32_t n = self.GetCount();
    if (n != peer.GetCount()) return false;
    for (int32_t i = 0; i < n; ++i) {
      const T* mine = self.GetAt(i);
      const T* theirs = peer.GetAt(i);
      if (mine == nullptr || theirs == nullptr) {
        if (mine != theirs) return false;
      } else if (!(*mine == *theirs)) {
        return false;
      }
    }
    return true;
  }

  // Sorts the list by `compare` (above 0 when the first value belongs after the second) with the
  // threaded merge sort: pieces of fewer than 200 elements go to the quick sort, and at most the
  // processor count minus 2 jobs of the default thread service help. The compare settings hold
  // `compare` and `userData` for the sort only. 0 with the list in order; 1 (cancelled through
  // `progress`) or -1 (failed) with the list in its old order.
  int16_t Sort(CompareFunction compare, void* userData, OrvZProgress* progress = nullptr) {
    m_pfnCompare = compare;
    m_pUserData = userData;
    m_bDescending = false;
    // Two processors or fewer give no helper jobs (-1 would mean no limit).
    const int32_t processors = OrvZCPUGetProcessorCount();
    const int16_t result = OrvZList::MergeSort(100, processors > 2 ? processors - 2 : 0, progress);
    m_pfnCompare = nullptr;
    m_pUserData = nullptr;
    return result;
  }

  // The order of two elements through the stored compare function (0 without one); the descending
  // flag turns a result r into 1 - r, which reverses the order including that of equal values.
  int32_t Compare(OrvZListElement* first, OrvZListElement* second) override {
    if (m_pfnCompare == nullptr) return 0;
    const T* a = first != nullptr ? static_cast<E*>(first)->GetData() : nullptr;
    const T* b = second != nullptr ? static_cast<E*>(second)->GetData() : nullptr;
    const int r = m_pfnCompare(a, b, m_pUserData);
    if (!m_bDescending) return r;
    const int64_t reversed = 1 - static_cast<int64_t>(r);  // 1 - r overflows for r near INT32_MIN
    return reversed > INT32_MAX ? INT32_MAX : static_cast<int32_t>(reversed);
  }

  CompareFunction m_pfnCompare = nullptr;  // set only while a sort runs
  void* m_pUserData = nullptr;             // handed to m_pfnCompare as its third argument
  bool m_bDescending = false;

 private:
  // The cached position is bookkeeping of the lookups, moved under the cursor lock even when the
  // list is read through a const reference.
  static OrvZListTemplateBase& Cursor(const OrvZListTemplateBase& list) {
    return const_cast<OrvZListTemplateBase&>(list);
  }

  // Appends copies of the other list's values, read by increasing index so that every lookup is
  // one step from its cached position. A value that cannot be copied for want of memory, or that
  // the other list does not hold, is skipped.
  void AppendCopiesOf(const OrvZListTemplateBase& other) {
    OrvZListTemplateBase& source = Cursor(other);
    const int32_t n = source.GetCount();
    for (int32_t i = 0; i < n; ++i) {
      const T* value = source.GetAt(i);
      if (value == nullptr) continue;
      E* element = NewElement(*value);
      if (element != nullptr) OrvZList::AddTail(element);
    }
  }
};
