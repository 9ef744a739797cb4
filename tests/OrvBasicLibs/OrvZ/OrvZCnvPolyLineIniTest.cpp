#include "OrvBasicLibs/OrvZ/OrvZCnvPolyLine.h"
#include "tests/OrvBasicLibs/OrvZ/CurveTestPoints.h"

#include "OrvBasicLibs/OrvZ/OrvZIniFileIO.h"
#include "OrvBasicLibs/OrvZ/OrvZIniFileIOSection.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using orvz_test::Curve;

constexpr int16_t kFailed = static_cast<int16_t>(0xFFFF);

std::string TextOf(OrvZIniFileIO& file) {
  OrvZStorageMemoryWrite storage;
  EXPECT_EQ(file.Write(&storage, false), 0);
  return std::string(reinterpret_cast<const char*>(storage.GetData()), static_cast<size_t>(storage.GetSize()));
}

TEST(OrvZCnvPolyLineIniTest, WrittenTextIsExact) {
  OrvZIniFileIO file;
  const OrvZCnvPolyLine curve = Curve({{0, 0}, {0.5, 0.25}, {1, 1}});
  ASSERT_EQ(OrvZCnvPolyLine::WriteIni(&curve, &file, "TONE", "TC_POINT_COUNT", "TC_POINTS"), 0);
  EXPECT_EQ(TextOf(file), "[TONE]\r\nTC_POINT_COUNT=3\r\nTC_POINTS=0,0,0.5,0.25,1,1\r\n");
  const OrvZCnvPolyLine third = Curve({{0, 1.0 / 3.0}, {1, 1}});
  ASSERT_EQ(OrvZCnvPolyLine::WriteIni(&third, &file, "tone", "TC_POINT_COUNT", "TC_POINTS"), 0);
  EXPECT_EQ(TextOf(file), "[TONE]\r\nTC_POINT_COUNT=2\r\nTC_POINTS=0,0.333333333333333,1,1\r\n");
}

TEST(OrvZCnvPolyLineIniTest, TheDecimalCommaLocaleDoesNotChangeTheText) {
  orvtest::CommaLocaleScope comma;
  if (!comma.Active()) GTEST_SKIP() << "locale de_DE.UTF-8 is not available";
  OrvZIniFileIO file;
  const OrvZCnvPolyLine curve = Curve({{0, 0}, {0.5, 0.25}, {1, 1}});
  ASSERT_EQ(OrvZCnvPolyLine::WriteIni(&curve, &file, "TONE", "N", "P"), 0);
  EXPECT_EQ(TextOf(file), "[TONE]\r\nN=3\r\nP=0,0,0.5,0.25,1,1\r\n");
  OrvZCnvPolyLine read;
  ASSERT_EQ(OrvZCnvPolyLine::ReadIni(&read, &file, "TONE", "N", "P"), 0);
  EXPECT_TRUE(read.IsEqual(curve));
}

TEST(OrvZCnvPolyLineIniTest, WritingCreatesTheSectionAtTheEnd) {
  OrvZIniFileIO file;
  OrvZIniFileIOSection* first = nullptr;
  ASSERT_EQ(file.GetOrAddSection("OTHER", &first), 0);
  first->SetIntValue("A", 1);
  const OrvZCnvPolyLine curve = Curve({{0, 0}, {1, 1}});
  ASSERT_EQ(OrvZCnvPolyLine::WriteIni(&curve, &file, "TONE", "N", "P"), 0);
  EXPECT_EQ(TextOf(file), "[OTHER]\r\nA=1\r\n[TONE]\r\nN=2\r\nP=0,0,1,1\r\n");
}

struct ReadCase {
  const char* name;
  const char* count;   // null: no count key
  const char* points;  // null: no points key
  int16_t status;
  std::vector<_ORVZVECTOR2> expected;  // when the read succeeds
};

TEST(OrvZCnvPolyLineIniTest, ReadingTable) {
  const ReadCase cases[] = {
      {"sorted on reading", "2", "1,1,0,0", 0, {{0, 0}, {1, 1}}},
      {"too few values", "2", "0,0,1", kFailed, {}},
      {"extra values ignored", "2", "0,0,1,1,2,2", 0, {{0, 0}, {1, 1}}},
      {"missing count", nullptr, "0,0,1,1", kFailed, {}},
      {"missing points", "2", nullptr, kFailed, {}},
      {"one point", "1", "0.5,0.5", -1, {}},
      {"negative count", "-2", "0,0,1,1", kFailed, {}},
      {"huge count", "2147483647", "0,0,1,1", kFailed, {}},
      {"count with trailing text", "2xyz", "0,0,1,1", 0, {{0, 0}, {1, 1}}},
      {"end runs settled", "3", "0,0.5,0,0.2,1,1", 0, {{0, 0.5}, {0, 0.2}, {1, 1}}},
  };
  for (const ReadCase& c : cases) {
    OrvZIniFileIOSection section;
    section.SetName("TONE");
    if (c.count != nullptr) section.SetValueText("N", OrvZString(c.count), -1, true, -3);
    if (c.points != nullptr) section.SetValueText("P", OrvZString(c.points), -1, true, -3);
    OrvZCnvPolyLine curve = Curve({{0, 0.1}, {1, 0.9}});
    const OrvZCnvPolyLine before(curve);
    EXPECT_EQ(OrvZCnvPolyLine::ReadIniSection(&curve, &section, "N", "P"), c.status) << c.name;
    if (c.status != 0) {
      EXPECT_TRUE(curve.IsEqual(before)) << c.name;
      continue;
    }
    ASSERT_EQ(curve.PointCount, static_cast<int32_t>(c.expected.size())) << c.name;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(curve.Points[i].x, c.expected[i].x) << c.name;
      EXPECT_EQ(curve.Points[i].y, c.expected[i].y) << c.name;
    }
  }
}

// An empty curve is written as the count 0; it must read back as an empty curve, and the points of
// a curve written there before must not stay behind the new count.
TEST(OrvZCnvPolyLineIniTest, AnEmptyCurveRoundTrips) {
  OrvZIniFileIO file;
  const OrvZCnvPolyLine curve = Curve({{0, 0}, {1, 1}});
  ASSERT_EQ(OrvZCnvPolyLine::WriteIni(&curve, &file, "TONE", "N", "P"), 0);
  const OrvZCnvPolyLine empty;
  ASSERT_EQ(OrvZCnvPolyLine::WriteIni(&empty, &file, "TONE", "N", "P"), 0);
  EXPECT_EQ(TextOf(file), "[TONE]\r\nN=0\r\n");
  OrvZCnvPolyLine read = Curve({{0, 0.2}, {1, 0.8}});
  ASSERT_EQ(OrvZCnvPolyLine::ReadIni(&read, &file, "tone", "N", "P"), 0);
  EXPECT_EQ(read.PointCount, 0);
  // And through the text of a file.
  const std::string text = TextOf(file);
  OrvZStorageMemBrowse source(text.data(), static_cast<int32_t>(text.size()));
  OrvZIniFileIO again;
  ASSERT_EQ(again.Read(&source), 0);
  read = Curve({{0, 0.2}, {1, 0.8}});
  ASSERT_EQ(OrvZCnvPolyLine::ReadIni(&read, &again, "TONE", "N", "P"), 0);
  EXPECT_EQ(read.PointCount, 0);
}

TEST(OrvZCnvPolyLineIniTest, MissingArguments) {
  OrvZIniFileIO file;
  OrvZCnvPolyLine curve;
  EXPECT_EQ(OrvZCnvPolyLine::ReadIni(&curve, &file, "TONE", "N", "P"), kFailed);
  EXPECT_EQ(OrvZCnvPolyLine::ReadIni(&curve, nullptr, "TONE", "N", "P"), kFailed);
  EXPECT_EQ(OrvZCnvPolyLine::ReadIni(&curve, &file, nullptr, "N", "P"), kFailed);
  EXPECT_EQ(OrvZCnvPolyLine::ReadIni(&curve, &file, "TONE", nullptr, "P"), kFailed);
}

}  // namespace
