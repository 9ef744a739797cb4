#include "OrvBasicLibs/OrvZ/OrvZHSVAdjustTable.h"

#include "OrvBasicLibs/OrvZ/OrvZColorModel.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

uint32_t Pixel(int b, int g, int r, int fourth) {
  return static_cast<uint32_t>(b) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(r) << 16 |
         static_cast<uint32_t>(fourth) << 24;
}

void ToHsv(uint32_t pixel, uint8_t hsv[4]) { OrvZRGBToHSV8Line(reinterpret_cast<const uint8_t*>(&pixel), hsv, 1, 4); }

uint32_t FromHsv(int h, int s, int v, int fourth) {
  const uint8_t hsv[4] = {static_cast<uint8_t>(h), static_cast<uint8_t>(s), static_cast<uint8_t>(v),
                          static_cast<uint8_t>(fourth)};
  uint32_t pixel = 0;
  OrvZHSVToRGB8Line(hsv, reinterpret_cast<uint8_t*>(&pixel), 1, 4);
  return pixel;
}

int16_t ReadText(OrvZHSVAdjustTable& table, const std::string& text, uint16_t strength) {
  std::string copy = text;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fmemopen(copy.data(), copy.size(), "r"), &std::fclose);
  EXPECT_NE(file, nullptr);
  return table.ReadTable(file.get(), strength);
}

TEST(OrvZHSVAdjustCellTest, NewCellIsIdentityWithNeutralParameters) {
  OrvZHSVAdjustCell cell;
  EXPECT_TRUE(cell.IsIdentity());
  EXPECT_EQ(cell.Curve(), nullptr);
  EXPECT_EQ(cell.Gamma(), 1.0);
  EXPECT_EQ(cell.Contrast(), 1.0);
  EXPECT_EQ(cell.Pivot(), 127);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(cell.Map(static_cast<uint8_t>(i)), i);
}

TEST(OrvZHSVAdjustCellTest, ContrastPullsLevelsTowardThePivot) {
  OrvZHSVAdjustCell cell;
  ASSERT_TRUE(cell.Set(1.0, 2.0, 127));
  ASSERT_FALSE(cell.IsIdentity());
  EXPECT_EQ(cell.Map(0), 0);
  EXPECT_EQ(cell.Map(127), 127);
  EXPECT_EQ(cell.Map(255), 255);
  EXPECT_EQ(cell.Map(64), 95);  // 127 - 127 * (63/127)^2 = 95.75
  // Above the pivot: 127 + 128 * (64/128)^2 = 159.
  EXPECT_EQ(cell.Map(191), 159);
}

TEST(OrvZHSVAdjustCellTest, GammaAndBothRules) {
  OrvZHSVAdjustCell gamma;
  ASSERT_TRUE(gamma.Set(2.0, 1.0, 127));
  EXPECT_EQ(gamma.Map(128), 64);  // 255 * (128/255)^2 = 64.25
  EXPECT_EQ(gamma.Map(255), 255);

  // Both: gamma over the untruncated pivot curve, 255 * (95.75/255)^2 = 35.95.
  OrvZHSVAdjustCell both;
  ASSERT_TRUE(both.Set(2.0, 2.0, 127));
  EXPECT_EQ(both.Map(64), 35);
  EXPECT_EQ(both.Map(127), 63);  // 255 * (127/255)^2 = 63.25
}

TEST(OrvZHSVAdjustCellTest, NeutralExponentsFreeTheCurveWhateverThePivot) {
  OrvZHSVAdjustCell cell;
  ASSERT_TRUE(cell.Set(1.0, 1.5, 40));
  ASSERT_NE(cell.Curve(), nullptr);
  ASSERT_TRUE(cell.Set(1.0 + 1e-12, 1.0, 40));
  EXPECT_EQ(cell.Curve(), nullptr);
  EXPECT_TRUE(cell.IsIdentity());
  EXPECT_EQ(cell.Pivot(), 40);
}

TEST(OrvZHSVAdjustCellTest, CurveThatComesOutAsIdentityIsFreed) {
  // A gamma just below 1 raises every level by less than a step, and the levels are truncated.
  OrvZHSVAdjustCell cell;
  ASSERT_TRUE(cell.Set(1.0 - 1e-9, 1.0, 127));
  EXPECT_EQ(cell.Curve(), nullptr);
  EXPECT_TRUE(cell.IsIdentity());
}

TEST(OrvZHSVAdjustCellTest, NonsenseExponentsStayInsideTheByte) {
  const double values[] = {-2.0, 0.0, 1e300, std::nan("")};
  for (double v : values) {
    OrvZHSVAdjustCell cell;
    cell.Set(v, 1.0, 127);
    cell.Set(1.5, v, 0);
    cell.Set(1.5, v, 255);
    EXPECT_EQ(cell.Map(0), 0) << v;
    EXPECT_EQ(cell.Map(255), 255) << v;
  }
}

TEST(OrvZHSVAdjustCellTest, ShortMemoryLeavesTheIdentity) {
  OrvZHSVAdjustCell cell;
  {
    orvtest::FailingAllocator refuse(-1);
    EXPECT_FALSE(cell.Set(2.0, 1.0, 127));
  }
  EXPECT_TRUE(cell.IsIdentity());
  EXPECT_EQ(cell.Map(128), 128);
}

TEST(OrvZHSVAdjustTableTest, RowsInterpolateAlongTheRowAndFollowTheStrength) {
  OrvZHSVAdjustTable table;
  ASSERT_EQ(table.SetSaturationRows(3, 4, 1.0, 2.5, 1.0, 1.0, 0, 100, 255), 0);
  EXPECT_FALSE(table.IsSaturationIdentity());
  EXPECT_TRUE(table.IsHueIdentity());
  EXPECT_TRUE(table.IsValueIdentity());
  // Column 6: (9 * 1 + 6 * 2.5) / 15 = 1.6; pivot 7 * 100 / 15 = 46, but the smaller pivot wins
  // against a new cell's 127 only when below it.
  const OrvZHSVAdjustCell& cell = table.Cell(OrvZHSVAdjustTable::SATURATION_GRID + 4 * 16 + 6);
  EXPECT_NEAR(cell.Gamma(), 1.6, 1e-12);
  EXPECT_EQ(table.Cell(OrvZHSVAdjustTable::SATURATION_GRID + 3 * 16 + 7).Pivot(), 46);
  EXPECT_EQ(table.Cell(OrvZHSVAdjustTable::SATURATION_GRID + 3 * 16 + 15).Pivot(), 100);
  EXPECT_TRUE(table.Cell(OrvZHSVAdjustTable::SATURATION_GRID + 2 * 16 + 6).IsIdentity());
  EXPECT_TRUE(table.Cell(OrvZHSVAdjustTable::SATURATION_GRID + 5 * 16 + 6).IsIdentity());

  struct Case {
    uint16_t strength;
    double gamma;
  };
  const Case cases[] = {{255, 4.0}, {128, std::pow(4.0, 128.0 / 255.0)}, {0, 1.0}};
  for (const Case& c : cases) {
    OrvZHSVAdjustTable t;
    t.SetValueRows(0, 31, 4.0, 4.0, 1.0, 1.0, 127, 127, c.strength);
    EXPECT_NEAR(t.Cell(OrvZHSVAdjustTable::VALUE_GRID + 9 * 16 + 3).Gamma(), c.gamma, 1e-12) << c.strength;
    EXPECT_EQ(t.IsValueIdentity(), c.strength == 0);
  }
  EXPECT_NEAR(std::pow(4.0, 128.0 / 255.0), 2.0, 0.01);
}

TEST(OrvZHSVAdjustTableTest, MergingKeepsTheStrongestAdjustmentInEachDirection) {
  OrvZHSVAdjustTable table;
  const OrvZHSVAdjustCell& cell = table.Cell(OrvZHSVAdjustTable::HUE_GRID + 2 * 16 + 5);
  table.SetHueRows(2, 2, 3.0, 3.0, 0.5, 0.5, 90, 90, 255);
  table.SetHueRows(2, 2, 2.0, 2.0, 0.8, 0.8, 120, 120, 255);
  EXPECT_EQ(cell.Gamma(), 3.0);
  EXPECT_EQ(cell.Contrast(), 0.5);
  EXPECT_EQ(cell.Pivot(), 90);
  // Across 1 the newer value wins.
  table.SetHueRows(2, 2, 0.7, 0.7, 1.5, 1.5, 60, 60, 255);
  EXPECT_EQ(cell.Gamma(), 0.7);
  EXPECT_EQ(cell.Contrast(), 1.5);
  EXPECT_EQ(cell.Pivot(), 60);
  // Nothing sets a grid's identity flag again.
  table.SetHueRows(2, 2, 1.0, 1.0, 1.0, 1.0, 60, 60, 255);
  EXPECT_FALSE(table.IsHueIdentity());
}

TEST(OrvZHSVAdjustTableTest, RowsOutsideTheGridAreDropped) {
  OrvZHSVAdjustTable table;
  EXPECT_EQ(table.SetHueRows(-5, 1000, 2.0, 2.0, 1.0, 1.0, 127, 127, 255), 0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(table.Cell(i).Gamma(), 2.0) << i;
  EXPECT_TRUE(table.Cell(OrvZHSVAdjustTable::SATURATION_GRID).IsIdentity());
  EXPECT_EQ(table.SetValueRows(32, 40, 2.0, 2.0, 1.0, 1.0, 127, 127, 255), 0);
  EXPECT_TRUE(table.IsValueIdentity());
  // Huge pivots cannot overflow the interpolation.
  EXPECT_EQ(table.SetValueRows(0, 0, 2.0, 2.0, 1.0, 1.0, 2147483647, 2147483647, 255), 0);
}

TEST(OrvZHSVAdjustTableTest, UniformValueGridRemapsTheValue) {
  OrvZHSVAdjustTable table;
  table.SetValueRows(0, 31, 2.0, 2.0, 1.0, 1.0, 127, 127, 255);
  // Pure red at 200: the value becomes 255 * (200/255)^2 = 156.86; the fourth byte stays.
  uint32_t line[2] = {Pixel(0, 0, 200, 0x5A), Pixel(0, 0, 0, 0x11)};
  table.ApplyLine(line, 2, nullptr);
  EXPECT_EQ(line[0], Pixel(0, 0, 156, 0x5A));
  EXPECT_EQ(line[1], Pixel(0, 0, 0, 0x11));

  // With a mask (every fourth byte) only the marked pixels change; the result is the same.
  uint32_t masked[2] = {Pixel(0, 0, 200, 0x5A), Pixel(0, 0, 200, 0x5A)};
  const uint8_t mask[8] = {0, 9, 9, 9, 1, 0, 0, 0};
  table.ApplyLine(masked, 2, mask);
  EXPECT_EQ(masked[0], Pixel(0, 0, 200, 0x5A));
  EXPECT_EQ(masked[1], Pixel(0, 0, 156, 0x5A));
}

TEST(OrvZHSVAdjustTableTest, HueGridTakesTheGeneralPath) {
  OrvZHSVAdjustTable table;
  // Hue raised to gamma 0.5 everywhere: 255 * (h/255)^0.5.
  table.SetHueRows(0, 15, 0.5, 0.5, 1.0, 1.0, 127, 127, 255);
  uint8_t hsv[4];
  const uint32_t source = FromHsv(60, 255, 255, 7);
  ToHsv(source, hsv);
  const int expected = static_cast<int>(255.0 * std::sqrt(hsv[0] / 255.0));
  uint32_t line[1] = {source};
  const uint8_t mask[4] = {0, 0, 0, 0};
  table.ApplyLine(line, 1, mask);
  EXPECT_EQ(line[0], source);
  table.ApplyLine(line, 1, nullptr);
  EXPECT_EQ(line[0], FromHsv(expected, hsv[1], hsv[2], 7));
  EXPECT_NE(line[0], source);
}

TEST(OrvZHSVAdjustTableTest, HueCell31BlendsWithHueCell0) {
  OrvZHSVAdjustTable table;
  table.SetSaturationRows(31, 31, 4.0, 4.0, 1.0, 1.0, 127, 127, 255);
  const OrvZHSVAdjustCell& cell31 = table.Cell(OrvZHSVAdjustTable::SATURATION_GRID + 31 * 16);
  for (int hue = 244; hue <= 255; ++hue) {
    uint8_t hsv[4];
    const uint32_t source = FromHsv(hue, 200, 220, 0);
    ToHsv(source, hsv);
    uint32_t line[1] = {source};
    table.ApplyLine(line, 1, nullptr);
    uint32_t expected = source;
    if (hsv[0] >= 248) {
      // Between cell 31 and cell 0 (identity): weights 255 - fa and fa.
      const int fa = (hsv[0] & 7) * 32;
      const int s = ((255 - fa) * cell31.Map(hsv[1]) + fa * hsv[1]) * 255 / 65025;
      expected = FromHsv(hsv[0], s, hsv[2], 0);
    } else {
      const int fa = (hsv[0] & 7) * 32;  // between cell 30 (identity) and 31
      const int s = ((255 - fa) * hsv[1] + fa * cell31.Map(hsv[1])) * 255 / 65025;
      expected = FromHsv(hsv[0], s, hsv[2], 0);
    }
    EXPECT_EQ(line[0], expected) << "hue " << int(hsv[0]);
  }
  // Hues of cell 0 blend with cell 1 only: untouched.
  const uint32_t red = FromHsv(2, 200, 220, 0);
  uint32_t line[1] = {red};
  table.ApplyLine(line, 1, nullptr);
  uint8_t before[4], after[4];
  ToHsv(red, before);
  ToHsv(line[0], after);
  EXPECT_EQ(after[1], before[1]);
}

TEST(OrvZHSVAdjustTableTest, IdentityTableLeavesLinesAlone) {
  OrvZHSVAdjustTable table;
  uint32_t line[3] = {Pixel(1, 2, 3, 4), Pixel(250, 3, 90, 0), Pixel(17, 17, 17, 255)};
  const uint32_t copy[3] = {line[0], line[1], line[2]};
  table.ApplyLine(line, 3, nullptr);
  EXPECT_EQ(std::memcmp(line, copy, sizeof line), 0);
}

TEST(OrvZHSVAdjustTableTest, TableTextSectionsCommentsAndMalformedRows) {
  const std::string text =
      "; comment line\n"
      "\n"
      "ignored outside a section\n"
      "[stbl] any trailing text\n"
      "0 1 2.0 2.0 1.0 1.0 127 127\n"
      "5 5 2.0 1.0\n"  // four fields: malformed, the rest still applied
      "; comment inside\n"
      "[END]\n"
      "7 7 3.0 3.0 1.0 1.0 127 127\n"  // outside any section: ignored
      "[VTBL]\n"
      "[HTBL]\n"                        // a header inside an open section is a malformed row
      "2 3 1.0 1.0 0.5 0.5 100 100\n";  // no [END]: runs to the end of the file
  OrvZHSVAdjustTable table;
  EXPECT_EQ(ReadText(table, text, 255), ORVZ_HSVTABLE_BAD_ROW);
  EXPECT_EQ(static_cast<uint16_t>(ORVZ_HSVTABLE_BAD_ROW), 0xD8EB);
  EXPECT_EQ(table.Cell(OrvZHSVAdjustTable::SATURATION_GRID + 1 * 16 + 8).Gamma(), 2.0);
  EXPECT_TRUE(table.Cell(OrvZHSVAdjustTable::SATURATION_GRID + 5 * 16).IsIdentity());
  EXPECT_TRUE(table.Cell(OrvZHSVAdjustTable::SATURATION_GRID + 7 * 16).IsIdentity());
  EXPECT_EQ(table.Cell(OrvZHSVAdjustTable::VALUE_GRID + 3 * 16 + 4).Contrast(), 0.5);
  EXPECT_EQ(table.Cell(OrvZHSVAdjustTable::VALUE_GRID + 3 * 16 + 4).Pivot(), 100);
  EXPECT_TRUE(table.IsHueIdentity());
}

TEST(OrvZHSVAdjustTableTest, CrLfAndLfFilesReadAlike) {
  const std::string lf = "[VTBL]\n0 31 1.0 3.0 2.0 0.5 10 200\n[END]\n[HTBL]\n4 9 0.5 0.5 1.0 1.0 127 127\n";
  std::string crlf;
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  orvtest::ScratchFolder folder;
  orvtest::ScratchFolder::Put(folder.PathOf("lf.txt"), lf);
  orvtest::ScratchFolder::Put(folder.PathOf("crlf.txt"), crlf);
  OrvZHSVAdjustTable a, b;
  ASSERT_EQ(a.ReadTableFile(folder.PathOf("lf.txt").c_str(), 200), 0);
  ASSERT_EQ(b.ReadTableFile(folder.PathOf("crlf.txt").c_str(), 200), 0);
  for (int i = 0; i < OrvZHSVAdjustTable::CELL_COUNT; ++i) {
    EXPECT_EQ(a.Cell(i).Gamma(), b.Cell(i).Gamma()) << i;
    EXPECT_EQ(a.Cell(i).Contrast(), b.Cell(i).Contrast()) << i;
    EXPECT_EQ(a.Cell(i).Pivot(), b.Cell(i).Pivot()) << i;
  }
  EXPECT_FALSE(a.IsValueIdentity());
  EXPECT_FALSE(a.IsHueIdentity());
}

TEST(OrvZHSVAdjustTableTest, NumbersKeepTheirPointUnderACommaLocale) {
  orvtest::CommaLocaleScope comma;
  ASSERT_TRUE(comma.Active());
  OrvZHSVAdjustTable table;
  EXPECT_EQ(ReadText(table, "[VTBL]\n0 0 1.5 1.5 1.0 1.0 127 127\n", 255), 0);
  EXPECT_EQ(table.Cell(OrvZHSVAdjustTable::VALUE_GRID).Gamma(), 1.5);
}

TEST(OrvZHSVAdjustTableTest, LongLinesAreReadInPieces) {
  // A row padded past 511 characters: the first piece is still a whole record, the rest of the
  // line is read as a line of its own and is malformed.
  std::string row = "0 0 2.0 2.0 1.0 1.0 127 127";
  row += std::string(600 - row.size(), ' ') + "x\n";
  OrvZHSVAdjustTable table;
  EXPECT_EQ(ReadText(table, "[VTBL]\n" + row, 255), ORVZ_HSVTABLE_BAD_ROW);
  EXPECT_EQ(table.Cell(OrvZHSVAdjustTable::VALUE_GRID).Gamma(), 2.0);
}

TEST(OrvZHSVAdjustTableTest, MissingFileAndStrengthZero) {
  orvtest::ScratchFolder folder;
  const std::string missing = folder.PathOf("none.txt");
  OrvZHSVAdjustTable table;
  EXPECT_EQ(table.ReadTableFile(missing.c_str(), 255), ORVZ_HSVTABLE_OPEN_FAILED);
  EXPECT_EQ(static_cast<uint16_t>(ORVZ_HSVTABLE_OPEN_FAILED), 0xD8EC);
  EXPECT_EQ(table.ReadTableFile(missing.c_str(), 0), 0);
  orvtest::ScratchFolder::Put(folder.PathOf("t.txt"), "[VTBL]\n0 31 2.0 2.0 1.0 1.0 127 127\n");
  EXPECT_EQ(table.ReadTableFile(folder.PathOf("t.txt").c_str(), 0), 0);
  EXPECT_TRUE(table.IsValueIdentity());
}

}  // namespace
