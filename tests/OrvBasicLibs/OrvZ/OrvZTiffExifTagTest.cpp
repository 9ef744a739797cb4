#include "OrvBasicLibs/OrvZ/OrvZString.h"
#include "OrvBasicLibs/OrvZ/OrvZTiffExifTag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);

OrvZTiffExifTag MakeTag(uint16_t id, uint32_t type, uint32_t count, const void* bytes) {
  OrvZTiffExifTag tag;
  EXPECT_EQ(tag.SetValue(id, type, count, bytes), 0);
  return tag;
}

std::string Dump(const OrvZTiffExifTag& tag, const _ORVZTIFFEXIF_TAGNAME* table = nullptr) {
  OrvZString text;
  EXPECT_EQ(tag.FormatDumpLine(&text, table), 0);
  return text.GetString();
}

struct RuleCase {
  const char* name;
  uint32_t type;
  std::vector<uint8_t> bytes;  // one element in host order
  int16_t intStatus;
  int32_t intValue;
  int16_t doubleStatus;
  double doubleValue;
};

template <class T>
std::vector<uint8_t> BytesOf(const T& value) {
  std::vector<uint8_t> bytes(sizeof(T));
  std::memcpy(bytes.data(), &value, sizeof(T));
  return bytes;
}

}  // namespace

TEST(OrvZTiffExifTagTest, RulesIAndDReadOneValueOfEveryKind) {
  const RuleCase cases[] = {
      {"RATIONAL 5/0", 5, BytesOf(OrvZTiffExifRational{5, 0}), kFailed, 0, 0, -1e10},
      {"RATIONAL 4000000000/1", 5, BytesOf(OrvZTiffExifRational{4000000000u, 1}), 0, 2147483647, 0, 1e9},
      {"RATIONAL 1999999999/2", 5, BytesOf(OrvZTiffExifRational{1999999999u, 2}), 0, 999999999, 0, 999999999.5},
      {"RATIONAL 2000000000/2", 5, BytesOf(OrvZTiffExifRational{2000000000u, 2}), 0, 1000000000, 0, 1e9},
      {"SRATIONAL -7/2", 10, BytesOf(OrvZTiffExifSrational{-7, 2}), 0, -3, 0, -3.5},
      {"SRATIONAL -2000000000/1", 10, BytesOf(OrvZTiffExifSrational{-2000000000, 1}), 0, -2000000000, 0, -1e9},
      {"SRATIONAL -2^31/-1", 10, BytesOf(OrvZTiffExifSrational{INT32_MIN, -1}), 0, 2147483647, 0, 1e9},
      {"FLOAT -3.9", 11, BytesOf(-3.9f), 0, -3, 0, static_cast<double>(-3.9f)},
      {"DOUBLE 1e12", 12, BytesOf(1e12), 0, INT32_MIN, 0, 1e12},
      {"LONG 3000000000", 4, BytesOf(uint32_t{3000000000u}), 0, static_cast<int32_t>(3000000000u), 0, 3e9},
      {"SBYTE -1", 6, {0xFF}, 0, -1, 0, -1.0},
      {"SSHORT -2", 8, BytesOf(int16_t{-2}), 0, -2, 0, -2.0},
      {"SHORT 65535", 3, BytesOf(uint16_t{65535}), 0, 65535, 0, 65535.0},
      {"IFD", 13, BytesOf(uint32_t{8}), kFailed, 0, kFailed, 0.0},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const OrvZTiffExifTag tag = MakeTag(1, c.type, 1, c.bytes.data());
    int32_t i = 0;
    double d = 0.0;
    EXPECT_EQ(tag.GetInt(&i, 0), c.intStatus);
    if (c.intStatus == 0) {
      EXPECT_EQ(i, c.intValue);
    }
    EXPECT_EQ(tag.GetDouble(&d, 0), c.doubleStatus);
    if (c.doubleStatus == 0) {
      EXPECT_DOUBLE_EQ(d, c.doubleValue);
    }
  }
}

TEST(OrvZTiffExifTagTest, IndexBeyondTheCountAndAnEmptyTagFail) {
  const uint16_t values[] = {1, 2};
  const OrvZTiffExifTag tag = MakeTag(1, 3, 2, values);
  int32_t v = 0;
  EXPECT_EQ(tag.GetInt(&v, 1), 0);
  EXPECT_EQ(v, 2);
  EXPECT_EQ(tag.GetInt(&v, 2), kFailed);
  OrvZTiffExifTag empty;
  double d = 0;
  EXPECT_EQ(empty.GetDouble(&d, 0), kFailed);
}

TEST(OrvZTiffExifTagTest, RuleRStoresOver65536AndSaturates) {
  EXPECT_EQ(OrvZTiffExifTag::RationalNumeratorFromDouble(1.5), 98304);
  EXPECT_EQ(OrvZTiffExifTag::RationalNumeratorFromDouble(-0.25), -16384);
  EXPECT_EQ(OrvZTiffExifTag::RationalNumeratorFromDouble(1e9), 2147483647);
  EXPECT_EQ(OrvZTiffExifTag::RationalNumeratorFromDouble(-1e9), INT32_MIN);
}

TEST(OrvZTiffExifTagTest, SettersSizeTheValueByTypeAndCount) {
  OrvZTiffExifTag tag;
  const OrvZTiffExifRational r[3] = {{1, 2}, {3, 4}, {5, 6}};
  EXPECT_EQ(tag.SetRationals(282, r, 3), 0);
  EXPECT_EQ(tag.m_value.m_lCount, 24);
  EXPECT_EQ(tag.SetAscii(271, "abc"), 0);
  EXPECT_EQ(tag.m_ulCount, 4u);
  EXPECT_EQ(tag.m_ulType, 2u);
  OrvZString text;
  EXPECT_EQ(tag.GetString(&text), 0);
  EXPECT_STREQ(text.GetString(), "abc");
}

TEST(OrvZTiffExifTagTest, ACountWhoseByteSizeOverflowsIsRefusedNotAllocated) {
  OrvZTiffExifTag tag;
  const uint8_t some[8] = {};
  // 0x20000000 RATIONALs are 4 GiB: the product wraps in 32 bits.
  EXPECT_EQ(tag.SetValue(1, 5, 0x20000000u, some), kFailed);
  EXPECT_EQ(tag.m_ulCount, 0u);
  EXPECT_FALSE(tag.HasData());
  EXPECT_EQ(OrvZTiffExifTypeDefine::ValueByteSize(4, 0x40000001u), -1);
  EXPECT_EQ(OrvZTiffExifTypeDefine::ValueByteSize(0, 1), -1);
}

TEST(OrvZTiffExifTagTest, TypedGettersAcceptOnlyTheirTypes) {
  const uint16_t shorts[] = {7, 65535};
  const OrvZTiffExifTag tag = MakeTag(279, 3, 2, shorts);
  OrvZBufferINT32U longs;
  EXPECT_EQ(tag.GetLongs(&longs), kFailed);
  ASSERT_EQ(tag.GetUInt32s(&longs), 0);
  EXPECT_EQ(longs.m_pData[1], 65535u);
  const uint32_t ifdValue = 26;
  const OrvZTiffExifTag ifd = MakeTag(330, 13, 1, &ifdValue);
  ASSERT_EQ(ifd.GetLongs(&longs), 0);
  EXPECT_EQ(longs.m_pData[0], 26u);
  const uint8_t text[] = {'A', 'B', 0, 'C', 'D'};
  OrvZString s;
  ASSERT_EQ(MakeTag(270, 2, 5, text).GetString(&s), 0);
  EXPECT_STREQ(s.GetString(), "AB");
}

TEST(OrvZTiffExifTagTest, DumpLinesKeepTheirExactForm) {
  const char make[] = "Maker";
  OrvZTiffExifTag makeTag = MakeTag(271, 2, 6, make);
  makeTag.m_ulValueOffset = 162;
  EXPECT_EQ(Dump(makeTag), "(  271)[0x000000a2] Make:ASCII[6] = \"Maker\"\n");

  const uint8_t ab[] = {'A', 'B', 0, 'C', 'D'};
  EXPECT_EQ(Dump(MakeTag(270, 2, 5, ab)), "(  270)[0x00000000] ImageDescription:ASCII[5] = \"AB\"\n");

  std::vector<uint8_t> bytes(5000);
  for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(k);
  std::string ten = "(    1)[0x00000000] InteroperabilityIndex:BYTE[10] = ";
  for (int k = 0; k < 10; ++k) {
    char piece[16];
    std::snprintf(piece, sizeof piece, " 0x%02x(%3u)", k, k);
    ten += piece;
  }
  EXPECT_EQ(Dump(MakeTag(1, 1, 10, bytes.data())), ten + "\n");
  std::string eleven = "(    1)[0x00000000] InteroperabilityIndex:BYTE[11] = ";
  for (int k = 0; k < 11; ++k) {
    char piece[8];
    std::snprintf(piece, sizeof piece, " %02x", k);
    eleven += piece;
  }
  EXPECT_EQ(Dump(MakeTag(1, 1, 11, bytes.data())), eleven + "\n");
  const std::string big = Dump(MakeTag(1, 1, 5000, bytes.data()));
  const std::string header = "(    1)[0x00000000] InteroperabilityIndex:BYTE[5000] = ";
  EXPECT_EQ(big.size(), header.size() + 4096 * 3 + 1);  // first 4096 values, then the line end

  std::vector<OrvZTiffExifRational> rationals(20, OrvZTiffExifRational{5, 0});
  const std::string r = Dump(MakeTag(282, 5, 20, rationals.data()));
  EXPECT_EQ(r.rfind("(  282)[0x00000000] XResolution:RATIONAL[20] = 5/0(    0.0000)", 0), 0u);
  size_t shown = 0;
  for (size_t at = r.find(" 5/0("); at != std::string::npos; at = r.find(" 5/0(", at + 1)) ++shown;
  EXPECT_EQ(shown, 10u);

  const int8_t minusOne = -1;
  EXPECT_EQ(Dump(MakeTag(9999, 6, 1, &minusOne)), "( 9999)[0x00000000] UNKNOWN:SBYTE[1] =  0xffffffff(  -1)\n");
  const uint8_t odd[] = {'a', 7};
  EXPECT_EQ(Dump(MakeTag(37500, 7, 2, odd)), "(37500)[0x00000000] MakerNote:UNDEFINED[2] =  0x61'a' 0x07'\xA5'\n");
  OrvZTiffExifTag typeZero;
  typeZero.m_usTagID = 274;
  EXPECT_EQ(Dump(typeZero), "(  274)[0x00000000] Orientation:UNKNOWN\n");
  OrvZTiffExifTag noData;
  noData.Reset(274, 3, 1);
  EXPECT_EQ(Dump(noData), "(  274)[0x00000000] Orientation:SHORT[1] = No Data\n");
}

TEST(OrvZTiffExifTagTest, DumpNamesComeFromTheMakerTableThenTheDefaultTable) {
  static const _ORVZTIFFEXIF_TAGNAME kMaker[] = {{1, "Version"}, {0, ""}};
  const uint8_t b = 1;
  EXPECT_EQ(Dump(MakeTag(1, 1, 1, &b), kMaker), "(    1)[0x00000000] Version:BYTE[1] =  0x01(  1)\n");
  EXPECT_EQ(Dump(MakeTag(271, 1, 1, &b), kMaker), "(  271)[0x00000000] Make:BYTE[1] =  0x01(  1)\n");
  EXPECT_EQ(Dump(MakeTag(0, 1, 1, &b), kMaker), "(    0)[0x00000000] :BYTE[1] =  0x01(  1)\n");
}
