// The L*a*b* tables against LittleCMS's CIE formulas, for random colours away from the linear
// segment's knee (t = 0.008856), where the two sides of the formula meet and a table step can fall
// on either side.
#include "OrvBasicLibs/OrvZ/OrvZColorLAB.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

// Tolerances (white value 4095): the forward tables sample X, Y and Z at a quarter of a pixel unit,
// an error of up to 0.125 / 4095 in t; just above the knee f rises by t^(-2/3) / 3 (about 7 there),
// so a* = 500 (fx - fy) can be off by up to about 0.11 and b* = 200 (fy - fz) by 0.045, L* by
// 0.015; the outputs are rounded to 1/128 and 1/256 on top.
constexpr double kLTolerance = 0.02;
constexpr double kATolerance = 0.12;
constexpr double kBTolerance = 0.06;
// Back to RGB: the tables give X, Y and Z rounded to whole pixel units, which the inverse matrix
// (entries up to about 3.2 in magnitude, rows summing to about 5.3 in absolute value) spreads.
constexpr double kRGBTolerance = 4.0;

bool NearKnee(double t) { return std::fabs(t - 0.008856) < 0.002; }

TEST(OrvZColorLABOracleTest, RandomColoursMatchLittleCMS) {
  const double primaries[9] = {0.9, 0.1, 0.0, 0.05, 0.9, 0.05, 0.0, 0.1, 0.9};
  for (const double* matrix : {static_cast<const double*>(nullptr), primaries}) {
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    OrvZObjContainer<OrvZColorLAB> handle;
    ASSERT_EQ(OrvZColorLAB::MakeUp(handle, matrix ? matrix : identity, 4095, -1, -1, 256, 256), 0);
    const OrvZColorLAB* lab = static_cast<OrvZColorLAB*>(handle.m_pContents.load());
    const cmsCIEXYZ white{lab->m_dWhiteXYZ[0], lab->m_dWhiteXYZ[1], lab->m_dWhiteXYZ[2]};
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> channel(0, 4095);
    int compared = 0;
    for (int n = 0; n < 3000; ++n) {
      const uint16_t bgr[3] = {static_cast<uint16_t>(channel(random)), static_cast<uint16_t>(channel(random)),
                               static_cast<uint16_t>(channel(random))};
      const double rgb[3] = {static_cast<double>(bgr[2]), static_cast<double>(bgr[1]), static_cast<double>(bgr[0])};
      double xyz[3];
      for (int j = 0; j < 3; ++j) {
        xyz[j] = rgb[0] * lab->m_dRGBToXYZ[0][j] + rgb[1] * lab->m_dRGBToXYZ[1][j] + rgb[2] * lab->m_dRGBToXYZ[2][j];
      }
      if (NearKnee(xyz[0] / white.X) || NearKnee(xyz[1] / white.Y) || NearKnee(xyz[2] / white.Z)) continue;
      ++compared;
      const cmsCIEXYZ value{xyz[0], xyz[1], xyz[2]};
      cmsCIELab reference;
      cmsXYZ2Lab(&white, &reference, &value);
      uint16_t out[3];
      ASSERT_EQ(lab->RGBtoLAB(bgr, out, 1), 0);
      EXPECT_NEAR(out[0] / 256.0, reference.L, kLTolerance) << bgr[0] << " " << bgr[1] << " " << bgr[2];
      EXPECT_NEAR(static_cast<int16_t>(out[1]) / 128.0, reference.a, kATolerance) << n;
      EXPECT_NEAR(static_cast<int16_t>(out[2]) / 128.0, reference.b, kBTolerance) << n;

      // Back: LittleCMS's inverse formula and the inverse matrix give the RGB the tables should.
      const cmsCIELab back{out[0] / 256.0, static_cast<int16_t>(out[1]) / 128.0, static_cast<int16_t>(out[2]) / 128.0};
      cmsCIEXYZ backXYZ;
      cmsLab2XYZ(&white, &backXYZ, &back);
      const double b[3] = {backXYZ.X, backXYZ.Y, backXYZ.Z};
      uint16_t ours[3];
      ASSERT_EQ(lab->LABtoRGB(out, ours, 1), 0);
      for (int j = 0; j < 3; ++j) {
        const double expected =
            b[0] * lab->m_dXYZToRGB[0][j] + b[1] * lab->m_dXYZToRGB[1][j] + b[2] * lab->m_dXYZToRGB[2][j];
        if (expected < 0 || expected > 65535) continue;
        EXPECT_NEAR(ours[2 - j], expected, kRGBTolerance) << n << " channel " << j;
      }
    }
    EXPECT_GT(compared, 2000);
  }
}

}  // namespace
