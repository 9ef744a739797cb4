#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLineCache.h"

#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "platform/Memory.h"
#include "tests/OrvBasicLibs/OrvZ/CurveCacheScope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

using orvtest::CurveCacheScope;

OrvZCacheManKey GammaKey(int32_t n, double w, double b, double m) {
  OrvZCacheManKey key;
  key.Add(static_cast<uint32_t>(n));
  key.AddDouble(w);
  key.AddDouble(b);
  key.AddDouble(m);
  key.Add(OrvZCnvPolyLine::KEY_GAMMA);
  return key;
}

bool Cached(const OrvZCacheManKey& key) { return CurveCache().SearchKey(key, nullptr, false, nullptr) == 0; }

// Refuses every block above a size, so a large work array fails while the cache's own small
// allocations succeed.
class LargeBlockRefuser : public platform::Allocator {
 public:
  LargeBlockRefuser() : m_previous(platform::SetAllocator(this)) {}
  ~LargeBlockRefuser() override { platform::SetAllocator(m_previous); }
  void* Allocate(size_t bytes) override { return bytes > (1u << 20) ? nullptr : std::malloc(bytes == 0 ? 1 : bytes); }
  void Free(void* block) override { std::free(block); }

 private:
  platform::Allocator* m_previous;
};

TEST(OrvZCnvPolyLineCacheTest, OffBeforeStartUp) {
  orvtest::EmptyCurveCache();
  ASSERT_EQ(CurveCacheLimit.load(), 0);
  OrvZCnvPolyLine curve;
  ASSERT_EQ(curve.MakeUpGammaCurve(0, 1 / 2.2, 0.0, 1.0), 0);
  EXPECT_TRUE(curve.ContentKey == GammaKey(1024, 1 / 2.2, 0.0, 1.0));
  EXPECT_EQ(CurveCache().GetCount(), 0);
}

TEST(OrvZCnvPolyLineCacheTest, ASecondRequestIsAHitWithTheSameContentKey) {
  CurveCacheScope scope;
  OrvZCnvPolyLine first;
  ASSERT_EQ(first.MakeUpGammaCurve(0, 1 / 2.2, 0.0, 1.0), 0);
  const OrvZCacheManKey key = GammaKey(1024, 1 / 2.2, 0.0, 1.0);
  ASSERT_TRUE(Cached(key));
  EXPECT_EQ(CurveCache().GetCount(), 1);
  // Replace the cached curve by a marker: a hit must hand out exactly what the cache holds.
  OrvZObjContainer<OrvZCnvPolyLine> marker;
  OrvZCnvPolyLine* curve = new OrvZCnvPolyLine;
  curve->SetSlope(0.5);
  curve->ContentKey = key;
  marker.SetContents(curve, sizeof(OrvZCnvPolyLine));
  ASSERT_EQ(CurveCache().Add(key, marker), 0);
  OrvZCnvPolyLine second;
  ASSERT_EQ(second.MakeUpGammaCurve(1024, 1 / 2.2, 0.0, 1.0), 0);  // the same key as the default count
  EXPECT_TRUE(second.IsEqual(*curve));
  EXPECT_TRUE(second.ContentKey == key);
}

TEST(OrvZCnvPolyLineCacheTest, TheLeastRecentlyUsedCurveIsEvicted) {
  CurveCacheScope scope;
  for (int32_t i = 0; i < 128; ++i) {
    OrvZCnvPolyLine curve;
    ASSERT_EQ(curve.MakeUpGammaCurve(16, 1.0 + (i + 1) / 64.0, 0.0, 1.0), 0);
  }
  EXPECT_EQ(CurveCache().GetCount(), 128);
  // Touch the first curve by a hit; the second is now the least recently used.
  OrvZCnvPolyLine again;
  ASSERT_EQ(again.MakeUpGammaCurve(16, 1.0 + 1 / 64.0, 0.0, 1.0), 0);
  OrvZCnvPolyLine extra;
  ASSERT_EQ(extra.MakeUpGammaCurve(16, 5.0, 0.0, 1.0), 0);
  EXPECT_EQ(CurveCache().GetCount(), 128);
  EXPECT_TRUE(Cached(GammaKey(16, 1.0 + 1 / 64.0, 0.0, 1.0)));
  EXPECT_FALSE(Cached(GammaKey(16, 1.0 + 2 / 64.0, 0.0, 1.0)));
  EXPECT_TRUE(Cached(GammaKey(16, 5.0, 0.0, 1.0)));
}

// A computation that fails after its cache element was created must not leave an empty curve
// under the recipe key: a later request would take the empty curve as its result.
TEST(OrvZCnvPolyLineCacheTest, AFailedComputationIsNotCached) {
  CurveCacheScope scope;
  OrvZCnvPolyLine curve;
  ASSERT_EQ(curve.MakeUpGammaCurve(16, 2.2, 0.0, 1.0), 0);
  const OrvZCnvPolyLine before(curve);
  const int32_t count = CurveCache().GetCount();
  OrvZCacheManKey smooth = curve.ContentKey;
  smooth.AddDouble(0.1);
  smooth.AddDouble(1e-6);
  smooth.AddDouble(0.001);
  smooth.Add(OrvZCnvPolyLine::KEY_SMOOTH);
  {
    LargeBlockRefuser refuser;
    EXPECT_EQ(curve.Smooth(0.1, 1e-6, 0.001), -1);
  }
  EXPECT_FALSE(Cached(smooth));
  EXPECT_EQ(CurveCache().GetCount(), count);
  EXPECT_TRUE(curve.IsEqual(before));
  EXPECT_TRUE(curve.ContentKey == before.ContentKey);
}

TEST(OrvZCnvPolyLineCacheTest, CurvesWithoutContentKeyBypassTheCache) {
  CurveCacheScope scope;
  OrvZCnvPolyLine hand;
  const _ORVZVECTOR2 points[] = {{0, 0}, {0.2, 0.1}, {0.4, 0.3}, {0.6, 0.5}, {0.8, 0.9}, {1, 1}};
  ASSERT_EQ(hand.SetPoints(points, 6, false), 0);
  OrvZCnvPolyLine inverse;
  ASSERT_EQ(inverse.SetInverse(hand), 0);
  EXPECT_FALSE(OrvZCnvPolyLine::HasKey(inverse.ContentKey));
  ASSERT_EQ(hand.Simplify(0.5), 0);
  ASSERT_EQ(hand.Smooth(0.1, 0.05, 0.001), 0);
  const OrvZCnvPolyLine composed = hand.Compose(inverse);
  EXPECT_FALSE(OrvZCnvPolyLine::HasKey(composed.ContentKey));
  EXPECT_EQ(CurveCache().GetCount(), 0);
}

TEST(OrvZCnvPolyLineCacheTest, LstarAndSRGBCurvesKeepTheirOwnKeys) {
  CurveCacheScope scope;
  OrvZCnvPolyLine lstar, srgb;
  ASSERT_EQ(lstar.MakeUpLstarCurve(16, 1.0), 0);
  ASSERT_EQ(srgb.MakeUpSRGBGamma(16, 1.0), 0);
  EXPECT_FALSE(lstar.ContentKey == srgb.ContentKey);
  EXPECT_EQ(CurveCache().GetCount(), 2);
  OrvZCnvPolyLine lstar2, srgb2;
  ASSERT_EQ(lstar2.MakeUpLstarCurve(16, 1.0), 0);
  ASSERT_EQ(srgb2.MakeUpSRGBGamma(16, 1.0), 0);
  EXPECT_TRUE(lstar2.IsEqual(lstar));
  EXPECT_TRUE(srgb2.IsEqual(srgb));
  EXPECT_FALSE(lstar2.IsEqual(srgb2));
  EXPECT_EQ(CurveCache().GetCount(), 2);
}

TEST(OrvZCnvPolyLineCacheTest, CompositionsAreSharedByTheirInputsKeys) {
  CurveCacheScope scope;
  OrvZCnvPolyLine contrast, gamma;
  ASSERT_EQ(contrast.MakeUpContrastCurve(0, 1.5, 0.461, 1.0), 0);
  ASSERT_EQ(gamma.MakeUpGammaCurve(0, 1 / 2.53, 0.0, 1.0), 0);
  const OrvZCnvPolyLine first = contrast.Compose(gamma);
  const int32_t count = CurveCache().GetCount();
  const OrvZCnvPolyLine second = contrast.Compose(gamma);
  EXPECT_EQ(CurveCache().GetCount(), count);
  EXPECT_TRUE(second.IsEqual(first));
  EXPECT_TRUE(second.ContentKey == first.ContentKey);
  OrvZCacheManKey key = contrast.ContentKey;
  key.Add(gamma.ContentKey.m_key1.m_ulKey);
  key.Add(gamma.ContentKey.m_key2.m_ulKey);
  key.Add(OrvZCnvPolyLine::KEY_COMPOSE);
  EXPECT_TRUE(first.ContentKey == key);
  EXPECT_TRUE(Cached(key));

  OrvZCnvPolyLine a, b;
  ASSERT_EQ(a.MakeUpContrastGamma22Curve(1.15, 1.5, 0.461), 0);
  const int32_t afterFirst = CurveCache().GetCount();
  ASSERT_EQ(b.MakeUpContrastGamma22Curve(1.15, 1.5, 0.461), 0);
  EXPECT_EQ(CurveCache().GetCount(), afterFirst);
  EXPECT_TRUE(a.IsEqual(b));
  EXPECT_TRUE(a.ContentKey == b.ContentKey);
}

TEST(OrvZCnvPolyLineCacheTest, InversesAreSharedUnderTheSourcesKey) {
  CurveCacheScope scope;
  OrvZCnvPolyLine gamma;
  ASSERT_EQ(gamma.MakeUpGammaCurve(64, 2.2, 0.0, 1.0), 0);
  OrvZCacheManKey key = gamma.ContentKey;
  key.Add(OrvZCnvPolyLine::KEY_INVERSE);
  OrvZCnvPolyLine first, second;
  ASSERT_EQ(first.SetInverse(gamma), 0);
  EXPECT_TRUE(first.ContentKey == key);
  EXPECT_TRUE(Cached(key));
  const int32_t count = CurveCache().GetCount();
  ASSERT_EQ(second.SetInverse(gamma), 0);
  EXPECT_EQ(CurveCache().GetCount(), count);
  EXPECT_TRUE(second.IsEqual(first));
  EXPECT_TRUE(second.ContentKey == key);
  for (double x = 0.0; x <= 1.0; x += 0.1) EXPECT_NEAR(first.GetLinear(gamma.GetLinear(x, false), false), x, 1e-12);
}

}  // namespace
