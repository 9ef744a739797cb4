#include "OrvBasicLibs/OrvZ/OrvZColorChart.h"

#include "OrvE/PlaneProjection.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>

namespace {

void MakePatches(OrvZColorChart& chart, std::initializer_list<std::array<int32_t, 4>> rects) {
  chart.Patches.Alloc(static_cast<int32_t>(rects.size()), true);
  int32_t i = 0;
  for (const auto& r : rects) {
    OrvZColorPatch& p = chart.Patches.m_pData[i++];
    std::memset(&p, 0, sizeof p);
    std::memcpy(p.Rect, r.data(), sizeof p.Rect);
    p.Weight = 1.0;
    p.Color[0] = i;
  }
}

void ExpectRect(const OrvZColorPatchScan& s, int32_t l, int32_t t, int32_t r, int32_t b) {
  EXPECT_EQ(s.Rect[0], l);
  EXPECT_EQ(s.Rect[1], t);
  EXPECT_EQ(s.Rect[2], r);
  EXPECT_EQ(s.Rect[3], b);
}

OrvZColorPatchScan FreshScan() {
  OrvZColorPatchScan s;
  std::memset(&s, 0, sizeof s);
  s.ResetMeasurement();
  return s;
}

void Add(OrvZColorPatchScan& s, double d) {
  s.AddSample(d, 0, 0);
  s.SampleSum[0] += d;
  ++s.SampleCount;
}

TEST(OrvZColorChartTest, PlaceRefusesOtherPixelBitsAndEmptyCharts) {
  OrvZColorChart chart;
  const int32_t area[4] = {0, 5, 100, 60};
  const double corners[4][2] = {{0, 0}, {100, 0}, {100, 60}, {0, 60}};
  EXPECT_EQ(chart.Place(area, corners, 64, nullptr), -1);  // no patches
  MakePatches(chart, {{10, 10, 16, 14}});
  chart.ChartRect[2] = 100;
  chart.ChartRect[3] = 60;
  for (int32_t bits : {48, 24, 0}) EXPECT_EQ(chart.Place(area, corners, bits, nullptr), -1) << bits;
  EXPECT_EQ(chart.PixelBits, 0);
  EXPECT_EQ(chart.GetScanCount(), 0);
  EXPECT_EQ(chart.CurrentLine, 0);
  EXPECT_EQ(chart.ImageCorners[1][0], 0.0);
}

TEST(OrvZColorChartTest, PlaceScalesCentresAndKeepsTheMinimumSize) {
  struct Case {
    double corners[4][2];
    int32_t expected[2][4];
  };
  const Case cases[] = {
      // The chart as it stands: rectangles unchanged, a 1 x 1 patch widened to 3 x 3 around its centre.
      {{{0, 0}, {100, 0}, {100, 60}, {0, 60}}, {{10, 10, 16, 14}, {19, 19, 22, 22}}},
      // Twice the size and shifted by (5, 7).
      {{{5, 7}, {205, 7}, {205, 127}, {5, 127}}, {{25, 27, 37, 35}, {44, 46, 47, 49}}},
  };
  for (const Case& c : cases) {
    OrvZColorChart chart;
    chart.ChartRect[2] = 100;
    chart.ChartRect[3] = 60;
    MakePatches(chart, {{10, 10, 16, 14}, {20, 20, 21, 21}});
    const int32_t area[4] = {3, 4, 300, 200};
    ASSERT_EQ(chart.Place(area, c.corners, 32, nullptr), 0);
    EXPECT_EQ(chart.PixelBits, 32);
    EXPECT_EQ(chart.CurrentLine, 4);
    EXPECT_EQ(chart.ScanArea[2], 300);
    EXPECT_EQ(chart.ImageCorners[2][0], c.corners[2][0]);
    ASSERT_EQ(chart.GetScanCount(), 2);
    for (int i = 0; i < 2; ++i) {
      OrvZColorPatchScan s;
      ASSERT_EQ(chart.GetScan(&s, i), 0);
      ExpectRect(s, c.expected[i][0], c.expected[i][1], c.expected[i][2], c.expected[i][3]);
      EXPECT_EQ(s.Color[0], i + 1);
      EXPECT_EQ(s.SampleCount, 0);
      EXPECT_EQ(s.CorrectedColor[0], -1.0);
    }
  }
}

TEST(OrvZColorChartTest, PlaceReportsADegenerateViewAfterAllocatingTheRecords) {
  OrvZColorChart chart;
  chart.ChartRect[2] = 100;
  chart.ChartRect[3] = 60;
  MakePatches(chart, {{10, 10, 16, 14}});
  const int32_t area[4] = {0, 0, 100, 60};
  const double line[4][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  EXPECT_EQ(chart.Place(area, line, 64, nullptr), PlaneProjection::ERR_DEGENERATE);
  EXPECT_EQ(chart.GetScanCount(), 1);
}

TEST(OrvZColorChartTest, DropUndersampledKeepsNinetyPercent) {
  OrvZColorChart chart;
  chart.ChartRect[2] = 100;
  chart.ChartRect[3] = 100;
  MakePatches(chart, {{0, 0, 10, 10}, {20, 20, 30, 30}, {40, 40, 50, 50}});
  const int32_t area[4] = {0, 0, 100, 100};
  const double corners[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  ASSERT_EQ(chart.Place(area, corners, 32, nullptr), 0);
  chart.Scans.m_pData[0].SampleCount = 80;
  chart.Scans.m_pData[1].SampleCount = 90;
  chart.Scans.m_pData[2].SampleCount = 89;
  EXPECT_EQ(chart.DropUndersampled(), 0);
  EXPECT_EQ(chart.Scans.m_pData[0].SampleCount, 0);
  EXPECT_EQ(chart.Scans.m_pData[1].SampleCount, 90);
  EXPECT_EQ(chart.Scans.m_pData[2].SampleCount, 0);
}

TEST(OrvZColorChartTest, GetScanRejectsIndicesOutsideTheRecords) {
  OrvZColorChart chart;
  OrvZColorPatchScan s = FreshScan();
  s.SampleCount = 77;
  EXPECT_EQ(chart.GetScan(&s, 0), -1);
  EXPECT_EQ(chart.GetScan(&s, -1), -1);
  EXPECT_EQ(s.SampleCount, 77);
}

TEST(OrvZColorChartTest, CopyTakesEveryFieldAndSelfCopyIsHarmless) {
  OrvZColorChart a;
  a.Name = "Chart A";
  a.ChartRect[2] = 100;
  a.ChartRect[3] = 60;
  a.CIEReference = true;
  a.WhitePoint[1] = 100.0;
  a.ReferenceMatrix[2][0] = 0.5;
  MakePatches(a, {{10, 10, 16, 14}, {20, 20, 30, 30}});
  const int32_t area[4] = {1, 2, 100, 60};
  const double corners[4][2] = {{0, 0}, {100, 0}, {100, 60}, {0, 60}};
  ASSERT_EQ(a.Place(area, corners, 64, nullptr), 0);
  a.Scans.m_pData[1].SampleCount = 12;
  ASSERT_EQ(a.Copy(a), 0);
  EXPECT_EQ(a.GetScanCount(), 2);

  OrvZColorChart b;
  ASSERT_EQ(b.Copy(a), 0);
  EXPECT_STREQ(b.Name.GetString(), "Chart A");
  EXPECT_EQ(b.ChartRect[2], 100);
  EXPECT_TRUE(b.CIEReference);
  EXPECT_EQ(b.WhitePoint[1], 100.0);
  EXPECT_EQ(b.ReferenceMatrix[2][0], 0.5);
  EXPECT_EQ(b.Patches.m_lCount, 2);
  EXPECT_NE(b.Patches.m_pData, a.Patches.m_pData);
  EXPECT_EQ(b.GetScanCount(), 2);
  EXPECT_EQ(b.Scans.m_pData[1].SampleCount, 12);
  EXPECT_EQ(b.PixelBits, 64);
  EXPECT_EQ(b.CurrentLine, 2);
  EXPECT_EQ(b.ImageCorners[1][0], 100.0);
}

TEST(OrvZColorPatchScanTest, FirstFiveSamplesAreSortedClusters) {
  OrvZColorPatchScan s = FreshScan();
  for (double d : {100.0, 0.0, 300.0, 60.0, 30.0}) Add(s, d);
  const double means[5] = {0, 30, 60, 100, 300};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(s.ClusterCount[k], 1);
    EXPECT_EQ(s.ClusterSum[k][0], means[k]);
  }
}

TEST(OrvZColorPatchScanTest, SixthSampleJoinsTheNearestOrMergesTheClosestPair) {
  // Gaps 30, 30, 40, 200. A sample 10 from the top cluster joins it; one 100 from its nearest
  // cluster merges the first pair (gap 30) and starts a cluster of its own.
  OrvZColorPatchScan join = FreshScan();
  for (double d : {0.0, 30.0, 60.0, 100.0, 300.0, 290.0}) Add(join, d);
  EXPECT_EQ(join.ClusterCount[4], 2);
  EXPECT_EQ(join.ClusterSum[4][0], 590.0);

  OrvZColorPatchScan merge = FreshScan();
  for (double d : {0.0, 30.0, 60.0, 100.0, 300.0, 200.0}) Add(merge, d);
  const int32_t counts[5] = {2, 1, 1, 1, 1};
  const double sums[5] = {30, 60, 100, 200, 300};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(merge.ClusterCount[k], counts[k]) << k;
    EXPECT_EQ(merge.ClusterSum[k][0], sums[k]) << k;
  }
}

TEST(OrvZColorPatchScanTest, Estimates) {
  OrvZColorPatchScan s = FreshScan();
  const int32_t counts[5] = {3, 5, 5, 0, 0};
  for (int k = 0; k < 5; ++k) {
    s.ClusterCount[k] = counts[k];
    for (int c = 0; c < 3; ++c) s.ClusterSum[k][c] = (k + 1) * 10.0 * counts[k] + c;
  }
  double colour[3] = {-5, -5, -5};
  EXPECT_EQ(s.EstimateMostPopulated(colour), -1);  // no samples counted
  EXPECT_EQ(colour[0], -5);
  s.SampleCount = 13;
  s.SampleSum[0] = 130;
  s.SampleSum[1] = 26;
  s.SampleSum[2] = 13;
  ASSERT_EQ(s.EstimateMostPopulated(colour), 0);
  EXPECT_DOUBLE_EQ(colour[0], 20.0);  // the second cluster
  EXPECT_DOUBLE_EQ(colour[1], 20.2);

  ASSERT_EQ(s.GetEstimate(OrvZColorPatchScan::ESTIMATE_MEAN, colour), 0);
  EXPECT_DOUBLE_EQ(colour[0], 10.0);
  EXPECT_DOUBLE_EQ(colour[1], 2.0);
  // Running counts 3, 8: the second cluster passes 13 / 2 = 6.
  ASSERT_EQ(s.GetEstimate(OrvZColorPatchScan::ESTIMATE_MEDIAN_CLUSTER, colour), 0);
  EXPECT_DOUBLE_EQ(colour[0], 20.0);
  ASSERT_EQ(s.GetEstimate(7, colour), 0);
  EXPECT_DOUBLE_EQ(colour[0], 10.0);

  // A negative first count counts as 0; all counts empty: unusable.
  s.ClusterCount[0] = -9;
  ASSERT_EQ(s.EstimateMostPopulated(colour), 0);
  EXPECT_DOUBLE_EQ(colour[0], 20.0);
  std::memset(s.ClusterCount, 0, sizeof s.ClusterCount);
  EXPECT_EQ(s.EstimateMostPopulated(colour), -1);
  s.SampleCount = 0;
  EXPECT_EQ(s.GetEstimate(OrvZColorPatchScan::ESTIMATE_MEAN, colour), -1);
}

}  // namespace
