// Elements and helpers shared by the list tests: items carrying their index as value, a count of
// deletions, and a reading of a list along its links (not through the cached position).
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvtest {

inline int g_deletedItems = 0;

struct Item : OrvZListElement {
  explicit Item(int v) : value(v) {}
  ~Item() override { ++g_deletedItems; }
  int value;
};

inline int ValueOf(OrvZListElement* e) { return e == nullptr ? -1 : static_cast<Item*>(e)->value; }

// A list of `n` items valued 0 .. n-1, deleted with the list.
template <class List = OrvZList>
std::unique_ptr<List> MakeList(int n) {
  auto list = std::make_unique<List>();
  list->m_bDeleteOnDestroy = true;
  for (int i = 0; i < n; ++i) list->AddTail(new Item(i));
  return list;
}

// Values from head to tail, checked against the backward links and the count.
inline std::vector<int> Values(OrvZList& list) {
  std::vector<int> forward;
  for (OrvZListElement* e = list.m_sentinel.m_pNext; e != &list.m_sentinel; e = e->m_pNext) {
    EXPECT_EQ(e->m_pList, &list);
    forward.push_back(ValueOf(e));
  }
  std::vector<int> backward;
  for (OrvZListElement* e = list.m_sentinel.m_pPrev; e != &list.m_sentinel; e = e->m_pPrev) {
    backward.insert(backward.begin(), ValueOf(e));
  }
  EXPECT_EQ(forward, backward);
  EXPECT_EQ(static_cast<int>(forward.size()), list.m_lCount);
  return forward;
}

}  // namespace orvtest
