// Sensor noise profile: the scan's tables, flat and noisy synthetic mosaics, the pooling of curve
// points, and the noise model (fit, robust error, ISO model).
#include "OrvBasicLibs/OrvZ/OrvZNoiseCalc.h"
#include "OrvBasicLibs/OrvZ/OrvZNoiseScan.h"

#include "OrvBasicLibs/OrvZ/OrvZColorLCC.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr uint16_t kWhite4095[3] = {4095, 4095, 4095};

// Feeds a width x height mosaic, line by line, from value(x, y).
template <class Value>
void ScanMosaic(OrvZNoiseScan& scan, int width, int height, Value value, int16_t* lastStatus = nullptr) {
  std::vector<uint16_t> line(width);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) line[x] = value(x, y);
    const int16_t status = OrvZNoiseScan::ScanLineBayer(&scan, line.data());
    if (lastStatus != nullptr) *lastStatus = status;
  }
}

TEST(OrvZNoiseScanTest, TablesForAWhiteOf4095) {
  OrvZNoiseScan scan;
  ASSERT_EQ(OrvZNoiseScan::Setup(&scan, 64, 2, kWhite4095, 0, 0, 0, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(scan.m_lTopLevel, 4095);
  EXPECT_EQ(scan.m_lClipLevel, 3685);
  EXPECT_EQ(scan.m_classTable.m_lCount, 128);  // class step 8, flatness limit 128
  EXPECT_EQ(scan.m_classTable.m_pData[7], 0);
  EXPECT_EQ(scan.m_classTable.m_pData[8], 1);
  EXPECT_EQ(scan.m_classTable.m_pData[127], 15);
  ASSERT_EQ(scan.m_levelTable.m_lCount, 4096);
  EXPECT_EQ(scan.m_levelTable.m_pData[0], 0);
  EXPECT_EQ(scan.m_levelTable.m_pData[4095], 127);
  for (int level = 1; level <= 4095; ++level) {
    ASSERT_GE(scan.m_levelTable.m_pData[level], scan.m_levelTable.m_pData[level - 1]);
  }
}

TEST(OrvZNoiseScanTest, FlatMosaicGivesDeviationZero) {
  OrvZNoiseScan scan;
  ASSERT_EQ(OrvZNoiseScan::Setup(&scan, 320, 2, kWhite4095, 64, 60, 62, 66, 42, nullptr, 0), 0);
  // Two flat halves (a curve needs two points): red 900 / 2000, greens 1500 / 3000, blue 700 /
  // 1800 (pattern 0: red first).
  ScanMosaic(scan, 320, 160, [](int x, int y) -> uint16_t {
    const bool evenRow = (y & 1) == 0, evenCol = (x & 1) == 0, right = x >= 160;
    const uint16_t red = right ? 2000 : 900, green = right ? 3000 : 1500, blue = right ? 1800 : 700;
    return evenRow ? (evenCol ? red : green) : (evenCol ? green : blue);
  });
  ASSERT_EQ(OrvZNoiseScan::Finish(&scan), 0);
  OrvZNoiseScanResult result;
  ASSERT_EQ(OrvZNoiseScan::GetResult(&scan, &result), 0);
  EXPECT_EQ(result.tag, 42);
  EXPECT_EQ(result.topLevel, 4095);
  struct Expected {
    const OrvZCnvPolyLine& curve;
    double low;
    double high;
  };
  // The greens of red and blue rows share one curve, each above its own black level.
  const Expected curves[] = {
      {result.red, 900 - 64, 2000 - 64}, {result.green, 1439, 2939}, {result.blue, 700 - 66, 1800 - 66}};
  for (const Expected& c : curves) {
    ASSERT_EQ(c.curve.PointCount, 2);
    EXPECT_NEAR(c.curve.Points[0].x, c.low, 1.0);
    EXPECT_NEAR(c.curve.Points[1].x, c.high, 1.0);
    EXPECT_EQ(c.curve.Points[0].y, 0.0);
    EXPECT_EQ(c.curve.Points[1].y, 0.0);
  }
  EXPECT_EQ(result.luminance.PointCount, 0);
  // The accumulators are emptied: a second Finish has nothing to work on.
  EXPECT_EQ(OrvZNoiseScan::Finish(&scan), -1);
}

TEST(OrvZNoiseScanTest, KnownGaussianNoiseIsMeasured) {
  // Two flat green levels with Gaussian noise of 6; the deviation measured around the mean of four
  // diagonal neighbours is sqrt(1 + 1/4) times that. Each level lies well inside one level bin (the
  // local levels scatter by about 9), so that each makes one point of its own. Seed fixed for a
  // reproducible mosaic.
  const double sigma = 6.0;
  OrvZNoiseScan scan;
  const int size = 512;
  ASSERT_EQ(OrvZNoiseScan::Setup(&scan, size, 2, kWhite4095, 0, 0, 0, 0, 0, nullptr, 0), 0);
  auto insideABin = [&](int near) {
    const uint16_t* bins = scan.m_levelTable.m_pData;
    for (int level = near; level < 4000; ++level) {
      if (bins[level - 15] == bins[level + 15]) return level;
    }
    return -1;
  };
  const int levels[2] = {insideABin(1200), insideABin(2400)};
  ASSERT_GT(levels[0], 0);
  ASSERT_GT(levels[1], 0);
  std::mt19937 random(12345);
  std::normal_distribution<double> noise(0.0, sigma);
  std::vector<uint16_t> mosaic(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool green = ((x + y) & 1) != 0;
      const double level = green ? levels[x >= size / 2 ? 1 : 0] : 800;
      mosaic[static_cast<size_t>(y) * size + x] = static_cast<uint16_t>(std::lround(level + noise(random)));
    }
  ScanMosaic(scan, size, size, [&](int x, int y) { return mosaic[static_cast<size_t>(y) * size + x]; });
  ASSERT_EQ(OrvZNoiseScan::Finish(&scan), 0);
  OrvZNoiseScanResult result;
  ASSERT_EQ(OrvZNoiseScan::GetResult(&scan, &result), 0);
  ASSERT_EQ(result.green.PointCount, 2);
  const double truth = sigma * std::sqrt(1.25);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(result.green.Points[i].x, levels[i], 1.0);
    EXPECT_NEAR(result.green.Points[i].y, truth, 0.05 * truth) << i;
  }
}

TEST(OrvZNoiseScanTest, SmallImageMakesEmptyCurves) {
  OrvZNoiseScan scan;
  ASSERT_EQ(OrvZNoiseScan::Setup(&scan, 24, 2, kWhite4095, 0, 0, 0, 0, 0, nullptr, 1), 0);
  ScanMosaic(scan, 24, 24, [](int, int) -> uint16_t { return 1000; });
  EXPECT_EQ(OrvZNoiseScan::Finish(&scan), -1);
  OrvZNoiseScanResult result;
  EXPECT_EQ(OrvZNoiseScan::GetResult(&scan, &result), -1);
  EXPECT_EQ(OrvZNoiseScan::GetResult(&scan, nullptr), 0);
}

TEST(OrvZNoiseScanTest, OtherMosaicLayoutsAreNotScanned) {
  for (int32_t pattern : {4, 5, 256, 300}) {
    OrvZNoiseScan scan;
    ASSERT_EQ(OrvZNoiseScan::Setup(&scan, 32, 2, kWhite4095, 0, 0, 0, 0, 0, nullptr, pattern), 0);
    std::vector<uint16_t> line(32, 1000);
    for (int y = 0; y < 8; ++y) EXPECT_EQ(OrvZNoiseScan::ScanLineBayer(&scan, line.data()), -1) << pattern;
    EXPECT_EQ(scan.m_lLines, 8);
  }
  OrvZNoiseScan bytes;
  ASSERT_EQ(OrvZNoiseScan::Setup(&bytes, 32, 1, kWhite4095, 0, 0, 0, 0, 0, nullptr, 0), 0);
  std::vector<uint16_t> line(32, 1000);
  EXPECT_EQ(OrvZNoiseScan::ScanLineBayer(&bytes, line.data()), -1);
  EXPECT_EQ(OrvZNoiseScan::ScanLineBayer(&bytes, nullptr), -1);
}

TEST(OrvZNoiseScanTest, LuminanceModeTakesTheConvertersLevels) {
  OrvZColorLCC converter;
  ASSERT_EQ(converter.Setup(nullptr, 0, nullptr, nullptr, 1.0, 1.0, nullptr, nullptr), 0);
  const uint16_t white[3] = {4000, 8000, 2000};
  OrvZNoiseScan scan;
  ASSERT_EQ(OrvZNoiseScan::Setup(&scan, 32, 4, white, 0, 0, 0, 0, 0, &converter, 0), 0);
  const int64_t w1 = converter.m_ulWeight1, w2 = converter.m_ulWeight2, w3 = converter.m_ulWeight3;
  EXPECT_EQ(scan.m_lTopLevel, (w1 * 4000 + w2 * 8000 + w3 * 2000 + 8192) >> 14);
  EXPECT_EQ(scan.m_lClipLevel, ((w1 + w3) * (8000 >> 3) + w2 * 8000 + 8192) >> 14);
  EXPECT_EQ(scan.m_lBytesPerSample, 2);
  EXPECT_NE(scan.m_converter, nullptr);
  EXPECT_EQ(OrvZNoiseScan::Finish(&scan), -1);  // an empty luminance accumulator: no points
  EXPECT_EQ(scan.m_converter, nullptr);
}

// An accumulator with given cells.
struct CellSpec {
  int bin;
  int cls;
  int count;
  int64_t level;   // every sample at this level above black
  int64_t spread;  // samples alternate +spread and -spread around the local level
};

OrvZNoiseScan::Accumulator MakeAccumulator(const std::vector<CellSpec>& cells) {
  OrvZNoiseScan::Accumulator a;
  EXPECT_EQ(a.Create(OrvZNoiseScan::CLASSES, OrvZNoiseScan::LEVEL_BINS), 0);
  for (int bin = 0; bin < OrvZNoiseScan::LEVEL_BINS; ++bin)
    for (int cls = 0; cls < OrvZNoiseScan::CLASSES; ++cls) a.m_rows.m_pData[bin].m_pData[cls] = OrvZNoiseScanElement();
  for (const CellSpec& c : cells) {
    OrvZNoiseScanElement& e = a.m_rows.m_pData[c.bin].m_pData[c.cls];
    e.count = c.count;
    e.sum1 = c.level * c.count;
    e.sum2 = (c.count % 2) * c.spread;
    e.sum3 = c.spread * c.spread * c.count;
  }
  return a;
}

TEST(OrvZNoiseScanTest, CurvePointsPoolUntilTheyHave1024Samples) {
  struct Case {
    const char* what;
    std::vector<CellSpec> cells;
    std::vector<_ORVZVECTOR2> points;
  };
  const Case cases[] = {
      {"a class-0 cell of 1024 samples alone",
       {{5, 0, 1024, 300, 4}, {6, 0, 1000, 700, 9}, {50, 0, 1030, 1500, 3}},
       {{300, 4 * std::sqrt(1024.0 / 1023)}, {1500, 3 * std::sqrt(1030.0 / 1029)}}},
      {"1023 samples borrow class 1 of bins 5 and 6 and class 0 of bin 6",
       {{5, 0, 1023, 300, 4}, {5, 1, 1, 300, 4}, {40, 0, 2000, 900, 2}},
       {{300, std::sqrt((1024.0 * 16 * 1024 - 8 * 8) / (1023.0 * 1024))}, {900, 2 * std::sqrt(2000.0 / 1999)}}},
      {"too few samples anywhere", {{5, 0, 500, 300, 4}, {9, 3, 200, 500, 4}}, {}},
  };
  for (const Case& c : cases) {
    OrvZCnvPolyLine curve;
    const int16_t status = OrvZNoiseScan::MakeUpNoiseCurve(&curve, MakeAccumulator(c.cells), 1024);
    EXPECT_EQ(status, c.points.empty() ? -1 : 0) << c.what;
    ASSERT_EQ(curve.PointCount, static_cast<int32_t>(c.points.size())) << c.what;
    for (size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_NEAR(curve.Points[i].x, c.points[i].x, 1e-9) << c.what;
      EXPECT_NEAR(curve.Points[i].y, c.points[i].y, 1e-9) << c.what;
    }
  }
}

TEST(OrvZNoiseCalcTest, ModelFromIso) {
  struct Case {
    double iso;
    double g;
    double l;
    double tolerance;
  };
  const Case cases[] = {{100, 0.012249, 1e-5, 1e-6},  // the l formula is negative here: the floor
                        {200, 0.0164, 0.0006, 5e-5},
                        {102400, 0.2, 0.05, 0}};
  for (const Case& c : cases) {
    OrvZNoiseCalc model;
    ASSERT_EQ(OrvZNoiseCalc::SetFromISO(&model, 4095, c.iso, 0), 0);
    EXPECT_EQ(model.valid, 1);
    EXPECT_EQ(model.tag, 0);
    EXPECT_NEAR(model.g, c.g, c.tolerance == 0 ? 0 : 1e-6 + c.tolerance) << c.iso;
    EXPECT_NEAR(model.l, c.l, c.tolerance) << c.iso;
    EXPECT_DOUBLE_EQ(model.Ml2, (4095 * model.l) * (4095 * model.l));
    EXPECT_DOUBLE_EQ(model.Mg2, 4095 * model.g * model.g);
    EXPECT_DOUBLE_EQ(model.norm, 1 / (std::sqrt(model.l * model.l + model.g * model.g) - model.l));
  }
}

TEST(OrvZNoiseCalcTest, ErrorLeavesOutTheThreeWorstOfMoreThanEight) {
  // The model l = 0, g = 1, M = 1 says y = sqrt(x); points on it but for the misses.
  std::vector<_ORVZVECTOR2> points;
  for (int i = 0; i < 9; ++i) points.push_back({static_cast<double>(i * i), static_cast<double>(i)});
  points[2].y += 1;
  points[4].y += 2;
  points[6].y -= 3;
  points[8].y += 0.5;
  double error = 0;
  ASSERT_EQ(OrvZNoiseCalc::CalcError(&error, 0, 1, 1, points.data(), 9), 0);
  EXPECT_DOUBLE_EQ(error, 0.25);  // 9, 4 and 1 left out
  ASSERT_EQ(OrvZNoiseCalc::CalcError(&error, 0, 1, 1, points.data(), 8), 0);
  EXPECT_DOUBLE_EQ(error, 1 + 4 + 9);
}

TEST(OrvZNoiseCalcTest, FitFindsTheModelOfItsCurve) {
  const double M = 4095, l = 0.002, g = 0.015;
  std::vector<_ORVZVECTOR2> points;
  for (double x = 50; x < 4000; x += 250) points.push_back({x, std::sqrt((M * l) * (M * l) + g * g * M * x)});
  OrvZCnvPolyLine curve;
  ASSERT_EQ(curve.SetPoints(points.data(), static_cast<int32_t>(points.size()), true), 0);
  OrvZNoiseCalc model;
  ASSERT_EQ(OrvZNoiseCalc::SetApproximate(&model, curve, M, 17), 0);
  EXPECT_EQ(model.valid, 1);
  EXPECT_EQ(model.tag, 17);
  EXPECT_NEAR(model.g, g, 0.03 * g);
  EXPECT_NEAR(model.l, l, 3e-4);
  // g is searched in 100 steps and l in steps of 1e-4, so the fitted curve is close, not exact.
  for (const _ORVZVECTOR2& p : points) EXPECT_NEAR(std::sqrt(model.Ml2 + model.Mg2 * p.x), p.y, 0.05 * p.y);

  OrvZNoiseCalc untouched;
  EXPECT_EQ(OrvZNoiseCalc::SetApproximate(&untouched, curve, 0, 1), -1);
  EXPECT_EQ(untouched.valid, 0);
  OrvZCnvPolyLine empty;
  EXPECT_EQ(OrvZNoiseCalc::SetApproximate(&untouched, empty, M, 1), -1);
  // Equal shot-noise estimates everywhere leave no range to search.
  const _ORVZVECTOR2 flat[2] = {{100, 0}, {200, 0}};
  ASSERT_EQ(curve.SetPoints(flat, 2, true), 0);
  EXPECT_EQ(OrvZNoiseCalc::SetApproximate(&untouched, curve, M, 1), -1);
}

}  // namespace
