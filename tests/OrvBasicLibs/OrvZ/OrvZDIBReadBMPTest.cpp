#include "OrvBasicLibs/OrvZ/OrvZDIB.h"

#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Le16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Le32(std::vector<uint8_t>& out, uint32_t v) {
  Le16(out, v & 0xFFFF);
  Le16(out, v >> 16);
}

// A bitmap file with an information header of `headerSize` bytes (40 or larger, the extra bytes
// zero), `masks` after the first 40 bytes when given, `palette` entries and `pixels`; the offset
// points right after the palette unless `offset` says otherwise.
struct BmpSpec {
  int32_t width = 3;
  int32_t height = 2;
  uint16_t bits = 24;
  uint32_t compression = BI_RGB;
  uint32_t colourUsed = 0;
  uint32_t headerSize = 40;
  std::vector<uint32_t> masks;
  std::vector<uint32_t> palette;
  std::vector<uint8_t> pixels;
  int64_t offset = -1;
};

std::vector<uint8_t> MakeBmp(const BmpSpec& s) {
  std::vector<uint8_t> header;
  Le32(header, s.headerSize);
  Le32(header, static_cast<uint32_t>(s.width));
  Le32(header, static_cast<uint32_t>(s.height));
  Le16(header, 1);
  Le16(header, s.bits);
  Le32(header, s.compression);
  Le32(header, 0);
  Le32(header, 2835);
  Le32(header, 2835);
  Le32(header, s.colourUsed);
  Le32(header, 0);
  for (uint32_t m : s.masks) Le32(header, m);
  while (header.size() < s.headerSize) header.push_back(0);
  std::vector<uint8_t> table;
  for (uint32_t c : s.palette) Le32(table, c);
  const uint32_t offset =
      s.offset >= 0 ? static_cast<uint32_t>(s.offset) : static_cast<uint32_t>(14 + header.size() + table.size());
  std::vector<uint8_t> file = {'B', 'M'};
  Le32(file, 0);
  Le32(file, 0);
  Le32(file, offset);
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), table.begin(), table.end());
  file.resize(std::max<size_t>(file.size(), offset));
  file.insert(file.end(), s.pixels.begin(), s.pixels.end());
  return file;
}

int32_t Read(OrvZDIB* dib, const std::vector<uint8_t>& file) {
  // A copy of its own, exactly as long as the file, so that any over-read is seen by ASan.
  std::vector<uint8_t> bytes(file);
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  return OrvZDIB::ReadBMP(dib, &storage);
}

uint32_t Colour(uint32_t b, uint32_t g, uint32_t r, uint32_t a = 0) { return b | g << 8 | r << 16 | a << 24; }

// Refuses the second allocation and counts the blocks it handed out that are still held.
class SecondRefused : public platform::Allocator {
 public:
  SecondRefused() : m_previous(platform::SetAllocator(this)) {}
  ~SecondRefused() override { platform::SetAllocator(m_previous); }
  void* Allocate(size_t bytes) override {
    if (++m_calls == 2) return nullptr;
    ++m_live;
    return std::malloc(bytes == 0 ? 1 : bytes);
  }
  void Free(void* block) override {
    if (block == nullptr) return;
    --m_live;
    std::free(block);
  }
  int m_calls = 0;
  int m_live = 0;

 private:
  platform::Allocator* m_previous;
};

}  // namespace

TEST(OrvZDIBReadBMPTest, PackedAndPaddedRows) {
  BmpSpec s;
  for (int i = 0; i < 18; ++i) s.pixels.push_back(static_cast<uint8_t>(i));
  OrvZDIB dib;
  ASSERT_EQ(Read(&dib, MakeBmp(s)), 0);
  EXPECT_EQ(dib.GetStride(), 9);
  EXPECT_EQ(dib.GetPixelColour(0, 1), Colour(0, 1, 2));  // bottom-up: first stored row is the last
  EXPECT_EQ(dib.GetPixelColour(2, 0), Colour(15, 16, 17));

  s.pixels.assign(24, 0);
  s.pixels[12] = 200;
  ASSERT_EQ(Read(&dib, MakeBmp(s)), 0);
  EXPECT_EQ(dib.GetStride(), 12);
  EXPECT_EQ(dib.GetPixelColour(0, 0), Colour(200, 0, 0));

  s.pixels.assign(30, 0);  // more than padded: padded
  ASSERT_EQ(Read(&dib, MakeBmp(s)), 0);
  EXPECT_EQ(dib.GetStride(), 12);

  s.pixels.assign(20, 0);  // between packed and padded: too short
  EXPECT_EQ(Read(&dib, MakeBmp(s)), -10005);
  s.pixels.assign(17, 0);
  EXPECT_EQ(Read(&dib, MakeBmp(s)), -10005);
}

TEST(OrvZDIBReadBMPTest, SignatureAndShortFiles) {
  OrvZDIB dib;
  BmpSpec s;
  s.pixels.assign(24, 0);
  std::vector<uint8_t> file = MakeBmp(s);
  file[1] = 'A';
  EXPECT_EQ(Read(&dib, file), -10005);
  EXPECT_EQ(Read(&dib, {'B', 'M'}), -10005);
  file = MakeBmp(s);
  file.resize(30);  // the header is cut
  EXPECT_EQ(Read(&dib, file), -10005);
  EXPECT_EQ(Read(&dib, {}), -10005);
}

TEST(OrvZDIBReadBMPTest, PaletteCounts) {
  OrvZDIB dib;
  BmpSpec s;
  s.width = 4;
  s.height = 1;
  s.bits = 8;
  for (uint32_t i = 0; i < 256; ++i) s.palette.push_back(Colour(i, 255 - i, 7));
  s.pixels = {0, 1, 254, 255};
  ASSERT_EQ(Read(&dib, MakeBmp(s)), 0);
  EXPECT_EQ(dib.GetColourCount(), 256);
  EXPECT_EQ(dib.GetPixelColour(3, 0), Colour(255, 0, 7));

  s.colourUsed = 300;
  EXPECT_EQ(Read(&dib, MakeBmp(s)), -10005);

  // A palette count that claims more entries than the file holds.
  s.colourUsed = 0;
  s.palette.resize(2);
  s.pixels.clear();
  EXPECT_EQ(Read(&dib, MakeBmp(s)), -10005);

  // Fewer entries: indexes beyond the count read as 0.
  s.colourUsed = 2;
  s.pixels = {0, 1, 2, 255};
  ASSERT_EQ(Read(&dib, MakeBmp(s)), 0);
  EXPECT_EQ(dib.GetColourCount(), 2);
  EXPECT_EQ(dib.GetPixelColour(1, 0), Colour(1, 254, 7));
  EXPECT_EQ(dib.GetPixelColour(2, 0), 0u);

  s.colourUsed = 0xFFFFFF;  // counts as 0: the full palette, which the file lacks
  EXPECT_EQ(Read(&dib, MakeBmp(s)), -10005);
}

TEST(OrvZDIBReadBMPTest, HeaderSizes) {
  OrvZDIB dib;
  for (uint32_t size : {40u, 52u, 56u, 108u, 124u}) {
    SCOPED_TRACE(size);
    BmpSpec s;
    s.width = 1;
    s.height = -1;
    s.bits = 32;
    s.compression = BI_BITFIELDS;
    s.headerSize = size;
    s.masks = {0x0000FF00, 0x00FF0000, 0xFF000000};  // red, green, blue in the upper bytes
    s.pixels = {4, 3, 2, 1};                         // bytes 0x01020304 as a value: B 1, G 2, R 3, A 4
    ASSERT_EQ(Read(&dib, MakeBmp(s)), 0);
    EXPECT_EQ(dib.GetPixelColour(0, 0), Colour(1, 2, 3, 4));
  }
  for (uint32_t size : {0u, 16u, 41u, 64u, 200u}) {
    BmpSpec s;
    s.headerSize = size < 40 ? 40 : size;
    s.pixels.assign(24, 0);
    std::vector<uint8_t> file = MakeBmp(s);
    file[14] = static_cast<uint8_t>(size);
    EXPECT_EQ(Read(&dib, file), -10005) << size;
  }
}

TEST(OrvZDIBReadBMPTest, CoreHeader) {
  std::vector<uint8_t> file = {'B', 'M'};
  Le32(file, 0);
  Le32(file, 0);
  Le32(file, 14 + 12 + 6);
  Le32(file, 12);
  Le16(file, 2);
  Le16(file, 1);
  Le16(file, 1);
  Le16(file, 1);
  file.insert(file.end(), {10, 20, 30, 40, 50, 60});  // two 3-byte entries
  file.insert(file.end(), {0x40, 0, 0, 0});           // pixels 0, 1
  OrvZDIB dib;
  ASSERT_EQ(Read(&dib, file), 0);
  EXPECT_EQ(dib.GetPixelColour(0, 0), Colour(10, 20, 30));
  EXPECT_EQ(dib.GetPixelColour(1, 0), Colour(40, 50, 60));
}

TEST(OrvZDIBReadBMPTest, SixteenBitFieldsOfTheFile) {
  BmpSpec s;
  s.width = 2;
  s.height = 1;
  s.bits = 16;
  s.compression = BI_BITFIELDS;
  s.masks = {0x7C00, 0x03E0, 0x001F};   // 555
  s.pixels = {0x00, 0x7C, 0xFF, 0x03};  // pure red; green full and some blue
  OrvZDIB dib;
  ASSERT_EQ(Read(&dib, MakeBmp(s)), 0);
  EXPECT_EQ(dib.GetPixelColour(0, 0), Colour(0, 0, 248));
  EXPECT_EQ(dib.GetPixelColour(1, 0), Colour(248, 248, 0, 0));
}

TEST(OrvZDIBReadBMPTest, RunLengthFiles) {
  BmpSpec s;
  s.width = 4;
  s.height = 2;
  s.bits = 8;
  s.compression = BI_RLE8;
  s.colourUsed = 3;
  s.palette = {Colour(1, 1, 1), Colour(2, 2, 2), Colour(3, 3, 3)};
  s.pixels = {4, 1, 0, 0, 0, 3, 2, 2, 0, 0, 0, 1};
  OrvZDIB dib;
  ASSERT_EQ(Read(&dib, MakeBmp(s)), 0);
  EXPECT_EQ(dib.GetPixelColour(0, 1), Colour(2, 2, 2));  // the first row in the file is the bottom
  EXPECT_EQ(dib.GetPixelColour(0, 0), Colour(3, 3, 3));
  EXPECT_EQ(dib.GetPixelColour(3, 0), Colour(1, 1, 1));  // never written: index 0
  EXPECT_EQ(dib.GetHeader()->biCompression, BI_RGB);

  BmpSpec cut = s;
  cut.pixels = {4, 1, 0};  // a run cut by the end of the file
  EXPECT_EQ(Read(&dib, MakeBmp(cut)), -10002);
  BmpSpec topDown = s;
  topDown.height = -2;
  EXPECT_EQ(Read(&dib, MakeBmp(topDown)), -10002);
  BmpSpec wrongDepth = s;
  wrongDepth.bits = 24;
  wrongDepth.palette.clear();
  wrongDepth.colourUsed = 0;
  EXPECT_EQ(Read(&dib, MakeBmp(wrongDepth)), -10005);
}

TEST(OrvZDIBReadBMPTest, HostileSizesAndOffsets) {
  OrvZDIB dib;
  BmpSpec huge;
  huge.width = 0x7FFFFFFF;
  huge.height = 0x7FFFFFFF;
  huge.pixels.assign(24, 0);
  EXPECT_EQ(Read(&dib, MakeBmp(huge)), -10005);
  huge.width = 1 << 20;
  huge.height = -(1 << 20);
  EXPECT_EQ(Read(&dib, MakeBmp(huge)), -10005);
  huge.height = static_cast<int32_t>(0x80000000u);
  EXPECT_EQ(Read(&dib, MakeBmp(huge)), -10005);
  BmpSpec farOffset;
  farOffset.pixels.assign(24, 0);
  std::vector<uint8_t> file = MakeBmp(farOffset);
  file[10] = 0xFF;
  file[11] = 0xFF;
  file[12] = 0xFF;
  file[13] = 0x7F;
  EXPECT_EQ(Read(&dib, file), -10005);
  BmpSpec hugeRle;
  hugeRle.bits = 8;
  hugeRle.compression = BI_RLE8;
  hugeRle.width = 0x7FFFFFFF;
  hugeRle.height = 0x7FFFFF;
  hugeRle.colourUsed = 1;
  hugeRle.palette = {0};
  hugeRle.pixels = {0, 1};
  const int32_t status = Read(&dib, MakeBmp(hugeRle));
  EXPECT_TRUE(status == -10316 || status == -10005) << status;
  BmpSpec masksCut;
  masksCut.bits = 32;
  masksCut.compression = BI_BITFIELDS;
  std::vector<uint8_t> cutFile = MakeBmp(masksCut);
  cutFile.resize(14 + 40 + 4);
  EXPECT_EQ(Read(&dib, cutFile), -10005);
}

TEST(OrvZDIBReadBMPTest, NoMemoryReleasesTheBuffer) {
  BmpSpec s;
  s.pixels.assign(24, 0);
  std::vector<uint8_t> file = MakeBmp(s);
  OrvZDIB dib;
  {
    orvtest::FailingAllocator fail(1);  // the file buffer
    EXPECT_EQ(Read(&dib, file), -10316);
  }
  {
    // The file buffer granted, the bitmap refused: the buffer is given back.
    SecondRefused allocator;
    EXPECT_EQ(Read(&dib, file), -10316);
    EXPECT_EQ(allocator.m_live, 0);
  }
}

TEST(OrvZDIBReadBMPTest, FillChannels) {
  OrvZDIB dib;
  ASSERT_TRUE(dib.Create(3, 3, 32 | ORVZ_DIB_NO_MASKS));
  std::memset(dib.GetBits(), 0, dib.GetImageSize());
  EXPECT_EQ(OrvZDIB::FillChannels(&dib, OrvZRect(1, 1, 9, 9), Colour(10, 20, 30, 40), 0x00FF0000), 0);
  EXPECT_EQ(dib.GetPixelColour(1, 1), Colour(0, 0, 30));
  EXPECT_EQ(dib.GetPixelColour(2, 2), Colour(0, 0, 30));
  EXPECT_EQ(dib.GetPixelColour(0, 0), 0u);
  EXPECT_EQ(OrvZDIB::FillChannels(&dib, OrvZRect(0, 0, 1, 1), Colour(10, 20, 30, 40), 0xFFFFFFFF), 0);
  EXPECT_EQ(dib.GetPixelColour(0, 0), Colour(10, 20, 30, 40));
  EXPECT_EQ(OrvZDIB::FillChannels(&dib, OrvZRect(5, 5, 9, 9), 0, 0xFF), 0);  // nothing inside

  OrvZDIB rgb;
  ASSERT_TRUE(rgb.Create(2, -2, 24));
  std::memset(rgb.GetBits(), 0, rgb.GetImageSize());
  EXPECT_EQ(OrvZDIB::FillChannels(&rgb, OrvZRect(0, 0, 2, 2), Colour(1, 2, 3, 4), 0xFF000000), 0);
  EXPECT_EQ(rgb.GetPixelColour(1, 1), 0u);
  EXPECT_EQ(OrvZDIB::FillChannels(&rgb, OrvZRect(0, 1, 2, 2), Colour(1, 2, 3, 4), 0xFFFF), 0);
  EXPECT_EQ(rgb.GetPixelColour(1, 1), Colour(1, 2, 0));
  EXPECT_EQ(rgb.GetPixelColour(1, 0), 0u);

  OrvZDIB palette;
  ASSERT_TRUE(palette.Create(2, 2, 8));
  EXPECT_EQ(OrvZDIB::FillChannels(&palette, OrvZRect(0, 0, 2, 2), 0, 0xFF), -10002);
  OrvZDIB empty;
  EXPECT_EQ(OrvZDIB::FillChannels(&empty, OrvZRect(0, 0, 2, 2), 0, 0xFF), -10001);
  EXPECT_EQ(OrvZDIB::FillChannels(&empty, OrvZRect(0, 0, 2, 2), 0, 0), 0);
}

TEST(OrvZDIBReadBMPTest, WideDepthsOfTheSystem) {
  OrvZDIB dib;
  BmpSpec s;
  s.width = 1;
  s.height = 1;
  s.bits = 64;  // rows of 8 w bytes
  s.pixels = {0x10, 0, 0x20, 0, 0x30, 0, 0x40, 0};
  ASSERT_EQ(Read(&dib, MakeBmp(s)), 0);
  EXPECT_EQ(dib.GetPixelColour(0, 0), Colour(1, 2, 3, 4));
  s.bits = 48;
  s.pixels = {0x10, 0, 0x20, 0, 0xFF, 0xFF, 0, 0};
  ASSERT_EQ(Read(&dib, MakeBmp(s)), 0);
  EXPECT_EQ(dib.GetPixelColour(0, 0), Colour(1, 2, 255));
  s.bits = 12;
  EXPECT_EQ(Read(&dib, MakeBmp(s)), -10005);
}
