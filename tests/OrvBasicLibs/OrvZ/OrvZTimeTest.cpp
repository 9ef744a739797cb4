#include "OrvBasicLibs/OrvZ/OrvZTime.h"

#include "OrvBasicLibs/OrvZ/OrvZFileFormat_Storage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemoryWrite.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Local time is Japan's (UTC+9, no daylight saving) while a test runs, so the fields are fixed.
class OrvZTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    m_hadZone = zone != nullptr;
    if (m_hadZone) m_zone = zone;
    setenv("TZ", "JST-9", 1);
    tzset();
  }
  void TearDown() override {
    if (m_hadZone) {
      setenv("TZ", m_zone.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool m_hadZone = false;
  std::string m_zone;
};

std::vector<uint8_t> Bytes(OrvZStorageMemoryWrite& storage) {
  return std::vector<uint8_t>(storage.GetData(), storage.GetData() + storage.GetSize());
}

}  // namespace

TEST_F(OrvZTimeTest, CurrentTimeComesFromTheClock) {
  orvtest::FakeClock clock;
  clock.SetRealtimeSeconds(1700000000);
  OrvZTime now = 0;
  EXPECT_EQ(OrvZGetCurrentTime(&now), 0);
  EXPECT_EQ(now, 1700000000);
}

TEST_F(OrvZTimeTest, SplitsIntoLocalFields) {
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  EXPECT_EQ(OrvZTimeToLocalFields(0, &year, &month, &day, &hour, &minute, &second), 0);
  EXPECT_EQ(year, 1970);
  EXPECT_EQ(month, 1);
  EXPECT_EQ(day, 1);
  EXPECT_EQ(hour, 9);
  EXPECT_EQ(minute, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(OrvZTimeToLocalFields(1700000000, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(OrvZTimeTest, NoTimeIsRefusedAndLeavesTheFields) {
  int32_t year = 77;
  EXPECT_EQ(
      static_cast<uint16_t>(OrvZTimeToLocalFields(ORVZ_TIME_NONE, &year, nullptr, nullptr, nullptr, nullptr, nullptr)),
      0xFFFF);
  EXPECT_EQ(year, 77);
  EXPECT_STREQ(OrvZTimeToString(ORVZ_TIME_NONE, nullptr).GetString(), "Invalid");
}

TEST_F(OrvZTimeTest, FormatsWithTheDefaultOrTheCallersFormat) {
  EXPECT_STREQ(OrvZTimeToString(0, nullptr).GetString(), "1970/01/01 09:00:00");
  EXPECT_STREQ(OrvZTimeToString(1700000000, nullptr).GetString(), "2023/11/15 07:13:20");
  EXPECT_STREQ(OrvZTimeToString(1700000000, "%d-%d-%d_%d.%d.%d").GetString(), "2023-11-15_7.13.20");
  EXPECT_EQ(OrvZTimeToString(0, nullptr).GetCodePage(), OrvZString::GetDefaultCodePage());
}

TEST_F(OrvZTimeTest, LocalFieldsConvertBack) {
  OrvZTime t = 0;
  EXPECT_EQ(OrvZTimeFromLocalFields(&t, 2023, 11, 15, 7, 13, 20, -1), 0);
  EXPECT_EQ(t, 1700000000);
  // Month and year offsets are applied inside: 1 January is month 1, day 1.
  EXPECT_EQ(OrvZTimeFromLocalFields(&t, 1970, 1, 1, 9, 0, 0, -1), 0);
  EXPECT_EQ(t, 0);
  OrvZTime other = 0;
  EXPECT_EQ(OrvZTimeFromLocalFields(&other, 1970, 1, 1, 9, 0, 0, 2), 0);  // any other flag: let it decide
  EXPECT_EQ(other, t);
}

TEST_F(OrvZTimeTest, FileTimeOfAFileAndOfAMissingOne) {
  char dir[] = "/tmp/orvz-time-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/stamp.bin";
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  const struct timespec times[2] = {{1600000000, 0}, {1600000123, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

  OrvZTime t = 5;
  EXPECT_EQ(OrvZGetFileTime(&t, path.c_str()), 0);
  EXPECT_EQ(t, 1600000123);
  t = 5;
  EXPECT_EQ(static_cast<uint16_t>(OrvZGetFileTime(&t, (std::string(dir) + "/missing").c_str())), 0xFFFF);
  EXPECT_EQ(t, 5);
  std::remove(path.c_str());
  rmdir(dir);
}

TEST_F(OrvZTimeTest, RecordRoundTripsThroughAChunk) {
  OrvZStorageMemoryWrite storage;
  {
    OrvZFileFormat_Storage container(&storage, true);
    ASSERT_EQ(container.BeginChunk(5, 0), 0);
    EXPECT_EQ(OrvZTimeWrite(1700000000, &container), 0);
    ASSERT_EQ(container.EndChunk(), 0);
    ASSERT_EQ(container.Close(), 0);
  }
  const std::vector<uint8_t> bytes = Bytes(storage);
  ASSERT_EQ(bytes.size(), 76u + 20u + 16u);
  const std::vector<uint8_t> record(bytes.begin() + 96, bytes.end());
  EXPECT_EQ(record, (std::vector<uint8_t>{1, 0, 0, 0, 0x00, 0xF1, 0x53, 0x65, 0, 0, 0, 0, 0, 0, 0, 0}));

  storage.Seek(0, OrvZStorage::ORIGIN_START);
  OrvZFileFormat_Storage reader(&storage, false);
  ASSERT_EQ(reader.ReadNextChunk(nullptr, nullptr, nullptr), 0);
  OrvZTime t = 0;
  EXPECT_EQ(OrvZTimeRead(&t, &reader), 0);
  EXPECT_EQ(t, 1700000000);
}

TEST_F(OrvZTimeTest, RecordOfAnotherVersionIsRefused) {
  std::vector<uint8_t> bytes(76 + 20 + 16, 0);
  OrvZFileFormatMakeHeader(bytes.data());
  const uint8_t chunk[20] = {36, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0};
  std::memcpy(bytes.data() + 76, chunk, sizeof chunk);
  bytes[96] = 2;  // version 2
  bytes[100] = 9;
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  OrvZFileFormat_Storage reader(&storage, false);
  ASSERT_EQ(reader.ReadNextChunk(nullptr, nullptr, nullptr), 0);
  OrvZTime t = 42;
  EXPECT_EQ(OrvZTimeRead(&t, &reader), OrvZFileFormat::ERR_VERSION);
  EXPECT_EQ(t, 42);
}

TEST_F(OrvZTimeTest, RecordFunctionsPassTheContainersErrorsOn) {
  OrvZStorageMemoryWrite storage;
  OrvZFileFormat_Storage container(&storage, true);
  EXPECT_EQ(OrvZTimeWrite(1, &container), OrvZFileFormat::ERR_WRITE);  // no chunk begun
  OrvZFileFormat closed;
  OrvZTime t = 3;
  EXPECT_EQ(OrvZTimeRead(&t, &closed), OrvZFileFormat::ERR_READ);
  EXPECT_EQ(t, 3);
}
