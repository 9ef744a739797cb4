// L*a*b* conversion tables: known vectors, table sizes, clipping settings and the object cache.
#include "OrvBasicLibs/OrvZ/OrvZColorLAB.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

class OrvZColorLABTest : public testing::Test {
 protected:
  void SetUp() override {
    while (ColorLABCache().DelBottom(false) == 0) {
    }
  }
  static OrvZColorLAB* Get(OrvZObjContainer<OrvZColorLAB>& handle) {
    return static_cast<OrvZColorLAB*>(handle.m_pContents.load());
  }
};

TEST_F(OrvZColorLABTest, KnownVectorsWithTheSRGBPrimaries) {
  OrvZObjContainer<OrvZColorLAB> handle;
  ASSERT_EQ(OrvZColorLAB::MakeUp(handle, kIdentity, 4095, -1, -1, 256, 256), 0);
  const OrvZColorLAB* lab = Get(handle);
  ASSERT_NE(lab, nullptr);
  EXPECT_EQ(lab->m_lLastIndex, 32759);
  EXPECT_EQ(lab->m_lInvLastIndex, 76799);
  struct Case {
    uint16_t bgr[3];
    uint16_t lab[3];
    uint16_t back[3];
  };
  const Case cases[] = {
      // Neutral: L* 99.5 rather than 100, as the unnormalised matrix maps white to 0.987 of the
      // reference white.
      {{4095, 4095, 4095}, {25471, 0, 0}, {4094, 4095, 4097}},
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    uint16_t line[3] = {c.bgr[0], c.bgr[1], c.bgr[2]};
    ASSERT_EQ(lab->RGBtoLAB(line, line, 1), 0);  // in place
    for (int k = 0; k < 3; ++k) EXPECT_EQ(line[k], c.lab[k]) << k;
    uint16_t back[3];
    ASSERT_EQ(lab->LABtoRGB(line, back, 1), 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(back[k], c.back[k]) << k;
  }
  const uint16_t red[3] = {0, 0, 4095};
  uint16_t out[3];
  ASSERT_EQ(lab->RGBtoLAB(red, out, 1), 0);
  EXPECT_EQ(out[0], 13552);
  EXPECT_EQ(static_cast<int16_t>(out[1]), 10206);
  EXPECT_EQ(static_cast<int16_t>(out[2]), 8568);
}

TEST_F(OrvZColorLABTest, WhiteValuesOutsideTheTableRangeAreRefused) {
  OrvZObjContainer<OrvZColorLAB> handle;
  ASSERT_EQ(OrvZColorLAB::MakeUp(handle, kIdentity, 100, -1, -1, 256, 256), 0);
  OrvZColorLAB* before = Get(handle);
  for (uint32_t white : {0u, 16385u, 0xFFFFFFFFu}) {
    EXPECT_EQ(OrvZColorLAB::MakeUp(handle, kIdentity, white, -1, -1, 256, 256), -1) << white;
    EXPECT_EQ(Get(handle), before);
  }
  EXPECT_EQ(ColorLABCache().GetCount(), 1);

  // The largest supported white: 131072 forward entries, and the top of the range still converts.
  ASSERT_EQ(OrvZColorLAB::MakeUp(handle, kIdentity, 16384, -1, -1, 256, 256), 0);
  const OrvZColorLAB* lab = Get(handle);
  EXPECT_EQ(lab->m_LTable.m_lCount, 131072);
  EXPECT_EQ(lab->m_FzTable.m_lCount, 131072);
  EXPECT_EQ(lab->m_YFromL.m_lCount, 76800);
  const uint16_t bright[3] = {65535, 65535, 65535};  // four times the white: the table end
  uint16_t out[3];
  ASSERT_EQ(lab->RGBtoLAB(bright, out, 1), 0);
  EXPECT_EQ(out[0], lab->m_LTable.m_pData[131071]);
}

TEST_F(OrvZColorLABTest, ClippingSettings) {
  struct Case {
    int32_t param1;
    int32_t param2;
    int16_t status;
    bool clipUsed;
  };
  const Case cases[] = {
      {-1, 300, 0, false},  // a negative parameter switches clipping off, whatever the other
      {10, -5, 0, false},  {10, 300, -1, false}, {257, 0, -1, false}, {256, 256, 0, true}, {0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.param1 << ", " << c.param2);
    OrvZObjContainer<OrvZColorLAB> handle;
    const int32_t before = ColorLABCache().GetCount();
    ASSERT_EQ(OrvZColorLAB::MakeUp(handle, kIdentity, 255, c.param1, c.param2, 200, 100), c.status);
    if (c.status != 0) {
      EXPECT_EQ(Get(handle), nullptr);
      EXPECT_EQ(ColorLABCache().GetCount(), before);  // nothing cached
      continue;
    }
    EXPECT_EQ(Get(handle)->m_bClipUsed, c.clipUsed);
    if (c.clipUsed) {
      EXPECT_EQ(Get(handle)->m_lClipParam1, c.param1);
      EXPECT_EQ(Get(handle)->m_lClipWeight1, 200);
      EXPECT_EQ(Get(handle)->m_lClipWeight2, 100);
    }
  }
}

TEST_F(OrvZColorLABTest, ClippingBringsOutOfGamutColoursBackInRange) {
  // A colour far outside the sRGB gamut (strongly saturated green-blue): clamping loses hue where
  // soft clipping spreads the excess.
  const uint16_t lab[3] = {20000, static_cast<uint16_t>(-12000), static_cast<uint16_t>(-9000)};
  OrvZObjContainer<OrvZColorLAB> plain;
  OrvZObjContainer<OrvZColorLAB> clipped;
  ASSERT_EQ(OrvZColorLAB::MakeUp(plain, kIdentity, 4095, -1, -1, 256, 256), 0);
  ASSERT_EQ(OrvZColorLAB::MakeUp(clipped, kIdentity, 4095, 128, 128, 256, 256), 0);
  EXPECT_NE(Get(plain), Get(clipped));
  uint16_t a[3];
  uint16_t b[3];
  ASSERT_EQ(Get(plain)->LABtoRGB(lab, a, 1), 0);
  ASSERT_EQ(Get(clipped)->LABtoRGB(lab, b, 1), 0);
  EXPECT_EQ(a[2], 0);  // red went negative and was clamped
  EXPECT_NE(std::vector<uint16_t>(a, a + 3), std::vector<uint16_t>(b, b + 3));
}

TEST_F(OrvZColorLABTest, TheCacheKeepsEightAndMovesAHitToTheFront) {
  OrvZObjContainer<OrvZColorLAB> first;
  ASSERT_EQ(OrvZColorLAB::MakeUp(first, kIdentity, 1000, -1, -1, 256, 256), 0);
  // A request differing only in a weight is a second object: a copy with the same tables.
  OrvZObjContainer<OrvZColorLAB> weighted;
  ASSERT_EQ(OrvZColorLAB::MakeUp(weighted, kIdentity, 1000, -1, -1, 256, 255), 0);
  EXPECT_NE(Get(weighted), Get(first));
  EXPECT_EQ(ColorLABCache().GetCount(), 2);
  EXPECT_EQ(Get(weighted)->m_FxTable.m_pData[500], Get(first)->m_FxTable.m_pData[500]);

  for (uint32_t white = 1001; white < 1007; ++white) {
    OrvZObjContainer<OrvZColorLAB> other;
    ASSERT_EQ(OrvZColorLAB::MakeUp(other, kIdentity, white, -1, -1, 256, 256), 0);
  }
  EXPECT_EQ(ColorLABCache().GetCount(), 8);
  // A hit on the oldest moves it to the front, so the ninth object evicts the second oldest.
  OrvZObjContainer<OrvZColorLAB> again;
  ASSERT_EQ(OrvZColorLAB::MakeUp(again, kIdentity, 1000, -1, -1, 256, 256), 0);
  EXPECT_EQ(Get(again), Get(first));
  OrvZObjContainer<OrvZColorLAB> ninth;
  ASSERT_EQ(OrvZColorLAB::MakeUp(ninth, kIdentity, 2000, -1, -1, 256, 256), 0);
  EXPECT_EQ(ColorLABCache().GetCount(), 8);
  OrvZObjContainer<OrvZColorLAB> probe;
  ASSERT_EQ(OrvZColorLAB::MakeUp(probe, kIdentity, 1000, -1, -1, 256, 256), 0);
  EXPECT_EQ(Get(probe), Get(first));  // still cached
  ASSERT_EQ(OrvZColorLAB::MakeUp(probe, kIdentity, 1000, -1, -1, 256, 255), 0);
  EXPECT_NE(Get(probe), Get(weighted));  // evicted: built anew
  // The evicted object lives on while its holder keeps it.
  EXPECT_EQ(Get(weighted)->m_lLastIndex, 7999);
}

TEST_F(OrvZColorLABTest, PrimariesThatSpanNoSpaceAreRefused) {
  const double collinear[9] = {1, 0, 0, 1, 0, 0, 0, 0, 1};  // "green" is red again
  OrvZObjContainer<OrvZColorLAB> handle;
  EXPECT_EQ(OrvZColorLAB::MakeUp(handle, collinear, 255, -1, -1, 256, 256), -10101);
  EXPECT_EQ(Get(handle), nullptr);
  EXPECT_EQ(ColorLABCache().GetCount(), 0);
}

TEST_F(OrvZColorLABTest, LargeInputsTakeTheWidePathAndSaturate) {
  // Primaries far outside sRGB make large coefficients, so bright pixels exceed the 32-bit limits.
  const double wide[9] = {3, -1, -1, -1, 3, -1, -1, -1, 3};
  OrvZObjContainer<OrvZColorLAB> handle;
  ASSERT_EQ(OrvZColorLAB::MakeUp(handle, wide, 16384, -1, -1, 256, 256), 0);
  const OrvZColorLAB* lab = Get(handle);
  const uint16_t pixels[6] = {65535, 0, 65535, 100, 100, 100};
  uint16_t out[6];
  ASSERT_EQ(lab->RGBtoLAB(pixels, out, 2), 0);
  uint16_t back[6];
  ASSERT_EQ(lab->LABtoRGB(out, back, 2), 0);
  // Grey comes back grey within the table steps.
  EXPECT_NEAR(back[3], 100, 2);
  EXPECT_NEAR(back[4], 100, 2);
  EXPECT_NEAR(back[5], 100, 2);
}

}  // namespace
