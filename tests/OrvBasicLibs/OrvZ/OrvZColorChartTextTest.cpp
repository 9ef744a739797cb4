#include "OrvBasicLibs/OrvZ/OrvZColorChart.h"

#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

int16_t Read(OrvZColorChart& chart, const std::string& text) {
  OrvZStorageMemBrowse storage(text.data(), static_cast<int32_t>(text.size()));
  return OrvZColorChart::ReadDescription(&chart, &storage);
}

// A header for a grid of columns x rows, centres (10, 10) to (10 + 20 (columns - 1), 10 + 10 (rows
// - 1)), patches 6 x 4.
std::string Header(int columns, int rows) {
  return "ChartName=Test chart\nChartRect=0, 0, 200,\t120\nPatchCount=" + std::to_string(columns) + "," +
         std::to_string(rows) +
         "\nPatchCenterTopLeft=10 10\nPatchCenterBottomRight=" + std::to_string(10 + 20 * (columns - 1)) + "," +
         std::to_string(10 + 10 * (rows - 1)) + "\nPatchWidthHeight=6,4\n";
}

std::string Targets(int columns, int rows, int skipColumn = -1, int skipRow = -1) {
  std::string text;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (c == skipColumn && r == skipRow) continue;
      text += "TargetColor=1.0, " + std::to_string(c) + ", " + std::to_string(r) + ", " + std::to_string(c * 10) +
              ", " + std::to_string(r * 10) + ", 7\n";
    }
  }
  return text;
}

// A chart that already holds a description, to show what a failed read leaves.
void Prefill(OrvZColorChart& chart) {
  ASSERT_EQ(Read(chart, Header(2, 2) + "ColorSpace=CIExyY\nTargetColor=GRAY 0 0 0.3127 0.329 50\n"
                                       "TargetColor=GRAY 1 0 0.3127 0.329 20\nTargetColor=1 0 1 0.4 0.3 30\n"
                                       "TargetColor=1 1 1 0.2 0.4 30\n"),
            0);
  ASSERT_TRUE(chart.CIEReference);
}

void ExpectUnchanged(const OrvZColorChart& chart, const OrvZColorChart& before) {
  EXPECT_STREQ(chart.Name.GetString(), before.Name.GetString());
  EXPECT_EQ(std::memcmp(chart.ChartRect, before.ChartRect, sizeof chart.ChartRect), 0);
  EXPECT_EQ(chart.CIEReference, before.CIEReference);
  ASSERT_EQ(chart.Patches.m_lCount, before.Patches.m_lCount);
  EXPECT_EQ(std::memcmp(chart.Patches.m_pData, before.Patches.m_pData,
                        sizeof(OrvZColorPatch) * static_cast<size_t>(chart.Patches.m_lCount)),
            0);
  EXPECT_EQ(std::memcmp(chart.WhitePoint, before.WhitePoint, sizeof chart.WhitePoint), 0);
  EXPECT_EQ(std::memcmp(chart.ReferenceMatrix, before.ReferenceMatrix, sizeof chart.ReferenceMatrix), 0);
}

TEST(OrvZColorChartTextTest, FullGridReadsAndGivesCentresAndRectangles) {
  OrvZColorChart chart;
  ASSERT_EQ(Read(chart, Header(4, 6) + Targets(4, 6)), 0);
  EXPECT_STREQ(chart.Name.GetString(), "Test chart");
  EXPECT_EQ(chart.ChartRect[2], 200);
  EXPECT_EQ(chart.ChartRect[3], 120);
  ASSERT_EQ(chart.Patches.m_lCount, 24);
  EXPECT_FALSE(chart.CIEReference);
  // Column 1, row 0: centre (30, 10), 6 x 4: rectangle 27, 8, 33, 12.
  const OrvZColorPatch& p = chart.Patches.m_pData[1];
  EXPECT_EQ(p.Rect[0], 27);
  EXPECT_EQ(p.Rect[1], 8);
  EXPECT_EQ(p.Rect[2], 33);
  EXPECT_EQ(p.Rect[3], 12);
  // Column 2, row 5 (record 2 + 4 * 5): the colour reversed.
  const OrvZColorPatch& q = chart.Patches.m_pData[22];
  EXPECT_EQ(q.Color[0], 7.0);
  EXPECT_EQ(q.Color[1], 50.0);
  EXPECT_EQ(q.Color[2], 20.0);
  EXPECT_EQ(q.Rect[0], 50 - 3);
  EXPECT_EQ(q.Rect[1], 60 - 2);
}

TEST(OrvZColorChartTextTest, OddSizesAndInterpolatedCentres) {
  // Centres x 0 and 10 over three columns: the middle one at 5; width 5 gives cx - 2 .. cx + 3.
  OrvZColorChart chart;
  const std::string text =
      "ChartRect=0,0,20,20\nPatchCount=3,2\nPatchCenterTopLeft=0,0\nPatchCenterBottomRight=10,10\n"
      "PatchWidthHeight=5,3\n" +
      Targets(3, 2);
  ASSERT_EQ(Read(chart, text), 0);
  const OrvZColorPatch& middle = chart.Patches.m_pData[1];
  EXPECT_EQ(middle.Rect[0], 3);
  EXPECT_EQ(middle.Rect[2], 8);
  EXPECT_EQ(middle.Rect[1], -1);
  EXPECT_EQ(middle.Rect[3], 2);
  EXPECT_STREQ(chart.Name.GetString(), "");
}

TEST(OrvZColorChartTextTest, ColourAndGreyLines) {
  OrvZColorChart chart;
  const std::string text = Header(3, 2) +
                           "TargetColor=1.0, 2, 0, 200, 100, 50\n"
                           "TargetColor= \tgray,0,1,128\n"
                           "TargetColor=GRAY 1 1 10 20 30\n"
                           "TargetColor=0.5 0 0 1 2 3\nTargetColor=0.5 1 0 1 2 3\nTargetColor=0.5 2 1 1 2 3\n";
  ASSERT_EQ(Read(chart, text), 0);
  const OrvZColorPatch& colour = chart.Patches.m_pData[2];
  EXPECT_EQ(colour.Color[0], 50.0);
  EXPECT_EQ(colour.Color[1], 100.0);
  EXPECT_EQ(colour.Color[2], 200.0);
  EXPECT_EQ(colour.Weight, 1.0);
  EXPECT_FALSE(colour.Gray);
  const OrvZColorPatch& grey = chart.Patches.m_pData[3];
  EXPECT_EQ(grey.Color[0], 128.0);
  EXPECT_EQ(grey.Color[1], 128.0);
  EXPECT_EQ(grey.Color[2], 128.0);
  EXPECT_EQ(grey.Weight, 1.0);
  EXPECT_TRUE(grey.Gray);
  const OrvZColorPatch& grey3 = chart.Patches.m_pData[4];
  EXPECT_EQ(grey3.Color[0], 30.0);
  EXPECT_EQ(grey3.Color[2], 10.0);
  EXPECT_EQ(chart.Patches.m_pData[0].Weight, 0.5);
}

TEST(OrvZColorChartTextTest, KeysInAnyCaseAndLateHeaderLinesIgnored) {
  OrvZColorChart chart;
  std::string text = Header(2, 2);
  text +=
      "targetcolor=1 0 0 1 2 3\nTARGETCOLOR=1 1 0 1 2 3\nChartRect=0,0,5,5\nPatchCount=9,9\n"
      "chartname=late name\nTargetColor=1 0 1 1 2 3\nTargetColor=1 1 1 1 2 3\n";
  ASSERT_EQ(Read(chart, text), 0);
  EXPECT_EQ(chart.ChartRect[2], 200);
  EXPECT_EQ(chart.Patches.m_lCount, 4);
  EXPECT_STREQ(chart.Name.GetString(), "Test chart");
}

TEST(OrvZColorChartTextTest, FailuresLeaveTheChartAsItWas) {
  const std::string cases[] = {
      Header(4, 6) + Targets(4, 6, 2, 3),  // one cell missing
      Header(1, 6) + Targets(1, 6),        // columns must exceed 1
      "ChartRect=0,0,200,120\nPatchCount=2,2\nPatchCenterTopLeft=10,10\nPatchCenterBottomRight=30,20\n" +
          Targets(2, 2),                                                                    // no patch size
      Header(2, 2) + "TargetColor=1 0 0 1 2 3\nTargetColor=1 5 0 1 2 3\n" + Targets(2, 2),  // column 5 ends it
      Header(2, 2) + "TargetColor=1 0 0 1 2\n" + Targets(2, 2),              // unparsable value ends reading
      "ChartRect=0,0,x,1\n" + Targets(2, 2),                                 // incomplete header value
      Header(2, 2) + "PatchCount=100000,100000\nTargetColor=1 0 0 1 2 3\n",  // a grid too large to hold
      Header(2, 2) + "ColorSpace=CIExyY\n" + Targets(2, 2),                  // CIE without a grey patch
      "",                                                                    // no line at all
      "ChartName=x\n",                                                       // no TargetColor line
  };
  for (const std::string& text : cases) {
    OrvZColorChart chart;
    Prefill(chart);
    OrvZColorChart before;
    ASSERT_EQ(before.Copy(chart), 0);
    EXPECT_EQ(Read(chart, text), -1) << text;
    ExpectUnchanged(chart, before);
  }
}

TEST(OrvZColorChartTextTest, CieReferencesBalanceOnTheWhite) {
  // Greys of Y 90, 60 and 30: the brightest is taken for a specular patch and the next one is the
  // white, which lands on 2.55 * 60 = 153 in all three components.
  OrvZColorChart chart;
  const std::string text = Header(2, 2) +
                           "TargetColor=GRAY 0 0 0.3127 0.329 90\nTargetColor=GRAY 1 0 0.3127 0.329 60\n"
                           "TargetColor=GRAY 0 1 0.3127 0.329 30\nTargetColor=1 1 1 0.64 0.33 21.26\n"
                           "ColorSpace=cieXYY\n";
  ASSERT_EQ(Read(chart, text), 0);
  ASSERT_TRUE(chart.CIEReference);
  const OrvZColorPatch& white = chart.Patches.m_pData[1];
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(white.Color[c], 153.0, 1e-9);
  EXPECT_NEAR(chart.Patches.m_pData[0].Color[1], 229.5, 1e-9);
  EXPECT_NEAR(chart.WhitePoint[1], 100.0, 1e-12);
  EXPECT_NEAR(chart.WhitePoint[0], 100.0 * 0.3127 / 0.329, 1e-9);
  EXPECT_NEAR(chart.WhitePoint[2], 100.0 * (1 - 0.3127 - 0.329) / 0.329, 1e-9);
  // The reference matrix takes a converted colour back to X, Y, Z.
  const OrvZColorPatch& red = chart.Patches.m_pData[3];
  double xyz[3] = {0, 0, 0};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) xyz[j] += red.Color[i] * chart.ReferenceMatrix[i][j];
  }
  EXPECT_NEAR(xyz[1], 21.26, 1e-9);
  EXPECT_NEAR(xyz[0], 21.26 * 0.64 / 0.33, 1e-9);
}

TEST(OrvZColorChartTextTest, NumbersKeepTheirPointUnderACommaLocale) {
  orvtest::CommaLocaleScope comma;
  ASSERT_TRUE(comma.Active());
  OrvZColorChart chart;
  ASSERT_EQ(Read(chart, Header(2, 2) + "TargetColor=0.5 0 0 1.25 2 3\n" + Targets(2, 2).substr(0)), 0);
  // The later line for cell (0, 0) replaced the first one.
  EXPECT_EQ(chart.Patches.m_pData[0].Weight, 1.0);
  OrvZColorChart other;
  ASSERT_EQ(Read(other, Header(2, 2) + Targets(2, 2) + "TargetColor=0.5 0 0 1.25 2 3\n"), 0);
  EXPECT_EQ(other.Patches.m_pData[0].Weight, 0.5);
  EXPECT_EQ(other.Patches.m_pData[0].Color[2], 1.25);
}

TEST(OrvZColorChartTextTest, ScanResultTextIsExact) {
  OrvZColorChart chart;
  ASSERT_EQ(Read(chart, Header(2, 2) + Targets(2, 2)), 0);
  const int32_t area[4] = {0, 0, 200, 120};
  const double corners[4][2] = {{0.5, 0}, {200, 0.25}, {200, 120}, {0, 120}};
  ASSERT_EQ(chart.Place(area, corners, 32, nullptr), 0);
  chart.Scans.m_lUsedCount = 2;
  chart.Scans.m_pData[0].SampleCount = 100;
  chart.Scans.m_pData[0].RejectCount = 3;
  chart.Scans.m_pData[0].SampleSum[0] = 1.5;
  chart.Scans.m_pData[0].SampleSum[1] = 1.0 / 3.0;
  OrvZStorageMemoryWrite storage;
  ASSERT_EQ(OrvZColorChart::WriteScanResult(&chart, &storage), 0);
  const std::string text(reinterpret_cast<const char*>(storage.GetData()), static_cast<size_t>(storage.GetSize()));
  EXPECT_EQ(text,
            "[SCANRESULT]\r\nSCANAREA=0.5,0,200,0.25,200,120,0,120\r\nSCANCNT=2\r\n"
            "PATCHSSCAN000=100,3,1.5,0.333333333333333,0\r\nPATCHSSCAN001=0,0,0,0,0\r\n");
  EXPECT_EQ(OrvZColorChart::WriteScanResult(&chart, nullptr), -1);
}

TEST(OrvZColorChartTextTest, TheThousandthRecordHasFourDigits) {
  OrvZColorChart chart;
  ASSERT_EQ(Read(chart, Header(7, 143) + Targets(7, 143)), 0);
  const int32_t area[4] = {0, 0, 200, 2000};
  const double corners[4][2] = {{0, 0}, {200, 0}, {200, 120}, {0, 120}};
  ASSERT_EQ(chart.Place(area, corners, 32, nullptr), 0);
  ASSERT_EQ(chart.GetScanCount(), 1001);
  OrvZStorageMemoryWrite storage;
  ASSERT_EQ(OrvZColorChart::WriteScanResult(&chart, &storage), 0);
  const std::string text(reinterpret_cast<const char*>(storage.GetData()), static_cast<size_t>(storage.GetSize()));
  EXPECT_NE(text.find("\r\nSCANCNT=1001\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nPATCHSSCAN999="), std::string::npos);
  EXPECT_NE(text.find("\r\nPATCHSSCAN1000="), std::string::npos);
}

TEST(OrvZColorChartTextTest, ScanLineCountsSamplesAndRejectsFullScale) {
  OrvZColorChart chart;
  ASSERT_EQ(Read(chart,
                 "ChartRect=0,0,10,2\nPatchCount=2,2\nPatchCenterTopLeft=2,0\nPatchCenterBottomRight=7,1\n"
                 "PatchWidthHeight=3,1\n" +
                     Targets(2, 2)),
            0);
  EXPECT_EQ(OrvZColorChart::ScanLine(&chart, nullptr), -1);  // not placed
  OrvZColorProfile profile;
  ASSERT_EQ(profile.SetMaxValue(255.0), 0);
  const int32_t area[4] = {0, 0, 10, 2};
  const double corners[4][2] = {{0, 0}, {10, 0}, {10, 2}, {0, 2}};
  ASSERT_EQ(chart.Place(area, corners, 32, &profile), 0);
  // Patch 0 covers x 1..3 of line 0: pixels 254 (taken), one 255 component (rejected), 254.
  uint8_t line[10 * 4];
  std::memset(line, 10, sizeof line);
  for (int x = 1; x <= 3; ++x) std::memset(line + 4 * x, 254, 4);
  line[4 * 2 + 1] = 255;
  ASSERT_EQ(OrvZColorChart::ScanLine(&chart, line), 0);
  EXPECT_EQ(chart.CurrentLine, 1);
  const OrvZColorPatchScan& p = chart.Scans.m_pData[0];
  EXPECT_EQ(p.SampleCount, 2);
  EXPECT_EQ(p.RejectCount, 1);
  EXPECT_EQ(p.SampleSum[0], 508.0);
  EXPECT_EQ(chart.Scans.m_pData[1].SampleCount, 3);  // x 6..8 of the same line
  EXPECT_EQ(chart.Scans.m_pData[1].SampleSum[2], 30.0);
  // Row 1's patches are placed at the 3-line minimum around line 1, so they reach line 0 as well.
  EXPECT_EQ(chart.Scans.m_pData[2].SampleCount, 2);
  EXPECT_EQ(chart.Scans.m_pData[2].RejectCount, 1);
  ASSERT_EQ(OrvZColorChart::ScanLine(&chart, line), 0);
  ASSERT_EQ(OrvZColorChart::ScanLine(&chart, line), 0);
  ASSERT_EQ(OrvZColorChart::ScanLine(&chart, line), 0);
  // Patch 0 spans lines -1..1 (two of them scanned), patch 2 lines 0..2.
  EXPECT_EQ(p.SampleCount, 4);
  EXPECT_EQ(chart.Scans.m_pData[2].SampleCount, 6);
}

}  // namespace
