// Anti-aliased discs and rings: coverage where the circle's geometry fixes it, the total against
// the exact area, dash counts, and the refusals. Drawn white and opaque over opaque black, so the
// blue byte of a pixel is its drawing alpha, that is 255 x coverage.
#include "OrvBasicLibs/OrvZ/OrvZTccbCircleStyle.h"
#include "tests/OrvBasicLibs/OrvZ/TccbFixture.h"
#include "tests/support/PamImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using orvtest::TccbImages;

const uint32_t kWhite = 0xFFFFFFFF;
const _ORVZRECT kView{0, 0, 48, 48};

std::vector<uint32_t> ReadAll(OrvZTccb* image, const _ORVZRECT& rect = kView) {
  const OrvZSize size{OrvZRectWidth(rect), OrvZRectHeight(rect)};
  std::vector<uint32_t> out(static_cast<size_t>(size.width) * size.height);
  EXPECT_EQ(image->ReadRect(rect, {0, 0, size.width, size.height}, out.data(), size), 0);
  return out;
}

int Blue(OrvZTccb* image, int32_t x, int32_t y) {
  uint32_t p = 0;
  EXPECT_EQ(image->GetPixel(x, y, &p), 0);
  return static_cast<int>(p & 0xFF);
}

OrvZTccb* Black(TccbImages& images) { return images.New(4, {0, 0, 0, 255}); }

}  // namespace

TEST(OrvZTccbCircleTest, TinyDiscDrawsNothingOnACentreAndFourEqualPixelsOnACorner) {
  TccbImages images;
  OrvZTccb* centred = Black(images);
  ASSERT_EQ(OrvZTccb::DrawCircle(centred, 20, 20, 0.4, kWhite, 1, 0), 0);
  for (uint32_t p : ReadAll(centred)) ASSERT_EQ(p, 0xFF000000u);

  OrvZTccb* corner = Black(images);
  ASSERT_EQ(OrvZTccb::DrawCircle(corner, 20.5, 20.5, 0.4, kWhite, 1, 0), 0);
  const int first = Blue(corner, 20, 20);
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 255 / 4);
  EXPECT_EQ(Blue(corner, 21, 20), first);
  EXPECT_EQ(Blue(corner, 20, 21), first);
  EXPECT_EQ(Blue(corner, 21, 21), first);
  int changed = 0;
  for (uint32_t p : ReadAll(corner)) changed += p != 0xFF000000u ? 1 : 0;
  EXPECT_EQ(changed, 4);
}

TEST(OrvZTccbCircleTest, DiscOfRadiusFiveCoversItsAreaAndItsMiddleRow) {
  TccbImages images;
  OrvZTccb* image = Black(images);
  ASSERT_EQ(OrvZTccb::DrawCircle(image, 20, 20, 5, kWhite, 1, 0), 0);
  for (int32_t x = 16; x <= 24; ++x) EXPECT_EQ(Blue(image, x, 20), 255) << x;
  for (int32_t x : {15, 25}) {
    EXPECT_GT(Blue(image, x, 20), 0) << x;
    EXPECT_LT(Blue(image, x, 20), 255) << x;
  }
  EXPECT_EQ(Blue(image, 14, 20), 0);
  double sum = 0;
  for (uint32_t p : ReadAll(image)) sum += (p & 0xFF) / 255.0;
  EXPECT_NEAR(sum, 25 * std::numbers::pi, 0.01 * 25 * std::numbers::pi);
  orvtest::WritePam("disc5", ReadAll(image), 48, 48);
}

TEST(OrvZTccbCircleTest, AreaTracksTheExactDiscOverRadiiAndOffsets) {
  // The chords under-estimate a little more on small circles.
  for (double r : {2.3, 7.0, 12.6}) {
    for (double shift : {0.0, 0.25, 0.5}) {
      TccbImages images;
      OrvZTccb* image = Black(images);
      ASSERT_EQ(OrvZTccb::DrawCircle(image, 23 + shift, 23 + shift / 2, r, kWhite, 1, 0), 0);
      double sum = 0;
      for (uint32_t p : ReadAll(image)) sum += (p & 0xFF) / 255.0;
      const double tolerance = r < 5 ? 0.04 : 0.015;
      EXPECT_NEAR(sum, std::numbers::pi * r * r, tolerance * std::numbers::pi * r * r) << r << " " << shift;
    }
  }
}

TEST(OrvZTccbCircleTest, RingOfWidthTwoLeavesTheCentreAndCoversItsLine) {
  TccbImages images;
  OrvZTccb* image = Black(images);
  ASSERT_EQ(OrvZTccb::DrawCircle(image, 20, 20, 10, kWhite, 0, 2.0), 0);
  EXPECT_EQ(Blue(image, 20, 20), 0);
  EXPECT_EQ(Blue(image, 30, 20), 255);
  EXPECT_EQ(Blue(image, 20, 30), 255);
  for (int32_t x : {29, 31}) EXPECT_NEAR(Blue(image, x, 20), 128, 40) << x;
  double sum = 0;
  for (uint32_t p : ReadAll(image)) sum += (p & 0xFF) / 255.0;
  EXPECT_NEAR(sum, std::numbers::pi * (11 * 11 - 9 * 9), 0.02 * std::numbers::pi * 40);
  orvtest::WritePam("ring10", ReadAll(image), 48, 48);
}

TEST(OrvZTccbCircleTest, DiscJustAboveARowTouchesOnlyItsMiddlePixel) {
  TccbImages images;
  OrvZTccb* image = Black(images);
  ASSERT_EQ(OrvZTccb::DrawCircle(image, 20, 19.51, 5, kWhite, 1, 0), 0);
  for (int32_t x = 0; x < 48; ++x)
    if (x != 20) {
      EXPECT_EQ(Blue(image, x, 25), 0) << x;
    }
  EXPECT_GT(Blue(image, 20, 25), 0);
}

TEST(OrvZTccbCircleTest, RingWiderThanItsDiameterIsTheDiscItCovers) {
  TccbImages images;
  OrvZTccb* ring = Black(images);
  OrvZTccb* disc = Black(images);
  ASSERT_EQ(OrvZTccb::DrawCircle(ring, 20.3, 19.8, 2, kWhite, 0, 6.0), 0);
  ASSERT_EQ(OrvZTccb::DrawCircle(disc, 20.3, 19.8, 5, kWhite, 1, 0), 0);
  EXPECT_EQ(ReadAll(ring), ReadAll(disc));
}

TEST(OrvZTccbCircleTest, DashedRingHasEightDashesAndEightGaps) {
  TccbImages images;
  OrvZTccb* image = Black(images);
  OrvZTccbCircleStyle style;
  style.width = 3;
  style.angleUnit = std::numbers::pi / 8;
  style.dash = 1;
  style.gap = 1;
  const double cx = 24, cy = 24, r = 18;
  ASSERT_EQ(OrvZTccb::DrawCircleEx(image, cx, cy, r, kWhite, 2, &style, nullptr), 0);
  orvtest::WritePam("dashes", ReadAll(image), 48, 48);
  // Angles grow counter-clockwise on screen (y down): the middle of every dash, at pi / 16 +
  // k pi / 4, is drawn and the middle of every gap, pi / 8 further, is not.
  auto at = [&](double t) {
    return Blue(image, static_cast<int32_t>(std::lround(cx + r * std::cos(t))),
                static_cast<int32_t>(std::lround(cy - r * std::sin(t))));
  };
  for (int k = 0; k < 8; ++k) {
    const double dash = std::numbers::pi / 16 + k * std::numbers::pi / 4;
    EXPECT_GT(at(dash), 200) << k;
    EXPECT_EQ(at(dash + std::numbers::pi / 8), 0) << k;
  }
  // Half the ring is drawn.
  double sum = 0;
  for (uint32_t p : ReadAll(image)) sum += (p & 0xFF) / 255.0;
  const double ring = std::numbers::pi * ((r + 1.5) * (r + 1.5) - (r - 1.5) * (r - 1.5));
  EXPECT_NEAR(sum, ring / 2, 0.05 * ring);
}

TEST(OrvZTccbCircleTest, DashWindowsNeverWrapTheDrawingAlpha) {
  // Where a dash begins its window factor passes 1; a full pixel there must stay full, not wrap
  // to a dark value. Every pixel at the ring's middle is drawn either fully or not at all, or
  // lies within half a pixel of a dash end.
  TccbImages images;
  OrvZTccb* image = Black(images);
  OrvZTccbCircleStyle style;
  style.width = 5;
  style.angleUnit = std::numbers::pi / 8;
  style.dash = 1;
  style.gap = 1;
  const double cx = 24, cy = 24, r = 18;
  ASSERT_EQ(OrvZTccb::DrawCircleEx(image, cx, cy, r, kWhite, 2, &style, nullptr), 0);
  const double a = 0.5 / r, period = std::numbers::pi / 4;
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 48; ++x) {
      if (std::fabs(std::hypot(x - cx, y - cy) - r) > 0.3) continue;
      double t = std::atan2(-(y - cy), x - cx) + a;
      if (t < 0) t += 2 * std::numbers::pi;
      const double u = std::fmod(t, period);
      if (u > period - a) {
        EXPECT_EQ(Blue(image, x, y), 255) << x << "," << y;
      }
    }
}

TEST(OrvZTccbCircleTest, RefusalsChangeNothing) {
  TccbImages images;
  OrvZTccb* image = Black(images);
  OrvZTccb* wide = images.New(8, {0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(OrvZTccb::DrawCircle(image, 20, 20, 0, kWhite, 1, 0), -1);
  EXPECT_EQ(OrvZTccb::DrawCircle(image, 20, 20, -3, kWhite, 1, 0), -1);
  EXPECT_EQ(OrvZTccb::DrawCircle(image, 20, 20, 5, kWhite, 0, 0), -1);
  EXPECT_EQ(OrvZTccb::DrawCircle(nullptr, 20, 20, 5, kWhite, 1, 0), -1);
  EXPECT_EQ(OrvZTccb::DrawCircleEx(image, 20, 20, 5, kWhite, 2, nullptr, nullptr), -2);
  EXPECT_EQ(OrvZTccb::DrawCircleEx(image, 20, 20, 5, kWhite, 6, nullptr, nullptr), -2);
  EXPECT_EQ(OrvZTccb::DrawCircle(wide, 20, 20, 5, kWhite, 1, 0), -10402);
  for (uint32_t p : ReadAll(image)) ASSERT_EQ(p, 0xFF000000u);
  uint16_t p[4];
  ASSERT_EQ(wide->GetPixel(20, 20, p), 0);
  EXPECT_EQ(p[0], 0);
  // A clip inside the ring's hole skips the drawing.
  OrvZTccbCircleStyle style;
  style.width = 2;
  const _ORVZRECT hole{18, 18, 22, 22};
  EXPECT_EQ(OrvZTccb::DrawCircleEx(image, 20, 20, 10, kWhite, 0, &style, &hole), 0);
  for (uint32_t q : ReadAll(image)) ASSERT_EQ(q, 0xFF000000u);
  EXPECT_FALSE(images.AnyLocked());
}
