#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

struct IntCase {
  const char* what;
  int32_t got;
  int32_t expected;
};

struct TextCase {
  const char* what;
  OrvZString got;
  const char* expected;
};

// Sets TZ for one test and puts the previous value back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    const char* old = std::getenv("TZ");
    m_hadOld = old != nullptr;
    if (m_hadOld) m_old = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (m_hadOld)
      setenv("TZ", m_old.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool m_hadOld = false;
  std::string m_old;
};

}  // namespace

TEST(OrvZTiffExifFunctionsTest, OrientationArithmetic) {
  const IntCase cases[] = {
      {"Combine(6, 6)", OrvZTiffExif::CombineOrientation(6, 6), 3},
      {"Combine(2, 6)", OrvZTiffExif::CombineOrientation(2, 6), 7},
      {"Combine(6, 8)", OrvZTiffExif::CombineOrientation(6, 8), 1},
      {"Combine(0, 5)", OrvZTiffExif::CombineOrientation(0, 5), -1},
      {"Combine(5, 9)", OrvZTiffExif::CombineOrientation(5, 9), -1},
      {"CombineInverse(6, 6)", OrvZTiffExif::CombineInverseOrientation(6, 6), 1},
      {"CombineInverse(8, 6)", OrvZTiffExif::CombineInverseOrientation(8, 6), 3},
      {"Angle(-90)", OrvZTiffExif::AngleToOrientation(-90, false), 8},
      {"Angle(45)", OrvZTiffExif::AngleToOrientation(45, false), -1},
      {"Angle(360, mirrored)", OrvZTiffExif::AngleToOrientation(360, true), 2},
      {"Angle(-630, mirrored)", OrvZTiffExif::AngleToOrientation(-630, true), 7},
      {"Angle(540)", OrvZTiffExif::AngleToOrientation(540, false), 3},
      {"Angle(270, mirrored)", OrvZTiffExif::AngleToOrientation(270, true), 5},
      {"Check(9, default)", OrvZTiffExif::CheckOrientation(9, true), 1},
      {"Check(9)", OrvZTiffExif::CheckOrientation(9, false), -1},
      {"Mask(256)", static_cast<int32_t>(OrvZPowerOfTwoMask(256)), 255},
      {"Mask(1)", static_cast<int32_t>(OrvZPowerOfTwoMask(1)), 0},
      {"Mask(0)", static_cast<int32_t>(OrvZPowerOfTwoMask(0)), 0},
      {"Mask(768)", static_cast<int32_t>(OrvZPowerOfTwoMask(768)), 0},
      {"Mask(2^31)", static_cast<int32_t>(OrvZPowerOfTwoMask(0x80000000u)), 0x7FFFFFFF},
  };
  for (const IntCase& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;

  // Every orientation combined with its inverse gives the identity.
  for (int32_t o = 1; o <= 8; ++o) {
    EXPECT_EQ(OrvZTiffExif::CombineOrientation(o, OrvZTiffExif::InverseOrientation(o)), 1) << o;
    int32_t angle = 0;
    uint8_t mirrored = 9;
    ASSERT_EQ(OrvZTiffExif::OrientationToAngle(o, &angle, &mirrored), 0);
    EXPECT_EQ(OrvZTiffExif::AngleToOrientation(angle, mirrored != 0), o);
  }
  EXPECT_EQ(OrvZTiffExif::OrientationToAngle(9, nullptr, nullptr), -1);
}

TEST(OrvZTiffExifFunctionsTest, OrientRectMapsIntoTheTurnedFrame) {
  const OrvZRect frame(0, 0, 100, 50);
  const OrvZRect rect(10, 5, 20, 15);
  OrvZRect out;
  EXPECT_EQ(*OrvZTiffExif::OrientRect(&out, rect, frame, 6), OrvZRect(35, 10, 45, 20));
  EXPECT_EQ(*OrvZTiffExif::OrientRect(&out, rect, frame, 3), OrvZRect(80, 35, 90, 45));
  EXPECT_EQ(*OrvZTiffExif::OrientRect(&out, rect, frame, 1), rect);
}

TEST(OrvZTiffExifFunctionsTest, ApexConversions) {
  const struct {
    double av;
    double fNumber;
  } cases[] = {{5.0, 5.6},  {5.35, 6.3},  {5.5, 6.7},     {5.2, std::pow(2.0, 2.6)},
               {9.0, 22.0}, {10.0, 32.0}, {-1e10, -1e10}, {4.9995, 5.6}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(OrvZTiffExif::ApertureValueToFNumber(c.av), c.fNumber) << c.av;
  EXPECT_DOUBLE_EQ(ExposureTimeFromShutterSpeedValue(3.0), 0.125);
  EXPECT_EQ(ExposureTimeFromShutterSpeedValue(-1e10), -1e10);
  EXPECT_DOUBLE_EQ(SpeedValueFromISO(100.0), 5.0);
}

TEST(OrvZTiffExifFunctionsTest, ValueTextsKeepTheirBlanks) {
  const TextCase cases[] = {
      {"shutter 0.004 compact", FormatShutterSpeed(0.004, 1, false), "1/250"},
      {"shutter 0.5 compact", FormatShutterSpeed(0.5, 1, false), "1/2.0  "},
      {"shutter 2 compact", FormatShutterSpeed(2.0, 1, false), "2.0sec"},
      {"shutter 15 compact", FormatShutterSpeed(15.0, 1, false), "15sec"},
      {"shutter 15 one decimal", FormatShutterSpeed(15.0, 3, true), "15.0sec"},
      {"shutter 0.004 aligned", FormatShutterSpeed(0.004, 0, false), "1/250  "},
      {"shutter 0.5 aligned", FormatShutterSpeed(0.5, 0, false), "1/2.0  "},
      {"shutter 2 aligned", FormatShutterSpeed(2.0, 0, false), "2.0 sec"},
      {"shutter 15 aligned", FormatShutterSpeed(15.0, 0, false), "15  sec"},
      {"bias -0.7", FormatExposureBias(-0.7), "-0.7EV"},
      {"bias 0", FormatExposureBias(0.0), " 0.0EV"},
      {"bias 1.3", FormatExposureBias(1.3), "+1.3EV"},
      {"F0.95 compact", FormatFNumber(0.95, 1), "F0.95"},
      {"F5.6 aligned", FormatFNumber(5.6, 0), "F5.6 "},
      {"F11 aligned", FormatFNumber(11.0, 0), "F11  "},
      {"F11 compact", FormatFNumber(11.0, 1), "F11"},
      {"F other style", FormatFNumber(5.6, 2), ""},
  };
  for (const TextCase& c : cases) EXPECT_STREQ(c.got.GetString(), c.expected) << c.what;
}

TEST(OrvZTiffExifFunctionsTest, NumbersAndByteOrder) {
  EXPECT_DOUBLE_EQ(ParseNumberAfterFirstChar(OrvZString("f2.8")), 2.8);
  EXPECT_DOUBLE_EQ(ParseNumberAfterFirstChar(OrvZString("x")), 0.0);
  EXPECT_DOUBLE_EQ(ParseNumberAfterFirstChar(OrvZString("F abc")), 0.0);
  uint8_t b[8] = {};
  WriteUInt32(b, 0x01020304u, true);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(ReadUInt32(b, true), 0x01020304u);
  EXPECT_EQ(ReadUInt32(b, false), 0x04030201u);
  WriteUInt16(b, 0xABCD, false);
  EXPECT_EQ(ReadUInt16(b, false), 0xABCD);
  const uint8_t one[8] = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ReadDouble(one, true), 1.0);
  const uint8_t half[4] = {0, 0, 0, 0x3F};
  EXPECT_EQ(ReadFloat(half, false), 0.5f);
}

TEST(OrvZTiffExifFunctionsTest, BothDateTimeFormsGiveTheExifTextInLocalTime) {
  struct Case {
    const char* zone;
    int64_t time;
    const char* expected;
  };
  const Case cases[] = {
      {"UTC0", 0, "1970:01:01 00:00:00"},           {"UTC0", 1700000000, "2023:11:14 22:13:20"},
      {"JST-9", 1700000000, "2023:11:15 07:13:20"},                           // past midnight in the zone
      {"UTC0", -86400, "1969:12:31 00:00:00"},      {"UTC0", INT64_MAX, ""},  // no calendar time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zone << " " << c.time);
    ScopedTimeZone zone(c.zone);
    OrvZString text("previous text");
    OrvZTiffExif::FormatDateTime(&text, c.time);
    EXPECT_STREQ(text.GetString(), c.expected);
    EXPECT_STREQ(OrvZTiffExif::FormatDateTime(c.time).GetString(), c.expected);
  }
}

TEST(OrvZTiffExifFunctionsTest, DateTimesIgnoreTheSeparators) {
  ScopedTimeZone zone("UTC0");
  const int64_t colons = OrvZTiffExif::ParseDateTime("2021:03:04 05:06:07");
  EXPECT_EQ(colons, 1614834367);
  EXPECT_EQ(OrvZTiffExif::ParseDateTime("2021/03/04 05-06-07"), colons);
  EXPECT_EQ(OrvZTiffExif::ParseDateTime(nullptr), -1);
  EXPECT_EQ(OrvZTiffExif::ParseDateTime("2021"), OrvZTiffExif::ParseDateTime("2021:00:00 00:00:00"));
}

TEST(OrvZTiffExifFunctionsTest, DateCorrectionKeepsTheWrittenHourAcrossAClockChange) {
  ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  const bool before = OrvZTiffExif::GetDateCorrection();
  OrvZTiffExif::SetDateCorrection(true);
  // 14:00 in summer is 12:00 UTC.
  EXPECT_EQ(OrvZTiffExif::ParseDateTime("2021:07:01 14:00:00"), 1625140800);
  OrvZTiffExif::SetDateCorrection(false);
  // Taken as standard time: 13:00 UTC.
  EXPECT_EQ(OrvZTiffExif::ParseDateTime("2021:07:01 14:00:00"), 1625144400);
  OrvZTiffExif::SetDateCorrection(before);
}
