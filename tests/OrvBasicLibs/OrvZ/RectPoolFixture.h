// Fixture of the rectangle-list tests: empties the process-wide spare pool for the test and gives it
// back afterwards exactly as it was, so that test order does not matter. Spare elements made by a
// test count their deletions.
#pragma once

#include "OrvBasicLibs/OrvZ/OrvZRectList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace orvtest {

inline int g_deletedRects = 0;

struct CountedRect : OrvZRectListElement {
  ~CountedRect() override { ++g_deletedRects; }
};

class RectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OrvZRectList& pool = OrvZRectList::s_Pool();
    while (OrvZListElement* e = pool.RemoveHead()) m_saved.push_back(e);
    g_deletedRects = 0;
  }
  void TearDown() override {
    OrvZRectList& pool = OrvZRectList::s_Pool();
    while (OrvZListElement* e = pool.RemoveHead()) delete e;
    for (OrvZListElement* e : m_saved) pool.AddTail(e);
  }

  static void FillPool(int count) {
    for (int i = 0; i < count; ++i) OrvZRectList::s_Pool().AddHead(new CountedRect);
  }
  static int32_t PoolCount() { return OrvZRectList::s_Pool().GetCount(); }

  std::vector<OrvZListElement*> m_saved;
};

}  // namespace orvtest
