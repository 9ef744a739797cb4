#include "OrvBasicLibs/OrvZ/OrvZLevelCurve.h"
#include "OrvBasicLibs/OrvZ/OrvZTccbConvertLevels.h"

#include "tests/support/FailingAllocator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Serves every allocation but the n-th (counted from 1), so a failure can be placed anywhere in
// a sequence of allocations.
class FailNthAllocator : public platform::Allocator {
 public:
  explicit FailNthAllocator(int n) : m_n(n), m_previous(platform::SetAllocator(this)) {}
  ~FailNthAllocator() override { platform::SetAllocator(m_previous); }
  void* Allocate(size_t bytes) override {
    if (++m_calls == m_n) return nullptr;
    return std::malloc(bytes == 0 ? 1 : bytes);
  }
  void Free(void* block) override { std::free(block); }
  int Calls() const { return m_calls; }

 private:
  int m_n;
  int m_calls = 0;
  platform::Allocator* m_previous;
};

struct CurveCase {
  const char* name;
  double gamma, inMin, inMax, outMin, outMax;
  double value, expected;
};

TEST(OrvZLevelCurveTest, MapsValuesAsItsRangesSay) {
  const CurveCase cases[] = {
      {"identity limits below", 1, 0, 65535, 0, 65535, -5, 0},
      {"identity limits above", 1, 0, 65535, 0, 65535, 70000, 65535},
      {"identity keeps fractions", 1, 0, 65535, 0, 65535, 123.5, 123.5},
      {"linear below input", 1, 4096, 61440, 0, 255, 100, 0},
      {"linear at input minimum", 1, 4096, 61440, 0, 255, 4096, 0},
      {"linear middle", 1, 4096, 61440, 0, 255, 32768, 127.5},
      {"linear at input maximum", 1, 4096, 61440, 0, 255, 61440, 255},
      {"linear above input", 1, 4096, 61440, 0, 255, 65535, 255},
      {"linear with output offset", 1, 0, 100, 50, 150, 25, 75},
      {"falling output", 1, 0, 100, 255, 0, 25, 191.25},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.name);
    OrvZLevelCurve curve;
    ASSERT_EQ(curve.Set(c.gamma, c.inMin, c.inMax, c.outMin, c.outMax, 65536), 0);
    EXPECT_DOUBLE_EQ(curve.Apply(c.value), c.expected);
  }
}

TEST(OrvZLevelCurveTest, EqualRangesWithGammaOneAreInactiveAndKeepNoTable) {
  OrvZLevelCurve curve;
  EXPECT_FALSE(curve.IsActive());
  ASSERT_EQ(curve.Set(2.0, 0, 65535, 0, 65535, 256), 0);
  EXPECT_TRUE(curve.IsActive());  // a gamma table changes values even over equal ranges
  ASSERT_EQ(curve.Set(1.0, 0, 65535, 0, 65535, 256), 0);
  EXPECT_FALSE(curve.IsActive());
  EXPECT_EQ(curve.GetTable(), nullptr);
  EXPECT_EQ(curve.GetTableSize(), 0);
}

TEST(OrvZLevelCurveTest, GammaTableEntriesAndLookUp) {
  OrvZLevelCurve curve;
  ASSERT_EQ(curve.Set(2.2, 0, 4087, 0, 65535, 4088), 0);
  const uint16_t* table = curve.GetTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[4087], 65535);
  for (int j : {1, 100, 2043, 4000, 4086}) {
    SCOPED_TRACE(j);
    EXPECT_EQ(table[j], static_cast<uint16_t>(std::trunc(std::pow(j / 4087.0, 2.2) * 65535.0)));
    // Input span and table size match, so a value looks up its own entry.
    EXPECT_DOUBLE_EQ(curve.Apply(j), table[j]);
  }

  // Onto 0 ... 255 the entry is scaled by the output span; the index by the table scale.
  ASSERT_EQ(curve.Set(0.5, 1000, 2000, 0, 255, 101), 0);
  table = curve.GetTable();
  EXPECT_DOUBLE_EQ(curve.Apply(1500), table[50] * 255.0 / 65535.0);
  EXPECT_DOUBLE_EQ(curve.Apply(1509.9), table[50] * 255.0 / 65535.0);
  EXPECT_DOUBLE_EQ(curve.Apply(1510), table[51] * 255.0 / 65535.0);
}

TEST(OrvZLevelCurveTest, FailedSetLeavesTheCurveAsItWas) {
  OrvZLevelCurve curve;
  ASSERT_EQ(curve.Set(2.2, 0, 4087, 0, 65535, 4088), 0);
  const uint16_t* table = curve.GetTable();
  const double before = curve.Apply(1234);
  {
    orvtest::FailingAllocator refuse(1);
    EXPECT_EQ(curve.Set(0.4, 100, 200, 0, 255, 65536), -10003);
  }
  EXPECT_EQ(curve.GetTable(), table);
  EXPECT_DOUBLE_EQ(curve.Apply(1234), before);
  // A gamma table of fewer than two entries cannot be filled or read.
  EXPECT_EQ(curve.Set(2.0, 0, 100, 0, 255, 1), -10001);
  EXPECT_EQ(curve.Set(2.0, 0, 100, 0, 255, 0), -10001);
  EXPECT_DOUBLE_EQ(curve.Apply(1234), before);
}

TEST(OrvZLevelCurveTest, CloneOwnsItsOwnTable) {
  OrvZLevelCurve curve;
  ASSERT_EQ(curve.Set(1.8, 0, 65535, 0, 255, 65536), 0);
  std::unique_ptr<OrvZLevelCurve> copy(curve.Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->GetTable(), curve.GetTable());
  for (double v : {0.0, 1.0, 30000.0, 65534.0, 65535.0}) EXPECT_DOUBLE_EQ(copy->Apply(v), curve.Apply(v));
  const double kept = copy->Apply(30000);
  ASSERT_EQ(curve.Set(1.0, 0, 1, 0, 1, 2), 0);  // frees the original's table
  EXPECT_DOUBLE_EQ(copy->Apply(30000), kept);

  for (int n = 1; n <= 2; ++n) {
    FailNthAllocator refuse(n);
    EXPECT_EQ(copy->Clone(), nullptr);
  }
}

// The record of the display path: channel values from 16 bits onto bytes.
TEST(OrvZTccbConvertLevelsTest, LineThroughTheInputCurvePacksChannelsLowFirst) {
  OrvZTccbConvertLevels levels;
  ASSERT_EQ(levels.SetInputCurve(1.0, 0, 65535, 0, 255), 0);
  const uint16_t pixels[8] = {0, 32767, 65535, 65535, 65535, 0, 256, 0};
  uint32_t out[2] = {};
  EXPECT_EQ(levels.ConvertLine64(out, pixels, 2), 0);
  EXPECT_EQ(out[0], 0xFFFF7F00u);   // alpha 65535 limited to 255
  EXPECT_EQ(out[1], 0x0000'00FFu);  // 256 x 255 / 65535 = 0.996 truncates to 0
}

TEST(OrvZTccbConvertLevelsTest, NewRecordOnlyLimitsToBytes) {
  OrvZTccbConvertLevels levels;
  const uint16_t pixel[4] = {10, 300, 255, 65535};
  uint8_t bytes[4];
  EXPECT_EQ(levels.ConvertPixel64(bytes, pixel), 0xFFFFFF0Au);
  EXPECT_EQ(bytes[0], 10);
  EXPECT_EQ(bytes[1], 255);
  EXPECT_EQ(bytes[3], 255);
}

TEST(OrvZTccbConvertLevelsTest, AlphaCurveMapsOnlyAlpha) {
  OrvZTccbConvertLevels levels;
  ASSERT_EQ(levels.SetAlphaCurve(0, 65535, 0, 255), 0);
  const uint16_t pixel[4] = {100, 200, 250, 32768};
  uint8_t bytes[4];
  EXPECT_EQ(levels.ConvertPixel64(bytes, pixel), 0x7FFAC864u);
}

TEST(OrvZTccbConvertLevelsTest, MatrixOutputCurvesAndSeparateChannelCurves) {
  OrvZTccbConvertLevels levels;
  // The matrix takes columns per output: c0' = c0 m0 + c1 m3 + c2 m6 ...; this one rotates the
  // channels (c0' = c2, c1' = c0, c2' = c1), so a transposed product shows.
  levels.m_bMatrix = true;
  const double rotate[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
  for (int k = 0; k < 9; ++k) levels.m_dMatrix[k] = rotate[k];
  double out[4];
  const double in[4] = {1, 2, 3, 4};
  levels.ConvertPixel(in, out);
  EXPECT_DOUBLE_EQ(out[0], 3);
  EXPECT_DOUBLE_EQ(out[1], 1);
  EXPECT_DOUBLE_EQ(out[2], 2);
  EXPECT_DOUBLE_EQ(out[3], 4);

  // Output curves after the matrix, one per channel.
  levels.m_bOutputCurves = true;
  levels.m_bOneOutputCurve = false;
  for (int k = 0; k < 3; ++k) {
    levels.m_pOutputCurve[k] = new OrvZLevelCurve;
    ASSERT_EQ(levels.m_pOutputCurve[k]->Set(1.0, 0, 10, 0, 10.0 * (k + 1), 65536), 0);
  }
  levels.ConvertPixel(in, out);
  EXPECT_DOUBLE_EQ(out[0], 3);
  EXPECT_DOUBLE_EQ(out[1], 2);
  EXPECT_DOUBLE_EQ(out[2], 6);

  // Input curves before it: channel 1 doubled by its own curve.
  levels.m_bInputCurves = true;
  levels.m_bOneInputCurve = false;
  levels.m_pInputCurve[1] = new OrvZLevelCurve;
  ASSERT_EQ(levels.m_pInputCurve[1]->Set(1.0, 0, 10, 0, 20, 65536), 0);
  levels.ConvertPixel(in, out);
  EXPECT_DOUBLE_EQ(out[2], 12);  // c2' = 2 x 2 through the third curve (x 3)
  EXPECT_DOUBLE_EQ(out[0], 3);
}

TEST(OrvZTccbConvertLevelsTest, CloneIsDeepAndFailsCleanly) {
  OrvZTccbConvertLevels levels;
  ASSERT_EQ(levels.SetInputCurve(2.2, 1000, 60000, 0, 255), 0);
  ASSERT_EQ(levels.SetAlphaCurve(0, 65535, 0, 255), 0);
  levels.m_bMatrix = true;
  levels.m_dMatrix[1] = 0.25;
  std::unique_ptr<OrvZTccbConvertLevels> copy(levels.Clone());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->m_pInputCurve[0], nullptr);
  EXPECT_NE(copy->m_pInputCurve[0], levels.m_pInputCurve[0]);
  EXPECT_NE(copy->m_pInputCurve[0]->GetTable(), levels.m_pInputCurve[0]->GetTable());
  const uint16_t pixel[4] = {30000, 20000, 10000, 40000};
  uint8_t a[4], b[4];
  const uint32_t before = levels.ConvertPixel64(a, pixel);
  EXPECT_EQ(copy->ConvertPixel64(b, pixel), before);
  ASSERT_EQ(levels.SetInputCurve(1.0, 0, 65535, 0, 65535), 0);
  EXPECT_NE(levels.ConvertPixel64(a, pixel), before);
  EXPECT_EQ(copy->ConvertPixel64(b, pixel), before);

  // Record, input curve, its table, alpha curve: any of them refused gives null and no leak.
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    FailNthAllocator refuse(n);
    EXPECT_EQ(copy->Clone(), nullptr);
  }
}

}  // namespace
