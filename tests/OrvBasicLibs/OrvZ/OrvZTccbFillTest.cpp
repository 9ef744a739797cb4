// Area and polygon filling on 32-bit tiled images: the pixels each fill must set, against the exact
// rectangles the outlines cover, and the refusals.
#include "OrvBasicLibs/OrvZ/OrvZArea.h"
#include "OrvBasicLibs/OrvZ/OrvZAreaRectRotate.h"
#include "OrvBasicLibs/OrvZ/OrvZDispTransform.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelOver.h"
#include "OrvBasicLibs/OrvZ/OrvZPolygon2.h"
#include "OrvBasicLibs/OrvZ/OrvZProgress.h"
#include "tests/OrvBasicLibs/OrvZ/TccbFixture.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/PamImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

namespace {

using orvtest::RefusingIO;
using orvtest::TccbImages;

struct Pixel4 {
  uint8_t b, g, r, a;
};

std::vector<Pixel4> ReadAll(OrvZTccb* image, const _ORVZRECT& rect) {
  const OrvZSize size{OrvZRectWidth(rect), OrvZRectHeight(rect)};
  std::vector<Pixel4> out(static_cast<size_t>(size.width) * size.height);
  EXPECT_EQ(image->ReadRect(rect, {0, 0, size.width, size.height}, out.data(), size), 0);
  return out;
}

Pixel4 At(OrvZTccb* image, int32_t x, int32_t y) {
  Pixel4 p{};
  EXPECT_EQ(image->GetPixel(x, y, &p), 0);
  return p;
}

bool Inside(const _ORVZRECT& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Random pixels over `rect`, written to the image; answers them.
std::vector<Pixel4> Scatter(OrvZTccb* image, const _ORVZRECT& rect, uint32_t seed) {
  std::mt19937 random(seed);
  const OrvZSize size{OrvZRectWidth(rect), OrvZRectHeight(rect)};
  std::vector<Pixel4> pixels(static_cast<size_t>(size.width) * size.height);
  for (Pixel4& p : pixels)
    p = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
         static_cast<uint8_t>(random())};
  EXPECT_EQ(image->WriteRect(rect, {0, 0, size.width, size.height}, pixels.data(), size), 0);
  return pixels;
}

void AddPoints(OrvZPolygon2& polygon, std::initializer_list<_ORVZVECTOR2> points) {
  for (const _ORVZVECTOR2& p : points) ASSERT_EQ(polygon.AddPoint(p), 0);
}

class CancelAfter : public OrvZProgress {
 public:
  explicit CancelAfter(int reports) : m_left(reports) {}
  void Report(int /*percent*/) override { --m_left; }
  bool IsCancel() override { return m_left < 0; }
  int m_left;
};

// An outline crossing every row more often than a filler takes.
class Comb : public OrvZArea {
 public:
  Comb() : OrvZArea(_ORVZRECTW{0, 0, 10, 10}) {}
  int32_t GetCrossPoints(double, double*, int32_t) const override { return -1; }
  bool HasOutline() const override { return true; }
};

}  // namespace

TEST(OrvZTccbFillAreaTest, InsideAndOutsideOfPlainAndTurnedRectanglesWithColourAlphaOrBoth) {
  // The 20 x 10 rectangle turned by 90 degrees about (10, 5) covers x 5 .. 15, y -5 .. 15; the
  // plain rectangle given as that covers the same pixels.
  const _ORVZRECT covered{5, -5, 15, 15};
  const _ORVZRECT clip{-2, -8, 22, 18};
  const OrvZArea plain(_ORVZRECTW{5, -5, 15, 15});
  const OrvZAreaRectRotate turned(_ORVZRECTW{0, 0, 20, 10}, 90);
  const OrvZAreaRectRotate halfTurn(_ORVZRECTW{5, -5, 15, 15}, 180);
  const uint8_t colour[3] = {11, 22, 33};
  const uint8_t alpha = 44;
  struct Setting {
    const uint8_t* colour;
    const uint8_t* alpha;
  };
  const Setting settings[] = {{colour, nullptr}, {nullptr, &alpha}, {colour, &alpha}};
  const OrvZArea* areas[] = {&plain, &turned, &halfTurn};
  uint32_t seed = 0;
  for (const OrvZArea* area : areas)
    for (const Setting& s : settings)
      for (uint8_t inside : {uint8_t{1}, uint8_t{0}}) {
        SCOPED_TRACE(testing::Message() << "outline " << area->HasOutline() << " colour " << (s.colour != nullptr)
                                        << " alpha " << (s.alpha != nullptr) << " inside " << int(inside));
        TccbImages images;
        OrvZTccb* image = images.New(4, {0, 0, 0, 0});
        const _ORVZRECT view{-6, -10, 26, 20};
        std::vector<Pixel4> expected = Scatter(image, view, ++seed);
        ASSERT_EQ(OrvZTccb::FillArea(image, area, nullptr, s.colour, s.alpha, &clip, inside, nullptr, 1), 0);
        for (int32_t y = view.top; y < view.bottom; ++y)
          for (int32_t x = view.left; x < view.right; ++x) {
            const bool set = Inside(clip, x, y) && (Inside(covered, x, y) == (inside != 0));
            if (!set) continue;
            Pixel4& p = expected[static_cast<size_t>(y - view.top) * OrvZRectWidth(view) + (x - view.left)];
            if (s.colour != nullptr) p = {colour[0], colour[1], colour[2], p.a};
            if (s.alpha != nullptr) p.a = alpha;
          }
        const std::vector<Pixel4> got = ReadAll(image, view);
        ASSERT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(Pixel4)), 0);
        EXPECT_FALSE(images.AnyLocked());
      }
}

TEST(OrvZTccbFillAreaTest, OutsideOfAnAreaAwayFromTheClipFillsTheWholeClip) {
  const OrvZArea plain(_ORVZRECTW{100, 100, 110, 110});
  const OrvZAreaRectRotate turned(_ORVZRECTW{100, 100, 110, 110}, 30);
  for (const OrvZArea* area : {static_cast<const OrvZArea*>(&plain), static_cast<const OrvZArea*>(&turned)}) {
    TccbImages images;
    OrvZTccb* image = images.New(4, {0, 0, 0, 0});
    const uint8_t colour[3] = {1, 2, 3};
    const _ORVZRECT clip{0, 0, 20, 20};
    ASSERT_EQ(OrvZTccb::FillArea(image, area, nullptr, colour, nullptr, &clip, 0, nullptr, 1), 0);
    EXPECT_EQ(At(image, 0, 0).r, 3);
    EXPECT_EQ(At(image, 19, 19).r, 3);
    EXPECT_EQ(At(image, 20, 19).r, 0);
    EXPECT_EQ(At(image, 0, -1).r, 0);
  }
}

TEST(OrvZTccbFillAreaTest, ZoomAndOffsetMapTheAreaToPixels) {
  OrvZDispTransform t;
  t.zoomX = t.zoomY = 2;
  t.offsetX = 10;
  t.SetZoom();
  t.SetOffset();
  const OrvZArea plain(_ORVZRECTW{10, 0, 30, 20});
  const OrvZAreaRectRotate turned(_ORVZRECTW{10, 0, 30, 20}, 90);  // the same square, as an outline
  for (const OrvZArea* area : {static_cast<const OrvZArea*>(&plain), static_cast<const OrvZArea*>(&turned)}) {
    TccbImages images;
    OrvZTccb* image = images.New(4, {0, 0, 0, 0});
    const uint8_t alpha = 255;
    ASSERT_EQ(OrvZTccb::FillArea(image, area, &t, nullptr, &alpha, nullptr, 1, nullptr, 1), 0);
    const _ORVZRECT view{-3, -3, 15, 15};
    const std::vector<Pixel4> got = ReadAll(image, view);
    for (int32_t y = view.top; y < view.bottom; ++y)
      for (int32_t x = view.left; x < view.right; ++x)
        ASSERT_EQ(got[static_cast<size_t>(y - view.top) * 18 + (x - view.left)].a,
                  Inside({0, 0, 10, 10}, x, y) ? 255 : 0)
            << area->HasOutline() << " at " << x << "," << y;
  }
}

TEST(OrvZTccbFillAreaTest, RefusalsAndCancel) {
  TccbImages images;
  OrvZTccb* wide = images.New(6, {0, 0, 0, 0, 0, 0});
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  const OrvZArea area(_ORVZRECTW{0, 0, 10, 10});
  const uint8_t alpha = 7;
  EXPECT_EQ(OrvZTccb::FillArea(wide, &area, nullptr, nullptr, &alpha, nullptr, 1, nullptr, 1), -10402);
  EXPECT_EQ(OrvZTccb::FillArea(nullptr, &area, nullptr, nullptr, &alpha, nullptr, 1, nullptr, 1), -1);
  const Comb comb;
  EXPECT_EQ(OrvZTccb::FillArea(image, &comb, nullptr, nullptr, &alpha, nullptr, 1, nullptr, 1), -1);
  EXPECT_EQ(At(image, 0, 0).a, 0);
  // Cancelled on the third row: two rows written, on the constant path and the outline path.
  const OrvZAreaRectRotate turned(_ORVZRECTW{0, 0, 10, 10}, 90);
  for (const OrvZArea* a : {static_cast<const OrvZArea*>(&area), static_cast<const OrvZArea*>(&turned)}) {
    OrvZTccb* fresh = images.New(4, {0, 0, 0, 0});
    CancelAfter progress(2);
    EXPECT_EQ(OrvZTccb::FillArea(fresh, a, nullptr, nullptr, &alpha, nullptr, 1, &progress, 1), 0);
    EXPECT_EQ(At(fresh, 3, 1).a, 7) << a->HasOutline();
    EXPECT_EQ(At(fresh, 3, 2).a, 0) << a->HasOutline();
  }
  EXPECT_FALSE(images.AnyLocked());
}

TEST(OrvZTccbFillAreaTest, LinesThatCannotBeReadAreReportedAndNothingChanges) {
  TccbImages images;
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  const OrvZAreaRectRotate turned(_ORVZRECTW{0, 0, 10, 10}, 30);
  const OrvZArea plain(_ORVZRECTW{0, 0, 10, 10});
  const uint8_t alpha = 9;
  const _ORVZRECT clip{-5, -5, 15, 15};
  for (uint8_t inside : {uint8_t{1}, uint8_t{0}})
    for (const OrvZArea* area : {static_cast<const OrvZArea*>(&turned), static_cast<const OrvZArea*>(&plain)}) {
      if (inside != 0 && !area->HasOutline()) continue;  // that path reads no line
      int16_t status;
      {
        orvtest::FailingAllocator refuse(-1);  // no band buffer can be had
        status = OrvZTccb::FillArea(image, area, nullptr, nullptr, &alpha, &clip, inside, nullptr, 1);
      }
      EXPECT_EQ(status, -10409) << area->HasOutline() << int(inside);
      EXPECT_EQ(At(image, 3, 3).a, 0);
      EXPECT_FALSE(images.AnyLocked());
    }
}

TEST(OrvZTccbFillAreaTest, AFailingBandStoreIsReportedWithoutLocksLeft) {
  RefusingIO io;
  TccbImages images(2, &io);
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  const int32_t bw = image->GetBlockWidth();
  const OrvZAreaRectRotate turned(_ORVZRECTW{0, 0, 4.0 * bw, 8}, 180.5);
  const uint8_t colour[3] = {1, 2, 3};
  const _ORVZRECT clip{0, 0, 4 * bw, 8};
  io.m_refuseWrite = true;
  EXPECT_NE(OrvZTccb::FillArea(image, &turned, nullptr, colour, nullptr, &clip, 0, nullptr, 1), 0);
  EXPECT_FALSE(images.AnyLocked());
  io.m_refuseWrite = false;
}

TEST(OrvZTccbFillPolygonTest, PlainFillCoversRowsTopToBottomAndColumnsBothEnds) {
  TccbImages images;
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  OrvZPolygon2 square;
  AddPoints(square, {{10, 10}, {20, 10}, {20, 20}, {10, 20}});
  const Pixel4 colour{200, 100, 50, 255};
  ASSERT_EQ(OrvZTccb::FillPolygon(image, &square, &colour, 0, 0), 0);
  const std::vector<Pixel4> got = ReadAll(image, {0, 0, 30, 30});
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 30; ++x)
      ASSERT_EQ(got[static_cast<size_t>(y) * 30 + x].b, Inside({10, 10, 21, 20}, x, y) ? 200 : 0) << x << "," << y;
}

TEST(OrvZTccbFillPolygonTest, TwoPointsNullAndWidePixelsAreRefused) {
  TccbImages images;
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  OrvZTccb* wide = images.New(8, {0, 0, 0, 0, 0, 0, 0, 0});
  OrvZPolygon2 line;
  AddPoints(line, {{0, 0}, {10, 10}});
  const Pixel4 colour{1, 2, 3, 255};
  EXPECT_EQ(OrvZTccb::FillPolygon(image, &line, &colour, 1, 0), -1);
  EXPECT_EQ(At(image, 5, 5).b, 0);
  OrvZPolygon2 triangle;
  AddPoints(triangle, {{0, 0}, {10, 0}, {0, 10}});
  EXPECT_EQ(OrvZTccb::FillPolygon(nullptr, &triangle, &colour, 1, 0), -1);
  EXPECT_EQ(OrvZTccb::FillPolygon(wide, &triangle, &colour, 1, 0), -10402);
  uint16_t p[4];
  ASSERT_EQ(wide->GetPixel(2, 2, p), 0);
  EXPECT_EQ(p[0], 0);
}

TEST(OrvZTccbFillPolygonTest, HorizontalEdgeAtAHalfRowGetsHalfCoverageFromTheColumnPass) {
  for (uint8_t background : {uint8_t{0}, uint8_t{200}}) {
    TccbImages images;
    OrvZTccb* image = images.New(4, {background, 0, 0, 255});
    OrvZPolygon2 box;
    AddPoints(box, {{10, 10.5}, {30, 10.5}, {30, 20}, {10, 20}});
    const Pixel4 colour{200, 100, 60, 255};
    ASSERT_EQ(OrvZTccb::FillPolygon(image, &box, &colour, 1, 0), 0);
    const Pixel4 edge = At(image, 15, 10);
    if (background == colour.b) {
      // The mix would not bring the blue nearer: the pixel stays.
      EXPECT_EQ(edge.g, 0);
    } else {
      EXPECT_EQ(edge.b, (128 * 200 + 128 * 0) >> 8);
      EXPECT_EQ(edge.g, (128 * 100) >> 8);
      EXPECT_EQ(edge.a, 255);
    }
    EXPECT_EQ(At(image, 15, 9).g, 0);
    EXPECT_EQ(At(image, 15, 11).g, 100);
    orvtest::WritePam(
        "polygon-halfrow",
        [&] {
          std::vector<uint32_t> out;
          for (const Pixel4& p : ReadAll(image, {0, 0, 40, 30}))
            out.push_back(p.b | p.g << 8 | p.r << 16 | uint32_t(p.a) << 24);
          return out;
        }(),
        40, 30);
  }
}

TEST(OrvZTccbFillPolygonTest, SideEdgeCoverageMixesOrCompositesTheColour) {
  OrvZPolygon2 box;
  AddPoints(box, {{10.25, 0}, {20.5, 0}, {20.5, 8}, {10.25, 8}});
  const Pixel4 colour{255, 255, 255, 128};
  for (uint8_t over : {uint8_t{0}, uint8_t{1}}) {
    TccbImages images;
    OrvZTccb* image = images.New(4, {0, 0, 0, 255});
    ASSERT_EQ(OrvZTccb::FillPolygon(image, &box, &colour, 1, over), 0);
    const Pixel4 left = At(image, 10, 4);   // coverage 192
    const Pixel4 right = At(image, 21, 4);  // coverage 128
    const Pixel4 full = At(image, 15, 4);
    EXPECT_EQ(full.b, 255);
    EXPECT_EQ(full.a, 128);  // the run copies the colour as it is
    if (over == 0) {
      EXPECT_EQ(left.b, (192 * 255) >> 8);
      EXPECT_EQ(left.a, (192 * 128 + 64 * 255) >> 8);
      EXPECT_EQ(right.b, (128 * 255) >> 8);
    } else {
      const _ORVZPIXEL32 black{0, 0, 0, 255};
      const _ORVZPIXEL32 l = OrvZPixelOver32(black, {255, 255, 255, 96});
      const _ORVZPIXEL32 r = OrvZPixelOver32(black, {255, 255, 255, 64});
      EXPECT_EQ(left.b, l.b);
      EXPECT_EQ(left.a, 255);
      EXPECT_EQ(right.b, r.b);
    }
    EXPECT_EQ(At(image, 9, 4).b, 0);
    EXPECT_EQ(At(image, 22, 4).b, 0);
  }
}

TEST(OrvZTccbFillPolygonTest, AFailingRunIsReportedWithoutLocksLeft) {
  RefusingIO io;
  TccbImages images(2, &io);
  OrvZTccb* image = images.New(4, {0, 0, 0, 0});
  const double bw = image->GetBlockWidth();
  OrvZPolygon2 wide;
  AddPoints(wide, {{0, 0}, {4 * bw, 0}, {4 * bw, 3}, {0, 3}});
  const Pixel4 colour{1, 2, 3, 255};
  io.m_refuseWrite = true;
  EXPECT_NE(OrvZTccb::FillPolygon(image, &wide, &colour, 0, 0), 0);
  EXPECT_FALSE(images.AnyLocked());
  io.m_refuseWrite = false;
  EXPECT_EQ(OrvZTccb::FillPolygon(image, &wide, &colour, 0, 0), 0);
}
