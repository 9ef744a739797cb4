// The typed pointer array that does not own what it points to: removing an element, replacing it or
// destroying the array never deletes the object. OnAdd and OnRemove are hooks for derived arrays
// that track what enters and leaves.
//
// Sort moves the pointers into one flat buffer, sorts them there with the array's compare function
// and writes them back into the existing nodes; the sort settings (function, user data, direction,
// progress) stay with the array and travel with Copy. A sort that is stopped through its progress
// object, or that cannot get its buffer, leaves the array exactly as it was.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZArrayElement.h"
#include "OrvBasicLibs/OrvZ/OrvZBuffer.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "OrvBasicLibs/OrvZ/OrvZPtrArrayBase.h"

#include <cstdint>
#include <new>

template <class T>
class OrvZPtrArrayEx : public OrvZPtrArrayBase {
 public:
  // Order of two held pointers: above 0 when `a` belongs after `b`.
  using CompareFunc = int (*)(T* a, T* b, void* userData);

  OrvZPtrArrayEx() = default;
  ~OrvZPtrArrayEx() override { RemoveAll(); }

  // The compare function applied to the pointers stored at the two addresses (0 without one).
  int Compare(const void* a, const void* b) override {
    if (m_pCompareFunc == nullptr) return 0;
    return m_pCompareFunc(*static_cast<T* const*>(a), *static_cast<T* const*>(b), m_pUserData);
  }

  // Drops the element at `index` (its object is kept): 0, or ORVZ_LIST_REMOVE_RANGE.
  int16_t RemoveAt(int32_t index) override {
    OrvZListElement* node = DetachAt(index);
    if (node == nullptr) return ORVZ_LIST_REMOVE_RANGE;
    T* pointer = static_cast<OrvZArrayElement<T>*>(node)->m_pData;
    if (pointer != nullptr) OnRemove(pointer);
    delete node;
    return 0;
  }

  virtual void OnAdd(T* /*pointer*/) {}
  virtual void OnRemove(T* /*pointer*/) {}

  // Makes this array hold what GetPtr gives for each element of `other`, in order, and takes over
  // its sort settings. Copying an array onto itself changes nothing. An element whose node cannot
  // be allocated is left out.
  virtual void Copy(const OrvZPtrArrayEx& other) {
    if (&other == this) return;
    RemoveAll();
    const int32_t count = m_list.Get() != nullptr ? other.GetCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
      // The node first: GetPtr of an owning array makes a copy, which would be lost without one.
      auto* node = new (std::nothrow) OrvZArrayElement<T>;
      if (node == nullptr) continue;
      node->m_pData = GetPtr(other, i);
      OnAdd(node->m_pData);
      AddTail(node);
    }
    m_pCompareFunc = other.m_pCompareFunc;
    m_pReserved = other.m_pReserved;
    m_pUserData = other.m_pUserData;
    m_bDescending = other.m_bDescending;
    m_pProgress = other.m_pProgress;
  }

  // True for this array itself, or for the same count with the same pointers at every index.
  virtual bool IsEqual(const OrvZPtrArrayEx& other) const {
    if (&other == this) return true;
    const int32_t count = GetCount();
    if (count != other.GetCount()) return false;
    for (int32_t i = 0; i < count; ++i) {
      if (Held(i) != other.Held(i)) return false;
    }
    return true;
  }

  // Makes the element at `index` hold `pointer` (the previous pointer is dropped without a hook);
  // nothing out of range.
  virtual void SetAt(int32_t index, T* pointer) {
    auto* node = static_cast<OrvZArrayElement<T>*>(GetAt(index));
    if (node == nullptr) return;
    node->m_pData = pointer;
    OnAdd(pointer);
  }

  // The pointer held at `index` of `array`; null out of range.
  virtual T* GetPtr(const OrvZPtrArrayEx& array, int32_t index) const { return array.Held(index); }

  // Appends `pointer`: its index, or -1 when no node can be allocated (the pointer is then not
  // taken, also not by an owning array).
  int32_t Add(T* pointer) {
    if (m_list.Get() == nullptr) return -1;
    auto* node = new (std::nothrow) OrvZArrayElement<T>(pointer);
    if (node == nullptr) return -1;
    OnAdd(pointer);
    AddTail(node);
    return GetCount() - 1;
  }

  // Sorts the pointers ascending by `compare` (descending: the exact reverse of that order) and
  // keeps the settings for later sorts and copies. True when sorted (or fewer than two elements);
  // false when `progress` asked to stop or the work buffer could not be allocated, the array then
  // holding its pointers in their previous order.
  bool Sort(CompareFunc compare, void* userData, bool descending = false, OrvZProgress* progress = nullptr) {
    m_pCompareFunc = compare;
    m_pUserData = userData;
    m_bDescending = descending ? 1 : 0;
    m_pProgress = progress;

    const int32_t count = GetCount();
    if (count < 2) return true;
    OrvZBuffer<T*> buffer;
    if (buffer.Create(count) == nullptr) return false;
    T** pointers = buffer.m_pData;
    for (int32_t i = 0; i < count; ++i) pointers[i] = Held(i);

    // The nodes keep the old order until the sort has fully succeeded, so a stop loses nothing.
    if (QuickSort(pointers, count, static_cast<int32_t>(sizeof(T*)), progress) != RESULT_DONE) return false;
    if (progress != nullptr && progress->IsCancel()) return false;

    for (int32_t i = count - 1; i >= 0; --i) {
      T* pointer = Held(i);
      if (pointer != nullptr) OnRemove(pointer);
    }
    for (int32_t i = 0; i < count; ++i) {
      T* pointer = pointers[descending ? count - 1 - i : i];
      static_cast<OrvZArrayElement<T>*>(GetAt(i))->m_pData = pointer;
      OnAdd(pointer);
    }
    return true;
  }

  CompareFunc m_pCompareFunc = nullptr;
  void* m_pReserved = nullptr;  // only initialised and copied
  void* m_pUserData = nullptr;
  uint8_t m_bDescending = 0;
  OrvZProgress* m_pProgress = nullptr;

 protected:
  // The pointer held at `index`; null out of range.
  T* Held(int32_t index) const {
    auto* node = static_cast<OrvZArrayElement<T>*>(GetAt(index));
    return node != nullptr ? node->m_pData : nullptr;
  }
};
