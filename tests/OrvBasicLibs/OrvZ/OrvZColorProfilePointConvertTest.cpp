#include "OrvBasicLibs/OrvZ/OrvZColorProfile.h"
#include "tests/OrvBasicLibs/OrvZ/CurveTestPoints.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(OrvZColorProfilePointConvertTest, PowerWithToe) {
  struct ToeCase {
    double x;
    double g;
    double expected;
  };
  const ToeCase cases[] = {
      {0.01, 2.0, 0.01 / 16},                         // toe: x / 16 above x^2
      {0.5, 2.0, 0.25},       {0.0001, 0.5, 0.0016},  // toe: 16 x below sqrt(x)
      {0.64, 0.5, 0.8},       {0.3, 1.0 + 1e-12, 0.3}, {0.0, 2.2, 0.0},
  };
  for (const ToeCase& c : cases) {
    EXPECT_NEAR(OrvZColorProfile::PowerWithToe(c.x, c.g), c.expected, 1e-6 * std::max(1.0, c.expected))
        << c.x << " ^ " << c.g;
  }
}

TEST(OrvZColorProfilePointConvertTest, DefaultProfileEncodesAndDecodesToItself) {
  const OrvZColorProfile profile;
  const double in[3] = {0, 100, 255};
  double encoded[3];
  double decoded[3];
  profile.EncodeValue(encoded, in);
  profile.DecodeValue(decoded, in);
  for (int c = 0; c < 3; ++c) {
    EXPECT_DOUBLE_EQ(encoded[c], in[c]);
    EXPECT_DOUBLE_EQ(decoded[c], in[c]);
  }
  // Decoding clamps to the code range.
  const double outside[3] = {-5, 300, 128};
  profile.DecodeValue(decoded, outside);
  EXPECT_EQ(decoded[0], 0.0);
  EXPECT_EQ(decoded[1], 255.0);
  EXPECT_DOUBLE_EQ(decoded[2], 128.0);
}

TEST(OrvZColorProfilePointConvertTest, GammaRoundTripsAndComponentsStayApart) {
  OrvZColorProfile profile;
  ASSERT_EQ(profile.SetToneResponse(2.2, 4095.0, nullptr, 100.0, 1.0, 1.0, 1.0), 0);
  profile.m_bLinearToe = false;
  const double codes[3] = {100, 2000, 4000};
  double linear[3];
  double back[3];
  profile.DecodeValue(linear, codes);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(linear[c], 4095.0 * std::pow(codes[c] / 4095.0, 2.2), 1e-3 * 4095.0);
  profile.EncodeValue(back, linear);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(back[c], codes[c], 2.0);
  // A component's result does not depend on the others.
  const double alone[3] = {linear[1], linear[1], linear[1]};
  double aloneOut[3];
  profile.EncodeValue(aloneOut, alone);
  EXPECT_EQ(aloneOut[0], back[1]);
  EXPECT_EQ(aloneOut[2], back[1]);
}

TEST(OrvZColorProfilePointConvertTest, ToneCurvesAndTheLastConversionTakePart) {
  OrvZColorProfile profile;
  const OrvZCnvPolyLine curve = orvz_test::Curve({{0, 0}, {0.5, 0.25}, {1, 1}});
  ASSERT_EQ(profile.SetToneResponse(1.0, 255.0, &curve, 100.0, 1.0, 1.0, 1.0), 0);
  const double in[3] = {127.5, 0, 255};
  double encoded[3];
  profile.EncodeValue(encoded, in);
  EXPECT_DOUBLE_EQ(encoded[0], 63.75);
  EXPECT_DOUBLE_EQ(encoded[2], 255.0);
  double decoded[3];
  profile.DecodeValue(decoded, encoded);
  EXPECT_NEAR(decoded[0], 127.5, 1e-9);

  // The fourth conversion applies last, on the profile's full scale.
  profile.m_Nonlinear4.m_Curve[0] = orvz_test::Curve({{0, 0}, {1, 0.5}});
  profile.m_bNonlinear4Used = true;
  profile.EncodeValue(encoded, in);
  EXPECT_DOUBLE_EQ(encoded[0], 63.75 / 2);
  EXPECT_DOUBLE_EQ(encoded[2], 255.0);
}

}  // namespace
