#include "OrvBasicLibs/OrvZ/OrvZIniFileIO.h"

#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kNihonCp932[] = "\x93\xFA\x96\x7B";
const char kNihonUtf8[] = "\xE6\x97\xA5\xE6\x9C\xAC";

// A file whose memory code page is UTF-8 and whose file code page is the Japanese one: twin mode.
class IniTwinTest : public ::testing::Test {
 protected:
  IniTwinTest() {
    m_file.SetMemoryCodePage(65001);
    m_file.SetFileCodePage(932);
  }

  int32_t Read(const std::string& text) {
    OrvZStorageMemBrowse storage(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
    return m_file.Read(&storage);
  }

  std::string Written(int32_t* status) {
    OrvZStorageMemoryWrite storage;
    *status = m_file.Write(&storage, false);
    return std::string(reinterpret_cast<const char*>(storage.GetData()), static_cast<size_t>(storage.GetSize()));
  }

  std::string Names() const {
    std::string out;
    for (int32_t i = 0; i < m_file.GetSectionCount(); ++i) {
      if (i > 0) out += ',';
      out += OrvZString(m_file.GetSectionAt(i)->Name()).GetString();
    }
    return out;
  }

  OrvZIniFileIO m_file;
};

TEST_F(IniTwinTest, ModeDependsOnTheCodePages) {
  EXPECT_TRUE(m_file.IsTwinModeActive());
  m_file.SetFileCodePage(65001);
  EXPECT_FALSE(m_file.IsTwinModeActive());
  m_file.SetFileCodePage(-3);  // read as the system code page
  EXPECT_TRUE(m_file.IsTwinModeActive());
}

TEST_F(IniTwinTest, PlainSectionIsReadAsConvertedUtf8Twin) {
  ASSERT_EQ(0, Read(std::string("[Setting]\r\nname=") + kNihonCp932 + "\r\n"));
  EXPECT_EQ("UTF8_Setting", Names());
  OrvZString value;
  ASSERT_EQ(0, m_file.GetValueText("Setting", "name", &value, nullptr, nullptr));
  EXPECT_STREQ(kNihonUtf8, value.GetString());
  EXPECT_EQ(65001, value.GetCodePage());
  EXPECT_EQ(m_file.GetSectionAt(0), m_file.FindSection("Setting", nullptr, false, true));
}

TEST_F(IniTwinTest, WrittenUtf8TwinWinsOverItsPlainSection) {
  ASSERT_EQ(
      0, Read(std::string("[Setting]\r\nname=") + kNihonCp932 + "\r\n[UTF8_Setting]\r\nname=" + kNihonUtf8 + "!\r\n"));
  EXPECT_EQ("UTF8_Setting", Names());
  OrvZString value;
  ASSERT_EQ(0, m_file.GetValueText("Setting", "name", &value, nullptr, nullptr));
  EXPECT_EQ(std::string(kNihonUtf8) + "!", value.GetString());
}

TEST_F(IniTwinTest, OwnEncodingIsCarriedUnconverted) {
  ASSERT_EQ(0, Read("[S]\r\np=\x01\x93\xFA\r\n"));
  OrvZString value;
  ASSERT_EQ(0, m_file.GetValueText("S", "p", &value, nullptr, nullptr));
  EXPECT_STREQ("\x01\x93\xFA", value.GetString());
}

TEST_F(IniTwinTest, WritesUtf8TwinsAndLegacyTwinsOnlyWhenAsked) {
  ASSERT_EQ(0, m_file.SetValueText("A", "name", kNihonUtf8));
  EXPECT_EQ("UTF8_A", Names());
  int32_t status = 1;
  EXPECT_EQ(std::string("[UTF8_A]\r\nname=") + kNihonUtf8 + "\r\n", Written(&status));
  EXPECT_EQ(0, status);

  const UINT saved = GetACP();
  ASSERT_TRUE(platform::SetAnsiCodePage(932));
  m_file.GetSectionAt(0)->SetModified(true);
  m_file.SetWriteLegacyTwins(true);
  const std::string text = Written(&status);
  platform::SetAnsiCodePage(saved);
  EXPECT_EQ(0, status);
  EXPECT_EQ(std::string("[UTF8_A]\r\nname=") + kNihonUtf8 + "\r\n[A]\r\nname=" + kNihonCp932 + "\r\n", text);
}

TEST_F(IniTwinTest, RemovingASectionRemovesItsTwin) {
  m_file.SetWriteLegacyTwins(true);
  ASSERT_EQ(0, Read("[UTF8_A]\r\nk=v\r\n[UTF8_B]\r\nk=w\r\n"));
  OrvZIniFileIOSection plain;
  plain.SetName("A");
  plain.SetValueText("k", OrvZString("v"), -1, true, -3);
  ASSERT_EQ(0, m_file.AddSection(&plain, -1, true));
  EXPECT_EQ("UTF8_A,UTF8_B,A", Names());
  EXPECT_EQ(0, m_file.RemoveSection("UTF8_A"));
  EXPECT_EQ("UTF8_B", Names());
}

TEST_F(IniTwinTest, PrefixIsCaseSensitive) {
  EXPECT_TRUE(OrvZIniFileIO::HasUtf8Prefix("UTF8_A"));
  EXPECT_FALSE(OrvZIniFileIO::HasUtf8Prefix("utf8_A"));
  ASSERT_EQ(0, Read("[utf8_A]\r\nk=v\r\n"));
  EXPECT_EQ("UTF8_utf8_A", Names());
  OrvZString plain;
  EXPECT_EQ(0, m_file.StripUtf8Prefix("UTF8_x", &plain));
  EXPECT_STREQ("x", plain.GetString());
  EXPECT_EQ(1, m_file.StripUtf8Prefix("x", &plain));
}

}  // namespace
