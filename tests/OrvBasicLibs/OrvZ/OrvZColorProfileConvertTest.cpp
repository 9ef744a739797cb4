// Line conversions through a profile's direct tables, the inverse conversion, and the check that a
// profile is configured before it is shared.
#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"
#include "OrvBasicLibs/OrvZ/OrvZDebug.h"
#include "OrvBasicLibs/OrvZ/OrvZPixelRecords.h"
#include "OrvBasicLibs/OrvZ/OrvZStringEx2.h"
#include "tests/OrvBasicLibs/OrvZ/CurveTestPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

OrvZColorProfile WithMaxValue(double maxValue) {
  OrvZColorProfile profile;
  EXPECT_EQ(profile.SetToneResponse(1.0, maxValue, nullptr, 100, 1, 1, 1), 0);
  return profile;
}

// A first non-linear conversion that halves component 0 and leaves the others (its curves work on
// 0..1 of the full scale).
void HalveComponent0(OrvZColorProfile& profile) {
  profile.m_Nonlinear1.m_Curve[0] = orvz_test::Curve({{0, 0}, {1, 0.5}});
  profile.ClearConvertCache();
}

TEST(OrvZColorProfileConvertTest, InputsBeyondTheTableUseItsLastEntry) {
  OrvZColorProfile profile;  // full scale 255
  uint16_t line[6] = {300, 65535, 7, 255, 256, 0};
  ASSERT_EQ(profile.Convert(line, 2), 0);
  const uint16_t expected[6] = {255, 255, 7, 255, 255, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(line[i], expected[i]) << i;
}

TEST(OrvZColorProfileConvertTest, ConvertChoosesItsStepsFromTheFlags) {
  OrvZColorProfile profile = WithMaxValue(1000);
  HalveComponent0(profile);  // the table differs from the identity, but the flag is off
  const double doubling[3][3] = {{2, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  ASSERT_EQ(profile.SetConvMatrix(doubling), 0);
  uint16_t line[3] = {100, 200, 300};
  ASSERT_EQ(profile.Convert(line, 1), 0);
  EXPECT_EQ(line[0], 200);  // the matrix alone, no output table
  EXPECT_EQ(line[1], 200);

  profile.m_bNonlinear1Used = true;
  profile.ClearConvertCache();
  uint16_t both[3] = {100, 200, 300};
  ASSERT_EQ(profile.Convert(both, 1), 0);
  EXPECT_EQ(both[0], 100);  // doubled, then halved
  EXPECT_EQ(both[2], 300);

  ASSERT_EQ(profile.SetConvMatrix(nullptr), 0);
  uint16_t tableOnly[3] = {100, 200, 300};
  ASSERT_EQ(profile.Convert(tableOnly, 1), 0);
  EXPECT_EQ(tableOnly[0], 50);
}

TEST(OrvZColorProfileConvertTest, MatrixResultsAreClampedToTheTable) {
  OrvZColorProfile profile;
  const double m[3][3] = {{2, 0, 0.25}, {0, -1, 0}, {0, 0, 1}};  // row vectors: output j = sum in_i m[i][j]
  ASSERT_EQ(profile.SetConvMatrix(m), 0);
  uint16_t line[3] = {200, 100, 50};
  ASSERT_EQ(profile.ConvertSwitched(line, 1, true, false), 0);
  EXPECT_EQ(line[0], 255);  // 400 beyond the end
  EXPECT_EQ(line[1], 0);    // -100 below zero
  EXPECT_EQ(line[2], 100);  // 0.25 * 200 + 50
}

TEST(OrvZColorProfileConvertTest, EveryLayoutConvertsAlike) {
  OrvZColorProfile profile = WithMaxValue(4095);
  HalveComponent0(profile);
  const double m[3][3] = {{0.8, 0.1, 0.1}, {0.1, 0.8, 0.3}, {0.1, 0.1, 0.6}};
  ASSERT_EQ(profile.SetConvMatrix(m), 0);
  const uint16_t input[4][3] = {{0, 0, 0}, {4095, 4095, 4095}, {200, 3000, 17}, {5000, 1, 255}};
  for (bool matrix : {false, true}) {
    for (bool output : {false, true}) {
      SCOPED_TRACE(testing::Message() << "matrix " << matrix << " output " << output);
      uint16_t reference[12];
      uint16_t line48[12];
      _ORVZPIXEL48 records[4];
      uint8_t bytes[16];
      for (int p = 0; p < 4; ++p) {
        for (int c = 0; c < 3; ++c) reference[3 * p + c] = line48[3 * p + c] = input[p][c];
        records[p] = {input[p][0], input[p][1], input[p][2]};
        for (int c = 0; c < 3; ++c) bytes[4 * p + c] = static_cast<uint8_t>(input[p][c] & 0xFF);
        bytes[4 * p + 3] = static_cast<uint8_t>(0xA0 + p);
      }
      ASSERT_EQ(profile.ConvertSwitched(reference, 4, matrix, output), 0);
      ASSERT_EQ(profile.ConvertLine48(line48, 4, matrix, output), 0);
      ASSERT_EQ(profile.ConvertPixels48(records, 4, matrix, output), 0);
      ASSERT_EQ(profile.ConvertPixels32(bytes, 4, matrix, output), 0);
      for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(records[p].b, reference[3 * p]);
        EXPECT_EQ(records[p].g, reference[3 * p + 1]);
        EXPECT_EQ(records[p].r, reference[3 * p + 2]);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(line48[3 * p + c], reference[3 * p + c]);
        EXPECT_EQ(bytes[4 * p + 3], 0xA0 + p);  // the fourth byte is left alone
      }
      // The bytes went in as the low bytes of the inputs; their results are the low bytes of the
      // table values.
      uint16_t low[12];
      for (int i = 0; i < 12; ++i) low[i] = input[i / 3][i % 3] & 0xFF;
      ASSERT_EQ(profile.ConvertSwitched(low, 4, matrix, output), 0);
      for (int p = 0; p < 4; ++p) {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(bytes[4 * p + c], low[3 * p + c] & 0xFF) << p << c;
      }
    }
  }
  // The low byte, not a clamp: 200 doubled by the matrix is 400, written as 400 - 256.
  const double doubling[3][3] = {{2, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  ASSERT_EQ(profile.SetConvMatrix(doubling), 0);
  uint8_t pixel[4] = {200, 1, 2, 3};
  ASSERT_EQ(profile.ConvertPixels32(pixel, 1, true, false), 0);
  EXPECT_EQ(pixel[0], 144);
}

TEST(OrvZColorProfileConvertTest, InverseEncodeIsExactWithin32Halvings) {
  OrvZColorProfile profile;  // identity encoding, full scale 255
  const double target[3] = {100, 50, 0};
  double linear[3];
  profile.InverseEncode(linear, target, -1);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(linear[c], target[c], 1e-7) << c;
  EXPECT_EQ(linear[2], 0.0);  // at the encoding of 0 at once
  // Every step halves the range 0..255, so a result of at most 32 steps is a multiple of 255 / 2^32.
  for (int c = 0; c < 2; ++c) {
    const double steps = linear[c] * 4294967296.0 / 255.0;
    EXPECT_EQ(steps, std::floor(steps)) << c;
  }
}

TEST(OrvZColorProfileConvertTest, InverseConvertUndoesTheInverseMatrix) {
  OrvZColorProfile profile;
  const double forward[3][3] = {{1.2, -0.1, 0}, {-0.1, 1.1, 0}, {0, 0.2, 0.9}};
  ASSERT_EQ(profile.SetMatrix(forward, nullptr), 0);
  const double target[3] = {120, 60, 30};
  double out[3];
  ASSERT_EQ(profile.InverseConvert(target, out), 0);
  for (int j = 0; j < 3; ++j) {
    const double expected = target[0] * forward[0][j] + target[1] * forward[1][j] + target[2] * forward[2][j];
    EXPECT_NEAR(out[j], expected, 1e-6) << j;
  }
  const double singular[3][3] = {{1, 2, 3}, {2, 4, 6}, {1, 1, 1}};
  ASSERT_EQ(profile.SetInvConvMatrix(singular), 0);
  double kept[3] = {-1, -2, -3};
  EXPECT_EQ(profile.InverseConvert(target, kept), -10101);
  EXPECT_EQ(kept[0], -1);
  EXPECT_EQ(kept[2], -3);
}

#ifndef NDEBUG
// How often the check of a setting changed under running conversions has failed so far.
int32_t SharingReports() {
  OrvZStringEx2 log;
  OrvZDebug::GetAssertLog(log, "\n");
  const std::string text(log.GetString());
  const std::string marker = "a setting changed while conversions run";
  const size_t at = text.find(marker);
  if (at == std::string::npos) return 0;
  const size_t line = text.rfind('\n', at);
  const size_t count = text.find("Cnt=", line == std::string::npos ? 0 : line);
  return std::stoi(text.substr(count + 4));
}
#endif

TEST(OrvZColorProfileConvertTest, ChangingASettingUnderRunningConversionsIsReportedInDebugBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is made by debug builds only";
#else
  OrvZColorProfile profile;
  uint16_t line[3] = {1, 2, 3};
  ASSERT_EQ(profile.Convert(line, 1), 0);
  const double gamma = 2.2;
  ASSERT_EQ(profile.SetGamma(&gamma), 0);  // no conversion running: fine
  const int32_t before = SharingReports();
  profile.m_lConversionsInProgress.store(1);  // as while another thread converts a line
  ASSERT_EQ(profile.SetGamma(&gamma), 0);
  EXPECT_EQ(SharingReports(), before + 1);
  profile.m_lConversionsInProgress.store(0);
  ASSERT_EQ(profile.Convert(line, 1), 0);
  EXPECT_EQ(profile.m_lConversionsInProgress.load(), 0);  // a conversion leaves the count as it was
#endif
}

}  // namespace
