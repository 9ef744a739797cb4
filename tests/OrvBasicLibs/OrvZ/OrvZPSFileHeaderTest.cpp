#include "OrvBasicLibs/OrvZ/OrvZPSFileHeader.h"

#include "OrvBasicLibs/OrvZ/OrvZPSColorModeData.h"
#include "OrvBasicLibs/OrvZ/OrvZPSLayerMaskInformation.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Header(uint8_t version) {
  std::vector<uint8_t> h = {'8', 'B', 'P', 'S', 0,    version, 0, 0, 0, 0, 0,  0, 0,
                            3,   0,   0,   0,   0x40, 0,       0, 1, 0, 0, 16, 0, 3};
  return h;
}

// A stream that cannot seek: sections are passed by reading.
class NoSeek : public OrvZStorageMemBrowse {
 public:
  using OrvZStorageMemBrowse::OrvZStorageMemBrowse;
  int32_t GetCapabilities() override { return CAN_READ; }
};

}  // namespace

TEST(OrvZPSFileHeaderTest, ReadsTheFields) {
  std::vector<uint8_t> bytes = Header(1);
  OrvZStorageMemBrowse storage(bytes.data(), static_cast<int32_t>(bytes.size()));
  OrvZPSFileHeader header;
  ASSERT_EQ(header.Read(&storage), 0);
  EXPECT_EQ(header.GetChannels(), 3);
  EXPECT_EQ(header.GetHeight(), 64);
  EXPECT_EQ(header.GetWidth(), 256);  // 00 00 01 00
  EXPECT_EQ(header.GetDepth(), 16);
}

TEST(OrvZPSFileHeaderTest, RefusesOtherVersionsSignaturesAndShortHeaders) {
  OrvZPSFileHeader fresh;
  EXPECT_EQ(std::memcmp(fresh.m_bytes, "8BPS\0\1", 6), 0);
  EXPECT_EQ(fresh.GetWidth(), 0);
  std::vector<uint8_t> v2 = Header(2);
  OrvZStorageMemBrowse s2(v2.data(), 26);
  EXPECT_EQ(fresh.Read(&s2) & 0xFFFF, 0xFFFF);
  std::vector<uint8_t> bad = Header(1);
  bad[0] = '7';
  OrvZStorageMemBrowse sb(bad.data(), 26);
  EXPECT_EQ(fresh.Read(&sb) & 0xFFFF, 0xFFFF);
  std::vector<uint8_t> shortHeader = Header(1);
  OrvZStorageMemBrowse ss(shortHeader.data(), 20);
  EXPECT_EQ(fresh.Read(&ss) & 0xFFFF, 0xFFFF);
  OrvZStorageMemBrowse empty(nullptr, 0);
  EXPECT_NE(fresh.Read(&empty), 0);
}

TEST(OrvZPSFileHeaderTest, SectionsArePassedOver) {
  std::vector<uint8_t> bytes(100, 0);
  for (bool seekable : {true, false}) {
    SCOPED_TRACE(seekable);
    OrvZStorageMemBrowse plain(bytes.data(), 100);
    NoSeek reading(bytes.data(), 100);
    OrvZStorage* storage = seekable ? static_cast<OrvZStorage*>(&plain) : &reading;
    OrvZPSColorModeData colourMode;
    OrvZPSLayerMaskInformation layers;
    EXPECT_EQ(colourMode.Read(storage, 0), 0);
    EXPECT_EQ(storage->GetPosition(), 0);
    EXPECT_EQ(colourMode.Read(storage, -1) & 0xFFFF, 0xFFFF);
    EXPECT_EQ(colourMode.Read(storage, 30), 0);
    EXPECT_EQ(storage->GetPosition(), 30);
    EXPECT_EQ(layers.Read(storage, 70), 0);
    EXPECT_EQ(storage->GetPosition(), 100);
    storage->Seek(90, OrvZStorage::ORIGIN_START);
    // A section longer than what is left is an error, and nothing of it is held in memory.
    EXPECT_NE(layers.Read(storage, 0x7FFFFFFF), 0);
    EXPECT_EQ(storage->GetPosition(), 100);
  }
}
