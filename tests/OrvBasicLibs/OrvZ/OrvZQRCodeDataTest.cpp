#include "OrvBasicLibs/OrvZ/OrvZQRCodeData.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(OrvZQRCodeDataTest, Defaults) {
  OrvZQRCodeData data;
  EXPECT_EQ(data.m_version, 1);
  EXPECT_EQ(data.m_mode, 0);
  EXPECT_EQ(data.m_level, 0);
  EXPECT_EQ(data.m_maskPattern, -1);
  EXPECT_EQ(data.m_fifth, 1);
  EXPECT_EQ(data.m_textLength, 0);

  std::memcpy(data.m_text, "12345", 5);
  data.m_textLength = 5;
  data.m_version = 7;
  EXPECT_EQ(data.SetDefaults(), &data);
  EXPECT_EQ(data.m_textLength, 0);
  EXPECT_EQ(data.m_version, 1);
  EXPECT_EQ(std::memcmp(data.m_text, "12345", 5), 0);  // the old bytes stay, none counts
}

TEST(OrvZQRCodeDataTest, SettingsOutsideTheirRangesAreRefused) {
  OrvZQRCodeData data;
  struct Case {
    int32_t (OrvZQRCodeData::*set)(int32_t);
    int16_t OrvZQRCodeData::*field;
    int32_t good, low, high;
  };
  const Case cases[] = {
      {&OrvZQRCodeData::SetVersion, &OrvZQRCodeData::m_version, 40, 0, 41},
      {&OrvZQRCodeData::SetMode, &OrvZQRCodeData::m_mode, 3, -1, 4},
      {&OrvZQRCodeData::SetLevel, &OrvZQRCodeData::m_level, 2, -1, 4},
      {&OrvZQRCodeData::SetMaskPattern, &OrvZQRCodeData::m_maskPattern, 7, -2, 8},
      {&OrvZQRCodeData::SetFifthSetting, &OrvZQRCodeData::m_fifth, 9, 0, 40000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((data.*c.set)(c.good), 0);
    EXPECT_EQ(data.*c.field, c.good);
    EXPECT_EQ((data.*c.set)(c.low), -10001);
    EXPECT_EQ((data.*c.set)(c.high), -10001);
    EXPECT_EQ(data.*c.field, c.good);
  }
}
