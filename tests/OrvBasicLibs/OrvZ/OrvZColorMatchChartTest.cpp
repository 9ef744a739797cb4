#include "OrvBasicLibs/OrvZ/OrvZColorChart.h"
#include "OrvBasicLibs/OrvZ/OrvZColorMatch.h"
#include "OrvBasicLibs/OrvZ/OrvZColorMatrix.h"
#include "OrvBasicLibs/OrvZ/OrvZColorNonlinear.h"
#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"
#include "platform/Memory.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

constexpr double kFull = 65535.0;

struct PatchSample {
  double reference[3];
  double measured[3];
  bool gray;
  double weight = 1.0;
  int32_t samples = 10;  // 0: no usable estimate
};

PatchSample Grey(double reference, double m0, double m1, double m2) {
  return {{reference, reference, reference}, {m0, m1, m2}, true};
}

PatchSample Colour(const double reference[3], const double measured[3]) {
  return {{reference[0], reference[1], reference[2]}, {measured[0], measured[1], measured[2]}, false};
}

// A placed chart whose records carry the given samples (mean estimate = measured).
void FillChart(OrvZColorChart& chart, const std::vector<PatchSample>& patches) {
  ASSERT_NE(chart.Scans.Create(static_cast<int32_t>(patches.size())), nullptr);
  for (size_t i = 0; i < patches.size(); ++i) {
    OrvZColorPatchScan& record = chart.Scans.m_pData[i];
    for (int c = 0; c < 3; ++c) record.Color[c] = patches[i].reference[c];
    record.Weight = patches[i].weight;
    record.Gray = patches[i].gray;
    record.Rect[0] = record.Rect[1] = record.Rect[2] = record.Rect[3] = 0;
    record.ResetMeasurement();
    record.SampleCount = patches[i].samples;
    for (int c = 0; c < 3; ++c) record.SampleSum[c] = patches[i].measured[c] * patches[i].samples;
  }
}

// The profile the engine hands over: linear tone response on the 16-bit scale.
void EngineProfile(OrvZColorProfile& profile) { profile.SetToneResponse(1.0, kFull, nullptr, 100.0, 1.0, 1.0, 1.0); }

// A fitted-looking profile to see whether a failed match touched it.
void MarkedProfile(OrvZColorProfile& profile) {
  EngineProfile(profile);
  const double matrix[3][3] = {{0.8, 0.1, 0.1}, {0.2, 0.7, 0.1}, {0.0, 0.2, 0.8}};
  const double zOverY = 1.1, xOverY = 0.9, y = 1.3;
  profile.SetMatrixAndWhite(matrix, &zOverY, &xOverY, &y);
  const _ORVZVECTOR2 points[3] = {{0.0, 0.0}, {30000.0, 20000.0}, {kFull, kFull}};
  OrvZColorNonlinear n;
  n.m_dEnv[1] = kFull;
  ASSERT_EQ(n.SetCurves(points, 3, points, 3, points, 3), 0);
  profile.m_Nonlinear1 = n;
  profile.m_bNonlinear1Used = true;
  profile.m_Nonlinear2 = n;
  profile.m_bNonlinear2Used = true;
}

void ExpectSameFit(const OrvZColorProfile& a, const OrvZColorProfile& b) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_EQ(a.m_dMatrix[i][j], b.m_dMatrix[i][j]);
    EXPECT_EQ(a.m_dWhitePoint[i], b.m_dWhitePoint[i]);
  }
  EXPECT_TRUE(a.m_Nonlinear1 == b.m_Nonlinear1);
  EXPECT_TRUE(a.m_Nonlinear2 == b.m_Nonlinear2);
  EXPECT_EQ(a.m_bNonlinear1Used, b.m_bNonlinear1Used);
  EXPECT_EQ(a.m_bNonlinear2Used, b.m_bNonlinear2Used);
}

OrvZColorMatchParam Param(OrvZColorMatrix* fitter) {
  OrvZColorMatchParam param{};
  param.ColorMatrix = fitter;
  param.EstimateVal = -1.0;
  return param;
}

void ExpectIdentity(const OrvZColorProfile& profile) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(profile.m_dMatrix[i][j], i == j ? 1.0 : 0.0);
}

// Greys whose measured components are the references times (0.5, 0.8, 0.625), so the white
// balance is (2, 1.25, 1.6).
std::vector<PatchSample> BalancedGreys() {
  std::vector<PatchSample> greys;
  for (double g : {50000.0, 30000.0, 12000.0, 4000.0}) greys.push_back(Grey(g, g * 0.5, g * 0.8, g * 0.625));
  return greys;
}

TEST(OrvZColorMatchChartTest, NeutralOnlyChartGivesIdentityAndWhiteBalance) {
  OrvZColorChart chart;
  FillChart(chart, BalancedGreys());
  OrvZColorMatrix fitter;
  OrvZColorMatchParam param = Param(&fitter);
  OrvZColorProfile profile;
  MarkedProfile(profile);
  OrvZColorNonlinear secondBefore = profile.m_Nonlinear2;

  ASSERT_EQ(MatchChartColors(&param, &profile, &chart, false, kFull, -1.0, false, 0), 0);
  ExpectIdentity(profile);
  EXPECT_NEAR(profile.m_dWhitePoint[0], 2.0, 1e-12);
  EXPECT_NEAR(profile.m_dWhitePoint[1], 1.25, 1e-12);
  EXPECT_NEAR(profile.m_dWhitePoint[2], 1.6, 1e-12);
  EXPECT_FALSE(profile.m_bNonlinear1Used);
  EXPECT_TRUE(profile.m_Nonlinear2 == secondBefore);  // no black offset asked for
  EXPECT_EQ(param.EstimateVal, -1.0);                 // nothing was fitted
  // The white matrix follows the new white point.
  EXPECT_NEAR(profile.m_dWhiteMatrix[0][0], 2.0, 1e-12);
  EXPECT_NEAR(profile.m_dWhiteMatrix[2][2], 1.6, 1e-12);
}

// The brightest grey may be clipped: white comes from the brightest but one; of two equally bright
// greys the second is the white.
TEST(OrvZColorMatchChartTest, WhiteComesFromTheBrightestButOne) {
  struct Case {
    const char* name;
    std::vector<PatchSample> greys;
    double white[3];
  };
  const std::vector<Case> cases = {
      {"clipped top",
       {Grey(60000.0, 65535.0, 65535.0, 65535.0), Grey(40000.0, 20000.0, 32000.0, 25000.0),
        Grey(10000.0, 5000.0, 8000.0, 6250.0)},
       {2.0, 1.25, 1.6}},
      {"tie: second of the two",
       {Grey(40000.0, 10000.0, 32000.0, 40000.0), Grey(40000.0, 20000.0, 32000.0, 25000.0)},
       {2.0, 1.25, 1.6}},
      {"white below 1", {Grey(100.0, 0.5, 0.5, 0.5), Grey(50.0, 0.25, 0.25, 0.25)}, {1.0, 1.0, 1.0}},
      {"one grey", {Grey(40000.0, 20000.0, 32000.0, 25000.0)}, {2.0, 1.25, 1.6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrvZColorChart chart;
    FillChart(chart, c.greys);
    OrvZColorMatrix fitter;
    OrvZColorMatchParam param = Param(&fitter);
    OrvZColorProfile profile;
    EngineProfile(profile);
    ASSERT_EQ(MatchChartColors(&param, &profile, &chart, false, kFull, -1.0, false, 0), 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(profile.m_dWhitePoint[i], c.white[i], 1e-12);
  }
}

TEST(OrvZColorMatchChartTest, OneOrTwoColouredPatchesFailAndLeaveTheProfile) {
  const double ref[3][3] = {{30000.0, 10000.0, 5000.0}, {5000.0, 30000.0, 10000.0}, {10000.0, 5000.0, 30000.0}};
  for (int coloured = 1; coloured <= 2; ++coloured) {
    SCOPED_TRACE(coloured);
    std::vector<PatchSample> patches = BalancedGreys();
    for (int i = 0; i < coloured; ++i) patches.push_back(Colour(ref[i], ref[i]));
    // A third coloured patch without samples does not count.
    PatchSample unsampled = Colour(ref[2], ref[2]);
    unsampled.samples = 0;
    patches.push_back(unsampled);
    OrvZColorChart chart;
    FillChart(chart, patches);
    OrvZColorMatrix fitter;
    OrvZColorMatchParam param = Param(&fitter);
    OrvZColorProfile profile, before;
    MarkedProfile(profile);
    MarkedProfile(before);
    EXPECT_EQ(MatchChartColors(&param, &profile, &chart, true, kFull, -1.0, true, 0), -1);
    ExpectSameFit(profile, before);
    EXPECT_EQ(param.EstimateVal, -1.0);
  }
}

TEST(OrvZColorMatchChartTest, ChartWithoutRecords) {
  OrvZColorChart chart;
  OrvZColorMatrix fitter;
  OrvZColorMatchParam param = Param(&fitter);
  OrvZColorProfile profile;
  EXPECT_EQ(MatchChartColors(&param, &profile, &chart, false, kFull, -1.0, false, 0), static_cast<int16_t>(0xffff));
}

// Greys measured as 0.5 * reference + 1000 in every component: the map x -> 2x - 2000 restores
// them, so the white point is 2 and the black curve cuts off 2000.
std::vector<PatchSample> OffsetGreys() {
  std::vector<PatchSample> greys;
  for (double g : {60000.0, 40000.0, 20000.0, 4000.0}) {
    const double m = 0.5 * g + 1000.0;
    greys.push_back(Grey(g, m, m, m));
  }
  return greys;
}

TEST(OrvZColorMatchChartTest, BlackCorrectionWithoutCurvesAddsTheBlackCurve) {
  OrvZColorChart chart;
  FillChart(chart, OffsetGreys());
  OrvZColorMatrix fitter;
  OrvZColorMatchParam param = Param(&fitter);
  OrvZColorProfile profile;
  EngineProfile(profile);
  ASSERT_EQ(MatchChartColors(&param, &profile, &chart, false, kFull, -1.0, true, 0), 0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(profile.m_dWhitePoint[i], 2.0, 1e-9);
  ASSERT_TRUE(profile.m_bNonlinear2Used);
  OrvZColorNonlinear black;
  ASSERT_EQ(OrvZColorProfile::GetNonlinear2(&profile, &black), 0);
  // Every neutral patch lands on its reference through the white point and the black curve.
  for (const PatchSample& grey : OffsetGreys()) {
    double v[3] = {grey.measured[0] * 2.0, grey.measured[1] * 2.0, grey.measured[2] * 2.0};
    black.Convert(v, v);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(v[c], (grey.reference[c]) * kFull / (kFull - 2000.0), 1e-6);
  }
  double atOffset[3] = {2000.0, 2000.0, 2000.0};
  black.Convert(atOffset, atOffset);
  for (double v : atOffset) EXPECT_NEAR(v, 0.0, 1e-9);
}

// A darkest grey as bright as the white one leaves the black map undefined: no offset, no NaN.
TEST(OrvZColorMatchChartTest, BlackCorrectionWithOneGreyKeepsTheWhiteBalance) {
  OrvZColorChart chart;
  FillChart(chart, {Grey(40000.0, 20000.0, 20000.0, 20000.0)});
  OrvZColorMatrix fitter;
  OrvZColorMatchParam param = Param(&fitter);
  OrvZColorProfile profile;
  EngineProfile(profile);
  ASSERT_EQ(MatchChartColors(&param, &profile, &chart, false, kFull, -1.0, true, 0), 0);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(profile.m_dWhitePoint[i], 2.0);
  EXPECT_FALSE(profile.m_bNonlinear2Used);
}

TEST(OrvZColorMatchChartTest, BlackCorrectionWithCurvesComputesNoOffset) {
  OrvZColorChart chart;
  FillChart(chart, OffsetGreys());
  OrvZColorMatrix fitter;
  OrvZColorMatchParam param = Param(&fitter);
  OrvZColorProfile profile;
  MarkedProfile(profile);
  const OrvZColorNonlinear secondBefore = profile.m_Nonlinear2;
  ASSERT_EQ(MatchChartColors(&param, &profile, &chart, true, kFull, -1.0, true, 0), 0);
  EXPECT_TRUE(profile.m_Nonlinear2 == secondBefore);
  EXPECT_TRUE(profile.m_bNonlinear2Used);  // as it was
  // White from the second grey alone: 40000 / 21000.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(profile.m_dWhitePoint[i], 40000.0 / 21000.0, 1e-12);
  // The tone curves take the offset: every grey lands on its reference scaled by the white.
  ASSERT_TRUE(profile.m_bNonlinear1Used);
  OrvZColorNonlinear curves;
  ASSERT_EQ(OrvZColorProfile::GetNonlinear1(&profile, &curves), 0);
  for (const PatchSample& grey : OffsetGreys()) {
    double v[3] = {grey.measured[0], grey.measured[1], grey.measured[2]};
    curves.Convert(v, v);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(v[c], grey.reference[c] * 21000.0 / 40000.0, 1e-6);
  }
  double zero[3] = {0.0, 0.0, 0.0};
  curves.Convert(zero, zero);
  for (double v : zero) EXPECT_NEAR(v, 0.0, 1e-9);
}

// A chart rendered through a known matrix and white balance: adjusted device colours u give the
// references u * M and were measured as u / white.
struct RenderedChart {
  double matrix[3][3] = {{0.7, 0.2, 0.1}, {0.2, 0.6, 0.3}, {0.1, 0.2, 0.6}};  // columns sum to 1
  double white[3] = {2.0, 1.25, 1.6};
  std::vector<PatchSample> patches;

  RenderedChart() {
    for (double g : {50000.0, 30000.0, 10000.0}) patches.push_back(Grey(g, g / white[0], g / white[1], g / white[2]));
    const double devices[][3] = {{30000, 8000, 4000},  {5000, 25000, 9000},  {6000, 7000, 28000},
                                 {20000, 20000, 3000}, {3000, 18000, 22000}, {24000, 5000, 19000},
                                 {12000, 9000, 7000},  {40000, 30000, 25000}};
    for (const auto& u : devices) {
      double reference[3], measured[3];
      for (int j = 0; j < 3; ++j) {
        reference[j] = 0.0;
        for (int i = 0; i < 3; ++i) reference[j] += u[i] * matrix[i][j];
        measured[j] = u[j] / white[j];
      }
      patches.push_back(Colour(reference, measured));
    }
  }
};

TEST(OrvZColorMatchChartTest, RecoversARenderedProfile) {
  RenderedChart rendered;
  PatchSample unsampled = rendered.patches.back();
  unsampled.samples = 0;
  PatchSample unweighted = rendered.patches.back();
  unweighted.weight = 0.0;
  rendered.patches.push_back(unsampled);
  rendered.patches.push_back(unweighted);
  OrvZColorChart chart;
  FillChart(chart, rendered.patches);
  OrvZColorMatrix fitter;
  fitter.MaxGenerations = 200;
  OrvZColorMatchParam param = Param(&fitter);
  OrvZColorProfile profile;
  EngineProfile(profile);
  ASSERT_EQ(MatchChartColors(&param, &profile, &chart, false, kFull, -1.0, false, 0), 0);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(profile.m_dMatrix[i][j], rendered.matrix[i][j], 1e-3) << i << j;
    EXPECT_NEAR(profile.m_dWhitePoint[i], rendered.white[i], 1e-12);
  }
  // The remaining error is what is left of rounding in the search, small against the 16-bit scale.
  EXPECT_GE(param.EstimateVal, 0.0);
  EXPECT_LT(param.EstimateVal, 10.0);
  // Corrected colours: every record with samples, whatever its weight; not the unsampled one.
  const int32_t n = chart.GetScanCount();
  for (int32_t i = 0; i < n - 2; ++i) {
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(chart.Scans.m_pData[i].CorrectedColor[c], rendered.patches[i].measured[c], 1e-6);
  }
  EXPECT_EQ(chart.Scans.m_pData[n - 2].CorrectedColor[0], -1.0);
  EXPECT_NEAR(chart.Scans.m_pData[n - 1].CorrectedColor[0], unweighted.measured[0], 1e-6);
}

// With curves the coloured patches go through the tone curves of the greys before the fit. The
// offset greys give the curve m -> 1.05 (m - 1000) between them and the white 40000 / 21000; a
// coloured patch of adjusted device colour u measured as u / 2 + 1000 is then restored to u.
TEST(OrvZColorMatchChartTest, CurvesCorrectTheColouredPatchesBeforeTheFit) {
  const RenderedChart rendered;
  std::vector<PatchSample> patches = OffsetGreys();
  const double devices[][3] = {{30000, 8000, 4000},  {5000, 25000, 9000},  {6000, 7000, 28000},
                               {20000, 20000, 4000}, {4000, 18000, 22000}, {24000, 5000, 19000}};
  std::vector<std::vector<double>> restored;
  for (const auto& u : devices) {
    double reference[3], measured[3];
    for (int j = 0; j < 3; ++j) {
      reference[j] = 0.0;
      for (int i = 0; i < 3; ++i) reference[j] += u[i] * rendered.matrix[i][j];
      measured[j] = u[j] / 2.0 + 1000.0;
    }
    patches.push_back(Colour(reference, measured));
  }
  OrvZColorChart chart;
  FillChart(chart, patches);
  OrvZColorMatrix fitter;
  fitter.MaxGenerations = 200;
  OrvZColorMatchParam param = Param(&fitter);
  OrvZColorProfile profile;
  EngineProfile(profile);
  ASSERT_EQ(MatchChartColors(&param, &profile, &chart, true, kFull, -1.0, false, 0), 0);
  const double white = 40000.0 / 21000.0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(profile.m_dMatrix[i][j], rendered.matrix[i][j], 1e-3) << i << j;
    EXPECT_NEAR(profile.m_dWhitePoint[i], white, 1e-12);
  }
  EXPECT_TRUE(profile.m_bNonlinear1Used);
  // Corrected colours carry the curves but not the white balance.
  for (size_t p = 0; p < std::size(devices); ++p) {
    const OrvZColorPatchScan& record = chart.Scans.m_pData[OffsetGreys().size() + p];
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(record.CorrectedColor[c], devices[p][c] / white, 1e-6);
  }
}

// Refuses every allocation from the `from`-th one on.
class RefuseFrom : public platform::Allocator {
 public:
  explicit RefuseFrom(int from) : m_from(from), m_previous(platform::SetAllocator(this)) {}
  ~RefuseFrom() override { platform::SetAllocator(m_previous); }
  void* Allocate(size_t bytes) override {
    if (m_attempts++ >= m_from) {
      ++m_refused;
      return nullptr;
    }
    return std::malloc(bytes == 0 ? 1 : bytes);
  }
  void Free(void* block) override { std::free(block); }
  int m_attempts = 0;
  int m_refused = 0;

 private:
  int m_from;
  platform::Allocator* m_previous;
};

// Memory running out at any point, also while the black curve is built after the fit, leaves the
// profile exactly as it was.
TEST(OrvZColorMatchChartTest, ShortMemoryNeverLeavesAHalfFittedProfile) {
  std::vector<PatchSample> patches = OffsetGreys();
  const RenderedChart rendered;
  for (const PatchSample& patch : rendered.patches)
    if (!patch.gray) patches.push_back(patch);
  bool failedAfterTheFit = false;
  for (int from = 0;; ++from) {
    SCOPED_TRACE(from);
    OrvZColorChart chart;
    FillChart(chart, patches);
    OrvZColorMatrix fitter;
    fitter.MaxGenerations = 5;
    OrvZColorMatchParam param = Param(&fitter);
    OrvZColorProfile profile, before;
    MarkedProfile(profile);
    MarkedProfile(before);
    int16_t status;
    int refused;
    {
      RefuseFrom allocator(from);
      status = MatchChartColors(&param, &profile, &chart, false, kFull, -1.0, true, 0);
      refused = allocator.m_refused;
    }
    if (refused == 0) {
      ASSERT_EQ(status, 0);
      EXPECT_TRUE(profile.m_bNonlinear2Used);
      break;
    }
    if (status != 0) {
      ExpectSameFit(profile, before);
      EXPECT_EQ(param.EstimateVal, -1.0);
      if (fitter.Solved) failedAfterTheFit = true;
    }
    ASSERT_LT(from, 10000);
  }
  EXPECT_TRUE(failedAfterTheFit);
}

}  // namespace
