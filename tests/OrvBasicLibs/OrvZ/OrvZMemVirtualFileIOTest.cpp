#include "OrvBasicLibs/OrvZ/OrvZMemVirtualFileIO.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(OrvZMemVirtualFileIOTest, CreateRefusesAnExistingFileAndStaysClosed) {
  orvtest::ScratchFolder folder;
  const std::string path = folder.PathOf("page.vm0");
  orvtest::ScratchFolder::Put(path, "old");
  OrvZMemVirtualFileIO io;
  EXPECT_EQ(io.Create(path.c_str(), 0), ORVZ_VMFILE_EXISTS);
  EXPECT_FALSE(io.IsOpen());
  EXPECT_EQ(orvtest::ScratchFolder::Get(path), "old");
}

TEST(OrvZMemVirtualFileIOTest, BlocksGoBackAndForthAndTheFileNeverShrinks) {
  orvtest::ScratchFolder folder;
  const std::string path = folder.PathOf("page.vm0");
  OrvZMemVirtualFileIO io;
  ASSERT_EQ(io.Create(path.c_str(), 4096), 0);
  EXPECT_EQ(io.GetSize(), 4096u);
  EXPECT_EQ(io.Create(path.c_str(), 0), ORVZ_VMFILE_ALREADY_OPEN);
  std::vector<uint8_t> block(1024), back(1024);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7);
  ASSERT_EQ(io.Write(block.data(), block.size(), 2048), 0);
  ASSERT_EQ(io.Read(back.data(), back.size(), 2048), 0);
  EXPECT_EQ(back, block);
  EXPECT_EQ(io.Read(back.data(), back.size(), ORVZ_VMFILE_CURRENT), ORVZ_VMFILE_FAILED);
  EXPECT_EQ(io.Expand(1024), ORVZ_VMFILE_EXPAND);
  EXPECT_EQ(io.Expand(8192), 0);
  EXPECT_EQ(io.Reopen(), 0);
  EXPECT_EQ(io.GetSize(), 8192u);

  // The copy is a file of its own that stays after this object closes.
  const std::string copyPath = folder.PathOf("copy.bin");
  ASSERT_EQ(io.CopyTo(copyPath.c_str()), 0);
  EXPECT_EQ(io.Close(), 0);
  EXPECT_EQ(io.Close(), ORVZ_VMFILE_NOT_OPEN_CLOSE);
  EXPECT_EQ(io.Read(back.data(), back.size(), 0), ORVZ_VMFILE_NOT_OPEN);
  const std::string copy = orvtest::ScratchFolder::Get(copyPath);
  ASSERT_EQ(copy.size(), 8192u);
  EXPECT_EQ(0, std::memcmp(copy.data() + 2048, block.data(), block.size()));

  EXPECT_EQ(io.Open(path.c_str(), 100), ORVZ_VMFILE_SIZE_DIFFERS);
  EXPECT_FALSE(io.IsOpen());
  EXPECT_EQ(io.Open(path.c_str(), ORVZ_VMFILE_CURRENT), 0);
  EXPECT_EQ(io.Close(), 0);
  EXPECT_EQ(io.Delete(path.c_str()), 0);
  EXPECT_FALSE(orvtest::ScratchFolder::Exists(path));
  EXPECT_EQ(io.Open(path.c_str(), ORVZ_VMFILE_CURRENT), ORVZ_VMFILE_CANNOT_OPEN);
}
