#include "OrvBasicLibs/OrvZ/OrvZRectList.h"

#include "tests/OrvBasicLibs/OrvZ/RectPoolFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Sides = std::array<int32_t, 4>;
using Rects = std::vector<Sides>;


Sides SidesOf(const OrvZRect& r) { return {r.left, r.top, r.right, r.bottom}; }

void Fill(OrvZRectList& list, const Rects& rects) {
  for (const Sides& s : rects) list.AddTail(OrvZRectList::NewElement(s[0], s[1], s[2], s[3]));
}

Rects Read(OrvZRectList& list) {
  Rects rects;
  for (int32_t i = 0; i < list.GetCount(); ++i) rects.push_back(SidesOf(list.GetRect(i)));
  return rects;
}

// The pixels covered by the rectangles, and whether any pixel is covered twice. The regions here
// are small, so counting pixels shows the exact area without trusting the code under test.
struct Coverage {
  std::set<std::pair<int32_t, int32_t>> pixels;
  bool overlaps = false;
};

Coverage Cover(const Rects& rects) {
  Coverage c;
  for (const Sides& s : rects) {
    for (int32_t y = s[1]; y < s[3]; ++y) {
      for (int32_t x = s[0]; x < s[2]; ++x) {
        if (!c.pixels.insert({x, y}).second) c.overlaps = true;
      }
    }
  }
  return c;
}

bool AllNonEmpty(const Rects& rects) {
  for (const Sides& s : rects) {
    if (s[0] >= s[2] || s[1] >= s[3]) return false;
  }
  return true;
}

class OrvZRectListRegionTest : public orvtest::RectPoolTest {};

}  // namespace

// --- copy and read-out ---------------------------------------------------------------------------

TEST_F(OrvZRectListRegionTest, CopyTakesItsElementsFromThePoolFirst) {
  OrvZRectList source;
  Fill(source, {{0, 0, 1, 1}, {2, 2, 3, 3}, {4, 4, 5, 5}});
  FillPool(1);
  OrvZListElement* spare = OrvZRectList::s_Pool().GetHead();

  OrvZRectList target;
  target = source;
  EXPECT_EQ(Read(target), (Rects{{0, 0, 1, 1}, {2, 2, 3, 3}, {4, 4, 5, 5}}));
  EXPECT_EQ(target.GetAt(0), spare);  // the spare carries the first rectangle, the others are new
  EXPECT_EQ(PoolCount(), 0);
  EXPECT_EQ(Read(source), (Rects{{0, 0, 1, 1}, {2, 2, 3, 3}, {4, 4, 5, 5}}));
}

TEST_F(OrvZRectListRegionTest, CopyOfAnEmptyListEmptiesTheTargetIntoThePool) {
  OrvZRectList target;
  Fill(target, {{0, 0, 1, 1}, {2, 2, 3, 3}});
  const OrvZRectList empty;
  target = empty;
  EXPECT_EQ(target.GetCount(), 0);
  EXPECT_EQ(PoolCount(), 2);
}

TEST_F(OrvZRectListRegionTest, CopyGivesBackOnlyUpToThePoolLimit) {
  OrvZRectList target;
  for (int i = 0; i < 3; ++i) target.AddTail(new orvtest::CountedRect);
  FillPool(OrvZRectList::POOL_LIMIT - 1);
  target = OrvZRectList();
  EXPECT_EQ(PoolCount(), OrvZRectList::POOL_LIMIT);
  EXPECT_EQ(orvtest::g_deletedRects, 2);
}

TEST_F(OrvZRectListRegionTest, CopyToItselfKeepsTheRectangles) {
  OrvZRectList list;
  Fill(list, {{0, 0, 1, 1}, {2, 2, 3, 3}});
  OrvZRectList& alias = list;
  list = alias;
  EXPECT_EQ(Read(list), (Rects{{0, 0, 1, 1}, {2, 2, 3, 3}}));
}

TEST_F(OrvZRectListRegionTest, GetRectOutsideTheListIsZero) {
  OrvZRectList list;
  Fill(list, {{1, 2, 3, 4}});
  EXPECT_EQ(SidesOf(list.GetRect(0)), (Sides{1, 2, 3, 4}));
  EXPECT_EQ(SidesOf(list.GetRect(-1)), (Sides{0, 0, 0, 0}));
  EXPECT_EQ(SidesOf(list.GetRect(1)), (Sides{0, 0, 0, 0}));
}

// --- subtraction ---------------------------------------------------------------------------------

namespace {

struct SubtractCase {
  const char* name;
  Rects list;
  Sides cut;
  Rects expected;
};

class OrvZRectListSubtractTest : public OrvZRectListRegionTest, public ::testing::WithParamInterface<SubtractCase> {};

}  // namespace

TEST_P(OrvZRectListSubtractTest, LeavesThePiecesOutsideTheCutInOrder) {
  const SubtractCase& c = GetParam();
  OrvZRectList list;
  Fill(list, c.list);
  list.Subtract(OrvZRect(c.cut[0], c.cut[1], c.cut[2], c.cut[3]));
  const Rects result = Read(list);
  EXPECT_EQ(result, c.expected);

  // Whatever the case: the pieces never overlap and cover exactly the list minus the cut.
  Coverage expected = Cover(c.list);
  for (auto it = expected.pixels.begin(); it != expected.pixels.end();) {
    const bool inCut = it->first >= c.cut[0] && it->first < c.cut[2] && it->second >= c.cut[1] && it->second < c.cut[3];
    it = inCut && c.cut[0] < c.cut[2] && c.cut[1] < c.cut[3] ? expected.pixels.erase(it) : std::next(it);
  }
  EXPECT_EQ(Cover(result).pixels, expected.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZRectListSubtractTest,
    ::testing::Values(
        SubtractCase{"AllFourSides",
                     {{0, 0, 30, 30}},
                     {10, 10, 20, 20},
                     {{0, 0, 30, 10}, {0, 10, 10, 20}, {20, 10, 30, 20}, {0, 20, 30, 30}}},
        SubtractCase{"AboveAndLeft", {{0, 0, 15, 15}}, {10, 10, 20, 20}, {{0, 0, 15, 10}, {0, 10, 10, 15}}},
        SubtractCase{"RightAndBelow", {{15, 15, 25, 25}}, {10, 10, 20, 20}, {{20, 15, 25, 20}, {15, 20, 25, 25}}},
        SubtractCase{"BandAcross", {{0, 12, 30, 18}}, {10, 10, 20, 20}, {{0, 12, 10, 18}, {20, 12, 30, 18}}},
        SubtractCase{"Disjoint", {{30, 30, 40, 40}}, {10, 10, 20, 20}, {{30, 30, 40, 40}}},
        SubtractCase{"TouchingIsDisjoint",
                     {{20, 10, 30, 20}, {10, 0, 20, 10}},
                     {10, 10, 20, 20},
                     {{20, 10, 30, 20}, {10, 0, 20, 10}}},
        SubtractCase{"InsideVanishes", {{12, 12, 18, 18}}, {10, 10, 20, 20}, {}},
        SubtractCase{"EmptyRectangleStays", {{15, 5, 15, 25}}, {10, 10, 20, 20}, {{15, 5, 15, 25}}},
        SubtractCase{
            "EmptyCutChangesNothing", {{0, 0, 5, 5}, {1, 1, 2, 2}}, {10, 10, 10, 20}, {{0, 0, 5, 5}, {1, 1, 2, 2}}},
        SubtractCase{"CutCoveringAll", {{0, 0, 5, 5}, {3, 3, 9, 9}}, {-100, -100, 100, 100}, {}},
        // Each rectangle in turn goes from the head to the tail, as itself or as its pieces.
        SubtractCase{"PiecesFollowInListOrder",
                     {{0, 0, 12, 12}, {30, 30, 31, 31}, {18, 0, 25, 12}},
                     {10, 10, 20, 20},
                     {{0, 0, 12, 10}, {0, 10, 10, 12}, {30, 30, 31, 31}, {18, 0, 25, 10}, {20, 10, 25, 12}}}),
    [](const ::testing::TestParamInfo<SubtractCase>& info) { return std::string(info.param.name); });

TEST_F(OrvZRectListRegionTest, SubtractRecyclesElementsThroughThePool) {
  OrvZRectList list;
  Fill(list, {{0, 0, 5, 5}, {3, 3, 9, 9}, {20, 20, 30, 30}});
  list.Subtract(OrvZRect(-1, -1, 10, 10));
  EXPECT_EQ(Read(list), (Rects{{20, 20, 30, 30}}));
  EXPECT_EQ(PoolCount(), 2);
  FillPool(3);
  list.Subtract(OrvZRect(22, 22, 28, 28));  // four pieces: one on the element itself, three spares
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_EQ(PoolCount(), 2);
}

// --- bounding rectangle and coverage ------------------------------------------------------------

TEST_F(OrvZRectListRegionTest, BoundingRectangle) {
  OrvZRectList list;
  EXPECT_EQ(SidesOf(list.GetBoundingRect()), (Sides{0, 0, 0, 0}));
  Fill(list, {{10, 10, 20, 20}, {30, 5, 40, 15}});
  EXPECT_EQ(SidesOf(list.GetBoundingRect()), (Sides{10, 5, 40, 20}));
  Fill(list, {{-5, 12, 0, 50}});
  EXPECT_EQ(SidesOf(list.GetBoundingRect()), (Sides{-5, 5, 40, 50}));
}

namespace {

struct CoveredCase {
  const char* name;
  Rects list;
  Sides r;
  bool covered;
};

class OrvZRectListCoveredTest : public OrvZRectListRegionTest, public ::testing::WithParamInterface<CoveredCase> {};

}  // namespace

TEST_P(OrvZRectListCoveredTest, AnswersWhetherEveryPointIsInTheList) {
  const CoveredCase& c = GetParam();
  OrvZRectList list;
  Fill(list, c.list);
  EXPECT_EQ(list.IsCovered(OrvZRect(c.r[0], c.r[1], c.r[2], c.r[3])), c.covered);
  EXPECT_EQ(Read(list), c.list);  // the list itself is not changed
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZRectListCoveredTest,
    ::testing::Values(CoveredCase{"TwoHalves", {{0, 0, 5, 10}, {5, 0, 10, 10}}, {0, 0, 10, 10}, true},
                      CoveredCase{"OneHalf", {{0, 0, 5, 10}}, {0, 0, 10, 10}, false},
                      CoveredCase{"EmptyByEmpty", {}, {3, 3, 3, 9}, true},
                      CoveredCase{"SomethingByEmpty", {}, {0, 0, 1, 1}, false},
                      CoveredCase{
                          "OverlappingPatches", {{0, 0, 6, 6}, {4, 0, 10, 6}, {0, 4, 10, 10}}, {0, 0, 10, 10}, true},
                      CoveredCase{"OnePixelMissing", {{0, 0, 10, 9}, {0, 9, 9, 10}}, {0, 0, 10, 10}, false},
                      CoveredCase{"LargerRectangleAround", {{-100, -100, 100, 100}}, {0, 0, 10, 10}, true}),
    [](const ::testing::TestParamInfo<CoveredCase>& info) { return std::string(info.param.name); });

// --- merge ---------------------------------------------------------------------------------------

namespace {

struct MergeCase {
  const char* name;
  Rects in;
  Rects expected;
};

class OrvZRectListMergeTest : public OrvZRectListRegionTest, public ::testing::WithParamInterface<MergeCase> {};

Rects FarApart(int count) {
  Rects rects;
  for (int k = 0; k < count; ++k) rects.push_back({100 + 20 * k, 100, 110 + 20 * k, 110});
  return rects;
}

Rects WithGap() {
  Rects rects{{0, 0, 5, 10}};
  for (const Sides& s : FarApart(9)) rects.push_back(s);
  rects.push_back({5, 0, 10, 10});
  return rects;
}

}  // namespace

TEST_P(OrvZRectListMergeTest, ReplacesExactTilingsByTheirBound) {
  const MergeCase& c = GetParam();
  OrvZRectList in;
  Fill(in, c.in);
  OrvZRectList out;
  Fill(out, {{7, 7, 8, 8}});  // replaced by the copy
  EXPECT_EQ(OrvZRectList::Merge(&out, &in), 0);
  EXPECT_EQ(Read(out), c.expected);
  EXPECT_EQ(Read(in), c.in);
  EXPECT_EQ(Cover(Read(out)).pixels, Cover(c.in).pixels);  // never more, never less area
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZRectListMergeTest,
    ::testing::Values(
        MergeCase{"TwoHalves", {{0, 0, 5, 10}, {5, 0, 10, 10}}, {{0, 0, 10, 10}}},
        MergeCase{"GapBetweenThem", {{0, 0, 5, 5}, {6, 0, 10, 5}}, {{0, 0, 5, 5}, {6, 0, 10, 5}}},
        MergeCase{"ThreeStrips", {{0, 0, 2, 10}, {2, 0, 4, 10}, {4, 0, 6, 10}}, {{0, 0, 6, 10}}},
        MergeCase{"FourQuarters", {{0, 0, 5, 5}, {5, 0, 10, 5}, {0, 5, 5, 10}, {5, 5, 10, 10}}, {{0, 0, 10, 10}}},
        // The bound takes the partner's place.
        MergeCase{"UnrelatedRectangleStays",
                  {{0, 0, 5, 10}, {50, 50, 60, 60}, {5, 0, 10, 10}},
                  {{50, 50, 60, 60}, {0, 0, 10, 10}}},
        MergeCase{"SingleRectangle", {{1, 2, 3, 4}}, {{1, 2, 3, 4}}}, MergeCase{"Empty", {}, {}},
        // Partners are looked for among the next nine rectangles only.
        MergeCase{"PartnerTenPlacesOnIsNotFound", WithGap(), WithGap()},
        // A rectangle that holds the next one: their bound is the first, whose area alone completes
        // the group before the partner is reached. Removing it without putting the bound in its place
        // would lose nearly the whole area.
        MergeCase{"RectangleHoldingItsPartnerIsKept", {{0, 0, 10, 10}, {0, 0, 1, 1}}, {{0, 0, 10, 10}, {0, 0, 1, 1}}},
        MergeCase{"RectangleHoldingAnEmptyOneIsKept", {{0, 0, 10, 10}, {5, 5, 5, 5}}, {{0, 0, 10, 10}, {5, 5, 5, 5}}},
        // Areas that add up to the bound's (30 + 30 + 40 = 100) while two overlap and a corner stays
        // open: the bound would cover the hole.
        MergeCase{"OverlappingGroupWithAHoleIsKept",
                  {{0, 0, 6, 5}, {4, 5, 10, 10}, {0, 0, 4, 10}},
                  {{0, 0, 6, 5}, {4, 5, 10, 10}, {0, 0, 4, 10}}}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

TEST_F(OrvZRectListRegionTest, MergeArguments) {
  OrvZRectList in;
  Fill(in, {{0, 0, 5, 10}, {5, 0, 10, 10}});
  EXPECT_EQ(OrvZRectList::Merge(nullptr, &in), static_cast<int16_t>(0xFFFF));
  OrvZRectList out;
  Fill(out, {{1, 1, 2, 2}});
  EXPECT_EQ(OrvZRectList::Merge(&out, nullptr), 0);
  EXPECT_EQ(out.GetCount(), 0);
  EXPECT_EQ(OrvZRectList::Merge(&in, &in), 0);  // in place
  EXPECT_EQ(Read(in), (Rects{{0, 0, 10, 10}}));
}

// --- normalisation -------------------------------------------------------------------------------

namespace {

struct NormalizeCase {
  const char* name;
  Rects in;
};

class OrvZRectListNormalizeTest : public OrvZRectListRegionTest, public ::testing::WithParamInterface<NormalizeCase> {};

// A fixed scatter of rectangles in a 40 x 40 field: the classic 214013/2531011 generator.
Rects Scatter(uint32_t seed, int count) {
  Rects rects;
  auto next = [&seed](int32_t range) {
    seed = seed * 214013u + 2531011u;
    return static_cast<int32_t>((seed >> 16) & 0x7FFF) % range;
  };
  for (int k = 0; k < count; ++k) {
    const int32_t l = next(35);
    const int32_t t = next(35);
    rects.push_back({l, t, l + 1 + next(12), t + 1 + next(12)});
  }
  return rects;
}

}  // namespace

TEST_P(OrvZRectListNormalizeTest, CoversTheSameAreaWithoutOverlaps) {
  const NormalizeCase& c = GetParam();
  OrvZRectList in;
  Fill(in, c.in);
  OrvZRectList out;
  ASSERT_EQ(OrvZRectList::Normalize(&out, &in), 0);
  const Rects result = Read(out);
  const Coverage coverage = Cover(result);
  EXPECT_FALSE(coverage.overlaps);
  EXPECT_TRUE(AllNonEmpty(result));
  EXPECT_EQ(coverage.pixels, Cover(c.in).pixels);
  EXPECT_EQ(Read(in), c.in);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvZRectListNormalizeTest,
    ::testing::Values(NormalizeCase{"TwoOverlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}},
                      NormalizeCase{"Nested", {{0, 0, 20, 20}, {5, 5, 10, 10}}},
                      NormalizeCase{"Duplicates", {{3, 3, 9, 9}, {3, 3, 9, 9}}},
                      NormalizeCase{"WithEmptyOnes", {{0, 0, 4, 4}, {9, 9, 9, 20}, {2, 2, 6, 6}}},
                      NormalizeCase{"Ring", {{0, 0, 30, 5}, {0, 25, 30, 30}, {0, 5, 5, 25}, {25, 5, 30, 25}}},
                      NormalizeCase{"ScatterA", Scatter(1, 12)}, NormalizeCase{"ScatterB", Scatter(77, 30)},
                      NormalizeCase{"ScatterC", Scatter(2024, 60)}),
    [](const ::testing::TestParamInfo<NormalizeCase>& info) { return std::string(info.param.name); });

TEST_F(OrvZRectListRegionTest, NormalizeOfTwoOverlappingRectanglesHasTheirUnionsArea) {
  OrvZRectList in;
  Fill(in, {{0, 0, 10, 10}, {5, 5, 15, 15}});
  OrvZRectList out;
  ASSERT_EQ(OrvZRectList::Normalize(&out, &in), 0);
  int64_t area = 0;
  for (const Sides& s : Read(out)) {
    EXPECT_TRUE(s[0] >= 0 && s[1] >= 0 && s[2] <= 15 && s[3] <= 15);
    area += static_cast<int64_t>(s[2] - s[0]) * (s[3] - s[1]);
  }
  EXPECT_EQ(area, 175);
}

TEST_F(OrvZRectListRegionTest, NormalizeJoinsFourQuartersIntoOneRectangle) {
  OrvZRectList in;
  Fill(in, {{0, 0, 5, 5}, {5, 0, 10, 5}, {0, 5, 5, 10}, {5, 5, 10, 10}});
  OrvZRectList out;
  ASSERT_EQ(OrvZRectList::Normalize(&out, &in), 0);
  EXPECT_EQ(Read(out), (Rects{{0, 0, 10, 10}}));
}

TEST_F(OrvZRectListRegionTest, NormalizeOfOneRectangleOrNone) {
  OrvZRectList in;
  OrvZRectList out;
  Fill(out, {{1, 1, 2, 2}});
  ASSERT_EQ(OrvZRectList::Normalize(&out, &in), 0);
  EXPECT_EQ(out.GetCount(), 0);
  Fill(in, {{3, 4, 13, 24}});
  ASSERT_EQ(OrvZRectList::Normalize(&out, &in), 0);
  EXPECT_EQ(Read(out), (Rects{{3, 4, 13, 24}}));
  EXPECT_EQ(OrvZRectList::Normalize(nullptr, &in), static_cast<int16_t>(0xFFFF));
  ASSERT_EQ(OrvZRectList::Normalize(&out, nullptr), 0);
  EXPECT_EQ(out.GetCount(), 0);
}

TEST_F(OrvZRectListRegionTest, NormalizeInPlace) {
  OrvZRectList list;
  Fill(list, {{0, 0, 5, 5}, {5, 0, 10, 5}, {0, 5, 5, 10}, {5, 5, 10, 10}});
  ASSERT_EQ(OrvZRectList::Normalize(&list, &list), 0);
  EXPECT_EQ(Read(list), (Rects{{0, 0, 10, 10}}));
}

// Redraw areas are normalised all the time: with spares in the pool no element is allocated or
// deleted, every one used on the way comes back.
TEST_F(OrvZRectListRegionTest, NormalizeWorksOnSpareElementsOnly) {
  OrvZRectList in;
  Fill(in, Scatter(5, 20));
  FillPool(500);
  OrvZRectList out;
  ASSERT_EQ(OrvZRectList::Normalize(&out, &in), 0);
  EXPECT_EQ(PoolCount() + out.GetCount(), 500);
  EXPECT_EQ(orvtest::g_deletedRects, 0);
}
