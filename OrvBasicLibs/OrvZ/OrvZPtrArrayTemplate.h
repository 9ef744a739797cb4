// The owning pointer array: every object it holds was made with `new` and is deleted when it leaves
// the array, by removal, by replacement or with the array. GetPtr hands out a new copy of a held
// object (made by T's copy constructor), so Copy fills this array with copies of its own, and
// IsEqual compares the objects by T's equality instead of by address.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZPtrArrayEx.h"

#include <new>

template <class T>
class OrvZPtrArrayTemplate : public OrvZPtrArrayEx<T> {
 public:
  OrvZPtrArrayTemplate() = default;
  // Deletes every held object (through this class's RemoveAt) before the base parts go.
  ~OrvZPtrArrayTemplate() override { this->RemoveAll(); }

  // Removes the element at `index` and deletes its object: 0, or ORVZ_LIST_REMOVE_RANGE.
  int16_t RemoveAt(int32_t index) override {
    OrvZListElement* node = this->DetachAt(index);
    if (node == nullptr) return ORVZ_LIST_REMOVE_RANGE;
    T* pointer = static_cast<OrvZArrayElement<T>*>(node)->m_pData;
    if (pointer != nullptr) {
      this->OnRemove(pointer);
      delete pointer;
    }
    delete node;
    return 0;
  }

  // The same count, and at each index two null pointers or two objects equal by T's operator==.
  bool IsEqual(const OrvZPtrArrayEx<T>& other) const override {
    const int32_t count = this->GetCount();
    if (count != other.GetCount()) return false;
    for (int32_t i = 0; i < count; ++i) {
      const T* a = this->Held(i);
      const T* b = HeldIn(other, i);
      if (a == nullptr || b == nullptr) {
        if (a != b) return false;
      } else if (!(*a == *b)) {
        return false;
      }
    }
    return true;
  }

  // Replaces the object at `index`, deleting the one held before. Setting the object already held
  // keeps it: deleting it first would leave the array holding freed memory.
  void SetAt(int32_t index, T* pointer) override {
    auto* node = static_cast<OrvZArrayElement<T>*>(this->GetAt(index));
    if (node == nullptr) return;
    if (pointer != nullptr && node->m_pData == pointer) return;
    if (node->m_pData != nullptr) {
      this->OnRemove(node->m_pData);
      delete node->m_pData;
    }
    node->m_pData = pointer;
    this->OnAdd(pointer);
  }

  // A new copy of the object at `index` of `array`, owned by the caller; null out of range, for a
  // null element, or when memory is short.
  T* GetPtr(const OrvZPtrArrayEx<T>& array, int32_t index) const override {
    const T* held = HeldIn(array, index);
    return held != nullptr ? new (std::nothrow) T(*held) : nullptr;
  }

 private:
  // The pointer held at `index` of another array (the base reads its own).
  static T* HeldIn(const OrvZPtrArrayEx<T>& array, int32_t index) {
    auto* node = static_cast<OrvZArrayElement<T>*>(array.GetAt(index));
    return node != nullptr ? node->m_pData : nullptr;
  }
};
