#include "OrvBasicLibs/OrvZ/OrvZTiffExif.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifWithMakerNote.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);

std::vector<uint8_t> ExifTagBytes(OrvZTiffExif& doc, uint16_t id) {
  OrvZTiffExifTag tag;
  if (doc.GetExifTag(&tag, 0, id, nullptr) != 0 || !tag.HasData()) return {};
  return std::vector<uint8_t>(tag.m_value.m_pData, tag.m_value.m_pData + tag.m_value.m_lCount);
}

void AddMainAndExif(OrvZTiffExif& doc) {
  OrvZTiffExifIFD empty;
  ASSERT_EQ(doc.InsertIFD(empty, -1), 0);
  ASSERT_EQ(doc.InsertExifIFD(empty, -1), 0);
}

OrvZTiffExifTag Rationals(uint16_t id, const std::vector<double>& values) {
  std::vector<OrvZTiffExifRational> r;
  for (double v : values) r.push_back({static_cast<uint32_t>(v * 1000000 + 0.5), 1000000});
  OrvZTiffExifTag tag;
  tag.SetRationals(id, r.data(), static_cast<uint32_t>(r.size()));
  return tag;
}

class MakerNoteDocument : public OrvZTiffExifWithMakerNote {
 public:
  int32_t FindMakerNoteIFD(const uint8_t*, int32_t) override { return -1; }
  int32_t GetMakerNoteIFDOffset() override { return 0; }
  int16_t WriteMakerNoteHeader(OrvZStorage*) override { return 0; }
};

// Pins the process's time zone for one test.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    const char* old = std::getenv("TZ");
    m_had = old != nullptr;
    if (m_had) m_old = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (m_had)
      setenv("TZ", m_old.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool m_had = false;
  std::string m_old;
};

int64_t Local(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = 0;
  return static_cast<int64_t>(std::mktime(&t));
}

int64_t Iptc(const std::string& date, const std::string& time) {
  return OrvZTiffExif::ParseIptcDateTime(
      reinterpret_cast<const uint8_t*>(date.data()), static_cast<int32_t>(date.size()),
      reinterpret_cast<const uint8_t*>(time.data()), static_cast<int32_t>(time.size()));
}

}  // namespace

// ---- user comment ---------------------------------------------------------------------------------------

TEST(OrvZTiffExifFlags, UserCommentCharacterCodes) {
  OrvZTiffExif doc;
  AddMainAndExif(doc);
  ASSERT_EQ(doc.SetUserComment(32, "abc"), 0);
  EXPECT_EQ(ExifTagBytes(doc, 37510), (std::vector<uint8_t>{'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'a', 'b', 'c'}));
  ASSERT_EQ(doc.SetUserComment(32, "caf\xE9"), 0);
  EXPECT_EQ(ExifTagBytes(doc, 37510), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 'c', 'a', 'f', 0xE9}));
  ASSERT_EQ(doc.SetUserComment(32, nullptr), 0);
  EXPECT_EQ(ExifTagBytes(doc, 37510), (std::vector<uint8_t>{'A', 'S', 'C', 'I', 'I', 0, 0, 0}));
  ASSERT_EQ(doc.SetUserComment(2, "x"), 0);
  EXPECT_EQ(ExifTagBytes(doc, 37510), (std::vector<uint8_t>{'J', 'I', 'S', 0, 0, 0, 0, 0, 'x'}));

  const std::vector<uint8_t> before = ExifTagBytes(doc, 37510);
  EXPECT_EQ(doc.SetUserComment(4, "abc"), kFailed);
  EXPECT_EQ(doc.SetUserComment(-1, "abc"), kFailed);
  EXPECT_EQ(ExifTagBytes(doc, 37510), before);

  OrvZTiffExif noExif;
  EXPECT_NE(noExif.SetUserComment(1, "abc"), 0);
}

TEST(OrvZTiffExifFlags, UnicodeUserCommentIsLittleEndianWithMarkAndZeroUnit) {
  OrvZTiffExif doc;
  AddMainAndExif(doc);
  ASSERT_EQ(doc.SetUserCommentUnicode(OrvZString("AB", OrvZString::WHOLE_TEXT, 65001)), 0);
  EXPECT_EQ(ExifTagBytes(doc, 37510), (std::vector<uint8_t>{'U', 'N', 'I', 'C', 'O', 'D', 'E', 0, 0xFF, 0xFE, 0x41,
                                                            0x00, 0x42, 0x00, 0x00, 0x00}));
  // A character outside Latin-1 goes as its UTF-16 unit.
  ASSERT_EQ(doc.SetUserCommentUnicode(OrvZString("\xE6\x97\xA5", OrvZString::WHOLE_TEXT, 65001)), 0);
  const std::vector<uint8_t> bytes = ExifTagBytes(doc, 37510);
  ASSERT_EQ(bytes.size(), 14u);
  EXPECT_EQ(bytes[10], 0xE5);
  EXPECT_EQ(bytes[11], 0x65);
}

// ---- text tags, flags, XMP ----------------------------------------------------------------------------

TEST(OrvZTiffExifFlags, TextTagSettersInsertAsciiWithTheZero) {
  OrvZTiffExif doc;
  AddMainAndExif(doc);
  ASSERT_EQ(doc.SetMake("Maker", 0), 0);
  ASSERT_EQ(doc.SetModel("M1", 0), 0);
  ASSERT_EQ(doc.SetSoftware("Tool 1.0", 0), 0);
  ASSERT_EQ(doc.SetDateTime("2022:03:29 12:18:33", 0), 0);
  ASSERT_EQ(doc.SetOrientationTag(6, 0), 0);
  OrvZTiffExifTag tag;
  ASSERT_EQ(doc.GetTag(&tag, 0, 271, nullptr), 0);
  EXPECT_EQ(tag.m_ulType, 2u);
  EXPECT_EQ(tag.m_ulCount, 6u);
  OrvZString make;
  ASSERT_EQ(doc.GetMake(&make, 0), 0);
  EXPECT_STREQ(make.GetString(), "Maker");
  EXPECT_STREQ(doc.GetSoftwareText(0).GetString(), "Tool 1.0");
  EXPECT_STREQ(doc.GetDateTime(0).GetString(), "2022:03:29 12:18:33");
  EXPECT_EQ(doc.GetOrientation(0), 6);
  EXPECT_NE(doc.SetMake("X", 1), 0);  // no such IFD
  EXPECT_EQ(doc.SetMake(nullptr, 0), kFailed);
  // Without a text, DateTime is the current date and time.
  ASSERT_EQ(doc.SetDateTime(nullptr, 0), 0);
  EXPECT_EQ(doc.GetDateTime(0).GetLength(), 19);
}

TEST(OrvZTiffExifFlags, ThumbnailNeedsASecondMainIFD) {
  OrvZTiffExif doc;
  OrvZTiffExifIFD empty;
  ASSERT_EQ(doc.InsertIFD(empty, -1), 0);
  doc.SetHasThumbnail(true);
  doc.m_bThumbnailIsJpeg = 1;
  ASSERT_NE(doc.m_thumbnail.Alloc(4, true), nullptr);
  EXPECT_FALSE(doc.HasThumbnailImage());
  EXPECT_FALSE(doc.HasJpegThumbnail());
  ASSERT_EQ(doc.InsertIFD(empty, -1), 0);
  EXPECT_TRUE(doc.HasThumbnailImage());
  EXPECT_TRUE(doc.HasJpegThumbnail());
  EXPECT_FALSE(doc.HasUncompressedThumbnail());
}

TEST(OrvZTiffExifFlags, XmpPacketFromTheDocumentOrTag700) {
  OrvZTiffExif doc;
  AddMainAndExif(doc);
  OrvZBufferINT8U out;
  EXPECT_EQ(doc.GetXmpPacket(&out), kFailed);
  OrvZTiffExifTag ascii;
  ascii.SetAscii(700, "<x/>");
  ASSERT_EQ(doc.SetTag(ascii, 0), 0);
  EXPECT_EQ(doc.GetXmpPacket(&out), kFailed);
  OrvZTiffExifTag bytes;
  const uint8_t packet[4] = {'<', 'y', '/', '>'};
  bytes.SetBytes(700, packet, 4);
  ASSERT_EQ(doc.SetTag(bytes, 0), 0);
  ASSERT_EQ(doc.GetXmpPacket(&out), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out.m_pData), out.m_lCount), "<y/>");
  EXPECT_FALSE(doc.HasXmpPacket());
  OrvZBufferINT8U own;
  ASSERT_NE(own.Alloc(3, true), nullptr);
  own.m_pData[0] = 'a', own.m_pData[1] = 'b', own.m_pData[2] = 'c';
  ASSERT_EQ(doc.SetXmp(&own), 0);
  EXPECT_TRUE(doc.HasXmpPacket());
  ASSERT_EQ(doc.GetXmpPacket(&out), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out.m_pData), out.m_lCount), "abc");
}

TEST(OrvZTiffExifFlags, CameraDataBlocks) {
  OrvZTiffExif doc;
  OrvZBufferINT8U out;
  EXPECT_FALSE(doc.HasCameraYYData());
  EXPECT_EQ(doc.GetCameraYYData(&out), kFailed);
  EXPECT_EQ(doc.GetCameraCCData(&out), kFailed);
  ASSERT_NE(doc.m_cameraYYData.Alloc(2, true), nullptr);
  doc.m_cameraYYData.m_pData[0] = 7;
  doc.m_cameraYYData.m_pData[1] = 8;
  EXPECT_TRUE(doc.HasCameraYYData());
  EXPECT_EQ(doc.GetCameraYYData(nullptr), kFailed);
  ASSERT_EQ(doc.GetCameraYYData(&out), 0);
  EXPECT_EQ(out.m_pData[1], 8);
}

TEST(OrvZTiffExifFlags, ColourSpaceCode) {
  struct Case {
    bool jpeg;
    const char* interop;  // null: none
    int32_t colorSpace;   // 0: none
    std::vector<double> white;
    std::vector<double> primaries;
    int32_t plain;
    int32_t withMakerNote;
  };
  const std::vector<double> d65 = {0.3127, 0.3290};
  const std::vector<double> adobe = {0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
  const std::vector<double> srgb = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
  const Case cases[] = {
      {true, "R03", 1, {}, {}, 2, 2},
      {true, "R98", 65535, {}, {}, 1, 1},
      {false, "R03", 65535, {}, {}, -1, 2},  // the index counts for JPEG sources only
      {false, nullptr, 1, {}, {}, 1, 1},
      {false, nullptr, 0, d65, srgb, -1, 2},
      {false, nullptr, 0, d65, adobe, 2, 2},
      {false, nullptr, 0, {0.3127 * 1.011, 0.3290}, adobe, -1, 2},
      {false, nullptr, 0, d65, {0.64, 0.33, 0.21, 0.71, 0.15}, -1, 2},
  };
  for (const Case& c : cases) {
    OrvZTiffExif plain;
    MakerNoteDocument maker;
    for (OrvZTiffExif* doc : {static_cast<OrvZTiffExif*>(&plain), static_cast<OrvZTiffExif*>(&maker)}) {
      AddMainAndExif(*doc);
      OrvZTiffExifIFD empty;
      ASSERT_EQ(doc->InsertInteropIFD(empty, -1), 0);
      doc->SetSourceIsTiff(!c.jpeg);
      OrvZTiffExifTag tag;
      if (c.interop != nullptr) {
        tag.SetAscii(1, c.interop);
        ASSERT_EQ(doc->SetInteropTag(tag, 0), 0);
      }
      if (c.colorSpace != 0) {
        tag.SetShort(40961, static_cast<uint16_t>(c.colorSpace));
        ASSERT_EQ(doc->SetExifTag(tag, 0), 0);
      }
      if (!c.white.empty()) {
        ASSERT_EQ(doc->SetTag(Rationals(318, c.white), 0), 0);
      }
      if (!c.primaries.empty()) {
        ASSERT_EQ(doc->SetTag(Rationals(319, c.primaries), 0), 0);
      }
    }
    EXPECT_EQ(plain.GetColorSpaceCode(), c.plain) << (c.interop ? c.interop : "-") << " " << c.colorSpace;
    EXPECT_EQ(plain.GetColorSpaceKind(), c.plain);
    EXPECT_EQ(maker.GetColorSpaceCode(), c.withMakerNote) << (c.interop ? c.interop : "-") << " " << c.colorSpace;
  }
}

TEST(OrvZTiffExifFlags, ResolutionsAndFlagGetters) {
  OrvZTiffExif doc;
  AddMainAndExif(doc);
  EXPECT_EQ(doc.GetXResolution(0), -1e10);
  OrvZTiffExifTag tag;
  tag.SetRational(282, 300, 1);
  ASSERT_EQ(doc.SetTag(tag, 0), 0);
  EXPECT_DOUBLE_EQ(doc.GetXResolution(0), 300.0);
  EXPECT_EQ(doc.GetYResolution(0), -1e10);
  EXPECT_TRUE(doc.IsBigEndian());
  doc.SetIptcAsLong(true);
  EXPECT_TRUE(doc.GetIptcAsLong());
  EXPECT_TRUE(doc.GetReadMakerNote());
  EXPECT_FALSE(MakerNoteDocument().GetReadMakerNote());
}

// ---- exposure time, dates and maker checks ----------------------------------------------------------------

TEST(OrvZTiffExifDates, ExposureTimeTexts) {
  const struct {
    double t;
    const char* separator;
    const char* expected;
  } cases[] = {
      {1.0 / 250, nullptr, "1/250"},
      {0.0077, nullptr, "1/125"},
      {0.3, nullptr, "0,3"},
      {0.3, ".", "0.3"},
      {2.0, nullptr, "2"},
      {75.4, nullptr, "75"},
      {75.5, nullptr, "76"},
      {0.0, nullptr, ""},
      {-1.0, nullptr, ""},
      {0.1, nullptr, "1/10"},
      {1.0 / 30000, nullptr, "1/20000"},
      {61.0, nullptr, "60"},
      {1.3, nullptr, "1,3"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(OrvZTiffExif::FormatExposureTime(c.t, nullptr, false, OrvZString(), c.separator).GetString(),
                 c.expected)
        << c.t;
  }
  EXPECT_STREQ(OrvZTiffExif::FormatExposureTime(1.0 / 250, nullptr, true, OrvZString("T"), nullptr).GetString(),
               "T250");
  EXPECT_STREQ(OrvZTiffExif::FormatExposureTime(0.1, nullptr, true, OrvZString("T"), nullptr).GetString(), "T10");
}

TEST(OrvZTiffExifDates, CallerTablesWithBulbAndOneSecond) {
  const int32_t shortTimes[] = {0, 1, 2, 100};
  const int32_t longTimes[] = {5, 10};
  const OrvZTiffExif::ExposureTables tables = {shortTimes, 4, longTimes, 2};
  EXPECT_STREQ(OrvZTiffExif::FormatExposureTime(0.01, &tables, false, OrvZString(), nullptr).GetString(), "1/100");
  EXPECT_STREQ(OrvZTiffExif::FormatExposureTime(0.27, &tables, false, OrvZString(), nullptr).GetString(), "1/2");
  EXPECT_STREQ(OrvZTiffExif::FormatExposureTime(0.9, &tables, false, OrvZString(), nullptr).GetString(), "1");
  const int32_t bulb[] = {0};
  const OrvZTiffExif::ExposureTables bulbOnly = {bulb, 1, longTimes, 2};
  EXPECT_STREQ(OrvZTiffExif::FormatExposureTime(0.01, &bulbOnly, false, OrvZString(), nullptr).GetString(), "Bulb");
}

TEST(OrvZTiffExifDates, IptcDatesInTwoZones) {
  for (const char* zone : {"UTC0", "Asia/Tokyo"}) {
    TimeZone pinned(zone);
    EXPECT_EQ(Iptc("20220329", "121833+0900"), Local(2022, 3, 29, 12, 18, 33) + 32400) << zone;
    EXPECT_EQ(Iptc("20220329", "121833-0530"), Local(2022, 3, 29, 12, 18, 33) - 19800) << zone;
    EXPECT_EQ(Iptc("20220329", "121833"), Local(2022, 3, 29, 0, 0, 0)) << zone;  // too short: midnight
    EXPECT_EQ(Iptc("20220329", ""), Local(2022, 3, 29, 0, 0, 0)) << zone;
    // Seven bytes leave the date at its zero fields (day 0 of January 1900).
    std::tm zero{};
    zero.tm_isdst = 0;
    EXPECT_EQ(Iptc("2022032", ""), static_cast<int64_t>(std::mktime(&zero))) << zone;
  }
  TimeZone utc("UTC0");
  EXPECT_EQ(Iptc("20220329", "121833+0000"), 1648556313);
}

TEST(OrvZTiffExifDates, IptcTextsBeyondTheWorkAreaAreRefused) {
  TimeZone utc("UTC0");
  std::string longDate = "20220329" + std::string(192, '9');
  std::string longTime = "121833+0900" + std::string(189, '0');
  EXPECT_EQ(Iptc(longDate, "121833+0000"), -1);
  EXPECT_EQ(Iptc("20220329", longTime), -1);
  // 127 bytes still fit.
  EXPECT_EQ(Iptc("20220329" + std::string(119, ' '), "121833+0000"), 1648556313);
}

TEST(OrvZTiffExifDates, AnyDateForms) {
  for (const char* zone : {"UTC0", "Asia/Tokyo"}) {
    TimeZone pinned(zone);
    const int64_t base = Local(2022, 3, 29, 12, 18, 33);
    const struct {
      const char* text;
      int64_t expected;
    } cases[] = {
        {"2022-03-29T12:18:33-05:30", base - 19800},
        {"2022-03-29T12:18:33+09:00", base + 32400},
        {"2022-03-29T12:18:33Z", base},
        {"2022-03-29T12:18:33", base},
        {"2022/03/29 12:18:33", base},
        {"2022:03:29 12:18:33", base},
        {"2022-03-29", Local(2022, 3, 29, 0, 0, 0)},
        {"20220329", Local(2022, 3, 29, 0, 0, 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(OrvZTiffExif::ParseAnyDateTime(OrvZString(c.text)), c.expected) << c.text;
  }
}

TEST(OrvZTiffExifDates, OrientationRangeAndMakerChecks) {
  EXPECT_FALSE(OrvZTiffExif::IsValidOrientation(0));
  EXPECT_TRUE(OrvZTiffExif::IsValidOrientation(1));
  EXPECT_TRUE(OrvZTiffExif::IsValidOrientation(8));
  EXPECT_FALSE(OrvZTiffExif::IsValidOrientation(9));

  OrvZTiffExif doc;
  AddMainAndExif(doc);
  EXPECT_FALSE(OrvZTiffExif::IsPanasonic(&doc));
  doc.SetMake("PANASONIC Corp", 0);
  EXPECT_TRUE(OrvZTiffExif::IsPanasonic(&doc));
  doc.SetMake("Panasoni", 0);
  EXPECT_FALSE(OrvZTiffExif::IsPanasonic(&doc));

  doc.SetSoftware("vantorex kandrel 3.1", 0);
  EXPECT_FALSE(OrvZTiffExif::IsOwnDng(&doc));  // not a DNG document
  doc.SetFileKind(120);
  EXPECT_TRUE(OrvZTiffExif::IsOwnDng(&doc));
  doc.SetSoftware("Other", 0);
  EXPECT_FALSE(OrvZTiffExif::IsOwnDng(&doc));
  EXPECT_FALSE(OrvZTiffExif::IsOwnDng(nullptr));
}
