// Records, lists and checks shared by the merge-sort tests: items carry a sort key and the position
// they had before the sort, so order, stability and "unchanged" can all be read from one list.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZListTemplate.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace orvz_sort_test {

struct Item {
  int32_t key;
  int32_t seq;  // position before the sort
};

using ItemList = OrvZListTemplate<Item>;

inline int ByKey(const Item* a, const Item* b, void* /*userData*/) {
  if (a->key > b->key) return 1;
  if (a->key < b->key) return -1;
  return 0;
}

// `count` items with keys drawn from 0..keyRange-1 (many equal keys for a small range).
inline std::vector<Item> RandomItems(int32_t count, int32_t keyRange, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int32_t> keys(0, keyRange - 1);
  std::vector<Item> items;
  items.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) items.push_back(Item{keys(random), i});
  return items;
}

inline void Fill(ItemList& list, const std::vector<Item>& items) {
  for (const Item& item : items) list.AddTail(item);
}

// The items in list order (read by walking the links, so the cached position is not involved).
inline std::vector<Item> Read(const ItemList& list) {
  std::vector<Item> out;
  const OrvZListElement* end = &list.m_sentinel;
  for (const OrvZListElement* e = list.m_sentinel.m_pNext; e != end; e = e->m_pNext) {
    out.push_back(static_cast<const OrvZListElementTemplate<Item>*>(e)->m_value);
  }
  return out;
}

// The ring is whole: backward links mirror the forward ones and the count matches.
inline bool LinksAreConsistent(const ItemList& list) {
  const OrvZListElement* end = &list.m_sentinel;
  int32_t count = 0;
  for (const OrvZListElement* e = list.m_sentinel.m_pNext; e != end; e = e->m_pNext) {
    if (e->m_pNext->m_pPrev != e || e->m_pList != &list) return false;
    ++count;
  }
  return count == list.GetCount() && list.m_sentinel.m_pNext->m_pPrev == end;
}

inline std::vector<int32_t> Seqs(const std::vector<Item>& items) {
  std::vector<int32_t> seqs;
  for (const Item& item : items) seqs.push_back(item.seq);
  return seqs;
}

// The order a stable sort by key gives, as positions before the sort.
inline std::vector<int32_t> StableOrder(std::vector<Item> items) {
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
  return Seqs(items);
}

inline bool IsSortedByKey(const std::vector<Item>& items) {
  return std::is_sorted(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
}

// Every original position exactly once.
inline bool IsPermutation(const std::vector<Item>& items, size_t count) {
  std::vector<int32_t> seqs = Seqs(items);
  std::sort(seqs.begin(), seqs.end());
  if (seqs.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (seqs[i] != static_cast<int32_t>(i)) return false;
  }
  return true;
}

inline std::vector<int32_t> Identity(size_t count) {
  std::vector<int32_t> seqs(count);
  for (size_t i = 0; i < count; ++i) seqs[i] = static_cast<int32_t>(i);
  return seqs;
}

}  // namespace orvz_sort_test
