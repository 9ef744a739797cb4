// The read-only stream over a memory-mapped file: reads and direct access out of the view, the
// files it refuses (empty, missing), and a file cut short while it is mapped.
#include "OrvBasicLibs/OrvY/win/OrvYStorageFileRead.h"

#include "OrvBasicLibs/OrvZ/OrvZStorageCacheBlock.h"
#include "platform/NativePath.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using orvtest::ScratchFolder;

std::u16string Wide(const std::string& path) { return platform::NativeToWidePath(path.data(), path.size()); }

class OrvYStorageFileReadTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(m_folder.Path().empty()); }
  std::string Put(const char* name, const std::string& bytes) {
    const std::string path = m_folder.PathOf(name);
    ScratchFolder::Put(path, bytes);
    return path;
  }
  ScratchFolder m_folder;
};

TEST_F(OrvYStorageFileReadTest, ReadsAndHandsOutTheView) {
  const std::string path = Put("ten", "0123456789");
  OrvYStorageFileRead stream(Wide(path).c_str());
  ASSERT_TRUE(stream.IsReady());
  EXPECT_EQ(stream.GetKind(), OrvZStorage::KIND_MEM_BROWSE);
  EXPECT_EQ(stream.GetCapabilities(), 0xA1);
  EXPECT_EQ(stream.GetSize(), 10);
  ASSERT_EQ(stream.Seek(3, OrvZStorage::ORIGIN_START), 0);
  int32_t remaining = 0;
  const uint8_t* at = stream.GetDirectBuffer(&remaining);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(remaining, 7);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(at), 7), "3456789");

  char buffer[20] = {};
  int32_t length = 20;
  EXPECT_EQ(stream.Read(buffer, &length), OrvZStorage::ERR_END_OF_DATA);
  EXPECT_EQ(length, 7);
  EXPECT_EQ(std::string(buffer, 7), "3456789");
  EXPECT_EQ(stream.GetPosition(), 10);
  length = 4;
  EXPECT_EQ(stream.Read(buffer, &length), OrvZStorage::ERR_END_OF_DATA);
  EXPECT_EQ(length, 0);

  ASSERT_EQ(stream.Seek(3, OrvZStorage::ORIGIN_END), 0);  // counts backwards from the end
  length = 2;
  EXPECT_EQ(stream.Read(buffer, &length), 0);
  EXPECT_EQ(std::string(buffer, 2), "78");
  length = 1;
  EXPECT_EQ(stream.Write("x", &length), OrvZStorage::ERR_NOT_SUPPORTED);
}

TEST_F(OrvYStorageFileReadTest, SizeNarrowsAndWidensOnlyWithinTheMapping) {
  const std::string path = Put("ten", "0123456789");
  OrvYStorageFileRead stream(Wide(path).c_str());
  ASSERT_TRUE(stream.IsReady());
  stream.Seek(8, OrvZStorage::ORIGIN_START);
  EXPECT_EQ(stream.SetSize(5), 0);
  EXPECT_EQ(stream.GetPosition(), 5);
  EXPECT_EQ(stream.SetSize(10), 0);
  EXPECT_EQ(stream.SetSize(11), OrvZStorage::ERR_OUT_OF_RANGE);
  EXPECT_EQ(stream.GetSize(), 10);
}

struct RefusedCase {
  const char* name;
  bool create;  // an empty file; otherwise none at all
};

class OrvYStorageFileReadRefusedTest : public OrvYStorageFileReadTest,
                                       public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(OrvYStorageFileReadRefusedTest, IsNotReady) {
  std::string path = m_folder.PathOf("file");
  if (GetParam().create) Put("file", "");
  OrvYStorageFileRead stream(Wide(path).c_str());
  EXPECT_FALSE(stream.IsReady());
  EXPECT_EQ(stream.GetSize(), 0);
  char byte;
  int32_t length = 1;
  EXPECT_EQ(stream.Read(&byte, &length), -1);
  int32_t remaining = 5;
  EXPECT_EQ(stream.GetDirectBuffer(&remaining), nullptr);
  EXPECT_EQ(remaining, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, OrvYStorageFileReadRefusedTest,
                         ::testing::Values(RefusedCase{"empty_file", true}, RefusedCase{"missing_file", false}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(OrvYStorageFileReadTest, NullPathIsNotReady) {
  OrvYStorageFileRead stream(nullptr);
  EXPECT_FALSE(stream.IsReady());
}

TEST_F(OrvYStorageFileReadTest, NonAsciiNameOpens) {
  const std::string path = Put("\xE6\x97\xA5\xE6\x9C\xAC.bin", "abc");
  OrvYStorageFileRead stream(Wide(path).c_str());
  ASSERT_TRUE(stream.IsReady());
  char buffer[3];
  EXPECT_EQ(stream.ReadExact(buffer, 3), 0);
  EXPECT_EQ(std::string(buffer, 3), "abc");
}

// A page whose file was cut after it was mapped cannot be brought in; the read reports it instead
// of ending the process.
TEST_F(OrvYStorageFileReadTest, FileCutWhileMappedIsAReadErrorNotACrash) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const std::string path = Put("cut", std::string(3 * page, 'c'));
  OrvYStorageFileRead stream(Wide(path).c_str());
  ASSERT_TRUE(stream.IsReady());
  std::filesystem::resize_file(path, 0);
  ASSERT_EQ(stream.Seek(static_cast<int32_t>(2 * page), OrvZStorage::ORIGIN_START), 0);
  std::string buffer(16, '\0');
  int32_t length = 16;
  EXPECT_EQ(stream.Read(buffer.data(), &length), OrvZStorage::ERR_FILE);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(stream.GetPosition(), static_cast<int32_t>(2 * page));
}

// The shell reads mapped files through a block cache: repeated reads never reach the view again.
TEST_F(OrvYStorageFileReadTest, WorksUnderABlockCache) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>('a' + i % 26);
  const std::string path = Put("blocks", bytes);
  OrvYStorageFileRead stream(Wide(path).c_str());
  ASSERT_TRUE(stream.IsReady());
  OrvZStorageCacheBlock cache(&stream, 128, 4);
  for (int32_t at : {0, 100, 900, 127, 128}) {
    SCOPED_TRACE(at);
    ASSERT_EQ(cache.Seek(at, OrvZStorage::ORIGIN_START), 0);
    std::string out(200, '\0');
    int32_t length = 200;
    EXPECT_EQ(cache.Read(out.data(), &length), 0);
    out.resize(static_cast<size_t>(length));
    EXPECT_EQ(out, bytes.substr(static_cast<size_t>(at), 200));
  }
}

}  // namespace
