#include "OrvBasicLibs/OrvZ/OrvZColorNonlinear.h"
#include "tests/OrvBasicLibs/OrvZ/CurveTestPoints.h"

#include "OrvBasicLibs/OrvZ/OrvZCacheManKey.h"
#include "OrvBasicLibs/OrvZ/OrvZIniFileIO.h"
#include "OrvBasicLibs/OrvZ/OrvZIniFileIOSection.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using orvz_test::Curve;

constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);
constexpr const char* kPrefix = "BeforeNonLinear";

std::string TextOf(OrvZIniFileIO& file) {
  OrvZStorageMemoryWrite storage;
  EXPECT_EQ(file.Write(&storage, false), 0);
  return std::string(reinterpret_cast<const char*>(storage.GetData()), static_cast<size_t>(storage.GetSize()));
}

OrvZIniFileIOSection* SectionOf(OrvZIniFileIO& file) {
  OrvZIniFileIOSection* section = nullptr;
  EXPECT_EQ(file.GetOrAddSection("DEVELOP", &section), 0);
  return section;
}

void SetText(OrvZIniFileIOSection* section, const char* key, const char* value) {
  ASSERT_EQ(section->SetValueText(key, OrvZString(value), -1, true, OrvZIniFileIOSection::CODEPAGE_KEEP), 0);
}

// A conversion that differs from the default everywhere, to see what a failed read leaves alone.
OrvZColorNonlinear Shaped() {
  OrvZColorNonlinear n;
  const double env[5] = {50, 4095, 2, 3, 0.5};
  for (int i = 0; i < 5; ++i) n.m_dEnv[i] = env[i];
  n.m_Curve[0] = Curve({{0, 0}, {0.5, 0.7}, {1, 1}});
  n.m_Curve[1] = Curve({{0, 0.1}, {1, 0.9}});
  n.m_Curve[2] = Curve({{0, 0}, {0.25, 0.5}, {0.5, 0.75}, {1, 1}});
  return n;
}

void ExpectSame(const OrvZColorNonlinear& a, const OrvZColorNonlinear& b) {
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.m_dEnv[i], b.m_dEnv[i]) << "parameter " << i + 1;
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(a.m_Curve[c].IsEqual(b.m_Curve[c])) << "curve " << c;
}

TEST(OrvZColorNonlinearTest, DefaultConvertsEveryTripleToItself) {
  const OrvZColorNonlinear n;
  const double triples[][3] = {{0, 0, 0}, {1, 2, 3}, {65535, 100, 70000}, {-5, 0.25, 1e9}};
  for (const auto& in : triples) {
    double out[3];
    n.Convert(out, in);
    for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(out[c], in[c]);
  }
}

TEST(OrvZColorNonlinearTest, EachComponentWorksOnItsOwnScale) {
  OrvZColorNonlinear n;
  n.m_dEnv[0] = 50;
  n.m_dEnv[1] = 255;
  n.m_Curve[1] = Curve({{0, 0}, {1, 0.5}});
  const double in[3] = {0, 100, 0};
  double out[3];
  n.Convert(out, in);
  EXPECT_DOUBLE_EQ(out[0], 0);
  EXPECT_DOUBLE_EQ(out[1], 50);
  EXPECT_DOUBLE_EQ(out[2], 0);

  // Component 0 scaled by parameter 4, component 2 by parameter 3; no end clamping.
  OrvZColorNonlinear g;
  g.m_dEnv[1] = 100;
  g.m_dEnv[2] = 2;
  g.m_dEnv[3] = 4;
  for (int c = 0; c < 3; ++c) g.m_Curve[c] = Curve({{0, 0}, {1, 0.5}});
  const double big[3] = {800, 300, 400};
  g.Convert(out, big);
  EXPECT_DOUBLE_EQ(out[0], 400);  // 800 / 400 = 2 -> 1 on the extended line
  EXPECT_DOUBLE_EQ(out[1], 150);
  EXPECT_DOUBLE_EQ(out[2], 200);
}

TEST(OrvZColorNonlinearTest, DefaultTextIsExactAndReadsBackAsDefault) {
  OrvZIniFileIO file;
  const OrvZColorNonlinear written;
  ASSERT_EQ(written.Write(SectionOf(file), kPrefix), 0);
  EXPECT_EQ(TextOf(file),
            "[DEVELOP]\r\nBeforeNonLinear_Env=100,65535,1,1,1\r\nBeforeNonLinear_CnvB=0\r\n"
            "BeforeNonLinear_CnvG=0\r\nBeforeNonLinear_CnvR=0\r\n");
  OrvZColorNonlinear read = Shaped();
  ASSERT_EQ(read.Read(SectionOf(file), kPrefix), 0);
  ExpectSame(read, written);
}

TEST(OrvZColorNonlinearTest, ShapedConversionRoundTrips) {
  OrvZIniFileIO file;
  const OrvZColorNonlinear written = Shaped();
  ASSERT_EQ(written.Write(SectionOf(file), kPrefix), 0);
  OrvZColorNonlinear read;
  ASSERT_EQ(read.Read(SectionOf(file), kPrefix), 0);
  ExpectSame(read, written);
}

TEST(OrvZColorNonlinearTest, EnvListLengths) {
  struct EnvCase {
    const char* env;
    int16_t status;
    double expected[5];
  };
  const EnvCase cases[] = {
      {"50,255,1,1", kFailed, {}},
      {"50,255,2,3,4,99", 0, {50, 255, 2, 3, 4}},
      {"50,,2,3,4", 0, {50, 0, 2, 3, 4}},
  };
  for (const EnvCase& c : cases) {
    OrvZIniFileIO file;
    OrvZIniFileIOSection* section = SectionOf(file);
    ASSERT_EQ(OrvZColorNonlinear().Write(section, kPrefix), 0);
    SetText(section, "BeforeNonLinear_Env", c.env);
    const OrvZColorNonlinear before = Shaped();
    OrvZColorNonlinear n = before;
    EXPECT_EQ(n.Read(section, kPrefix), c.status) << c.env;
    if (c.status != 0) {
      ExpectSame(n, before);
    } else {
      for (int i = 0; i < 5; ++i) EXPECT_EQ(n.m_dEnv[i], c.expected[i]) << c.env;
    }
  }
}

TEST(OrvZColorNonlinearTest, MissingEnvOrBadCurveLeavesTheObjectUnchanged) {
  OrvZIniFileIO file;
  OrvZIniFileIOSection* section = SectionOf(file);
  const OrvZColorNonlinear before = Shaped();
  OrvZColorNonlinear n = before;
  EXPECT_EQ(n.Read(section, kPrefix), kFailed);
  ExpectSame(n, before);

  OrvZColorNonlinear other;
  other.m_Curve[0] = Curve({{0, 0}, {1, 0.25}});
  ASSERT_EQ(other.Write(section, kPrefix), 0);
  SetText(section, "BeforeNonLinear_CnvG", "1");
  SetText(section, "BeforeNonLinear_NumG", "0.5,0.5");
  EXPECT_EQ(n.Read(section, kPrefix), kFailed);
  ExpectSame(n, before);  // B, read fine, is not taken either
}

TEST(OrvZColorNonlinearTest, SetCurvesNormalisesAbsolutePoints) {
  OrvZColorNonlinear n;
  n.m_dEnv[1] = 255;
  const _ORVZVECTOR2 points[] = {{0, 0}, {128, 64}, {255, 200}};
  ASSERT_EQ(n.SetCurves(points, 3, points, 3, points, 3), 0);
  for (int c = 0; c < 3; ++c) {
    ASSERT_EQ(n.m_Curve[c].PointCount, 3);
    EXPECT_DOUBLE_EQ(n.m_Curve[c].Points[0].x, 0);
    EXPECT_DOUBLE_EQ(n.m_Curve[c].Points[0].y, 0);
    EXPECT_NEAR(n.m_Curve[c].Points[1].x, 0.50196, 1e-5);
    EXPECT_NEAR(n.m_Curve[c].Points[1].y, 0.32, 1e-12);
    EXPECT_DOUBLE_EQ(n.m_Curve[c].Points[2].x, 1);
    EXPECT_DOUBLE_EQ(n.m_Curve[c].Points[2].y, 1);
  }
}

TEST(OrvZColorNonlinearTest, SetCurvesWithOnePointFails) {
  const _ORVZVECTOR2 points[] = {{0, 0}, {255, 255}};
  const _ORVZVECTOR2 one[] = {{10, 10}};
  OrvZColorNonlinear n;
  EXPECT_EQ(n.SetCurves(points, 2, points, 2, one, 1), kFailed);
  EXPECT_EQ(n.m_Curve[0].PointCount, 2);  // stored before the failing one
  EXPECT_EQ(n.m_Curve[2].PointCount, 0);
  OrvZColorNonlinear m;
  EXPECT_EQ(m.SetCurves(points, 2, points, 0, points, 2), kFailed);
  EXPECT_EQ(m.m_Curve[0].PointCount, 0);  // nothing changes before the lists are checked
}

TEST(OrvZColorNonlinearTest, ComposeAppliesTheSecondThenTheFirst) {
  OrvZColorNonlinear a;
  OrvZColorNonlinear b;
  a.m_dEnv[1] = 1;
  b.m_dEnv[1] = 1;
  for (int c = 0; c < 3; ++c) {
    a.m_Curve[c] = Curve({{0, 0}, {1, 0.5}});
    b.m_Curve[c] = Curve({{0, 0}, {0.5, 0.8}, {1, 1}});
  }
  const OrvZColorNonlinear ab = OrvZColorNonlinear::Compose(a, b);
  const double in[3] = {0.25, 0.5, 0.75};
  double viaB[3];
  double chained[3];
  double composed[3];
  b.Convert(viaB, in);
  a.Convert(chained, viaB);
  ab.Convert(composed, in);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(composed[c], chained[c], 1e-12);
}

TEST(OrvZColorNonlinearTest, CacheKeyTakesCurvesOnlyWhenOneIsShaped) {
  OrvZColorNonlinear shortCurves;
  const _ORVZVECTOR2 single = {0.5, 0.5};
  ASSERT_EQ(shortCurves.m_Curve[1].SetPointsInternal(&single, 1, false), 0);
  shortCurves.m_dEnv[0] = 42;  // parameters never count
  OrvZCacheManKey key;
  key.AddColorNonlinear(shortCurves);
  EXPECT_EQ(key.GetValue(), OrvZCacheManKey().GetValue());

  OrvZColorNonlinear oneLong;
  oneLong.m_Curve[2] = Curve({{0, 0}, {1, 0.5}});
  OrvZCacheManKey viaConversion;
  viaConversion.AddColorNonlinear(oneLong);
  OrvZCacheManKey sixWords;  // two words of each of the three curves
  for (const OrvZCnvPolyLine& curve : oneLong.m_Curve) sixWords.AddCnvPolyLine(curve);
  EXPECT_EQ(viaConversion.GetValue(), sixWords.GetValue());
  EXPECT_NE(viaConversion.GetValue(), OrvZCacheManKey().GetValue());
  oneLong.m_dEnv[1] = 255;
  OrvZCacheManKey again;
  again.AddColorNonlinear(oneLong);
  EXPECT_EQ(again.GetValue(), viaConversion.GetValue());
}

TEST(OrvZColorNonlinearTest, EqualityTakesCurvesWithinToleranceAndParametersExactly) {
  struct Case {
    const char* what;
    void (*change)(OrvZColorNonlinear&);
    bool equal;
  };
  const Case cases[] = {
      {"nothing", [](OrvZColorNonlinear&) {}, true},
      {"curve point by 1e-12",
       [](OrvZColorNonlinear& n) {
         n.m_Curve[2] = Curve({{0, 0}, {1, 0.5 + 1e-12}});
       },
       true},
      {"curve point by 1e-6",
       [](OrvZColorNonlinear& n) {
         n.m_Curve[2] = Curve({{0, 0}, {1, 0.500001}});
       },
       false},
      {"curve point count",
       [](OrvZColorNonlinear& n) {
         n.m_Curve[2] = Curve({{0, 0}, {0.5, 0.25}, {1, 0.5}});
       },
       false},
      {"parameter", [](OrvZColorNonlinear& n) { n.m_dEnv[4] = 1.0 + 1e-15; }, false},
  };
  for (const Case& c : cases) {
    OrvZColorNonlinear a;
    a.m_Curve[2] = Curve({{0, 0}, {1, 0.5}});
    OrvZColorNonlinear b(a);
    c.change(b);
    EXPECT_EQ(a == b, c.equal) << c.what;
    EXPECT_EQ(a != b, !c.equal) << c.what;
  }
  OrvZColorNonlinear nan;
  nan.m_dEnv[0] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(nan == nan);
}

}  // namespace
