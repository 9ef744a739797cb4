#include "OrvBasicLibs/OrvY/win/OrvYTccbFileIO.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

uint64_t RealSize(const OrvYTccbFileIO& io) {
  struct stat status {};
  if (fstat(io.GetDescriptor(), &status) != 0) return ~0ull;
  return static_cast<uint64_t>(status.st_size);
}

}  // namespace

TEST(OrvYTccbFileIOTest, ThePagingFileHasNoNameOnceCreatedAndItsSpaceGoesWithTheDescriptor) {
  orvtest::ScratchFolder folder;
  const std::string path = folder.PathOf("section.vm0");
  OrvYTccbFileIO io;
  ASSERT_EQ(io.Create(path.c_str(), 65536), 0);
  EXPECT_FALSE(orvtest::ScratchFolder::Exists(path));
  EXPECT_EQ(RealSize(io), 65536u);
  // The store deletes both names at close; a name that is already gone counts as deleted.
  EXPECT_EQ(io.Delete(path.c_str()), 0);
  EXPECT_EQ(io.Close(), 0);
  EXPECT_EQ(io.Close(), ORVZ_VMFILE_NOT_OPEN_CLOSE);
}

TEST(OrvYTccbFileIOTest, CreateRefusesAnExistingName) {
  orvtest::ScratchFolder folder;
  const std::string path = folder.PathOf("taken");
  orvtest::ScratchFolder::Put(path, "x");
  OrvYTccbFileIO io;
  EXPECT_EQ(io.Create(path.c_str(), 0), ORVZ_VMFILE_EXISTS);
  EXPECT_EQ(io.GetDescriptor(), -1);
  EXPECT_EQ(orvtest::ScratchFolder::Get(path), "x");
}

TEST(OrvYTccbFileIOTest, ExpandGrowsAndShrinksAndTransfersMoveWholeBlocks) {
  orvtest::ScratchFolder folder;
  OrvYTccbFileIO io;
  ASSERT_EQ(io.Create(folder.PathOf("a.vm0").c_str(), 0), 0);
  ASSERT_EQ(io.Expand(3 * 4096), 0);
  EXPECT_EQ(RealSize(io), 3u * 4096);
  std::vector<uint8_t> block(4096, 0x5A), back(4096);
  ASSERT_EQ(io.Write(block.data(), block.size(), 4096), 0);
  ASSERT_EQ(io.Read(back.data(), back.size(), 4096), 0);
  EXPECT_EQ(back, block);
  // Position -1 continues where the file stands.
  ASSERT_EQ(io.Read(back.data(), 16, 0), 0);
  std::vector<uint8_t> tail(8);
  ASSERT_EQ(io.Write(block.data(), 8, 100), 0);
  ASSERT_EQ(io.Read(tail.data(), 8, 92), 0);
  ASSERT_EQ(io.Expand(2 * 4096), 0);
  EXPECT_EQ(RealSize(io), 2u * 4096);
  EXPECT_EQ(io.GetSize(), 2u * 4096);
  // Reading past the end is a short read.
  EXPECT_EQ(io.Read(back.data(), back.size(), 2 * 4096), ORVZ_VMFILE_READ);
  EXPECT_EQ(io.Reopen(), 0);
  EXPECT_EQ(io.Close(), 0);
  EXPECT_EQ(io.Read(back.data(), 1, 0), ORVZ_VMFILE_NOT_OPEN);
  EXPECT_EQ(io.Expand(1), ORVZ_VMFILE_NOT_OPEN);
}

TEST(OrvYTccbFileIOTest, ReadAtTheCurrentPositionContinuesAfterThePreviousTransfer) {
  orvtest::ScratchFolder folder;
  const std::string path = folder.PathOf("plain.bin");
  orvtest::ScratchFolder::Put(path, "abcdefgh");
  OrvYTccbFileIO io;
  EXPECT_EQ(io.Open(path.c_str(), 7), ORVZ_VMFILE_SIZE_DIFFERS);
  EXPECT_EQ(io.GetDescriptor(), -1);
  ASSERT_EQ(io.Open(path.c_str(), ORVZ_VMFILE_CURRENT), 0);
  char text[4] = {};
  ASSERT_EQ(io.Read(text, 3, ORVZ_VMFILE_CURRENT), 0);
  EXPECT_EQ(std::string(text, 3), "abc");
  ASSERT_EQ(io.Read(text, 3, ORVZ_VMFILE_CURRENT), 0);
  EXPECT_EQ(std::string(text, 3), "def");
  EXPECT_EQ(io.Close(), 0);
  EXPECT_TRUE(orvtest::ScratchFolder::Exists(path));  // only created files are unlinked
}

TEST(OrvYTccbFileIOTest, CopyToLeavesAPersistentCopy) {
  orvtest::ScratchFolder folder;
  OrvYTccbFileIO io;
  ASSERT_EQ(io.Create(folder.PathOf("b.vm0").c_str(), 40000), 0);
  std::vector<uint8_t> data(40000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 251);
  ASSERT_EQ(io.Write(data.data(), data.size(), 0), 0);
  const std::string copyPath = folder.PathOf("kept.bin");
  orvtest::ScratchFolder::Put(copyPath, "replaced");
  ASSERT_EQ(io.CopyTo(copyPath.c_str()), 0);
  ASSERT_EQ(io.Close(), 0);
  const std::string copy = orvtest::ScratchFolder::Get(copyPath);
  ASSERT_EQ(copy.size(), data.size());
  EXPECT_EQ(0, std::memcmp(copy.data(), data.data(), data.size()));
}

TEST(OrvYTccbFileIOTest, StatisticsCountScatteredTransfersApart) {
  orvtest::ScratchFolder folder;
  OrvYTccbFileIO io;
  ASSERT_EQ(io.Create(folder.PathOf("c.vm0").c_str(), 4 * 512), 0);
  std::vector<uint8_t> block(512, 1);
  ASSERT_EQ(io.Write(block.data(), 512, 0), 0);  // statistics still off
  EXPECT_EQ(io.m_ullWrites, 0u);
  io.m_bStatistics = true;
  ASSERT_EQ(io.Write(block.data(), 512, 0), 0);     // starts where the (unset) next position is: 0
  ASSERT_EQ(io.Write(block.data(), 512, 512), 0);   // sequential
  ASSERT_EQ(io.Write(block.data(), 512, 1536), 0);  // scattered
  ASSERT_EQ(io.Read(block.data(), 512, 0), 0);      // scattered
  EXPECT_EQ(io.m_ullWrites, 3u);
  EXPECT_EQ(io.m_ullBytesWritten, 1536u);
  EXPECT_EQ(io.m_ullScatteredWrites, 1u);
  EXPECT_EQ(io.m_ullScatteredBytesWritten, 512u);
  EXPECT_EQ(io.m_ullReads, 1u);
  EXPECT_EQ(io.m_ullScatteredReads, 1u);
  EXPECT_EQ(io.m_ullNextPosition, 512u);
}
