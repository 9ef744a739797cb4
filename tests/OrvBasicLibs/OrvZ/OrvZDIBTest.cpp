#include "OrvBasicLibs/OrvZ/OrvZDIB.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct BlockFree {
  void operator()(BITMAPINFOHEADER* h) const { OrvZDIBFreeBlock(h); }
};
using Block = std::unique_ptr<BITMAPINFOHEADER, BlockFree>;

uint32_t Colour(uint32_t b, uint32_t g, uint32_t r, uint32_t a = 0) { return b | g << 8 | r << 16 | a << 24; }

void Put16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
uint16_t Get16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

}  // namespace

TEST(OrvZDIBTest, NewBitmapInfoLaysOutHeaderTableAndRows) {
  int32_t total = 0;
  Block h(OrvZDIBNewBitmapInfo(3, 2, 24, ORVZ_DIB_LAYOUT_PIXELS, -1, &total, 0));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(OrvZDIBStride(3, 24), 12);
  EXPECT_EQ(h->biSizeImage, 24u);
  EXPECT_EQ(total, 64);
  EXPECT_EQ(h->biCompression, BI_RGB);
  EXPECT_EQ(h->biClrUsed, 0u);
  EXPECT_EQ(h->biSize, 40u);
  EXPECT_EQ(h->biPlanes, 1);
  EXPECT_EQ(h->biXPelsPerMeter, 3780);

  EXPECT_EQ(OrvZDIBNewBitmapInfo(10, 10, 8, 2, 300, &total, 0), nullptr);
  Block sixteen(OrvZDIBNewBitmapInfo(10, 10, 8, 2, 16, &total, 0));
  ASSERT_NE(sixteen, nullptr);
  EXPECT_EQ(total, 40 + 16 * 4 + 12 * 10);
  OrvZDIB dib;
  ASSERT_TRUE(dib.SetBitmapInfo(sixteen.get()));
  EXPECT_EQ(dib.GetColourCount(), 16);

  EXPECT_EQ(OrvZDIBNewBitmapInfo(4, 4, 12, 2, -1, &total, 0), nullptr);              // unsupported depth
  EXPECT_EQ(OrvZDIBNewBitmapInfo(1 << 30, 1 << 20, 32, 2, -1, &total, 0), nullptr);  // beyond 32 bits
}

TEST(OrvZDIBTest, SixteenBitsNeedMasks) {
  int32_t total = 0;
  Block plain(OrvZDIBNewBitmapInfo(4, 4, 16 | ORVZ_DIB_NO_MASKS, 2, -1, &total, 0));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->biCompression, BI_RGB);
  OrvZDIB dib;
  EXPECT_FALSE(dib.SetBitmapInfo(plain.get()));

  Block masked(OrvZDIBNewBitmapInfo(4, 4, 16, 2, -1, &total, 0));
  ASSERT_NE(masked, nullptr);
  EXPECT_EQ(masked->biCompression, BI_BITFIELDS);
  const uint32_t* masks = reinterpret_cast<const uint32_t*>(masked.get() + 1);
  EXPECT_EQ(masks[0], 0xF800u);
  EXPECT_EQ(masks[1], 0x07E0u);
  EXPECT_EQ(masks[2], 0x001Fu);
  EXPECT_TRUE(dib.SetBitmapInfo(masked.get()));
  EXPECT_EQ(dib.GetMaskWidth(0), 5);
  EXPECT_EQ(dib.GetMaskShift(1), 5);
  EXPECT_EQ(dib.GetMaskWidth(3), 0);  // alpha: no bits left in 16

  masked->biSize = 124;
  EXPECT_FALSE(dib.SetBitmapInfo(masked.get()));
}

TEST(OrvZDIBTest, HeaderRulesAndColourCounts) {
  EXPECT_EQ(OrvZDIBDefaultColours(1), 2);
  EXPECT_EQ(OrvZDIBDefaultColours(8 | ORVZ_DIB_NO_MASKS), 256);
  EXPECT_EQ(OrvZDIBDefaultColours(48), 0);
  EXPECT_EQ(OrvZDIBDefaultColours(12), -1);
  EXPECT_EQ(OrvZDIBColourCount(4, 0), 16);
  EXPECT_EQ(OrvZDIBColourCount(4, 17), -1);
  EXPECT_EQ(OrvZDIBColourCount(4, 5), 5);
  EXPECT_EQ(OrvZDIBMaskBytesForCompression(3), 12);
  EXPECT_EQ(OrvZDIBMaskBytesForDepth(24), 0);

  OrvZDIB dib;
  ASSERT_TRUE(dib.Create(2, 2, 8));
  dib.GetHeader()->biClrUsed = 300;
  EXPECT_FALSE(dib.SetBitmapInfo(dib.GetHeader()));
  EXPECT_EQ(dib.GetColourCount(), -1);
  dib.GetHeader()->biClrUsed = 0;
  dib.GetHeader()->biCompression = BI_RLE8;
  EXPECT_FALSE(dib.SetBitmapInfo(dib.GetHeader()));
  EXPECT_TRUE(OrvZDIB::IsRLE(dib.GetHeader()));
}

TEST(OrvZDIBTest, PixelsOfEveryDepth) {
  struct Case {
    int bits;
    std::vector<uint8_t> bytes;  // the first pixel's bytes
    uint32_t expected;
  };
  const Case cases[] = {
      {1, {0x80}, Colour(10, 20, 30)},  // index 1
      {4, {0x10}, Colour(10, 20, 30)},  // high nibble, index 1
      {8, {1}, Colour(10, 20, 30)},
      {8, {5}, 0},                            // beyond the colour count (4)
      {16, {0x00, 0xF8}, Colour(0, 0, 248)},  // 0xF800 with 565 masks
      {16, {0x1F, 0x00}, Colour(248, 0, 0)},
      {24, {1, 2, 3}, Colour(1, 2, 3)},
      {32, {1, 2, 3, 4}, Colour(1, 2, 3, 4)},                           // masks: alpha the complement
      {48, {0xFF, 0x0F, 0x88, 0x13, 0x10, 0x00}, Colour(255, 255, 1)},  // 4095, 5000, 16
      {64, {0x10, 0, 0x20, 0, 0x30, 0, 0x40, 0}, Colour(1, 2, 3, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    OrvZDIB dib;
    int32_t total = 0;
    const int32_t colours = c.bits == 1 ? 2 : 4;
    Block h(OrvZDIBNewBitmapInfo(8, 2, c.bits, 2, c.bits <= 8 ? colours : -1, &total, 0));
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(dib.SetBitmapInfo(h.get()));
    std::memset(dib.GetBits(), 0, dib.GetImageSize());
    if (c.bits <= 8) {
      EXPECT_TRUE(dib.SetPaletteEntry(0, Colour(7, 7, 7)));
      EXPECT_TRUE(dib.SetPaletteEntry(1, Colour(10, 20, 30)));
      EXPECT_FALSE(dib.SetPaletteEntry(colours, 0));  // index equal to the colour count
    }
    std::memcpy(dib.GetPixelAddress(0, 0), c.bytes.data(), c.bytes.size());
    uint32_t colour = 0xDEADBEEF;
    EXPECT_TRUE(dib.GetPixel(0, 0, &colour));
    EXPECT_EQ(colour, c.expected);
    EXPECT_EQ(dib.GetPixelColour(0, 0), c.expected);
    EXPECT_FALSE(dib.GetPixel(8, 0, &colour));
    EXPECT_FALSE(dib.GetPixel(0, -1, &colour));
    EXPECT_EQ(dib.GetPixelAddress(0, 2), nullptr);
  }
}

TEST(OrvZDIBTest, SetPixelPacksEachDepth) {
  OrvZDIB dib;
  ASSERT_TRUE(dib.Create(2, 1, 16));
  EXPECT_TRUE(dib.SetPixel(0, 0, Colour(255, 255, 255)));
  EXPECT_EQ(Get16(dib.GetPixelAddress(0, 0)), 0xFFFF);
  EXPECT_FALSE(dib.SetPixel(2, 0, 0));

  ASSERT_TRUE(dib.Create(1, 1, 48));
  EXPECT_TRUE(dib.SetPixel(0, 0, Colour(1, 2, 3)));
  const uint8_t* p = dib.GetPixelAddress(0, 0);
  EXPECT_EQ(Get16(p), 16);
  EXPECT_EQ(Get16(p + 4), 48);

  ASSERT_TRUE(dib.Create(3, 1, 4));
  const uint8_t nibble = 0x0A;
  EXPECT_TRUE(dib.SetPixelRaw(1, 0, &nibble));
  EXPECT_EQ(dib.GetPixelAddress(0, 0)[0] & 0x0F, 0x0A);
  EXPECT_FALSE(dib.SetPixel(0, 0, 0));  // palette depths take raw indexes only
}

TEST(OrvZDIBTest, LinesRunInPictureOrder) {
  for (int32_t height : {3, -3}) {
    SCOPED_TRACE(height);
    OrvZDIB dib;
    ASSERT_TRUE(dib.Create(4, height, 8));
    const int32_t stride = dib.GetStride();
    uint8_t* first = dib.GetBits();
    uint8_t* last = first + 2 * stride;
    EXPECT_EQ(dib.GetLine(0), height > 0 ? last : first);
    EXPECT_EQ(dib.GetLine(2), height > 0 ? first : last);
    EXPECT_EQ(dib.GetLine(3), nullptr);
    ASSERT_TRUE(dib.SetLineCursor(0, 3));
    EXPECT_EQ(dib.GetCursorLine(), dib.GetLine(0));
    dib.AdvanceLineCursor();
    EXPECT_EQ(dib.GetCursorLine(), dib.GetLine(1));
    dib.AdvanceLineCursor();
    dib.AdvanceLineCursor();
    EXPECT_EQ(dib.GetCursorLine(), nullptr);  // past the walk
    EXPECT_FALSE(dib.SetLineCursor(3, 0));
    EXPECT_EQ(dib.GetHeight(), 3);
    EXPECT_EQ(dib.GetSignedHeight(), height);
  }
}

TEST(OrvZDIBTest, CopyConvertsDepths) {
  OrvZDIB from32;
  ASSERT_TRUE(from32.Create(2, 2, 32 | ORVZ_DIB_NO_MASKS));
  const uint8_t pixel32[4] = {1, 2, 3, 4};
  ASSERT_TRUE(from32.SetPixelRaw(1, 1, pixel32));
  OrvZDIB to48;
  ASSERT_TRUE(to48.Create(2, 2, 48));
  EXPECT_TRUE(to48.Copy(&from32, 0, 0, 2, 2, 0, 0));
  const uint8_t* p = to48.GetPixelAddress(1, 1);
  EXPECT_EQ(Get16(p), 16);
  EXPECT_EQ(Get16(p + 2), 32);
  EXPECT_EQ(Get16(p + 4), 48);

  OrvZDIB from48;
  ASSERT_TRUE(from48.Create(1, 1, 48));
  uint8_t* q = from48.GetPixelAddress(0, 0);
  Put16(q, 4096);
  Put16(q + 2, 4095);
  Put16(q + 4, 32);
  OrvZDIB to24;
  ASSERT_TRUE(to24.Create(3, 3, 24));
  EXPECT_TRUE(to24.Copy(&from48, 0, 0, 1, 1, 2, 2));
  const uint8_t* r = to24.GetPixelAddress(2, 2);
  EXPECT_EQ(r[0], 255);
  EXPECT_EQ(r[1], 255);
  EXPECT_EQ(r[2], 2);

  OrvZDIB from64;
  ASSERT_TRUE(from64.Create(1, 1, 64));
  EXPECT_TRUE(to24.Copy(&from64, 0, 0, 1, 1, 0, 0));  // nothing is copied from 64 bits
  OrvZDIB to8;
  ASSERT_TRUE(to8.Create(1, 1, 8));
  EXPECT_FALSE(to8.Copy(&from48, 0, 0, 1, 1, 0, 0));  // no conversion into palettes
}

TEST(OrvZDIBTest, CopyClipsAndKeepsTrailingBits) {
  OrvZDIB source;
  ASSERT_TRUE(source.Create(8, 1, 1));
  OrvZDIB target;
  ASSERT_TRUE(target.Create(8, 1, 1));
  source.GetLine(0)[0] = 0xFF;
  target.GetLine(0)[0] = 0x00;
  EXPECT_TRUE(target.Copy(&source, 0, 0, 3, 1, 0, 0));
  EXPECT_EQ(target.GetLine(0)[0], 0xE0);  // three bits from the source, the rest kept

  OrvZDIB a, b;
  ASSERT_TRUE(a.Create(4, 4, 24));
  ASSERT_TRUE(b.Create(4, 4, 24));
  std::memset(a.GetBits(), 0x11, a.GetImageSize());
  std::memset(b.GetBits(), 0, b.GetImageSize());
  EXPECT_TRUE(b.CopyRect(&a, OrvZRect(2, 2, 10, 10), OrvZPoint(3, 3)));  // clipped to one pixel
  EXPECT_EQ(b.GetPixelColour(3, 3), Colour(0x11, 0x11, 0x11));
  EXPECT_EQ(b.GetPixelColour(2, 2), 0u);
  EXPECT_TRUE(b.Copy(&a, 0, 0, 4, 4, 100, 100));  // nothing overlaps
  EXPECT_TRUE(b.Copy(&a, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFF0, 0));
}

TEST(OrvZDIBTest, StrideRecreateAndFree) {
  OrvZDIB dib;
  ASSERT_TRUE(dib.Create(3, 2, 24));
  EXPECT_EQ(dib.SetStride(9), 9);
  EXPECT_EQ(dib.GetImageSize(), 18);
  EXPECT_EQ(dib.GetHeader()->biSizeImage, 18u);
  EXPECT_EQ(dib.SetStride(0), 0);
  EXPECT_TRUE(dib.Recreate(2, 2, 24, 2, -1, 0));  // smaller: fits the block
  EXPECT_EQ(dib.GetWidth(), 2);
  EXPECT_FALSE(dib.Recreate(100, 100, 24, 2, -1, 0));
  EXPECT_TRUE(dib.Free());
  EXPECT_FALSE(dib.Free());
  EXPECT_EQ(dib.GetWidth(), 0);
  EXPECT_EQ(dib.GetLine(0), nullptr);
  EXPECT_FALSE(dib.Recreate(1, 1, 8, 2, -1, 0));
}

TEST(OrvZDIBTest, DecodeRunLengthEightBits) {
  struct Rle {
    const char* name;
    std::vector<uint8_t> data;
    bool ok;
    std::vector<uint8_t> rows;  // 2 rows of stride 4, first row in memory first
  };
  const Rle cases[] = {
      {"run", {3, 5, 0, 0, 0, 1}, true, {5, 5, 5, 0, 0, 0, 0, 0}},
      {"absolute odd", {0, 3, 1, 2, 3, 0, 0, 1}, true, {1, 2, 3, 0, 0, 0, 0, 0}},
      {"delta", {0, 2, 1, 1, 2, 9, 0, 1}, true, {0, 0, 0, 0, 0, 9, 9, 0}},
      {"end of line", {1, 4, 0, 0, 2, 6, 0, 0}, true, {4, 0, 0, 0, 6, 6, 0, 0}},
      {"run past the row", {9, 7, 0, 1}, true, {7, 7, 7, 7, 0, 0, 0, 0}},
      {"cut run", {3}, false, {}},
      {"cut absolute", {0, 4, 1, 2}, false, {}},
      {"cut delta", {0, 2, 1}, false, {}},
      {"no end", {2, 1}, false, {}},
      {"delta below the image", {0, 2, 0, 200, 5, 5}, true, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Rle& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> source(40 + 4 * 4);
    BITMAPINFOHEADER* s = reinterpret_cast<BITMAPINFOHEADER*>(source.data());
    *s = BITMAPINFOHEADER{40, 3, 2, 1, 8, BI_RLE8, 0, 0, 0, 4, 0};
    std::vector<uint8_t> destination(40 + 4 * 4 + 8, 0xCC);
    BITMAPINFOHEADER* d = reinterpret_cast<BITMAPINFOHEADER*>(destination.data());
    // The data lies in a block of its own, exactly as long as it says, so that ASan sees any over-read.
    std::vector<uint8_t> data(c.data);
    EXPECT_EQ(OrvZDIBDecodeRLE(s, d, data.data(), static_cast<int32_t>(data.size())), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(d->biCompression, BI_RGB);
    EXPECT_EQ(d->biSizeImage, 8u);
    EXPECT_EQ(std::vector<uint8_t>(destination.begin() + 56, destination.end()), c.rows);
    OrvZDIB dib;
    EXPECT_TRUE(dib.SetBitmapInfo(d));
  }
}

TEST(OrvZDIBTest, DecodeRunLengthFourBits) {
  std::vector<uint8_t> source(40 + 16 * 4);
  BITMAPINFOHEADER* s = reinterpret_cast<BITMAPINFOHEADER*>(source.data());
  *s = BITMAPINFOHEADER{40, 8, 1, 1, 4, BI_RLE4, 0, 0, 0, 0, 0};
  // A run of 3 alternating 1 and 2, then an absolute run of 5 pixels from 3 bytes plus one pad
  // byte (4 bytes of pixel data), then the end of the bitmap.
  std::vector<uint8_t> data = {3, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1};
  std::vector<uint8_t> destination(40 + 16 * 4 + 4, 0xCC);
  BITMAPINFOHEADER* d = reinterpret_cast<BITMAPINFOHEADER*>(destination.data());
  ASSERT_TRUE(OrvZDIBDecodeRLE(s, d, data.data(), static_cast<int32_t>(data.size())));
  const uint8_t* row = destination.data() + 40 + 64;
  EXPECT_EQ(row[0], 0x12);
  EXPECT_EQ(row[1], 0x13);
  EXPECT_EQ(row[2], 0x45);
  EXPECT_EQ(row[3], 0x67);
  // Without the pad byte the stream is cut.
  std::vector<uint8_t> cut = {0, 5, 0x34, 0x56, 0x70};
  EXPECT_FALSE(OrvZDIBDecodeRLE(s, d, cut.data(), static_cast<int32_t>(cut.size())));
  // Top-down sources and other depths are refused.
  s->biHeight = -1;
  EXPECT_FALSE(OrvZDIBDecodeRLE(s, d, data.data(), static_cast<int32_t>(data.size())));
  s->biHeight = 1;
  s->biBitCount = 8;
  EXPECT_FALSE(OrvZDIBDecodeRLE(s, d, data.data(), static_cast<int32_t>(data.size())));
}

TEST(OrvZDIBTest, ColourModelNamesShareOneImplementation) {
  uint8_t line[8] = {0, 0, 255, 9, 255, 0, 0, 7};
  EXPECT_EQ(OrvZDIB::LineRGBToHSV(line, line, 2, 4), 0);
  EXPECT_EQ(line[0], 0);
  EXPECT_EQ(line[2], 255);
  EXPECT_EQ(line[3], 9);
  EXPECT_EQ(line[4], 170);
  EXPECT_EQ(OrvZDIB::LineHSVToRGB(line, line, 2, 4), 0);
  EXPECT_EQ(line[2], 255);
  EXPECT_EQ(line[4], 255);
  EXPECT_EQ(OrvZDIB::LineRGBToHSV(line, line, 1, 5), -10002);
  int32_t first = -1, second = -1;
  EXPECT_EQ(OrvZDIB::LookUpHSVSelection(12, 128, 128, &first, &second), second);
  EXPECT_EQ(OrvZDIB::LookUpHSVSelection(12, 128, 128, nullptr, nullptr), 0);
}
