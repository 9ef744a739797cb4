#include "OrvBasicLibs/OrvZ/OrvZPixelCopyParam.h"

#include <gtest/gtest.h>

TEST(OrvZPixelCopyFastAccessTest, SetsCompareByKeyAndPresenceOnly) {
  using Set = OrvZPixelCopyMgr::OrvZPixelCopyFastAccess;
  Set a(true);
  Set b(true);
  a.m_Key.Add(5);
  b.m_Key.Add(5);
  b.m_nCols = 9;  // the grid is not part of the comparison
  EXPECT_EQ(a.Compare(b), 0);
  b.m_bPresent = false;
  EXPECT_EQ(a.Compare(b), -1);
  b.m_bPresent = true;
  b.m_Key.Add(6);
  EXPECT_EQ(a.Compare(b), -1);
}

TEST(OrvZPixelCopyFastAccessTest, HoldersAreEqualWhenBothAreEmptyOrTheirSetsCompareEqual) {
  using Set = OrvZPixelCopyMgr::OrvZPixelCopyFastAccess;
  OrvZPixelCopyParam a;
  OrvZPixelCopyParam b;
  EXPECT_TRUE(a.IsSameAs(b));
  auto* set = new Set(true);
  set->m_Key.Add(5);
  a.SetContents(set, sizeof(Set));
  EXPECT_FALSE(a.IsSameAs(b));
  EXPECT_FALSE(b.IsSameAs(a));
  b = a;  // shares the set
  EXPECT_EQ(b.GetSet(), set);
  EXPECT_EQ(set->GetRefCount(), 2);
  auto* other = new Set(true);
  other->m_Key.Add(5);
  b.SetContents(other, sizeof(Set));
  EXPECT_TRUE(a.IsSameAs(b));
}
