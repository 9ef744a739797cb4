#include "OrvBasicLibs/OrvZ/OrvZDIB.h"
#include "tests/OrvBasicLibs/OrvZ/TccbFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Pixel = std::array<uint8_t, 4>;
using orvtest::TccbImages;

Pixel Get(OrvZTccb* image, int32_t x, int32_t y) {
  Pixel p{};
  EXPECT_EQ(image->GetPixel(x, y, p.data()), 0);
  return p;
}

void Set(OrvZTccb* image, int32_t x, int32_t y, Pixel p) { ASSERT_EQ(image->SetPixel(x, y, p.data()), 0); }

class OrvZTccbPixelOpsTest : public ::testing::Test {
 protected:
  // A 4-byte image whose pixels (x, y) in [0, 4) x [0, 3) are (10 x, 20 + y, 100 + x + y, 60 x).
  OrvZTccb* Sample() {
    OrvZTccb* image = m_images.New(4, {0, 0, 0, 0});
    for (int32_t y = 0; y < 3; ++y) {
      for (int32_t x = 0; x < 4; ++x) {
        Set(image, x, y,
            {static_cast<uint8_t>(10 * x), static_cast<uint8_t>(20 + y), static_cast<uint8_t>(100 + x + y),
             static_cast<uint8_t>(60 * x)});
      }
    }
    return image;
  }
  TccbImages m_images;
};

TEST_F(OrvZTccbPixelOpsTest, ReplaceColorNeedsAllFourBytesToMatch) {
  OrvZTccb* image = m_images.New(4, {0, 0, 0, 0});
  Set(image, 0, 0, {1, 2, 3, 255});
  Set(image, 1, 0, {1, 2, 3, 254});    // the colour, another alpha
  Set(image, 200, 0, {1, 2, 3, 255});  // outside the rectangle
  Set(image, 130, 0, {1, 2, 3, 255});  // in the next block
  const _ORVZRECT rect{0, 0, 150, 1};
  ASSERT_EQ(OrvZTccb::ReplaceColor(image, 0xFF030201u, 0x80ABCDEFu, &rect), 0);
  EXPECT_EQ(Get(image, 0, 0), (Pixel{0xEF, 0xCD, 0xAB, 0x80}));
  EXPECT_EQ(Get(image, 130, 0), (Pixel{0xEF, 0xCD, 0xAB, 0x80}));
  EXPECT_EQ(Get(image, 1, 0), (Pixel{1, 2, 3, 254}));
  EXPECT_EQ(Get(image, 200, 0), (Pixel{1, 2, 3, 255}));
  EXPECT_EQ(Get(image, 2, 0), (Pixel{0, 0, 0, 0}));
  EXPECT_EQ(m_images.m_section->GetTccbCount(), 1);  // the duplicate is gone
  EXPECT_FALSE(m_images.AnyLocked());
}

TEST_F(OrvZTccbPixelOpsTest, MixChannelsFromOneImage) {
  const struct {
    const char* what;
    int32_t codes[4];
    Pixel expected;  // for the pixel (2, 1) = (20, 21, 103, 120)
  } cases[] = {
      {"swap red and blue", {-97, -98, -99, -100}, {103, 21, 20, 120}},
      {"black, alpha kept", {0, 0, 0, -100}, {0, 0, 0, 120}},
      {"complements", {-95, -94, -93, -92}, {235, 234, 152, 135}},
      {"larger of green and red, constant", {-83, -83, -83, 0x1FF}, {103, 103, 103, 255}},
      {"alpha into colour", {-96, -96, -96, -99}, {120, 120, 120, 20}},
      {"second image codes without one", {-91, -87, -84, -88}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    OrvZTccb* image = Sample();
    ASSERT_EQ(
        OrvZTccb::MixChannels(image, nullptr, c.codes[0], c.codes[1], c.codes[2], c.codes[3], nullptr, nullptr, false),
        0)
        << c.what;
    EXPECT_EQ(Get(image, 2, 1), c.expected) << c.what;
    m_images.m_section->DeleteTccb(image);
  }
}

TEST_F(OrvZTccbPixelOpsTest, MixChannelsMultipliesAlpha) {
  OrvZTccb* image = m_images.New(4, {0, 0, 0, 0});
  Set(image, 0, 0, {1, 2, 3, 255});
  Set(image, 1, 0, {1, 2, 3, 100});
  ASSERT_EQ(OrvZTccb::MixChannels(image, nullptr, -100, -100, -100, 128, nullptr, nullptr, true), 0);
  EXPECT_EQ(Get(image, 0, 0), (Pixel{1, 2, 3, 128}));
  EXPECT_EQ(Get(image, 1, 0), (Pixel{1, 2, 3, 50}));

  // With a second image: its alpha times this one's.
  OrvZTccb* second = m_images.New(4, {0, 0, 0, 0});
  Set(second, 50, 60, {7, 8, 9, 128});
  Set(second, 51, 60, {7, 8, 9, 255});
  const _ORVZRECT rect{0, 0, 2, 1};
  const _ORVZRECT secondRect{50, 60, 52, 61};
  ASSERT_EQ(OrvZTccb::MixChannels(image, &rect, -91, -90, -89, -88, second, &secondRect, true), 0);
  EXPECT_EQ(Get(image, 0, 0), (Pixel{7, 8, 9, 128 * 128 / 255}));
  EXPECT_EQ(Get(image, 1, 0), (Pixel{7, 8, 9, 50}));
}

TEST_F(OrvZTccbPixelOpsTest, MixChannelsRefusesOtherPixelSizes) {
  OrvZTccb* wide = m_images.New(8, std::vector<uint8_t>(8, 1));
  const _ORVZRECT rect{0, 0, 4, 4};
  EXPECT_EQ(OrvZTccb::MixChannels(wide, &rect, 0, 0, 0, 0, nullptr, nullptr, false), -1);
  OrvZTccb* image = Sample();
  EXPECT_EQ(OrvZTccb::MixChannels(image, &rect, -91, 0, 0, 0, wide, nullptr, false), -1);
  EXPECT_EQ(Get(image, 2, 1), (Pixel{20, 21, 103, 120}));
}

TEST_F(OrvZTccbPixelOpsTest, BitmapIntoTiledImage) {
  OrvZDIB bitmap;
  ASSERT_TRUE(bitmap.Create(3, -2, 32 | ORVZ_DIB_NO_MASKS));
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 3; ++x) ASSERT_TRUE(bitmap.SetPixel(x, y, 0x40000000u | (x << 16) | (y << 8) | 7));
  }
  const _ORVZPOINT offset{126, 10};  // across a block border
  for (bool copyAlpha : {false, true}) {
    OrvZTccb* image = m_images.New(4, {0, 0, 0, 0});
    ASSERT_EQ(bitmap.CopyToTccb(image, copyAlpha, &offset), 0);
    EXPECT_EQ(Get(image, 128, 11), (Pixel{7, 1, 2, static_cast<uint8_t>(copyAlpha ? 0x40 : 255)}));
    _ORVZRECT valid;
    image->GetValidRect(&valid);
    EXPECT_TRUE(valid.left == 126 && valid.top == 10 && valid.right == 129 && valid.bottom == 12);
  }
  OrvZTccb* wide = m_images.New(8, std::vector<uint8_t>(8, 0));
  EXPECT_EQ(bitmap.CopyToTccb(wide, true, nullptr), -10402);
}

TEST_F(OrvZTccbPixelOpsTest, TiledImageIntoBitmap) {
  OrvZTccb* image = m_images.New(4, {0, 0, 0, 0});
  Set(image, 0, 0, {1, 2, 3, 0});
  Set(image, 1, 0, {4, 5, 6, 1});
  const _ORVZRECT rect{0, 0, 2, 1};
  OrvZDIB bitmap;
  const uint32_t background = 0x00102030u;
  ASSERT_EQ(OrvZTccb::CopyToDIB(image, &bitmap, &rect, &background, false), 0);
  EXPECT_EQ(bitmap.GetBitCount() & 0xFF, 32);
  EXPECT_EQ(bitmap.GetSignedHeight(), -1);
  const uint8_t* row = bitmap.GetLine(0);
  EXPECT_EQ(Pixel({row[0], row[1], row[2]}), (Pixel{0x30, 0x20, 0x10, 0}));
  EXPECT_EQ(Pixel({row[4], row[5], row[6]}), (Pixel{4, 5, 6, 0}));
  ASSERT_EQ(OrvZTccb::CopyToDIB(image, &bitmap, &rect, nullptr, true), 0);
  row = bitmap.GetLine(0);
  EXPECT_EQ(Pixel({row[0], row[1], row[2], row[3]}), (Pixel{1, 2, 3, 0}));
  ASSERT_EQ(OrvZTccb::CopyToDIB(image, &bitmap, &rect, nullptr, false), 0);
  row = bitmap.GetLine(0);
  EXPECT_EQ(Pixel({row[0], row[1], row[2]}), (Pixel{255, 255, 255, 0}));
}

TEST_F(OrvZTccbPixelOpsTest, WidePixelsIntoBitmapKeepTheHighBytes) {
  OrvZTccb* image = m_images.New(6, std::vector<uint8_t>(6, 0));
  const uint16_t words[3] = {0x12FF, 0x3400, 0xFFFF};
  uint8_t pixel[6];
  std::memcpy(pixel, words, 6);
  ASSERT_EQ(image->SetPixel(5, 5, pixel), 0);
  OrvZDIB bitmap;
  const _ORVZRECT rect{5, 5, 6, 6};
  ASSERT_EQ(OrvZTccb::CopyToDIB(image, &bitmap, &rect, nullptr, false), 0);
  const uint8_t* row = bitmap.GetLine(0);
  EXPECT_EQ(Pixel({row[0], row[1], row[2], row[3]}), (Pixel{0x12, 0x34, 0xFF, 0xFF}));
  OrvZTccb* wide = m_images.New(8, std::vector<uint8_t>(8, 0));
  EXPECT_EQ(OrvZTccb::CopyToDIB(wide, &bitmap, &rect, nullptr, false), -10402);
}

}  // namespace
