// The pixel operators of the colour look-up set, and the masked two-line blend.
#include "OrvBasicLibs/OrvZ/OrvZBSColorTable.h"

#include "OrvBasicLibs/OrvZ/OrvZColorModel.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelLine.h"
#include "platform/CrtRand.h"
#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t Pixel(uint8_t c0, uint8_t c1, uint8_t c2, uint8_t a) {
  return c0 | (static_cast<uint32_t>(c1) << 8) | (static_cast<uint32_t>(c2) << 16) | (static_cast<uint32_t>(a) << 24);
}
uint8_t Byte(uint32_t p, int k) { return static_cast<uint8_t>(p >> (8 * k)); }

// A set with the operator and a scrambled table (shared by the three channels), a level table that
// halves and thresholds of 255.
void Prepare(OrvZBSColorTable& set, uint32_t mode) {
  ASSERT_TRUE(set.SetMode(mode));
  if (mode == OrvZBSColorTable::MODE_NO_TABLES) {  // the owner brings the tables: one, shared
    ASSERT_TRUE(set.m_Tables[0].Allocate(65536));
    set.m_Tables[1].Share(set.m_Tables[0]);
    set.m_Tables[2].Share(set.m_Tables[0]);
  }
  uint8_t* t = set.m_Tables[OrvZBSColorTable::TABLE_A].m_pData;
  for (int d = 0; d < 256; ++d)
    for (int s = 0; s < 256; ++s) t[d * 256 + s] = static_cast<uint8_t>((d * 7 + s * 13 + 5) & 0xFF);
  ASSERT_TRUE(set.m_Tables[OrvZBSColorTable::TABLE_LEVEL].Allocate(256));
  for (int v = 0; v < 256; ++v) set.m_Tables[OrvZBSColorTable::TABLE_LEVEL].m_pData[v] = static_cast<uint8_t>(v / 2);
  std::memset(set.m_Threshold, 255, 3);
}

std::vector<uint32_t> RandomLine(int n, uint32_t seed) {
  std::vector<uint32_t> line(n);
  for (uint32_t& p : line) {
    seed = seed * 1664525u + 1013904223u;
    p = seed;
  }
  return line;
}

TEST(OrvZBSColorTableTest, SetModePreparesSharedTablesAndWeights) {
  OrvZBSColorTable set;
  EXPECT_EQ(set.m_dwMode, OrvZBSColorTable::MODE_UNSET);
  EXPECT_EQ(set.m_Key1, 0xff0000u);
  EXPECT_EQ(set.m_Key3, 0x80808080u);
  ASSERT_TRUE(set.SetMode(0x1000 | 0x10000));
  EXPECT_EQ(set.m_Tables[0].m_lSize, 65536);
  EXPECT_TRUE(set.m_Tables[0].m_bOwner);
  EXPECT_EQ(set.m_Tables[1].m_pData, set.m_Tables[0].m_pData);
  EXPECT_FALSE(set.m_Tables[2].m_bOwner);
  EXPECT_EQ(set.m_AlphaWeights[255], OrvZBSColorTable::FULL_WEIGHT);
  EXPECT_EQ(set.m_AlphaWeights[1], 32897u);

  orvtest::FailingAllocator refuse(-1);
  OrvZBSColorTable other;
  EXPECT_FALSE(other.SetMode(0x2000));
  EXPECT_EQ(other.m_dwMode, OrvZBSColorTable::MODE_UNSET);
}

// A set in mode 4096 has no tables: the table operators refuse instead of reading through null.
TEST(OrvZBSColorTableTest, TableOperatorsWithoutTablesRefuse) {
  OrvZBSColorTable set;
  ASSERT_TRUE(set.SetMode(OrvZBSColorTable::MODE_NO_TABLES));
  uint32_t source = Pixel(1, 2, 3, 255), destination = Pixel(9, 9, 9, 9), out = 0;
  EXPECT_FALSE(set.ApplyLine(&source, &destination, 1, 0, 0));
  EXPECT_EQ(destination, Pixel(9, 9, 9, 9));
  set.ApplyPixel(&out, source, destination);
  EXPECT_EQ(out, destination);
}

TEST(OrvZBSColorTableTest, BlendAtNoAndFullWeight) {
  OrvZBSColorTable set;
  Prepare(set, 0x1000);
  const uint8_t* t = set.m_Tables[0].m_pData;
  std::vector<uint32_t> source, opaque(65536), clear(65536);
  for (int d = 0; d < 256; ++d)
    for (int s = 0; s < 256; ++s) {
      source.push_back(Pixel(static_cast<uint8_t>(s), static_cast<uint8_t>(255 - s), 0, 255));
      opaque[d * 256 + s] = clear[d * 256 + s] = Pixel(static_cast<uint8_t>(d), static_cast<uint8_t>(d), 0, 77);
    }
  std::vector<uint32_t> transparent = source;
  for (uint32_t& p : transparent) p &= 0xFFFFFF;
  ASSERT_TRUE(set.ApplyLine(transparent.data(), clear.data(), 65536, 0, 0));
  ASSERT_TRUE(set.ApplyLine(source.data(), opaque.data(), 65536, 0, 0));
  for (int d = 0; d < 256; ++d)
    for (int s = 0; s < 256; ++s) {
      const uint32_t full = opaque[d * 256 + s];
      ASSERT_EQ(Byte(full, 0), t[d * 256 + s]) << d << " " << s;
      ASSERT_EQ(Byte(full, 1), t[d * 256 + 255 - s]) << d << " " << s;
      ASSERT_EQ(Byte(full, 3), 77);
      ASSERT_EQ(clear[d * 256 + s], Pixel(static_cast<uint8_t>(d), static_cast<uint8_t>(d), 0, 77));
    }
}

TEST(OrvZBSColorTableTest, AlphaCompositing) {
  struct Case {
    uint32_t source, destination, expected;
  };
  const Case cases[] = {
      {Pixel(10, 20, 30, 0), Pixel(100, 150, 200, 255), Pixel(100, 150, 200, 255)},  // transparent over opaque
      {Pixel(10, 20, 30, 255), Pixel(100, 150, 200, 255), Pixel(10, 20, 30, 255)},   // opaque over opaque
      {Pixel(10, 20, 30, 128), Pixel(100, 150, 200, 0), Pixel(10, 20, 30, 128)},     // onto nothing
      {Pixel(10, 20, 30, 0), Pixel(100, 150, 200, 0), Pixel(100, 150, 200, 0)},      // b = 0: unchanged
      // a = 255, e = 128: b = 65025; (127 * 255 * 100 + 255 * 128 * 10) / 65025 = 54
      {Pixel(10, 0, 255, 128), Pixel(100, 0, 0, 255), Pixel(54, 0, 128, 255)},
  };
  for (uint32_t mode : {OrvZBSColorTable::MODE_ALPHA, OrvZBSColorTable::MODE_ALPHA2}) {
    OrvZBSColorTable set;
    ASSERT_TRUE(set.SetMode(mode));
    for (const Case& c : cases) {
      uint32_t line = c.destination, out = 0;
      ASSERT_TRUE(set.ApplyLineBlend(&c.source, &line, 1));
      EXPECT_EQ(line, c.expected) << std::hex << c.source << " " << c.destination;
      set.ApplyPixel(&out, c.source, c.destination);
      EXPECT_EQ(out, c.expected);
    }
  }
}

TEST(OrvZBSColorTableTest, FlagInversionBits) {
  struct Case {
    uint8_t level;
    uint8_t threshold;
    bool bits31;
    uint8_t flags;
    uint32_t expected;  // of the source (10, 20, 30, flags)
  };
  const Case cases[] = {
      {0, 255, false, 0xFF, Pixel(10, 20, 30, 0xFF)},  // nothing enabled: the source word unchanged
      {1, 255, false, 0x80, Pixel(245, 235, 225, 0x80)},       {0, 255, false, 0x80, Pixel(10, 20, 30, 0x80)},
      {0, 100, false, 0x40 | 0x10, Pixel(245, 20, 225, 0x50)}, {0, 255, false, 0x40, Pixel(10, 20, 30, 0x40)},
      {0, 255, true, 0x08 | 0x04, Pixel(245, 235, 30, 0x0C)},  {0, 255, true, 0x02, Pixel(10, 20, 225, 0x02)},
  };
  for (const Case& c : cases) {
    OrvZBSColorTable set;
    Prepare(set, 0x8000);
    set.m_Level = c.level;
    std::memset(set.m_Threshold, c.threshold, 3);
    set.m_bInvertFlagBits = c.bits31;
    const uint32_t source = Pixel(10, 20, 30, c.flags);
    uint32_t line = Pixel(1, 1, 1, 1);
    EXPECT_TRUE(set.ApplyLine(&source, &line, 1, 0, 0));
    EXPECT_EQ(line, c.expected) << int(c.level) << " " << int(c.flags);
  }
}

TEST(OrvZBSColorTableTest, MaskedBlend) {
  const uint32_t source = Pixel(200, 100, 0, 255), destination = Pixel(0, 100, 200, 0);
  EXPECT_EQ(OrvZBlendPixelMasked(source, destination, 0xFFFFFFFFu, 0), destination);
  // Full coverage on channel 0, half on channel 2, alpha too.
  const uint32_t coverage = Pixel(255, 255, 128, 255);
  EXPECT_EQ(OrvZBlendPixelMasked(source, destination, coverage, 0x10000FF), Pixel(200, 100, 200, 255));
  // g = 128: (127 * 200 + 128 * 0) / 255 = 99 (integer divisions).
  EXPECT_EQ(OrvZBlendPixelMasked(source, destination, coverage, 0xFF00FF), Pixel(200, 100, 99, 0));
  uint32_t line[2] = {destination, destination};
  const uint32_t sources[2] = {source, source}, coverages[2] = {coverage, 0};
  EXPECT_TRUE(OrvZBlendLineMasked(sources, line, coverages, 2, -1));
  EXPECT_EQ(line[0], OrvZBlendPixelMasked(source, destination, coverage, -1));
  EXPECT_EQ(line[1], destination);
  EXPECT_FALSE(OrvZBlendLineMasked(sources, line, coverages, 0, -1));
  EXPECT_FALSE(OrvZBlendLineMasked(nullptr, line, coverages, 2, -1));
}

// For every operator the single-pixel, line and (for the overlay operators) stretched forms at
// scale 1 give the same pixels. The single-pixel form's own rules are kept out of the comparison:
// the dithering operator writes the source itself (so the table is the identity there) and the
// copy skips invisible sources (so the sources are visible).
TEST(OrvZBSColorTableTest, PixelLineAndStretchedFormsAgree) {
  for (uint32_t op = 0x1000; op <= 0xA000; op += 0x1000) {
    OrvZBSColorTable set;
    Prepare(set, op);
    if (op == 0x5000)
      for (int s = 0; s < 256; ++s) set.m_Tables[0].m_pData[s] = static_cast<uint8_t>(s);
    set.m_Level = 60;
    const uint8_t thresholds[3] = {90, 255, 20};
    std::memcpy(set.m_Threshold, thresholds, 3);
    set.m_bKeyTest1 = set.m_bKeyTest2 = true;
    set.m_bInvertFlagBits = set.m_bInvertFlagBit1 = true;
    std::vector<uint32_t> source = RandomLine(500, op), destination = RandomLine(500, op + 1);
    if (op == 0x9000)
      for (uint32_t& p : source) p |= 0x01000000;
    std::vector<uint32_t> line = destination, stretched = destination, single(500);
    platform::CrtSrand(7);
    for (int k = 0; k < 500; ++k) set.ApplyPixel(&single[k], source[k], destination[k]);
    platform::CrtSrand(7);
    ASSERT_TRUE(set.ApplyLine(source.data(), line.data(), 500, 0, 0)) << std::hex << op;
    EXPECT_EQ(line, single) << std::hex << op;
    if (op >= 0x8000) {
      set.ApplyLineStretched(source.data(), stretched.data(), 500, 1, 1, 0, 0, 0);
      EXPECT_EQ(stretched, single) << std::hex << op;
    }
  }
}

TEST(OrvZBSColorTableTest, FlagInversionInsideAndOutsideTheRegion) {
  OrvZBSColorTable set;
  Prepare(set, 0x8000 | OrvZBSColorTable::MODE_REGION);
  set.m_Left = 12, set.m_Right = 14, set.m_Top = 5, set.m_Bottom = 6;
  set.m_Level = 1;
  const uint32_t source[5] = {Pixel(100, 50, 20, 0x80), Pixel(100, 50, 20, 0x80), Pixel(100, 50, 20, 0x80),
                              Pixel(100, 50, 20, 0), Pixel(100, 50, 20, 0x40)};
  const uint32_t start = Pixel(1, 2, 3, 4);
  uint32_t line[5] = {start, start, start, start, start};
  // Columns 10 .. 14: 12 and 13 inside.
  ASSERT_TRUE(set.ApplyLine(source, line, 5, 10, 5));
  EXPECT_EQ(line[0], Pixel(50, 25, 10, 4));  // level table, alpha kept
  EXPECT_EQ(line[1], Pixel(50, 25, 10, 4));
  EXPECT_EQ(line[2], Pixel(155, 205, 235, 0x80));  // inside, bit 7
  EXPECT_EQ(line[3], start);                       // inside, invisible
  EXPECT_EQ(line[4], Pixel(50, 25, 10, 4));
  // A row below the rectangle gets the level table throughout.
  uint32_t below[5] = {start, start, start, start, start};
  ASSERT_TRUE(set.ApplyLine(source, below, 5, 10, 6));
  for (uint32_t p : below) EXPECT_EQ(p, Pixel(50, 25, 10, 4));
  // Thresholds on, level set: bit 7 inverts all, else bits 6 .. 4 per channel.
  set.m_Threshold[1] = 10;
  uint32_t flags[2] = {start, start};
  const uint32_t flagged[2] = {Pixel(100, 50, 20, 0x40), Pixel(100, 50, 20, 0x10)};
  ASSERT_TRUE(set.ApplyLine(flagged, flags, 2, 12, 5));
  EXPECT_EQ(flags[0], Pixel(155, 50, 20, 0x40));
  EXPECT_EQ(flags[1], Pixel(100, 50, 235, 0x10));
  // Level 0 and no thresholds: the whole line gets the level table and the call answers false;
  // the stretched form agrees.
  set.m_Level = 0;
  set.m_Threshold[1] = 255;
  uint32_t whole[5] = {start, start, start, start, start};
  EXPECT_FALSE(set.ApplyLine(source, whole, 5, 10, 5));
  for (uint32_t p : whole) EXPECT_EQ(p, Pixel(50, 25, 10, 4));
  uint32_t stretched[5] = {start, start, start, start, start};
  EXPECT_EQ(set.ApplyLineStretched(source, stretched, 5, 1, 1, 0, 10, 5), 0);
  EXPECT_EQ(std::memcmp(whole, stretched, sizeof whole), 0);
}

// With the region active and the bit-1 flag clear the flag-and-copy operator has nothing to
// confine: every pixel takes the source word, in the line and the stretched form alike. With the
// flag set the line form keeps the level table outside and leaves invisible pixels inside.
TEST(OrvZBSColorTableTest, FlagCopyWithARegion) {
  OrvZBSColorTable set;
  Prepare(set, 0xA000 | OrvZBSColorTable::MODE_REGION);
  set.m_Left = 1, set.m_Right = 3, set.m_Top = 0, set.m_Bottom = 1;
  const uint32_t source[4] = {Pixel(10, 20, 30, 2), Pixel(10, 20, 30, 2), Pixel(10, 20, 30, 0), Pixel(10, 20, 30, 1)};
  const uint32_t start = Pixel(1, 2, 3, 4);
  uint32_t line[4] = {start, start, start, start}, stretched[4] = {start, start, start, start};
  ASSERT_TRUE(set.ApplyLine(source, line, 4, 0, 0));
  EXPECT_EQ(set.ApplyLineStretched(source, stretched, 4, 1, 1, 0, 0, 0), 0);
  EXPECT_EQ(std::memcmp(line, source, sizeof line), 0);
  EXPECT_EQ(std::memcmp(stretched, source, sizeof line), 0);

  set.m_bInvertFlagBit1 = true;
  uint32_t flagged[4] = {start, start, start, start};
  ASSERT_TRUE(set.ApplyLine(source, flagged, 4, 0, 0));
  EXPECT_EQ(flagged[0], Pixel(5, 10, 15, 4));
  EXPECT_EQ(flagged[1], Pixel(245, 235, 225, 2));
  EXPECT_EQ(flagged[2], start);
  EXPECT_EQ(flagged[3], Pixel(5, 10, 15, 4));
}

TEST(OrvZBSColorTableTest, StretchedLine) {
  OrvZBSColorTable set;
  Prepare(set, 0x9000);
  const uint32_t source[3] = {Pixel(1, 1, 1, 1), Pixel(2, 2, 2, 2), Pixel(3, 3, 3, 3)};
  uint32_t out[4] = {};
  // Twice enlarged from source pixel 1 on: 1, 1, 2, 2.
  EXPECT_EQ(set.ApplyLineStretched(source, out, 4, 1, 2, 2, 0, 0), 1);
  EXPECT_EQ(out[0], Pixel(2, 2, 2, 0));
  EXPECT_EQ(out[1], Pixel(2, 2, 2, 0));
  EXPECT_EQ(out[2], Pixel(3, 3, 3, 0));
  EXPECT_EQ(out[3], Pixel(3, 3, 3, 0));
  for (uint32_t mode : {0x1000u, 0x7000u, 0x9800u, OrvZBSColorTable::MODE_ALPHA}) {
    OrvZBSColorTable other;
    Prepare(other, mode);
    uint32_t untouched[3] = {7, 7, 7};
    EXPECT_EQ(other.ApplyLineStretched(source, untouched, 3, 1, 1, 0, 0, 0), 0) << std::hex << mode;
    EXPECT_EQ(untouched[0], 7u);
  }
  EXPECT_EQ(set.ApplyLineStretched(source, out, 3, 1, 0, 0, 0, 0), 0);
  EXPECT_FALSE(set.ApplyLine(nullptr, out, 3, 0, 0));
}

TEST(OrvZBSColorTableTest, OverlayModes) {
  struct Case {
    uint32_t mode;
    bool overlay;
  };
  const Case cases[] = {{0x8000, true},  {0x9000, true},  {0xA000, true},  {0xB000, false}, {0x7000, false},
                        {0x8800, false}, {0x18000, true}, {0xC000, false}, {4097, false}};
  for (const Case& c : cases) {
    OrvZBSColorTable set;
    set.m_dwMode = c.mode;
    EXPECT_EQ(set.IsOverlayMode(), c.overlay) << std::hex << c.mode;
  }
}

TEST(OrvZBSColorTableTest, KeyTests) {
  struct Case {
    bool test1, invert1, range2, test2, invert2;
    uint32_t source;
    uint32_t expected;  // 0: the blend of 0x1000
  };
  const uint32_t k1 = 0xff0000, k2 = 0x00ff00, k3 = 0x80808080;
  const Case cases[] = {
      {true, false, false, false, false, Pixel(200, 200, 200, 255), k1},
      {true, false, false, false, false, Pixel(200, 50, 200, 255), 0},
      {true, false, true, false, false, Pixel(200, 50, 200, 255), k3},
      {true, true, false, false, false, Pixel(50, 50, 101, 255), k1},
      {true, true, false, false, false, Pixel(100, 100, 100, 255), 0},
      {false, false, false, true, false, Pixel(30, 40, 40, 255), k2},
      {false, false, false, true, false, Pixel(30, 41, 40, 255), 0},
      {false, false, false, true, true, Pixel(39, 90, 90, 255), k2},
      {true, false, false, true, false, Pixel(200, 200, 200, 255), k1},
  };
  for (const Case& c : cases) {
    OrvZBSColorTable set;
    Prepare(set, 0x7000);
    std::memset(set.m_Threshold, 100, 3);
    set.m_Level = 40;
    const uint8_t low[3] = {150, 255, 255}, high[3] = {255, 0, 0};
    std::memcpy(set.m_KeyLow, low, 3);
    std::memcpy(set.m_KeyHigh, high, 3);
    set.m_bKeyTest1 = c.test1, set.m_bKeyInvert1 = c.invert1, set.m_bKeyRange2 = c.range2;
    set.m_bKeyTest2 = c.test2, set.m_bKeyInvert2 = c.invert2;
    uint32_t out = 0, blended = 0;
    set.ApplyPixel(&out, c.source, Pixel(5, 6, 7, 8));
    set.m_dwMode = 0x1000;
    set.ApplyPixel(&blended, c.source, Pixel(5, 6, 7, 8));
    EXPECT_EQ(out, c.expected != 0 ? c.expected : blended) << std::hex << c.source;
  }
}

TEST(OrvZBSColorTableTest, ThresholdInversionAndDithering) {
  OrvZBSColorTable set;
  Prepare(set, 0x6000);
  set.m_Level = 50;
  uint32_t out = 0;
  set.ApplyPixel(&out, Pixel(10, 20, 49, 0), Pixel(1, 2, 3, 4));
  EXPECT_EQ(out, Pixel(245, 235, 206, 4));
  set.ApplyPixel(&out, Pixel(10, 20, 50, 0), Pixel(1, 2, 3, 4));  // not all below: weight 0 keeps it
  EXPECT_EQ(out, Pixel(1, 2, 3, 4));

  Prepare(set, 0x5000);
  const uint8_t* t = set.m_Tables[0].m_pData;
  std::vector<uint32_t> source(200, Pixel(10, 20, 30, 255)), line(200, Pixel(1, 2, 3, 4));
  ASSERT_TRUE(set.ApplyLine(source.data(), line.data(), 200, 0, 0));
  for (uint32_t p : line) ASSERT_EQ(p, Pixel(t[10], t[20], t[30], 4));
  for (uint32_t& p : source) p &= 0xFFFFFF;
  std::vector<uint32_t> kept(200, Pixel(1, 2, 3, 4));
  ASSERT_TRUE(set.ApplyLine(source.data(), kept.data(), 200, 0, 0));
  for (uint32_t p : kept) ASSERT_EQ(p, Pixel(1, 2, 3, 4));
}

TEST(OrvZBSColorTableTest, Colourise) {
  OrvZBSColorTable set;
  ASSERT_TRUE(set.SetMode(0x801));
  set.m_dwColorizeEnable = 1;
  for (int i = 0; i < 256; ++i) {
    set.m_ColorizeSaturation[i] = 0xAB00;  // low byte 0: no saturation
    set.m_ColorizeValue[i] = static_cast<uint32_t>(i);
  }
  // An orange-red destination lies in the selection: it becomes grey at its value.
  const uint32_t red = Pixel(0, 100, 255, 9);
  uint32_t out = 0;
  set.ApplyPixel(&out, 0, red);
  EXPECT_EQ(out, Pixel(255, 255, 255, 9));
  // A green one does not.
  set.ApplyPixel(&out, 0, Pixel(0, 255, 0, 9));
  EXPECT_EQ(out, Pixel(0, 255, 0, 9));
  // At a smaller weight the grey is blended in part way.
  for (uint32_t& w : set.m_AlphaWeights) w /= 2;
  set.ApplyPixel(&out, 0, red);
  EXPECT_EQ(Byte(out, 2), 255);
  EXPECT_NEAR(Byte(out, 0), 128, 1);
  EXPECT_NEAR(Byte(out, 1), 178, 1);
  // Disabled: the pixel stays.
  set.m_dwColorizeEnable = 0;
  set.ApplyPixel(&out, 0, red);
  EXPECT_EQ(out, red);
}

}  // namespace
