#include "OrvBasicLibs/OrvZ/OrvZColorModel.h"

#include "OrvBasicLibs/OrvZ/OrvZFilterTables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

namespace {

std::array<uint8_t, 3> HSV8(uint8_t b, uint8_t g, uint8_t r) {
  uint8_t px[3] = {b, g, r};
  EXPECT_EQ(OrvZRGBToHSV8Line(px, px, 1, 3), 0);
  return {px[0], px[1], px[2]};
}

std::array<uint8_t, 3> RGB8(uint8_t h, uint8_t s, uint8_t v) {
  uint8_t px[3] = {h, s, v};
  EXPECT_EQ(OrvZHSVToRGB8Line(px, px, 1, 3), 0);
  return {px[0], px[1], px[2]};
}

}  // namespace

TEST(OrvZColorModelTest, HSV8Vectors) {
  EXPECT_EQ(HSV8(0, 0, 255), (std::array<uint8_t, 3>{0, 255, 255}));
  EXPECT_EQ(HSV8(0, 255, 0)[0], 85);
  EXPECT_EQ(HSV8(255, 0, 0)[0], 170);
  EXPECT_EQ(HSV8(255, 0, 255)[0], 213);
  EXPECT_EQ(HSV8(100, 100, 100), (std::array<uint8_t, 3>{0, 0, 100}));
  EXPECT_EQ(RGB8(0, 255, 255), (std::array<uint8_t, 3>{0, 0, 255}));
  EXPECT_EQ(RGB8(77, 0, 200), (std::array<uint8_t, 3>{200, 200, 200}));
  uint8_t bad[4] = {};
  EXPECT_EQ(OrvZRGBToHSV8Line(bad, bad, 1, 2), -10002);
  EXPECT_EQ(OrvZHSVToRGB8Line(bad, bad, 1, 5), -10002);
}

TEST(OrvZColorModelTest, HSV8RoundTripStaysClose) {
  // The 256-unit hue circle loses precision; value always returns exactly, the channels within a
  // few steps.
  for (int b = 0; b < 256; b += 15) {
    for (int g = 0; g < 256; g += 15) {
      for (int r = 0; r < 256; r += 15) {
        uint8_t px[4] = {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 42};
        ASSERT_EQ(OrvZRGBToHSV8Line(px, px, 1, 4), 0);
        EXPECT_EQ(px[2], std::max({b, g, r}));
        ASSERT_EQ(OrvZHSVToRGB8Line(px, px, 1, 4), 0);
        EXPECT_NEAR(px[0], b, 6);
        EXPECT_NEAR(px[1], g, 6);
        EXPECT_NEAR(px[2], r, 6);
        EXPECT_EQ(px[3], 42);
      }
    }
  }
}

TEST(OrvZColorModelTest, HSV16Vectors) {
  uint16_t h, s, v;
  OrvZRGBToHSV16(0, 65535, 0, &h, &s, &v);
  EXPECT_EQ(h, 21845);
  EXPECT_EQ(s, 65535);
  EXPECT_EQ(v, 65535);
  OrvZRGBToHSV16(65535, 0, 65535, &h, &s, &v);  // case 4
  EXPECT_EQ(h, 10923 + 43690);
  uint16_t b, g, r;
  OrvZHSVToRGB16(0, 65535, 65535, &b, &g, &r);
  EXPECT_EQ(r, 65535);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
  OrvZHSVToRGB16(21845, 65535, 65535, &b, &g, &r);
  EXPECT_EQ(g, 65535);
  EXPECT_EQ(r, 0);
  OrvZHSVToRGB16(1234, 0, 500, &b, &g, &r);
  EXPECT_EQ(b, 500);
  EXPECT_EQ(r, 500);
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    const uint16_t B = random() & 0xFFFF, G = random() & 0xFFFF, R = random() & 0xFFFF;
    OrvZRGBToHSV16(B, G, R, &h, &s, &v);
    OrvZHSVToRGB16(h, s, v, &b, &g, &r);
    EXPECT_NEAR(b, B, 8);
    EXPECT_NEAR(g, G, 8);
    EXPECT_NEAR(r, R, 8);
  }
}

TEST(OrvZColorModelTest, HSVDoubleRoundTrip) {
  double h, s, v, b, g, r;
  OrvZRGBToHSVDouble(0.2, 0.2, 0.2, &h, &s, &v);
  EXPECT_EQ(h, 0.0);
  EXPECT_EQ(s, 0.0);
  EXPECT_EQ(v, 0.2);
  std::mt19937 random(3);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 1000; ++i) {
    const double B = unit(random), G = unit(random), R = unit(random);
    OrvZRGBToHSVDouble(B, G, R, &h, &s, &v);
    EXPECT_GE(h, 0.0);
    EXPECT_LT(h, 1.0);
    OrvZHSVToRGBDouble(h, s, v, &b, &g, &r);
    EXPECT_NEAR(b, B, 1e-12);
    EXPECT_NEAR(g, G, 1e-12);
    EXPECT_NEAR(r, R, 1e-12);
  }
}

TEST(OrvZColorModelTest, HLS8Vectors) {
  struct Case {
    uint8_t b, g, r, hue, sat, light;
  };
  const Case cases[] = {
      {0, 0, 255, 0, 255, 128},   {0, 255, 0, 85, 255, 128}, {255, 0, 0, 171, 255, 128},
      {100, 100, 100, 0, 0, 100}, {0, 0, 0, 0, 0, 0},        {255, 255, 255, 0, 0, 255},
  };
  for (const Case& c : cases) {
    uint8_t h, s, l;
    OrvZRGBToHLS8(c.b, c.g, c.r, &h, &s, &l);
    EXPECT_EQ(h, c.hue) << int(c.b) << "," << int(c.g) << "," << int(c.r);
    EXPECT_EQ(s, c.sat);
    EXPECT_EQ(l, c.light);
  }
  uint8_t b, g, r;
  OrvZHLSToRGB8(0, 255, 128, &b, &g, &r);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
  OrvZHLSToRGB8(0, 255, 255, &b, &g, &r);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 254);
  EXPECT_EQ(b, 254);
  for (int hue : {0, 50, 100, 200, 255}) {
    OrvZHLSToRGB8(hue, 200, 0, &b, &g, &r);
    EXPECT_EQ(b | g | r, 0) << hue;
  }
}

TEST(OrvZColorModelTest, GreysOverALine) {
  uint8_t px[8] = {1, 0, 0, 77, 30, 60, 90, 77};
  EXPECT_EQ(OrvZGreyLuminance8(px, 2, 4), 0);
  EXPECT_EQ(px[0], 1);  // rounded up
  EXPECT_EQ(px[4], (6 * 60 + 3 * 90 + 30 + 9) / 10);
  EXPECT_EQ(px[3], 77);  // the fourth byte stays
  uint8_t wide[6] = {1, 0, 0, 0, 0, 0};
  EXPECT_EQ(OrvZGreyLuminance16(wide, 1, 6), 0);
  EXPECT_EQ(wide[0], 0);
  uint8_t avg[3] = {1, 2, 4};
  OrvZGreyAverage8(avg, 1, 3);
  EXPECT_EQ(avg[1], 2);
  uint8_t mx[3] = {1, 200, 4};
  OrvZGreyMax8(mx, 1, 3);
  EXPECT_EQ(mx[0], 200);
  uint8_t mx16[6] = {0, 1, 0, 2, 0, 3};
  OrvZGreyMax16(mx16, 1, 6);
  EXPECT_EQ(mx16[1], 3);
  uint8_t av16[6] = {0, 1, 0, 2, 0, 3};
  OrvZGreyAverage16(av16, 1, 6);
  EXPECT_EQ(av16[1], 2);
}

TEST(OrvZColorModelTest, YCbCrVectors) {
  uint8_t white[3] = {255, 255, 255}, out[3];
  OrvZRGBToYCbCr8Line(white, out, 1, 3, 3);
  EXPECT_EQ(out[0], 253);
  EXPECT_EQ(out[1], 129);
  EXPECT_EQ(out[2], 129);
  uint8_t b, g, r;
  OrvZYCbCrToRGB8(128, 128, 128, &b, &g, &r);
  EXPECT_EQ(b, 128);
  EXPECT_EQ(g, 128);
  EXPECT_EQ(r, 128);
  OrvZYCbCrToRGB8(0, 255, 0, &b, &g, &r);
  EXPECT_EQ(b, 225);
  EXPECT_EQ(g, 49);
  EXPECT_EQ(r, 0);
  // Round trip within the rounding of the integer terms.
  for (int v = 0; v < 256; v += 17) {
    uint8_t px[3] = {static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v / 2)}, ycc[3];
    OrvZRGBToYCbCr8Line(px, ycc, 1, 3, 3);
    OrvZYCbCrToRGB8(ycc[0], ycc[1], ycc[2], &b, &g, &r);
    EXPECT_NEAR(b, px[0], 6);
    EXPECT_NEAR(g, px[1], 6);
    EXPECT_NEAR(r, px[2], 6);
  }
}

TEST(OrvZColorModelTest, FilterTablesHoldTheirFormulas) {
  OrvZInitFilterTables();
  EXPECT_EQ(OrvZFilterGammaTable[255], 255);
  EXPECT_EQ(OrvZFilterGammaTable[128], 73);  // floor(255 x (128/255)^1.8)
  EXPECT_EQ(OrvZFilterGammaInverseTable[128], 173);
  EXPECT_EQ(OrvZFilterGreyTable[2550], 255);
  EXPECT_EQ(OrvZFilterGreyTable[1], 1);
  EXPECT_EQ(OrvZFilterYCbCrGreen[255].y, 149);
  EXPECT_EQ(OrvZFilterCbTable[0].blue, 0);                  // chroma 128
  EXPECT_EQ(OrvZFilterCbTable[127].blue, 127 * 454 / 256);  // chroma 255
  EXPECT_EQ(OrvZFilterCrTable[128].red, -179);              // chroma 0: -128 x 359 / 256 towards zero
  EXPECT_EQ(OrvZFilterCrTable[128].green, -91);
}

TEST(OrvZColorModelTest, SqrtAndTableLookUp) {
  EXPECT_EQ(OrvZSqrtInt(15), 3.0);
  EXPECT_EQ(OrvZSqrtInt(16), 4.0);
  // The selection plane at the middle of saturation and value rises to full at the first hue cells
  // and is empty from cell 7 to 26.
  EXPECT_EQ(OrvZColourTableCell(1, 1, 8, 8), 255);
  EXPECT_EQ(OrvZColourTableCell(1, 2, 8, 8), 255);
  for (int i = 7; i <= 26; ++i) EXPECT_EQ(OrvZColourTableCell(1, i, 8, 8), 0) << i;
  int32_t a = -1, b = -1;
  OrvZInterpolateColourTable(8, 128, 128, &a, &b);  // exactly on cell (1, 8, 8)
  EXPECT_EQ(b, 255);
  EXPECT_EQ(a, OrvZColourTableCell(0, 1, 8, 8));
  OrvZInterpolateColourTable(12, 128, 128, nullptr, &b);  // halfway between cells 1 and 2
  EXPECT_EQ(b, 255);
  OrvZInterpolateColourTable(100, 128, 128, nullptr, &b);
  EXPECT_EQ(b, 0);
  OrvZInterpolateColourTable(255, 255, 255, &a, &b);  // last cells interpolate with themselves
  EXPECT_EQ(b, OrvZColourTableCell(1, 31, 15, 15) * 7 / 8 + OrvZColourTableCell(1, 31, 15, 15) / 8);
  OrvZInterpolateColourTable(-5, 999, 300, &a, &b);  // clamped, no read outside the table
}

namespace {

// The single-pixel forms are the line forms of one pixel.
TEST(OrvZColorModelTest, SinglePixelHSV8MatchesTheLineForms) {
  for (int b = 0; b < 256; b += 5)
    for (int g = 0; g < 256; g += 7)
      for (int r = 0; r < 256; r += 3) {
        const uint8_t rgb[3] = {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r)};
        uint8_t line[3], back[3], one[3], oneBack[3];
        OrvZRGBToHSV8Line(rgb, line, 1, 3);
        RGBToHSV8(rgb[0], rgb[1], rgb[2], &one[0], &one[1], &one[2]);
        ASSERT_EQ(std::memcmp(line, one, 3), 0) << b << " " << g << " " << r;
        OrvZHSVToRGB8Line(rgb, back, 1, 3);  // the same bytes read as H, S, V
        HSV8ToRGB(rgb[0], rgb[1], rgb[2], &oneBack[0], &oneBack[1], &oneBack[2]);
        ASSERT_EQ(std::memcmp(back, oneBack, 3), 0) << b << " " << g << " " << r;
      }
  uint8_t c0, c1, c2;
  HSV8ToRGB(200, 0, 77, &c0, &c1, &c2);  // saturation 0: grey at the value
  EXPECT_EQ(c0, 77);
  EXPECT_EQ(c1, 77);
  EXPECT_EQ(c2, 77);
}

}  // namespace
