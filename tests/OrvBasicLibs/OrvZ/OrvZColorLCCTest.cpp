// Set-up of the luminance and colour-difference converter: weights and their fixed-point forms, the
// matrices as exact inverses of each other, and the five kinds of luminance tables with their ends
// and their behaviour near black.
#include "OrvBasicLibs/OrvZ/OrvZColorLCC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);

int16_t SetupKind(OrvZColorLCC& lcc, int32_t kind, double gamma = 1.0, const uint16_t* reference = nullptr,
                  const double* read = nullptr, const double* shot = nullptr) {
  return lcc.Setup(nullptr, kind, nullptr, reference, gamma, 1.0, read, shot);
}

TEST(OrvZColorLCCTest, DefaultWeightsGiveTheFixedPointMembersAndInverseMatrices) {
  OrvZColorLCC lcc;
  ASSERT_EQ(SetupKind(lcc, OrvZColorLCC::KIND_NONE), 0);
  EXPECT_EQ(lcc.m_ulWeight1, 5041u);
  EXPECT_EQ(lcc.m_ulWeight2, 7562u);
  EXPECT_EQ(lcc.m_ulWeight3, 3781u);
  EXPECT_EQ(lcc.m_ulWeight1 + lcc.m_ulWeight2 + lcc.m_ulWeight3, 16384u);
  EXPECT_EQ(lcc.m_lC1OfChannel2, -10082);
  EXPECT_EQ(lcc.m_lC2OfChannel2, -7562);
  EXPECT_EQ(lcc.m_forwardTable.m_pData, nullptr);
  EXPECT_EQ(lcc.m_inverseTable.m_pData, nullptr);
  // Row vectors: channels times forward times inverse gives the channels back.
  for (int32_t r = 0; r < 3; ++r) {
    for (int32_t c = 0; c < 3; ++c) {
      double v = 0.0;
      for (int32_t k = 0; k < 3; ++k) v += lcc.m_dForward[r * 3 + k] * lcc.m_dInverse[k * 3 + c];
      EXPECT_NEAR(v, r == c ? 1.0 : 0.0, 1e-12) << r << c;
    }
  }
  const double w1 = 2.0 / 6.5;
  const double w3 = 1.5 / 6.5;
  EXPECT_NEAR(lcc.m_dInverse[3], 2.0 * (1.0 - w1), 1e-12);
  EXPECT_NEAR(lcc.m_dInverse[8], 2.0 * (1.0 - w3), 1e-12);
}

TEST(OrvZColorLCCTest, WeightsWithoutInverseAreSingular) {
  OrvZColorLCC lcc;
  const double weights[] = {-1.0, 0.0};  // luminance weights 1, 0, 0 still invert
  EXPECT_EQ(lcc.Setup(weights, 0, nullptr, nullptr, 1.0, 1.0, nullptr, nullptr), 0);
  // The determinant is -1/4 for any finite weights; with s = 0 the weights are not numbers.
  const double singular[] = {0.0, 0.0};
  EXPECT_EQ(lcc.Setup(singular, 0, nullptr, nullptr, 1.0, 1.0, nullptr, nullptr), OrvZColorLCC::STATUS_SINGULAR);
}

TEST(OrvZColorLCCTest, GammaTablesAreStraightNearBlack) {
  OrvZColorLCC lcc;
  ASSERT_EQ(SetupKind(lcc, OrvZColorLCC::KIND_GAMMA, 1.0), 0);
  EXPECT_EQ(lcc.m_forwardTable.m_pData, nullptr);
  ASSERT_EQ(SetupKind(lcc, OrvZColorLCC::KIND_GAMMA, 2.2), 0);
  ASSERT_EQ(lcc.m_forwardTable.m_lCount, 65537);
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(lcc.m_forwardTable.m_pData[i], 8 * i) << i;
  for (int32_t j = 0; j < 40; ++j) EXPECT_EQ(lcc.m_inverseTable.m_pData[j], std::floor(j / 8.0 + 0.5)) << j;
  EXPECT_EQ(lcc.m_forwardTable.m_pData[65535], 65535);
  EXPECT_NEAR(lcc.m_forwardTable.m_pData[16384], 65535.0 * std::pow(16384.0 / 65535.0, 1.0 / 2.2), 2.0);
}

TEST(OrvZColorLCCTest, LightnessAndCubeRootTables) {
  OrvZColorLCC lcc;
  ASSERT_EQ(SetupKind(lcc, OrvZColorLCC::KIND_LIGHTNESS), 0);
  EXPECT_EQ(lcc.m_forwardTable.m_pData[0], 0);
  EXPECT_EQ(lcc.m_forwardTable.m_pData[65535], 65535);
  // Mid grey (Y 0.18) has lightness about 49.5.
  EXPECT_NEAR(lcc.m_forwardTable.m_pData[11796] / 65535.0, 0.495, 0.002);
  ASSERT_EQ(SetupKind(lcc, OrvZColorLCC::KIND_CUBE_ROOT), 0);
  ASSERT_EQ(lcc.m_forwardTable.m_lCount, 65537);
  EXPECT_EQ(lcc.m_forwardTable.m_pData[65536], 65535);
  EXPECT_EQ(lcc.m_forwardTable.m_pData[8192], 32768);
  ASSERT_EQ(lcc.m_inverseTable.m_lCount, 65536);
  EXPECT_EQ(lcc.m_inverseTable.m_pData[32768], 8192);
  EXPECT_EQ(SetupKind(lcc, 5), kFailed);
  EXPECT_EQ(lcc.m_forwardTable.m_pData, nullptr);
}

TEST(OrvZColorLCCTest, NoiseStabilisingTableKeepsTheReferenceLevel) {
  OrvZColorLCC lcc;
  const uint16_t reference[] = {1000, 1000, 1000};
  const double read = 0.01;
  const double shot = 0.1;
  EXPECT_EQ(SetupKind(lcc, OrvZColorLCC::KIND_NOISE_STABILISING, 1.0, reference, &read, nullptr), kFailed);
  EXPECT_EQ(SetupKind(lcc, OrvZColorLCC::KIND_NOISE_STABILISING, 1.0, nullptr, &read, &shot), kFailed);
  ASSERT_EQ(SetupKind(lcc, OrvZColorLCC::KIND_NOISE_STABILISING, 1.0, reference, &read, &shot), 0);
  const uint16_t* f = lcc.m_forwardTable.m_pData;
  EXPECT_EQ(f[0], 0);
  EXPECT_EQ(f[1000], 1000);
  // Square-root growth, against the curve in double precision.
  for (int32_t i : {1, 10, 250, 4000, 65535}) {
    const double expected = (std::sqrt(1e6 * read * read + i * shot * shot * 1000.0) - 1000.0 * read) /
                            (std::sqrt(read * read + shot * shot) - read);
    EXPECT_NEAR(f[i], expected, 0.5) << i;
  }
  // Where the curve is flatter than 1 the inverse walks back to a level of that forward value.
  const uint16_t* inv = lcc.m_inverseTable.m_pData;
  for (int32_t v = 1000; v <= f[2000]; ++v) EXPECT_NEAR(f[inv[v]], v, 0.0) << v;
  // Near black the forward table skips values; those map to the next run's level.
  EXPECT_EQ(inv[0], 0);
  EXPECT_EQ(f[inv[1]], f[1]);
  EXPECT_EQ(inv[1000], 1000);
}

TEST(OrvZColorLCCTest, CopiesHoldTheirOwnTables) {
  OrvZColorLCC lcc;
  ASSERT_EQ(SetupKind(lcc, OrvZColorLCC::KIND_CUBE_ROOT), 0);
  const OrvZColorLCC copy(lcc);
  ASSERT_NE(copy.m_forwardTable.m_pData, lcc.m_forwardTable.m_pData);
  EXPECT_EQ(copy.m_forwardTable.m_pData[8192], 32768);
  EXPECT_EQ(copy.m_ulWeight2, 7562u);
}

}  // namespace
