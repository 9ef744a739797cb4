// Tests of the block reader over a storage: bytes come in order across blocks, the end of the
// storage stops it, other users may move the storage between refills, and the storage stands behind
// the consumed bytes (not the block read ahead) when the reader goes.
#include "OrvBasicLibs/OrvZ/OrvZStorageReader.h"
#include "OrvBasicLibs/OrvZ/OrvZStorage.h"
#include "OrvBasicLibs/OrvZ/OrvZStorageMemBrowse.h"
#include "tests/support/InstrumentedStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Bytes(int n) {
  std::string bytes(static_cast<size_t>(n), '\0');
  for (int i = 0; i < n; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(i * 7 + 1);
  return bytes;
}

TEST(OrvZStorageReader, ReadsInBlocksFromThePositionItStartedAt) {
  orvtest::InstrumentedStorage storage(Bytes(100));
  storage.Seek(10, OrvZStorage::ORIGIN_START);
  storage.ResetCounts();
  std::string got;
  {
    OrvZStorageReader reader(&storage, 16);
    uint8_t byte = 0;
    while (reader.GetByte(&byte)) got.push_back(static_cast<char>(byte));
    EXPECT_EQ(100, reader.GetPosition());
    EXPECT_EQ(-1, reader.Refill());
  }
  EXPECT_EQ(Bytes(100).substr(10), got);
  EXPECT_EQ(6, storage.reads);  // 90 bytes in blocks of 16
}

TEST(OrvZStorageReader, StorageMovedBetweenRefillsDoesNotLoseThePlace) {
  const std::string bytes = Bytes(64);
  OrvZStorageMemBrowse storage(bytes.data(), 64);
  OrvZStorageReader reader(&storage, 16);
  uint8_t byte = 0;
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(reader.GetByte(&byte));
  storage.Seek(50, OrvZStorage::ORIGIN_START);
  ASSERT_TRUE(reader.GetByte(&byte));
  EXPECT_EQ(static_cast<uint8_t>(bytes[16]), byte);
}

TEST(OrvZStorageReader, DestroyingLeavesTheStorageBehindTheConsumedBytes) {
  const std::string bytes = Bytes(64);
  OrvZStorageMemBrowse storage(bytes.data(), 64);
  {
    OrvZStorageReader reader(&storage, 32);
    uint8_t byte = 0;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(reader.GetByte(&byte));
    EXPECT_EQ(32, storage.GetPosition());  // a block was read ahead
  }
  EXPECT_EQ(5, storage.GetPosition());
}

TEST(OrvZStorageReader, StorageErrorEndsTheBytes) {
  orvtest::InstrumentedStorage storage(Bytes(40));
  storage.failReadsFrom = 0;
  OrvZStorageReader reader(&storage, 16);
  uint8_t byte = 0;
  EXPECT_FALSE(reader.GetByte(&byte));
  EXPECT_EQ(OrvZStorage::ERR_FILE, reader.Refill());
  EXPECT_EQ(0, reader.GetPosition());
}

}  // namespace
