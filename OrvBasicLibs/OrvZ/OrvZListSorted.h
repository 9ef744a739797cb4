// A list that keeps its elements in ascending key order, so that an element is found by binary
// search and a new one is linked at its place. It is intrusive like OrvZList (the caller's element
// objects are linked, nothing is copied) and a shared object, so one sorted list can be handed
// between owners through OrvZObjContainer.
//
// L is the list class (OrvZList), E the element class (OrvZListElement among its bases, not
// necessarily first) and K the key:
//   - K is E: the key is a temporary E built from the caller's data; E provides
//       bool IsBefore(const E& key) const  (its key is below the given one) and
//       bool Matches(const E& key) const   (it stands for the given key, for Find);
//   - K is an integer type: E provides GetSortKey(); keys are compared as K with the plain
//     less-than and equality of K, so the signedness of K decides the order.
// The order holds only while linked elements keep the keys they were added with; the list never
// re-sorts. It keeps the base OrvZList::Compare, since it is never merge-sorted.
//
// Ties: a new element goes before every element with an equal key, so among equal keys the most
// recently added comes first.
//
// Each probe of a search is one indexed lookup under the cursor lock; linking is unlocked. Owners
// that use a sorted list from several threads hold their own lock over the whole search-and-insert
// (their lock before the cursor lock). Remaining elements are deleted at destruction only when the
// delete-on-destroy flag is set.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZList.h"
#include "OrvBasicLibs/OrvZ/OrvZObjContents.h"

#include <cstdint>
#include <type_traits>

template <class L, class E, class K>
class OrvZListSorted : public OrvZObjContents, public L {
  static_assert(std::is_same_v<K, E> || std::is_integral_v<K>, "the key is the element class or an integer");

 public:
  OrvZListSorted() = default;
  ~OrvZListSorted() override = default;

  // The element at `index`, or null when the index is negative or not below the count.
  E* GetAt(int32_t index) { return static_cast<E*>(L::GetAt(index)); }

  // The first index among the first `n` elements whose element is not before `key` (0 .. n).
  // Callers pass the count; a larger `n` is taken as the count, since there is nothing to probe
  // beyond it.
  int32_t Search(int32_t n, const K& key) {
    if (n > this->GetCount()) n = this->GetCount();
    if (n <= 0) return 0;
    if (!IsBefore(GetAt(0), key)) return 0;
    if (IsBefore(GetAt(n - 1), key)) return n;
    int32_t lo = 1;
    int32_t hi = n - 1;
    while (lo < hi) {
      const int32_t mid = lo + (hi - lo) / 2;
      if (IsBefore(GetAt(mid), key)) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    return lo;
  }

  // The index of the element that matches `key`, or -1.
  int32_t Find(const K& key) {
    const int32_t n = this->GetCount();
    const int32_t i = Search(n, key);
    if (i < 0 || i >= n) return -1;
    return Matches(GetAt(i), key) ? i : -1;
  }

  // Links the caller's element at its place in key order (before any equal keys); 0 on success.
  int16_t Add(E* element) {
    int32_t index;
    if constexpr (std::is_same_v<K, E>) {
      index = Search(this->GetCount(), *element);
    } else {
      index = Search(this->GetCount(), static_cast<K>(element->GetSortKey()));
    }
    return L::InsertAt(element, index);
  }

 private:
  static bool IsBefore(const E* element, const K& key) {
    if constexpr (std::is_same_v<K, E>) {
      return element->IsBefore(key);
    } else {
      return static_cast<K>(element->GetSortKey()) < key;
    }
  }
  static bool Matches(const E* element, const K& key) {
    if constexpr (std::is_same_v<K, E>) {
      return element->Matches(key);
    } else {
      return static_cast<K>(element->GetSortKey()) == key;
    }
  }
};
